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

// The processor state is checked whole before any parameter follows it. The processor may end
// off it through edits still on their way, or hold other values already: the queued-edits
// exchange (QueuedEdits.h) decides which values go to the host again.
tresult PLUGIN_API IFxController::setComponentState(IBStream* stream) {
  KIT_HeapBuf chunk(4096);
  ProcessorState state;
  if (!StateStream::ReadChunk(stream, chunk) || !state.Read(*this, chunk))
    return kResultFalse;
  const bool answered = mQueuedEdits.AskBeforeLoading(*this, chunk);
  std::vector<double> shown;
  if (!answered)
    shown = ShownValues();
  mBypassed = state.bypassed;
  if (Parameter* bypass = getParameterObject(kFxBypassParamID))
    bypass->setNormalized(state.bypassed ? 1.0 : 0.0);
  LoadProcessorValues(state.values);
  SendLoadedValuesAgain(shown);
  SetAllGUIParamsFromPlug();
  return kResultOk;
}

std::vector<double> IFxController::ShownValues() const {
  std::vector<double> values(static_cast<size_t>(NParams()));
  for (int i = 0; i < NParams(); ++i)
    values[size_t(i)] = GetParam(i)->GetNormalized();
  return values;
}

// The loaded values that may be overwritten, sent last: those that an edit still on its way
// queued differently, and those that differ from `shownBefore` (when the processor could not be
// asked, it may hold what the controller showed; empty when it answered).
void IFxController::SendLoadedValuesAgain(const std::vector<double>& shownBefore) {
  bool grouped = false;
  for (int i = 0; i < NParams(); ++i) {
    const IParam* param = GetParam(i);
    const double normalized = param->GetNormalized();
    const bool shownDiffers =
        size_t(i) < shownBefore.size() && shownBefore[size_t(i)] != normalized;
    if (param->ReadOnly() || !(shownDiffers || mQueuedEdits.MayOverwrite(i, normalized)))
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
