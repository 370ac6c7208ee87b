/*
 * Answers the host's effect-parameter calls by finding parameters in mParameterManager by
 * identifier or index and reading, setting or describing them, mostly inside AAX_CatchAll so that
 * a thrown exception becomes a result code. Initialize builds the controller, automation delegate
 * and transport from the host, wires them into the parameter manager and the packet dispatcher,
 * runs EffectInit and then records the master bypass as excluded from saved state.
 * ReleaseHostObjects undoes this in the opposite order, and it runs from Uninitialize and from a
 * repeated Initialize. Saved state is one chunk whose parser, mChunkParser, is shared.
 * GetChunkSize builds it and records mChunkSize, GetChunk rebuilds it and needs that size
 * unchanged, and SetChunk and CompareActiveChunk load a chunk into the same parser before applying
 * or comparing each parameter's value in its own type.
 */
#include "aax/library/AAX_CEffectParameters.h"

#include "aax/library/AAX_CatchAll.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace {
// GetMasterBypassParameter reports this identifier only while a parameter is registered under it.
const char* const kMasterBypassID = "MasterBypassID";
// The parameter that the preview notification switches in NotificationReceived.
const char* const kPreviewParameterID = "PreviewID";
// Written into each chunk's fName by GetChunk, cut short if it does not fit.
const char* const kDefaultChunkName = "Complete Controls State";
// GetParameterNameOfLength searches at most this many characters of a shortened name.
constexpr size_t kShortenedNameCapacity = 255;

// The pieces of a text between newline characters, in order.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    // With no newline left, end is npos and the substr below takes the rest of the text, which
    // ends the loop.
    const size_t end = text.find('\n', start);
    pieces.push_back(
        text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      return pieces;
    // Starts after the newline, so "ab\n" gives {"ab", ""} and an empty text gives {""}.
    start = end + 1;
  }
}

// The getters that look a parameter up and read one value of it into out: an unknown
// identifier is reported before a missing out.
template <typename T, typename Read>
AAX_Result ReadParameter(const AAX_CParamRegistry& registry, AAX_CParamID id, T* out, Read read) {
  const AAX_IParameter* parameter = registry.GetParameterByID(id);
  if (!parameter)
    return AAX_ERROR_UNKNOWN_PARAMETER;
  if (!out)
    return AAX_ERROR_NULL_OBJECT;
  *out = read(*parameter);
  return AAX_SUCCESS;
}

// The calls that look a parameter up and act on it, with what it throws caught.
template <typename Act>
AAX_Result ActOnParameter(AAX_CParamRegistry& registry, AAX_CParamID id, Act act) {
  // Whatever the lookup or act throws becomes the result code that AAX_CatchAll returns, and act
  // runs only for a parameter that was found.
  return AAX_CatchAll([&]() -> AAX_Result {
    AAX_IParameter* parameter = registry.GetParameterByID(id);
    if (!parameter)
      return AAX_ERROR_UNKNOWN_PARAMETER;
    act(*parameter);
    return AAX_SUCCESS;
  });
}

// A parameter's value in the type of the first typed getter that answers, tried in the order
// float, int32, bool, double, string: the type the default chunk stores it under. Nothing
// (monostate) for a parameter that answers none of them.
using TypedValue = std::variant<std::monostate, float, int32_t, bool, double, AAX_CString>;

// Each getter gets a fresh zeroed local, and only a getter that returns true decides the type. A
// parameter that answers both float and bool is stored as a float.
TypedValue ReadTypedValue(const AAX_IParameter& parameter) {
  if (float value = 0; parameter.GetValueAsFloat(&value))
    return value;
  if (int32_t value = 0; parameter.GetValueAsInt32(&value))
    return value;
  if (bool value = false; parameter.GetValueAsBool(&value))
    return value;
  if (double value = 0; parameter.GetValueAsDouble(&value))
    return value;
  if (AAX_CString value; parameter.GetValueAsString(&value))
    return value;
  return std::monostate{};
}

// Merges the lambdas given to std::visit into one visitor with an operator() for each alternative.
template <class... Cases> struct Overloaded : Cases... { using Cases::operator()...; };
// Lets Overloaded{...} take its base types from the lambdas it is built from.
template <class... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

// Appends the value under id: floats and doubles as doubles, int32s and bools as int32s.
void StoreTypedValue(AAX_CChunkDataParser& parser, const char* id, const TypedValue& value) {
  // A monostate appends nothing, so a parameter with no typed value is absent from the chunk. A
  // bool true is stored as the int32 1.
  std::visit(Overloaded{[](std::monostate) {}, [&](float v) { parser.AddDouble(id, v); },
                        [&](int32_t v) { parser.AddInt32(id, v); },
                        [&](bool v) { parser.AddInt32(id, v ? 1 : 0); },
                        [&](double v) { parser.AddDouble(id, v); },
                        [&](const AAX_CString& v) { parser.AddString(id, v); }},
             value);
}

// Sets the parameter to the value the parser stores for it in the type of current (the
// parameter's own); a parameter without such a stored value keeps its own.
void ApplyStoredValue(AAX_CChunkDataParser& parser, AAX_IParameter& parameter,
                      const TypedValue& current) {
  const char* id = parameter.Identifier();
  double storedDouble = 0;
  int32_t storedInt = 0;
  AAX_CString storedString;
  // Only the lookup for current's type is tried. A float parameter asks the parser for a double
  // under its identifier and nothing else.
  std::visit(Overloaded{[](std::monostate) {},
                        [&](float) {
                          // Narrowing back to float is exact for a value that was stored from a
                          // float.
                          if (parser.FindDouble(id, &storedDouble))
                            parameter.SetValueWithFloat(float(storedDouble));
                        },
                        [&](int32_t) {
                          if (parser.FindInt32(id, &storedInt))
                            parameter.SetValueWithInt32(storedInt);
                        },
                        [&](bool) {
                          // Any nonzero stored int32 counts as true, so a stored 5 sets the
                          // parameter to true.
                          if (parser.FindInt32(id, &storedInt))
                            parameter.SetValueWithBool(storedInt != 0);
                        },
                        [&](double) {
                          if (parser.FindDouble(id, &storedDouble))
                            parameter.SetValueWithDouble(storedDouble);
                        },
                        [&](const AAX_CString&) {
                          if (parser.FindString(id, &storedString))
                            parameter.SetValueWithString(storedString);
                        }},
             current);
}

// Values compare exactly: the chunk stores each value in its own type (floats as doubles,
// which hold them exactly), so a chunk made from the current state matches it bit for bit.
// A value stored under another type, or missing, does not match; a parameter of no storable
// type is not part of the chunk.
bool MatchesStoredValue(AAX_CChunkDataParser& parser, const char* id, const TypedValue& current) {
  double storedDouble = 0;
  int32_t storedInt = 0;
  AAX_CString storedString;
  return std::visit(
      Overloaded{
          [](std::monostate) { return true; },
          [&](float v) {
            return parser.FindDouble(id, &storedDouble) && storedDouble == double(v);
          },
          [&](int32_t v) { return parser.FindInt32(id, &storedInt) && storedInt == v; },
          [&](bool v) { return parser.FindInt32(id, &storedInt) && (storedInt != 0) == v; },
          [&](double v) { return parser.FindDouble(id, &storedDouble) && storedDouble == v; },
          [&](const AAX_CString& v) {
            return parser.FindString(id, &storedString) && storedString == v;
          }},
      current);
}
} // namespace

AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters() {
  // The parameters unregister from the automation delegate as they go, so they must go while
  // it still exists.
  mParameterManager.RemoveAllParameters();
  // Leaves the dispatcher with neither a controller nor this object before the members it pointed
  // at are destroyed.
  mPacketDispatcher.Initialize(nullptr, nullptr);
}

ACFRESULT AAX_CEffectParameters::InterfaceQuery(const acfIID& iid, void** out) {
  // A null out fails before the identifier is looked at.
  if (!out)
    return ACF_E_POINTER;
  // Both interface identifiers hand out the same V2 pointer, and AddRef counts the reference that
  // the caller now holds. Any other identifier goes to the base query.
  if (iid == IID_EffectParameters || iid == IID_EffectParameters_V2) {
    *out = static_cast<AAX_IACFEffectParameters_V2*>(this);
    AddRef();
    return ACF_OK;
  }
  return CACFUnknown::InternalQueryInterface(iid, out);
}

void AAX_CEffectParameters::ReleaseHostObjects() {
  // Parameters are removed while the automation delegate still exists, because they unregister
  // from it as they go. The delegate is detached next and destroyed last.
  mParameterManager.RemoveAllParameters();
  mParameterManager.SetAutomationDelegate(nullptr);
  // The dispatcher stops pointing at the controller before the controller is destroyed on the next
  // line.
  mPacketDispatcher.Initialize(nullptr, this);
  mController.reset();
  mAutomationDelegate.reset();
  mTransport.reset();
}

AAX_Result AAX_CEffectParameters::Initialize(IACFUnknown* host) {
  return AAX_CatchAll([&]() -> AAX_Result {
    // Initialised before: undone first (a subclass undoes its own part), then made anew.
    if (mController || mAutomationDelegate || mTransport)
      Uninitialize();
    // The controller, automation delegate and transport are each built from the same host object.
    mController = std::make_unique<AAX_VController>(host);
    mAutomationDelegate = std::make_unique<AAX_VAutomationDelegate>(host);
    mTransport = std::make_unique<AAX_VTransport>(host);
    // Without the host's automation the parameters apply their values at once; attached to
    // a proxy that reaches nothing they would never change.
    mParameterManager.SetAutomationDelegate(
        mAutomationDelegate->HasHostInterface() ? mAutomationDelegate.get() : nullptr);
    // The dispatcher is wired before EffectInit, so the controller is reachable during it.
    mPacketDispatcher.Initialize(mController.get(), this);

    const AAX_Result result = EffectInit();
    // A failing EffectInit returns before the bypass and count are recorded, and the host objects
    // stay in place.
    if (result != AAX_SUCCESS)
      return result;
    AAX_CString masterBypass;
    // With no bypass parameter registered the identifier is empty, and that empty identifier goes
    // into the excluded set.
    GetMasterBypassParameter(&masterBypass);
    mFilteredParameters.insert(masterBypass.StdString());
    int32_t count = 0;
    GetNumberOfParameters(&count);
    // For example, 10 parameters with the bypass and one other excluded identifier give 8 chunked
    // parameters. A count of 0 leaves the earlier value in place.
    if (count > 0)
      mNumChunkedParameters = count - int32_t(mFilteredParameters.size());
    return result;
  });
}

AAX_Result AAX_CEffectParameters::Uninitialize() {
  return AAX_CatchAll([&] {
    // AAX_CatchAll turns anything thrown while releasing into the result code.
    ReleaseHostObjects();
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::NotificationReceived(AAX_CTypeID type, const void* data,
                                                       uint32_t size) {
  return AAX_CatchAll([&] {
    AAX_IParameter* preview = mParameterManager.GetParameterByID(kPreviewParameterID);
    // The switch is the first 32-bit word of the data; shorter data switches nothing.
    if (type == kPreviewNotification && preview && data && size >= sizeof(int32_t)) {
      int32_t word = 0;
      // Copying the word avoids reading through a possibly unaligned int32 pointer.
      std::memcpy(&word, data, sizeof word);
      preview->SetValueWithBool(word != 0);
    }
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const {
  if (!count)
    return AAX_ERROR_NULL_OBJECT;
  *count = mParameterManager.NumParameters();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_IString* id) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    if (!id)
      return AAX_ERROR_NULL_OBJECT;
    // An empty identifier means the plug-in has no master bypass.
    id->Set(mParameterManager.GetParameterByID(kMasterBypassID) ? kMasterBypassID : "");
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID id,
                                                            AAX_CBoolean* automatable) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    if (!automatable)
      return AAX_ERROR_NULL_OBJECT;
    *automatable = false;
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter)
      return AAX_ERROR_UNKNOWN_PARAMETER;
    *automatable = parameter->Automatable();
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter)
      return AAX_ERROR_UNKNOWN_PARAMETER;
    // The checks run in order: unknown identifier, then negative count, then null steps. A null
    // steps with a negative count therefore reports the negative count.
    const int32_t count = parameter->GetNumberOfSteps();
    if (count < 0)
      return AAX_ERROR_NEGATIVE_STEP_COUNT;
    if (!steps)
      return AAX_ERROR_NULL_OBJECT;
    *steps = count;
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, AAX_IString* name) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    if (!name)
      return AAX_ERROR_NULL_OBJECT;
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    // An unknown identifier yields an empty name and success.
    name->Set(parameter ? parameter->Name().Get() : "");
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength(AAX_CParamID id, AAX_IString* name,
                                                           int32_t length) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    // A null name reports a string conversion error, not a null object.
    if (!name)
      return AAX_ERROR_STRING_CONVERSION;
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter) {
      name->Set("");
      return AAX_SUCCESS;
    }
    const std::string& shortened = parameter->ShortenedName(length).StdString();
    const std::string kept = shortened.substr(0, kShortenedNameCapacity);
    // An empty shortened name leaves name as it was.
    if (kept.empty())
      return AAX_SUCCESS;
    // The longest newline-separated piece that fits; the first of each length wins.
    size_t best = 0;
    // For "Frequency\nFreq\nF" and length 5 the pieces are 9, 4 and 1 long. "Freq" is the longest
    // that fits, so name becomes "Freq"; for length 2 it would be "F". Empty pieces never win.
    for (const std::string& piece : SplitLines(kept)) {
      // The 64-bit compare keeps a negative length from matching any piece.
      if (piece.size() > best && int64_t(piece.size()) <= int64_t(length)) {
        name->Set(piece.c_str());
        best = piece.size();
      }
    }
    if (best > 0)
      return AAX_SUCCESS;
    // No piece fits, so the whole shortened name is cut to length, possibly across a newline:
    // "Frequency" at length 3 gives "Fre". A length below 1 gives "".
    name->Set(length < 1 ? "" : shortened.substr(0, size_t(length)).c_str());
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id,
                                                                     double* value) const {
  return AAX_CatchAll([&] {
    return ReadParameter(mParameterManager, id, value,
                         [](const AAX_IParameter& p) { return p.GetNormalizedDefaultValue(); });
  });
}

AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalizedValue(AAX_CParamID id,
                                                                     double value) {
  return ActOnParameter(mParameterManager, id,
                        [&](AAX_IParameter& p) { p.SetNormalizedDefaultValue(value); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID id, int32_t* type) const {
  // Unlike the normalised-value getters, these two call ReadParameter without AAX_CatchAll.
  return ReadParameter(mParameterManager, id, type,
                       [](const AAX_IParameter& p) { return p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterHostAttribute(AAX_CParamID id,
                                                            int32_t* attribute) const {
  return ReadParameter(mParameterManager, id, attribute,
                       [](const AAX_IParameter& p) { return p.GetHostAttribute(); });
}

AAX_Result AAX_CEffectParameters::GetParameter(AAX_CParamID id, AAX_IParameter** parameter) {
  if (!parameter)
    return AAX_ERROR_NULL_OBJECT;
  *parameter = mParameterManager.GetParameterByID(id);
  // An unknown identifier leaves a null pointer in *parameter.
  return *parameter ? AAX_SUCCESS : AAX_ERROR_UNKNOWN_PARAMETER;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID id, int32_t* index) const {
  if (!index)
    return AAX_ERROR_NULL_OBJECT;
  *index = mParameterManager.GetParameterIndex(id);
  // The manager's negative index marks an unknown identifier.
  return *index >= 0 ? AAX_SUCCESS : AAX_ERROR_UNKNOWN_PARAMETER;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_IString* id) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    if (!id)
      return AAX_ERROR_NULL_OBJECT;
    const AAX_IParameter* parameter = mParameterManager.GetParameterByIndex(index);
    // An index with no parameter yields an empty identifier as well as the error.
    id->Set(parameter ? parameter->Identifier() : "");
    return parameter ? AAX_SUCCESS : AAX_ERROR_UNKNOWN_PARAMETER;
  });
}

AAX_Result AAX_CEffectParameters::QueryParameterInfo(AAX_CParamID, int32_t, int32_t* value) const {
  // Answers no query: value is zeroed and the call reports that it is not implemented.
  if (value)
    *value = 0;
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID id, double* value,
                                                              const AAX_IString& text) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter)
      return AAX_ERROR_UNKNOWN_PARAMETER;
    double normalized = 0.0;
    // A failed parse is reported before a null value is, and value is left unchanged.
    if (!parameter->GetNormalizedValueFromString(AAX_CString(text), &normalized))
      return AAX_ERROR_STRING_CONVERSION;
    if (!value)
      return AAX_ERROR_NULL_OBJECT;
    *value = normalized;
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID id, double value,
                                                              AAX_IString* text,
                                                              int32_t maxLength) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter)
      return AAX_ERROR_UNKNOWN_PARAMETER;
    AAX_CString converted;
    // value is a normalised value. A conversion failure is reported before a null text is.
    if (!parameter->GetStringFromNormalizedValueOfLength(value, maxLength, converted))
      return AAX_ERROR_STRING_CONVERSION;
    if (!text)
      return AAX_ERROR_NULL_OBJECT;
    text->Set(converted.Get());
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID id, AAX_IString* text,
                                                          int32_t maxLength) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter)
      return AAX_ERROR_UNKNOWN_PARAMETER;
    if (!text)
      return AAX_ERROR_NULL_OBJECT;
    AAX_CString converted;
    // Whatever converted holds after the call is returned, because the call's own return value is
    // not checked.
    parameter->GetValueStringOfLength(maxLength, &converted);
    text->Set(converted.Get());
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id,
                                                              double* value) const {
  return AAX_CatchAll([&] {
    return ReadParameter(mParameterManager, id, value,
                         [](const AAX_IParameter& p) { return p.GetNormalizedValue(); });
  });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double value) {
  return ActOnParameter(mParameterManager, id,
                        [&](AAX_IParameter& p) { p.SetNormalizedValue(value); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative(AAX_CParamID id, double delta) {
  return AAX_CatchAll([&]() -> AAX_Result {
    double current = 0.0;
    // Errors from reading the current value, including an unknown identifier, are returned as they
    // are.
    const AAX_Result result = GetParameterNormalizedValue(id, &current);
    if (result != AAX_SUCCESS)
      return result;
    // Clamped to the normalised range, so 0.9 plus 0.25 sets 1.0.
    return SetParameterNormalizedValue(id, std::clamp(current + delta, 0.0, 1.0));
  });
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID id) {
  return ActOnParameter(mParameterManager, id, [&](AAX_IParameter& p) { p.Touch(); });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID id) {
  return ActOnParameter(mParameterManager, id, [&](AAX_IParameter& p) { p.Release(); });
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                                                 int32_t) {
  return AAX_CatchAll([&]() -> AAX_Result {
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter)
      return AAX_ERROR_UNKNOWN_PARAMETER;
    // The third argument is ignored. The value goes through UpdateNormalizedValue, not
    // SetNormalizedValue.
    parameter->UpdateNormalizedValue(value);
    const AAX_Result result = mPacketDispatcher.SetDirty(id, true);
    // The counter is raised even when SetDirty fails, and SetDirty's result is what the call
    // returns.
    IncrementUpdateCounter();
    return result;
  });
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative(AAX_CParamID id, double delta) {
  return AAX_CatchAll([&]() -> AAX_Result {
    double current = 0.0;
    const AAX_Result result = GetParameterNormalizedValue(id, &current);
    if (result != AAX_SUCCESS)
      return result;
    // The same clamped sum as SetParameterNormalizedRelative, but taking the update path.
    return UpdateParameterNormalizedValue(id, std::clamp(current + delta, 0.0, 1.0), 0);
  });
}

AAX_Result AAX_CEffectParameters::DispatchParameterPackets() {
  return AAX_CatchAll([&] { return mPacketDispatcher.Dispatch(); });
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size) const {
  // Zeroes size bytes of any field, whatever its index.
  if (data)
    std::memset(data, 0, size);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const {
  if (!count)
    return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const {
  if (!chunkID)
    return AAX_ERROR_NULL_OBJECT;
  // Any index but 0 is rejected, and the output is zeroed.
  if (index != 0) {
    *chunkID = 0;
    return AAX_ERROR_CHUNK_INDEX;
  }
  *chunkID = kDefaultChunkID;
  return AAX_SUCCESS;
}

void AAX_CEffectParameters::AddChunkExcludedParameter(AAX_CParamID id) {
  // A null identifier is ignored. Exclusions added after Initialize do not change
  // mNumChunkedParameters.
  if (id)
    mFilteredParameters.insert(id);
}

bool AAX_CEffectParameters::IsChunkExcluded(AAX_CParamID id) const {
  return mFilteredParameters.count(id) != 0;
}

// Every parameter not excluded, by the first typed getter that answers.
void AAX_CEffectParameters::BuildChunkData() const {
  // Cleared first, so each build holds only the current values and not a chunk loaded earlier.
  mChunkParser.Clear();
  for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i) {
    const AAX_IParameter* parameter = mParameterManager.GetParameterByIndex(i);
    // Relies on every index below NumParameters returning a parameter.
    const char* id = parameter->Identifier();
    if (!IsChunkExcluded(id))
      StoreTypedValue(mChunkParser, id, ReadTypedValue(*parameter));
  }
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID chunkID, int32_t* size) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    if (!size)
      return AAX_ERROR_NULL_OBJECT;
    if (chunkID != kDefaultChunkID) {
      *size = 0;
      return AAX_ERROR_CHUNK_ID;
    }
    BuildChunkData();
    // Kept for GetChunk, which accepts its rebuilt chunk only at this same size.
    mChunkSize = mChunkParser.GetChunkDataSize();
    if (mChunkSize < 0)
      return AAX_ERROR_CHUNK_SIZE;
    *size = mChunkSize;
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    if (chunkID != kDefaultChunkID)
      return AAX_ERROR_CHUNK_ID;
    if (!chunk)
      return AAX_ERROR_NULL_OBJECT;
    BuildChunkData();
    // The host sized the record by GetChunkSize: a state that changed since does not fit.
    const int32_t size = mChunkParser.GetChunkDataSize();
    // Also rejects an empty chunk. If GetChunkSize was not called first, mChunkSize holds whatever
    // size was recorded last.
    if (size != mChunkSize || size == 0)
      return AAX_ERROR_CHUNK_SIZE;
    chunk->fVersion = mChunkParser.ChunkVersion();
    // Zeroing first and copying at most one byte less than fName keeps the name null-terminated.
    std::memset(chunk->fName, 0, sizeof chunk->fName);
    std::strncpy(chunk->fName, kDefaultChunkName, sizeof chunk->fName - 1);
    return mChunkParser.GetChunkData(chunk);
  });
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) {
  return AAX_CatchAll([&]() -> AAX_Result {
    if (chunkID != kDefaultChunkID)
      return AAX_ERROR_CHUNK_ID;
    if (!chunk)
      return AAX_ERROR_NULL_OBJECT;
    // LoadChunk replaces whatever the shared parser held, including a chunk built by GetChunkSize.
    const AAX_Result loaded = mChunkParser.LoadChunk(chunk);
    if (loaded != AAX_SUCCESS)
      return loaded; // a damaged chunk changes nothing
    for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i) {
      AAX_IParameter* parameter = mParameterManager.GetParameterByIndex(i);
      if (!IsChunkExcluded(parameter->Identifier()))
        ApplyStoredValue(mChunkParser, *parameter, ReadTypedValue(*parameter));
    }
    return AAX_SUCCESS;
  });
}

bool AAX_CEffectParameters::ParameterMatchesChunk(const AAX_IParameter& parameter) const {
  // Compares against whatever mChunkParser last loaded or built.
  return MatchesStoredValue(mChunkParser, parameter.Identifier(), ReadTypedValue(parameter));
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                                     AAX_CBoolean* equal) const {
  return AAX_CatchAll([&]() -> AAX_Result {
    if (!chunk || !equal)
      return AAX_ERROR_NULL_OBJECT;
    if (chunk->fChunkID != kDefaultChunkID) {
      *equal = true;
      return AAX_SUCCESS;
    }
    if (mChunkParser.LoadChunk(chunk) != AAX_SUCCESS) {
      *equal = false;
      return AAX_SUCCESS;
    }
    bool allMatch = true;
    // The loop stops at the first excluded-free parameter that differs.
    for (int32_t i = 0; i < mParameterManager.NumParameters() && allMatch; ++i) {
      const AAX_IParameter* parameter = mParameterManager.GetParameterByIndex(i);
      if (!IsChunkExcluded(parameter->Identifier()))
        allMatch = ParameterMatchesChunk(*parameter);
    }
    *equal = allMatch;
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectParameters::GetUpdateCounter(int32_t* counter) const {
  // A negative counter leaves *counter unchanged, and the call succeeds even with a null counter.
  if (counter && mNumPlugInChanges >= 0)
    *counter = mNumPlugInChanges;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::EffectHook3(uint32_t, void*, uint32_t, uint32_t* written) const {
  // Reports that nothing was written, whatever the arguments.
  if (written)
    *written = 0;
  return AAX_SUCCESS;
}
