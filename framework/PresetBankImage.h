#pragma once

#include "framework/IPresetState.h"
#include "framework/KIT_HeapBuf.h"
#include "framework/PresetChunks.h"

#include <cstdint>
#include <string>
#include <vector>

// A preset bank read whole into scratch: the one reader of the bank layout, for the preset
// bank itself, bank files and VST 2.4 bank chunks. A bad bank is refused before any slot
// changes; IPresetBank::LoadBank takes a bank that was read.
//
// The layout, per slot in order, with no count and no header of its own: int32 name length n,
// n name bytes, an initialised byte (0 or 1), and for an initialised slot its processor chunk
// and controller chunk back to back (PresetChunks.h), neither with a length. The bank fills the
// chunk from where it starts to the chunk's end.
//
// Refused: a name length below 0 or running past the end, an initialised byte other than 0 or
// 1, a bank that ends inside a slot or before its last slot, bytes after the last slot, a pair
// that does not read.
//
// Where each slot's processor chunk ends: every slot of a bank was written by one version, so
// one number of values serves all of them, and it must make the whole bank parse, slot by slot,
// exactly to its end. This version's number is tried first, so that every bank it writes reads
// as written. Otherwise exactly one other number must parse the bank; a bank that several
// numbers parse is ambiguous and refused. Names longer than 255 bytes are cut.
struct PresetBankImage {
  struct Slot {
    std::string name;
    bool initialized = false;
    PresetChunks chunks; // for an initialised slot
  };
  std::vector<Slot> slots;

  // Reads a bank of nSlots slots that fills [pos, chunk's end).
  bool Read(IPresetState& controller, int nSlots, const KIT_HeapBuf& chunk, int pos);
};
