#include "framework/QueuedEdits.h"

#include "framework/MessageID.h"

#include "pluginterfaces/vst/ivstattributes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <random>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr const char* kBatchQueued = "QueuedEdits";
constexpr const char* kQuestion = "QueuedEditsTaken?";
constexpr const char* kAnswer = "QueuedEditsTaken";
constexpr const char* kEpochAttribute = "epoch";
constexpr const char* kBatchAttribute = "batch";
constexpr const char* kStateAttribute = "state";

struct Attribute {
  const char* name;
  int64_t value;
};

void Send(const ComponentBase& half, const char* id, std::initializer_list<Attribute> attributes) {
  IPtr<IMessage> message = owned(half.allocateMessage());
  if (!message)
    return;
  message->setMessageID(id);
  IAttributeList* list = message->getAttributes();
  if (!list)
    return;
  for (const Attribute& attribute : attributes)
    if (list->setInt(attribute.name, attribute.value) != kResultOk)
      return;
  half.sendMessage(message);
}

// The int attribute `name` of a message; 0 (no epoch, no batch) when it has none.
int64_t IntOf(IMessage* message, const char* name) {
  IAttributeList* attributes = message->getAttributes();
  int64 value = 0;
  if (!attributes || attributes->getInt(name, value) != kResultOk)
    return 0;
  return value;
}

// A number no other connection in this process or another draws: the random device where
// there is one, mixed with the clock and a count of the epochs drawn here.
int64_t NewEpoch() {
  static std::atomic<uint64_t> drawn{0};
  uint64_t bits = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  bits ^= (drawn.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull;
  try {
    std::random_device device;
    bits ^= (uint64_t(device()) << 32) ^ uint64_t(device());
  } catch (...) {
    // No random device: the clock and the count still differ from one connection to the next.
  }
  const int64_t epoch = int64_t(bits & 0x7FFFFFFFFFFFFFFFull);
  return epoch != 0 ? epoch : 1;
}

} // namespace

// FNV-1a over the bypass flag and the values' bit patterns.
int64_t StateFingerprint(const ProcessorState& state) {
  uint64_t hash = 0xCBF29CE484222325ull;
  auto mix = [&hash](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash ^= bytes[i];
      hash *= 0x100000001B3ull;
    }
  };
  const unsigned char bypassed = state.bypassed ? 1 : 0;
  mix(&bypassed, 1);
  for (double value : state.values) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    mix(&bits, sizeof bits);
  }
  return int64_t(hash);
}

// ---- the controller's end ----

void QueuedEditsLedger::Connected() {
  for (QueuedValue& queued : mQueued)
    queued.batch = queued.batch > mCovered ? 1 : 0;
  mEpoch = NewEpoch();
  mNewest = Outstanding() ? 1 : 0;
  mCovered = 0;
}

void QueuedEditsLedger::EditQueued(int idx, double normalized) {
  if (idx < 0)
    return;
  if (size_t(idx) >= mQueued.size())
    mQueued.resize(size_t(idx) + 1);
  mQueued[size_t(idx)] = {normalized, mNewest + 1};
}

bool QueuedEditsLedger::MayOverwrite(int idx, double loaded) const {
  if (idx < 0 || size_t(idx) >= mQueued.size())
    return false;
  const QueuedValue& queued = mQueued[size_t(idx)];
  return queued.batch > mCovered && queued.normalized != loaded;
}

void QueuedEditsLedger::BatchQueued(const ComponentBase& controller) {
  ++mNewest;
  Send(controller, kBatchQueued, {{kEpochAttribute, mEpoch}, {kBatchAttribute, mNewest}});
}

bool QueuedEditsLedger::OutstandingAfterAsking(const ComponentBase& controller,
                                               const ProcessorState& state) {
  if (!Outstanding())
    return false;
  Send(controller, kQuestion,
       {{kEpochAttribute, mEpoch}, {kStateAttribute, StateFingerprint(state)}});
  return Outstanding();
}

bool QueuedEditsLedger::TakeAnswer(IMessage* message) {
  if (!IsMessage(message, kAnswer))
    return false;
  if (IntOf(message, kEpochAttribute) == mEpoch)
    mCovered = std::max(mCovered, IntOf(message, kBatchAttribute));
  return true;
}

// ---- the processor's end ----

void QueuedEditsWitness::BlockEnded() {
  mBlocksEnded.store(mBlocksEnded.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

int64_t QueuedEditsWitness::ReachedBatch() const {
  const uint32_t ended = mBlocksEnded.load(std::memory_order_acquire) - mHeardAtBlock;
  return ended >= kBlocksToArrive ? mHeardBatch : mReachedBeforeHeard;
}

void QueuedEditsWitness::StateHandedOver(const ProcessorState& state) {
  std::lock_guard<std::mutex> turn(mLock);
  mHandedOverState = StateFingerprint(state);
  mUnderHandedOver = ReachedBatch();
  mHandOverClaimed = false;
}

void QueuedEditsWitness::HeardBatch(int64_t epoch, int64_t batch) {
  if (epoch != mEpoch) {
    // Another controller, or the same one connected again: nothing of its count has reached
    // the blocks yet, and nothing of it lies under the last state handed over.
    mEpoch = epoch;
    mHeardBatch = 0;
    mReachedBeforeHeard = 0;
    mUnderHandedOver = 0;
  }
  if (batch <= mHeardBatch)
    return;
  // A batch heard before and not yet arrived is no longer counted on its own: it arrives with
  // this one, whose count starts now (numbers are in order, so this one covers it).
  mReachedBeforeHeard = ReachedBatch();
  mHeardBatch = batch;
  mHeardAtBlock = mBlocksEnded.load(std::memory_order_acquire);
}

int64_t QueuedEditsWitness::AnswerFor(int64_t epoch, int64_t fingerprint) {
  if (epoch != mEpoch)
    return 0;
  if (!mHandOverClaimed && fingerprint == mHandedOverState) {
    mHandOverClaimed = true;
    return mUnderHandedOver;
  }
  return ReachedBatch();
}

bool QueuedEditsWitness::TakeMessage(IMessage* message, const ComponentBase& processor) {
  const bool batchQueued = IsMessage(message, kBatchQueued);
  if (!batchQueued && !IsMessage(message, kQuestion))
    return false;
  const int64_t epoch = IntOf(message, kEpochAttribute);
  if (batchQueued) {
    std::lock_guard<std::mutex> turn(mLock);
    HeardBatch(epoch, IntOf(message, kBatchAttribute));
    return true;
  }
  int64_t answer = 0;
  {
    std::lock_guard<std::mutex> turn(mLock);
    answer = AnswerFor(epoch, IntOf(message, kStateAttribute));
  }
  Send(processor, kAnswer, {{kEpochAttribute, epoch}, {kBatchAttribute, answer}});
  return true;
}
