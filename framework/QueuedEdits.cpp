#include "framework/QueuedEdits.h"

#include "framework/MessageID.h"

#include "pluginterfaces/vst/ivstattributes.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr const char* kBatchQueued = "QueuedEdits";
constexpr const char* kQuestion = "QueuedEditsTaken?";
constexpr const char* kAnswer = "QueuedEditsTaken";
constexpr const char* kBatchAttribute = "batch";

void SendBatch(const ComponentBase& half, const char* id, int64_t batch) {
  IPtr<IMessage> message = owned(half.allocateMessage());
  if (!message)
    return;
  message->setMessageID(id);
  IAttributeList* attributes = message->getAttributes();
  if (attributes && attributes->setInt(kBatchAttribute, batch) == kResultOk)
    half.sendMessage(message);
}

// The batch a message names; 0 (nothing) when it names none.
int64_t BatchOf(IMessage* message) {
  IAttributeList* attributes = message->getAttributes();
  int64 batch = 0;
  if (!attributes || attributes->getInt(kBatchAttribute, batch) != kResultOk)
    return 0;
  return batch;
}

} // namespace

// ---- the controller's end ----

void QueuedEditsLedger::BatchQueued(const ComponentBase& controller) {
  ++mNewest;
  SendBatch(controller, kBatchQueued, mNewest);
}

bool QueuedEditsLedger::MayLandOnLoadedState(const ComponentBase& controller) {
  if (Outstanding())
    controller.sendMessageID(kQuestion);
  return Outstanding();
}

bool QueuedEditsLedger::TakeAnswer(IMessage* message) {
  if (!IsMessage(message, kAnswer))
    return false;
  mCovered = std::max(mCovered, BatchOf(message));
  return true;
}

// ---- the processor's end ----

void QueuedEditsWitness::BlockEnded() {
  mBlocksEnded.store(mBlocksEnded.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

int64_t QueuedEditsWitness::ReachedBatch() const {
  const uint32_t ended = mBlocksEnded.load(std::memory_order_acquire) - mHeardAtBlock;
  return ended >= 2 ? mHeardBatch : mReachedBeforeHeard;
}

void QueuedEditsWitness::StateHandedOver() {
  std::lock_guard<std::mutex> turn(mLock);
  mUnderState = ReachedBatch();
}

bool QueuedEditsWitness::TakeMessage(IMessage* message, const ComponentBase& processor) {
  if (IsMessage(message, kBatchQueued)) {
    std::lock_guard<std::mutex> turn(mLock);
    const int64_t batch = BatchOf(message);
    // Only a newer batch starts a new count; the one before keeps what it had proved.
    if (batch > mHeardBatch) {
      mReachedBeforeHeard = ReachedBatch();
      mHeardBatch = batch;
      mHeardAtBlock = mBlocksEnded.load(std::memory_order_acquire);
    }
    return true;
  }
  if (IsMessage(message, kQuestion)) {
    int64_t underState = 0;
    {
      std::lock_guard<std::mutex> turn(mLock);
      underState = mUnderState;
    }
    SendBatch(processor, kAnswer, underState);
    return true;
  }
  return false;
}
