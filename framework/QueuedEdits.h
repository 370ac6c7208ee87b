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
// - Each connection of a controller to a processor gets a count of its own, named by a random
//   64-bit number the controller draws when it connects ("epoch"). Within it each batch of the
//   controller's own edits gets a number that only grows, sent to the processor after the whole
//   batch is queued ("QueuedEdits", int attributes "epoch" and "batch"). A batch number means
//   something only with its epoch: a controller made again, or connected again, starts a new
//   count that the processor cannot take for the one before.
// - A batch has reached the processor once four blocks have ended since the processor heard of
//   it. The rule assumes that a host plays the controller's edits no later than two blocks
//   after the block that begins next: the block under way when the batch was queued may end
//   without it, the next one is the first that can carry it, and two more are the slack. A host
//   that holds edits longer than that, or pauses processing with edits queued, lies outside it.
// - When a state is handed over, the processor notes the newest batch that had reached it by
//   then (that batch and all before it lie under the state), with a fingerprint of the state's
//   values.
// - Loading a processor state while a batch may be outstanding, the controller asks about that
//   state ("QueuedEditsTaken?", int attributes "epoch" and "state", the fingerprint). The
//   processor answers ("QueuedEditsTaken", int attributes "epoch" and "batch"):
//   - when the last state handed over has these values and no question has claimed it yet, the
//     processor has taken this load's state already (a host that loads the processor first):
//     the batch noted at its hand-over;
//   - otherwise the processor has yet to take it (a host that loads the controller first): the
//     newest batch that has reached it by now, which will lie under the state when it comes;
//   - for another epoch than its own: nothing.
//   Unless the answer covers the newest batch the controller queued, the controller sends again,
//   as a new batch, every value that a batch not covered queued differently from the loaded
//   one, so that the loaded values are the last ones the host queues. It keeps, per parameter,
//   the last value it queued and the batch that carried it: its own shown values are no guide,
//   since a host that plays edits late also tells the controller of an older edit after a newer
//   one was queued.
// - No answer before the controller decides (a host that passes messages later, or not at all)
//   leaves the values sent again: the safe side. Such a host then sends the changed values again
//   on every load for the rest of the session, since each load's values are a new batch that no
//   answer has covered by the next load. A late answer can only cover the batches it names,
//   never a newer one.
// - Also on the safe side, and so sending values that were not needed: a host that loads the
//   controller first and loads the same values twice with a batch reached between the loads
//   (the second load is taken for the first one's, whose hand-over came before that batch).
// - Outside the rule: a host that releases a controller while edits it queued are still to be
//   played, and loads a state through the new controller before they are. The new controller
//   knows nothing of them; a controller connected again keeps what it had outstanding.
#pragma once

#include "framework/ProcessorState.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/vstcomponentbase.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// The fingerprint of a processor state's values: both halves read the same bytes into the same
// values, so it names one state on both sides without carrying it.
int64_t StateFingerprint(const ProcessorState& state);

// The controller's end. UI thread only.
class QueuedEditsLedger {
public:
  // After the controller connected to a processor: a new count begins. A batch still
  // outstanding from before stays outstanding, as a batch of the new count that the processor
  // never heard of, so only a later batch's arrival covers it.
  void Connected();
  // The controller queued `normalized` for parameter idx with the host, as part of the batch
  // that BatchQueued closes next.
  void EditQueued(int idx, double normalized);
  // After the controller queued a batch of its own edits with the host: numbers the batch
  // and tells the processor.
  void BatchQueued(const Steinberg::Vst::ComponentBase& controller);
  // Before the controller loads the processor state `state`: asks the processor which batches
  // lie under that state, then says whether a batch the controller queued may still land on
  // top of it. The answer counts only when it arrives during this call, as it does from a host
  // that passes messages at once; without it the result is true.
  bool OutstandingAfterAsking(const Steinberg::Vst::ComponentBase& controller,
                              const ProcessorState& state);
  // Whether a batch not known to lie under the processor's state queued parameter idx with a
  // value other than `loaded`: that edit may land on top of a state holding `loaded`.
  bool MayOverwrite(int idx, double loaded) const;
  // A message from the processor: true when it was the answer (taken here).
  bool TakeAnswer(Steinberg::Vst::IMessage* message);

private:
  bool Outstanding() const { return mNewest > mCovered; }

  // The last value the controller queued for a parameter, and the batch that carried it
  // (0: none).
  struct QueuedValue {
    double normalized = 0.0;
    int64_t batch = 0;
  };

  int64_t mEpoch = 0;               // the count of the current connection
  int64_t mNewest = 0;              // the newest batch queued
  int64_t mCovered = 0;             // the newest batch known to lie under the processor's state
  std::vector<QueuedValue> mQueued; // by parameter index
};

// The processor's end. BlockEnded on the audio thread; the rest on the host's other threads.
class QueuedEditsWitness {
public:
  // At the end of every block. Never waits.
  void BlockEnded();
  // When a state is handed over to the processor (setState), before the audio thread can take
  // it.
  void StateHandedOver(const ProcessorState& state);
  // A message from the controller: true when it was one of the exchange's (taken here).
  bool TakeMessage(Steinberg::Vst::IMessage* message,
                   const Steinberg::Vst::ComponentBase& processor);

  // Blocks that must end after the processor heard of a batch before it counts as arrived.
  static constexpr uint32_t kBlocksToArrive = 4;

private:
  // The rest run with mLock held.
  void HeardBatch(int64_t epoch, int64_t batch);
  int64_t AnswerFor(int64_t epoch, int64_t fingerprint);
  // The newest batch that has reached the blocks by now.
  int64_t ReachedBatch() const;

  std::atomic<uint32_t> mBlocksEnded{0}; // written by the audio thread only
  std::mutex mLock;                      // the host threads take turns on the fields below
  int64_t mEpoch = 0;                    // the count the batches below belong to
  int64_t mHeardBatch = 0;               // the newest batch the controller told of
  uint32_t mHeardAtBlock = 0;            // mBlocksEnded when it was told
  int64_t mReachedBeforeHeard = 0;       // the newest batch that had reached the blocks then
  // The last state handed over.
  int64_t mHandedOverState = 0; // its fingerprint
  int64_t mUnderHandedOver = 0; // the newest batch of mEpoch under it
  bool mHandOverClaimed = true; // a question has been answered from it (or none was made)
};
