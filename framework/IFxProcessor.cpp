// The processor half: construction, initialisation, buses and the processing setup. The
// processing road, the state road and the messages live in the .inl files included at the
// end, so that the one instance of the template is made once.
#include "framework/IFxProcessor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/source/fstring.h"
#include "framework/HostNameFromContext.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

SpeakerArrangement ArrangementForChannels(int n) {
  switch (n) {
  case 1:
    return SpeakerArr::kMono;
  case 2:
    return SpeakerArr::kStereo;
  case 3:
    return SpeakerArr::k30Music;
  case 4:
    return SpeakerArr::kBFormat;
  case 5:
    return SpeakerArr::k50;
  case 6:
    return SpeakerArr::k51;
  default:
    return SpeakerArr::kEmpty;
  }
}

// Writes at most 128 UTF-16 units, the size of a String128.
void ToUtf16(const char* text, String128 out) {
  utf8ToUtf16(text, out, 128);
}

} // namespace

template <class T>
IFxProcessor<T>::IFxProcessor(const FUID& controllerClass, int nParams, const char* channelIO,
                              int effectVersion, int uniqueID, int makerID, int latency,
                              bool doesMidiIn, bool doesMidiOut, bool isInst, int api)
    : IFxBase(nParams, effectVersion, uniqueID, makerID, latency, doesMidiIn, doesMidiOut, isInst,
              api),
      mChannelIO(channelIO), mSnapshot(nParams) {
  // The controller class must be set before the host asks the component for it.
  setControllerClass(controllerClass);
  const int nIn = mChannelIO.MaxInputs();
  const int nOut = mChannelIO.MaxOutputs();
  mInputPtrs.assign(size_t(nIn), nullptr);
  mOutputPtrs.assign(size_t(nOut), nullptr);
  mInChannels.resize(size_t(nIn));
  mOutChannels.resize(size_t(nOut));
  // Each slot points at an element of the pointer vectors, so writing *slot changes the buffer
  // ProcessDoubleReplacing sees at that channel's position. These addresses stay valid only while
  // those vectors keep their size.
  for (int c = 0; c < nIn; ++c)
    mInChannels[size_t(c)].slot = &mInputPtrs[size_t(c)];
  for (int c = 0; c < nOut; ++c)
    mOutChannels[size_t(c)].slot = &mOutputPtrs[size_t(c)];

  mInputLabels[0].Set("Main Input");
  if (mSidechainInputs > 0)
    mInputLabels[1].Set("Aux Input");
  // Instruments name their first two stereo output pairs here; AddBuses numbers any later pairs
  // itself.
  if (isInst) {
    mOutputLabels[0].SetFormatted(32, "Output %i", 1);
    mOutputLabels[1].SetFormatted(32, "Output %i", 2);
  } else {
    mOutputLabels[0].Set("Output");
  }

  // The bypass delay line is set up only when there are inputs; mDelayFrame holds one frame of
  // them.
  if (nIn > 0)
    mDelayLine.Init(nIn, nOut, latency);
  mDelayFrame.assign(size_t(nIn), T(0));
  // Plug-in code adds at most one queue per parameter in a block.
  mOutgoingChanges.setMaxParameters(std::max(nParams, 1));
  // A negative parameter count gives an empty vector rather than a huge size_t.
  mPendingValues.assign(size_t(std::max(nParams, 0)), 0.0);
}

// terminate nulls mTimer, so a processor that was already terminated does not stop or release the
// timer again.
template <class T> IFxProcessor<T>::~IFxProcessor() {
  if (mTimer) {
    mTimer->stop();
    mTimer->release();
    mTimer = nullptr;
  }
}

// Any other index is ignored. Labels only take effect if set before initialize, because AddBuses
// reads them there.
template <class T> void IFxProcessor<T>::SetInputLabel(int idx, const char* text) {
  if (idx == 0 || idx == 1)
    mInputLabels[idx].Set(text);
}

template <class T> void IFxProcessor<T>::SetOutputLabel(int idx, const char* text) {
  if (idx == 0 || idx == 1)
    mOutputLabels[idx].Set(text);
}

// An index out of range reads as not connected.
template <class T> bool IFxProcessor<T>::IsInChannelConnected(int idx) const {
  return idx >= 0 && idx < int(mInChannels.size()) && mInChannels[size_t(idx)].connected;
}

template <class T> bool IFxProcessor<T>::IsOutChannelConnected(int idx) const {
  return idx >= 0 && idx < int(mOutChannels.size()) && mOutChannels[size_t(idx)].connected;
}

// The base is initialised first, and the buses are added before defaults are applied. The 40 ms
// timer is created only once, even if initialize is called again.
template <class T> tresult PLUGIN_API IFxProcessor<T>::initialize(FUnknown* context) {
  const tresult result = AudioEffect::initialize(context);
  if (result != kResultOk)
    return result;
  IdentifyHostFromContext(*this, context);
  AddBuses();
  SetParamsToDefaults();
  if (!mTimer)
    mTimer = Timer::create(this, 40);
  return kResultOk;
}

template <class T> void IFxProcessor<T>::AddBuses() {
  String128 name;
  const int nIn = NInChannels();
  const int nOut = NOutChannels();
  if (nIn >= 1 && nIn <= 6) {
    ToUtf16(mInputLabels[0].Get(), name);
    addAudioInput(name, ArrangementForChannels(nIn));
  }
  if (!IsInst()) {
    ToUtf16(mOutputLabels[0].Get(), name);
    addAudioOutput(name, ArrangementForChannels(nOut));
  } else {
    // One stereo bus per channel pair, rounded up. For nOut = 5 the pairs are 0, 1 and 2: the
    // first two use mOutputLabels, the third is named "Output 3".
    for (int pair = 0; pair * 2 < nOut; ++pair) {
      KIT_String label;
      if (pair < 2)
        label.Set(mOutputLabels[pair].Get());
      else
        label.SetFormatted(32, "Output %i", pair + 1);
      ToUtf16(label.Get(), name);
      addAudioOutput(name, SpeakerArr::kStereo);
    }
  }
  if (DoesMidiIn())
    addEventInput(u"MIDI Input", 16);
  if (DoesMidiOut())
    addEventOutput(u"MIDI Output", 16);
}

// Every value is set before any change hook runs, so a hook that reads another parameter sees that
// parameter's default. The hooks get sample offset 0.
template <class T> void IFxProcessor<T>::SetParamsToDefaults() {
  for (int i = 0; i < NParams(); ++i)
    GetParam(i)->Set(GetParam(i)->Default());
  for (int i = 0; i < NParams(); ++i)
    OnParamChange(i, 0);
}

template <class T> tresult PLUGIN_API IFxProcessor<T>::terminate() {
  if (mTimer) {
    mTimer->stop();
    mTimer->release();
    mTimer = nullptr;
  }
  return AudioEffect::terminate();
}

template <class T> tresult PLUGIN_API IFxProcessor<T>::setActive(TBool state) {
  // On deactivation mActive is cleared first. Then a state the audio thread never took is applied
  // here, since no further block will take it.
  if (!state) {
    // The audio thread has stopped: a state it did not get to is applied here.
    mActive.store(false, std::memory_order_release);
    if (TakePendingState())
      ReleasePendingState();
    return AudioEffect::setActive(state);
  }
  // Activation is refused when there is no first output bus or it has no channels.
  AudioBus* out = getAudioOutput(0);
  if (!out || SpeakerArr::getChannelCount(out->getArrangement()) < 1)
    return kResultFalse;
  const tresult result = AudioEffect::setActive(state);
  if (result == kResultOk) {
    // getState answers from the published state from now on; it starts as the current one.
    mSnapshot.Publish(*this);
    mActive.store(true, std::memory_order_release);
  }
  return result;
}

// Every slot is pointed back at its own scratch buffer, so a channel the host does not supply
// still has a valid, separate buffer.
template <class T> void IFxProcessor<T>::DisconnectAllChannels() {
  for (InChannel& ch : mInChannels) {
    ch.connected = false;
    *ch.slot = ch.scratch.Get();
  }
  for (OutChannel& ch : mOutChannels) {
    ch.connected = false;
    *ch.slot = ch.scratch.Get();
  }
}

// Only the configurations of the channel-I/O string are accepted; anything else would leave
// host channels that nothing writes or channels the plug-in cannot serve.
template <class T>
tresult PLUGIN_API IFxProcessor<T>::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                       SpeakerArrangement* outputs, int32 numOuts) {
  // Negative counts, or a null array with a nonzero count, are invalid arguments. Refusals on the
  // grounds of state or support return kResultFalse instead.
  if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
    return kInvalidArgument;
  if (mActive.load(std::memory_order_acquire))
    return kResultFalse;
  // At most a main input and one sidechain input bus are allowed.
  const int maxInputBuses = mSidechainInputs > 0 ? 2 : 1;
  if (numIns > maxInputBuses || numIns > int32(audioInputs.size()) ||
      numOuts > int32(audioOutputs.size()))
    return kResultFalse;
  const int inCount = numIns > 0 ? SpeakerArr::getChannelCount(inputs[0]) : 0;
  int outCount = numOuts > 0 ? SpeakerArr::getChannelCount(outputs[0]) : 0;
  // Instruments count channels over all output buses, so three stereo buses give 6. Effects count
  // only the first bus.
  if (IsInst()) {
    outCount = 0;
    for (int32 b = 0; b < numOuts; ++b)
      outCount += SpeakerArr::getChannelCount(outputs[b]);
  }
  if (!mChannelIO.Supports(inCount, outCount))
    return kResultFalse;

  // The main buses are replaced only when their channel count changes. The new bus is named
  // "Input" or "Output", not the label. Through owned, the array takes the new bus's single
  // reference and drops the old bus.
  DisconnectAllChannels();
  AudioBus* in0 = getAudioInput(0);
  if (in0 && SpeakerArr::getChannelCount(in0->getArrangement()) != inCount) {
    AudioBus* bus = new AudioBus(u"Input", kMain, BusInfo::kDefaultActive,
                                 numIns > 0 ? inputs[0] : SpeakerArr::kEmpty);
    bus->setActive(true);
    audioInputs[0] = owned(static_cast<Bus*>(bus));
  }
  AudioBus* out0 = getAudioOutput(0);
  if (out0 && SpeakerArr::getChannelCount(out0->getArrangement()) !=
                  (numOuts > 0 ? SpeakerArr::getChannelCount(outputs[0]) : 0)) {
    AudioBus* bus = new AudioBus(u"Output", kMain, BusInfo::kDefaultActive,
                                 numOuts > 0 ? outputs[0] : SpeakerArr::kEmpty);
    bus->setActive(true);
    audioOutputs[0] = owned(static_cast<Bus*>(bus));
  }
  return kResultTrue;
}

// Both sizes are accepted; 32-bit host audio is converted to the double buffers.
template <class T> tresult PLUGIN_API IFxProcessor<T>::canProcessSampleSize(int32 size) {
  return size == kSample32 || size == kSample64 ? kResultTrue : kResultFalse;
}

// A negative latency is reported as 0.
template <class T> uint32 PLUGIN_API IFxProcessor<T>::getLatencySamples() {
  return uint32(std::max(GetLatency(), 0));
}

template <class T> uint32 PLUGIN_API IFxProcessor<T>::getTailSamples() {
  return 0;
}

template <class T> void IFxProcessor<T>::SetLatency(int samples) {
  mLatency = samples;
}

// The bypass state is kept: hosts restore state before setting up and set up again on rate
// changes, and the host still shows the plug-in bypassed.
template <class T> tresult PLUGIN_API IFxProcessor<T>::setupProcessing(ProcessSetup& setup) {
  if (setup.symbolicSampleSize != kSample32 && setup.symbolicSampleSize != kSample64)
    return kResultFalse;
  // The buffers belong to the audio thread while active.
  if (mActive.load(std::memory_order_acquire) || setup.maxSamplesPerBlock < 0)
    return kResultFalse;
  // On failure AllocateBuffers has set mBlockSize to 0, so a retry with the same size is not
  // skipped.
  if (!AllocateBuffers(setup.maxSamplesPerBlock))
    return kOutOfMemory;
  mSampleRate = setup.sampleRate;
  // The rate, queued edits, delay line and Reset hook are updated first, and processSetup is
  // stored last, so the base only sees a setup that succeeded.
  mQueuedEdits.SetupProcessing(setup.sampleRate, setup.maxSamplesPerBlock);
  mDelayLine.Clear();
  Reset();
  processSetup = setup;
  return kResultOk;
}

template <class T> bool IFxProcessor<T>::AllocateBuffers(int n) {
  // The same size returns at once and leaves the buffers' contents as they are.
  if (n == mBlockSize)
    return true;
  auto size = [n](KIT_TypedBuf<T>& buf) {
    // Each buffer gets n + 2 samples, 514 for n = 512. The result is checked as well as the size,
    // and the buffer is zeroed so unconnected inputs read silence.
    if (!buf.Resize(n + 2, true) || buf.GetSize() != n + 2)
      return false;
    std::memset(buf.Get(), 0, sizeof(T) * size_t(n + 2));
    return true;
  };
  bool ok = true;
  for (InChannel& ch : mInChannels)
    ok = ok && size(ch.scratch);
  for (OutChannel& ch : mOutChannels)
    ok = ok && size(ch.scratch);
  // Buffers resized before a failure keep their new size; mBlockSize = 0 marks the set as not
  // usable.
  if (!ok) {
    mBlockSize = 0;
    return false;
  }
  // Resizing may move memory, so every slot is pointed at its scratch buffer again.
  for (InChannel& ch : mInChannels)
    *ch.slot = ch.scratch.Get();
  for (OutChannel& ch : mOutChannels)
    *ch.slot = ch.scratch.Get();
  mBlockSize = n;
  return true;
}

// Default hooks do nothing. OnMessage returns false to mean the message was not handled.
template <class T> void IFxProcessor<T>::Reset() {}
template <class T> void IFxProcessor<T>::ProcessSysEx(ISysEx*) {}
template <class T> bool IFxProcessor<T>::OnMessage(IMessage*) {
  return false;
}
template <class T> void IFxProcessor<T>::OnIdle() {}

#include "framework/IFxProcessorMessages.inl"
#include "framework/IFxProcessorProcess.inl"
#include "framework/IFxProcessorState.inl"

// The only instance, made once here with the .inl bodies in scope.
template class IFxProcessor<double>;
