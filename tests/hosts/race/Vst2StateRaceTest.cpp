// OrvaneEQ's VST 2.4 face from its shipped library, with the host's threads at work at once:
// the audio thread switches the bypass and processes, while the main thread restores and
// saves program and bank chunks and gives the effect its idle calls. Under ThreadSanitizer
// any data race fails the run; everywhere, every program chunk saved in the middle of it holds
// one of the restored programs, never a mix. The same with program changes and the host's own
// values set on the main thread: a last program then leaves the effect as it leaves a fresh one.
#include "tests/hosts/race/StateImages.h"

#include "Projects/eq/OrvaneEQParamIDs.h"

#include "tests/hosts/vst2/RawEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvane::vst2host::RawEffect;
using race::Bytes;

constexpr VstInt32 kBlock = 64;
constexpr int kRounds = 300;

class Vst2StateRace : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(eq.effect()) << eq.error();
    eq.Start(48000.f, kBlock);
  }
  void SetEveryParameter(float value) {
    for (VstInt32 i = 0; i < eq.effect()->numParams; ++i)
      eq.effect()->setParameter(eq.effect(), i, value);
  }

  RawEffect eq{ORVANE_EQ_VST2_LIBRARY};
};

TEST_F(Vst2StateRace, ChunksDuringProcessingAreWholeAndRaceFree) {
  SetEveryParameter(1.f);
  const Bytes high = eq.Chunk(true);
  SetEveryParameter(0.f);
  const Bytes low = eq.Chunk(true);
  const Bytes lowBank = eq.Chunk(false);
  ASSERT_FALSE(low.empty());
  ASSERT_FALSE(lowBank.empty());
  ASSERT_NE(race::ValuesOf(low, race::kVst2ProgramValues),
            race::ValuesOf(high, race::kVst2ProgramValues));

  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> in(2 * kBlock, 0.25f), out(2 * kBlock);
    float* inputs[2] = {in.data(), in.data() + kBlock};
    float* outputs[2] = {out.data(), out.data() + kBlock};
    for (int block = 0; !done.load(std::memory_order_acquire); ++block) {
      eq.Dispatch(effSetBypass, 0, (block / 3) % 2);
      eq.effect()->processReplacing(eq.effect(), inputs, outputs, kBlock);
    }
  });
  std::vector<std::string> mixed;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 10 == 9) {
      EXPECT_EQ(eq.SetChunk(lowBank, false), 1);
      EXPECT_EQ(eq.Chunk(false).size(), lowBank.size());
    } else {
      EXPECT_EQ(eq.SetChunk(round % 2 ? low : high, true), 1);
    }
    eq.Dispatch(effEditIdle);
    const Bytes saved = eq.Chunk(true);
    if (!race::IsOneOf(saved, race::kVst2ProgramValues, {&low, &high}))
      mixed.push_back(race::Describe(saved));
  }
  done.store(true, std::memory_order_release);
  audio.join();
  EXPECT_TRUE(mixed.empty()) << mixed.size() << " saved programs were no restored one, first "
                             << mixed.front();
  eq.Dispatch(effMainsChanged, 0, 0);
}

// Blocks of a two-tone signal through an effect; the last block's left channel.
std::vector<float> LastBlockOf(RawEffect& effect, int blocks) {
  std::vector<float> in(2 * kBlock), out(2 * kBlock);
  float* inputs[2] = {in.data(), in.data() + kBlock};
  float* outputs[2] = {out.data(), out.data() + kBlock};
  for (int b = 0; b < blocks; ++b) {
    for (int i = 0; i < kBlock; ++i) {
      const int t = b * kBlock + i;
      in[size_t(i)] = in[size_t(kBlock + i)] =
          float(0.4 * std::sin(0.013 * t) + 0.3 * std::sin(0.41 * t));
    }
    effect.effect()->processReplacing(effect.effect(), inputs, outputs, kBlock);
  }
  return std::vector<float>(out.begin(), out.begin() + kBlock);
}

// The host's main thread changes programs and sets values while the audio thread processes and
// automates the output gain; afterwards a last program leaves the effect as it leaves a fresh
// one: the same program to the host and, once the filters have settled, the same sound.
TEST_F(Vst2StateRace, ProgramChangesAndEditsDuringProcessingEndOnTheLastProgram) {
  constexpr int kLastProgram = 5;
  // The gains and frequencies glide to a new setting; a second of blocks lets them arrive.
  constexpr int kSettleBlocks = 1000;
  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<float> in(2 * kBlock, 0.25f), out(2 * kBlock);
    float* inputs[2] = {in.data(), in.data() + kBlock};
    float* outputs[2] = {out.data(), out.data() + kBlock};
    for (int n = 0; !done.load(std::memory_order_acquire); ++n) {
      eq.effect()->setParameter(eq.effect(), kOutputGain, float(n % 9) / 8.f);
      eq.effect()->processReplacing(eq.effect(), inputs, outputs, kBlock);
      blocks.fetch_add(1, std::memory_order_release);
    }
  });
  for (int round = 0; round < kRounds || blocks.load(std::memory_order_acquire) < 2 * kRounds;
       ++round) {
    eq.Dispatch(effSetProgram, 0, 1 + round % 8);
    eq.effect()->setParameter(eq.effect(), round % kOutputGain, float(round % 5) / 4.f);
    eq.Dispatch(effEditIdle);
  }
  done.store(true, std::memory_order_release);
  audio.join();
  eq.Dispatch(effSetProgram, 0, kLastProgram);

  RawEffect fresh{ORVANE_EQ_VST2_LIBRARY};
  ASSERT_TRUE(fresh.effect()) << fresh.error();
  fresh.Start(48000.f, kBlock);
  fresh.Dispatch(effSetProgram, 0, kLastProgram);
  EXPECT_EQ(eq.Chunk(true), fresh.Chunk(true));
  for (VstInt32 i = 0; i < eq.effect()->numParams; ++i)
    EXPECT_EQ(eq.effect()->getParameter(eq.effect(), i),
              fresh.effect()->getParameter(fresh.effect(), i))
        << "parameter " << i;
  const std::vector<float> heard = LastBlockOf(eq, kSettleBlocks);
  const std::vector<float> expected = LastBlockOf(fresh, kSettleBlocks);
  double worst = 0;
  for (size_t i = 0; i < heard.size(); ++i)
    worst = std::max(worst, double(std::fabs(heard[i] - expected[i])));
  EXPECT_LT(worst, 1e-6);
  eq.Dispatch(effMainsChanged, 0, 0);
  fresh.Dispatch(effMainsChanged, 0, 0);
}

} // namespace
