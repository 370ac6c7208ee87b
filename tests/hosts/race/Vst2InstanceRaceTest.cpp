// OrvaneEQ's VST 2.4 face from its shipped library, with effects made and closed on several
// threads at once, as a host that loads a session on worker threads does. Every effect holds
// the module's factory while it lives, so closing the last one releases the factory while
// another thread's VSTPluginMain asks for it; and making an effect makes its editor's view,
// which looks up this library's window back ends. Every call must give a working effect, and
// under ThreadSanitizer none of it may race.
#include "pluginterfaces/vst2.x/aeffectx.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using PluginMain = AEffect* (*)(audioMasterCallback);

VstIntPtr VSTCALLBACK AnswerVersion(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

// An effect from VSTPluginMain, opened as hosts do; null when the library gave none.
AEffect* OpenEffect(PluginMain main) {
  AEffect* effect = main(AnswerVersion);
  if (effect)
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.f);
  return effect;
}

bool Works(const AEffect* effect) {
  return effect && effect->magic == kEffectMagic && effect->numParams > 0 &&
         (effect->flags & effFlagsHasEditor);
}

void Close(AEffect* effect) {
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
}

class Vst2InstanceRace : public ::testing::Test {
protected:
  void SetUp() override {
    library = dlopen(ORVANE_EQ_VST2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    main = reinterpret_cast<PluginMain>(dlsym(library, "VSTPluginMain"));
    ASSERT_NE(main, nullptr);
  }
  void TearDown() override {
    if (library)
      dlclose(library);
  }

  void* library = nullptr;
  PluginMain main = nullptr;
};

// Threads that start together, each making an effect and closing it, round after round; the
// effects of one round overlap the closing of the last round's, so the factory goes to zero
// on one thread while others ask for it.
TEST_F(Vst2InstanceRace, EffectsMadeAndClosedOnSeveralThreadsAllWork) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 4;
  std::atomic<int> ready{0}, broken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
      }
      for (int round = 0; round < kRounds; ++round) {
        AEffect* effect = OpenEffect(main);
        if (!Works(effect))
          broken.fetch_add(1);
        if (effect)
          Close(effect);
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(broken.load(), 0) << "effects that VSTPluginMain did not give whole";

  // The factory went with the last effect; the next effect makes it again.
  AEffect* again = OpenEffect(main);
  EXPECT_TRUE(Works(again));
  if (again)
    Close(again);
}

// Effects handed on from thread to thread: each thread opens an effect and closes it, then
// lets the next begin. The turn passes without synchronising the two threads (a relaxed flag),
// as between two host threads that share nothing, so every close releases the factory to zero
// on one thread and the next VSTPluginMain asks for it on another with nothing in between
// but what the library itself synchronises.
TEST_F(Vst2InstanceRace, LastEffectClosedOnOneThreadThenOpenedOnAnother) {
  constexpr int kThreads = 3;
  constexpr int kTurns = 12;
  std::atomic<int> turn{0}, broken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      for (int mine = i; mine < kTurns; mine += kThreads) {
        while (turn.load(std::memory_order_relaxed) != mine) {
        }
        AEffect* effect = OpenEffect(main);
        if (!Works(effect))
          broken.fetch_add(1, std::memory_order_relaxed);
        if (effect)
          Close(effect);
        turn.store(mine + 1, std::memory_order_relaxed);
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(broken.load(), 0) << "effects that VSTPluginMain did not give whole";
}

} // namespace
