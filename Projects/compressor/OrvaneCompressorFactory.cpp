// The VST 3 factory of the compressor: its two classes, the processor first. One factory per
// loaded module, made on the first call; each call hands out one reference. The AAX face
// reaches the halves through this same function, in process.
#include "Projects/compressor/OrvaneCompressorCids.h"
#include "Projects/compressor/OrvaneCompressorController.h"
#include "Projects/compressor/OrvaneCompressorProcessor.h"

#include "framework/FxModuleFactory.h"

namespace {

constexpr FxPluginClasses kClasses{
    .makerName = OrvaneCompressor::kMakerName,
    .vendorUrl = OrvaneCompressor::kVendorUrl,
    .vendorEmail = OrvaneCompressor::kVendorEmail,
    .processorUID = OrvaneCompressor::kProcessorUID,
    .effectName = OrvaneCompressor::kEffectName,
    .subCategories = OrvaneCompressor::kSubCategories,
    .createProcessor = &OrvaneCompressorProcessor::createInstance,
    .controllerUID = OrvaneCompressor::kControllerUID,
    .controllerName = OrvaneCompressor::kControllerName,
    .createController = &OrvaneCompressorController::createInstance,
    .version = OrvaneCompressor::kVersionString,
    .sdkVersion = OrvaneCompressor::kSdkVersionString,
};

} // namespace

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() {
  return FxModuleFactory(kClasses);
}
