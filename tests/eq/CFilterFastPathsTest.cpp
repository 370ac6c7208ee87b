// The fast paths of the filter stage against the plain stage, bit for bit: the stereo pair entry
// (ProcessPair), the mono chain's fused stages (ProcessChain), the stereo chain's fused pairs
// (ProcessChainPair) and the mono pipeline of the equaliser's own chain, in every vector width
// the processor has. Each must give every sample, and leave every running coefficient, exactly
// as CFilter::Process gives and leaves them stage by stage, through setting changes, bypass,
// rate changes, refresh phases that differ and inputs that are not finite. Also the pieces the
// fast paths rely on: the twins a stereo pair refreshes once for, and the two-lane denormal snap.

#include "Projects/eq/CFilter.h"
#include "Projects/eq/CFilterKernels.h"
#include "tests/eq/OwnedStage.h"
#include "tests/eq/StageTestKit.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace eqtest;

// Running one stage of a pair per channel with the pair entry gives exactly what running them
// one after the other gives, through setting changes, bypass and refresh phases that differ.
TEST_P(EachKind, StereoPairIsBitIdenticalToOneAfterTheOther) {
  const Kind& kind = GetParam();
  auto pairL = MakeSet(kind), pairR = MakeSet(kind);
  auto soloL = MakeSet(kind), soloR = MakeSet(kind);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> size(1, 700), coin(0, 9);
  for (int block = 0; block < 60; ++block) {
    const int n = size(rng);
    std::vector<double> l = Noise(n, 100 + block), r = Noise(n, 200 + block);
    std::vector<double> l2 = l, r2 = r;
    if (coin(rng) == 0) { // change a setting on both channels
      const double f = kind.freq * (0.5 + 0.1 * coin(rng));
      const double g = kind.gain * (coin(rng) - 4.5) / 4.5;
      for (CFilter* s : {pairL.get(), pairR.get(), soloL.get(), soloR.get()}) {
        s->SetFreq(f);
        s->SetGain(g);
      }
    }
    if (coin(rng) == 0) { // toggle the right channel's bypass
      const bool bypass = !pairR->IsBypassed();
      pairR->SetBypass(bypass);
      soloR->SetBypass(bypass);
    }
    if (coin(rng) == 0) { // a mono block shifts the right channel's refresh phase
      pairL->Process(l.data(), n);
      soloL->Process(l2.data(), n);
    } else {
      CFilter::ProcessPair(*pairL, l.data(), *pairR, r.data(), n);
      soloL->Process(l2.data(), n);
      soloR->Process(r2.data(), n);
    }
    ASSERT_EQ(0, std::memcmp(l.data(), l2.data(), n * sizeof(double))) << "block " << block;
    ASSERT_EQ(0, std::memcmp(r.data(), r2.data(), n * sizeof(double))) << "block " << block;
  }
  EXPECT_EQ(CoefficientsOf(*pairL), CoefficientsOf(*soloL));
  EXPECT_EQ(CoefficientsOf(*pairR), CoefficientsOf(*soloR));
}

// A stage of an order without sections: it leaves every block alone.
struct NoSections final : CFilter {};

// A chain of random stages driven through random blocks (many of them small), setting changes,
// bypass toggles, rate changes and the odd non-finite sample. `copies` identical chains are
// kept so that one can run through a chain entry and the others stage by stage.
class RandomChain {
public:
  RandomChain(unsigned seed, int copies) : mRng(seed) {
    const int length = std::uniform_int_distribution<int>(1, 8)(mRng);
    mChains.resize(copies);
    for (int s = 0; s < length; ++s) {
      // Mostly the equaliser's kinds; now and then a stage without sections.
      const int pick = std::uniform_int_distribution<int>(0, std::size(kKinds))(mRng);
      mKinds.push_back(pick);
      for (auto& chain : mChains) {
        chain.push_back(pick < static_cast<int>(std::size(kKinds)) ? MakeSet(kKinds[pick])
                                                                   : MakeOwnedStage<NoSections>());
      }
    }
  }

  int Frames() { return Chance(3) ? Between(1, 700) : Between(1, 64); }
  std::vector<double> Block(int n) {
    std::vector<double> x = Noise(n, mRng());
    if (Chance(40)) {
      x[Between(0, n - 1)] = std::numeric_limits<double>::quiet_NaN();
    }
    return x;
  }

  // The same change to stage s of every copy.
  void Automate() {
    if (!Chance(2)) {
      return;
    }
    const size_t s = Between(0, static_cast<int>(mKinds.size()) - 1);
    const Kind& kind = kKinds[std::min<size_t>(mKinds[s], std::size(kKinds) - 1)];
    const double freq = kind.freq * std::exp2(Between(-20, 20) / 10.0);
    const double gain = Between(-160, 160) / 10.0;
    const double q = Between(5, 50) / 10.0;
    const bool bypass = Chance(6) ? !mChains[0][s]->IsBypassed() : mChains[0][s]->IsBypassed();
    const double rate = Chance(30) ? (Chance(2) ? 44100.0 : 96000.0) : 0.0;
    for (auto& chain : mChains) {
      CFilter& stage = *chain[s];
      stage.SetFreq(freq);
      stage.SetGain(gain);
      stage.SetQ(q);
      stage.SetBypass(bypass);
      if (rate > 0.0) {
        stage.SetSampleRate(rate);
      }
    }
  }

  std::vector<CFilter*> Stages(int copy) {
    std::vector<CFilter*> stages;
    for (auto& stage : mChains[copy]) {
      stages.push_back(stage.get());
    }
    return stages;
  }
  int32_t Count() const { return static_cast<int32_t>(mKinds.size()); }
  bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(mRng) == 1; }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRng); }

  void ExpectSameCoefficients(int a, int b) const {
    for (size_t s = 0; s < mKinds.size(); ++s) {
      EXPECT_EQ(CoefficientsOf(*mChains[a][s]), CoefficientsOf(*mChains[b][s])) << "stage " << s;
    }
  }

private:
  std::mt19937 mRng;
  std::vector<int> mKinds;
  std::vector<std::vector<OwnedStage>> mChains;
};

void ProcessInTurn(const std::vector<CFilter*>& stages, double* x, int32_t n) {
  for (CFilter* stage : stages) {
    stage->Process(x, n);
  }
}

// Sample by sample the same bits. A NaN is a NaN: which one comes out where two meet depends on
// the order the compiler gives a commutative operation's operands, so NaNs count as equal.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    const bool bothNaN = std::isnan(a[i]) && std::isnan(b[i]);
    if (!bothNaN && std::memcmp(&a[i], &b[i], sizeof(double)) != 0) {
      return false;
    }
  }
  return true;
}

// A mono chain runs its stages fused; every sample and every coefficient must come out exactly
// as from one stage after the other.
TEST(CFilterChain, MonoChainIsBitIdenticalToEachStageInTurn) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    RandomChain chains(seed, 2);
    const std::vector<CFilter*> fused = chains.Stages(0), inTurn = chains.Stages(1);
    for (int block = 0; block < 80; ++block) {
      chains.Automate();
      const int n = chains.Frames();
      std::vector<double> x = chains.Block(n), y = x;
      CFilter::ProcessChain(fused.data(), chains.Count(), x.data(), n);
      ProcessInTurn(inTurn, y.data(), n);
      ASSERT_TRUE(SameBits(x, y)) << "seed " << seed << " block " << block;
    }
    chains.ExpectSameCoefficients(0, 1);
  }
}

// The chains' loops in registers of eight lanes (AVX-512 encodings), four (AVX2) and two
// (SSE2), as far as the processor has them.
class LaneWidths : public ::testing::TestWithParam<int32_t> {
protected:
  void SetUp() override {
    saved = CFilterKernels::sPipelineLanes;
    if (GetParam() > saved) {
      GTEST_SKIP() << "this processor lacks registers of " << GetParam() << " doubles";
    }
    CFilterKernels::sPipelineLanes = GetParam();
  }
  void TearDown() override { CFilterKernels::sPipelineLanes = saved; }
  int32_t saved = 2;
};
std::string LaneName(const ::testing::TestParamInfo<int32_t>& info) {
  return std::to_string(info.param) + "lanes";
}

class StereoChain : public LaneWidths {};
INSTANTIATE_TEST_SUITE_P(Lanes, StereoChain, ::testing::Values(2, 8), LaneName);

// A stereo chain runs each stage's two channels interleaved; each channel must come out exactly
// as its stages alone, also when the channels' refresh phases drift apart (mono blocks).
TEST_P(StereoChain, StereoChainIsBitIdenticalToEachStageInTurn) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    RandomChain chains(seed, 4);
    const std::vector<CFilter*> l = chains.Stages(0), r = chains.Stages(1);
    const std::vector<CFilter*> soloL = chains.Stages(2), soloR = chains.Stages(3);
    for (int block = 0; block < 80; ++block) {
      chains.Automate();
      const int n = chains.Frames();
      std::vector<double> xl = chains.Block(n), xr = chains.Block(n);
      std::vector<double> yl = xl, yr = xr;
      if (chains.Chance(10)) {
        CFilter::ProcessChain(l.data(), chains.Count(), xl.data(), n);
      } else {
        CFilter::ProcessChainPair(l.data(), xl.data(), r.data(), xr.data(), chains.Count(), n);
        ProcessInTurn(soloR, yr.data(), n);
      }
      ProcessInTurn(soloL, yl.data(), n);
      ASSERT_TRUE(SameBits(xl, yl)) << "seed " << seed << " block " << block;
      ASSERT_TRUE(SameBits(xr, yr)) << "seed " << seed << " block " << block;
    }
    chains.ExpectSameCoefficients(0, 2);
    chains.ExpectSameCoefficients(1, 3);
  }
}

// The equaliser's own chain (high-pass, two mids, high shelf, low shelf, low-pass) runs
// pipelined through the lanes of a vector register when mono, with or without its pass filters;
// every sample and every coefficient must come out as from one stage after the other, through
// automation of every setting, the pass filters switching in and out, rate changes, blocks of
// every size (the shortest fall back to the fused loops) and inputs that are silent, tiny,
// denormal, huge or not finite.
class EqualiserChain : public LaneWidths {};
INSTANTIATE_TEST_SUITE_P(Lanes, EqualiserChain, ::testing::Values(2, 4, 8), LaneName);

TEST_P(EqualiserChain, MonoPipelineIsBitIdenticalToEachStageInTurn) {
  // Kinds in the equaliser's order: high-pass, parametric, parametric, high shelf, low shelf,
  // low-pass (indexes into kKinds).
  const int order[] = {4, 0, 0, 1, 2, 3};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    auto between = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(rng);
    };
    std::vector<OwnedStage> piped, inTurn;
    for (int k : order) {
      piped.push_back(MakeSet(kKinds[k]));
      inTurn.push_back(MakeSet(kKinds[k]));
    }
    std::vector<CFilter*> chain;
    for (auto& stage : piped) {
      chain.push_back(stage.get());
    }
    for (int block = 0; block < 150; ++block) {
      for (int changes = between(0, 3); changes > 0; --changes) {
        const size_t s = between(0, 5);
        const Kind& kind = kKinds[order[s]];
        const double value = between(0, 2) == 0   ? kind.freq * std::exp2(between(-30, 30) / 10.0)
                             : between(0, 1) == 0 ? between(-160, 160) / 10.0
                                                  : between(6, 40) / 10.0;
        const int what = between(0, 9);
        const bool passFilter = s == 0 || s == 5;
        const double rate = between(0, 3) != 0 ? 0.0 : between(0, 1) ? 96000.0 : 44100.0;
        for (auto* stages : {&piped, &inTurn}) {
          CFilter& stage = *(*stages)[s];
          if (what < 3) {
            stage.SetFreq(value);
          } else if (what < 6) {
            stage.SetGain(value);
          } else if (what < 8) {
            stage.SetQ(value);
          } else if (what == 8 && passFilter) {
            stage.SetBypass(!stage.IsBypassed());
          } else if (what == 9 && rate > 0.0) {
            stage.SetSampleRate(rate);
          }
        }
      }
      const int n = between(0, 3) == 0 ? between(1, 700) : between(1, 96);
      std::vector<double> x = Noise(n, 1000 * seed + block);
      switch (between(0, 12)) {
      case 0:
        x[between(0, n - 1)] = std::numeric_limits<double>::quiet_NaN();
        break;
      case 1:
        x[between(0, n - 1)] = -std::numeric_limits<double>::infinity();
        break;
      case 2:
        x[between(0, n - 1)] = between(0, 1) ? 1e-310 : -3e-320;
        break;
      case 3:
        std::fill(x.begin(), x.end(), 0.0);
        break;
      case 4:
        for (double& v : x) {
          v *= 1e-150;
        }
        break;
      case 5:
        x[between(0, n - 1)] = 1e300;
        break;
      default:
        break;
      }
      std::vector<double> y = x;
      CFilter::ProcessChain(chain.data(), static_cast<int32_t>(chain.size()), x.data(), n);
      for (auto& stage : inTurn) {
        stage->Process(y.data(), n);
      }
      ASSERT_TRUE(SameBits(x, y)) << "seed " << seed << " block " << block << " frames " << n;
    }
    for (size_t s = 0; s < piped.size(); ++s) {
      EXPECT_EQ(CoefficientsOf(*piped[s]), CoefficientsOf(*inTurn[s])) << "stage " << s;
    }
  }
}

// A non-finite sample reaches every refresh phase of every stage, relative to the block's end
// too: where a refresh clears a section's histories, the section above must still take the
// non-finite output the cleared one gave, as it does stage by stage, also when the refresh falls
// on a block's last sample and the pipeline drains from there.
TEST_P(EqualiserChain, NonFiniteSamplesAtEveryRefreshPhase) {
  const int order[] = {4, 0, 0, 1, 2, 3};
  // The low shelf refreshes every 17 samples, the others every 257: warm-up blocks of up to 16
  // and of about 257 samples put each refresh at every place of the blocks that follow.
  std::vector<int> warmUps;
  for (int warm = 0; warm <= 16; ++warm) {
    warmUps.push_back(warm);
  }
  for (int warm = 200; warm <= 260; ++warm) {
    warmUps.push_back(warm);
  }
  // (Two lanes pipeline blocks of 128 frames and more only.)
  for (int frames : {16, 24, 33, 130}) {
    for (int warm : warmUps) {
      for (int at = 0; at < frames; ++at) {
        std::vector<OwnedStage> piped, inTurn;
        std::vector<CFilter*> chain;
        for (int k : order) {
          piped.push_back(MakeSet(kKinds[k]));
          inTurn.push_back(MakeSet(kKinds[k]));
          chain.push_back(piped.back().get());
        }
        const int lengths[] = {warm + frames, frames, frames};
        for (int block = 0; block < 3; ++block) {
          const int n = lengths[block];
          std::vector<double> x = Noise(n, 7 * block + 1);
          if (block == 1) {
            x[at] = std::numeric_limits<double>::infinity();
          }
          std::vector<double> y = x;
          CFilter::ProcessChain(chain.data(), static_cast<int32_t>(chain.size()), x.data(), n);
          for (auto& stage : inTurn) {
            stage->Process(y.data(), n);
          }
          ASSERT_TRUE(SameBits(x, y))
              << "frames " << frames << " warm " << warm << " at " << at << " block " << block;
        }
      }
    }
  }
}

// The stages of a stereo pair are twins while every value a setter or a refresh touches is the
// same bit for bit; any one value apart, or another kind, and each works for itself.
TEST(CFilterTwins, AnyValueApartEndsTheTwins) {
  const Kind& shelf = kKinds[2];
  auto a = MakeSet(shelf), b = MakeSet(shelf);
  double block[64] = {};
  a->Process(block, 64);
  b->Process(block, 64);
  EXPECT_TRUE(a->Mirrors(*b));
  std::vector<double> x = Noise(64, 3);
  b->Process(x.data(), 64); // histories and the audio they came from do not matter
  EXPECT_TRUE(a->Mirrors(*b));

  const std::pair<const char*, std::function<void(CFilter&)>> changes[] = {
      {"gain", [](CFilter& f) { f.SetGain(f.GetGain() + 1.0); }},
      {"frequency", [](CFilter& f) { f.SetFreq(f.GetFreq() * 1.5); }},
      {"rate", [](CFilter& f) { f.SetSampleRate(96000.0); }},
      {"bypass", [](CFilter& f) { f.SetBypass(true); }},
      {"glide position",
       [](CFilter& f) {
         f.SetGain(-6.0); // both glide toward -6 dB; one refreshes once more
         double s[17] = {};
         f.Process(s, 17);
       }},
  };
  for (const auto& [what, change] : changes) {
    auto c = MakeSet(shelf), d = MakeSet(shelf);
    c->Process(block, 64);
    d->Process(block, 64);
    if (std::string(what) == "glide position") {
      c->SetGain(-6.0);
    }
    change(*d);
    EXPECT_FALSE(c->Mirrors(*d)) << what;
    c->TakeSettingsFrom(*d); // the second takes the first's result ...
    EXPECT_TRUE(c->Mirrors(*d)) << what;
  }
  auto parametric = MakeSet(kKinds[0]), highShelf = MakeSet(kKinds[1]);
  parametric->SetGain(9.0);
  highShelf->SetGain(9.0);
  EXPECT_FALSE(parametric->Mirrors(*highShelf)) << "kinds of the same order";
}

// The two-lane snap, used where a stereo pair's histories and the refresh's mixed coefficients
// leave a block, sets exactly the values the one-value snap sets to +0: both zeros, every
// denormal of either sign; DBL_MIN itself, larger values, infinities and NaNs keep their bits.
TEST(CFilterDenormals, TwoLaneSnapMatchesTheOneValueSnap) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {
      0.0,      -0.0,      DBL_MIN,       -DBL_MIN, DBL_MIN / 2.0, -1e-310,
      4.9e-324, -4.9e-324, DBL_MIN * 1.5, 1.0,      -1.0,          inf,
      -inf,     nan,       -nan,          DBL_MAX,  -DBL_MAX,      std::nextafter(DBL_MIN, 0.0)};
  for (double a : values) {
    for (double b : values) {
      const CFilterKernels::Pair snapped = CFilterKernels::SnapDenormal(CFilterKernels::Pair{a, b});
      const double expectA = CFilterKernels::SnapDenormal(a);
      const double expectB = CFilterKernels::SnapDenormal(b);
      const double gotA = snapped[0], gotB = snapped[1];
      EXPECT_EQ(std::memcmp(&gotA, &expectA, sizeof gotA), 0) << a << " beside " << b;
      EXPECT_EQ(std::memcmp(&gotB, &expectB, sizeof gotB), 0) << b << " beside " << a;
    }
  }
  // The one-value snap itself: zeros and denormals to +0, the rest untouched.
  EXPECT_FALSE(std::signbit(CFilterKernels::SnapDenormal(-1e-310)));
  EXPECT_EQ(CFilterKernels::SnapDenormal(-1e-310), 0.0);
  EXPECT_EQ(CFilterKernels::SnapDenormal(DBL_MIN), DBL_MIN);
}

} // namespace
