#pragma once

#include "public.sdk/source/vst/vstparameter.h"

// The host's "Bypass" switch (kFxBypassParamID). A value reads "On" above 0.5, where the
// processor bypasses, and "Off" otherwise. Typed back, "Off" and "On" (in any case, blanks
// around them ignored) give 0 and 1, and a number gives itself, the switch having no other
// units, held to 0..1; any other text, NaN and the infinities are refused. So a host's generic
// editor takes what it shows and never gets a value outside the switch's range.
class IFxBypassParameter : public Steinberg::Vst::Parameter {
public:
  IFxBypassParameter();

  void toString(Steinberg::Vst::ParamValue valueNormalized,
                Steinberg::Vst::String128 string) const override;
  bool fromString(const Steinberg::Vst::TChar* string,
                  Steinberg::Vst::ParamValue& valueNormalized) const override;

  OBJ_METHODS(IFxBypassParameter, Parameter)
};
