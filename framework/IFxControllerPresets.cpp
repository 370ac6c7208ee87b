// The preset road of the controller: the bank's operations, the state it captures and loads
// through, and the program list the host reads.
#include "framework/IFxController.h"

#include "base/source/fstring.h"

#include <cstdarg>

using namespace Steinberg;
using namespace Steinberg::Vst;

int IFxController::MakeDefaultPreset(const char* name, int count) {
  return mPresets.MakeDefaultPreset(name, count, *this);
}

bool IFxController::MakePresetFromBlob(const char* name, const char* base64, int bufSize,
                                       int procChunkSize) {
  return mPresets.MakePresetFromBlob(name, base64, bufSize, procChunkSize);
}

bool IFxController::MakePresetFromChunk(const char* name, int procChunkSize,
                                        const KIT_HeapBuf& buffer) {
  return mPresets.MakePresetFromChunk(name, procChunkSize, buffer.Bytes(), buffer.GetSize());
}

// The variable arguments are passed on as a va_list, which is why va_end runs after the bank call
// and before returning.
bool IFxController::MakePreset(const char* name, ...) {
  va_list args;
  va_start(args, name);
  const bool ok = mPresets.MakePresetV(*this, *this, name, args);
  va_end(args);
  return ok;
}

bool IFxController::MakePresetFromNamedParams(const char* name, int n, ...) {
  va_list args;
  va_start(args, n);
  const bool ok = mPresets.MakePresetFromNamedParamsV(*this, *this, name, n, args);
  va_end(args);
  return ok;
}

bool IFxController::RestorePreset(int idx) {
  return mPresets.RestorePreset(idx, *this);
}

bool IFxController::RestorePresetByName(const char* name) {
  return mPresets.RestorePresetByName(name, *this);
}

bool IFxController::ModifyCurrentPreset(const char* newName) {
  return mPresets.ModifyCurrentPreset(newName, *this);
}

int IFxController::UnserializePresets(const KIT_HeapBuf& chunk, int pos) {
  return mPresets.UnserializePresets(chunk, pos, *this);
}

// The qualified call takes IFxBase's serializer, the processor's part of the state; the
// unqualified call below takes this class's override.
bool IFxController::CaptureProcessorChunk(KIT_HeapBuf& chunk) {
  return IFxBase::SerializeState(chunk);
}

bool IFxController::CaptureControllerChunk(KIT_HeapBuf& chunk) {
  return SerializeState(chunk);
}

// values needs at least NParams entries. Read-only parameters keep their value, but each host
// parameter is still synced; OnParamChange runs only after every parameter is set, so each call
// sees the whole new set.
void IFxController::LoadProcessorValues(const std::vector<double>& values) {
  for (int i = 0; i < NParams(); ++i) {
    if (!GetParam(i)->ReadOnly())
      GetParam(i)->Set(values[size_t(i)]);
    SyncHostParameter(i);
  }
  for (int i = 0; i < NParams(); ++i)
    OnParamChange(i, 0);
}

int IFxController::LoadControllerChunk(const KIT_HeapBuf& chunk, int pos) {
  return UnserializeState(chunk, pos);
}

// A plug-in controller's reader may keep what it reads, so the controller's own chunk is put
// back after the look.
int IFxController::ControllerChunkEnd(const KIT_HeapBuf& chunk, int pos) {
  // Returns -1 for a negative pos or when the current state cannot be saved; otherwise the end
  // that UnserializeState reports.
  KIT_HeapBuf saved(64);
  if (pos < 0 || !SerializeState(saved))
    return -1;
  const int end = UnserializeState(chunk, pos);
  // Restoring from the saved copy undoes whatever the look at chunk changed.
  UnserializeState(saved, 0);
  return end;
}

bool IFxController::ReadPresetChunks(const KIT_HeapBuf& chunk, int pos, int end,
                                     PresetChunks& preset) {
  return preset.Read(*this, chunk, pos, end);
}

void IFxController::LoadPresetChunks(const PresetChunks& preset) {
  // Processor values load before the controller chunk; the chunk reader's end position is not
  // checked here.
  LoadProcessorValues(preset.processor.values);
  LoadControllerChunk(preset.controller, 0);
}

bool IFxController::ReadPresetBank(const KIT_HeapBuf& chunk, int pos, PresetBankImage& bank) {
  // The bank is read against the controller's current preset count.
  return bank.Read(*this, NPresets(), chunk, pos);
}

bool IFxController::LoadPresetBank(const PresetBankImage& bank) {
  return mPresets.LoadBank(bank, *this);
}

// The host hears of the values before OnStateRestored and the GUI refresh.
void IFxController::OnPresetRestored() {
  PushParamsToHost();
  OnStateRestored();
  SetAllGUIParamsFromPlug();
  SetAllGUIControlsDirty();
}

tresult PLUGIN_API IFxController::getProgramName(ProgramListID listId, int32 index,
                                                 String128 name) {
  if (!name)
    return kInvalidArgument;
  // The only program list is the one whose ID is the preset parameter's ID; indexes outside 0 to
  // NPresets-1 are refused.
  if (listId != ProgramListID(kFxPresetParamID) || index < 0 || index >= NPresets())
    return kResultFalse;
  // 128 is the length of String128.
  utf8ToUtf16(GetPresetName(index), name, 128);
  return kResultOk;
}
