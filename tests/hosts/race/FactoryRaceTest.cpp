// Hosts scan and instantiate plug-ins from several threads, so the first calls of a freshly
// loaded module's GetPluginFactory can come at once: every caller must get the one factory,
// and (under ThreadSanitizer) making it must be free of races. A host that loads a session's
// instances on several threads takes the factory and releases it on each of them, so the last
// reference can go on one thread while another asks for the factory: the asker must get a
// live factory, never the one being deleted.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

namespace {

using GetFactoryProc = Steinberg::IPluginFactory* (*)();
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();

struct ShippedLibrary {
  const char* name;
  const char* path;
};

// Test names and failure messages show the plug-in, not the record's bytes.
void PrintTo(const ShippedLibrary& library, std::ostream* os) {
  *os << library.name;
}

const ShippedLibrary kLibraries[] = {{"OrvaneEQ", ORVANE_EQ_LIBRARY},
                                     {"OrvaneCompressor", ORVANE_COMPRESSOR_LIBRARY}};

class FactoryRace : public ::testing::TestWithParam<ShippedLibrary> {
protected:
  void SetUp() override {
    handle = dlopen(GetParam().path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(handle, "ModuleEntry"));
    moduleExit = reinterpret_cast<ModuleExitProc>(dlsym(handle, "ModuleExit"));
    getFactory = reinterpret_cast<GetFactoryProc>(dlsym(handle, "GetPluginFactory"));
    ASSERT_TRUE(entry && moduleExit && getFactory);
    ASSERT_TRUE(entry(handle));
  }
  void TearDown() override {
    if (moduleExit) {
      EXPECT_TRUE(moduleExit());
    }
    if (handle)
      dlclose(handle);
  }

  void* handle = nullptr;
  ModuleExitProc moduleExit = nullptr;
  GetFactoryProc getFactory = nullptr;
};

TEST_P(FactoryRace, FirstCallsAtOnceShareOneFactory) {
  constexpr int kThreads = 8;
  std::vector<Steinberg::IPluginFactory*> factories(kThreads, nullptr);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // Every thread waits for all the others, so the calls start together.
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
      }
      factories[i] = getFactory();
    });
  }
  for (std::thread& t : threads)
    t.join();

  ASSERT_NE(factories[0], nullptr);
  for (int i = 1; i < kThreads; ++i)
    EXPECT_EQ(factories[i], factories[0]) << "call " << i << " got a factory of its own";
  for (Steinberg::IPluginFactory* factory : factories)
    if (factory)
      factory->release();
}

// A host object for the factory's setHostContext: counts its references, so that a reference
// the factory takes twice or gives back twice shows.
class HostContext : public Steinberg::FUnknown {
public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override {
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
  Steinberg::uint32 PLUGIN_API release() override { return --references; }

  std::atomic<Steinberg::uint32> references{1};
};

// The factories the test's threads hold at one moment. Every thread notes its factory after
// GetPluginFactory and drops the note before releasing it, so while any note stands its factory
// is alive and the module's one: a caller that gets another factory then broke the rule of one
// factory at a time.
class FactoryHolders {
public:
  // False when another factory is held at this moment.
  bool Take(Steinberg::IPluginFactory* factory) {
    std::lock_guard<std::mutex> lock(mutex);
    if (holders > 0 && factory != held)
      return false;
    held = factory;
    ++holders;
    return true;
  }
  void Drop() {
    std::lock_guard<std::mutex> lock(mutex);
    --holders;
  }

private:
  std::mutex mutex;
  Steinberg::IPluginFactory* held = nullptr;
  int holders = 0;
};

// What a scanning host asks of the factory: its classes (all three record kinds), its host
// context and, now and then, a processor. True when every answer was right.
bool AskForClasses(Steinberg::IPluginFactory* factory, HostContext& context, bool makeProcessor) {
  using namespace Steinberg;
  bool right = factory->countClasses() == 2;
  PClassInfo info;
  right = right && factory->getClassInfo(0, &info) == kResultOk &&
          std::string(info.category) == "Audio Module Class";
  FUnknownPtr<IPluginFactory3> factory3(factory);
  PClassInfo2 info2;
  PClassInfoW infoW;
  right = right && factory3 && factory3->getClassInfo2(1, &info2) == kResultOk &&
          factory3->getClassInfoUnicode(1, &infoW) == kResultOk &&
          factory3->setHostContext(&context) == kResultOk;
  if (makeProcessor) {
    void* processor = nullptr;
    right = right &&
            factory->createInstance(info.cid, Vst::IComponent::iid, &processor) == kResultOk &&
            processor;
    if (processor)
      static_cast<FUnknown*>(processor)->release();
  }
  return right;
}

// Threads that each take the factory, ask it for its classes and release it, over and over:
// the last reference goes on one thread while others ask for the factory. Every caller gets a
// working factory, only one at a time, and one released to zero is made again on demand. The
// moment between the last release and the factory's going is a few instructions long: many
// rounds let a build without ThreadSanitizer meet it too.
TEST_P(FactoryRace, LastReleaseRacingNewCallsLeavesOneWorkingFactory) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  HostContext context;
  FactoryHolders holders;
  std::atomic<int> ready{0}, nullFactories{0}, wrongAnswers{0}, secondFactories{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
      }
      for (int round = 0; round < kRounds; ++round) {
        Steinberg::IPluginFactory* factory = getFactory();
        if (!factory) {
          nullFactories.fetch_add(1);
          continue;
        }
        if (!holders.Take(factory))
          secondFactories.fetch_add(1);
        if (!AskForClasses(factory, context, (round + i) % 500 == 0))
          wrongAnswers.fetch_add(1);
        holders.Drop();
        factory->release();
      }
    });
  }
  for (std::thread& t : threads)
    t.join();

  EXPECT_EQ(nullFactories.load(), 0);
  EXPECT_EQ(wrongAnswers.load(), 0);
  EXPECT_EQ(secondFactories.load(), 0) << "callers held two factories at once";
  // Every factory gave its host context back when it went.
  EXPECT_EQ(context.references.load(), 1u);
  Steinberg::IPluginFactory* again = getFactory();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(AskForClasses(again, context, true));
  again->release();
  EXPECT_EQ(context.references.load(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shipped, FactoryRace, ::testing::ValuesIn(kLibraries),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
