// The VST 3 factory of a plug-in module built on the framework: its two halves, the processor
// class first, then the controller class the processor names. Each plug-in describes itself
// once in an FxPluginClasses and its exported GetPluginFactory returns
// FxModuleFactory(description).
#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "public.sdk/source/main/pluginfactory.h"

struct FxPluginClasses {
  // The factory's information: vendor, web address and support e-mail.
  const char* makerName;
  const char* vendorUrl;
  const char* vendorEmail;

  // The processor class is what hosts list, and some of them show a class's own vendor field
  // without falling back to the factory's: its record carries the maker's name itself.
  Steinberg::FUID processorUID;
  const char* effectName;
  const char* subCategories;
  Steinberg::FUnknownCreateFunction createProcessor;

  Steinberg::FUID controllerUID;
  const char* controllerName;
  Steinberg::FUnknownCreateFunction createController;

  // Both classes' version and SDK version strings.
  const char* version;
  const char* sdkVersion;
};

// The module's one factory for these classes with one reference for the caller, made on the
// first call and again after the host released the last reference; safe on any thread (see
// Steinberg::moduleFactory). The description must outlive the module.
Steinberg::IPluginFactory* FxModuleFactory(const FxPluginClasses& plugin);
