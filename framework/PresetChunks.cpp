/*
 * Reads a preset's two chunks into scratch, finding where the processor chunk ends from the length
 * and version word of this version's controller chunk. Controller chunks are passed to the
 * controller's own reader on a private copy of their range, and the reader's stop position decides
 * what is kept.
 */
#include "framework/PresetChunks.h"

#include "framework/ChunkIO.h"

namespace {

constexpr int kVersionWordBytes = 4;

bool CopyRange(const KIT_HeapBuf& from, int begin, int end, KIT_HeapBuf& to) {
  // Emptying taken first means it holds only this range.
  to.Resize(0);
  return to.Append(from.Bytes() + begin, end - begin);
}

int32_t WordAt(const KIT_HeapBuf& chunk, int pos) {
  int32_t word = 0;
  ChunkGetInt32(chunk, pos, &word);
  return word;
}

} // namespace

// The reader runs on a copy of the range, so that it can neither read past the range nor
// take what follows for its own.
int ReadControllerChunk(IPresetState& controller, const KIT_HeapBuf& chunk, int pos, int end,
                        KIT_HeapBuf& taken) {
  if (pos < 0 || end > chunk.GetSize() || end - pos < kVersionWordBytes ||
      !CopyRange(chunk, pos, end, taken))
    return -1;
  const int read = controller.ControllerChunkEnd(taken, 0);
  // The reader must at least consume the version word, and it must stop inside the copy.
  if (read < kVersionWordBytes || read > taken.GetSize())
    return -1;
  // Bytes after where the reader stopped, which a later version appends, are dropped.
  taken.Resize(read);
  return pos + read;
}

bool ReadControllerState(IPresetState& controller, const KIT_HeapBuf& chunk, KIT_HeapBuf& taken) {
  const int pos = FxHeaderEnd(chunk, 0);
  return pos >= 0 && ReadControllerChunk(controller, chunk, pos, chunk.GetSize(), taken) >= 0;
}

// The length is measured by capturing the live controller chunk into a throwaway buffer.
int ControllerChunkSize(IPresetState& controller) {
  KIT_HeapBuf chunk(64);
  return controller.CaptureControllerChunk(chunk) ? chunk.GetSize() : -1;
}

bool PresetChunks::Read(IPresetState& controllerHalf, const KIT_HeapBuf& chunk, int pos, int end) {
  const int controllerSize = ControllerChunkSize(controllerHalf);
  // The controller chunk is taken as the last controllerSize bytes: with end 100 and a size of 4,
  // the processor chunk is [pos, 96).
  return controllerSize >= 0 && end - controllerSize >= pos &&
         ReadSplit(controllerHalf, chunk, pos, end - controllerSize, end);
}

bool PresetChunks::ReadSplit(IPresetState& controllerHalf, const KIT_HeapBuf& chunk, int pos,
                             int controllerPos, int end) {
  return processor.Read(controllerHalf.PresetParams(), chunk, pos, controllerPos) &&
         WordAt(chunk, controllerPos) == processor.effectVersion &&
         ReadControllerChunk(controllerHalf, chunk, controllerPos, end, controller) == end;
}

bool PresetChunks::ReadSlot(IPresetState& controllerHalf, const KIT_HeapBuf& procChunk,
                            const KIT_HeapBuf& ctrlChunk) {
  return processor.Read(controllerHalf.PresetParams(), procChunk, 0, procChunk.GetSize()) &&
         ReadControllerChunk(controllerHalf, ctrlChunk, 0, ctrlChunk.GetSize(), controller) >= 0;
}

bool PresetChunks::ReadBlocks(IPresetState& controllerHalf, const KIT_HeapBuf& processorState,
                              const KIT_HeapBuf& controllerState) {
  ProcessorState state;
  if (!state.Read(controllerHalf.PresetParams(), processorState) ||
      !ReadControllerState(controllerHalf, controllerState, controller))
    return false;
  // processor is replaced only after both blocks have read, and the bypass flag is not kept.
  processor = static_cast<ProcessorChunk&&>(state);
  return true;
}
