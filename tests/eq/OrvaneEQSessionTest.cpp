// OrvaneEQ from its bundle in random host sessions: preset choices through the preset
// parameter, automation, saves, and loads whose two halves lie a few blocks apart, driven as
// Ardour drives a plug-in (the controller's edits go to the processor's next block, and the
// host tells the controller the value it performed). Whatever the order, at the end the
// processor holds the values its own controller shows: the controller's own queued edits never
// land on top of a loaded state unseen.
#include "Projects/eq/OrvaneEQParams.h"
#include "tests/hosts/vst3/MemoryStream.h"
#include "tests/hosts/vst3/Plugin.h"
#include "tests/hosts/vst3/ShippedPlugins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace orvane::testhost;

constexpr ParamID kBypass = 0x10000, kPreset = 0x10001;
constexpr int32 kBlock = 64;

struct SavedStates {
  std::vector<uint8_t> processor;
  std::vector<uint8_t> controller;
};

// The bypass word and the plain values of a processor state (int32 length, 'pfft', chunk
// version, bypass word, version word, one f64 per parameter).
struct StateValues {
  bool bypassed = false;
  std::vector<double> values;
};

StateValues ReadProcessorState(const std::vector<uint8_t>& bytes) {
  StateValues state;
  constexpr size_t kValuesAt = 4 + 16;
  if (bytes.size() < kValuesAt + 8 * size_t(kNumOrvaneEQParams))
    return state;
  int32_t bypass = 0;
  std::memcpy(&bypass, bytes.data() + 4 + 8, 4);
  state.bypassed = bypass != 0;
  state.values.resize(size_t(kNumOrvaneEQParams));
  std::memcpy(state.values.data(), bytes.data() + kValuesAt, state.values.size() * 8);
  return state;
}

tresult Load(IComponent& component, const std::vector<uint8_t>& bytes) {
  auto* stream = new MemoryStream(bytes);
  const tresult result = component.setState(stream);
  stream->release();
  return result;
}

tresult Load(IEditController& controller, const std::vector<uint8_t>& bytes,
             tresult (PLUGIN_API IEditController::*road)(IBStream*)) {
  auto* stream = new MemoryStream(bytes);
  const tresult result = (controller.*road)(stream);
  stream->release();
  return result;
}

// A host as Ardour: at every block the controller's new edits go into the block, and the
// controller is told each value performed; automation is read for the block after them.
class Session {
public:
  Session(Plugin& plugin, unsigned seed) : plugin(plugin), rng(seed) {}

  void Run(int steps) {
    for (int step = 0; step < steps; ++step) {
      switch (Pick(6)) {
      case 0:
        ChoosePreset();
        break;
      case 1:
        Block(true);
        break;
      case 2:
        Save();
        break;
      case 3:
        LoadSaved();
        break;
      default:
        Block(false);
        break;
      }
    }
    for (int i = 0; i < 3; ++i)
      Block(false);
  }

  void Block(bool automate) {
    IEditController& controller = *plugin.controller();
    const std::vector<EditCall>& edits = plugin.log().edits;
    for (; forwarded < edits.size(); ++forwarded) {
      const EditCall& edit = edits[forwarded];
      if (edit.kind != EditCall::Kind::Perform)
        continue;
      plugin.inputChanges().add(edit.id, 0, edit.value);
      controller.setParamNormalized(edit.id, edit.value);
    }
    if (automate) {
      const int idx = Pick(kNumOrvaneEQParams + 1);
      const ParamID id = idx == kNumOrvaneEQParams ? kBypass : ParamID(idx);
      plugin.setParameter(id, id == kBypass ? double(Pick(2)) : Uniform());
    }
    plugin.process(kBlock);
  }

  // Where the processor's state and its controller's values differ; empty when they agree.
  std::string Disagreement() {
    const StateValues processor = ReadProcessorState(plugin.processorState());
    if (processor.values.size() != size_t(kNumOrvaneEQParams))
      return "no processor state";
    IEditController& controller = *plugin.controller();
    std::string found;
    if (processor.bypassed != (controller.getParamNormalized(kBypass) > 0.5))
      found += " Bypass";
    for (int i = 0; i < kNumOrvaneEQParams; ++i) {
      const double shown =
          controller.normalizedParamToPlain(ParamID(i), controller.getParamNormalized(ParamID(i)));
      const OrvaneEQParamSpec& spec = kOrvaneEQParamSpecs[i];
      if (std::fabs(processor.values[size_t(i)] - shown) > 1e-9 * (spec.maxValue - spec.minValue))
        found += std::string(" ") + spec.name;
    }
    return found;
  }

private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }

  void ChoosePreset() {
    ParameterInfo info{};
    for (const ParameterInfo& p : plugin.parameters())
      if (p.id == kPreset)
        info = p;
    plugin.controller()->setParamNormalized(kPreset,
                                            double(Pick(info.stepCount)) / double(info.stepCount));
  }

  void Save() { saved.push_back({plugin.processorState(), plugin.controllerState()}); }

  // The processor's state, then 0 to 3 blocks, then the controller's two states.
  void LoadSaved() {
    if (saved.empty())
      return;
    const SavedStates& states = saved[size_t(Pick(int(saved.size())))];
    ASSERT_EQ(Load(*plugin.component(), states.processor), kResultOk);
    for (int i = Pick(4); i > 0; --i)
      Block(false);
    ASSERT_EQ(Load(*plugin.controller(), states.processor, &IEditController::setComponentState),
              kResultOk);
    ASSERT_EQ(Load(*plugin.controller(), states.controller, &IEditController::setState), kResultOk);
  }

  Plugin& plugin;
  std::mt19937 rng;
  size_t forwarded = 0;
  std::vector<SavedStates> saved;
};

TEST(OrvaneEQSession, TheProcessorEndsOnItsControllersValues) {
  std::string error;
  auto module = Module::load(ORVANE_EQ_BUNDLE, error);
  ASSERT_TRUE(module) << error;
  constexpr unsigned kSessions = 3000;
  unsigned failed = 0;
  std::string first;
  for (unsigned seed = 1; seed <= kSessions; ++seed) {
    auto plugin = Plugin::create(*module, kEQProcessor, error);
    ASSERT_TRUE(plugin) << error;
    plugin->activate(48000, kBlock);
    Session session(*plugin, seed);
    session.Run(40);
    const std::string disagreement = session.Disagreement();
    if (disagreement.empty())
      continue;
    if (failed++ == 0)
      first = "seed " + std::to_string(seed) + ":" + disagreement;
  }
  EXPECT_EQ(failed, 0u) << "sessions whose processor ends off its controller; the first, " << first;
}

} // namespace
