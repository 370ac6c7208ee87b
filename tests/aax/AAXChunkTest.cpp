// The compressor's AAX chunk: both halves' VST 3 states in one record, checked against bytes
// assembled by hand from the VST 3 road's own states; round trips; and records that must be
// refused with nothing changed.
#include "AAXBundleSession.h"

#include <cstring>

namespace aax_bundle_test {
namespace {

using orvane::testhost::Module;
using orvane::testhost::Plugin;
using Bytes = std::vector<uint8_t>;

void PutInt64(Bytes& out, int64_t value) {
  for (int i = 0; i < 8; ++i)
    out.push_back(uint8_t(uint64_t(value) >> (8 * i)));
}

// The chunk layout: int64 Np, int64 Nc, the processor state, the controller state.
Bytes Assemble(const Bytes& processor, const Bytes& controller, int64_t np, int64_t nc) {
  Bytes data;
  PutInt64(data, np);
  PutInt64(data, nc);
  data.insert(data.end(), processor.begin(), processor.end());
  data.insert(data.end(), controller.begin(), controller.end());
  return data;
}

Bytes Assemble(const Bytes& processor, const Bytes& controller) {
  return Assemble(processor, controller, int64_t(processor.size()), int64_t(controller.size()));
}

const std::vector<std::pair<int, double>> kValues = {{0, 0.25}, {1, 0.75}, {5, 1.0}, {8, 0.4}};

// A processor state as the halves write it: int32 length, then the framework header (magic,
// framework version), the bypass word, the version word and one f64 per stored parameter.
constexpr size_t kProcessorBlockOffset = 4 + 8 + 4 + 4;

void PutInt32(Bytes& out, int32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

void PutDouble(Bytes& out, double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, 8);
  PutInt64(out, int64_t(bits));
}

// The state with the parameter block replaced by block (any bytes), its length word made to
// match.
Bytes WithBlock(const Bytes& state, const Bytes& block) {
  Bytes out(state.begin(), state.begin() + kProcessorBlockOffset);
  for (uint8_t b : block)
    out.push_back(b);
  const int32_t length = int32_t(out.size() - 4);
  std::memcpy(out.data(), &length, 4);
  return out;
}

std::vector<double> BlockValues(const Bytes& state) {
  std::vector<double> values((state.size() - kProcessorBlockOffset) / 8);
  std::memcpy(values.data(), state.data() + kProcessorBlockOffset, values.size() * 8);
  return values;
}

Bytes WithValues(const Bytes& state, const std::vector<double>& values) {
  Bytes block;
  for (double v : values)
    PutDouble(block, v);
  return WithBlock(state, block);
}

struct Parts {
  Bytes processor;
  Bytes controller;
};

Parts Split(const Bytes& chunk) {
  int64_t np = 0;
  std::memcpy(&np, chunk.data(), 8);
  return {Bytes(chunk.begin() + 16, chunk.begin() + 16 + np),
          Bytes(chunk.begin() + 16 + np, chunk.end())};
}

class Chunk : public BundleSession {
protected:
  void SetUp() override {
    BundleSession::SetUp();
    if (!HasFatalFailure())
      MakeInstance(2);
  }

  void Apply(AAX_IACFEffectParameters& target) {
    for (const auto& [id, value] : kValues)
      target.UpdateParameterNormalizedValue(std::to_string(id).c_str(), value, 0);
    aaxhost::FakeInstanceBlock block(&target, 2, 2, 64, kRate, nullptr);
    aaxhost::RenderInstances(ProcessProc(), {&block}); // the processor takes the values
  }

  std::vector<double> Values() {
    std::vector<double> values;
    for (int id = 0; id < 9; ++id)
      values.push_back(Normalized(std::to_string(id).c_str()));
    values.push_back(Normalized(""));
    return values;
  }

  int32_t Counter() {
    int32_t counter = -1;
    Effect().GetUpdateCounter(&counter);
    return counter;
  }
};

TEST_F(Chunk, CarriesBothVst3StatesAsTheHalvesWriteThem) {
  Apply(Effect());
  const Bytes chunk = instance->SaveChunk(kChunkID);

  std::string error;
  auto module = Module::load(kBundle, error);
  ASSERT_TRUE(module) << error;
  auto plugin = Plugin::create(*module, kProcessorUID, error);
  ASSERT_TRUE(plugin) << error;
  plugin->activate(kRate, 64, Steinberg::Vst::kSample32);
  for (const auto& [id, value] : kValues)
    plugin->setParameter(Steinberg::Vst::ParamID(id), value);
  plugin->process(64);
  const Bytes processor = plugin->processorState();
  ASSERT_GE(processor.size(), 8u);
  EXPECT_EQ(Bytes(processor.begin() + 4, processor.begin() + 8), (Bytes{0x74, 0x66, 0x66, 0x70}));
  EXPECT_EQ(chunk, Assemble(processor, plugin->controllerState()));
  plugin.reset();
}

TEST_F(Chunk, SizeThenChunkWriteExactlyTheReportedBytes) {
  int32_t size = 0;
  ASSERT_EQ(Effect().GetChunkSize(kChunkID, &size), AAX_SUCCESS);
  aaxhost::FakeChunkRecord record(uint32_t(size) + 16);
  std::memset(AAX_ChunkData(record.Get()), 0xEE, size_t(size) + 16);
  ASSERT_EQ(Effect().GetChunk(kChunkID, record.Get()), AAX_SUCCESS);
  EXPECT_EQ(record.Get()->fSize, size);
  EXPECT_EQ(AAX_ChunkData(record.Get())[size], 0xEE); // nothing beyond
}

TEST_F(Chunk, IdentityAndIndexErrors) {
  AAX_CTypeID id = 1;
  EXPECT_EQ(Effect().GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kChunkID);
  EXPECT_EQ(Effect().GetChunkIDFromIndex(1, &id), AAX_ERROR_CHUNK_INDEX);
  EXPECT_EQ(id, 0u);
  int32_t size = 7;
  EXPECT_EQ(Effect().GetChunkSize(AAX_FourCC('e', 'l', 'c', 'k'), &size), AAX_ERROR_CHUNK_ID);
  EXPECT_EQ(size, 0);
  aaxhost::FakeChunkRecord record(64);
  record.Get()->fSize = 5;
  EXPECT_EQ(Effect().GetChunk(AAX_FourCC('e', 'l', 'c', 'k'), record.Get()), AAX_ERROR_CHUNK_ID);
  EXPECT_EQ(record.Get()->fSize, 5); // untouched
  EXPECT_EQ(instance->RestoreChunk(AAX_FourCC('e', 'l', 'c', 'k'), instance->SaveChunk(kChunkID)),
            AAX_ERROR_CHUNK_ID);
}

TEST_F(Chunk, RestoresIntoAnotherInstanceAndCountsOneUpdate) {
  Apply(Effect());
  const Bytes saved = instance->SaveChunk(kChunkID);
  const std::vector<double> values = Values();

  aaxhost::FakeEffectInstance other(host, *effect);
  AAX_IACFEffectParameters& target = *other.Parameters();
  int32_t before = 0;
  target.GetUpdateCounter(&before);
  ASSERT_EQ(other.RestoreChunk(kChunkID, saved), AAX_SUCCESS);
  host.automation.ConfirmPendingRequests(target); // the host confirms the posted values
  int32_t after = 0;
  target.GetUpdateCounter(&after);
  EXPECT_GE(after, before + 1);
  for (int id = 0; id < 9; ++id) {
    double value = -1;
    target.GetParameterNormalizedValue(std::to_string(id).c_str(), &value);
    EXPECT_DOUBLE_EQ(value, values[size_t(id)]) << id;
  }
  bool equal = false;
  EXPECT_EQ(other.CompareChunk(kChunkID, saved, &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);
  EXPECT_EQ(other.SaveChunk(kChunkID), saved);
}

TEST_F(Chunk, RestoreWithoutControllerPartKeepsTheProcessorState) {
  Apply(Effect());
  const Bytes saved = instance->SaveChunk(kChunkID);
  int64_t np = 0;
  std::memcpy(&np, saved.data(), 8);
  const Bytes processorOnly =
      Assemble(Bytes(saved.begin() + 16, saved.begin() + 16 + np), {}, np, 0);
  aaxhost::FakeEffectInstance other(host, *effect);
  ASSERT_EQ(other.RestoreChunk(kChunkID, processorOnly), AAX_SUCCESS);
  host.automation.ConfirmPendingRequests(*other.Parameters());
  double value = -1;
  other.Parameters()->GetParameterNormalizedValue("1", &value);
  EXPECT_DOUBLE_EQ(value, 0.75);
}

TEST_F(Chunk, CompareTellsAChangedStateApart) {
  const Bytes saved = instance->SaveChunk(kChunkID);
  bool equal = false;
  EXPECT_EQ(instance->CompareChunk(kChunkID, saved, &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);
  Apply(Effect());
  EXPECT_EQ(instance->CompareChunk(kChunkID, saved, &equal), AAX_SUCCESS);
  EXPECT_FALSE(equal);
  // A record of this ID without the framework's state differs: too short, no header, the
  // header cut off, another plug-in's bytes.
  Bytes headerless = saved;
  headerless[20] ^= 0xFF;
  for (const Bytes& foreign : {Bytes{}, Bytes{1, 2, 3}, Bytes(40, 0),
                               Bytes(saved.begin(), saved.begin() + 22), headerless}) {
    equal = true;
    EXPECT_EQ(instance->CompareChunk(kChunkID, foreign, &equal), AAX_SUCCESS);
    EXPECT_FALSE(equal) << foreign.size();
  }
  // A record of another ID is not this plug-in's to judge.
  equal = false;
  EXPECT_EQ(instance->CompareChunk(AAX_FourCC('x', 'x', 'x', 'x'), saved, &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);
}

// Every one of these is refused with -20008, and the instance is exactly as before: its chunk,
// its AAX values, its update counter.
TEST_F(Chunk, BadRecordsAreRefusedWithNothingChanged) {
  Apply(Effect());
  const Bytes good = instance->SaveChunk(kChunkID);
  int64_t np = 0;
  int64_t nc = 0;
  std::memcpy(&np, good.data(), 8);
  std::memcpy(&nc, good.data() + 8, 8);
  const Bytes processor(good.begin() + 16, good.begin() + 16 + np);
  const Bytes controller(good.begin() + 16 + np, good.end());
  Bytes badMagic = processor;
  badMagic[4] ^= 0xFF;
  Bytes badController = controller;
  badController[4] ^= 0xFF;

  // Another instance's state, so that a wrongly accepted part would show.
  aaxhost::FakeEffectInstance donor(host, *effect);
  donor.Parameters()->UpdateParameterNormalizedValue("1", 0.05, 0);
  aaxhost::FakeInstanceBlock block(donor.Parameters(), 2, 2, 64, kRate, nullptr);
  aaxhost::RenderInstances(ProcessProc(), {&block});
  const Bytes other = donor.SaveChunk(kChunkID);
  int64_t otherNp = 0;
  std::memcpy(&otherNp, other.data(), 8);
  const Bytes otherProcessor(other.begin() + 16, other.begin() + 16 + otherNp);
  // The other state, broken where a reader of a neighbouring version must still refuse it.
  Bytes otherVersion = otherProcessor;
  otherVersion[8] ^= 0x01; // framework version 0x00020001
  const std::vector<double> otherValues = BlockValues(otherProcessor);
  Bytes cutBlock(otherProcessor.begin() + kProcessorBlockOffset, otherProcessor.end() - 4);
  const Bytes cutInsideValue = WithBlock(otherProcessor, cutBlock);
  std::vector<double> nanValues = otherValues;
  nanValues[3] = std::nan("");
  const Bytes withNaN = WithValues(otherProcessor, nanValues);
  std::vector<double> infiniteValues = otherValues;
  infiniteValues.back() = INFINITY;
  const Bytes withInfinity = WithValues(otherProcessor, infiniteValues);
  Bytes withoutVersionWord(otherProcessor.begin(),
                           otherProcessor.begin() + kProcessorBlockOffset - 4);
  const int32_t lengthWithoutVersionWord = int32_t(withoutVersionWord.size() - 4);
  std::memcpy(withoutVersionWord.data(), &lengthWithoutVersionWord, 4);

  struct Case {
    const char* what;
    Bytes data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"shorter than the sizes", Bytes(good.begin(), good.begin() + 15)},
      {"processor size beyond the record", Assemble(processor, controller, np + 1000, nc)},
      {"controller size beyond the record", Assemble(processor, controller, np, nc + 1)},
      {"negative processor size", Assemble(processor, controller, -8, nc)},
      {"negative controller size", Assemble(processor, controller, np, -1)},
      {"sizes that overflow", Assemble(processor, controller, INT64_MAX, INT64_MAX)},
      {"no processor part", Assemble({}, controller, 0, nc)},
      {"processor state of another header", Assemble(badMagic, controller)},
      {"data cut short", Bytes(good.begin(), good.end() - 3)},
      {"controller state of another header", Assemble(otherProcessor, badController)},
      {"processor size that cuts its state short",
       Assemble(otherProcessor, controller, otherNp - 8, nc + 8)},
      {"processor state of another framework version", Assemble(otherVersion, controller)},
      {"processor state cut inside a value", Assemble(cutInsideValue, controller)},
      {"processor state with a NaN value", Assemble(withNaN, controller)},
      {"processor state with an infinite value", Assemble(withInfinity, controller)},
      {"processor state without its version word", Assemble(withoutVersionWord, controller)},
  };
  const std::vector<double> values = Values();
  const int32_t counter = Counter();
  for (const Case& c : cases) {
    EXPECT_EQ(instance->RestoreChunk(kChunkID, c.data), AAX_ERROR_CHUNK_SIZE) << c.what;
    host.automation.ConfirmPendingRequests(Effect());
    EXPECT_EQ(instance->SaveChunk(kChunkID), good) << c.what;
    EXPECT_EQ(Values(), values) << c.what;
    EXPECT_EQ(Counter(), counter) << c.what;
  }
  // And the processor still runs on the old values: one more block changes nothing.
  Apply(Effect());
  EXPECT_EQ(instance->SaveChunk(kChunkID), good);
}

// Chunks a version of the plug-in with one parameter less or more writes: the processor
// state's block is read as far as it goes, parameters it does not reach take their defaults,
// values past the known ones are ignored; likewise a controller state that carries more than
// this version writes. The processor (its state), the controller and the AAX parameters
// (which show the controller's values) all follow.
TEST_F(Chunk, ChunksOfNeighbouringVersionsLoadWhatTheVersionsShare) {
  Apply(Effect()); // parameter 8 differs from both the donor's and its default below
  aaxhost::FakeEffectInstance donor(host, *effect);
  const std::vector<std::pair<const char*, double>> donorValues = {
      {"0", 0.9}, {"1", 0.1}, {"2", 0.35}, {"3", 0.6}, {"4", 0.2},
      {"5", 0.0}, {"6", 0.5}, {"7", 1.0},  {"8", 0.3}, {"", 1.0}};
  for (const auto& [id, value] : donorValues)
    ASSERT_EQ(donor.Parameters()->UpdateParameterNormalizedValue(id, value, 0), AAX_SUCCESS);
  aaxhost::FakeInstanceBlock block(donor.Parameters(), 2, 2, 64, kRate, nullptr);
  aaxhost::RenderInstances(ProcessProc(), {&block});
  const Parts today = Split(donor.SaveChunk(kChunkID));
  const std::vector<double> values = BlockValues(today.processor);
  ASSERT_EQ(values.size(), 9u);

  constexpr double kBlendDefault = 100.0; // parameter 8, normalised 1.0
  std::vector<double> fewer(values.begin(), values.end() - 1);
  std::vector<double> withDefault = fewer;
  withDefault.push_back(kBlendDefault);
  std::vector<double> more = values;
  more.push_back(0.5);
  Bytes longerController = today.controller;
  PutInt32(longerController, 77); // what a later controller might append
  longerController[0] += 4;

  struct Case {
    const char* what;
    Parts written;
    Bytes loadedProcessor;
    double loadedBlend; // normalised
  };
  const Case cases[] = {
      {"one value fewer",
       {WithValues(today.processor, fewer), today.controller},
       WithValues(today.processor, withDefault),
       1.0},
      {"one value more",
       {WithValues(today.processor, more), today.controller},
       today.processor,
       0.3},
      {"a longer controller state", {today.processor, longerController}, today.processor, 0.3},
  };
  for (const Case& c : cases) {
    Apply(Effect());
    const int32_t counter = Counter();
    ASSERT_EQ(instance->RestoreChunk(kChunkID, Assemble(c.written.processor, c.written.controller)),
              AAX_SUCCESS)
        << c.what;
    EXPECT_EQ(Counter(), counter + 1) << c.what;
    EXPECT_EQ(Split(instance->SaveChunk(kChunkID)).processor, c.loadedProcessor) << c.what;
    host.automation.ConfirmPendingRequests(Effect());
    for (const auto& [id, value] : donorValues) {
      const double expected = std::string(id) == "8" ? c.loadedBlend : value;
      EXPECT_NEAR(Normalized(id), expected, 1e-12) << c.what << " parameter " << id;
    }
  }
}

// A chunk of today's layout, written out byte by byte (little-endian): int64 Np, int64 Nc; the
// processor state (int32 length, "pfft" magic, framework version 0x00020000, bypass word,
// version word 0x010100, nine f64 plain values); the controller state (int32 length, magic,
// framework version, version word). It loads, and the instance then saves exactly these bytes.
TEST_F(Chunk, TodaysLayoutLoadsUnchanged) {
  Bytes processor;
  PutInt32(processor, 8 + 4 + 4 + 9 * 8);
  for (uint8_t b : {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x02, 0x00})
    processor.push_back(b);
  PutInt32(processor, 1);        // bypassed
  PutInt32(processor, 0x010100); // version 1.1.0
  // Input gain 6 dB, threshold -30 dB, ratio 5, attack 0.25, release 2.05 s, auto release
  // off, make-up 10 dB, I/O metering on, blend 50.
  const double plain[] = {6.0, -30.0, 5.0, 0.25, 2.05, 0.0, 10.0, 1.0, 50.0};
  for (double v : plain)
    PutDouble(processor, v);
  Bytes controller;
  PutInt32(controller, 8 + 4);
  for (uint8_t b : {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x02, 0x00})
    controller.push_back(b);
  PutInt32(controller, 0x010100);
  const Bytes chunk = Assemble(processor, controller);

  ASSERT_EQ(instance->RestoreChunk(kChunkID, chunk), AAX_SUCCESS);
  EXPECT_EQ(instance->SaveChunk(kChunkID), chunk);
  bool equal = false;
  EXPECT_EQ(instance->CompareChunk(kChunkID, chunk, &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);
  host.automation.ConfirmPendingRequests(Effect());
  // The values on their parameters' normalised scales (ratio 5 is the knob's 0.6 breakpoint).
  const double normalized[] = {24.0 / 36.0, 0.5, 0.6, 0.25, 1.95 / 3.9, 0.0, 0.25, 1.0, 0.5};
  for (int id = 0; id < 9; ++id)
    EXPECT_NEAR(Normalized(std::to_string(id).c_str()), normalized[id], 1e-12) << id;
  EXPECT_EQ(Normalized(""), 1.0);
}

// A host may restore the state while the instance is not initialised; the parameters it is
// initialised with then show that state, without the host confirming anything.
TEST_F(Chunk, AChunkRestoredWhileUninitialisedShowsOnceInitialised) {
  Apply(Effect());
  const Bytes saved = instance->SaveChunk(kChunkID);
  const std::vector<double> values = Values();
  aaxhost::FakeEffectInstance other(host, *effect);
  AAX_IACFEffectParameters& target = *other.Parameters();
  ASSERT_EQ(target.Uninitialize(), AAX_SUCCESS);
  ASSERT_EQ(other.RestoreChunk(kChunkID, saved), AAX_SUCCESS);
  ASSERT_EQ(target.Initialize(&host), AAX_SUCCESS);
  for (int id = 0; id < 9; ++id) {
    double value = -1;
    EXPECT_EQ(target.GetParameterNormalizedValue(std::to_string(id).c_str(), &value), AAX_SUCCESS);
    EXPECT_EQ(value, values[size_t(id)]) << id;
  }
  EXPECT_EQ(other.SaveChunk(kChunkID), saved);
}

} // namespace
} // namespace aax_bundle_test
