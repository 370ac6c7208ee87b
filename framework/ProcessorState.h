#pragma once

#include "framework/IFxBase.h"
#include "framework/KIT_HeapBuf.h"

#include <cstdint>
#include <vector>

// The readers of the processor's layouts. Every road that loads one of them (the processor's
// setState, the controller's setComponentState, preset slots, preset files, the VST 2.4 chunks)
// reads it here, into scratch, so that a layout is checked whole before anything changes and
// every road takes the same bytes.
//
// Other versions of a plug-in write the same layouts with more or fewer parameters, and the
// version word of the version that wrote them. A block is read as far as it goes: parameters
// it does not reach keep their defaults, and values past this version's last stored parameter
// are ignored. What cannot be a state of any version is refused: a header of another framework
// chunk version, a missing word, a block that does not end on a whole value, or a value that
// is not finite anywhere in the block (no user ever saved one).

// The position after the framework header ('pfft', then this framework's chunk version) at
// pos, or -1 when pos holds no such header.
int FxHeaderEnd(const KIT_HeapBuf& chunk, int pos);

// The processor chunk: version word, then one f64 per stored parameter of the version that
// wrote it, in parameter order.
struct ProcessorChunk {
  int32_t effectVersion = 0; // the version word: the writer's effect version, raw form
  // One plain value per parameter of the layout, in parameter order, clamped into its range;
  // read-only parameters are not stored and hold their default. The layout's own values are
  // never read: they may belong to a processor whose audio thread is writing them.
  std::vector<double> values;

  // The bytes of a chunk holding nValues values.
  static int64_t SizeFor(int64_t nValues) { return 4 + 8 * nValues; }

  // Reads the chunk that fills [pos, end) of chunk against the parameters of layout. False,
  // with this record unspecified, when the range is not inside the chunk, the version word is
  // missing, the block does not end on a whole value, or any value in it is not finite.
  bool Read(const IFxBase& layout, const KIT_HeapBuf& chunk, int pos, int end);
};

// The processor state (the VST 3 component state, and the processor block of the preset
// files): framework header, bypass word, then the processor chunk filling the rest.
struct ProcessorState : ProcessorChunk {
  bool bypassed = false;

  using ProcessorChunk::Read;
  // Reads a whole chunk; false, with this record unspecified, when the header or the bypass
  // word is missing or the processor chunk does not read.
  bool Read(const IFxBase& layout, const KIT_HeapBuf& chunk);
};
