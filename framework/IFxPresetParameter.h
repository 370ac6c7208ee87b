#pragma once

#include "framework/IPresetBank.h"

#include "public.sdk/source/vst/vstparameter.h"

// The host's "Preset" parameter (kFxPresetParamID): a list of the controller's preset slots,
// one step each. A value reads as the name of the slot it selects
// (IPresetBank::PresetIndexFromNormalized). Typed back, a slot's name (blanks around it
// ignored) gives that slot's own step, index / count, the first slot of that name when two
// share it; a number gives itself, the parameter having no other units, held to 0..1; any
// other text, NaN and the infinities are refused. The names are read from the bank at every
// call, so renamed and loaded slots read as they are now. The bank outlives the parameter
// (both belong to the controller).
class IFxPresetParameter : public Steinberg::Vst::Parameter {
public:
  explicit IFxPresetParameter(const IPresetBank& bank);

  // The name of the slot the value selects; false, with an empty string, when it selects none.
  bool NameSelected(Steinberg::Vst::ParamValue valueNormalized,
                    Steinberg::Vst::String128 string) const;

  void toString(Steinberg::Vst::ParamValue valueNormalized,
                Steinberg::Vst::String128 string) const override;
  bool fromString(const Steinberg::Vst::TChar* string,
                  Steinberg::Vst::ParamValue& valueNormalized) const override;

  OBJ_METHODS(IFxPresetParameter, Parameter)

private:
  // The step of the first slot named name; false when none is.
  bool StepOfSlotNamed(const char* name, Steinberg::Vst::ParamValue& valueNormalized) const;

  const IPresetBank& mBank;
};
