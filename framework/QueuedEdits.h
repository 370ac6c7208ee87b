// Which one the processor ends on: the controller's own queued edits or a loaded state.
//
// The controller queues edits with the host by itself in two cases: a preset restore sends
// every value, and a processor state loaded while such edits may still be queued sends the
// values it changed again. The host carries queued edits to the processor's next blocks. A
// processor state goes by setState instead and is taken at the start of a block, before that
// block's parameter changes. So an edit still queued when a state is handed over lands on top
// of the state, and the processor would end off the values its controller shows.
//
// The rule, with its two ends below:
// - Each batch of the controller's own edits gets a number, sent to the processor after the
//   whole batch is queued ("QueuedEdits", int attribute "batch"). Numbers only grow.
// - A batch has reached the processor once two blocks have ended since the processor heard of
//   it: a block under way when it was queued may end without it; the block after carries it.
// - When a state is handed over, the processor notes the newest batch that had reached it by
//   then: that batch and all before it lie under the state.
// - Loading that state, the controller asks ("QueuedEditsTaken?"); the processor answers with
//   the number it noted ("QueuedEditsTaken", int attribute "batch"). Unless the answer covers
//   the newest batch the controller queued, the controller sends the values the load changed
//   again, as a new batch, so that the loaded values are the last ones the host queues.
// - No answer by then (a host that passes messages later, or not at all) leaves the values
//   sent again: the safe side. A later answer can only cover the batches it names, never a
//   newer one.
#pragma once

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/vstcomponentbase.h"

#include <atomic>
#include <cstdint>
#include <mutex>

// The controller's end. UI thread only.
class QueuedEditsLedger {
public:
  // After the controller queued a batch of its own edits with the host: numbers the batch
  // and tells the processor.
  void BatchQueued(const Steinberg::Vst::ComponentBase& controller);
  // Before the controller loads a processor state: true when a batch it queued may still be
  // on its way and so land on top of that state. Asks the processor first; a host that
  // passes the answer at once settles it here.
  bool MayLandOnLoadedState(const Steinberg::Vst::ComponentBase& controller);
  // A message from the processor: true when it was the answer (taken here).
  bool TakeAnswer(Steinberg::Vst::IMessage* message);

private:
  bool Outstanding() const { return mNewest > mCovered; }

  int64_t mNewest = 0;  // the newest batch queued
  int64_t mCovered = 0; // the newest batch known to lie under the processor's state
};

// The processor's end. BlockEnded on the audio thread; the rest on the host's other threads.
class QueuedEditsWitness {
public:
  // At the end of every block. Never waits.
  void BlockEnded();
  // When a state is handed over to the processor (setState).
  void StateHandedOver();
  // A message from the controller: true when it was one of the exchange's (taken here).
  bool TakeMessage(Steinberg::Vst::IMessage* message,
                   const Steinberg::Vst::ComponentBase& processor);

private:
  // The newest batch that has reached the blocks by now (mLock held).
  int64_t ReachedBatch() const;

  std::atomic<uint32_t> mBlocksEnded{0}; // written by the audio thread only
  std::mutex mLock;                      // the host threads take turns on the fields below
  int64_t mHeardBatch = 0;               // the newest batch the controller told of
  uint32_t mHeardAtBlock = 0;            // mBlocksEnded when it was told
  int64_t mReachedBeforeHeard = 0;       // the newest batch that had reached the blocks then
  int64_t mUnderState = 0;               // the newest batch under the last state handed over
};
