// The state road of the controller: its own state, and the processor's state it reads to
// follow the processor's parameters.
#include "framework/IFxController.h"

#include "framework/ChunkIO.h"
#include "framework/PresetChunks.h"
#include "framework/ProcessorState.h"
#include "framework/StateStream.h"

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
  const bool editsMayFollow = mQueuedEdits.OutstandingAfterAsking(*this, state);
  mBypassed = state.bypassed;
  if (Parameter* bypass = getParameterObject(kFxBypassParamID))
    bypass->setNormalized(state.bypassed ? 1.0 : 0.0);
  LoadProcessorValues(state.values);
  if (editsMayFollow)
    SendLoadedValuesAgain();
  SetAllGUIParamsFromPlug();
  return kResultOk;
}

// Edits the controller queued by itself (a preset's values, an earlier load's values sent
// again) may still be on their way and land on top of the state the processor takes. Every
// parameter that such an edit queued with another value than the loaded one is sent again, as
// a batch of its own, so that the last value the host queues is the loaded one. The rest need
// nothing: the edits ahead of them already carry the loaded value, or none of them is the
// controller's.
void IFxController::SendLoadedValuesAgain() {
  bool grouped = false;
  for (int i = 0; i < NParams(); ++i) {
    const IParam* param = GetParam(i);
    const double normalized = param->GetNormalized();
    if (param->ReadOnly() || !mQueuedEdits.MayOverwrite(i, normalized))
      continue;
    if (!grouped) {
      startGroupEdit();
      grouped = true;
    }
    QueueOwnEdit(i, normalized);
  }
  if (!grouped)
    return;
  finishGroupEdit();
  if (getComponentHandler())
    mQueuedEdits.BatchQueued(*this);
}
