/*
 * Builds the module's VST 3 plug-in factory from one FxPluginClasses description. FxModuleFactory
 * passes the description's address to moduleFactory as context, and moduleFactory calls
 * MakeFactory with it whenever a factory has to be made. MakeFactory builds a CPluginFactory from
 * the maker, web address and e-mail, then registers the processor class and after it the
 * controller class. It returns nullptr when allocation or either registration fails.
 */
#include "framework/FxModuleFactory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <memory>
#include <new>

using namespace Steinberg;

namespace {

PClassInfo2 ProcessorClass(const FxPluginClasses& plugin) {
  return PClassInfo2(plugin.processorUID.toTUID(), PClassInfo::kManyInstances,
                     Vst::kVstAudioEffectClass, plugin.effectName, Vst::kDistributable,
                     plugin.subCategories, plugin.makerName, plugin.version, plugin.sdkVersion);
}

PClassInfo2 ControllerClass(const FxPluginClasses& plugin) {
  return PClassInfo2(plugin.controllerUID.toTUID(), PClassInfo::kManyInstances,
                     Vst::kVstComponentControllerClass, plugin.controllerName, 0, "", "",
                     plugin.version, plugin.sdkVersion);
}

CPluginFactory* MakeFactory(const void* context) {
  const auto& plugin = *static_cast<const FxPluginClasses*>(context);
  std::unique_ptr<CPluginFactory> factory(new (std::nothrow) CPluginFactory(PFactoryInfo(
      plugin.makerName, plugin.vendorUrl, plugin.vendorEmail, PFactoryInfo::kUnicode)));
  if (!factory)
    return nullptr;
  const PClassInfo2 processor = ProcessorClass(plugin);
  const PClassInfo2 controller = ControllerClass(plugin);
  // On failure the unique_ptr deletes the partly filled factory, so no half-registered factory
  // reaches moduleFactory.
  if (!factory->registerClass(&processor, plugin.createProcessor) ||
      !factory->registerClass(&controller, plugin.createController))
    return nullptr;
  // Only a factory holding both classes leaves this function.
  return factory.release();
}

} // namespace

IPluginFactory* FxModuleFactory(const FxPluginClasses& plugin) {
  return moduleFactory(&MakeFactory, &plugin);
}
