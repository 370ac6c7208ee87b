// Creation, life cycle and the host objects the wrapper plays for the two halves.
#include "public.sdk/source/vst/vst2wrapper/vst2wrapper.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "public.sdk/source/vst/utility/stringconvert.h"
#include "public.sdk/source/vst/vst2wrapper/vst2editorwrapper.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "sdk/macos/runloop/RunLoop.h"

#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {

template <class I> I* queryFrom(FUnknown* object) {
  I* result = nullptr;
  if (object && object->queryInterface(I::iid, reinterpret_cast<void**>(&result)) == kResultOk)
    return result;
  return nullptr;
}

// Releases one reference and nulls the pointer, so a second call, or a call on a member that was
// never set, does nothing. terminateHalves relies on this for pointers that a partial init may
// have left null.
template <class I> void releaseAndClear(I*& object) {
  if (object)
    object->release();
  object = nullptr;
}

} // namespace

// The processor and controller arrive with the references create obtained, and terminateHalves
// releases them; the factory gets an extra reference of its own, which the destructor releases.
// The pin counts stay at zero until setupBuses knows the main buses.
Vst2Wrapper::Vst2Wrapper(IComponent* processor, IEditController* controller,
                         audioMasterCallback audioMaster, const TUID vst3ComponentID,
                         VstInt32 vst2ID, IPluginFactory* factory)
    : ::AudioEffectX(audioMaster, 0, 0), mComponent(processor), mController(controller),
      mFactory(factory) {
  if (mFactory)
    mFactory->addRef();
  std::memcpy(mVst3EffectClassID, vst3ComponentID, sizeof(TUID));
  setUniqueID(vst2ID);
  setNumInputs(0);
  setNumOutputs(0);
  canProcessReplacing(true);
  programsAreChunks(true);
}

// The timer stops first because onTimer reaches into mController. The editor goes next because it
// was built around mController. Then the halves are terminated, and the factory is released last
// because the halves came from it.
Vst2Wrapper::~Vst2Wrapper() {
  if (mTimer) {
    mTimer->stop();
    mTimer->release();
    mTimer = nullptr;
  }
  setEditor(nullptr);
  terminateHalves();
  releaseAndClear(mFactory);
}

// ---- creation ----

Vst2Wrapper* Vst2Wrapper::create(IPluginFactory* factory, const TUID vst3ComponentID,
                                 VstInt32 vst2ID, audioMasterCallback audioMaster) {
  if (!factory)
    return nullptr;
  IComponent* component = nullptr;
  // If the component cannot be created, there is nothing to release, so the function returns at
  // once.
  if (factory->createInstance(vst3ComponentID, IComponent::iid,
                              reinterpret_cast<void**>(&component)) != kResultOk ||
      !component)
    return nullptr;
  // A single-object plug-in answers IEditController on the component itself. Otherwise the
  // component names its controller class and the factory builds it. If both fail, controller stays
  // null and the wrapper runs without one, which init accepts.
  IEditController* controller = queryFrom<IEditController>(component);
  if (!controller) {
    TUID controllerCID{};
    if (component->getControllerClassId(controllerCID) == kResultOk)
      factory->createInstance(controllerCID, IEditController::iid,
                              reinterpret_cast<void**>(&controller));
  }
  auto* wrapper =
      new Vst2Wrapper(component, controller, audioMaster, vst3ComponentID, vst2ID, factory);
  // Deleting the wrapper runs the destructor, which terminates and releases whichever halves were
  // initialized, so the component reference taken above goes with it.
  if (!wrapper->init()) {
    delete wrapper;
    return nullptr;
  }
  // The factory's vendor is set first; the matching class (all 16 bytes of its cid compared) then
  // sets the sub-categories and name, and its vendor replaces the factory's only when it is
  // non-empty.
  FUnknownPtr<IPluginFactory2> factory2(factory);
  if (factory2) {
    PFactoryInfo info{};
    if (factory2->getFactoryInfo(&info) == kResultOk)
      wrapper->setVendorName(info.vendor);
    for (int32 i = 0; i < factory2->countClasses(); ++i) {
      PClassInfo2 classInfo{};
      if (factory2->getClassInfo2(i, &classInfo) != kResultOk ||
          std::memcmp(classInfo.cid, vst3ComponentID, sizeof(TUID)) != 0)
        continue;
      wrapper->setSubCategories(classInfo.subCategories);
      wrapper->setEffectName(classInfo.name);
      if (classInfo.vendor[0])
        wrapper->setVendorName(classInfo.vendor);
      break;
    }
  }
  return wrapper;
}

// The order matters: both halves are initialized, connected, and the controller is given the
// processor's state before buses fix the pin counts and before parameters, programs and MIDI
// mapping are built. The editor and timer come last. Returns false without an IAudioProcessor,
// when the component fails to initialize, or when there is no main output channel.
bool Vst2Wrapper::init() {
  if (!mComponent)
    return false;
  mProcessor = queryFrom<IAudioProcessor>(mComponent);
  if (!mProcessor)
    return false;
  if (mController) {
    // A single-object plug-in: the processor is its own controller.
    FUnknownPtr<IEditController> fromComponent(mComponent);
    // True when the component's own IEditController is the very object in mController. That object
    // is then initialized and terminated only through the component, and it is never connected to
    // itself.
    mControllerIsComponent = fromComponent && fromComponent.get() == mController;
  }
  if (!initializeHalves())
    return false;
  connectHalves();
  syncControllerWithProcessorState();
  if (!setupBuses())
    return false;
  setupParameters();
  setupPrograms();
  setupMidiMapping();

  // 64-bit processing is offered only on kResultTrue; setProcessPrecision asks the processor again
  // before it accepts 64 bits.
  canDoubleReplacing(mProcessor->canProcessSampleSize(kSample64) == kResultTrue);
  setEditor(new Vst2EditorWrapper(this, mController));
  hasEditor(Vst2EditorWrapper::controllerHasEditor(mController));
  updateLatency();
  mTimer = Timer::create(this, kTransferIntervalMs);
  return true;
}

// mComponentInitialized records success so that terminateHalves calls terminate only on what was
// actually initialized.
bool Vst2Wrapper::initializeHalves() {
  if (mComponent->initialize(static_cast<IHostApplication*>(this)) != kResultOk)
    return false;
  mComponentInitialized = true;
  if (!mController)
    return true;
  if (!mControllerIsComponent) {
    if (mController->initialize(static_cast<IHostApplication*>(this)) != kResultOk) {
      // A controller that cannot start is left out; the processor still works.
      releaseAndClear(mController);
      return true;
    }
    mControllerInitialized = true;
  }
  // The wrapper becomes the component handler for single-object plug-ins too, so their edits reach
  // performEdit.
  mController->setComponentHandler(static_cast<IComponentHandler*>(this));
  // May be null; the wrapper then has no unit information to use.
  mUnitInfo = queryFrom<IUnitInfo>(mController);
  return true;
}

// Connects the two connection points in both directions. If only one half offers a point, it is
// kept (disconnectHalves releases it) but nothing is connected.
void Vst2Wrapper::connectHalves() {
  if (!mController || mControllerIsComponent)
    return;
  mComponentPoint = queryFrom<IConnectionPoint>(mComponent);
  mControllerPoint = queryFrom<IConnectionPoint>(mController);
  if (mComponentPoint && mControllerPoint) {
    mComponentPoint->connect(mControllerPoint);
    mControllerPoint->connect(mComponentPoint);
  }
}

// Disconnects only when both points exist, but releases whichever one was obtained.
void Vst2Wrapper::disconnectHalves() {
  if (mComponentPoint && mControllerPoint) {
    mComponentPoint->disconnect(mControllerPoint);
    mControllerPoint->disconnect(mComponentPoint);
  }
  releaseAndClear(mComponentPoint);
  releaseAndClear(mControllerPoint);
}

// The processor's state is written to a memory stream, which is rewound before the controller
// reads it; without the seek the controller would start reading at the end. If getState fails, the
// controller's state is left as it is.
void Vst2Wrapper::syncControllerWithProcessorState() {
  if (!mController)
    return;
  MemoryStream stream;
  if (mComponent->getState(&stream) != kResultOk)
    return;
  stream.seek(0, IBStream::kIBSeekSet, nullptr);
  mController->setComponentState(&stream);
}

// Each bus's current arrangement is read and handed back unchanged. Only bus 0 of each direction
// is activated, and the VST 2.4 pins are its channels: a stereo effect gets 2 in and 2 out, while
// a plug-in with no audio input and an event input counts as a synth. Returns false when the main
// output has no channels, which makes init fail.
bool Vst2Wrapper::setupBuses() {
  mInputBusCount = mComponent->getBusCount(kAudio, kInput);
  mOutputBusCount = mComponent->getBusCount(kAudio, kOutput);
  // Confirm the halves' own arrangements, as a VST 3 host does before it activates.
  std::vector<SpeakerArrangement> ins(size_t(mInputBusCount), 0), outs(size_t(mOutputBusCount), 0);
  for (int32 i = 0; i < mInputBusCount; ++i)
    mProcessor->getBusArrangement(kInput, i, ins[size_t(i)]);
  for (int32 i = 0; i < mOutputBusCount; ++i)
    mProcessor->getBusArrangement(kOutput, i, outs[size_t(i)]);
  mProcessor->setBusArrangements(ins.data(), mInputBusCount, outs.data(), mOutputBusCount);

  // The VST 2.4 pins are the channels of the main buses.
  BusInfo info{};
  mMainInputChannels = 0;
  mMainOutputChannels = 0;
  // info is reused for both directions; when getBusInfo fails, that direction's count stays 0.
  if (mInputBusCount > 0 && mComponent->getBusInfo(kAudio, kInput, 0, info) == kResultOk)
    mMainInputChannels = info.channelCount;
  if (mOutputBusCount > 0 && mComponent->getBusInfo(kAudio, kOutput, 0, info) == kResultOk)
    mMainOutputChannels = info.channelCount;
  if (mInputBusCount > 0)
    mComponent->activateBus(kAudio, kInput, 0, true);
  if (mOutputBusCount > 0)
    mComponent->activateBus(kAudio, kOutput, 0, true);
  // Only the first event input bus is activated.
  mTakesMidi = mComponent->getBusCount(kEvent, kInput) > 0;
  if (mTakesMidi)
    mComponent->activateBus(kEvent, kInput, 0, true);

  setNumInputs(mMainInputChannels);
  setNumOutputs(mMainOutputChannels);
  // One entry per pin; the arrays are resized again whenever the pin counts change.
  mInputPointers.assign(size_t(mMainInputChannels), nullptr);
  mOutputPointers.assign(size_t(mMainOutputChannels), nullptr);
  isSynth(mMainInputChannels == 0 && mTakesMidi);
  return mMainOutputChannels > 0;
}

// Runs the set-up in reverse: stop processing, deactivate, disconnect, detach the handler, release
// the unit info, then the controller, the processor interface and finally the component. Each step
// checks its own flag or pointer, so this also serves after a partial init.
void Vst2Wrapper::terminateHalves() {
  // exchange makes sure setProcessing(false) is sent only once, and only if processing had
  // started.
  if (mProcessing.exchange(false))
    mProcessor->setProcessing(false);
  if (mActive) {
    mComponent->setActive(false);
    mActive = false;
  }
  disconnectHalves();
  if (mController)
    mController->setComponentHandler(nullptr);
  releaseAndClear(mUnitInfo);
  if (mController && mControllerInitialized)
    mController->terminate();
  mControllerInitialized = false;
  // For a single-object plug-in this releases the second reference to the component; terminate ran
  // only once, through the component.
  releaseAndClear(mController);
  releaseAndClear(mProcessor);
  if (mComponent && mComponentInitialized)
    mComponent->terminate();
  mComponentInitialized = false;
  releaseAndClear(mComponent);
}

// ---- identity ----

void Vst2Wrapper::setVendorName(const char* name) {
  vstStringCopy(mVendor, name, kVstMaxVendorStrLen);
}

void Vst2Wrapper::setEffectName(const char* name) {
  vstStringCopy(mName, name, kVstMaxEffectNameLen);
}

void Vst2Wrapper::setSubCategories(const char* categories) {
  // One byte less than the buffer leaves room for the terminator.
  vstStringCopy(mSubCategories, categories, sizeof(mSubCategories) - 1);
}

bool Vst2Wrapper::getEffectName(char* name) {
  vstStringCopy(name, mName, kVstMaxEffectNameLen);
  return mName[0] != 0;
}

bool Vst2Wrapper::getVendorString(char* text) {
  vstStringCopy(text, mVendor, kVstMaxVendorStrLen);
  return mVendor[0] != 0;
}

// The product string is the effect name; the getters here return true only when that name is
// non-empty.
bool Vst2Wrapper::getProductString(char* text) {
  vstStringCopy(text, mName, kVstMaxProductStrLen);
  return mName[0] != 0;
}

VstInt32 Vst2Wrapper::getVendorVersion() {
  return cEffect->version;
}

// Matching is by substring in table order, not by position in the string: "Fx|Reverb" gives
// kPlugCategRoomFx because "Reverb" comes before "Fx" in the table. Without any match, the synth
// flag decides.
VstPlugCategory Vst2Wrapper::getPlugCategory() {
  // The first sub-category that has a VST 2.4 counterpart decides.
  struct Match {
    const char* word;
    VstPlugCategory category;
  };
  static constexpr Match matches[] = {{"Instrument", kPlugCategSynth},
                                      {"Spatial", kPlugCategSpacializer},
                                      {"Analyzer", kPlugCategAnalysis},
                                      {"Mastering", kPlugCategMastering},
                                      {"Reverb", kPlugCategRoomFx},
                                      {"Restoration", kPlugCategRestoration},
                                      {"Generator", kPlugCategGenerator},
                                      {"Surround", kPlugSurroundFx},
                                      {"Fx", kPlugCategEffect}};
  for (const Match& m : matches)
    if (std::strstr(mSubCategories, m.word))
      return m.category;
  return (cEffect->flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategEffect;
}

// 1 means yes, -1 means no, 0 means unknown; a null text also gets 0.
VstInt32 Vst2Wrapper::canDo(char* text) {
  if (!text)
    return 0;
  if (!std::strcmp(text, "receiveVstEvents") || !std::strcmp(text, "receiveVstMidiEvent"))
    return mTakesMidi ? 1 : -1;
  if (!std::strcmp(text, "sendVstEvents") || !std::strcmp(text, "sendVstMidiEvent"))
    return -1;
  if (!std::strcmp(text, "receiveVstTimeInfo"))
    return 1;
  // Claimed only when a bypass parameter slot was found.
  if (!std::strcmp(text, "bypass"))
    return mBypassSlot >= 0 ? 1 : -1;
  return 0;
}

// VST 2.4 reads 1 as no tail and 0 as the default, so kNoTail maps to 1. Tails above kMaxInt32 are
// clamped to it.
VstInt32 Vst2Wrapper::getGetTailSize() {
  if (!mProcessor)
    return 0;
  const uint32 tail = mProcessor->getTailSamples();
  if (tail == kNoTail)
    return 1;
  return tail > uint32(kMaxInt32) ? kMaxInt32 : VstInt32(tail);
}

VstInt32 Vst2Wrapper::getNumMidiInputChannels() {
  return mTakesMidi ? 16 : 0;
}

// ---- pins ----

namespace {

// Every pin takes its label from the main bus (bus 0) plus a 1-based index: index 1 of a bus named
// "Main" becomes "Main 2". If getBusInfo fails, the name is "Input" or "Output". With two channels
// only pin 0 carries the stereo flag, marking pins 0 and 1 as a pair. An index outside [0,
// channels) returns false.
bool pinProperties(IComponent* component, BusDirection dir, VstInt32 index, VstInt32 channels,
                   VstPinProperties* p) {
  if (!component || index < 0 || index >= channels)
    return false;
  std::memset(p, 0, sizeof(*p));
  BusInfo info{};
  std::string busName = dir == kInput ? "Input" : "Output";
  if (component->getBusInfo(kAudio, dir, 0, info) == kResultOk)
    busName = StringConvert::convert(info.name, 128);
  const std::string label = busName + " " + std::to_string(index + 1);
  vstStringCopy(p->label, label.c_str(), kVstMaxLabelLen - 1);
  vstStringCopy(p->shortLabel, label.c_str(), kVstMaxShortLabelLen - 1);
  p->flags = kVstPinIsActive;
  if (channels == 2) {
    p->arrangementType = kSpeakerArrStereo;
    if (index == 0)
      p->flags |= kVstPinIsStereo;
  } else if (channels == 1) {
    p->arrangementType = kSpeakerArrMono;
  } else {
    p->arrangementType = kSpeakerArrUserDefined;
  }
  return true;
}

} // namespace

bool Vst2Wrapper::getInputProperties(VstInt32 index, VstPinProperties* properties) {
  return pinProperties(mComponent, kInput, index, mMainInputChannels, properties);
}

bool Vst2Wrapper::getOutputProperties(VstInt32 index, VstPinProperties* properties) {
  return pinProperties(mComponent, kOutput, index, mMainOutputChannels, properties);
}

namespace {

// Only the channel count matters: 1 gives mono, 2 gives stereo, and anything else gives 0, which
// setSpeakerArrangement treats as unsupported.
SpeakerArrangement vst3Arrangement(const VstSpeakerArrangement& arrangement) {
  switch (arrangement.numChannels) {
  case 1:
    return SpeakerArr::kMono;
  case 2:
    return SpeakerArr::kStereo;
  default:
    return 0;
  }
}

// The reported channel count is capped at 8: ten channels give 8 with the user-defined type.
void fillArrangement(VstSpeakerArrangement& out, int32 channels) {
  std::memset(&out, 0, sizeof(out));
  out.numChannels = channels > 8 ? 8 : channels;
  out.type = channels == 1 ? kSpeakerArrMono
                           : (channels == 2 ? kSpeakerArrStereo : kSpeakerArrUserDefined);
}

} // namespace

bool Vst2Wrapper::setSpeakerArrangement(VstSpeakerArrangement* in, VstSpeakerArrangement* out) {
  // Only mono and stereo main buses, and only while suspended: the pin counts are fixed
  // while the host processes.
  if (mActive || !mProcessor)
    return false;
  SpeakerArrangement ins = vst3Arrangement(*in);
  SpeakerArrangement outs = vst3Arrangement(*out);
  // An input of 0 channels passes and proposes an empty input arrangement; the output must be mono
  // or stereo.
  if ((mInputBusCount > 0 && in->numChannels > 0 && !ins) || !outs)
    return false;
  const int32 numIns = mInputBusCount > 0 ? 1 : 0;
  // Only the main bus of each direction is proposed. Anything but kResultTrue counts as refused,
  // and then the pins are left unchanged.
  if (mProcessor->setBusArrangements(&ins, numIns, &outs, 1) != kResultTrue)
    return false;
  BusInfo info{};
  // The counts are read back from the buses rather than taken from the request, so the pins follow
  // what the processor actually set.
  if (mInputBusCount > 0 && mComponent->getBusInfo(kAudio, kInput, 0, info) == kResultOk)
    mMainInputChannels = info.channelCount;
  if (mComponent->getBusInfo(kAudio, kOutput, 0, info) == kResultOk)
    mMainOutputChannels = info.channelCount;
  setNumInputs(mMainInputChannels);
  setNumOutputs(mMainOutputChannels);
  mInputPointers.assign(size_t(mMainInputChannels), nullptr);
  mOutputPointers.assign(size_t(mMainOutputChannels), nullptr);
  return true;
}

// The structs are members, refilled on each call, so the pointers handed to the host point into
// the wrapper.
bool Vst2Wrapper::getSpeakerArrangement(VstSpeakerArrangement** in, VstSpeakerArrangement** out) {
  fillArrangement(mInputArrangement, mMainInputChannels);
  fillArrangement(mOutputArrangement, mMainOutputChannels);
  *in = &mInputArrangement;
  *out = &mOutputArrangement;
  return true;
}

// ---- life cycle ----

VstIntPtr Vst2Wrapper::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
  noteHostCall();
  return ::AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

VstInt32 Vst2Wrapper::fxIdle() {
  // Each idle call from the host pumps the run loop once.
  orvane::RunLoop::instance().pump();
  return 1;
}

// The mode is offline only at the offline process level. The block size and sample rate are the
// last values the host set; the block size is remembered as the one that was set up.
bool Vst2Wrapper::setupProcessing() {
  ProcessSetup setup{};
  setup.processMode = getCurrentProcessLevel() == kVstProcessLevelOffline ? kOffline : kRealtime;
  setup.symbolicSampleSize = mProcessPrecision == kVstProcessPrecision64 ? kSample64 : kSample32;
  setup.maxSamplesPerBlock = blockSize;
  setup.sampleRate = sampleRate;
  if (mProcessor->setupProcessing(setup) != kResultOk)
    return false;
  mSetupBlockSize = blockSize;
  mProcessData.processMode = setup.processMode;
  return true;
}

// setupProcessing, then setActive, then setProcessing, in that order. A failure at either of the
// first two leaves the wrapper inactive. Only kResultFalse from setProcessing counts as not
// processing, so kNotImplemented still counts as processing. Latency is read again because
// activation may change it.
void Vst2Wrapper::resume() {
  if (mActive || !mProcessor)
    return;
  if (!setupProcessing())
    return;
  if (mComponent->setActive(true) != kResultOk)
    return;
  mActive = true;
  updateLatency();
  mProcessing.store(mProcessor->setProcessing(true) != kResultFalse);
}

// Reverses resume: processing stops before deactivation.
void Vst2Wrapper::suspend() {
  if (!mActive)
    return;
  if (mProcessing.exchange(false))
    mProcessor->setProcessing(false);
  mComponent->setActive(false);
  mActive = false;
}

// Only the stored value changes; the next resume passes it to the processor through
// setupProcessing.
void Vst2Wrapper::setSampleRate(float rate) {
  ::AudioEffectX::setSampleRate(rate);
}

void Vst2Wrapper::setBlockSize(VstInt32 frames) {
  ::AudioEffectX::setBlockSize(frames);
}

// Returns 1 only when the precision is accepted. The precision cannot change while active, and 64
// bits require the processor's support.
VstInt32 Vst2Wrapper::setProcessPrecision(VstInt32 precision) {
  if (mActive)
    return 0;
  if (precision == kVstProcessPrecision64 &&
      (!mProcessor || mProcessor->canProcessSampleSize(kSample64) != kResultTrue))
    return 0;
  if (precision != kVstProcessPrecision32 && precision != kVstProcessPrecision64)
    return 0;
  mProcessPrecision = precision;
  return 1;
}

// Clamps like the tail size. If the delay is unchanged, nothing happens; otherwise initialDelay is
// set, and the host hears ioChanged only when hostHoldsEffect() is true.
void Vst2Wrapper::updateLatency() {
  const uint32 latency = mProcessor ? mProcessor->getLatencySamples() : 0;
  const VstInt32 delay = latency > uint32(kMaxInt32) ? kMaxInt32 : VstInt32(latency);
  if (delay == cEffect->initialDelay)
    return;
  setInitialDelay(delay);
  if (hostHoldsEffect())
    ioChanged();
}

// ---- host application ----

tresult PLUGIN_API Vst2Wrapper::getName(String128 name) {
  // One byte beyond the maximum keeps the buffer terminated.
  char product[kVstMaxProductStrLen + 1] = {};
  // A question, not a notification: hosts answer it even for an effect they do not hold yet.
  if (!getHostProductString(product) || !product[0])
    vstStringCopy(product, "VST 2.4 host", kVstMaxProductStrLen);
  return StringConvert::convert(product, name, 128) ? kResultOk : kResultFalse;
}

// Builds only IMessage and IAttributeList objects, and only when cid and _iid name the same
// interface. *obj is cleared first, so every failure leaves it null.
tresult PLUGIN_API Vst2Wrapper::createInstance(TUID cid, TUID _iid, void** obj) {
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (FUnknownPrivate::iidEqual(cid, IMessage::iid) &&
      FUnknownPrivate::iidEqual(_iid, IMessage::iid)) {
    *obj = static_cast<IMessage*>(new HostMessage);
    return kResultOk;
  }
  if (FUnknownPrivate::iidEqual(cid, IAttributeList::iid) &&
      FUnknownPrivate::iidEqual(_iid, IAttributeList::iid)) {
    *obj = static_cast<IAttributeList*>(new HostAttributeList);
    return kResultOk;
  }
  return kNoInterface;
}

tresult PLUGIN_API Vst2Wrapper::queryInterface(const TUID _iid, void** obj) {
  if (!obj)
    return kInvalidArgument;
  // FUnknown is answered with the IHostApplication face; on a miss *obj is null and kNoInterface
  // is returned.
  QUERY_INTERFACE(_iid, obj, FUnknown::iid, IHostApplication)
  QUERY_INTERFACE(_iid, obj, IHostApplication::iid, IHostApplication)
  QUERY_INTERFACE(_iid, obj, IComponentHandler::iid, IComponentHandler)
  QUERY_INTERFACE(_iid, obj, IComponentHandler2::iid, IComponentHandler2)
  QUERY_INTERFACE(_iid, obj, IUnitHandler::iid, IUnitHandler)
  *obj = nullptr;
  return kNoInterface;
}

// ---- component handler ----

tresult PLUGIN_API Vst2Wrapper::beginEdit(ParamID id) {
  // IDs that vst2IndexOf maps to a negative index never reach the host.
  const int32 index = vst2IndexOf(id);
  if (index >= 0 && hostHoldsEffect())
    ::AudioEffectX::beginEdit(index);
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::performEdit(ParamID id, ParamValue valueNormalized) {
  // Every edit goes to the processor first, the program parameter included.
  queueChangeToProcessor(id, valueNormalized);
  if (id == mProgramParameterID && mProgramParameterStepCount > 0) {
    // The normalized value is rounded to the nearest step: 7 steps and a value of 0.43 give
    // 0.43*7+0.5 = 3.51, so program 3. The program parameter updates curProgram and is never sent
    // to the host as automation.
    const int32 program = int32(valueNormalized * mProgramParameterStepCount + 0.5);
    if (program >= 0 && program < numPrograms)
      curProgram = program;
    return kResultOk;
  }
  const int32 index = vst2IndexOf(id);
  if (index >= 0 && hostHoldsEffect())
    callHost(audioMasterAutomate, index, 0, nullptr, float(valueNormalized));
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::endEdit(ParamID id) {
  const int32 index = vst2IndexOf(id);
  if (index >= 0 && hostHoldsEffect())
    ::AudioEffectX::endEdit(index);
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::restartComponent(int32 flags) {
  if (flags & kParamValuesChanged)
    syncHostValuesFromController();
  if (flags & kParamTitlesChanged)
    refreshParameterInfos();
  if (flags & kLatencyChanged)
    updateLatency();
  // One updateDisplay covers a value change, a title change, or both.
  if ((flags & (kParamValuesChanged | kParamTitlesChanged)) && hostHoldsEffect())
    updateDisplay();
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::setDirty(TBool) {
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::requestOpenEditor(FIDString) {
  return kNotImplemented;
}

tresult PLUGIN_API Vst2Wrapper::startGroupEdit() {
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::finishGroupEdit() {
  return kResultOk;
}

// ---- unit handler ----

tresult PLUGIN_API Vst2Wrapper::notifyUnitSelection(UnitID) {
  return kResultOk;
}

tresult PLUGIN_API Vst2Wrapper::notifyProgramListChange(ProgramListID, int32) {
  if (hostHoldsEffect())
    updateDisplay();
  return kResultOk;
}

// ---- transfer timer ----

void Vst2Wrapper::onTimer(Timer*) {
  transferHostChangesToController();
}

// Changes queued in mOutputTransfer are applied first, then each slot that still has a value for
// the controller. takeForController hands out each change once, and mSlotIDs maps a slot back to
// its ParamID.
void Vst2Wrapper::transferHostChangesToController() {
  if (!mController)
    return;
  ParamID id;
  ParamValue value;
  int32 offset;
  while (mOutputTransfer.getNextChange(id, value, offset))
    mController->setParamNormalized(id, value);
  for (int32 slot = 0; slot < mParameterValues.size(); ++slot)
    if (mParameterValues.takeForController(slot, value))
      mController->setParamNormalized(mSlotIDs[size_t(slot)], value);
}

void Vst2Wrapper::queueChangeToProcessor(ParamID id, ParamValue value) {
  // An index from slotOf outside 0 to size()-1 is ignored by setFromController.
  mParameterValues.setFromController(slotOf(id), value);
}

} // namespace Vst
} // namespace Steinberg
