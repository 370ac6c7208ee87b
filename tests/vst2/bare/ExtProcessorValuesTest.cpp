// What the controller changes reaches the processor as the latest value of each parameter:
// however many program changes and editor edits come while the effect is suspended or between
// two blocks, the next block leaves the processor on the values the controller and the host
// hold, and the host's and the controller's changes replace each other in the order they were
// made. The bare controller has 2089 parameters (its own, bypass, the program parameter and
// 16 x 130 MIDI controllers), and a program change edits its seven own ones.
#include "tests/vst2/bare/ExtInProcessFixture.h"

#include <malloc.h>

#include <string>
#include <variant>

using namespace extinprocess;

namespace {

constexpr VstInt32 kFrames = 64;
// Far more program changes (each eight changes for the processor) than a queue of all
// changes sized for this controller (8364 entries) would hold.
constexpr int kManyPrograms = 3000;

// Gain's normalised value of its -24..12 dB.
double gainNormalized(double db) {
  return (db + 24.0) / 36.0;
}

void editFromGui(IFxController& fx, int idx, double normalized) {
  fx.beginEdit(ParamID(idx));
  fx.SetParameterFromGUI(idx, normalized);
  fx.endEdit(ParamID(idx));
}

enum class Moment { kSuspended, kBetweenBlocks };

class ManyControllerChanges : public ExtInProcess, public ::testing::WithParamInterface<Moment> {};

} // namespace

TEST_P(ManyControllerChanges, EndOnTheLatestValuesInBothHalvesAndTheHost) {
  start(kFrames);
  Block block(kFrames);
  process(block, kFrames);
  if (GetParam() == Moment::kSuspended)
    dispatch(effMainsChanged, 0, 0);

  for (int k = 0; k < kManyPrograms; ++k) {
    dispatch(effSetProgram, 0, k % 2);
    if (k % 7 == 0)
      editFromGui(*fx, bare::kMix, double(k % 100) / 100.0);
  }
  // The last program is "Quiet"; an edit after it changes one more value.
  ASSERT_EQ((kManyPrograms - 1) % 2, 1);
  editFromGui(*fx, bare::kFreq, 0.3);

  if (GetParam() == Moment::kSuspended)
    dispatch(effMainsChanged, 0, 1);
  int hooksBefore[bare::kNumParams];
  std::copy(std::begin(bareProcessor->hookCalls), std::end(bareProcessor->hookCalls), hooksBefore);
  process(block, kFrames);

  ASSERT_NEAR(controllerValue(bare::kGain), -12.0, 1e-9);
  for (int i = 0; i < bare::kNumParams; ++i) {
    // One value per parameter reached the block, however many changes came before it: the
    // read-only meter too, which a program sends like the others but the host does not see.
    EXPECT_EQ(bareProcessor->hookCalls[i] - hooksBefore[i], 1) << "parameter " << i;
    if (i == bare::kMeter) // its value is the processor's own output
      continue;
    EXPECT_NEAR(processorValue(i), controllerValue(i), 1e-9) << "parameter " << i;
    EXPECT_FLOAT_EQ(hostValue(i), float(fx->GetParam(i)->GetNormalized())) << "parameter " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Vst2Wrapper, ManyControllerChanges,
                         ::testing::Values(Moment::kSuspended, Moment::kBetweenBlocks),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                           return std::string(info.param == Moment::kSuspended ? "Suspended"
                                                                               : "BetweenBlocks");
                         });

namespace {

// One step between two blocks, on the gain: an editor edit, a host value, a program or a
// program chunk (made with kChunkGain).
struct GuiEdit {
  double normalized;
};
struct HostValue {
  float normalized;
};
struct Program {
  int index;
};
struct ChunkLoad {};
using Step = std::variant<GuiEdit, HostValue, Program, ChunkLoad>;

constexpr double kChunkGain = 0.625;

struct OrderCase {
  const char* name;
  std::vector<Step> steps;
  double gain; // normalised, where all three end
};

// Values exact in float. Program 0 "Unity" has 0 dB, program 1 "Quiet" -12 dB.
const OrderCase kOrderCases[] = {
    {"edits in a row keep the last", {GuiEdit{0.25}, GuiEdit{0.75}, GuiEdit{0.125}}, 0.125},
    {"programs in a row keep the last", {Program{1}, Program{0}}, gainNormalized(0.0)},
    {"an edit replaces a waiting host value", {HostValue{0.875f}, GuiEdit{0.25}}, 0.25},
    {"a host value replaces an earlier edit", {GuiEdit{0.25}, HostValue{0.875f}}, 0.875},
    {"a program replaces a waiting host value",
     {HostValue{0.875f}, Program{1}},
     gainNormalized(-12.0)},
    {"a host value replaces an earlier program", {Program{1}, HostValue{0.875f}}, 0.875},
    {"host values in a row keep the last", {HostValue{0.125f}, HostValue{0.625f}}, 0.625},
    {"a program chunk reaches the processor", {ChunkLoad{}}, kChunkGain},
    {"an edit replaces an earlier chunk", {ChunkLoad{}, GuiEdit{0.25}}, 0.25},
    {"a chunk replaces a waiting host value", {HostValue{0.875f}, ChunkLoad{}}, kChunkGain},
};

} // namespace

TEST_F(ExtInProcess, ChangesBetweenTwoBlocksEndOnTheLastOneMade) {
  start(kFrames);
  Block block(kFrames);
  editFromGui(*fx, bare::kGain, kChunkGain);
  void* data = nullptr;
  const VstIntPtr size = effect->dispatcher(effect, effGetChunk, 1, 0, &data, 0.f);
  ASSERT_GT(size, 0);
  const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  for (const OrderCase& c : kOrderCases) {
    // Each case starts from the same settled value, known to both halves.
    editFromGui(*fx, bare::kGain, 0.5);
    process(block, kFrames);
    for (const Step& step : c.steps) {
      if (const auto* edit = std::get_if<GuiEdit>(&step))
        editFromGui(*fx, bare::kGain, edit->normalized);
      else if (const auto* host = std::get_if<HostValue>(&step))
        effect->setParameter(effect, bare::kGain, host->normalized);
      else if (const auto* program = std::get_if<Program>(&step))
        dispatch(effSetProgram, 0, program->index);
      else
        ASSERT_EQ(effect->dispatcher(effect, effSetChunk, 1, VstIntPtr(chunk.size()),
                                     const_cast<uint8_t*>(chunk.data()), 0.f),
                  1);
    }
    process(block, kFrames);
    clock.advance(Vst2Wrapper::kTransferIntervalMs);
    dispatch(effIdle);
    EXPECT_NEAR(bareProcessor->GetParam(bare::kGain)->GetNormalized(), c.gain, 1e-12) << c.name;
    EXPECT_NEAR(fx->GetParam(bare::kGain)->GetNormalized(), c.gain, 1e-12) << c.name;
    EXPECT_FLOAT_EQ(hostValue(bare::kGain), float(c.gain)) << c.name;
  }
}

// The changes wait in one slot per parameter: a thousand times more of them take no more
// memory.
TEST_F(ExtInProcess, ChangesWhileSuspendedKeepTheHeapAsItIs) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
  gRecording = false; // the host's own log would grow
  dispatch(effOpen);
  const auto changes = [&](int count) {
    for (int k = 0; k < count; ++k) {
      dispatch(effSetProgram, 0, k % 2);
      editFromGui(*fx, bare::kMix, double(k % 100) / 100.0);
    }
  };
  changes(100);
  const size_t before = mallinfo2().uordblks;
  changes(20000);
  const size_t after = mallinfo2().uordblks;
  EXPECT_LT(after > before ? after - before : 0, size_t(16 * 1024))
      << "bytes kept per change: " << double(after - before) / (20000 * 9);
#endif
}
