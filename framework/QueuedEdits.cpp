#include "framework/QueuedEdits.h"

#include "framework/MessageID.h"

#include "pluginterfaces/vst/ivstattributes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr const char* kBatchQueued = "QueuedEdits";
constexpr const char* kConnected = "QueuedEditsConnected";
constexpr const char* kQuestion = "QueuedEditsTaken?";
constexpr const char* kAnswer = "QueuedEditsTaken";
constexpr const char* kLoaded = "QueuedEditsLoaded";
constexpr const char* kEpochAttribute = "epoch";
constexpr const char* kPreviousAttribute = "previous";
constexpr const char* kBatchAttribute = "batch";
constexpr const char* kQuestionAttribute = "question";
constexpr const char* kStateAttribute = "state";

struct Attribute {
  const char* name;
  int64_t value;
};

// A message of the exchange with its int attributes (and the state's bytes, when given); null
// when the host makes no message.
IPtr<IMessage> Make(const ComponentBase& half, const char* id,
                    std::initializer_list<Attribute> attributes) {
  IPtr<IMessage> message = owned(half.allocateMessage());
  if (!message)
    return nullptr;
  message->setMessageID(id);
  IAttributeList* list = message->getAttributes();
  if (!list)
    return nullptr;
  for (const Attribute& attribute : attributes)
    if (list->setInt(attribute.name, attribute.value) != kResultOk)
      return nullptr;
  return message;
}

void Send(const ComponentBase& half, const char* id, std::initializer_list<Attribute> attributes) {
  if (IPtr<IMessage> message = Make(half, id, attributes))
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

// SplitMix64's finaliser: a bijection, so distinct counts give distinct numbers.
uint64_t Mix(uint64_t bits) {
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
  return bits ^ (bits >> 31);
}

// A process draws its base once (the random device where there is one), then each epoch from
// the base and a count: Mix is a bijection, so no two epochs of one process are the same. 0
// stands for no epoch and is skipped.
int64_t NewEpoch() {
  static const uint64_t base = [] {
    uint64_t bits = 0x9E3779B97F4A7C15ull;
    try {
      std::random_device device;
      bits ^= (uint64_t(device()) << 32) ^ uint64_t(device());
    } catch (...) {
      // No random device: the address still tells processes apart, most of the time.
    }
    return bits ^ uint64_t(reinterpret_cast<uintptr_t>(&bits));
  }();
  static std::atomic<uint64_t> drawn{0};
  for (;;) {
    const uint64_t epoch = Mix(base + drawn.fetch_add(1));
    if (epoch != 0)
      return int64_t(epoch);
  }
}

} // namespace

// ---- the controller's end ----

void QueuedEditsLedger::Connected(const ComponentBase& controller) {
  const int64_t previous = mEpoch;
  mEpoch = NewEpoch();
  Send(controller, kConnected,
       {{kEpochAttribute, mEpoch}, {kPreviousAttribute, previous}, {kBatchAttribute, mNewest}});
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

bool QueuedEditsLedger::AskBeforeLoading(const ComponentBase& controller,
                                         const KIT_HeapBuf& chunk) {
  mAsking = ++mAsked;
  mAnswered = false;
  Send(controller, kQuestion, {{kEpochAttribute, mEpoch}, {kQuestionAttribute, mAsking}});
  const bool answered = mAnswered;
  if (answered) {
    if (IPtr<IMessage> loaded =
            Make(controller, kLoaded, {{kEpochAttribute, mEpoch}, {kQuestionAttribute, mAsking}})) {
      if (loaded->getAttributes()->setBinary(kStateAttribute, chunk.Get(),
                                             uint32(chunk.GetSize())) == kResultOk)
        controller.sendMessage(loaded);
    }
  }
  mAsking = 0;
  return answered;
}

bool QueuedEditsLedger::TakeAnswer(IMessage* message) {
  if (!IsMessage(message, kAnswer))
    return false;
  // Any other answer comes late: the processor may have taken another state since it answered,
  // and what reached it before may have landed on that state.
  if (mAsking != 0 && IntOf(message, kEpochAttribute) == mEpoch &&
      IntOf(message, kQuestionAttribute) == mAsking) {
    mCovered = std::max(mCovered, std::min(IntOf(message, kBatchAttribute), mNewest));
    mAnswered = true;
  }
  return true;
}

// ---- the processor's end ----

void QueuedEditsWitness::SetupProcessing(double sampleRate, int32_t maxSamplesPerBlock) {
  std::lock_guard<std::mutex> turn(mLock);
  if (std::isfinite(sampleRate) && sampleRate > 0)
    mSampleRate = sampleRate;
  mMaxSamplesPerBlock = std::max(maxSamplesPerBlock, 0);
}

void QueuedEditsWitness::BlockEnded(int32_t frames) {
  if (frames <= 0)
    return;
  mFramesEnded.store(mFramesEnded.load(std::memory_order_relaxed) + uint64_t(frames),
                     std::memory_order_release);
  if (frames > mLargestBlock.load(std::memory_order_relaxed))
    mLargestBlock.store(frames, std::memory_order_relaxed);
}

uint64_t QueuedEditsWitness::FramesToArrive() const {
  const int32_t largest =
      std::max(mMaxSamplesPerBlock, mLargestBlock.load(std::memory_order_relaxed));
  return uint64_t(std::ceil(kSecondsToArrive * mSampleRate)) + 2 * uint64_t(largest);
}

int64_t QueuedEditsWitness::ReachedBatch() const {
  const uint64_t since = mFramesEnded.load(std::memory_order_acquire) - mHeardAtFrame;
  return since >= mFramesToArrive ? mHeardBatch : mReachedBeforeHeard;
}

void QueuedEditsWitness::StateHandedOver() {
  std::lock_guard<std::mutex> turn(mLock);
  mAnsweredQuestion = 0;
}

void QueuedEditsWitness::Connected(int64_t epoch, int64_t previous, int64_t batch) {
  mAnsweredQuestion = 0;
  const bool carriedOn = previous != 0 && previous == mEpoch;
  mEpoch = epoch;
  if (carriedOn)
    return;
  // Another controller, or one this processor never heard of: what it queued so far counts
  // as heard now.
  mHeardBatch = 0;
  mReachedBeforeHeard = 0;
  HeardBatch(epoch, batch);
}

void QueuedEditsWitness::HeardBatch(int64_t epoch, int64_t batch) {
  mAnsweredQuestion = 0;
  if (epoch != mEpoch || batch <= mHeardBatch)
    return;
  // A batch heard before and not yet arrived is no longer counted on its own: it arrives with
  // this one, whose count starts now (numbers are in order, so this one stands for it).
  mReachedBeforeHeard = ReachedBatch();
  mHeardBatch = batch;
  mHeardAtFrame = mFramesEnded.load(std::memory_order_acquire);
  mFramesToArrive = FramesToArrive();
}

int64_t QueuedEditsWitness::Answer(int64_t epoch, int64_t question) {
  if (epoch != mEpoch) {
    mAnsweredQuestion = 0;
    return 0;
  }
  mAnsweredQuestion = question;
  return ReachedBatch();
}

QueuedEditsWitness::Message QueuedEditsWitness::TakeMessage(IMessage* message,
                                                            const ComponentBase& processor) {
  if (IsMessage(message, kLoaded))
    return Message::kLoadedState;
  const int64_t epoch = message && message->getAttributes() ? IntOf(message, kEpochAttribute) : 0;
  if (IsMessage(message, kBatchQueued)) {
    std::lock_guard<std::mutex> turn(mLock);
    HeardBatch(epoch, IntOf(message, kBatchAttribute));
    return Message::kTaken;
  }
  if (IsMessage(message, kConnected)) {
    std::lock_guard<std::mutex> turn(mLock);
    Connected(epoch, IntOf(message, kPreviousAttribute), IntOf(message, kBatchAttribute));
    return Message::kTaken;
  }
  if (!IsMessage(message, kQuestion))
    return Message::kNotOurs;
  const int64_t question = IntOf(message, kQuestionAttribute);
  int64_t answer = 0;
  {
    std::lock_guard<std::mutex> turn(mLock);
    answer = Answer(epoch, question);
  }
  Send(processor, kAnswer,
       {{kEpochAttribute, epoch}, {kQuestionAttribute, question}, {kBatchAttribute, answer}});
  return Message::kTaken;
}

bool QueuedEditsWitness::LoadedStateToTake(IMessage* message, KIT_HeapBuf& chunk) {
  IAttributeList* attributes = message ? message->getAttributes() : nullptr;
  const void* data = nullptr;
  uint32 size = 0;
  if (!attributes || attributes->getBinary(kStateAttribute, data, size) != kResultOk || !data ||
      size > uint32(INT32_MAX))
    return false;
  {
    std::lock_guard<std::mutex> turn(mLock);
    const int64_t question = IntOf(message, kQuestionAttribute);
    if (question == 0 || question != mAnsweredQuestion || IntOf(message, kEpochAttribute) != mEpoch)
      return false;
    mAnsweredQuestion = 0;
  }
  chunk.Resize(0);
  return chunk.Append(data, int(size));
}
