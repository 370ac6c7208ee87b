// The module glue: the factory with its two classes, and the module hooks.
#include "tests/passthrough/plugin/PassthroughController.h"
#include "tests/passthrough/plugin/PassthroughIDs.h"
#include "tests/passthrough/plugin/PassthroughProcessor.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/main/moduleentry.h"
#include "public.sdk/source/main/pluginfactory.h"

using namespace Steinberg;
using namespace orvane::passthrough;

// Load and unload hooks for the module entry code. There is nothing to set up or tear down, so
// both report success.
bool InitModule() {
  return true;
}
bool DeinitModule() {
  return true;
}

namespace {

// The records are static, so they are built once and shared by every factory this maker creates.
// The processor class is marked distributable; the controller record carries no class flags. The
// new factory holds one reference, which goes to the caller.
CPluginFactory* MakeFactory(const void*) {
  static const PFactoryInfo info("Quenmark", "https://quenmark.example/orvane",
                                 "support@quenmark.example", PFactoryInfo::kUnicode);
  static const PClassInfo2 processorClass(
      kProcessorUID.toTUID(), PClassInfo::kManyInstances, Vst::kVstAudioEffectClass, kProcessorName,
      Vst::kDistributable, Vst::PlugType::kFx, "", "1.1", Vst::kVstVersionString);
  static const PClassInfo2 controllerClass(kControllerUID.toTUID(), PClassInfo::kManyInstances,
                                           Vst::kVstComponentControllerClass, kControllerName, 0,
                                           "", "", "1.1", Vst::kVstVersionString);
  auto* factory = new CPluginFactory(info);
  factory->registerClass(&processorClass, PassthroughProcessor::createInstance);
  factory->registerClass(&controllerClass, PassthroughController::createInstance);
  return factory;
}

} // namespace

// The exported entry point. moduleFactory hands out one shared factory while any reference to it
// remains, and builds a new one through MakeFactory after the last release.
extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* GetPluginFactory() {
  return moduleFactory(&MakeFactory);
}
