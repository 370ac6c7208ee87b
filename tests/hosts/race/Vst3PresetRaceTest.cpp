// OrvaneEQ from its bundle with a host's two threads at once: the audio thread processes
// blocks, each with the edits the host queued before it began, while the main thread picks
// presets through the preset parameter, saves, and loads saved states (processor first, the
// controller a moment later). The controller's own queued edits and the states cross between
// the threads; however they interleave, once the host is quiet the processor holds the values
// its controller shows.
#include "tests/hosts/race/Vst3StateCalls.h"
#include "tests/hosts/vst3/HostObject.h"
#include "tests/hosts/vst3/ShippedPlugins.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using orvane::testhost::HostObject;
using race::Bytes;
using race::GetState;

constexpr ParamID kBypassID = 0x10000, kPresetID = 0x10001;
constexpr int32 kBlock = 64;
constexpr int kRounds = 400;

// The plain values a processor state stores, in parameter order.
std::vector<double> StoredValues(const Bytes& state) {
  const Bytes block = race::ValuesOf(state, race::kVst3StateValues);
  std::vector<double> values(block.size() / 8);
  std::memcpy(values.data(), block.data(), values.size() * 8);
  return values;
}

// The host's side of performEdit: the edit joins the queue of the next block to begin, at once,
// as a real host's automation queue takes it.
class QueueingHandler : public HostObject<IComponentHandler> {
public:
  tresult PLUGIN_API beginEdit(ParamID) override { return kResultOk; }
  tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override {
    std::lock_guard<std::mutex> guard(lock);
    queued.emplace_back(id, value);
    return kResultOk;
  }
  tresult PLUGIN_API endEdit(ParamID) override { return kResultOk; }
  tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }

  // Audio thread, at a block start.
  std::vector<std::pair<ParamID, ParamValue>> Take() {
    std::lock_guard<std::mutex> guard(lock);
    return std::exchange(queued, {});
  }
  bool Empty() {
    std::lock_guard<std::mutex> guard(lock);
    return queued.empty();
  }

private:
  std::mutex lock;
  std::vector<std::pair<ParamID, ParamValue>> queued;
};

TEST(Vst3PresetRace, ThePresetsQueuedEditsNeverLandOnALoadedStateUnseen) {
  std::string error;
  auto loaded =
      orvane::testhost::LoadPlugin(ORVANE_EQ_BUNDLE, orvane::testhost::kEQProcessor, error);
  ASSERT_TRUE(loaded.plugin) << error;
  orvane::testhost::Plugin& plugin = *loaded.plugin;
  IComponent& component = *plugin.component();
  IEditController& controller = *plugin.controller();
  auto* handler = new QueueingHandler;
  controller.setComponentHandler(handler);
  int32 presets = 0;
  for (const ParameterInfo& info : plugin.parameters())
    if (info.id == kPresetID)
      presets = info.stepCount;
  ASSERT_GT(presets, 1);
  plugin.activate(48000.0, kBlock);

  std::atomic<bool> done{false};
  std::atomic<uint64_t> blocks{0};
  std::thread audio([&] {
    while (!done.load(std::memory_order_acquire)) {
      for (const auto& [id, value] : handler->Take())
        plugin.inputChanges().add(id, 0, value);
      plugin.process(kBlock);
      blocks.fetch_add(1, std::memory_order_release);
    }
  });
  // Lets the audio thread run n more blocks.
  auto waitBlocks = [&blocks](uint64_t n) {
    const uint64_t until = blocks.load(std::memory_order_acquire) + n;
    while (blocks.load(std::memory_order_acquire) < until)
      std::this_thread::yield();
  };

  // Quiet: every queued edit taken by a block that has ended. Then the processor's values
  // against the controller's; the names of those that differ.
  auto quietThenCompare = [&]() {
    while (!handler->Empty())
      std::this_thread::yield();
    waitBlocks(2);
    const std::vector<double> values = StoredValues(GetState(component));
    std::string off;
    size_t i = 0;
    for (const ParameterInfo& info : plugin.parameters()) {
      if (info.id >= kBypassID || (info.flags & ParameterInfo::kIsReadOnly))
        continue;
      const double shown =
          controller.normalizedParamToPlain(info.id, controller.getParamNormalized(info.id));
      if (i >= values.size() ||
          std::fabs(values[i] - shown) > 1e-9 * std::max(1.0, std::fabs(shown)))
        off.append(" ").append(std::to_string(info.id));
      ++i;
    }
    return off;
  };

  std::mt19937 rng(7);
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::vector<Bytes> saved{GetState(component)};
  int loads = 0;
  std::vector<std::string> off;
  for (int round = 0; round < kRounds; ++round) {
    switch (pick(3)) {
    case 0:
      controller.setParamNormalized(kPresetID, double(pick(presets)) / double(presets));
      break;
    case 1:
      saved.push_back(GetState(component));
      break;
    default: {
      const Bytes& state = saved[size_t(pick(int(saved.size())))];
      EXPECT_EQ(race::SetState(component, state), kResultOk);
      waitBlocks(uint64_t(pick(3)));
      EXPECT_EQ(race::SetComponentState(controller, state), kResultOk);
      ++loads;
      if (const std::string differ = quietThenCompare(); !differ.empty())
        off.push_back(
            std::string("round ").append(std::to_string(round)).append(":").append(differ));
      break;
    }
    }
    waitBlocks(uint64_t(pick(2)));
  }
  done.store(true, std::memory_order_release);
  audio.join();
  EXPECT_TRUE(off.empty()) << off.size() << " of " << loads
                           << " loads left the processor off its controller, first " << off.front();
  plugin.deactivate();
  controller.setComponentHandler(nullptr);
  handler->release();
}

} // namespace
