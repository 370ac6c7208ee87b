// Both shipped plug-ins from their built bundles, with instances and their editors' views made
// on several threads at once, as a host that loads a session's instances on worker threads
// does: each thread loads the module, takes the factory, makes both halves and a view, and
// lets it all go again, so the factory's last reference goes on one thread while another asks
// for it, and the first views of the process are made together. Every instance and view must
// work, and under ThreadSanitizer none of it may race.
#include "tests/hosts/race/ShippedBundles.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Steinberg;
using orvane::testhost::LoadPlugin;

// An editor view that the controller made and that takes an X11 parent (the window back end
// of this bundle is there); the view is released.
bool MakesAnX11View(Vst::IEditController* controller) {
  IPlugView* view = controller->createView(Vst::ViewType::kEditor);
  if (!view)
    return false;
  const bool x11 = view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) == kResultTrue;
  view->release();
  return x11;
}

class Vst3InstanceRace : public ::testing::TestWithParam<int> {
protected:
  // The library stays loaded while the threads load and unload the module, as in a host that
  // keeps other instances of it.
  void SetUp() override {
    const std::string path = orvane::testhost::Module::libraryPathOf(Param().bundle);
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
  }
  void TearDown() override {
    if (library)
      dlclose(library);
  }
  const race::ShippedBundle& Param() const { return race::kShippedBundles[GetParam()]; }

  void* library = nullptr;
};

TEST_P(Vst3InstanceRace, InstancesWithViewsMadeOnSeveralThreadsAllWork) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 4;
  std::atomic<int> made{0}, ready{0};
  std::vector<std::string> errors(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < kRounds; ++round) {
        auto loaded = LoadPlugin(Param().bundle, Param().processor, errors[size_t(i)]);
        // The first views of every thread are made together.
        if (round == 0) {
          ready.fetch_add(1);
          while (ready.load() < kThreads) {
          }
        }
        if (!loaded.plugin)
          return;
        if (!MakesAnX11View(loaded.plugin->controller())) {
          errors[size_t(i)] = "round " + std::to_string(round) + ": no view for an X11 parent";
          return;
        }
        made.fetch_add(1);
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  for (const std::string& error : errors)
    EXPECT_EQ(error, "");
  EXPECT_EQ(made.load(), kThreads * kRounds);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Vst3InstanceRace, ::testing::Range(0, 2), [](const auto& info) {
  return std::string(race::kShippedBundles[info.param].name);
});

} // namespace
