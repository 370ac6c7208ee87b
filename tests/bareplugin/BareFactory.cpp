// The bundle's factory: the bare processor and its controller.
#include "public.sdk/source/main/moduleentry.h"
#include "public.sdk/source/main/pluginfactory.h"
#include "tests/bareplugin/BareController.h"
#include "tests/bareplugin/BareProcessor.h"

using namespace Steinberg;

// Nothing needs setting up when the module loads, so it only reports success.
bool InitModule() {
  return true;
}

bool DeinitModule() {
  return true;
}

namespace {

// Both classes allow many instances, so a host may create several of each. The processor carries
// the Fx category and kDistributable, so processor and controller may run apart. The controller
// declares no flags.
CPluginFactory* MakeFactory(const void*) {
  auto* factory = new CPluginFactory(PFactoryInfo("Orvane", "", "", PFactoryInfo::kUnicode));
  const PClassInfo2 processor(bare::kProcessorUID.toTUID(), PClassInfo::kManyInstances,
                              Vst::kVstAudioEffectClass, "OrvaneBare", Vst::kDistributable, "Fx",
                              "Orvane", "1.2.3", "VST 3.7.0");
  const PClassInfo2 controller(bare::kControllerUID.toTUID(), PClassInfo::kManyInstances,
                               Vst::kVstComponentControllerClass, "OrvaneBare Controller", 0, "",
                               "Orvane", "1.2.3", "VST 3.7.0");
  // Each class info is paired with the Create function the factory calls when a host asks for that
  // class ID.
  factory->registerClass(&processor, bare::BareProcessor::Create);
  factory->registerClass(&controller, bare::BareController::Create);
  return factory;
}

} // namespace

// This is the exported entry point a host looks up. It passes MakeFactory to moduleFactory to
// obtain the factory.
extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory() {
  return moduleFactory(&MakeFactory);
}
