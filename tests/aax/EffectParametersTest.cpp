// The effect-parameters base as an AAX host drives it: initialisation against the recording
// host, the per-parameter slots by identifier, confirmed values, notifications, the default
// chunk and the object's lifetime.
#include "FakeAAXHost.h"
#include "FakeVst3Controller.h"
#include "aax/library/AAXWrapperDisplayDelegate.h"
#include "aax/library/AAXWrapperTaperDelegate.h"
#include "aax/library/AAX_CBinaryDisplayDelegate.h"
#include "aax/library/AAX_CBinaryTaperDelegate.h"
#include "aax/library/AAX_CChunkDataParser.h"
#include "aax/library/AAX_CEffectParameters.h"
#include "aax/library/AAX_CLinearTaperDelegate.h"
#include "aax/library/AAX_CParameter.h"
#include "aax/library/AAX_CStringDisplayDelegate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using aaxhost::FakeAAXHost;
using aaxhost::FakeChunkRecord;
using Calls = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

namespace {

// An effect with a list parameter "0", a master bypass, a continuous parameter "2" (plain
// value = normalised x 100) and the preview switch, in that index order.
class TestEffect : public AAX_CEffectParameters {
public:
  // With the master bypass left out, the effect registers three parameters instead of four, and
  // GetMasterBypassParameter answers an empty identifier.
  explicit TestEffect(bool withMasterBypass = true) : mWithMasterBypass(withMasterBypass) {}
  // Releases the fake controller that the field initialiser made. The threshold parameter's taper
  // and display delegates were given the same pointer.
  ~TestEffect() override { mController->release(); }

  // The call count lets a test see whether Initialize reached EffectInit at all. A failing
  // effectInitResult returns before any parameter is added, so a refused initialisation leaves
  // nothing registered.
  AAX_Result EffectInit() override {
    ++effectInitCalls;
    if (effectInitResult != AAX_SUCCESS)
      return effectInitResult;
    // The linear taper over 0..2 maps normalised 0, 0.5 and 1 to these three entries. The default
    // of 1 therefore reads back as 0.5, and normalised 0.9 displays as "Hard".
    const std::map<int, AAX_CString> modes = {{0, "Soft"}, {1, "Medium"}, {2, "Hard"}};
    // The name holds three newline-separated pieces. GetParameterNameOfLength picks the longest
    // piece that fits the length: 8 gives "ABCDEF" and 9 gives "ABCDEFGHI". A length below the
    // shortest piece cuts that piece, so 2 gives "AB".
    auto* mode = new AAX_CParameter<int>("0", AAX_CString("ABCDEFGHI\nABCDEF\nABC"),
                                         AAX_CLinearTaperDelegate<int, 1>(0, 2),
                                         AAX_CStringDisplayDelegate<int>(modes), true, 1);
    // The tests read back this step count of 3. They also overwrite it with -1 to reach the error
    // path.
    mode->SetNumberOfSteps(3);
    mode->SetType(AAX_eParameterType_Discrete);
    // Index 0, ahead of the optional master bypass at index 1.
    Parameters().AddParameter(mode);
    // The bypass goes in only when asked for. The identifier it is given is the one
    // GetMasterBypassParameter reports.
    if (mWithMasterBypass)
      Parameters().AddParameter(MakeSwitch("MasterBypassID"));
    // Not automatable, with a default of 30.0, which is 0.3 normalised since the plain value is
    // the normalised value times 100. Both conversions and the display text come from the fake
    // controller for its parameter 3.
    Parameters().AddParameter(new AAX_CParameter<double>(
        "2", AAX_CString("Threshold"), AAXWrapperTaperDelegate<double>(mController, 3),
        AAXWrapperDisplayDelegate<double>(mController, 3), false, 30.0));
    // Added last, so it takes the highest index. The 'ASPv' notification switches this parameter.
    Parameters().AddParameter(MakeSwitch("PreviewID"));
    // A second parameter under an identifier already present is not registered.
    Parameters().AddParameter(MakeSwitch("0"));
    // By now exactly four parameters are in the registry, in index order. The duplicate "0" is not
    // among them.
    return AAX_SUCCESS;
  }

  // The switch is named after its own identifier, is automatable and defaults to false. A chunk
  // stores it as an int32 of 0 or 1.
  static AAX_CParameter<bool>* MakeSwitch(const char* id) {
    return new AAX_CParameter<bool>(id, AAX_CString(id), AAX_CBinaryTaperDelegate<bool>(),
                                    AAX_CBinaryDisplayDelegate<bool>("off", "on"), true, false);
  }

  using AAX_CEffectParameters::Parameters;
  // Stays 0 when Initialize fails before it reaches EffectInit.
  int effectInitCalls = 0;
  // A test sets this before Initialize to make EffectInit fail with that code.
  AAX_Result effectInitResult = AAX_SUCCESS;

private:
  // Read only in EffectInit, so it must be set at construction.
  bool mWithMasterBypass;
  // Created once per effect and shared by the threshold's two delegates. The destructor releases
  // it.
  FakeVst3Controller* mController = new FakeVst3Controller;
};

// The effect as the host holds it: one reference through its effect-parameters interface.
class EffectParametersTest : public ::testing::Test {
protected:
  // The query's own reference is released once the host has attached the interface. After that,
  // the host holds the only reference, as the class comment describes.
  void SetUp() override {
    effect = new TestEffect;
    void* out = nullptr;
    ASSERT_EQ(effect->GetOuter()->QueryInterface(IID_EffectParameters, &out), ACF_OK);
    host.AttachEffect(static_cast<AAX_IACFEffectParameters*>(out));
    static_cast<AAX_IACFEffectParameters*>(out)->Release();
  }
  // A count of zero after detaching shows that every host interface the effect took during the
  // test was given back.
  void TearDown() override {
    host.DetachEffect(); // the last reference: the effect deletes itself
    EXPECT_EQ(host.OutstandingReferences(), 0);
  }
  // Valid only between SetUp and TearDown, while the host still holds the effect.
  AAX_IACFEffectParameters& Effect() { return *host.Effect(); }
  // Starts at -1, so a failed read shows as -1 besides the failed expectation.
  double Normalized(const char* id) {
    double value = -1;
    EXPECT_EQ(Effect().GetParameterNormalizedValue(id, &value), AAX_SUCCESS);
    return value;
  }

  // Declared before effect. The effect reaches this host only through Initialize(&host).
  FakeAAXHost host;
  // A raw pointer for reading test counters. It dangles once TearDown detaches the last reference.
  TestEffect* effect = nullptr;
};

// Registration follows AddParameter order. The duplicate "0" is absent, since the registry never
// took it.
TEST_F(EffectParametersTest, InitializeRegistersEveryParameterWithTheHostOnce) {
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  EXPECT_EQ(
      host.log.Matching("Automation.Register"),
      (Calls{"Automation.RegisterParameter(0)", "Automation.RegisterParameter(MasterBypassID)",
             "Automation.RegisterParameter(2)", "Automation.RegisterParameter(PreviewID)"}));
  int32_t count = 0;
  EXPECT_EQ(Effect().GetNumberOfParameters(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 4);
  AAX_CString id;
  EXPECT_EQ(Effect().GetMasterBypassParameter(&id), AAX_SUCCESS);
  EXPECT_STREQ(id.Get(), "MasterBypassID");
  // Every index must map to an identifier and back to the same index.
  for (int32_t index = 0; index < count; ++index) {
    EXPECT_EQ(Effect().GetParameterIDFromIndex(index, &id), AAX_SUCCESS);
    int32_t back = -1;
    EXPECT_EQ(Effect().GetParameterIndex(id.Get(), &back), AAX_SUCCESS);
    EXPECT_EQ(back, index);
  }
  // Uninitialize unregisters all four parameters and empties the registry, leaving no host
  // reference held.
  EXPECT_EQ(Effect().Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(host.log.Matching("Automation.Unregister").size(), 4u);
  EXPECT_EQ(Effect().GetNumberOfParameters(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(host.OutstandingReferences(), 0); // every host object given back
}

// Each per-parameter call answers -20001 for an identifier that is not registered. Out values are
// reset: the bool to false, the pointer to null, the index to -1 and the identifier text to empty.
// The value strings are left untouched.
TEST_F(EffectParametersTest, EveryPerParameterSlotRefusesAnUnknownIdentifier) {
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  const char* const unknown = "nope";
  AAX_CBoolean automatable = true;
  int32_t number = 77;
  double value = -5;
  AAX_CString text("untouched");
  // A non-null sentinel, so the test can see GetParameter write null on failure.
  AAX_IParameter* parameter = reinterpret_cast<AAX_IParameter*>(0x1);
  EXPECT_EQ(Effect().GetParameterIsAutomatable(unknown, &automatable), -20001);
  EXPECT_FALSE(automatable);
  EXPECT_EQ(Effect().GetParameterNumberOfSteps(unknown, &number), -20001);
  EXPECT_EQ(Effect().GetParameterDefaultNormalizedValue(unknown, &value), -20001);
  EXPECT_EQ(Effect().SetParameterDefaultNormalizedValue(unknown, 0.5), -20001);
  EXPECT_EQ(Effect().GetParameterType(unknown, &number), -20001);
  EXPECT_EQ(Effect().GetParameterHostAttribute(unknown, &number), -20001);
  EXPECT_EQ(Effect().GetParameterValueFromString(unknown, &value, AAX_CString("1")), -20001);
  EXPECT_EQ(Effect().GetParameterStringFromValue(unknown, 0.5, &text, 8), -20001);
  EXPECT_EQ(Effect().GetParameterValueString(unknown, &text, 8), -20001);
  EXPECT_STREQ(text.Get(), "untouched");
  EXPECT_EQ(Effect().GetParameterNormalizedValue(unknown, &value), -20001);
  EXPECT_EQ(Effect().SetParameterNormalizedValue(unknown, 0.5), -20001);
  EXPECT_EQ(Effect().SetParameterNormalizedRelative(unknown, 0.5), -20001);
  EXPECT_EQ(Effect().TouchParameter(unknown), -20001);
  EXPECT_EQ(Effect().ReleaseParameter(unknown), -20001);
  EXPECT_EQ(Effect().UpdateParameterNormalizedValue(unknown, 0.5, 0), -20001);
  EXPECT_EQ(Effect().UpdateParameterNormalizedRelative(unknown, 0.5), -20001);
  EXPECT_EQ(Effect().GetParameter(unknown, &parameter), -20001);
  EXPECT_EQ(parameter, nullptr);
  EXPECT_EQ(Effect().GetParameterIndex(unknown, &number), -20001);
  EXPECT_EQ(number, -1);
  // Both -1 and 4, one past the last of the four indices, lie outside the registry.
  EXPECT_EQ(Effect().GetParameterIDFromIndex(-1, &text), -20001);
  EXPECT_STREQ(text.Get(), "");
  EXPECT_EQ(Effect().GetParameterIDFromIndex(4, &text), -20001);
  // Names answer the empty text instead.
  text = "x";
  // Unlike the other slots, names answer success with an empty text for an unknown identifier.
  EXPECT_EQ(Effect().GetParameterName(unknown, &text), AAX_SUCCESS);
  EXPECT_STREQ(text.Get(), "");
  text = "x";
  EXPECT_EQ(Effect().GetParameterNameOfLength(unknown, &text, 4), AAX_SUCCESS);
  EXPECT_STREQ(text.Get(), "");
  // A null out pointer is refused with -20002, even for a known identifier.
  EXPECT_EQ(Effect().GetParameterNameOfLength("0", nullptr, 4), -20002);
  int32_t updates = -1;
  // Nothing has been confirmed yet, so the update counter is still 0.
  EXPECT_EQ(Effect().GetUpdateCounter(&updates), AAX_SUCCESS);
  EXPECT_EQ(updates, 0);
}

// Values come from the parameters themselves: the threshold's automatable flag, the list's steps
// and type, and the threshold's default of 30.0 as 0.3.
TEST_F(EffectParametersTest, AnswersTheParametersOwnValues) {
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  AAX_CBoolean automatable = false;
  int32_t number = 0;
  double value = 0;
  AAX_CString text;
  EXPECT_EQ(Effect().GetParameterIsAutomatable("2", &automatable), AAX_SUCCESS);
  EXPECT_FALSE(automatable);
  EXPECT_EQ(Effect().GetParameterNumberOfSteps("0", &number), AAX_SUCCESS);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(Effect().GetParameterType("0", &number), AAX_SUCCESS);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(Effect().GetParameterDefaultNormalizedValue("2", &value), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(value, 0.3);
  // The current value and an arbitrary value are formatted on different paths. Hence "30.0dB" but
  // "50.0 dB".
  EXPECT_EQ(Effect().GetParameterValueString("2", &text, 16), AAX_SUCCESS);
  EXPECT_STREQ(text.Get(), "30.0dB");
  EXPECT_EQ(Effect().GetParameterStringFromValue("2", 0.5, &text, 16), AAX_SUCCESS);
  EXPECT_STREQ(text.Get(), "50.0 dB");
  EXPECT_EQ(Effect().GetParameterStringFromValue("0", 0.9, &text, 16), AAX_SUCCESS);
  EXPECT_STREQ(text.Get(), "Hard");
  EXPECT_EQ(Effect().GetParameterValueFromString("0", &value, AAX_CString("Soft")), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(value, 0.0);
  value = -1;
  // Text that names no list entry is refused with -20002, and the out value keeps its -1.
  EXPECT_EQ(Effect().GetParameterValueFromString("0", &value, AAX_CString("Loud")), -20002);
  EXPECT_EQ(value, -1);
  // "150" is beyond the threshold's 0..100 plain range, so it is refused. Formatting normalised
  // 1.5 is refused the same way.
  EXPECT_EQ(Effect().GetParameterValueFromString("2", &value, AAX_CString("150")), -20002);
  EXPECT_EQ(Effect().GetParameterStringFromValue("2", 1.5, &text, 16), -20002);

  // Steps: a negative count leaves the out value alone.
  AAX_IParameter* mode = nullptr;
  ASSERT_EQ(Effect().GetParameter("0", &mode), AAX_SUCCESS);
  // A negative step count makes GetParameterNumberOfSteps answer -20033 without writing the out
  // value.
  mode->SetNumberOfSteps(-1);
  number = 42;
  EXPECT_EQ(Effect().GetParameterNumberOfSteps("0", &number), -20033);
  EXPECT_EQ(number, 42);
}

// Cases run in mixed order, so each length is judged on its own. Length 0 yields the empty text.
TEST_F(EffectParametersTest, ShortNamesAreTheLongestPieceThatFits) {
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  const struct {
    int32_t length;
    const char* name;
  } cases[] = {{6, "ABCDEF"}, {9, "ABCDEFGHI"}, {8, "ABCDEF"}, {3, "ABC"}, {2, "AB"}, {0, ""}};
  for (const auto& c : cases) {
    AAX_CString name("previous");
    EXPECT_EQ(Effect().GetParameterNameOfLength("0", &name, c.length), AAX_SUCCESS);
    EXPECT_STREQ(name.Get(), c.name) << c.length;
  }
}

// With an automation delegate present, a set only posts touch, set-value and release requests. The
// value stays at its default of 0.3 until the host confirms, and each confirmed update grows the
// counter.
TEST_F(EffectParametersTest, HostConfirmsPostedValuesAndTheCounterGrows) {
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  host.log.Clear();
  EXPECT_EQ(Effect().SetParameterNormalizedValue("2", 0.9), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(Normalized("2"), 0.3); // posted only
  EXPECT_EQ(host.log.Take(),
            (Calls{"Automation.PostTouchRequest(2)", "Automation.PostSetValueRequest(2, 0.9)",
                   "Automation.PostReleaseRequest(2)"}));
  host.automation.ConfirmPendingRequests(Effect());
  EXPECT_DOUBLE_EQ(Normalized("2"), 0.9);
  int32_t updates = 0;
  Effect().GetUpdateCounter(&updates);
  EXPECT_EQ(updates, 1);

  // Relative updates apply at once and clamp: 0.9 plus 0.5 gives 1.0, and 1.0 minus 2.0 gives 0.0.
  // The counter reaches 3, which is one confirmation plus the two relative updates.
  EXPECT_EQ(Effect().UpdateParameterNormalizedRelative("2", 0.5), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(Normalized("2"), 1.0);
  EXPECT_EQ(Effect().UpdateParameterNormalizedRelative("2", -2.0), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(Normalized("2"), 0.0);
  Effect().GetUpdateCounter(&updates);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(Effect().TouchParameter("2"), AAX_SUCCESS);
  EXPECT_EQ(Effect().ReleaseParameter("2"), AAX_SUCCESS);
  // Touch, release and dispatch each answer success for a known parameter.
  EXPECT_EQ(Effect().DispatchParameterPackets(), AAX_SUCCESS);
}

// Without the automation delegate, set calls apply immediately. Each relative case is clamped into
// 0..1, for example 0.9 - 2.0 gives 0.0, and no automation call is logged.
TEST_F(EffectParametersTest, RelativeSetsClampIntoTheUnitRange) {
  host.Withhold(IID_AutomationDelegate); // values then apply at once
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  const struct {
    double start;
    double delta;
    double result;
  } cases[] = {{0.9, 0.5, 1.0}, {0.9, -2.0, 0.0}, {0.25, 0.25, 0.5}};
  for (const auto& c : cases) {
    ASSERT_EQ(Effect().SetParameterNormalizedValue("2", c.start), AAX_SUCCESS);
    EXPECT_EQ(Effect().SetParameterNormalizedRelative("2", c.delta), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ(Normalized("2"), c.result) << c.start << " " << c.delta;
  }
  EXPECT_TRUE(host.log.Matching("Automation").empty());
}

// An unknown notification type is ignored. So is a preview notification of 2 bytes. Only the
// 4-byte int32 of 1 switches the preview parameter, and no other parameter changes.
TEST_F(EffectParametersTest, PreviewNotificationSwitchesThePreviewParameterOnly) {
  host.Withhold(IID_AutomationDelegate);
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  const int32_t on = 1;
  const uint8_t shortData[2] = {1, 1};
  EXPECT_EQ(Effect().NotificationReceived(AAX_FourCC('x', 'x', 'x', 'x'), &on, 4), AAX_SUCCESS);
  EXPECT_EQ(Normalized("PreviewID"), 0.0);
  EXPECT_EQ(Effect().NotificationReceived(AAX_FourCC('A', 'S', 'P', 'v'), shortData, 2),
            AAX_SUCCESS);
  EXPECT_EQ(Normalized("PreviewID"), 0.0);
  EXPECT_EQ(Effect().NotificationReceived(AAX_FourCC('A', 'S', 'P', 'v'), &on, 4), AAX_SUCCESS);
  EXPECT_EQ(Normalized("PreviewID"), 1.0);
}

// The query slot answers unimplemented but still zeroes its out value. ResetFieldData zeroes the
// first 5 bytes of the 6-byte block and leaves the last one.
TEST_F(EffectParametersTest, FixedSlotsAndInterfaces) {
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  int32_t out = 9;
  EXPECT_EQ(Effect().QueryParameterInfo("0", 1, &out), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(Effect().ParameterHook("0", 1), AAX_SUCCESS);
  uint8_t block[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(Effect().ResetFieldData(3, block, 5), AAX_SUCCESS);
  EXPECT_EQ(Bytes(block, block + 6), (Bytes{0, 0, 0, 0, 0, 6}));
  uint32_t written = 9;
  // The hooks of the second interface answer fixed results, and the third hook reports 0 bytes
  // written.
  auto& v2 = static_cast<AAX_IACFEffectParameters_V2&>(Effect());
  EXPECT_EQ(v2.EffectHook1(), 0);
  EXPECT_EQ(v2.EffectHook2(0, nullptr, 0), -20009);
  EXPECT_EQ(v2.EffectHook3(0, nullptr, 0, &written), 0);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(v2.EffectHook4(0, nullptr, 0), 0);
  EXPECT_EQ(v2.EffectHook5(), 0);
  EXPECT_EQ(v2.EffectHook6(nullptr, 0), -20009);
  EXPECT_EQ(v2.EffectHook7(), 0);
  EXPECT_EQ(v2.EffectHook8(), 0);

  void* interface = nullptr;
  // The V2 query returns the same object and adds a reference, which the test gives back. No GUI
  // interface is offered, and its out pointer is nulled.
  ASSERT_EQ(Effect().QueryInterface(IID_EffectParameters_V2, &interface), ACF_OK);
  EXPECT_EQ(interface, &v2);
  static_cast<IACFUnknown*>(interface)->Release();
  EXPECT_EQ(Effect().QueryInterface(IID_EffectGUI, &interface), ACFRESULT(0x80000004u));
  EXPECT_EQ(interface, nullptr);
}

// Made outside the fixture, with a reference taken by hand so the final release deletes it.
TEST_F(EffectParametersTest, WithoutMasterBypassTheAnswerIsEmpty) {
  TestEffect* plain = new TestEffect(false);
  plain->InternalAddRef();
  ASSERT_EQ(plain->Initialize(&host), AAX_SUCCESS);
  AAX_CString id("x");
  EXPECT_EQ(plain->GetMasterBypassParameter(&id), AAX_SUCCESS);
  EXPECT_STREQ(id.Get(), "");
  plain->InternalRelease();
}

// A broken transport query makes Initialize catch the exception and return before EffectInit runs.
// A second Initialize on another host passes the EffectInit error through, and Uninitialize still
// returns all of that host's references.
TEST_F(EffectParametersTest, NoExceptionLeavesInitializeAndEffectInitErrorsStopIt) {
  host.Break(IID_Transport); // a successful query without interface throws inside
  EXPECT_EQ(Effect().Initialize(&host), AAX_ERROR_EXCEPTION_CAUGHT);
  EXPECT_EQ(effect->effectInitCalls, 0);

  FakeAAXHost other;
  effect->effectInitResult = AAX_ERROR_NULL_OBJECT;
  EXPECT_EQ(Effect().Initialize(&other), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(Effect().Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(other.OutstandingReferences(), 0);
}

// Detaching the host's reference deletes the effect, so the live-object count drops by exactly
// one. The four unregistrations in the log show the teardown happened.
TEST_F(EffectParametersTest, LastReleaseDeletesTheEffect) {
  const int32_t live = CACFUnknown::GetLiveObjectCount();
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  host.DetachEffect();
  EXPECT_EQ(CACFUnknown::GetLiveObjectCount(), live - 1);
  // The parameters unregistered before the automation proxy went.
  EXPECT_EQ(host.log.Matching("Automation.Unregister").size(), 4u);
}

// The default chunk of the four parameters: the master bypass is left out; the list value is
// an int32, the threshold a double, the preview switch an int32 of 0 or 1.
Bytes ExpectedDefaultChunk(int32_t mode, uint64_t thresholdBits, uint8_t preview) {
  // The chunk starts with a four-byte marker. Each element follows as a type letter, an
  // underscore, the identifier, a NUL and a big-endian value.
  Bytes data = {1, 1, 1, 1, 'l', '_', '0', 0};
  // Mode 1 becomes the bytes 00 00 00 01, most significant byte first.
  for (int i = 3; i >= 0; --i)
    data.push_back(uint8_t(uint32_t(mode) >> (8 * i)));
  for (char b : {'d', '_', '2', '\0'})
    data.push_back(uint8_t(b));
  // The double goes in as its raw bit pattern, also big-endian.
  for (int i = 7; i >= 0; --i)
    data.push_back(uint8_t(thresholdBits >> (8 * i)));
  for (char c : std::string("l_PreviewID"))
    data.push_back(uint8_t(c));
  data.push_back(0);
  // The preview switch is an int32 in which only the lowest byte can be nonzero.
  for (uint8_t b : {uint8_t(0), uint8_t(0), uint8_t(0), preview})
    data.push_back(b);
  return data;
}

// The effect offers one chunk, 'elck'. Index 1 is refused with -20006 and its out ID zeroed.
TEST_F(EffectParametersTest, DefaultChunkStoresEveryParameterButTheMasterBypass) {
  host.Withhold(IID_AutomationDelegate);
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  int32_t chunks = 0;
  AAX_CTypeID chunkID = 0;
  EXPECT_EQ(Effect().GetNumberOfChunks(&chunks), AAX_SUCCESS);
  EXPECT_EQ(chunks, 1);
  EXPECT_EQ(Effect().GetChunkIDFromIndex(0, &chunkID), AAX_SUCCESS);
  EXPECT_EQ(chunkID, AAX_FourCC('e', 'l', 'c', 'k'));
  EXPECT_EQ(Effect().GetChunkIDFromIndex(1, &chunkID), -20006);
  EXPECT_EQ(chunkID, 0u);

  // GetChunk must follow a GetChunkSize of the same state.
  FakeChunkRecord early(64);
  // A GetChunk with no preceding GetChunkSize is refused with -20008.
  EXPECT_EQ(Effect().GetChunk(AAX_FourCC('e', 'l', 'c', 'k'), early.Get()), -20008);

  int32_t size = 5;
  // An unknown chunk ID is refused with -20007 and the size is zeroed. The real size adds up to 4
  // + 8 + 12 + 16 = 40.
  EXPECT_EQ(Effect().GetChunkSize(AAX_FourCC('x', 'x', 'x', 'x'), &size), -20007);
  EXPECT_EQ(size, 0);
  ASSERT_EQ(Effect().GetChunkSize(AAX_FourCC('e', 'l', 'c', 'k'), &size), AAX_SUCCESS);
  EXPECT_EQ(size, 40); // marker, "l_0" + 4, "d_2" + 8, "l_PreviewID" + 4
  FakeChunkRecord record{uint32_t(size)};
  record.Get()->fChunkID = AAX_FourCC('e', 'l', 'c', 'k');
  ASSERT_EQ(Effect().GetChunk(AAX_FourCC('e', 'l', 'c', 'k'), record.Get()), AAX_SUCCESS);
  // The defaults: mode 1, threshold 30.0 and preview off.
  EXPECT_EQ(record.Data(), ExpectedDefaultChunk(1, 0x403E000000000000ull, 0)); // 30.0
  EXPECT_EQ(record.Get()->fVersion, -1);
  EXPECT_STREQ(record.Get()->fName, "Complete Controls State");
  EXPECT_EQ(Effect().GetChunk(AAX_FourCC('x', 'x', 'x', 'x'), record.Get()), -20007);

  AAX_CBoolean equal = false;
  EXPECT_EQ(Effect().CompareActiveChunk(record.Get(), &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);

  // Change everything, compare, restore.
  Effect().SetParameterNormalizedValue("0", 1.0);
  Effect().SetParameterNormalizedValue("2", 0.5);
  Effect().SetParameterNormalizedValue("PreviewID", 1.0);
  Effect().SetParameterNormalizedValue("MasterBypassID", 1.0);
  EXPECT_EQ(Effect().CompareActiveChunk(record.Get(), &equal), AAX_SUCCESS);
  EXPECT_FALSE(equal);
  // Restoring brings mode back to 0.5 (value 1 of 0..2), the threshold to 0.3 and the preview to
  // 0. The bypass keeps 1.0.
  ASSERT_EQ(Effect().SetChunk(AAX_FourCC('e', 'l', 'c', 'k'), record.Get()), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(Normalized("0"), 0.5);
  EXPECT_DOUBLE_EQ(Normalized("2"), 0.3);
  EXPECT_EQ(Normalized("PreviewID"), 0.0);
  EXPECT_EQ(Normalized("MasterBypassID"), 1.0); // not part of the chunk
  EXPECT_EQ(Effect().CompareActiveChunk(record.Get(), &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);

  // A chunk under another ID compares as equal, yet SetChunk refuses it with -20007.
  FakeChunkRecord foreign = FakeChunkRecord::WithData({}, AAX_FourCC('o', 'v', 'C', 'P'));
  equal = false;
  EXPECT_EQ(Effect().CompareActiveChunk(foreign.Get(), &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);
  EXPECT_EQ(Effect().SetChunk(AAX_FourCC('o', 'v', 'C', 'P'), foreign.Get()), -20007);
}

// A chunk whose last value is two bytes short is refused with -333 as a whole. The earlier
// elements are not applied either, and it compares as unequal.
TEST_F(EffectParametersTest, ADamagedChunkChangesNothing) {
  host.Withhold(IID_AutomationDelegate);
  ASSERT_EQ(Effect().Initialize(&host), AAX_SUCCESS);
  Bytes data = ExpectedDefaultChunk(2, 0x4049000000000000ull, 1); // 50.0
  data.resize(data.size() - 2);                                   // the last value cut short
  FakeChunkRecord record = FakeChunkRecord::WithData(data, AAX_FourCC('e', 'l', 'c', 'k'));
  EXPECT_EQ(Effect().SetChunk(AAX_FourCC('e', 'l', 'c', 'k'), record.Get()), -333);
  EXPECT_DOUBLE_EQ(Normalized("0"), 0.5);
  EXPECT_DOUBLE_EQ(Normalized("2"), 0.3);
  AAX_CBoolean equal = true;
  EXPECT_EQ(Effect().CompareActiveChunk(record.Get(), &equal), AAX_SUCCESS);
  EXPECT_FALSE(equal);

  // A chunk that stores only some parameters leaves the others as they are.
  const Bytes partial = {1, 1, 1, 1, 'l', '_', '0', 0, 0, 0, 0, 2};
  FakeChunkRecord some = FakeChunkRecord::WithData(partial, AAX_FourCC('e', 'l', 'c', 'k'));
  EXPECT_EQ(Effect().SetChunk(AAX_FourCC('e', 'l', 'c', 'k'), some.Get()), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(Normalized("0"), 1.0);
  EXPECT_DOUBLE_EQ(Normalized("2"), 0.3);
}

} // namespace

namespace {

// A taper that fails the way the library signals a missing host interface.
class ThrowingTaper : public AAX_ITaperDelegate<double> {
public:
  // The armed flag is static, so clones the parameter makes obey the same switch.
  ThrowingTaper* Clone() const override { return new ThrowingTaper(*this); }
  double GetMaximumValue() const override { return 1.0; }
  double GetMinimumValue() const override { return 0.0; }
  double ConstrainRealValue(double value) const override { return value; }
  // Once armed, both conversions throw the library's missing-interface value instead of
  // converting.
  double NormalizedToReal(double normalized) const override {
    if (armed)
      throw AAX_ERROR_MISSING_INTERFACE_THROWN;
    return normalized;
  }
  double RealToNormalized(double real) const override {
    if (armed)
      throw AAX_ERROR_MISSING_INTERFACE_THROWN;
    return real;
  }
  static bool armed;
};
// Starts disarmed, so Initialize can build the parameter and its default of 0.5.
bool ThrowingTaper::armed = false;

class EffectWithThrowingTaper : public AAX_CEffectParameters {
public:
  // The display delegate gets a null controller, so this effect needs no VST3 side.
  AAX_Result EffectInit() override {
    Parameters().AddParameter(
        new AAX_CParameter<double>("t", AAX_CString("T"), ThrowingTaper(),
                                   AAXWrapperDisplayDelegate<double>(nullptr, 0), true, 0.5));
    return AAX_SUCCESS;
  }
};

// Every value call that reaches the armed taper answers AAX_ERROR_EXCEPTION_CAUGHT instead of
// letting the throw out. The flag is reset before the release so the static does not carry into
// other tests.
TEST(EffectParametersExceptions, NoExceptionReachesTheHost) {
  FakeAAXHost host;
  auto* effect = new EffectWithThrowingTaper;
  effect->InternalAddRef();
  ASSERT_EQ(effect->Initialize(&host), AAX_SUCCESS);
  ThrowingTaper::armed = true;
  double value = 0;
  AAX_CString text;
  EXPECT_EQ(effect->GetParameterNormalizedValue("t", &value), AAX_ERROR_EXCEPTION_CAUGHT);
  EXPECT_EQ(effect->SetParameterNormalizedValue("t", 0.2), AAX_ERROR_EXCEPTION_CAUGHT);
  EXPECT_EQ(effect->SetParameterNormalizedRelative("t", 0.2), AAX_ERROR_EXCEPTION_CAUGHT);
  EXPECT_EQ(effect->UpdateParameterNormalizedValue("t", 0.2, 0), AAX_ERROR_EXCEPTION_CAUGHT);
  EXPECT_EQ(effect->GetParameterDefaultNormalizedValue("t", &value), AAX_ERROR_EXCEPTION_CAUGHT);
  EXPECT_EQ(effect->GetParameterStringFromValue("t", 0.2, &text, 8), AAX_ERROR_EXCEPTION_CAUGHT);
  ThrowingTaper::armed = false;
  effect->InternalRelease();
  EXPECT_EQ(host.OutstandingReferences(), 0);
}

} // namespace

namespace {

// A parameter that answers the typed getters and setters a test chooses (the library's own
// parameters answer one type each), so that the order in which the default chunk tries the
// types shows. Each type answers a value of its own; the setters only record their call.
class ManyTypedParameter : public AAX_CParameter<int> {
public:
  // Bit flags, one per typed accessor; kAll is 1 + 2 + 4 + 8 + 16 = 31.
  enum Answers { kFloat = 1, kInt32 = 2, kBool = 4, kDouble = 8, kString = 16, kAll = 31 };

  // The int range 0..10 and default 7 only build the base. The overridden accessors answer instead
  // of it.
  ManyTypedParameter(int answers)
      : AAX_CParameter<int>("p", AAX_CString("P"), AAX_CLinearTaperDelegate<int, 1>(0, 10),
                            AAX_CStringDisplayDelegate<int>({}), true, 7),
        mAnswers(answers) {}

  // Each type answers its own value: float 0.25, int32 7, bool true, double 0.75, string "seven".
  // That makes the stored element show which getter won.
  bool GetValueAsFloat(float* v) const override { return Answer(kFloat, v, 0.25f); }
  bool GetValueAsInt32(int32_t* v) const override { return Answer(kInt32, v, 7); }
  bool GetValueAsBool(bool* v) const override { return Answer(kBool, v, true); }
  bool GetValueAsDouble(double* v) const override { return Answer(kDouble, v, 0.75); }
  bool GetValueAsString(AAX_IString* v) const override {
    if (!(mAnswers & kString))
      return false;
    v->Set("seven");
    return true;
  }
  // A setter whose type is not answered refuses. An answered one records "type value", for example
  // "float 0.25".
  bool SetValueWithFloat(float v) override { return Record(kFloat, "float", v); }
  bool SetValueWithInt32(int32_t v) override { return Record(kInt32, "int32", v); }
  bool SetValueWithBool(bool v) override { return Record(kBool, "bool", v); }
  bool SetValueWithDouble(double v) override { return Record(kDouble, "double", v); }
  bool SetValueWithString(const AAX_IString& v) override {
    if (!(mAnswers & kString))
      return false;
    sets.push_back(std::string("string ") + v.Get());
    return true;
  }

  Calls sets;

private:
  // On refusal, out is left untouched and false is returned.
  template <class T> bool Answer(int type, T* out, T value) const {
    if (!(mAnswers & type))
      return false;
    *out = value;
    return true;
  }
  template <class T> bool Record(int type, const char* name, T value) {
    if (!(mAnswers & type))
      return false;
    std::ostringstream text;
    text << name << " " << value;
    sets.push_back(text.str());
    return true;
  }

  int mAnswers;
};

class ManyTypedEffect : public AAX_CEffectParameters {
public:
  // The parameter is created here so the test keeps a pointer to its recorded sets. The registry
  // takes it in EffectInit.
  explicit ManyTypedEffect(int answers) : parameter(new ManyTypedParameter(answers)) {}
  AAX_Result EffectInit() override {
    Parameters().AddParameter(parameter);
    return AAX_SUCCESS;
  }
  ManyTypedParameter* parameter; // owned by the registry
};

// The ID of the default chunk that GetChunk, SetChunk and CompareActiveChunk work on.
constexpr AAX_CTypeID kElck = AAX_FourCC('e', 'l', 'c', 'k');

// A default chunk holding what parser holds.
FakeChunkRecord RecordOf(const AAX_CChunkDataParser& parser) {
  // Sized from the parser so GetChunkData fills the record exactly.
  FakeChunkRecord record{uint32_t(parser.GetChunkDataSize())};
  record.Get()->fChunkID = kElck;
  EXPECT_EQ(parser.GetChunkData(record.Get()), AAX_SUCCESS);
  return record;
}

// The effect, initialised on a host without automation, released at the end of the test.
struct ManyTypedSession {
  // The session holds its own reference and withholds automation, so restores apply at once. The
  // destructor body runs before the host member is destroyed, so the effect lets go while its host
  // still exists.
  explicit ManyTypedSession(int answers) : effect(new ManyTypedEffect(answers)) {
    effect->InternalAddRef();
    host.Withhold(IID_AutomationDelegate);
    EXPECT_EQ(effect->Initialize(&host), AAX_SUCCESS);
  }
  ~ManyTypedSession() { effect->InternalRelease(); }
  FakeAAXHost host;
  ManyTypedEffect* effect;
};

// The first getter that answers, in the order float, int32, bool, double, string, decides
// how the value is stored: floats and doubles as "d_", int32s and bools as "l_".
TEST(DefaultChunkTypes, TheFirstTypedGetterThatAnswersDecidesTheStoredValue) {
  using P = ManyTypedParameter;
  // Float answers first and is stored as "d 0.25". Without float, int32 gives "l 7". Bool alone of
  // the first three gives "l 1". String alone gives "r seven". No answer stores nothing.
  const struct {
    int answers;
    const char* expected; // tag and value of the stored element; empty when none is stored
  } cases[] = {
      {P::kAll, "d 0.25"},
      {P::kInt32 | P::kBool | P::kDouble | P::kString, "l 7"},
      {P::kBool | P::kDouble | P::kString, "l 1"},
      {P::kDouble | P::kString, "d 0.75"},
      {P::kString, "r seven"},
      {0, ""},
  };
  // Each case gets a fresh effect. It sizes, writes and parses the chunk, then looks for the
  // element under each tag.
  for (const auto& c : cases) {
    ManyTypedSession session(c.answers);
    int32_t size = 0;
    ASSERT_EQ(session.effect->GetChunkSize(kElck, &size), AAX_SUCCESS);
    FakeChunkRecord record{uint32_t(size)};
    ASSERT_EQ(session.effect->GetChunk(kElck, record.Get()), AAX_SUCCESS);
    AAX_CChunkDataParser stored;
    ASSERT_EQ(stored.LoadChunk(record.Get()), AAX_SUCCESS);
    double d = 0;
    int32_t l = 0;
    AAX_CString r;
    std::ostringstream found;
    if (stored.FindDouble("p", &d))
      found << "d " << d;
    else if (stored.FindInt32("p", &l))
      found << "l " << l;
    else if (stored.FindString("p", &r))
      found << "r " << r.Get();
    EXPECT_EQ(found.str(), c.expected) << c.answers;
  }
}

// Restoring and comparing read the stored value in the parameter's own type, the one it is
// stored under: a stored value of another type is neither applied nor equal.
TEST(DefaultChunkTypes, RestoreAndCompareUseTheParametersOwnType) {
  using P = ManyTypedParameter;
  // Three chunks, each holding "p" under one tag only.
  AAX_CChunkDataParser asDouble, asInt, asString;
  asDouble.AddDouble("p", 0.25);
  asInt.AddInt32("p", 1);
  asString.AddString("p", AAX_CString("seven"));
  // Example: int32 and bool with int32 1 stored calls the int32 setter with 1. The int32 getter
  // still answers 7, so the comparison is unequal. Bool and double against the same chunk compare
  // equal, because true reads as 1.
  const struct {
    int answers;
    const AAX_CChunkDataParser& chunk;
    Calls sets;
    bool equal;
  } cases[] = {
      {P::kAll, asDouble, {"float 0.25"}, true},
      {P::kAll, asInt, {}, false},
      {P::kInt32 | P::kBool, asInt, {"int32 1"}, false},
      {P::kBool | P::kDouble, asInt, {"bool 1"}, true},
      {P::kBool | P::kDouble, asDouble, {}, false},
      {P::kDouble | P::kString, asDouble, {"double 0.25"}, false},
      {P::kString, asString, {"string seven"}, true},
      {P::kString, asDouble, {}, false},
  };
  for (const auto& c : cases) {
    ManyTypedSession session(c.answers);
    FakeChunkRecord record = RecordOf(c.chunk);
    // Starts opposite to the expected answer, so an out value left unwritten fails the check.
    AAX_CBoolean equal = !c.equal;
    // Comparing runs before SetChunk, so the getters still answer their fixed values.
    EXPECT_EQ(session.effect->CompareActiveChunk(record.Get(), &equal), AAX_SUCCESS);
    EXPECT_EQ(bool(equal), c.equal) << c.answers;
    EXPECT_EQ(session.effect->SetChunk(kElck, record.Get()), AAX_SUCCESS);
    EXPECT_EQ(session.effect->parameter->sets, c.sets) << c.answers;
  }
}

} // namespace
