// A compressor instance that the host initialises again (Uninitialize then Initialize, or a
// second Initialize) must come back whole: its parameters with their values, its state and
// its sound. One initialised again before it rendered sounds sample for sample like a freshly
// made instance with the same settings; one that has rendered carries on sample for sample
// like an instance that was not initialised again (the compressor keeps its detector's
// history over a new set-up, as it does in any VST 3 host).
#include "AAXBundleSession.h"

#include <set>

namespace aax_bundle_test {
namespace {

struct Setting {
  const char* id;
  double value;
};

// Settings that make the compressor work, the master bypass switched on and off again on the
// way, and a second set of changes while the audio runs.
const std::vector<Setting> kSettings = {{"0", 0.7}, {"1", 0.15}, {"2", 0.65},
                                        {"3", 0.3}, {"4", 0.4},  {"6", 0.35},
                                        {"8", 0.8}, {"", 1.0},   {"", 0.0}};
const std::vector<Setting> kLaterChanges = {{"1", 0.6}, {"2", 0.2}, {"5", 1.0}};
const std::set<std::string> kParameterIDs = {"", "0", "1", "2", "3", "4", "5", "6", "7", "8"};
constexpr int kBlocks = 12;
constexpr int kChangeBlock = 5;
constexpr int64_t kContinueAt = int64_t(kBlocks) * kBlock;

using Samples = std::vector<std::vector<float>>;

// How the host initialises the instance a second time.
enum class Again { kAfterUninitialize, kWithoutUninitialize };

struct Case {
  const char* name;
  Again how;
  int channelsBefore;
  int channelsAfter; // the same as before when rendered
  bool rendered;     // the instance rendered before it was initialised again
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class Reinitialise : public BundleSession, public ::testing::WithParamInterface<Case> {
protected:
  void Confirm(AAX_IACFEffectParameters& target, const std::vector<Setting>& settings) {
    for (const Setting& s : settings)
      ASSERT_EQ(target.UpdateParameterNormalizedValue(s.id, s.value, 0), AAX_SUCCESS) << s.id;
  }

  // kBlocks blocks of the test signal from sample `from` on, the later changes confirmed
  // before block kChangeBlock when asked for.
  Samples Render(AAX_IACFEffectParameters& target, int channels, int64_t from, bool changes) {
    Samples out(static_cast<size_t>(channels));
    aaxhost::FakeTransportNode transport(host.transport);
    aaxhost::FakeInstanceBlock block(&target, channels, channels, kBlock, kRate, &transport);
    for (int b = 0; b < kBlocks; ++b) {
      if (changes && b == kChangeBlock)
        Confirm(target, kLaterChanges);
      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < kBlock; ++i)
          block.Input(c)[i] = TestSignal(from + int64_t(b) * kBlock + i, c);
      aaxhost::RenderInstances(ProcessProc(size_t(channels - 1)), {&block});
      for (int c = 0; c < channels; ++c)
        out[size_t(c)].insert(out[size_t(c)].end(), block.Output(c), block.Output(c) + kBlock);
    }
    return out;
  }

  // The host's view of the parameters: identifier -> normalised value, in index order.
  std::vector<std::pair<std::string, double>> HostView(AAX_IACFEffectParameters& target) {
    std::vector<std::pair<std::string, double>> view;
    int32_t count = 0;
    EXPECT_EQ(target.GetNumberOfParameters(&count), AAX_SUCCESS);
    for (int32_t i = 0; i < count; ++i) {
      aaxhost::HostString id;
      EXPECT_EQ(target.GetParameterIDFromIndex(i, &id), AAX_SUCCESS);
      double value = -1.0;
      EXPECT_EQ(target.GetParameterNormalizedValue(id.Get(), &value), AAX_SUCCESS);
      view.emplace_back(id.Get(), value);
    }
    return view;
  }

  AAX_Result InitializeAgain(Again how) {
    if (how == Again::kAfterUninitialize) {
      EXPECT_EQ(Effect().Uninitialize(), AAX_SUCCESS);
    }
    return Effect().Initialize(&host);
  }

  // The settings confirmed, and with rendered set the first kBlocks blocks rendered (the
  // later changes confirmed on the way).
  void Prepare(AAX_IACFEffectParameters& target, int channels, bool rendered) {
    Confirm(target, kSettings);
    if (rendered)
      Render(target, channels, 0, true);
  }

  void CheckReinitialised(const Case& c) {
    MakeInstance(c.channelsBefore);
    Prepare(Effect(), c.channelsBefore, c.rendered);
    const Bytes state = instance->SaveChunk(kChunkID);
    const auto view = HostView(Effect());
    ASSERT_EQ(view.size(), kParameterIDs.size());

    host.controller.inputStemFormat = host.controller.outputStemFormat =
        c.channelsAfter == 1 ? 0x00000001u : 0x00010002u;
    ASSERT_EQ(InitializeAgain(c.how), AAX_SUCCESS);
    EXPECT_EQ(HostView(Effect()), view);
    EXPECT_EQ(instance->SaveChunk(kChunkID), state);
    EXPECT_EQ(host.automation.registered, kParameterIDs);
    const Samples again = Render(Effect(), c.channelsAfter, kContinueAt, false);

    // The same settings (and history) in an instance initialised once.
    aaxhost::FakeEffectInstance reference(host, *effect);
    ASSERT_EQ(reference.InitializeResult(), AAX_SUCCESS);
    Prepare(*reference.Parameters(), c.channelsAfter, c.rendered);
    EXPECT_EQ(HostView(*reference.Parameters()), view);
    const Samples expected = Render(*reference.Parameters(), c.channelsAfter, kContinueAt, false);
    ASSERT_EQ(again.size(), expected.size());
    for (size_t ch = 0; ch < expected.size(); ++ch)
      for (size_t i = 0; i < expected[ch].size(); ++i)
        ASSERT_EQ(again[ch][i], expected[ch][i]) << "channel " << ch << " sample " << i;
  }

  using Bytes = std::vector<uint8_t>;
};

TEST_P(Reinitialise, ComesBackWithItsStateAndSound) {
  CheckReinitialised(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, Reinitialise,
    ::testing::Values(
        Case{"UninitializeThenInitialize", Again::kAfterUninitialize, 2, 2, false},
        Case{"InitializeTwice", Again::kWithoutUninitialize, 2, 2, false},
        Case{"StereoToMono", Again::kAfterUninitialize, 2, 1, false},
        Case{"MonoToStereoInitializeTwice", Again::kWithoutUninitialize, 1, 2, false},
        Case{"UninitializeThenInitializeAfterRendering", Again::kAfterUninitialize, 2, 2, true},
        Case{"InitializeTwiceAfterRendering", Again::kWithoutUninitialize, 2, 2, true},
        Case{"MonoInitializeTwiceAfterRendering", Again::kWithoutUninitialize, 1, 1, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace aax_bundle_test
