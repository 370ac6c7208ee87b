// A session reloaded the way Ardour 7 reloads one (observed with a tracing build of this
// plug-in): after syncing the controller with the fresh processor, Ardour selects the
// session's last preset through the preset parameter, and only then hands over the saved
// processor and controller states. The edits of that preset restore are queued for the
// processor's first block, which comes after its state, and Ardour echoes every edit back to
// the controller. The saved values must survive all of that.
#include "support/InProcessHost.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

using namespace inprocess;

constexpr ParamID kPreset = 0x10001;
// A second of audio in the rigs' blocks (64 frames at 48 kHz): the controller's edits have
// reached the processor long before.
constexpr int kBlocksOfOneSecond = 750;

std::vector<uint8_t> ControllerState(IEditController& controller) {
  auto* stream = new MemoryStream();
  std::vector<uint8_t> bytes;
  if (controller.getState(stream) == kResultOk)
    bytes.assign(stream->getData(), stream->getData() + stream->getSize());
  stream->release();
  return bytes;
}

enum class Road { kComponentState, kControllerState };

tresult LoadIntoController(IEditController& controller, const std::vector<uint8_t>& bytes,
                           Road road) {
  auto* stream = new MemoryStream(static_cast<const void*>(bytes.data()), TSize(bytes.size()));
  const tresult result = road == Road::kComponentState ? controller.setComponentState(stream)
                                                       : controller.setState(stream);
  stream->release();
  return result;
}

// What Ardour does with the controller's edits: the last value of each parameter goes to the
// processor's next block, and the controller is told the value it performed.
void ForwardEdits(Rig& rig) {
  const auto edits = rig.handler->edits;
  rig.handler->edits.clear();
  for (const auto& [id, value] : edits) {
    int32 index = 0;
    IParamValueQueue* queue = rig.inChanges.addParameterData(id, index);
    ASSERT_NE(queue, nullptr);
    queue->addPoint(0, value, index);
    rig.controller->setParamNormalized(id, value);
  }
}

struct Saved {
  std::vector<uint8_t> processor;
  std::vector<uint8_t> controller;
};

// The session as it was saved: preset "Quiet" (gain -12 dB, mode "Hot") chosen, then the gain
// turned to +3.5 dB.
Saved QuietThenGainEdited() {
  Rig rig;
  rig.Activate(kSample32, 64);
  rig.controller->setParamNormalized(kPreset, 1.0);
  ForwardEdits(rig);
  rig.Process(64);
  const double gain = rig.controller->GetParam(bare::kGain)->ToNormalized(3.5);
  rig.controller->setParamNormalized(ParamID(bare::kGain), gain);
  int32 index = 0;
  rig.inChanges.addParameterData(ParamID(bare::kGain), index)->addPoint(0, gain, index);
  rig.Process(64);
  return {GetState(*rig.processor), ControllerState(*rig.controller)};
}

// A session saved with these plain values set (through the controller and the processor's
// queue, as a host's automation sets them).
Saved SessionWith(std::initializer_list<std::pair<bare::EParam, double>> values) {
  Rig rig;
  rig.Activate(kSample32, 64);
  for (const auto& [param, plain] : values) {
    const double normalized = rig.controller->GetParam(param)->ToNormalized(plain);
    rig.controller->setParamNormalized(ParamID(param), normalized);
    int32 index = 0;
    rig.inChanges.addParameterData(ParamID(param), index)->addPoint(0, normalized, index);
  }
  rig.Process(64);
  return {GetState(*rig.processor), ControllerState(*rig.controller)};
}

// A processor state, then the controller's two states, `between` blocks apart.
void LoadSaved(Rig& rig, const Saved& saved, const std::function<void()>& between = {}) {
  ASSERT_EQ(SetState(*rig.processor, saved.processor), kResultOk);
  if (between)
    between();
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.processor, Road::kComponentState), kResultOk);
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.controller, Road::kControllerState),
            kResultOk);
}

// The parameters the controller performed edits on since the handler's calls were cleared.
std::vector<ParamID> Performed(const Handler& handler) {
  std::vector<ParamID> ids;
  for (const std::string& call : handler.calls)
    if (call.rfind("perform ", 0) == 0)
      ids.push_back(ParamID(std::stoul(call.substr(8))));
  return ids;
}

// The processor holds the saved state and the controller shows the same values.
void ExpectBothHalvesOn(Rig& rig, const Saved& saved) {
  EXPECT_EQ(GetState(*rig.processor), saved.processor);
  for (int i = 0; i < bare::kNumParams; ++i) {
    if (rig.controller->GetParam(i)->ReadOnly())
      continue;
    EXPECT_EQ(rig.controller->GetParam(i)->Value(), rig.processor->GetParam(i)->Value())
        << rig.controller->GetParam(i)->GetNameForHost();
  }
}

TEST(SessionReload, APresetSelectedBeforeTheSavedStatesLeavesTheEditedValues) {
  const Saved saved = QuietThenGainEdited();
  Rig rig;
  rig.Activate(kSample32, 64);
  ASSERT_EQ(LoadIntoController(*rig.controller, GetState(*rig.processor), Road::kComponentState),
            kResultOk);
  rig.controller->setParamNormalized(kPreset, 1.0);
  ForwardEdits(rig);
  EXPECT_DOUBLE_EQ(rig.controller->GetParam(bare::kGain)->Value(), -12.0);

  ASSERT_EQ(SetState(*rig.processor, saved.processor), kResultOk);
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.processor, Road::kComponentState), kResultOk);
  // Only the parameter the state holds differently from the preset goes out again.
  EXPECT_EQ(rig.handler->edits.size(), 1u);
  EXPECT_TRUE(!rig.handler->edits.empty() && rig.handler->edits[0].first == bare::kGain);
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.controller, Road::kControllerState),
            kResultOk);
  ForwardEdits(rig);
  rig.Process(64);

  EXPECT_NEAR(rig.processor->GetParam(bare::kGain)->Value(), 3.5, 1e-9);
  EXPECT_DOUBLE_EQ(rig.processor->GetParam(bare::kMode)->Value(), 2.0);
  EXPECT_NEAR(rig.controller->GetParam(bare::kGain)->Value(), 3.5, 1e-9);
  EXPECT_DOUBLE_EQ(rig.controller->GetParam(bare::kMode)->Value(), 2.0);
  EXPECT_EQ(GetState(*rig.processor), saved.processor);
  // The preset still counts as chosen; picking the other one switches.
  EXPECT_EQ(rig.controller->GetCurrentPresetIdx(), 1);
  rig.controller->setParamNormalized(kPreset, 0.0);
  ForwardEdits(rig);
  rig.Process(64);
  EXPECT_DOUBLE_EQ(rig.processor->GetParam(bare::kGain)->Value(), 0.0);
  EXPECT_DOUBLE_EQ(rig.processor->GetParam(bare::kMode)->Value(), 0.0);
}

// A state load with no preset restore before it sends the host nothing, and neither does a
// second one after the restore's edits were followed.
TEST(SessionReload, OtherStateLoadsSendNoEdits) {
  const Saved saved = QuietThenGainEdited();
  Rig rig;
  rig.Activate(kSample32, 64);
  rig.handler->calls.clear();
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.processor, Road::kComponentState), kResultOk);
  EXPECT_TRUE(rig.handler->calls.empty());

  // A preset restore still waiting for a block: the load sends again what it changed (the
  // gain and the mode differ from "Default"), and nothing else.
  rig.controller->setParamNormalized(kPreset, 0.0);
  ForwardEdits(rig);
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.processor, Road::kComponentState), kResultOk);
  std::vector<ParamID> sent;
  for (const auto& edit : rig.handler->edits)
    sent.push_back(edit.first);
  EXPECT_EQ(sent, (std::vector<ParamID>{ParamID(bare::kGain), ParamID(bare::kMode)}));
  ForwardEdits(rig);
  rig.handler->calls.clear();
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.processor, Road::kComponentState), kResultOk);
  EXPECT_TRUE(rig.handler->calls.empty());
}

// A preset chosen long before a load (an undo, a preset browser): its edits reached the
// processor a second ago, so the load is no edit and sends the host nothing, while the
// processor takes the loaded values.
TEST(SessionReload, ALoadLongAfterAPresetChoiceSendsNoEdits) {
  const Saved saved = QuietThenGainEdited();
  Rig rig;
  rig.Activate(kSample32, 64);
  rig.controller->setParamNormalized(kPreset, 0.0);
  ForwardEdits(rig);
  for (int block = 0; block < kBlocksOfOneSecond; ++block)
    rig.Process(64);
  rig.handler->calls.clear();
  ASSERT_EQ(SetState(*rig.processor, saved.processor), kResultOk);
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.processor, Road::kComponentState), kResultOk);
  EXPECT_TRUE(rig.handler->calls.empty());
  EXPECT_TRUE(rig.handler->edits.empty());
  rig.Process(64);
  EXPECT_NEAR(rig.processor->GetParam(bare::kGain)->Value(), 3.5, 1e-9);
  EXPECT_NEAR(rig.controller->GetParam(bare::kGain)->Value(), 3.5, 1e-9);
  EXPECT_EQ(GetState(*rig.processor), saved.processor);
}

// A preset chosen on the UI thread while the audio thread is inside a block: that block took
// its changes before the preset's edits were queued and ends after them, so one ended block
// does not show that the edits reached the processor. A load right after it sends the loaded
// values again, and the processor ends on them, not on the preset queued ahead of them.
TEST(SessionReload, APresetChosenDuringABlockIsSentAgainByALoadRightAfterIt) {
  const Saved saved = QuietThenGainEdited();
  Rig rig;
  rig.Activate(kSample32, 64);
  rig.processor->duringBlock = [&rig] { rig.controller->setParamNormalized(kPreset, 0.0); };
  rig.Process(64);
  rig.processor->duringBlock = nullptr;
  ASSERT_FALSE(rig.handler->edits.empty());

  ASSERT_EQ(SetState(*rig.processor, saved.processor), kResultOk);
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.processor, Road::kComponentState), kResultOk);
  ForwardEdits(rig);
  rig.Process(64);
  EXPECT_NEAR(rig.processor->GetParam(bare::kGain)->Value(), 3.5, 1e-9);
  EXPECT_DOUBLE_EQ(rig.processor->GetParam(bare::kMode)->Value(), 2.0);
  EXPECT_NEAR(rig.controller->GetParam(bare::kGain)->Value(), 3.5, 1e-9);
  EXPECT_EQ(GetState(*rig.processor), saved.processor);
}

// A state handed to the processor right after a preset choice (an undo, a preset browser): the
// block that takes it, or one after it, still brings the preset's edits. However many blocks
// pass before the controller loads the same state, and whether the host delivers the edits in
// the block that takes the state or holds them a block longer, both halves end on the state.
TEST(SessionReload, AStateLoadedRightAfterAPresetChoiceIsKept) {
  const Saved saved = QuietThenGainEdited();
  for (int between : {0, 1, 2, 10}) {
    for (int held : {0, 1}) {
      SCOPED_TRACE(testing::Message() << between << " blocks between the halves' loads, edits held "
                                      << held << " blocks");
      Rig rig;
      rig.Activate(kSample32, 64);
      int blocks = 0;
      auto block = [&] {
        if (blocks++ >= held)
          ForwardEdits(rig);
        rig.Process(64);
      };
      rig.controller->setParamNormalized(kPreset, 0.0);
      LoadSaved(rig, saved, [&] {
        for (int i = 0; i < between; ++i)
          block();
      });
      for (int i = 0; i < 3; ++i)
        block();
      ExpectBothHalvesOn(rig, saved);
    }
  }
}

// The values a load sends again are queued edits too: a second load before any block carried
// them (an undo twice, a preset browser stepping on) sends its own changed values after them.
TEST(SessionReload, ASecondLoadBeforeTheFirstLoadsValuesArrivedIsKept) {
  const Saved first = QuietThenGainEdited();
  const Saved second = SessionWith({{bare::kGain, -6.0}, {bare::kFreq, 440.0}, {bare::kMode, 1}});
  for (int afterChoice : {0, 1}) {
    SCOPED_TRACE(testing::Message() << afterChoice << " blocks after the preset choice");
    Rig rig;
    rig.Activate(kSample32, 64);
    rig.controller->setParamNormalized(kPreset, 0.0);
    for (int i = 0; i < afterChoice; ++i) {
      ForwardEdits(rig);
      rig.Process(64);
    }
    rig.handler->calls.clear();
    LoadSaved(rig, first);
    // The preset and the first state differ in the gain and the mode.
    EXPECT_EQ(Performed(*rig.handler), (std::vector<ParamID>{bare::kGain, bare::kMode}));
    rig.handler->calls.clear();
    LoadSaved(rig, second);
    // Gain, freq and mode differ between the two states; the rest is the same.
    EXPECT_EQ(Performed(*rig.handler),
              (std::vector<ParamID>{bare::kGain, bare::kFreq, bare::kMode}));
    for (int i = 0; i < 3; ++i) {
      ForwardEdits(rig);
      rig.Process(64);
    }
    ExpectBothHalvesOn(rig, second);
  }
}

// Holds the messages for one half until the test lets them through, as a host that passes
// messages on a later turn of its loop.
class HeldConnection : public FObject, public IConnectionPoint {
public:
  explicit HeldConnection(IConnectionPoint* to) : to(to) {}
  tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
  tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
  tresult PLUGIN_API notify(IMessage* message) override {
    held.emplace_back(message);
    return kResultOk;
  }
  void Deliver() {
    auto due = std::move(held);
    held.clear();
    for (auto& message : due)
      to->notify(message);
  }
  OBJ_METHODS(HeldConnection, FObject)
  FUNKNOWN_METHODS(IConnectionPoint, FObject)

private:
  IConnectionPoint* to;
  std::vector<IPtr<IMessage>> held;
};

// The processor's answers reach the controller late. An answer about edits that reached the
// processor long ago arrives after a newer preset choice: it must not count the newer edits
// as arrived, so the load right after that choice still sends its values again.
TEST(SessionReload, ALateAnswerCoversOnlyTheEditsItNames) {
  const Saved first = QuietThenGainEdited();
  const Saved second = SessionWith({{bare::kGain, -6.0}, {bare::kFreq, 440.0}, {bare::kMode, 1}});
  Rig rig;
  auto* toController = new HeldConnection(rig.controller);
  rig.processor->disconnect(rig.controller);
  ASSERT_EQ(rig.processor->connect(toController), kResultOk);
  rig.Activate(kSample32, 64);
  auto blocks = [&rig](int n) {
    for (int i = 0; i < n; ++i) {
      ForwardEdits(rig);
      rig.Process(64);
    }
  };

  rig.controller->setParamNormalized(kPreset, 0.0);
  blocks(2);
  LoadSaved(rig, first); // answered later: the values go out again
  blocks(2);
  ExpectBothHalvesOn(rig, first);

  rig.controller->setParamNormalized(kPreset, 1.0);
  toController->Deliver(); // the answer about the first preset's edits
  LoadSaved(rig, second);
  blocks(3);
  ExpectBothHalvesOn(rig, second);

  rig.processor->disconnect(toController);
  toController->release();
}

// A host that plays each edit the controller performs at a process call of its kind's choosing,
// and tells the controller the value when it plays it: in calls of `call` frames, `delay`
// frames of audio after the call that begins next, or, with a period, at the start of the next
// period.
class LateHost {
public:
  LateHost(Rig& rig, int call, int64_t delay, int period = 0)
      : rig(rig), call(call), delay(delay), period(period) {}
  // Calls of 64 frames; edits played `late` calls after the call that begins next.
  LateHost(Rig& rig, int late) : LateHost(rig, 64, int64_t(late) * 64) {}

  void Block() {
    for (const auto& edit : rig.handler->edits)
      due.push_back({DueAt(), edit.first, edit.second});
    rig.handler->edits.clear();
    std::vector<Due> waiting;
    for (const Due& edit : due) {
      if (edit.frame > frames) {
        waiting.push_back(edit);
        continue;
      }
      int32 index = 0;
      rig.inChanges.addParameterData(edit.id, index)->addPoint(0, edit.value, index);
      rig.controller->setParamNormalized(edit.id, edit.value);
    }
    due = std::move(waiting);
    rig.Process(call);
    frames += call;
  }

  // Calls until `n` frames more have been processed.
  void Audio(int64_t n) {
    for (int64_t end = frames + n; frames < end;)
      Block();
  }

  // Calls until every edit performed so far has been played, and one more.
  void Drain() {
    while (!due.empty() || !rig.handler->edits.empty())
      Block();
    Block();
  }

private:
  struct Due {
    int64_t frame; // the start of the call that plays it
    ParamID id;
    ParamValue value;
  };

  int64_t DueAt() const {
    if (period > 0)
      return (frames + period - 1) / period * period;
    return frames + delay;
  }

  Rig& rig;
  int call;
  int64_t delay;
  int period;
  int64_t frames = 0; // the audio processed so far
  std::vector<Due> due;
};

enum class Order { kProcessorFirst, kControllerFirst };

const char* Name(Order order) {
  return order == Order::kProcessorFirst ? "processor first" : "controller first";
}

// Both halves take a saved session, in the given order, with no block between them.
void LoadInOrder(Rig& rig, const Saved& saved, Order order) {
  if (order == Order::kProcessorFirst) {
    ASSERT_EQ(SetState(*rig.processor, saved.processor), kResultOk);
  }
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.processor, Road::kComponentState), kResultOk);
  ASSERT_EQ(LoadIntoController(*rig.controller, saved.controller, Road::kControllerState),
            kResultOk);
  if (order == Order::kControllerFirst) {
    ASSERT_EQ(SetState(*rig.processor, saved.processor), kResultOk);
  }
}

// A host may play the controller's edits up to two blocks after the block that begins next,
// and load either half first. A load any number of blocks after a preset choice (made between
// blocks or while one runs) ends on the loaded state; one made a second after it sends no edit.
TEST(SessionReload, ALoadIsKeptWhateverTheOrderAndWhenTheHostPlaysTheEdits) {
  const Saved saved = QuietThenGainEdited();
  for (Order order : {Order::kProcessorFirst, Order::kControllerFirst}) {
    for (bool duringBlock : {false, true}) {
      for (int late : {0, 1, 2}) {
        for (int afterChoice : {0, 1, 2, 3, 4, 5, 8, 12, 400, kBlocksOfOneSecond}) {
          SCOPED_TRACE(testing::Message()
                       << Name(order) << ", preset chosen " << (duringBlock ? "during" : "between")
                       << " blocks, edits played " << late << " blocks late, load " << afterChoice
                       << " blocks after the choice");
          Rig rig;
          rig.Activate(kSample32, 64);
          LateHost host(rig, late);
          auto choose = [&rig] { rig.controller->setParamNormalized(kPreset, 0.0); };
          if (duringBlock) {
            rig.processor->duringBlock = choose;
            host.Block();
            rig.processor->duringBlock = nullptr;
          } else {
            choose();
          }
          for (int i = 0; i < afterChoice; ++i)
            host.Block();
          rig.handler->calls.clear();
          LoadInOrder(rig, saved, order);
          if (afterChoice >= kBlocksOfOneSecond) {
            EXPECT_EQ(Performed(*rig.handler), std::vector<ParamID>{});
          }
          host.Drain();
          ExpectBothHalvesOn(rig, saved);
        }
      }
    }
  }
}

// Edits played late are counted in audio: hosts with calls of 32 to 4096 frames that play the
// controller's edits half a second late, and hosts that take them once per period of up to 8192
// frames in calls of 64, keep every load made any time after a preset choice, in either order;
// a load a second after the choice sends no edit.
TEST(SessionReload, ALoadIsKeptWhenTheHostPlaysEditsUpToHalfASecondLate) {
  const Saved saved = QuietThenGainEdited();
  struct Kind {
    int call, period;
  } kinds[] = {{32, 0}, {512, 0}, {4096, 0}, {64, 1024}, {64, 8192}};
  for (const Kind& kind : kinds) {
    for (Order order : {Order::kProcessorFirst, Order::kControllerFirst}) {
      for (int64_t afterChoice : {0, 4096, 12000, 23936, 30000, 48000}) {
        SCOPED_TRACE(testing::Message()
                     << "calls of " << kind.call << " frames, period " << kind.period << ", "
                     << Name(order) << ", load " << afterChoice << " frames after the choice");
        Rig rig;
        rig.Activate(kSample32, kind.call);
        // The last call that begins within half a second after the edit, or the next period.
        LateHost host(rig, kind.call, 24000 / kind.call * kind.call, kind.period);
        host.Audio(kind.call * 3 / 2 + kind.period / 2); // the choice falls inside a period
        rig.controller->setParamNormalized(kPreset, 0.0);
        host.Audio(afterChoice);
        rig.handler->calls.clear();
        LoadInOrder(rig, saved, order);
        if (afterChoice >= 48000) {
          EXPECT_EQ(Performed(*rig.handler), std::vector<ParamID>{});
        }
        host.Drain();
        ExpectBothHalvesOn(rig, saved);
      }
    }
  }
}

// Ten loads of two states in turn, the first a second after a preset choice and each 20 blocks
// after the one before, send no edit in either order, and both halves end on each state.
TEST(SessionReload, LoadsLongAfterAPresetChoiceSendNoEditInEitherOrder) {
  const Saved first = QuietThenGainEdited();
  const Saved second = SessionWith({{bare::kGain, -6.0}, {bare::kFreq, 440.0}, {bare::kMode, 1}});
  for (Order order : {Order::kProcessorFirst, Order::kControllerFirst}) {
    SCOPED_TRACE(Name(order));
    Rig rig;
    rig.Activate(kSample32, 64);
    LateHost host(rig, 0);
    rig.controller->setParamNormalized(kPreset, 0.0);
    for (int i = 0; i < kBlocksOfOneSecond; ++i)
      host.Block();
    rig.handler->calls.clear();
    for (int load = 0; load < 10; ++load) {
      const Saved& saved = load % 2 == 0 ? first : second;
      LoadInOrder(rig, saved, order);
      for (int i = 0; i < 20; ++i)
        host.Block();
      ExpectBothHalvesOn(rig, saved);
    }
    EXPECT_EQ(Performed(*rig.handler), std::vector<ParamID>{});
  }
}

// A host that loads the processor first right after a preset choice (the loaded values go out
// again), then loads the same state controller first a second after another choice: the
// second load sends nothing.
TEST(SessionReload, TheSameStateLoadedAgainInTheOtherOrderLongAfterAChoiceSendsNoEdit) {
  const Saved saved = QuietThenGainEdited();
  Rig rig;
  rig.Activate(kSample32, 64);
  LateHost host(rig, 0);
  rig.controller->setParamNormalized(kPreset, 0.0);
  rig.handler->calls.clear();
  LoadInOrder(rig, saved, Order::kProcessorFirst);
  EXPECT_EQ(Performed(*rig.handler), (std::vector<ParamID>{bare::kGain, bare::kMode}));
  rig.controller->setParamNormalized(kPreset, 0.5);
  for (int i = 0; i < kBlocksOfOneSecond; ++i)
    host.Block();
  rig.handler->calls.clear();
  LoadInOrder(rig, saved, Order::kControllerFirst);
  EXPECT_EQ(Performed(*rig.handler), std::vector<ParamID>{});
  host.Drain();
  ExpectBothHalvesOn(rig, saved);
}

// A host closes the controller and makes a new one for the same processor. The new one counts
// its edits afresh; the processor must not take them for the old controller's, which reached
// it long ago, so a load right after a preset choice on the new controller is kept.
TEST(SessionReload, AControllerMadeAgainKeepsALoadRightAfterItsPresetChoice) {
  const Saved saved = QuietThenGainEdited();
  for (Order order : {Order::kProcessorFirst, Order::kControllerFirst}) {
    SCOPED_TRACE(Name(order));
    Rig rig;
    rig.Activate(kSample32, 64);
    LateHost host(rig, 0);
    for (double preset : {0.0, 0.5, 0.0}) {
      rig.controller->setParamNormalized(kPreset, preset);
      for (int i = 0; i < 8; ++i)
        host.Block();
    }
    ASSERT_EQ(SetState(*rig.processor, GetState(*rig.processor)), kResultOk);
    rig.ReplaceController();
    rig.controller->setParamNormalized(kPreset, 0.0);
    LoadInOrder(rig, saved, order);
    host.Drain();
    ExpectBothHalvesOn(rig, saved);
  }
}

} // namespace
