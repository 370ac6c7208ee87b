// The parameter road: which controller parameters the host sees, their values in both
// directions, and their names, labels and display texts.
#include "public.sdk/source/vst/vst2wrapper/vst2wrapper.h"

#include "public.sdk/source/vst/utility/stringconvert.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {

// Row width of the flat controller table, so a controller sits at channel * 130 + controller; for
// example, channel 2, controller 7 lands at 267. It must match the same constant in
// vst2wrapperprocess.cpp.
constexpr int32 kMidiControllersPerChannel = kPitchBend + 1; // 0-127, aftertouch, pitch bend
constexpr int32 kMidiChannels = 16;

std::string utf8(const String128 text) {
  return StringConvert::convert(text, 128);
}

} // namespace

// Walks the controller's parameters in its order and exports the rest. Only the first
// program-change and the first bypass parameter take those roles; later ones join the unexported
// list with every read-only parameter. For example, [gain, program, bypass, meter (read-only),
// pan] gives gain index 0, pan index 1, bypass slot 2, and program and meter slots 3 and 4.
void Vst2Wrapper::setupParameters() {
  mParameterIDs.clear();
  mParameterInfos.clear();
  std::vector<ParamID> unexported;
  const int32 count = mController ? mController->getParameterCount() : 0;
  for (int32 i = 0; i < count; ++i) {
    ParameterInfo info{};
    // A parameter whose info cannot be read gets no slot at all, so it is neither exported nor
    // passed to the processor.
    if (mController->getParameterInfo(i, info) != kResultOk)
      continue;
    if (info.flags & ParameterInfo::kIsProgramChange) {
      if (mProgramParameterID == kNoParamId) {
        mProgramParameterID = info.id;
        mProgramParameterIdx = i;
        mProgramParameterStepCount = info.stepCount;
      }
      unexported.push_back(info.id);
      continue;
    }
    if (info.flags & ParameterInfo::kIsBypass) {
      if (mBypassParameterID == kNoParamId)
        mBypassParameterID = info.id;
      else
        unexported.push_back(info.id);
      continue;
    }
    if (info.flags & ParameterInfo::kIsReadOnly) {
      unexported.push_back(info.id);
      continue;
    }
    mParameterIDs.push_back(info.id);
    mParameterInfos.push_back(info);
  }
  const int32 exported = int32(mParameterIDs.size());
  mBypassSlot = mBypassParameterID != kNoParamId ? exported : -1;
  setupSlots(unexported);
  // Tells the AudioEffectX base how many parameters the host sees; bypass and unexported ones are
  // not counted.
  setNumParams(exported);
  // Runs after setupSlots, since it writes into the freshly sized slots.
  syncHostValuesFromController();

  // Room for a change of every controller parameter, several times over, from the processor.
  const int32 queued = (count + 2) * 4 < 1024 ? 1024 : (count + 2) * 4;
  // For example, 300 parameters give (302) * 4 = 1208 entries, and 10 parameters give the floor of
  // 1024.
  mOutputTransfer.setMaxParameters(queued);
  mInputChanges.setMaxParameters(count + 2);
  mOutputChanges.setMaxParameters(count + 2);
}

// One slot per controller parameter: the exported ones at their VST 2.4 index, bypass next,
// the others after them. Each ID gets one slot, so a block takes one value per parameter.
void Vst2Wrapper::setupSlots(const std::vector<ParamID>& unexported) {
  // Copying the exported IDs first makes slot equal to VST 2.4 index for them; vst2IndexOf relies
  // on this.
  mSlotIDs = mParameterIDs;
  if (mBypassSlot >= 0)
    mSlotIDs.push_back(mBypassParameterID);
  mSlotIndices.clear();
  for (int32 slot = 0; slot < int32(mSlotIDs.size()); ++slot)
    mSlotIndices.emplace(mSlotIDs[size_t(slot)], slot);
  // emplace fails on an ID that already has a slot, so a duplicate never gets a second one.
  for (ParamID id : unexported)
    if (mSlotIndices.emplace(id, int32(mSlotIDs.size())).second)
      mSlotIDs.push_back(id);
  mParameterValues.resize(int32(mSlotIDs.size()));
}

void Vst2Wrapper::setupMidiMapping() {
  mMidiControllerIDs.clear();
  if (!mTakesMidi)
    return;
  // Sized even without a MIDI mapping, because notes and sysex still go through the event list.
  mInputEvents.setMaxSize(kMaxEventsPerBlock);
  if (!mController)
    return;
  FUnknownPtr<IMidiMapping> mapping(mController);
  if (!mapping)
    return;
  // Prefilled with kNoParamId, so addMidiControllerChange drops every controller the mapping does
  // not assign; only bus 0 is asked.
  mMidiControllerIDs.assign(size_t(kMidiChannels * kMidiControllersPerChannel), kNoParamId);
  for (int16 channel = 0; channel < kMidiChannels; ++channel)
    for (int32 controller = 0; controller < kMidiControllersPerChannel; ++controller) {
      ParamID id = kNoParamId;
      if (mapping->getMidiControllerAssignment(0, channel, CtrlNumber(controller), id) ==
          kResultTrue)
        mMidiControllerIDs[size_t(channel * kMidiControllersPerChannel + controller)] = id;
    }
}

void Vst2Wrapper::syncHostValuesFromController() {
  if (!mController)
    return;
  // The host reads the exported values and bypass; the other slots only carry edits.
  const int32 shown = int32(mParameterIDs.size()) + (mBypassSlot >= 0 ? 1 : 0);
  for (int32 slot = 0; slot < shown; ++slot)
    mParameterValues.followController(slot,
                                      mController->getParamNormalized(mSlotIDs[size_t(slot)]));
}

// Updates titles, units and flags of exported parameters in place; indices never move, and
// parameters without a VST 2.4 index are ignored.
void Vst2Wrapper::refreshParameterInfos() {
  if (!mController)
    return;
  for (int32 i = 0, n = mController->getParameterCount(); i < n; ++i) {
    ParameterInfo info{};
    if (mController->getParameterInfo(i, info) != kResultOk)
      continue;
    const int32 index = vst2IndexOf(info.id);
    if (index >= 0)
      mParameterInfos[size_t(index)] = info;
  }
}

int32 Vst2Wrapper::slotOf(ParamID id) const {
  const auto found = mSlotIndices.find(id);
  return found == mSlotIndices.end() ? -1 : found->second;
}

// slotOf's -1 also passes the test and comes back as -1; the bypass slot and later slots fail it.
int32 Vst2Wrapper::vst2IndexOf(ParamID id) const {
  const int32 slot = slotOf(id);
  return slot < int32(mParameterIDs.size()) ? slot : -1;
}

void Vst2Wrapper::setParameter(VstInt32 index, float value) {
  noteHostCall();
  // value == value is false only for NaN, which is ignored; other values are clamped, so 1.2 is
  // stored as 1.
  if (index < 0 || index >= int32(mParameterIDs.size()) || !(value == value))
    return;
  mParameterValues.setFromHost(index, value < 0.f ? 0.f : (value > 1.f ? 1.f : value));
}

float Vst2Wrapper::getParameter(VstInt32 index) {
  noteHostCall();
  if (index < 0 || index >= int32(mParameterIDs.size()))
    return 0.f;
  // The slot holds the latest value from either the host or the controller.
  return float(mParameterValues.value(index));
}

void Vst2Wrapper::getParameterName(VstInt32 index, char* text) {
  vstStringCopy(text, utf8(mParameterInfos[size_t(index)].title).c_str(), kMaxParamTextLen);
}

void Vst2Wrapper::getParameterLabel(VstInt32 index, char* label) {
  vstStringCopy(label, utf8(mParameterInfos[size_t(index)].units).c_str(), kVstMaxParamStrLen);
}

void Vst2Wrapper::getParameterDisplay(VstInt32 index, char* text) {
  *text = 0;
  if (!mController)
    return;
  // The controller's own value, in full precision once it has the host's latest.
  transferHostChangesToController();
  const ParamID id = mParameterIDs[size_t(index)];
  String128 display{};
  if (mController->getParamStringByValue(id, mController->getParamNormalized(id), display) ==
      kResultOk)
    vstStringCopy(text, utf8(display).c_str(), kMaxParamTextLen);
}

bool Vst2Wrapper::canParameterBeAutomated(VstInt32 index) {
  return (mParameterInfos[size_t(index)].flags & ParameterInfo::kCanAutomate) != 0;
}

bool Vst2Wrapper::string2parameter(VstInt32 index, char* text) {
  if (!mController)
    return false;
  if (!text)
    return true;
  // The UTF-8 text is widened and zero-terminated for the controller; the result goes through
  // setParameter, so it is clamped like a host value.
  const std::u16string wide = StringConvert::convert(std::string(text));
  std::vector<TChar> terminated(wide.begin(), wide.end());
  terminated.push_back(0);
  ParamValue value = 0;
  if (mController->getParamValueByString(mParameterIDs[size_t(index)], terminated.data(), value) !=
      kResultOk)
    return false;
  setParameter(index, float(value));
  return true;
}

bool Vst2Wrapper::getParameterProperties(VstInt32 index, VstParameterProperties* p) {
  const ParameterInfo& info = mParameterInfos[size_t(index)];
  std::memset(p, 0, sizeof(*p));
  vstStringCopy(p->label, utf8(info.title).c_str(), kVstMaxLabelLen - 1);
  vstStringCopy(p->shortLabel, utf8(info.shortTitle).c_str(), kVstMaxShortLabelLen - 1);
  // For example, stepCount 1 gives a switch with 0..1, and stepCount 4 gives integers 0..4 in
  // steps of 1; continuous parameters (0) get neither.
  if (info.stepCount == 1)
    p->flags |= kVstParameterIsSwitch;
  if (info.stepCount > 0) {
    p->flags |= kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
    p->minInteger = 0;
    p->maxInteger = info.stepCount;
    p->stepInteger = 1;
    p->largeStepInteger = 1;
  }
  return true;
}

bool Vst2Wrapper::setBypass(bool onOff) {
  noteHostCall();
  // False when the controller has no bypass parameter.
  if (mBypassSlot < 0)
    return false;
  mParameterValues.setFromHost(mBypassSlot, onOff ? 1.0 : 0.0);
  return true;
}

} // namespace Vst
} // namespace Steinberg
