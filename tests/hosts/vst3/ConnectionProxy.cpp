#include "tests/hosts/vst3/ConnectionProxy.h"

namespace orvane::testhost {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Both references are taken so that the proxy and the message outlive the sender's call; pass or
// clear gives them back.
void HeldMessages::hold(ConnectionProxy* through, IMessage* message) {
  through->addRef();
  message->addRef();
  held.push_back({through, message});
}

// Each entry is popped before it is delivered, so a message that the receiver sends during
// delivery joins the back of the queue and is passed in this same loop.
void HeldMessages::pass() {
  while (!held.empty()) {
    const Held next = held.front();
    held.pop_front();
    next.through->deliver(next.message);
    next.message->release();
    next.through->release();
  }
}

void HeldMessages::clear() {
  for (const Held& h : held) {
    h.message->release();
    h.through->release();
  }
  held.clear();
}

tresult PLUGIN_API ConnectionProxy::connect(IConnectionPoint*) {
  return kResultOk;
}

tresult PLUGIN_API ConnectionProxy::disconnect(IConnectionPoint*) {
  return kResultOk;
}

tresult PLUGIN_API ConnectionProxy::notify(IMessage* message) {
  if (!message)
    return kInvalidArgument;
  switch (passing) {
  case MessagePassing::AtOnce:
    return deliver(message);
  case MessagePassing::OnHostTurns:
    // Without a shared queue, OnHostTurns falls back to delivering at once.
    if (held) {
      held->hold(this, message);
      return kResultOk;
    }
    return deliver(message);
  case MessagePassing::Never:
    break;
  }
  return kResultOk;
}

// After cut() leaves `to` null, the message is still recorded, with kResultFalse as its answer.
tresult ConnectionProxy::deliver(IMessage* message) {
  RecordedMessage record{direction, message->getMessageID() ? message->getMessageID() : "", {}};
  // Only attributes of our own lists can be read back; a plug-in may send its own lists.
  if (IAttributeList* attributes = message->getAttributes()) {
    if (auto* ours = dynamic_cast<AttributeList*>(attributes))
      record.attributes = ours->values();
  }
  record.answer = to ? to->notify(message) : kResultFalse;
  log->messages.push_back(record);
  return record.answer;
}

} // namespace orvane::testhost
