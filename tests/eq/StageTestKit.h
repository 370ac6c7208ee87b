#pragma once

// What the filter stage tests share: the five kinds, each at a setting that engages it, noise
// blocks, and a stage's running coefficients compared bit for bit.

#include "Projects/eq/CFilter.h"
#include "Projects/eq/CHighShelf.h"
#include "Projects/eq/CHighpass.h"
#include "Projects/eq/CLowShelf.h"
#include "Projects/eq/CLowpass.h"
#include "Projects/eq/CParametric.h"
#include "tests/eq/OwnedStage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

namespace eqtest {

using StageMaker = OwnedStage (*)();

struct Kind {
  const char* name;
  StageMaker make;
  double gain, freq, q; // a setting that engages the stage
  int32_t refreshPeriod;
};

inline void PrintTo(const Kind& kind, std::ostream* os) {
  *os << kind.name;
}

inline const Kind kKinds[] = {
    {"parametric", MakeOwnedStage<CParametric>, 9.0, 1000.0, 1.5, 257},
    {"highshelf", MakeOwnedStage<CHighShelf>, 9.0, 8000.0, 0.0, 257},
    {"lowshelf", MakeOwnedStage<CLowShelf>, 9.0, 120.0, 0.0, 17},
    {"lowpass", MakeOwnedStage<CLowpass>, 0.0, 5000.0, 0.0, 257},
    {"highpass", MakeOwnedStage<CHighpass>, 0.0, 150.0, 0.0, 257},
};

inline OwnedStage MakeSet(const Kind& kind, double rate = 48000.0) {
  auto stage = kind.make();
  stage->SetSampleRate(rate);
  stage->SetFreq(kind.freq);
  stage->SetGain(kind.gain);
  stage->SetQ(kind.q);
  return stage;
}

inline std::vector<double> Noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v) {
    x = dist(rng);
  }
  return v;
}

struct Coefficients {
  double num[7];
  double den[6];
  bool operator==(const Coefficients& o) const {
    return std::memcmp(num, o.num, sizeof num) == 0 && std::memcmp(den, o.den, sizeof den) == 0;
  }
};

inline Coefficients CoefficientsOf(const CFilter& f) {
  Coefficients c;
  f.GetCoefficients(c.num, c.den);
  return c;
}

// Tests of every kind of stage (instantiated in CFilterTest.cpp).
class EachKind : public ::testing::TestWithParam<Kind> {};

} // namespace eqtest
