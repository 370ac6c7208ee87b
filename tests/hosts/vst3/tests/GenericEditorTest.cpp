// The shipped plug-ins' framework parameters, Bypass (both) and Preset (OrvaneEQ), driven from
// their built bundles the way a host's generic editor drives a parameter: it shows
// getParamStringByValue of the current value, and what the user types goes through
// getParamValueByString to setParamNormalized. A text the parameter shows gives back the value
// shown; anything else typed gives a value the parameter can hold, or is refused.
#include "pluginterfaces/vst/ivstunits.h"
#include "tests/hosts/vst3/ShippedPlugins.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <map>
#include <string>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace orvane::testhost;

constexpr ParamID kBypass = 0x10000, kPreset = 0x10001;
constexpr int32 kEqPrograms = 9;

struct Shipped {
  const char* name;
  const char* bundle;
  const FUID& processor;
};

const Shipped kShipped[] = {{"OrvaneEQ", ORVANE_EQ_BUNDLE, kEQProcessor},
                            {"OrvaneCompressor", ORVANE_COMPRESSOR_BUNDLE, kCompressorProcessor}};

LoadedPlugin Load(const Shipped& shipped) {
  std::string error;
  LoadedPlugin loaded = LoadPlugin(shipped.bundle, shipped.processor, error);
  EXPECT_TRUE(loaded.plugin) << shipped.name << ": " << error;
  return loaded;
}

// What a user types, as the host hands it over: each byte one unit (Latin-1), or UTF-16.
struct Typed {
  explicit Typed(const char* bytes) {
    size_t i = 0;
    for (; bytes[i] && i < 127; ++i)
      text[i] = TChar(static_cast<unsigned char>(bytes[i]));
  }
  explicit Typed(const std::u16string& units) { units.copy(text, 127); }
  String128 text{};
};

std::u16string Shown(IEditController& controller, ParamID id, ParamValue value) {
  String128 text{};
  EXPECT_EQ(controller.getParamStringByValue(id, value, text), kResultTrue) << value;
  return std::u16string(text);
}

// How a typed text must be taken: as this value, as some value in 0..1, or not at all.
enum class Taken { As, InRange, Refused };
struct TypedRow {
  const char* text;
  Taken taken;
  double value;
};

// Numbers and garbage, the same for both parameters: neither has units of its own, so a number
// is its normalised value, held to 0..1 as the plug-ins' own parameters hold theirs to their
// range.
const TypedRow kNumbersAndGarbage[] = {
    {"0", Taken::As, 0.0},          {"1", Taken::As, 1.0},          {"0.25", Taken::As, 0.25},
    {" 0.75 ", Taken::As, 0.75},    {"1.5", Taken::As, 1.0},        {"99999", Taken::As, 1.0},
    {"-99999", Taken::As, 0.0},     {"-0.5", Taken::As, 0.0},       {"0x10", Taken::InRange, 0},
    {"inf", Taken::Refused, 0},     {"-inf", Taken::Refused, 0},    {"nan", Taken::Refused, 0},
    {"1e400", Taken::Refused, 0},   {"-1e400", Taken::Refused, 0},  {"12abc", Taken::Refused, 0},
    {"0.5 0.5", Taken::Refused, 0}, {"", Taken::Refused, 0},        {"  ", Taken::Refused, 0},
    {"garbage", Taken::Refused, 0}, {"\xc3\xa9", Taken::Refused, 0}};

const TypedRow kBypassWords[] = {{"Off", Taken::As, 0.0},       {"On", Taken::As, 1.0},
                                 {"off", Taken::As, 0.0},       {"on", Taken::As, 1.0},
                                 {"OFF", Taken::As, 0.0},       {" On\t", Taken::As, 1.0},
                                 {"onn", Taken::Refused, 0},    {"of", Taken::Refused, 0},
                                 {"On Off", Taken::Refused, 0}, {"Bypass", Taken::Refused, 0}};

void ExpectTaken(IEditController& controller, ParamID id, const TypedRow& row) {
  SCOPED_TRACE(testing::Message() << "id " << id << ", typed \"" << row.text << "\"");
  Typed typed(row.text);
  constexpr ParamValue kUntouched = -7.0;
  ParamValue value = kUntouched;
  const tresult result = controller.getParamValueByString(id, typed.text, value);
  switch (row.taken) {
  case Taken::As:
    ASSERT_EQ(result, kResultTrue);
    EXPECT_DOUBLE_EQ(value, row.value);
    break;
  case Taken::InRange:
    if (result == kResultTrue) {
      EXPECT_GE(value, 0.0);
      EXPECT_LE(value, 1.0);
    } else {
      EXPECT_EQ(result, kResultFalse);
    }
    break;
  case Taken::Refused:
    EXPECT_EQ(result, kResultFalse);
    EXPECT_EQ(value, kUntouched);
    break;
  }
}

class GenericEditor : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    loaded = Load(kShipped[GetParam()]);
    ASSERT_TRUE(loaded.plugin);
    controller = loaded.plugin->controller();
  }

  LoadedPlugin loaded;
  IEditController* controller = nullptr;
};

TEST_P(GenericEditor, BypassTakesTheWordsItShowsAndOnlyValuesItCanHold) {
  for (const TypedRow& row : kBypassWords)
    ExpectTaken(*controller, kBypass, row);
  for (const TypedRow& row : kNumbersAndGarbage)
    ExpectTaken(*controller, kBypass, row);
}

// Whatever value the switch holds, the text shown, typed back and set, shows the same text and
// switches the same way (on above 0.5).
TEST_P(GenericEditor, BypassShownTypedBackAndSetShowsTheSame) {
  for (const ParamValue held : {0.0, 0.3, 0.5, 0.500001, 0.8, 1.0}) {
    SCOPED_TRACE(held);
    const std::u16string shown = Shown(*controller, kBypass, held);
    EXPECT_EQ(shown, held > 0.5 ? u"On" : u"Off");
    Typed typed(shown);
    ParamValue back = -1.0;
    ASSERT_EQ(controller->getParamValueByString(kBypass, typed.text, back), kResultTrue);
    EXPECT_EQ(back, held > 0.5 ? 1.0 : 0.0);
    ASSERT_EQ(controller->setParamNormalized(kBypass, back), kResultTrue);
    EXPECT_EQ(Shown(*controller, kBypass, controller->getParamNormalized(kBypass)), shown);
  }
}

std::map<ParamID, ParamValue> HeldValues(Plugin& plugin) {
  std::map<ParamID, ParamValue> held;
  for (const ParameterInfo& info : plugin.parameters())
    held[info.id] = plugin.controller()->getParamNormalized(info.id);
  return held;
}

// A NaN from the host is no value: it is refused, whichever parameter it is sent to, and every
// parameter keeps what it held, the bypass switched on among them.
TEST_P(GenericEditor, NaNIsRefusedAndChangesNoParameter) {
  ASSERT_EQ(controller->setParamNormalized(kBypass, 1.0), kResultTrue);
  const std::map<ParamID, ParamValue> before = HeldValues(*loaded.plugin);
  ASSERT_EQ(before.at(kBypass), 1.0);
  for (const auto& [id, value] : before) {
    EXPECT_NE(controller->setParamNormalized(id, std::numeric_limits<double>::quiet_NaN()),
              kResultTrue)
        << id;
    EXPECT_EQ(HeldValues(*loaded.plugin), before) << "NaN sent to " << id;
  }
}

// The program list answers for its own programs only.
TEST_P(GenericEditor, ProgramNamesOnlyForProgramsInTheList) {
  FUnknownPtr<IUnitInfo> units(controller);
  ASSERT_TRUE(units);
  const int32 programs = GetParam() == 0 ? kEqPrograms : 0;
  String128 name{};
  for (int32 i = 0; i < programs; ++i) {
    EXPECT_EQ(units->getProgramName(kPreset, i, name), kResultOk) << i;
    EXPECT_NE(name[0], 0) << i;
  }
  for (const int32 outside : {programs, programs + 1, -1, INT_MAX, INT_MIN}) {
    name[0] = u'x';
    EXPECT_EQ(units->getProgramName(kPreset, outside, name), kResultFalse) << outside;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, GenericEditor, ::testing::Values(0, 1),
                         [](const auto& info) { return std::string(kShipped[info.param].name); });

class EqPresetParameter : public ::testing::Test {
protected:
  void SetUp() override {
    loaded = Load(kShipped[0]);
    ASSERT_TRUE(loaded.plugin);
    controller = loaded.plugin->controller();
    FUnknownPtr<IUnitInfo> units(controller);
    ASSERT_TRUE(units);
    for (int32 i = 0; i < kEqPrograms; ++i) {
      String128 name{};
      ASSERT_EQ(units->getProgramName(kPreset, i, name), kResultOk);
      names[i] = name;
    }
  }

  LoadedPlugin loaded;
  IEditController* controller = nullptr;
  std::u16string names[kEqPrograms];
};

// Each program's name, as the program list gives it and with blanks around it, selects that
// program's own step; set, the parameter shows that name again.
TEST_F(EqPresetParameter, AProgramsNameTypedBackSelectsThatProgram) {
  EXPECT_EQ(names[0], u"Default");
  for (int32 i = 0; i < kEqPrograms; ++i) {
    SCOPED_TRACE(i);
    for (const std::u16string& typed : {names[i], u"  " + names[i] + u" "}) {
      ParamValue value = -1.0;
      ASSERT_EQ(controller->getParamValueByString(kPreset, Typed(typed).text, value), kResultTrue);
      EXPECT_DOUBLE_EQ(value, i / double(kEqPrograms));
      ASSERT_EQ(controller->setParamNormalized(kPreset, value), kResultTrue);
      EXPECT_EQ(Shown(*controller, kPreset, controller->getParamNormalized(kPreset)), names[i]);
    }
  }
}

TEST_F(EqPresetParameter, NumbersGiveValuesInRangeAndGarbageIsRefused) {
  for (const TypedRow& row : kNumbersAndGarbage)
    ExpectTaken(*controller, kPreset, row);
  // Every value a number can give selects a program, so it has a name to show.
  for (const ParamValue v : {0.0, 0.25, 0.75, 1.0})
    EXPECT_FALSE(Shown(*controller, kPreset, v).empty()) << v;
}

} // namespace
