// The wrapper and the bare plug-in in one process, so that both halves can be watched and
// driven directly: the controller as the editor drives it, the processor's parameters as its
// blocks left them. The host callback records every call (tests that call the effect from
// two threads switch the recording off) and answers the version and, when given, the time.
#pragma once

#include "tests/bareplugin/BarePluginIDs.h"
#include "tests/bareplugin/BareProcessor.h"

#include "framework/IFxController.h"
#include "sdk/macos/runloop/RunLoop.h"
#include "vst2/Vst2WrapperExt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

extern "C" Steinberg::IPluginFactory* GetPluginFactory();

namespace extinprocess {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct Call {
  VstInt32 opcode;
  VstInt32 index;
  float opt;
};
inline std::vector<Call> gCalls;
inline std::atomic<bool> gRecording{true};
inline VstTimeInfo gTime{};
inline bool gHasTime = false;

inline VstIntPtr VSTCALLBACK recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr,
                                           void*, float opt) {
  if (gRecording.load(std::memory_order_relaxed))
    gCalls.push_back({opcode, index, opt});
  if (opcode == audioMasterGetTime)
    return gHasTime ? reinterpret_cast<VstIntPtr>(&gTime) : 0;
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

inline std::vector<VstInt32> editCalls() {
  std::vector<VstInt32> result;
  for (const Call& c : gCalls)
    if (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterAutomate ||
        c.opcode == audioMasterEndEdit)
      result.push_back(c.opcode);
  return result;
}

// Two channels of host buffers.
struct Block {
  std::vector<float> in[2], out[2];
  float* inputs[2];
  float* outputs[2];
  explicit Block(int frames) {
    for (int c = 0; c < 2; ++c) {
      in[c].assign(size_t(frames), 0.f);
      out[c].assign(size_t(frames), 0.f);
      inputs[c] = in[c].data();
      outputs[c] = out[c].data();
    }
  }
};

class ExtInProcess : public ::testing::Test {
protected:
  void SetUp() override {
    gCalls.clear();
    gRecording = true;
    gHasTime = false;
    orvane::RunLoop::instance().setClock(clock.clock());
    factory = GetPluginFactory();
    IComponent* processor = nullptr;
    ASSERT_EQ(factory->createInstance(bare::kProcessorUID.toTUID(), IComponent::iid,
                                      reinterpret_cast<void**>(&processor)),
              kResultOk);
    ASSERT_EQ(factory->createInstance(bare::kControllerUID.toTUID(), IEditController::iid,
                                      reinterpret_cast<void**>(&controller)),
              kResultOk);
    controller->addRef(); // the test's own, to watch it
    processor->addRef();
    processorObject = processor;
    bareProcessor = dynamic_cast<bare::BareProcessor*>(processor);
    ASSERT_TRUE(bareProcessor);
    wrapper = new Vst2WrapperExt(processor, controller, recordingHost, bare::kProcessorUID.toTUID(),
                                 bare::kUniqueID, factory);
    ASSERT_TRUE(wrapper->init());
    effect = wrapper->getAeffect();
    fx = dynamic_cast<IFxController*>(controller);
    ASSERT_TRUE(fx);
  }
  void TearDown() override {
    if (effect)
      effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
    if (controller)
      controller->release();
    if (processorObject)
      processorObject->release();
    if (factory)
      factory->release();
    orvane::RunLoop::instance().setClock({});
    gRecording = true;
  }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0) {
    return effect->dispatcher(effect, opcode, index, value, nullptr, 0.f);
  }
  // effOpen, 48 kHz, blocks of `frames`, and the effect switched on.
  void start(VstInt32 frames) {
    dispatch(effOpen);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.f);
    dispatch(effSetBlockSize, 0, frames);
    dispatch(effMainsChanged, 0, 1);
  }
  void process(Block& block, VstInt32 frames) {
    effect->processReplacing(effect, block.inputs, block.outputs, frames);
  }
  // A parameter's plain value in each half, and as the host reads it.
  double processorValue(int idx) const { return bareProcessor->GetParam(idx)->Value(); }
  double controllerValue(int idx) const { return fx->GetParam(idx)->Value(); }
  float hostValue(int idx) const { return effect->getParameter(effect, idx); }

  orvane::ManualClock clock{1000};
  IPluginFactory* factory = nullptr;
  IEditController* controller = nullptr;
  IFxController* fx = nullptr;
  IComponent* processorObject = nullptr;
  bare::BareProcessor* bareProcessor = nullptr;
  Vst2WrapperExt* wrapper = nullptr;
  AEffect* effect = nullptr;
};

} // namespace extinprocess
