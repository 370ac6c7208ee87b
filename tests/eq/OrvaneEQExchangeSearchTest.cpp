// Every host sequence up to a bound, played against the two halves of OrvaneEQ from its bundle:
// program choices, a user's knob drags in the editor, host automation, either half's state
// loads, blocks, the host's message turns, the halves connected again and the controller made
// again, by hosts that play the controller's edits 0, 1 or 2 blocks late or once per period of
// sub-blocks, and pass the halves' messages at once, on their own turns (when the sequence says,
// or after every process call) or never. After each sequence the host plays what it queued, and
// two promises of the queued-edits exchange are checked:
// - a load is never lost: when the controller's load of a state is the last change (no edit
//   after it, no automation after the processor's load of the same state), both halves hold
//   that state's values;
// - where messages pass at once, a load whose two halves both come 1 s of audio or more after
//   the controller's last edit sends no edit.
// Two searches per host kind: every action up to 5 in a sequence, and the program choices, loads
// and audio alone up to 6. ORVANE_EXCHANGE_SEARCH_ACTIONS=N raises the bounds to N and N + 1.
// ORVANE_EXCHANGE_SEARCH_LOG names a file that receives every broken sequence, not only the
// first few the failure shows.
#include "Projects/eq/OrvaneEQEditorLayout.h"
#include "Projects/eq/OrvaneEQParams.h"
#include "tests/eq/EQHalvesSupport.h"
#include "tests/hosts/vst3/OffscreenWindows.h"
#include "tests/hosts/vst3/Plugin.h"
#include "tests/hosts/vst3/ShippedPlugins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace orvane::testhost;

using namespace eqhalves;

constexpr double kSampleRate = 16000;
constexpr int32 kBlockFrames = 512;   // one block of the hosts that process whole blocks
constexpr int32 kSubBlockFrames = 64; // one process call of the host that splits its periods
constexpr int32 kPeriodCalls = 16;    // that host's period: 1024 frames
constexpr int64_t kOneSecond = int64_t(kSampleRate);
constexpr int kDefaultActions = 5; // the narrower search goes one action further

// ---- the host kinds ----

enum class Playing { NextBlock, OneBlockLate, TwoBlocksLate, OncePerPeriod };

enum class Turns { AtOnce, WhenTold, AfterEachCall, Never };

struct HostKind {
  Playing playing;
  Turns turns;
};

MessagePassing PassingOf(Turns turns) {
  switch (turns) {
  case Turns::AtOnce:
    return MessagePassing::AtOnce;
  case Turns::WhenTold:
  case Turns::AfterEachCall:
    return MessagePassing::OnHostTurns;
  case Turns::Never:
    break;
  }
  return MessagePassing::Never;
}

std::string Describe(const HostKind& kind) {
  static const char* const playing[] = {"plays edits in the next block",
                                        "plays edits one block late", "plays edits two blocks late",
                                        "plays edits once per period of 1024 frames, in calls "
                                        "of 64"};
  static const char* const messages[] = {
      "passes messages at once", "passes messages on the turns the sequence says",
      "passes messages after each process call", "never passes messages"};
  return std::string("a host that ") + playing[int(kind.playing)] + " and " +
         messages[int(kind.turns)];
}

// ---- the actions ----

enum class Act {
  Program,      // a program chosen through the preset parameter (the two of kPrograms in turn)
  Gesture,      // the user drags Output Gain in the editor: begin, edit, end
  Automation,   // the host sets a value on the controller and plays it in the next block
  ProcessorA,   // the processor's setState with state a
  ProcessorB,   // ... with state b
  ControllerA,  // the controller's setComponentState and setState with state a
  ControllerB,  // ... with state b
  Block,        // 512 frames of audio
  Wait,         // 1 s of audio
  Turn,         // the host's message turn (hosts that pass messages when the sequence says)
  Reconnect,    // the host disconnects the halves and connects the same two again
  NewController // the host plays what it queued, then makes the controller again
};
constexpr int kActs = int(Act::NewController) + 1;

const char* Describe(Act act) {
  static const char* const words[] = {"a program chosen",
                                      "the user drags a knob",
                                      "host automation",
                                      "the processor loads a",
                                      "the processor loads b",
                                      "the controller loads a",
                                      "the controller loads b",
                                      "a block",
                                      "1 s of audio",
                                      "the host's message turn",
                                      "the halves connected again",
                                      "the controller made again"};
  return words[int(act)];
}

using Sequence = std::vector<Act>;

std::string Describe(const HostKind& kind, const Sequence& sequence) {
  std::string words = Describe(kind) + ":";
  for (Act act : sequence)
    words += std::string(" ") + Describe(act) + ";";
  return words;
}

bool IsEdit(Act act) {
  return act == Act::Program || act == Act::Gesture || act == Act::Automation;
}
bool IsProcessorLoad(Act act) {
  return act == Act::ProcessorA || act == Act::ProcessorB;
}
bool IsControllerLoad(Act act) {
  return act == Act::ControllerA || act == Act::ControllerB;
}
// Which state a load carries: 0 for a, 1 for b.
int StateOf(Act act) {
  return act == Act::ProcessorB || act == Act::ControllerB ? 1 : 0;
}

// Where the controller's last load lies and whether the promise of a kept load applies: the
// processor's last load carries the same state, no edit follows the controller's load, no
// automation follows the processor's, and the controller is not made again after its load.
struct LastLoad {
  int state = -1; // -1: the promise does not apply
};

LastLoad LastLoadOf(const Sequence& sequence) {
  int controller = -1, processor = -1;
  for (int i = 0; i < int(sequence.size()); ++i) {
    if (IsControllerLoad(sequence[size_t(i)]))
      controller = i;
    if (IsProcessorLoad(sequence[size_t(i)]))
      processor = i;
  }
  if (controller < 0 || processor < 0 ||
      StateOf(sequence[size_t(controller)]) != StateOf(sequence[size_t(processor)]))
    return {};
  for (int i = controller + 1; i < int(sequence.size()); ++i)
    if (IsEdit(sequence[size_t(i)]) || sequence[size_t(i)] == Act::NewController)
      return {};
  for (int i = processor + 1; i < int(sequence.size()); ++i)
    if (sequence[size_t(i)] == Act::Automation)
      return {};
  return {StateOf(sequence[size_t(controller)])};
}

// The processor's load that belongs to the controller's load at `at`: the nearest load of the
// same state on either side with nothing between but blocks, turns and connections; -1 when
// there is none.
int PartnerOf(const Sequence& sequence, int at) {
  const int state = StateOf(sequence[size_t(at)]);
  for (int step : {-1, 1}) {
    for (int i = at + step; i >= 0 && i < int(sequence.size()); i += step) {
      const Act act = sequence[size_t(i)];
      if (IsProcessorLoad(act)) {
        if (StateOf(act) == state)
          return i;
        break;
      }
      if (IsEdit(act) || IsControllerLoad(act))
        break;
    }
  }
  return -1;
}

bool WorthPlaying(const HostKind& kind, const Sequence& sequence) {
  if (LastLoadOf(sequence).state >= 0)
    return true;
  if (kind.turns != Turns::AtOnce)
    return false;
  for (int i = 0; i < int(sequence.size()); ++i)
    if (IsControllerLoad(sequence[size_t(i)]) && PartnerOf(sequence, i) >= 0)
      return true;
  return false;
}

// ---- the states the sequences load ----

// The two programs the program choices take in turn; state a holds the first one's values.
constexpr int kPrograms[2] = {1, 2};

double ProgramValue(const Plugin& plugin, int program) {
  for (const ParameterInfo& p : plugin.parameters())
    if (p.id == kPreset)
      return double(program) / double(p.stepCount);
  return 0.0;
}

// Plays the controller's edits in one block, as a host that plays them at once.
void PlayPerformedEdits(Plugin& plugin) {
  for (const EditCall& edit : plugin.log().edits)
    if (edit.kind == EditCall::Kind::Perform)
      plugin.inputChanges().add(edit.id, 0, edit.value);
  plugin.log().edits.clear();
  plugin.process(kBlockFrames);
}

// State a: the first program's values. State b: the second program's, with two values moved
// and the plug-in bypassed.
bool MakeStates(Module& module, SavedStates (&states)[2], std::string& error) {
  for (int s = 0; s < 2; ++s) {
    auto plugin = Plugin::create(module, kEQProcessor, error);
    if (!plugin)
      return false;
    plugin->activate(kSampleRate, kBlockFrames);
    plugin->controller()->setParamNormalized(kPreset, ProgramValue(*plugin, kPrograms[s]));
    PlayPerformedEdits(*plugin);
    if (s == 1) {
      plugin->setParameter(kOutputGain, 0.85);
      plugin->setParameter(kLowMidQ, 0.15);
      plugin->setParameter(kBypass, 1.0);
      plugin->process(kBlockFrames);
    }
    states[s] = {plugin->processorState(), plugin->controllerState()};
  }
  return true;
}

// ---- one sequence played ----

// The host: it plays each edit the controller performs at the time its kind says, tells the
// controller each value it plays (as Ardour does), and counts the audio it has processed.
class SearchHost {
public:
  SearchHost(Plugin& plugin, const HostKind& kind, const SavedStates (&states)[2])
      : plugin(plugin), kind(kind), states(states) {}

  void Play(const Sequence& sequence) {
    for (size_t i = 0; i < sequence.size(); ++i) {
      const size_t editsBefore = PerformedCount();
      Do(sequence[i]);
      const size_t performedNow = PerformedCount() - editsBefore;
      loadEdits.push_back(IsControllerLoad(sequence[i]) ? int(performedNow) : 0);
      framesBefore.push_back(lastEditFrames);
      if (performedNow > 0)
        lastEditFrames = frames;
      framesAt.push_back(frames);
    }
    PlayEverything();
  }

  // Where either half is off state `s`; empty when both hold it.
  std::string OffState(int s) {
    const StateValues loaded = ReadProcessorState(states[s].processor);
    const StateValues processor = ReadProcessorState(plugin.processorState());
    if (processor.values.size() != size_t(kNumOrvaneEQParams))
      return " no processor state";
    const std::string processorOff = ValuesOff(processor, loaded);
    const std::string controllerOff = ValuesOff(Shown(*plugin.controller()), loaded);
    return (processorOff.empty() ? "" : " processor:" + processorOff) +
           (controllerOff.empty() ? "" : " controller:" + controllerOff);
  }

  // The edits the controller's load at action i sent.
  int EditsSentBy(size_t i) const { return loadEdits[i]; }
  // The audio between the controller's last edit and action i, as it began.
  int64_t AudioSinceLastEdit(size_t i) const {
    return framesBefore[i] < 0 ? INT64_MAX : (i == 0 ? 0 : framesAt[i - 1]) - framesBefore[i];
  }

private:
  struct DueEdit {
    int64_t call; // the process call that carries it
    ParamID id;
    ParamValue value;
  };

  size_t PerformedCount() const {
    size_t n = 0;
    for (const EditCall& e : plugin.log().edits)
      n += e.kind == EditCall::Kind::Perform;
    return n;
  }

  void Do(Act act) {
    switch (act) {
    case Act::Program:
      plugin.controller()->setParamNormalized(kPreset,
                                              ProgramValue(plugin, kPrograms[programs++ % 2]));
      break;
    case Act::Gesture:
      Drag();
      break;
    case Act::Automation:
      plugin.setParameter(kHiShelfGain, automations++ % 2 == 0 ? 0.2 : 0.8);
      Blocks(1);
      break;
    case Act::ProcessorA:
    case Act::ProcessorB:
      ASSERT_EQ(Load(*plugin.component(), states[StateOf(act)].processor), kResultOk);
      break;
    case Act::ControllerA:
    case Act::ControllerB: {
      const SavedStates& s = states[StateOf(act)];
      ASSERT_EQ(Load(*plugin.controller(), s.processor, &IEditController::setComponentState),
                kResultOk);
      ASSERT_EQ(Load(*plugin.controller(), s.controller, &IEditController::setState), kResultOk);
      break;
    }
    case Act::Block:
      Blocks(1);
      break;
    case Act::Wait:
      Blocks(int((kOneSecond + kBlockFrames - 1) / kBlockFrames));
      break;
    case Act::Turn:
      plugin.passMessages();
      break;
    case Act::Reconnect:
      plugin.reconnectHalves();
      break;
    case Act::NewController: {
      PlayQueued();
      std::string error;
      ASSERT_TRUE(plugin.recreateController(error)) << error;
      break;
    }
    }
  }

  // Output Gain dragged 16 points, up from the lower half and down from the upper one: one
  // gesture of one edit.
  void Drag() {
    if (!plugin.view()) {
      ASSERT_NE(plugin.openView(), nullptr);
    }
    OffscreenWindow* window = offscreen::newestWindow();
    ASSERT_NE(window, nullptr);
    const OrvaneEQLayout::Knob& knob = OrvaneEQLayout::kKnobs[12];
    const double x = knob.x + 40, y = 315 - (knob.y + 40);
    const double to = plugin.parameter(kOutputGain) < 0.5 ? y + 16 : y - 16;
    window->press(x, y);
    window->drag(x, to);
    window->release(x, to);
  }

  // The edits performed since the last look, each due at the call its host kind plays it in.
  void TakeNewEdits() {
    const std::vector<EditCall>& edits = plugin.log().edits;
    for (; seen < edits.size(); ++seen) {
      if (edits[seen].kind != EditCall::Kind::Perform)
        continue;
      int64_t call = calls;
      switch (kind.playing) {
      case Playing::NextBlock:
        break;
      case Playing::OneBlockLate:
        call += CallsPerBlock();
        break;
      case Playing::TwoBlocksLate:
        call += 2 * CallsPerBlock();
        break;
      case Playing::OncePerPeriod:
        call = (calls + kPeriodCalls - 1) / kPeriodCalls * kPeriodCalls;
        break;
      }
      due.push_back({call, edits[seen].id, edits[seen].value});
    }
  }

  int CallsPerBlock() const {
    return kind.playing == Playing::OncePerPeriod ? kBlockFrames / kSubBlockFrames : 1;
  }

  // One process call, with the edits due in it (each also told to the controller).
  void Call() {
    TakeNewEdits();
    std::vector<DueEdit> waiting;
    for (const DueEdit& edit : due) {
      if (edit.call > calls) {
        waiting.push_back(edit);
        continue;
      }
      plugin.inputChanges().add(edit.id, 0, edit.value);
      plugin.controller()->setParamNormalized(edit.id, edit.value);
    }
    due = std::move(waiting);
    const int32 size = kind.playing == Playing::OncePerPeriod ? kSubBlockFrames : kBlockFrames;
    plugin.process(size);
    frames += size;
    ++calls;
    if (kind.turns == Turns::AfterEachCall)
      plugin.passMessages();
  }

  void Blocks(int n) {
    for (int i = 0; i < n * CallsPerBlock(); ++i)
      Call();
  }

  // Process calls until every edit performed so far has been played.
  void PlayQueued() {
    TakeNewEdits();
    while (!due.empty())
      Call();
  }

  // The host's turns and blocks until nothing is queued or held, then a few blocks more.
  void PlayEverything() {
    for (int round = 0; round < 3; ++round) {
      plugin.passMessages();
      PlayQueued();
    }
    Blocks(3);
  }

  Plugin& plugin;
  HostKind kind;
  const SavedStates (&states)[2];
  int programs = 0, automations = 0;
  size_t seen = 0;   // the edits of the log already taken into `due`
  int64_t calls = 0; // process calls made
  int64_t frames = 0;
  int64_t lastEditFrames = -1; // the audio processed when the controller last performed an edit
  std::vector<DueEdit> due;
  std::vector<int> loadEdits;        // per action: the edits a controller's load sent
  std::vector<int64_t> framesBefore; // per action: lastEditFrames as it began
  std::vector<int64_t> framesAt;     // per action: the audio processed when it ended
};

// What went wrong in one sequence; empty when both promises hold.
std::string Broken(Module& module, const HostKind& kind, const SavedStates (&states)[2],
                   const Sequence& sequence) {
  std::string error;
  PluginOptions options;
  options.messagePassing = PassingOf(kind.turns);
  auto plugin = Plugin::create(module, kEQProcessor, error, options);
  if (!plugin)
    return "the plug-in could not be made: " + error;
  const int32 maxBlock = kind.playing == Playing::OncePerPeriod ? kSubBlockFrames : kBlockFrames;
  plugin->activate(kSampleRate, maxBlock);
  SearchHost host(*plugin, kind, states);
  host.Play(sequence);
  if (::testing::Test::HasFatalFailure())
    return "a host call failed";
  std::string broken;
  const LastLoad last = LastLoadOf(sequence);
  if (last.state >= 0) {
    const std::string off = host.OffState(last.state);
    if (!off.empty())
      broken += " the last load is lost:" + off + ".";
  }
  if (kind.turns == Turns::AtOnce) {
    for (size_t i = 0; i < sequence.size(); ++i) {
      if (!IsControllerLoad(sequence[i]) || host.EditsSentBy(i) == 0)
        continue;
      const int partner = PartnerOf(sequence, int(i));
      // Nothing but the load itself edits between its halves.
      if (partner < 0 || host.AudioSinceLastEdit(std::min(i, size_t(partner))) < kOneSecond)
        continue;
      broken += " the load at action " + std::to_string(i + 1) +
                ", 1 s after the last edit, sent " + std::to_string(host.EditsSentBy(i)) +
                " edits.";
    }
  }
  return broken;
}

int ActionsBound() {
  const char* raised = std::getenv("ORVANE_EXCHANGE_SEARCH_ACTIONS");
  const int actions = raised ? std::atoi(raised) : kDefaultActions;
  return actions > 0 ? actions : kDefaultActions;
}

// Every action, or only program choices, loads and audio; the message turn only where messages
// wait for the sequence to say.
std::vector<Act> AlphabetOf(const HostKind& kind, bool everyAction) {
  std::vector<Act> acts;
  for (int a = 0; a < kActs; ++a) {
    const Act act = Act(a);
    if (act == Act::Turn && kind.turns != Turns::WhenTold)
      continue;
    if (!everyAction && (act == Act::Gesture || act == Act::Automation || act == Act::Reconnect ||
                         act == Act::NewController))
      continue;
    acts.push_back(act);
  }
  return acts;
}

// Sequences that play as a shorter one does are left out: audio, a turn or a connection before
// anything happened, and the same turn, wait or connection twice in a row.
bool Redundant(const Sequence& sequence) {
  const Act first = sequence.front();
  if (first == Act::Block || first == Act::Wait || first == Act::Turn || first == Act::Reconnect ||
      first == Act::NewController)
    return true;
  for (size_t i = 1; i < sequence.size(); ++i) {
    const Act act = sequence[i];
    if (act == sequence[i - 1] && (act == Act::Turn || act == Act::Wait || act == Act::Reconnect ||
                                   act == Act::NewController))
      return true;
  }
  return false;
}

class ExchangeSearch : public ::testing::TestWithParam<HostKind> {
protected:
  static void SetUpTestSuite() {
    std::string error;
    module = Module::load(ORVANE_EQ_BUNDLE, error).release();
    ASSERT_NE(module, nullptr) << error;
    ASSERT_TRUE(MakeStates(*module, states, error)) << error;
  }
  static void TearDownTestSuite() {
    delete module;
    module = nullptr;
  }

  // Plays every sequence over `alphabet` of 1 to `bound` actions that can break a promise.
  void Search(const std::vector<Act>& alphabet, int bound) {
    ASSERT_NE(module, nullptr);
    const HostKind kind = GetParam();
    size_t played = 0, failed = 0;
    std::string first;
    const char* logPath = std::getenv("ORVANE_EXCHANGE_SEARCH_LOG");
    std::ofstream log;
    if (logPath)
      log.open(logPath, std::ios::app);
    for (int length = 1; length <= bound; ++length) {
      std::vector<size_t> digits(size_t(length), 0);
      for (;;) {
        Sequence sequence;
        for (size_t d : digits)
          sequence.push_back(alphabet[d]);
        if (!Redundant(sequence) && WorthPlaying(kind, sequence)) {
          ++played;
          const std::string broken = Broken(*module, kind, states, sequence);
          ASSERT_FALSE(HasFatalFailure()) << Describe(kind, sequence);
          if (!broken.empty() && log.is_open())
            log << Describe(kind, sequence) << "\n   " << broken << "\n";
          if (!broken.empty() && failed++ < 5)
            first.append("\n").append(Describe(kind, sequence)).append("\n   ").append(broken);
        }
        size_t d = 0;
        while (d < digits.size() && ++digits[d] == alphabet.size())
          digits[d++] = 0;
        if (d == digits.size())
          break;
      }
    }
    EXPECT_EQ(failed, 0u) << failed << " of " << played << " sequences of up to " << bound
                          << " actions broke a promise; the first:" << first;
  }

  static Module* module;
  static SavedStates states[2];
};

Module* ExchangeSearch::module = nullptr;
SavedStates ExchangeSearch::states[2];

TEST_P(ExchangeSearch, EveryAction) {
  Search(AlphabetOf(GetParam(), true), ActionsBound());
}

TEST_P(ExchangeSearch, ProgramChoicesLoadsAndAudio) {
  Search(AlphabetOf(GetParam(), false), ActionsBound() + 1);
}

std::string KindName(const ::testing::TestParamInfo<HostKind>& info) {
  static const char* const playing[] = {"NextBlock", "OneBlockLate", "TwoBlocksLate",
                                        "OncePerPeriod"};
  static const char* const turns[] = {"MessagesAtOnce", "MessagesWhenTold", "MessagesAfterEachCall",
                                      "MessagesNever"};
  return std::string(playing[int(info.param.playing)]) + turns[int(info.param.turns)];
}

std::vector<HostKind> AllKinds() {
  std::vector<HostKind> kinds;
  for (Playing p :
       {Playing::NextBlock, Playing::OneBlockLate, Playing::TwoBlocksLate, Playing::OncePerPeriod})
    for (Turns t : {Turns::AtOnce, Turns::WhenTold, Turns::AfterEachCall, Turns::Never})
      kinds.push_back({p, t});
  return kinds;
}

INSTANTIATE_TEST_SUITE_P(HostKinds, ExchangeSearch, ::testing::ValuesIn(AllKinds()), KindName);

} // namespace
