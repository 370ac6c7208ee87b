/*
 * Keeps a fixed set of preset slots, each holding a name, an initialised flag and a captured
 * processor chunk and controller chunk. Slots are filled from the live state through IPresetState,
 * either as it is, from a decoded blob, or with given values set on the parameters for the length
 * of the capture and then put back. RestorePreset reads a slot's chunks into scratch PresetChunks
 * before loading anything and then records the slot as current. A bank is written slot by slot. It
 * is read back through PresetBankImage, and LoadBank builds every slot aside before any owned slot
 * changes.
 */
#include "framework/IPresetBank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/Base64.h"
#include "framework/ChunkIO.h"

namespace {

const char* const kUserPresetPhrase = "user preset";

// Bool, int and enum parameters take an int from the variadic list and every other parameter takes
// a double, so the callers' arguments must follow the same rule or the list is read with the wrong
// type.
bool TakesIntArgument(const IParam& param) {
  const IParam::EParamType t = param.Type();
  return t == IParam::kTypeBool || t == IParam::kTypeInt || t == IParam::kTypeEnum;
}

double NextValueFor(const IParam& param, va_list& args) {
  return TakesIntArgument(param) ? double(va_arg(args, int)) : va_arg(args, double);
}

// One plain value per parameter in parameter order, used to put the parameters back after a
// capture and as the starting values for a named preset.
std::vector<double> CurrentValues(const IFxBase& params) {
  std::vector<double> values(size_t(params.NParams()));
  for (int i = 0; i < params.NParams(); ++i)
    values[size_t(i)] = params.GetParam(i)->Value();
  return values;
}

// Exchanges the contents of two slots rather than their pointers, so the list keeps its own
// objects while the staged copy takes the old contents away with it.
void SwapSlot(IPreset& a, IPreset& b) {
  std::swap(a.initialized, b.initialized);
  std::swap(a.name, b.name);
  a.procChunk.Swap(b.procChunk);
  a.ctrlChunk.Swap(b.ctrlChunk);
}

} // namespace

IPresetBank::IPresetBank(int nPresets) {
  // The list does not free its elements by itself: a constructor that throws half way frees
  // the slots it made.
  try {
    for (int i = 0; i < nPresets; ++i) {
      IPreset* slot = new IPreset();
      // A slot the list refuses is deleted here because the list never took it, and the bank then
      // has fewer slots; NPresets reports the real count.
      if (!mPresets.Add(slot)) {
        delete slot;
        break;
      }
    }
  } catch (...) {
    mPresets.Empty(true);
    throw;
  }
}

IPresetBank::~IPresetBank() {
  mPresets.Empty(true);
}

// Returns the lowest-numbered slot that is not initialised, or null when every slot is
// initialised.
IPreset* IPresetBank::GetFirstFreePreset() const {
  for (int i = 0; i < NPresets(); ++i) {
    if (!GetPreset(i)->initialized)
      return GetPreset(i);
  }
  return nullptr;
}

const char* IPresetBank::GetPresetName(int idx) const {
  const IPreset* slot = GetPreset(idx);
  return slot ? slot->name : "";
}

// Both chunks are captured aside first, so a failed capture leaves the slot as it was.
bool IPresetBank::Capture(IPreset& slot, IPresetState& state) {
  KIT_HeapBuf proc(4096), ctrl(4096);
  if (!state.CaptureProcessorChunk(proc) || !state.CaptureControllerChunk(ctrl))
    return false;
  slot.procChunk.Swap(proc);
  slot.ctrlChunk.Swap(ctrl);
  return true;
}

int IPresetBank::MakeDefaultPreset(const char* name, int count, IPresetState& state) {
  int made = 0;
  // Stops at the first failure and keeps the slots filled so far: a count of 3 with only two free
  // slots fills two and returns 2.
  for (; made < count; ++made) {
    IPreset* slot = GetFirstFreePreset();
    if (!slot || !Capture(*slot, state))
      break;
    slot->initialized = true;
    slot->SetName(name ? name : "Empty");
  }
  return made;
}

bool IPresetBank::MakePresetFromBlob(const char* name, const char* base64, int bufSize,
                                     int procChunkSize) {
  // The sizes are checked before decoding. For example, bufSize 10 with procChunkSize 4 gives a
  // 4-byte processor chunk and a 6-byte controller chunk.
  if (!GetFirstFreePreset() || bufSize < 0 || procChunkSize < 0 || procChunkSize > bufSize)
    return false;
  std::vector<uint8_t> buffer(size_t(bufSize), 0);
  DecodeBase64(base64, buffer.data(), bufSize);
  return MakePresetFromChunk(name, procChunkSize, buffer.data(), bufSize);
}

bool IPresetBank::MakePresetFromChunk(const char* name, int procChunkSize, const uint8_t* buffer,
                                      int bufSize) {
  IPreset* slot = GetFirstFreePreset();
  if (!slot || bufSize < 0 || procChunkSize < 0 || procChunkSize > bufSize ||
      (!buffer && bufSize > 0))
    return false;
  KIT_HeapBuf proc(4096), ctrl(4096);
  // A null buffer passes only when bufSize is 0, and then both appends have length 0.
  if (!proc.Append(buffer, procChunkSize) ||
      !ctrl.Append(buffer ? buffer + procChunkSize : nullptr, bufSize - procChunkSize))
    return false;
  // The slot changes only after both chunks have been built.
  slot->procChunk.Swap(proc);
  slot->ctrlChunk.Swap(ctrl);
  slot->initialized = true;
  slot->SetName(name ? name : "Empty");
  return true;
}

// The values stand in for the current ones only while the chunks are captured: the
// parameters end as they were, and no change hook runs.
bool IPresetBank::CaptureWithValues(IPreset& slot, IFxBase& params, IPresetState& state,
                                    const double* values) {
  const std::vector<double> saved = CurrentValues(params);
  // values must hold NParams entries; MakePreset checks nValues, and the other callers build
  // vectors of that size.
  for (int i = 0; i < params.NParams(); ++i)
    params.GetParam(i)->Set(values[i]);
  const bool ok = Capture(slot, state);
  // The saved values go back even when the capture failed.
  for (int i = 0; i < params.NParams(); ++i)
    params.GetParam(i)->Set(saved[size_t(i)]);
  return ok;
}

bool IPresetBank::MakePresetWithValues(IFxBase& params, IPresetState& state, const char* name,
                                       const double* values) {
  IPreset* slot = GetFirstFreePreset();
  if (!slot || !CaptureWithValues(*slot, params, state, values))
    return false;
  slot->initialized = true;
  slot->SetName(name ? name : "Empty");
  return true;
}

bool IPresetBank::MakePreset(IFxBase& params, IPresetState& state, const char* name,
                             const double* values, int nValues) {
  if (!values || nValues < params.NParams())
    return false;
  return MakePresetWithValues(params, state, name, values);
}

bool IPresetBank::MakePresetV(IFxBase& params, IPresetState& state, const char* name,
                              va_list args) {
  va_list list;
  // The values are read from a copy of the list, and that copy is ended before the function
  // returns.
  va_copy(list, args);
  std::vector<double> values(size_t(params.NParams()));
  for (int i = 0; i < params.NParams(); ++i)
    values[size_t(i)] = NextValueFor(*params.GetParam(i), list);
  va_end(list);
  return MakePresetWithValues(params, state, name, values.data());
}

bool IPresetBank::MakePresetFromNamedParams(IFxBase& params, IPresetState& state, const char* name,
                                            const NamedValue* named, int n) {
  if (n < 0 || (n > 0 && !named))
    return false;
  // Starting from the current values lets unnamed parameters keep theirs; when an index appears
  // twice, its last value wins.
  std::vector<double> values = CurrentValues(params);
  for (int k = 0; k < n; ++k) {
    // The null check turns away an index outside the parameters before it is used to index values.
    if (!params.GetParam(named[k].paramIdx))
      return false;
    values[size_t(named[k].paramIdx)] = named[k].value;
  }
  return MakePresetWithValues(params, state, name, values.data());
}

bool IPresetBank::MakePresetFromNamedParamsV(IFxBase& params, IPresetState& state, const char* name,
                                             int n, va_list args) {
  va_list list;
  va_copy(list, args);
  std::vector<double> values = CurrentValues(params);
  bool ok = n >= 0;
  for (int k = 0; ok && k < n; ++k) {
    // The list holds pairs: an int parameter index, then a value whose type follows that
    // parameter.
    const int idx = va_arg(list, int);
    const IParam* param = params.GetParam(idx);
    // Without the parameter the type of the value that follows is unknown, so the rest of
    // the list cannot be read.
    ok = param != nullptr;
    if (ok)
      values[size_t(idx)] = NextValueFor(*param, list);
  }
  va_end(list);
  // Nothing is captured unless every pair was read.
  return ok && MakePresetWithValues(params, state, name, values.data());
}

bool IPresetBank::RestorePreset(int idx, IPresetState& state) {
  IPreset* slot = GetPreset(idx);
  if (!slot)
    return false;
  // Both chunks are read into scratch first, so a chunk that does not read leaves the parameters
  // and the controller untouched.
  if (slot->initialized) {
    PresetChunks read;
    if (!read.ReadSlot(state, slot->procChunk, slot->ctrlChunk))
      return false;
    state.LoadProcessorValues(read.processor.values);
    state.LoadControllerChunk(read.controller, 0);
  } else {
    char name[IPreset::kMaxNameLen];
    // The name counts the existing "user preset" names, so with "user preset 1" and "user preset
    // 2" already present this slot becomes "user preset 3".
    MakeDefaultUserPresetName(name);
    if (!Capture(*slot, state))
      return false;
    slot->initialized = true;
    slot->SetName(name);
  }
  // The slot becomes current only on success, and the restore notification runs after that.
  mCurrentIndex = idx;
  state.OnPresetRestored();
  return true;
}

bool IPresetBank::RestorePresetByName(const char* name, IPresetState& state) {
  if (!name || !*name)
    return false;
  for (int i = 0; i < NPresets(); ++i) {
    // The first slot whose whole name matches exactly, case included, is the one restored.
    if (std::strcmp(GetPreset(i)->name, name) == 0)
      return RestorePreset(i, state);
  }
  return false;
}

bool IPresetBank::ModifyCurrentPreset(const char* newName, IPresetState& state) {
  // mCurrentIndex starts at 0, so before any restore the first slot is the one re-captured. An
  // empty slot becomes initialised here.
  IPreset* slot = GetPreset(mCurrentIndex);
  if (!slot || !Capture(*slot, state))
    return false;
  slot->initialized = true;
  if (newName && *newName)
    slot->SetName(newName);
  return true;
}

void IPresetBank::MakeDefaultUserPresetName(char* out) const {
  int n = 0;
  for (int i = 0; i < NPresets(); ++i)
    n += std::strstr(GetPreset(i)->name, kUserPresetPhrase) ? 1 : 0;
  std::snprintf(out, IPreset::kMaxNameLen, "%s %d", kUserPresetPhrase, n + 1);
}

bool IPresetBank::SerializePresets(KIT_HeapBuf& chunk) const {
  // The starting size is kept so that a failed append can be rolled back.
  const int before = chunk.GetSize();
  bool ok = true;
  for (int i = 0; ok && i < NPresets(); ++i) {
    const IPreset* slot = GetPreset(i);
    const int n = int(std::strlen(slot->name));
    const uint8_t flag = slot->initialized ? 1 : 0;
    // The name is written without its terminator, preceded by its length.
    ok = ChunkPutInt32(chunk, n) && chunk.Append(slot->name, n) && chunk.Append(&flag, 1);
    if (ok && slot->initialized)
      ok = chunk.Append(slot->procChunk.Get(), slot->procChunk.GetSize()) &&
           chunk.Append(slot->ctrlChunk.Get(), slot->ctrlChunk.GetSize());
  }
  // Cutting back to the starting size drops a partly written slot, so the chunk ends as it came
  // in.
  if (!ok)
    chunk.Resize(before);
  return ok;
}

int IPresetBank::UnserializePresets(const KIT_HeapBuf& chunk, int pos, IPresetState& state) {
  PresetBankImage image;
  if (!image.Read(state, NPresets(), chunk, pos) || !LoadBank(image, state))
    return -1;
  // The bank fills the chunk to its end, so the chunk's size is the position after it.
  return chunk.GetSize();
}

// The slots are built aside and take their new contents together once every one was built.
// Loading a slot's controller chunk to capture it in this version's layout changes the
// controller's own state, which is put back before the current preset is restored.
bool IPresetBank::LoadBank(const PresetBankImage& image, IPresetState& state) {
  const int n = NPresets();
  KIT_HeapBuf liveController(4096);
  if (int(image.slots.size()) != n || !state.CaptureControllerChunk(liveController))
    return false;
  std::vector<IPreset> staged(static_cast<size_t>(n));
  bool ok = true;
  for (int i = 0; ok && i < n; ++i)
    ok = StageSlot(staged[size_t(i)], image.slots[size_t(i)], state);
  // The live controller state goes back whether or not staging succeeded, before any owned slot
  // changes.
  state.LoadControllerChunk(liveController, 0);
  if (!ok)
    return false;
  for (int i = 0; i < n; ++i)
    SwapSlot(*GetPreset(i), staged[size_t(i)]);
  // The current index now refers to the newly swapped slot, and restoring it loads that slot's
  // contents.
  RestorePreset(mCurrentIndex, state);
  return true;
}

bool IPresetBank::StageSlot(IPreset& slot, const PresetBankImage::Slot& read, IPresetState& state) {
  slot.SetName(read.name.data(), int(read.name.size()));
  slot.initialized = read.initialized;
  if (!read.initialized)
    return true;
  // The slot's controller chunk is loaded into the live controller so that the capture writes it
  // in this version's layout. The processor values stand in for the parameters only during
  // CaptureWithValues.
  return state.LoadControllerChunk(read.chunks.controller, 0) >= 0 &&
         CaptureWithValues(slot, state.PresetParams(), state, read.chunks.processor.values.data());
}

namespace {
// Within this distance of a grid point (in grid steps) a value counts as that point.
constexpr double kGridSlack = 1e-4;

bool NearInteger(double x) {
  // A value within kGridSlack of a whole number counts as that whole number.
  return std::fabs(x - std::round(x)) <= kGridSlack;
}
} // namespace

// With count 4: v 0.5 gives onSteps 2, which lies on a step, so slot 2. v 1/3 gives onList 1 and
// lies off the steps, so slot 1. v 1.0 gives onSteps 4, which is not below 4, so the list gives
// slot 3. v 0.2499999 gives onSteps of about 0.9999996, so slot 1. With count 1, v 1.0 gives 1 and
// therefore -1.
int IPresetBank::PresetIndexFromNormalized(double v, int count) {
  if (count < 1 || !(v >= 0.0 && v <= 1.0))
    return -1;
  const double onSteps = v * count;
  const double onList = v * (count - 1);
  const bool onAStep = NearInteger(onSteps) && std::round(onSteps) < count;
  if (count >= 2 && NearInteger(onList) && !onAStep)
    return int(std::lround(onList));
  const int idx = int(onSteps + kGridSlack);
  return idx < count ? idx : -1;
}
