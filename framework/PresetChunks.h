#pragma once

#include "framework/IPresetState.h"
#include "framework/KIT_HeapBuf.h"
#include "framework/ProcessorState.h"

// The readers of the controller's layouts and of a preset's pair of chunks, for every road that
// loads them (the controller's setState, preset slots, the preset bank, the preset files, the
// VST 2.4 chunks). Like the processor's readers (ProcessorState.h) they read into scratch, so
// that nothing changes before a layout has been checked whole.

// The controller chunk in [pos, end): the version word, then whatever the plug-in's controller
// appends, read by that controller's own reader. The reader must find its chunk whole inside
// the range; bytes after where it stops are what a later version appends and are ignored. The
// chunk as the reader took it goes to taken. Returns the position where the reader stopped, or
// -1 when the version word is missing or the reader does not read the chunk.
int ReadControllerChunk(IPresetState& controller, const KIT_HeapBuf& chunk, int pos, int end,
                        KIT_HeapBuf& taken);

// The controller state (the VST 3 controller state, and the controller block of the preset
// files): framework header, then the controller chunk in the rest.
bool ReadControllerState(IPresetState& controller, const KIT_HeapBuf& chunk, KIT_HeapBuf& taken);

// The length of this version's controller chunk: what the controller writes now.
int ControllerChunkSize(IPresetState& controller);

// A preset's processor chunk and controller chunk, read; IPresetState loads them.
//
// In VST 2.4 program chunks, program files and preset bank slots the two chunks lie back to
// back with no length, and the processor chunk of another version holds another number of
// values, so where it ends is found by these rules:
// - The controller chunk has the length this version's controller writes: the framework's
//   controller writes the version word alone and a plug-in controller appends data of a fixed
//   length. The processor chunk takes the bytes before it.
// - One version wrote both chunks at one time, so the controller chunk begins with the
//   processor chunk's version word.
// - Every slot of a bank was written by one version, so one number of values serves all of its
//   processor chunks (PresetBankImage.h).
// A pair that does not meet them is refused.
struct PresetChunks {
  ProcessorChunk processor;
  KIT_HeapBuf controller{64};

  // The pair that fills [pos, end).
  bool Read(IPresetState& controllerHalf, const KIT_HeapBuf& chunk, int pos, int end);
  // The pair whose processor chunk fills [pos, controllerPos) and whose controller chunk fills
  // [controllerPos, end).
  bool ReadSplit(IPresetState& controllerHalf, const KIT_HeapBuf& chunk, int pos, int controllerPos,
                 int end);
  // A preset slot's two chunks, each a chunk of its own.
  bool ReadSlot(IPresetState& controllerHalf, const KIT_HeapBuf& procChunk,
                const KIT_HeapBuf& ctrlChunk);
  // The blocks of a preset file: a processor state and a controller state. The processor
  // state's bypass word is read but not taken: files always carry 0, and the host's bypass is
  // not a preset's to change.
  bool ReadBlocks(IPresetState& controllerHalf, const KIT_HeapBuf& processorState,
                  const KIT_HeapBuf& controllerState);
};
