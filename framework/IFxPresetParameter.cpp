/*
 * Converts between the host's normalized preset value and the bank's slot names. A value shows the
 * name of the slot it selects. Typed text is matched against every slot's name, first as typed and
 * then trimmed, before it falls back to a number.
 */
#include "framework/IFxPresetParameter.h"

#include "base/source/fstring.h"
#include "framework/FxParamIDs.h"
#include "framework/StringUtils.h"

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {
// A String128 as UTF-8: up to three bytes a unit, and the terminator.
constexpr int kTypedSize = 127 * 3 + 1;
} // namespace

IFxPresetParameter::IFxPresetParameter(const IPresetBank& bank)
    : Parameter(u"Preset", ParamID(kFxPresetParamID), u"", 0.0, bank.NPresets(),
                ParameterInfo::kIsProgramChange | ParameterInfo::kIsList, kRootUnitId),
      mBank(bank) {}

bool IFxPresetParameter::NameSelected(ParamValue value, String128 string) const {
  if (!string)
    return false;
  const int idx = IPresetBank::PresetIndexFromNormalized(value, mBank.NPresets());
  // A value that selects no slot still writes an empty string, so the caller never reads leftover
  // text.
  utf8ToUtf16(idx < 0 ? "" : mBank.GetPresetName(idx), string, 128);
  return idx >= 0;
}

void IFxPresetParameter::toString(ParamValue value, String128 string) const {
  NameSelected(value, string);
}

bool IFxPresetParameter::fromString(const TChar* string, ParamValue& value) const {
  if (!string)
    return false;
  char typed[kTypedSize];
  utf16ToUtf8(string, typed);
  char trimmed[kTypedSize];
  CopyTrimmed(trimmed, typed, kTypedSize);
  // The untrimmed text goes first so that a name that itself starts or ends with blanks still
  // matches exactly.
  if (StepOfSlotNamed(typed, value) || StepOfSlotNamed(trimmed, value))
    return true;
  return ParseTypedNumberClamped(typed, 0.0, 1.0, &value);
}

bool IFxPresetParameter::StepOfSlotNamed(const char* name, ParamValue& value) const {
  const int count = mBank.NPresets();
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(mBank.GetPresetName(i), name) == 0) {
      // With 4 slots, slot 2 gives 2 / 4 = 0.5.
      value = double(i) / double(count);
      return true;
    }
  }
  return false;
}
