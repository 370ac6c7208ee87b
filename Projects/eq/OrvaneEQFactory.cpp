// The VST 3 factory of the equaliser: its two classes, the processor first. One factory per
// loaded module; each call hands out one reference.
#include "Projects/eq/OrvaneEQCids.h"
#include "Projects/eq/OrvaneEQController.h"
#include "Projects/eq/OrvaneEQProcessor.h"

#include "framework/FxModuleFactory.h"

namespace {

constexpr FxPluginClasses kClasses{
    .makerName = OrvaneEQ::kMakerName,
    .vendorUrl = OrvaneEQ::kVendorUrl,
    .vendorEmail = OrvaneEQ::kVendorEmail,
    .processorUID = OrvaneEQ::kProcessorUID,
    .effectName = OrvaneEQ::kEffectName,
    .subCategories = OrvaneEQ::kSubCategories,
    .createProcessor = &OrvaneEQProcessor::createInstance,
    .controllerUID = OrvaneEQ::kControllerUID,
    .controllerName = OrvaneEQ::kControllerName,
    .createController = &OrvaneEQController::createInstance,
    .version = OrvaneEQ::kVersionString,
    .sdkVersion = OrvaneEQ::kSdkVersionString,
};

} // namespace

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() {
  return FxModuleFactory(kClasses);
}
