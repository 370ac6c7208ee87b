// Program and bank chunks in the framework's formats.
#include "vst2/Vst2WrapperExt.h"

#include "framework/IFxController.h"
#include "framework/ProcessorState.h"

#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

// ---- writing ----

VstInt32 Vst2WrapperExt::getChunk(void** data, bool isPreset) {
  if (!mFxController)
    return Vst2Wrapper::getChunk(data, isPreset);
  // The controller learns the host's values on the transfer timer; a chunk must hold the
  // latest ones, however recently they were set.
  transferHostChangesToController();
  const VstInt32 size = isPreset ? buildProgramChunk() : buildBankChunk();
  if (size <= 0)
    return 0;
  *data = isPreset ? mProgramChunk.Get() : mBankChunk.Get();
  return size;
}

VstInt32 Vst2WrapperExt::buildProgramChunk() {
  if (!IFxBase::InitChunkWithFxVer(mProgramChunk))
    return 0;
  if (!mFxController->IFxBase::SerializeState(mProgramChunk) ||
      !mFxController->SerializeState(mProgramChunk))
    return 0;
  return mProgramChunk.GetSize();
}

VstInt32 Vst2WrapperExt::buildBankChunk() {
  if (!IFxBase::InitChunkWithFxVer(mBankChunk))
    return 0;
  mFxController->ModifyCurrentPreset();
  if (!mFxController->SerializePresets(mBankChunk))
    return 0;
  return mBankChunk.GetSize();
}

// ---- reading ----

// The whole chunk is read into scratch by the framework's reader of its layout before anything
// changes: a bad one changes nothing, and one of another version of the plug-in loads what the
// two versions share. The host's bytes are copied first, since a host may hand back the very
// buffer getChunk gave it.
VstInt32 Vst2WrapperExt::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
  if (!mComponent)
    return 0;
  if (!mFxController)
    return Vst2Wrapper::setChunk(data, byteSize, isPreset);
  KIT_HeapBuf chunk(4096);
  if (!data || byteSize <= 0 || !chunk.Append(data, byteSize))
    return 0;
  const int pos = FxHeaderEnd(chunk, 0);
  if (isPreset ? !loadProgramChunk(chunk, pos) : !loadBankChunk(chunk, pos))
    return 0;
  (isPreset ? mProgramChunk : mBankChunk).Swap(chunk);
  mFxController->SetAllGUIParamsFromPlug();
  mFxController->OnStateRestored();
  syncHostValuesFromController();
  return 1;
}

bool Vst2WrapperExt::loadProgramChunk(const KIT_HeapBuf& chunk, int pos) {
  PresetChunks program;
  if (!mFxController->ReadPresetChunks(chunk, pos, chunk.GetSize(), program))
    return false;
  // Values the host set before the chunk must not arrive after it.
  transferHostChangesToController();
  mFxController->LoadPresetChunks(program);
  mFxController->ModifyCurrentPreset();
  // To the host and, through the edits, to the processor's next block.
  mFxController->PushParamsToHost();
  return true;
}

bool Vst2WrapperExt::loadBankChunk(const KIT_HeapBuf& chunk, int pos) {
  PresetBankImage bank;
  if (!mFxController->ReadPresetBank(chunk, pos, bank))
    return false;
  transferHostChangesToController();
  if (!mFxController->LoadPresetBank(bank))
    return false;
  loadProcessorFromController();
  return true;
}

// The processor takes the controller's current parameters as its own state, through its
// setState, which hands them to the audio thread when it is processing.
void Vst2WrapperExt::loadProcessorFromController() {
  if (!mFxProcessor)
    return;
  KIT_HeapBuf state{4096};
  if (!IFxBase::InitChunkWithFxVer(state) || !mFxProcessor->SerializeBypass(state) ||
      !mFxController->IFxBase::SerializeState(state))
    return;
  MemoryStream stream;
  const int32 length = state.GetSize();
  int32 written = 0;
  stream.write(const_cast<int32*>(&length), 4, &written);
  stream.write(state.Get(), length, &written);
  stream.seek(0, IBStream::kIBSeekSet, nullptr);
  mComponent->setState(&stream);
}
