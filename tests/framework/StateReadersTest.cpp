// The readers of the state layouts against chunks assembled here by hand: the processor chunk,
// the processor state, the controller state and a preset's pair of chunks, each written by this
// version, by versions with fewer or more parameters, and malformed.
#include "framework/PresetChunks.h"
#include "framework/ProcessorState.h"
#include "support/TestHalf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kVersion = 0x10100;  // TestHalf's effect version
constexpr int32_t kOlder = 0x10000;    // another version's
constexpr double kMeterDefault = 0.25; // read-only, never stored
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Bytes {
  std::vector<uint8_t> data;
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& f64(double v) { return raw(&v, 8); }
  Bytes& header(int32_t frameworkVersion = 0x20000) {
    return i32(0x70666674).i32(frameworkVersion);
  }
  Bytes& values(std::initializer_list<double> vs) {
    for (double v : vs)
      f64(v);
    return *this;
  }
  Bytes& cut(size_t n) {
    data.resize(data.size() - n);
    return *this;
  }
  Bytes& raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
    return *this;
  }
  KIT_HeapBuf chunk() const {
    KIT_HeapBuf c;
    c.Append(data.data(), int(data.size()));
    return c;
  }
};

// Four parameters, three of them stored: Gain, the read-only Meter, Steps, On.
class Readers : public ::testing::Test {
protected:
  Readers() : half(4, kVersion) {
    half.GetParam(0)->InitDouble("Gain", "dB", "", false, 0.0, -24, 12, 0.1);
    half.GetParam(1)->InitDouble("Meter", "", "", true, kMeterDefault, 0, 1, 0.01);
    half.GetParam(2)->InitInt("Steps", 4, 1, 8);
    half.GetParam(3)->InitBool("On", true);
    // The layout's own values are never what a reader yields.
    half.GetParam(0)->Set(-7);
    half.GetParam(2)->Set(6);
  }
  TestHalf half;
};

struct Case {
  const char* what;
  Bytes bytes;
  std::vector<double> values; // empty: refused
};

TEST_F(Readers, ProcessorChunksOfEveryVersionAndTheMalformedOnes) {
  const Case cases[] = {
      {"this version's", Bytes().i32(kVersion).values({1.5, 3, 0}), {1.5, kMeterDefault, 3, 0}},
      {"one value fewer", Bytes().i32(kOlder).values({1.5, 3}), {1.5, kMeterDefault, 3, 1}},
      {"one value", Bytes().i32(kOlder).values({1.5}), {1.5, kMeterDefault, 4, 1}},
      {"no values", Bytes().i32(kOlder), {0, kMeterDefault, 4, 1}},
      {"two values more",
       Bytes().i32(kOlder).values({1.5, 3, 0, 9, -9}),
       {1.5, kMeterDefault, 3, 0}},
      {"values outside their ranges",
       Bytes().i32(kVersion).values({100, -5, 0}),
       {12, kMeterDefault, 1, 0}},
      {"empty", Bytes(), {}},
      {"a version word cut", Bytes().i32(kVersion).cut(1), {}},
      {"a block cut inside a value", Bytes().i32(kVersion).values({1.5, 3, 0}).cut(3), {}},
      {"a block one byte over", Bytes().i32(kVersion).values({1.5, 3, 0}).raw("", 1), {}},
      {"a NaN", Bytes().i32(kVersion).values({kNaN, 3, 0}), {}},
      {"an infinity", Bytes().i32(kVersion).values({1.5, -kInf, 0}), {}},
      {"an infinity past the parameters", Bytes().i32(kOlder).values({1.5, 3, 0, kInf}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KIT_HeapBuf chunk = c.bytes.chunk();
    ProcessorChunk read;
    ASSERT_EQ(read.Read(half, chunk, 0, chunk.GetSize()), !c.values.empty());
    if (!c.values.empty()) {
      EXPECT_EQ(read.values, c.values);
    }
  }
}

// A chunk inside a larger one is read from its position to the end it is given, and no byte
// outside.
TEST_F(Readers, AProcessorChunkIsReadBetweenItsEnds) {
  const KIT_HeapBuf chunk =
      Bytes().i32(-1).i32(kOlder).values({1.5, 3}).f64(kNaN).chunk(); // NaN after the end
  ProcessorChunk read;
  ASSERT_TRUE(read.Read(half, chunk, 4, chunk.GetSize() - 8));
  EXPECT_EQ(read.effectVersion, kOlder);
  EXPECT_EQ(read.values, (std::vector<double>{1.5, kMeterDefault, 3, 1}));
  EXPECT_FALSE(read.Read(half, chunk, 4, chunk.GetSize()));
  EXPECT_FALSE(read.Read(half, chunk, 4, chunk.GetSize() + 8)); // past the chunk
  EXPECT_FALSE(read.Read(half, chunk, 8, 4));                   // ends before it starts
  EXPECT_FALSE(read.Read(half, chunk, -1, 12));
}

TEST_F(Readers, ProcessorStatesAndTheirHeaders) {
  const struct {
    const char* what;
    Bytes bytes;
    bool read;
    bool bypassed;
  } cases[] = {
      {"this version's", Bytes().header().i32(0).i32(kVersion).values({1.5, 3, 0}), true, false},
      {"bypassed (any word but 0)", Bytes().header().i32(2).i32(kOlder).values({1.5}), true, true},
      {"a foreign magic word", Bytes().i32(0x70666675).i32(0x20000).i32(0).i32(kVersion), false,
       false},
      {"another framework chunk version", Bytes().header(0x20001).i32(0).i32(kVersion), false,
       false},
      {"no header", Bytes().i32(0).i32(kVersion).values({1.5, 3, 0}), false, false},
      {"the header alone", Bytes().header(), false, false},
      {"no version word", Bytes().header().i32(0), false, false},
      {"a block cut inside a value", Bytes().header().i32(0).i32(kVersion).values({1.5}).cut(1),
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProcessorState state;
    ASSERT_EQ(state.Read(half, c.bytes.chunk()), c.read);
    if (c.read) {
      EXPECT_EQ(state.bypassed, c.bypassed);
    }
  }
}

// The test half's controller chunk is its version word alone; a later version's additions
// after it are ignored.
TEST_F(Readers, ControllerStatesOfEveryVersion) {
  const struct {
    const char* what;
    Bytes bytes;
    bool read;
  } cases[] = {
      {"this version's", Bytes().header().i32(kVersion), true},
      {"another version's", Bytes().header().i32(kOlder), true},
      {"a later version's with more data", Bytes().header().i32(kVersion).i32(77).f64(1), true},
      {"no version word", Bytes().header().i32(kVersion).cut(1), false},
      {"another framework chunk version", Bytes().header(0x30000).i32(kVersion), false},
      {"no header", Bytes().i32(kVersion).i32(kVersion), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KIT_HeapBuf taken;
    ASSERT_EQ(ReadControllerState(half, c.bytes.chunk(), taken), c.read);
    if (c.read) {
      EXPECT_EQ(taken.GetSize(), 4); // what the controller's reader took
    }
  }
}

// A processor chunk and a controller chunk back to back: the controller chunk has this
// version's length, and both begin with the same version word.
TEST_F(Readers, PresetChunkPairsOfEveryVersion) {
  const Case cases[] = {
      {"this version's",
       Bytes().i32(kVersion).values({1.5, 3, 0}).i32(kVersion),
       {1.5, kMeterDefault, 3, 0}},
      {"one value fewer",
       Bytes().i32(kOlder).values({1.5, 3}).i32(kOlder),
       {1.5, kMeterDefault, 3, 1}},
      {"one value more",
       Bytes().i32(kOlder).values({1.5, 3, 0, 5}).i32(kOlder),
       {1.5, kMeterDefault, 3, 0}},
      {"the version word alone", Bytes().i32(kOlder).i32(kOlder), {0, kMeterDefault, 4, 1}},
      {"the chunks of two versions", Bytes().i32(kVersion).values({1.5, 3, 0}).i32(kOlder), {}},
      {"a byte over", Bytes().i32(kVersion).values({1.5, 3, 0}).i32(kVersion).raw("", 1), {}},
      {"no controller chunk", Bytes().i32(kVersion).values({1.5, 3, 0}), {}},
      {"a NaN past the parameters", Bytes().i32(kOlder).values({1.5, 3, 0, kNaN}).i32(kOlder), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KIT_HeapBuf chunk = c.bytes.chunk();
    PresetChunks read;
    ASSERT_EQ(read.Read(half, chunk, 0, chunk.GetSize()), !c.values.empty());
    if (c.values.empty())
      continue;
    EXPECT_EQ(read.processor.values, c.values);
    EXPECT_EQ(read.controller.GetSize(), 4);
  }
}

} // namespace
