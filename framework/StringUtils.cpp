/*
 * Bounded copies into caller buffers that lower-case or trim text, a parser for a number typed
 * into a host's parameter field with an optional unit, a local timestamp with its UTC offset, and
 * a builder for aligned trace lines. CurrentTime and TraceLinePrefix each return one static buffer
 * that the next call overwrites.
 */
#include "framework/StringUtils.h"

#include "framework/KIT_String.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

void ToLower(char* out, const char* in, int outSize) {
  if (!out || outSize < 1)
    return;
  int i = 0;
  if (in) {
    // Stopping at outSize - 1 keeps room for the terminator: with outSize 4, "ABCDE" becomes
    // "abc".
    for (; i < outSize - 1 && in[i]; ++i)
      out[i] = char(std::tolower(static_cast<unsigned char>(in[i])));
  }
  out[i] = 0;
}

bool IsWhitespace(char c) {
  return c == 9 || c == 10 || c == 13 || c == 32;
}

void CopyTrimmed(char* out, const char* in, int outSize) {
  if (!out || outSize < 1)
    return;
  if (!in)
    in = "";
  while (IsWhitespace(*in))
    ++in;
  // The length is capped before the trailing trim, so only the kept part is trimmed: "ab  c" with
  // outSize 4 keeps "ab " and then "ab".
  size_t n = strnlen(in, size_t(outSize - 1));
  while (n > 0 && IsWhitespace(in[n - 1]))
    --n;
  std::memcpy(out, in, n);
  out[n] = 0;
}

namespace {
const char* SkipWhitespace(const char* text) {
  while (IsWhitespace(*text))
    ++text;
  return text;
}
} // namespace

bool ParseTypedNumber(const char* text, const char* unit, double* value) {
  if (!text || !value)
    return false;
  text = SkipWhitespace(text);
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  // end == text means strtod read no number; isfinite rejects "inf", "nan" and values that
  // overflow a double.
  if (end == text || !std::isfinite(parsed))
    return false;
  const char* rest = SkipWhitespace(end);
  const size_t unitLength = unit ? std::strlen(unit) : 0;
  // The unit is skipped only on an exact match; with no unit, any text after the number fails at
  // the next check.
  if (unitLength > 0 && std::strncmp(rest, unit, unitLength) == 0)
    rest = SkipWhitespace(rest + unitLength);
  if (*rest)
    return false;
  *value = parsed;
  return true;
}

bool ParseTypedNumberClamped(const char* text, double lo, double hi, double* value) {
  double parsed = 0.0;
  if (!value || !ParseTypedNumber(text, "", &parsed))
    return false;
  *value = std::clamp(parsed, lo, hi);
  return true;
}

namespace {
// Minutes east of UTC; when local and UTC time fall on different days the clock
// difference is corrected by a whole day.
int UtcOffsetMinutes(const std::tm& local, const std::tm& utc) {
  int diff = (local.tm_hour * 60 + local.tm_min) - (utc.tm_hour * 60 + utc.tm_min);
  // A year times 400 is larger than any tm_yday (at most 365), so these keys order by year, then
  // by day. For example, local 00:30 on Jan 1 against UTC 23:30 on Dec 31 gives a clock difference
  // of -1380, and the later local day adds 1440, giving +60.
  const long localDay = long(local.tm_year) * 400 + local.tm_yday;
  const long utcDay = long(utc.tm_year) * 400 + utc.tm_yday;
  if (localDay > utcDay)
    diff += 1440;
  else if (localDay < utcDay)
    diff -= 1440;
  return diff;
}
} // namespace

const char* CurrentTime() {
  static char text[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{}, utc{};
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);
  const int offset = UtcOffsetMinutes(local, utc);
  // The offset is written right after the 15 bytes of "YYYYMMDD HH:MM ".
  const int size = int(std::strftime(text, sizeof text, "%Y%m%d %H:%M ", &local));
  std::snprintf(text + size, sizeof text - size_t(size), "%c%02d%02d", offset < 0 ? '-' : '+',
                std::abs(offset) / 60, std::abs(offset) % 60);
  return text;
}

void Trace(const char*, const char*, int, const char*, ...) {}

namespace {
const char* FileName(const char* path) {
  if (!path)
    return "";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}
} // namespace

const char* TraceLinePrefix(const char* text, const char* sourceFile, const char* function) {
  static KIT_String line;
  // A longer text is cut, so that the bracketed source always ends the line.
  constexpr int kMaxText = 1000;
  // 1040: the text, both columns, plus the four literal characters " [", " " and "]".
  constexpr int kMaxLine = kMaxText + kTraceFileColumn + kTraceFunctionColumn + 4;
  if (!line.SetFormatted(kMaxLine, "%.*s [%-*.*s %-*.*s]", kMaxText, text ? text : "",
                         kTraceFileColumn, kTraceFileColumn, FileName(sourceFile),
                         kTraceFunctionColumn, kTraceFunctionColumn, function ? function : ""))
    line.Set(nullptr);
  return line.Get();
}
