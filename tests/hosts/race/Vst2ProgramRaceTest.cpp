// The framework's VST 2.4 face and the bare plug-in in one process, with the host's threads at
// work at once: the audio thread processes and automates one parameter, while the main thread
// changes programs, loads program chunks, edits in the editor, sets values as a host's own
// controls do and gives the effect its idle calls. Under ThreadSanitizer any data race fails
// the run; everywhere, once the threads are done, one more block leaves the processor on the
// values the controller and the host hold, the main thread's last edit among them.
#include "tests/vst2/bare/ExtInProcessFixture.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace extinprocess;

namespace {

constexpr VstInt32 kBlock = 64;
constexpr int kRounds = 2000;
// The main thread goes on until the audio thread has processed this many blocks alongside.
constexpr int kBlocksAlongside = 500;
constexpr double kLastGain = 0.3125;

std::vector<uint8_t> programChunk(AEffect* effect) {
  void* data = nullptr;
  const VstIntPtr size = effect->dispatcher(effect, effGetChunk, 1, 0, &data, 0.f);
  const auto* bytes = static_cast<const uint8_t*>(data);
  return size > 0 && bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>{};
}

using Vst2ProgramRace = ExtInProcess;

void editFromGui(IFxController& fx, int idx, double normalized) {
  fx.beginEdit(ParamID(idx));
  fx.SetParameterFromGUI(idx, normalized);
  fx.endEdit(ParamID(idx));
}

} // namespace

TEST_F(Vst2ProgramRace, ProgramsAndEditsDuringProcessingEndOnTheLatestValues) {
  gRecording = false; // both threads call the host
  start(kBlock);
  editFromGui(*fx, bare::kMix, 0.75);
  std::vector<uint8_t> chunk = programChunk(effect);
  ASSERT_FALSE(chunk.empty());

  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    Block block(kBlock);
    for (int n = 0; !done.load(std::memory_order_acquire); ++n) {
      effect->setParameter(effect, bare::kSteps, float(n % 8) / 7.f);
      process(block, kBlock);
      blocks.fetch_add(1, std::memory_order_release);
    }
  });
  for (int round = 0; round < kRounds || blocks.load(std::memory_order_acquire) < kBlocksAlongside;
       ++round) {
    if (round % 50 == 49)
      EXPECT_EQ(
          effect->dispatcher(effect, effSetChunk, 1, VstIntPtr(chunk.size()), chunk.data(), 0.f),
          1);
    else
      dispatch(effSetProgram, 0, round % 2);
    editFromGui(*fx, bare::kGain, double(round % 17) / 16.0);
    effect->setParameter(effect, bare::kMix, float(round % 5) / 4.f);
    if (round % 16 == 0) {
      clock.advance(Vst2Wrapper::kTransferIntervalMs);
      dispatch(effEditIdle);
    }
  }
  editFromGui(*fx, bare::kGain, kLastGain);
  done.store(true, std::memory_order_release);
  audio.join();

  // The host's last values reach the controller on the timer, all of them the processor in
  // the next block.
  clock.advance(Vst2Wrapper::kTransferIntervalMs);
  dispatch(effEditIdle);
  Block block(kBlock);
  process(block, kBlock);
  EXPECT_DOUBLE_EQ(fx->GetParam(bare::kGain)->GetNormalized(), kLastGain);
  for (int i = 0; i < bare::kNumParams; ++i) {
    if (i == bare::kMeter) // the processor's own output
      continue;
    EXPECT_NEAR(processorValue(i), controllerValue(i), 1e-9) << "parameter " << i;
    EXPECT_FLOAT_EQ(hostValue(i), float(fx->GetParam(i)->GetNormalized())) << "parameter " << i;
  }
  dispatch(effMainsChanged, 0, 0);
}
