// Which one the processor ends on: the edits the controller queued with the host, or a state
// loaded into the two halves.
//
// The controller queues edits with the host in three cases: a preset restore sends every value,
// the user's gestures in the editor send theirs, and a load sends values again (below). The host
// carries queued edits to the processor's next blocks. A processor state goes by setState instead
// and is taken at the start of a block, before that block's parameter changes. So an edit still
// on its way when the processor takes a state lands on top of it, and the processor would end off
// the values its controller shows after the load.
//
// What the rule assumes of a host:
// - it plays each of the controller's edits within 0.5 s of audio after the controller queued it,
//   however it splits that audio into process calls, and in the order they were queued;
// - it passes the halves' messages at once (inside the sender's call), later, or never;
// - it loads the two halves of one state in either order, with any audio, edits, message turns
//   or connections between them.
//
// The rule, with its two ends below:
// - Each connection of a controller to a processor is named by a 64-bit number the controller
//   draws when it connects ("epoch"): no two connections within one process draw the same one,
//   and two processes do so with negligible probability. The controller numbers every batch of
//   edits it queues, counting on across its connections, and tells the processor after the whole
//   batch is queued ("QueuedEdits", int attributes "epoch" and "batch"). After it connects it
//   tells the processor the new epoch, the one before and its newest batch ("QueuedEditsConnected",
//   int attributes "epoch", "previous" and "batch"). A processor that held the epoch before
//   carries its count on under the new one; any other counts that batch as heard then.
// - A batch has reached the processor once half a second of audio, and twice the largest block
//   (the block under way when it was heard, and the one that carries it), have been processed
//   since the processor heard of it. A batch heard later stands for the ones before it.
// - Before the controller takes a processor state it asks ("QueuedEditsTaken?", int attributes
//   "epoch" and "question", a number of its own). The processor answers ("QueuedEditsTaken", int
//   attributes "epoch", "question" and "batch") with the newest batch that has reached it by now
//   (0 for another epoch). That batch and every one before it can never land again, on this state
//   or on any later one.
// - Only an answer that arrives during the controller's load counts (a host that passes messages
//   at once); a later one is dropped, since the processor may have taken another state meanwhile.
//   With it:
//   - the controller hands the state to the processor ("QueuedEditsLoaded", int attributes
//     "epoch" and "question", binary attribute "state": the bytes the controller read). Unless a
//     state, a batch, a question or a connection came between the answer and this message, the
//     processor takes that state as it takes one from setState. A processor that took the state
//     before may have taken edits on top of it since; one that takes it after takes the same
//     values twice. Either way it holds the values its controller shows.
//   - the controller sends again, as a new batch, every value that a batch not yet reached queued
//     differently from the loaded one, so that the loaded values are the last the host plays. It
//     keeps, per parameter, the last value it queued and the batch that carried it.
//   A load long after the controller's last edit, of its own or of the user's, finds every batch
//   reached and sends nothing.
// - Without that answer (messages passed later, or never) nothing tells the controller what the
//   processor holds, so it sends again the values above and also every loaded value that differs
//   from the one it showed before the load. That is the safe side: such a host has loaded values
//   sent again on its loads, and loses none.
//
// Outside the rule:
// - a host that releases a controller while edits it queued are still to be played, and loads a
//   state through a new controller before they are: the new controller knows nothing of them;
// - host automation played after the processor's load of a state and before the controller's:
//   the controller cannot tell it from the loaded values it replaces.
#pragma once

#include "framework/KIT_HeapBuf.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/vstcomponentbase.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// The controller's end. UI thread only.
class QueuedEditsLedger {
public:
  // After the controller connected to a processor: a new epoch, told to the processor.
  void Connected(const Steinberg::Vst::ComponentBase& controller);
  // The controller queued `normalized` for parameter idx with the host, as part of the batch
  // that BatchQueued closes next.
  void EditQueued(int idx, double normalized);
  // After the controller queued a batch of edits with the host: numbers the batch and tells
  // the processor.
  void BatchQueued(const Steinberg::Vst::ComponentBase& controller);
  // Before the controller takes the processor state in `chunk`: asks which batches have reached
  // the processor and, when the answer arrives during this call, hands the processor the state.
  // Returns whether the answer came.
  bool AskBeforeLoading(const Steinberg::Vst::ComponentBase& controller, const KIT_HeapBuf& chunk);
  // Whether a batch not known to have reached the processor queued parameter idx with a value
  // other than `loaded`: that edit may still land on top of a state holding `loaded`.
  bool MayOverwrite(int idx, double loaded) const;
  // A message from the processor: true when it was the answer (taken here).
  bool TakeAnswer(Steinberg::Vst::IMessage* message);

private:
  // The last value the controller queued for a parameter, and the batch that carried it
  // (0: none).
  struct QueuedValue {
    double normalized = 0.0;
    int64_t batch = 0;
  };

  int64_t mEpoch = 0;     // the current connection's
  int64_t mNewest = 0;    // the newest batch queued
  int64_t mCovered = 0;   // the newest batch known to have reached the processor
  int64_t mAsking = 0;    // the question whose answer counts now; 0 outside AskBeforeLoading
  int64_t mAsked = 0;     // the questions asked so far
  bool mAnswered = false; // the answer to mAsking arrived
  std::vector<QueuedValue> mQueued; // by parameter index
};

// The processor's end. BlockEnded on the audio thread; the rest on the host's other threads.
class QueuedEditsWitness {
public:
  // What a message from the controller was.
  enum class Message {
    kNotOurs,    // none of the exchange's
    kTaken,      // one of the exchange's, handled here
    kLoadedState // the controller's loaded state: see LoadedStateToTake
  };

  // From setupProcessing: the audio a batch needs to reach the blocks depends on both.
  void SetupProcessing(double sampleRate, int32_t maxSamplesPerBlock);
  // At the end of every block. Never waits.
  void BlockEnded(int32_t frames);
  // When a state is handed over to the processor.
  void StateHandedOver();
  Message TakeMessage(Steinberg::Vst::IMessage* message,
                      const Steinberg::Vst::ComponentBase& processor);
  // For a kLoadedState message: whether the processor is to take its state, which is then
  // copied into `chunk`. True once, and only when nothing came between the question's answer
  // and this message.
  bool LoadedStateToTake(Steinberg::Vst::IMessage* message, KIT_HeapBuf& chunk);

  // The audio a batch needs, beyond twice the largest block, to count as arrived.
  static constexpr double kSecondsToArrive = 0.5;

private:
  // The rest run with mLock held.
  void Connected(int64_t epoch, int64_t previous, int64_t batch);
  void HeardBatch(int64_t epoch, int64_t batch);
  int64_t Answer(int64_t epoch, int64_t question);
  // The newest batch that has reached the blocks by now.
  int64_t ReachedBatch() const;
  uint64_t FramesToArrive() const;

  std::atomic<uint64_t> mFramesEnded{0}; // written by the audio thread only
  std::atomic<int32_t> mLargestBlock{0}; // written by the audio thread only
  std::mutex mLock;                      // the host threads take turns on the fields below
  double mSampleRate = 44100.0;
  int32_t mMaxSamplesPerBlock = 0;
  int64_t mEpoch = 0;              // the count the batches below belong to
  int64_t mHeardBatch = 0;         // the newest batch the controller told of
  uint64_t mHeardAtFrame = 0;      // mFramesEnded when it was told
  uint64_t mFramesToArrive = 0;    // the audio it needs from then
  int64_t mReachedBeforeHeard = 0; // the newest batch that had reached the blocks then
  int64_t mAnsweredQuestion = 0;   // the last question answered, while nothing came after it
};
