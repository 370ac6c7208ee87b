// The state road of the controller: its own state, and the processor's state it reads to
// follow the processor's parameters.
#include "framework/IFxController.h"

#include "framework/ChunkIO.h"
#include "framework/PresetChunks.h"
#include "framework/ProcessorState.h"
#include "framework/StateStream.h"

#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

bool IFxController::SerializeState(KIT_HeapBuf& chunk) {
  return ChunkPutInt32(chunk, GetEffectVersion(false));
}

int IFxController::UnserializeState(const KIT_HeapBuf& chunk, int pos) {
  int32_t versionWord = 0;
  return ChunkGetInt32(chunk, pos, &versionWord);
}

tresult PLUGIN_API IFxController::getState(IBStream* stream) {
  if (!stream)
    return kInvalidArgument;
  KIT_HeapBuf chunk(4096);
  if (!InitChunkWithFxVer(chunk) || !SerializeState(chunk) ||
      !StateStream::WriteChunk(stream, chunk))
    return kResultFalse;
  return kResultOk;
}

// The controller state is checked whole (ReadControllerState) before the controller takes it;
// a state of another version loads as far as the controller's reader goes.
tresult PLUGIN_API IFxController::setState(IBStream* stream) {
  KIT_HeapBuf chunk(4096), controllerChunk(64);
  if (!StateStream::ReadChunk(stream, chunk) || !ReadControllerState(*this, chunk, controllerChunk))
    return kResultFalse;
  return LoadControllerChunk(controllerChunk, 0) < 0 ? kResultFalse : kResultOk;
}

// The processor state is checked whole before any parameter follows it.
tresult PLUGIN_API IFxController::setComponentState(IBStream* stream) {
  KIT_HeapBuf chunk(4096);
  ProcessorState state;
  if (!StateStream::ReadChunk(stream, chunk) || !state.Read(*this, chunk))
    return kResultFalse;
  const bool editsMayFollow = mQueuedEdits.MayLandOnLoadedState(*this);
  std::vector<double> before;
  if (editsMayFollow) {
    before.resize(size_t(NParams()));
    for (int i = 0; i < NParams(); ++i)
      before[size_t(i)] = GetParam(i)->GetNormalized();
  }
  mBypassed = state.bypassed;
  if (Parameter* bypass = getParameterObject(kFxBypassParamID))
    bypass->setNormalized(state.bypassed ? 1.0 : 0.0);
  LoadProcessorValues(state.values);
  if (editsMayFollow)
    SendLoadedValuesAgain(before);
  SetAllGUIParamsFromPlug();
  return kResultOk;
}

// Ardour, loading a session, selects the session's last preset through the preset parameter
// before it hands over the saved states; the edits of that restore reach the processor in its
// first block, after the saved processor state, and would bring the preset's values back over
// the saved ones. Every parameter the state changed is therefore sent again, so that the last
// value the host queues is the loaded one. A parameter the state left alone already has its
// loaded value in the edits ahead.
void IFxController::SendLoadedValuesAgain(const std::vector<double>& before) {
  bool grouped = false;
  for (int i = 0; i < NParams(); ++i) {
    const IParam* param = GetParam(i);
    const double normalized = param->GetNormalized();
    if (param->ReadOnly() || normalized == before[size_t(i)])
      continue;
    if (!grouped) {
      startGroupEdit();
      grouped = true;
    }
    beginEdit(ParamID(i));
    performEdit(ParamID(i), normalized);
    endEdit(ParamID(i));
  }
  if (!grouped)
    return;
  finishGroupEdit();
  if (getComponentHandler())
    mQueuedEdits.BatchQueued(*this);
}
