/*
 * Formats and parses the text of the host's bypass switch. toString shows "On" above 0.5 and "Off"
 * at or below it. fromString converts the host's UTF-16 text to ASCII, tries the two switch words
 * and then falls back to a number held within 0..1.
 */
#include "framework/IFxBypassParameter.h"

#include "base/source/fstring.h"
#include "framework/FxParamIDs.h"
#include "framework/StringUtils.h"

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kTextSize = 128;

// The texts the switch shows, in any case, with blanks around them.
bool ReadSwitchWord(const char* typed, ParamValue& value) {
  char word[kTextSize];
  // The text is trimmed and lower-cased into a 128-byte buffer, so " ON " and "off" both match.
  CopyTrimmed(word, typed, kTextSize);
  ToLower(word, word, kTextSize);
  const bool on = std::strcmp(word, "on") == 0;
  if (!on && std::strcmp(word, "off") != 0)
    return false;
  value = on ? 1.0 : 0.0;
  return true;
}

} // namespace

// The switch has one step, a default of 0 (off), can be automated, is flagged as the bypass
// parameter and sits in the root unit.
IFxBypassParameter::IFxBypassParameter()
    : Parameter(u"Bypass", ParamID(kFxBypassParamID), nullptr, 0.0, 1,
                ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kRootUnitId) {}

void IFxBypassParameter::toString(ParamValue value, String128 string) const {
  if (string)
    utf8ToUtf16(value > 0.5 ? "On" : "Off", string, 128);
}

bool IFxBypassParameter::fromString(const TChar* string, ParamValue& value) const {
  if (!string)
    return false;
  char typed[kTextSize];
  utf16ToAscii(string, typed);
  if (ReadSwitchWord(typed, value))
    return true;
  // Text that is neither word is read as a number.
  return ParseTypedNumberClamped(typed, 0.0, 1.0, &value);
}
