#include "framework/PresetBankImage.h"

#include "framework/ChunkIO.h"
#include "framework/IFxBase.h"

namespace {

// Where one slot's parts lie.
struct SlotSpan {
  int namePos = 0;
  int nameLength = 0;
  bool initialized = false;
  int pairPos = 0;       // the processor chunk
  int controllerPos = 0; // the controller chunk, up to end
  int end = 0;
};

int32_t WordAt(const KIT_HeapBuf& chunk, int64_t pos) {
  int32_t word = 0;
  ChunkGetInt32(chunk, int(pos), &word);
  return word;
}

// Walks the slots as if every processor chunk held nValues values. True when the bank parses,
// slot by slot, exactly to the chunk's end; spans, when given, get every slot's parts. Only the
// layout is checked here (lengths, initialised bytes, the version words that open both chunks
// of a pair); the chunks themselves are read once the number of values is known.
bool Walk(const KIT_HeapBuf& chunk, int pos, int nSlots, int64_t nValues, int controllerSize,
          std::vector<SlotSpan>* spans) {
  const int64_t end = chunk.GetSize();
  const int64_t pairSize = ProcessorChunk::SizeFor(nValues) + controllerSize;
  int64_t at = pos;
  for (int i = 0; i < nSlots; ++i) {
    SlotSpan span;
    int32_t nameLength = 0;
    if (end - at < 4 || ChunkGetInt32(chunk, int(at), &nameLength) < 0)
      return false;
    at += 4;
    if (nameLength < 0 || nameLength >= end - at) // the initialised byte follows the name
      return false;
    span.namePos = int(at);
    span.nameLength = nameLength;
    at += nameLength;
    const uint8_t initialized = chunk.Bytes()[at++];
    if (initialized > 1)
      return false;
    span.initialized = initialized == 1;
    span.pairPos = int(at);
    if (span.initialized) {
      if (end - at < pairSize ||
          WordAt(chunk, at) != WordAt(chunk, at + ProcessorChunk::SizeFor(nValues)))
        return false;
      span.controllerPos = int(at + ProcessorChunk::SizeFor(nValues));
      at += pairSize;
    }
    span.end = int(at);
    if (spans)
      spans->push_back(span);
  }
  return at == end;
}

// The number of values in every processor chunk of the bank, or -1 when no number, or more
// than one other than this version's, makes the bank parse.
int64_t ValueCount(const IFxBase& layout, const KIT_HeapBuf& chunk, int pos, int nSlots,
                   int controllerSize) {
  const int64_t ours = layout.NStoredParams();
  if (Walk(chunk, pos, nSlots, ours, controllerSize, nullptr))
    return ours;
  int64_t found = -1;
  const int64_t most = (int64_t(chunk.GetSize()) - pos) / 8;
  for (int64_t n = 0; n <= most; ++n) {
    if (n == ours || !Walk(chunk, pos, nSlots, n, controllerSize, nullptr))
      continue;
    if (found >= 0)
      return -1; // ambiguous
    found = n;
  }
  return found;
}

} // namespace

bool PresetBankImage::Read(IPresetState& controller, int nSlots, const KIT_HeapBuf& chunk,
                           int pos) {
  const int controllerSize = ControllerChunkSize(controller);
  if (pos < 0 || pos > chunk.GetSize() || nSlots < 0 || controllerSize < 0)
    return false;
  const int64_t nValues = ValueCount(controller.PresetParams(), chunk, pos, nSlots, controllerSize);
  std::vector<SlotSpan> spans;
  if (nValues < 0 || !Walk(chunk, pos, nSlots, nValues, controllerSize, &spans))
    return false;

  slots = std::vector<Slot>(size_t(nSlots));
  for (int i = 0; i < nSlots; ++i) {
    const SlotSpan& span = spans[size_t(i)];
    Slot& slot = slots[size_t(i)];
    slot.name.assign(reinterpret_cast<const char*>(chunk.Bytes()) + span.namePos,
                     size_t(span.nameLength));
    slot.initialized = span.initialized;
    if (slot.initialized &&
        !slot.chunks.ReadSplit(controller, chunk, span.pairPos, span.controllerPos, span.end))
      return false;
  }
  return true;
}
