/*
 * Checks the framework header and reads processor chunks against a parameter layout into scratch
 * values. Values are defaulted, clamped and checked to be finite before any caller uses them.
 */
#include "framework/ProcessorState.h"

#include <algorithm>
#include <cmath>

#include "framework/ChunkIO.h"

int FxHeaderEnd(const KIT_HeapBuf& chunk, int pos) {
  int32_t magic = 0, frameworkVersion = 0;
  pos = ChunkGetInt32(chunk, pos, &magic);
  pos = ChunkGetInt32(chunk, pos, &frameworkVersion);
  if (pos < 0 || magic != IFxBase::kChunkMagic || frameworkVersion != IFxBase::kChunkVersion)
    return -1;
  return pos;
}

namespace {

double ClampedToRange(const IParam& param, double v) {
  // Taking the larger of Min and Max keeps clamp's upper bound from falling below its lower bound.
  return std::clamp(v, param.Min(), std::max(param.Min(), param.Max()));
}

} // namespace

bool ProcessorChunk::Read(const IFxBase& layout, const KIT_HeapBuf& chunk, int pos, int end) {
  if (pos < 0 || end < pos || end > chunk.GetSize())
    return false;
  pos = ChunkGetInt32(chunk, pos, &effectVersion);
  // After the version word, the rest must be whole 8-byte values.
  if (pos < 0 || pos > end || (end - pos) % 8 != 0)
    return false;

  values.resize(size_t(layout.NParams()));
  for (int i = 0; i < layout.NParams(); ++i) {
    const IParam& param = *layout.GetParam(i);
    double v = param.Default();
    // Read-only parameters are not stored and take no bytes; parameters past the end of the block
    // keep their default.
    if (!param.ReadOnly() && pos < end) {
      pos = ChunkGetDouble(chunk, pos, &v);
      if (!std::isfinite(v))
        return false;
      v = ClampedToRange(param, v);
    }
    values[size_t(i)] = v;
  }
  // Values of parameters this version does not have.
  while (pos < end) {
    double v = 0.0;
    pos = ChunkGetDouble(chunk, pos, &v);
    if (!std::isfinite(v))
      return false;
  }
  return true;
}

bool ProcessorState::Read(const IFxBase& layout, const KIT_HeapBuf& chunk) {
  int32_t bypassWord = 0;
  const int pos = ChunkGetInt32(chunk, FxHeaderEnd(chunk, 0), &bypassWord);
  if (pos < 0 || !ProcessorChunk::Read(layout, chunk, pos, chunk.GetSize()))
    return false;
  // bypassed changes only after the whole chunk has read.
  bypassed = bypassWord != 0;
  return true;
}
