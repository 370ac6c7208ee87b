// Creation, program changes and the version of the framework's VST 2.4 face.
#include "vst2/Vst2WrapperExt.h"

#include "framework/IFxController.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A processor that is its own controller is used as it is; otherwise the controller class the
// processor names is created from the factory. Returns null when there is no class ID or creation
// fails.
IEditController* controllerFor(IPluginFactory* factory, IComponent* processor) {
  IEditController* controller = nullptr;
  if (processor->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller)) ==
          kResultOk &&
      controller)
    return controller;
  TUID controllerClass{};
  if (processor->getControllerClassId(controllerClass) != kResultOk)
    return nullptr;
  controller = nullptr;
  if (factory->createInstance(controllerClass, IEditController::iid,
                              reinterpret_cast<void**>(&controller)) != kResultOk)
    return nullptr;
  return controller;
}

// Without IPluginFactory2 nothing is set. The vendor comes first from the factory info, then the
// class whose ID matches overrides it if its own vendor is non-empty; only the first matching
// class is used.
void takeFactoryNames(Vst2WrapperExt& wrapper, IPluginFactory* factory, const TUID cid) {
  FUnknownPtr<IPluginFactory2> factory2(factory);
  if (!factory2)
    return;
  PFactoryInfo info{};
  if (factory2->getFactoryInfo(&info) == kResultOk)
    wrapper.setVendorName(info.vendor);
  for (int32 i = 0, n = factory2->countClasses(); i < n; ++i) {
    PClassInfo2 classInfo{};
    if (factory2->getClassInfo2(i, &classInfo) != kResultOk ||
        !FUnknownPrivate::iidEqual(classInfo.cid, cid))
      continue;
    wrapper.setSubCategories(classInfo.subCategories);
    wrapper.setEffectName(classInfo.name);
    if (classInfo.vendor[0])
      wrapper.setVendorName(classInfo.vendor);
    break;
  }
}

} // namespace

Vst2WrapperExt* Vst2WrapperExt::create(IPluginFactory* factory, const TUID processorClass,
                                       VstInt32 uniqueID, audioMasterCallback audioMaster) {
  // A null factory returns at once; past this point the factory reference held here is released on
  // every path.
  if (!factory)
    return nullptr;
  IComponent* processor = nullptr;
  if (factory->createInstance(processorClass, IComponent::iid,
                              reinterpret_cast<void**>(&processor)) != kResultOk ||
      !processor) {
    factory->release();
    return nullptr;
  }
  IEditController* controller = controllerFor(factory, processor);
  auto* wrapper =
      new Vst2WrapperExt(processor, controller, audioMaster, processorClass, uniqueID, factory);
  if (!wrapper->init()) {
    delete wrapper;
    factory->release();
    return nullptr;
  }
  // Preset 0 is the starting program. The host does not hold the effect yet, so the values
  // wait for the processor's first block but no host notification is sent.
  if (wrapper->mFxController)
    wrapper->mFxController->RestorePreset(0);
  wrapper->syncHostValuesFromController();
  takeFactoryNames(*wrapper, factory, processorClass);
  factory->release();
  return wrapper;
}

Vst2WrapperExt::Vst2WrapperExt(IComponent* processor, IEditController* controller,
                               audioMasterCallback audioMaster, const TUID processorClass,
                               VstInt32 uniqueID, IPluginFactory* factory)
    : Vst2Wrapper(processor, controller, audioMaster, processorClass, uniqueID, factory),
      mFxController(dynamic_cast<IFxController*>(controller)),
      mFxProcessor(dynamic_cast<IFxBase*>(processor)) {
  // The casts yield null for components that are not the framework's, and then the default version
  // is kept.
  if (mFxController)
    setVersion(mFxController->GetEffectVersion(true));
}

Vst2WrapperExt::~Vst2WrapperExt() = default;

void Vst2WrapperExt::setProgram(VstInt32 program) {
  if (mProgramParameterID == kNoParamId || mProgramParameterIdx < 0 || !mController)
    return;
  // The value for a program is program / stepCount, so programs 0 to stepCount are accepted. For
  // example, with stepCount 2, program 1 gives 0.5. The controller is set first and the same value
  // is then queued for the processor.
  curProgram = program;
  ParameterInfo info{};
  if (mController->getParameterInfo(mProgramParameterIdx, info) != kResultOk)
    return;
  const int32 steps = info.stepCount;
  if (steps < 1 || program < 0 || program > steps)
    return;
  const ParamValue value = ParamValue(program) / steps;
  mController->setParamNormalized(mProgramParameterID, value);
  queueChangeToProcessor(mProgramParameterID, value);
}

VstInt32 Vst2WrapperExt::getVendorVersion() {
  // Falls back to the base wrapper's version when the controller is not the framework's.
  return mFxController ? mFxController->GetEffectVersion(true) : Vst2Wrapper::getVendorVersion();
}
