// A host-side connection point between the halves that records every message passing
// through it and passes it on: at once, on the host's next message turn, or never.
#pragma once

#include "pluginterfaces/vst/ivstmessage.h"
#include "tests/hosts/vst3/HostLog.h"
#include "tests/hosts/vst3/HostObject.h"

#include <deque>
#include <memory>

namespace orvane::testhost {

// How a host passes the messages one half sends the other.
enum class MessagePassing {
  AtOnce,      // inside the sender's call, as Ardour does
  OnHostTurns, // held until the host's next message turn (HeldMessages::pass)
  Never,       // dropped
};

class ConnectionProxy;

// The messages a host holds for its next message turn, both directions in one queue, in the
// order they were sent.
class HeldMessages {
public:
  HeldMessages() = default;
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;
  ~HeldMessages() { clear(); }

  void hold(ConnectionProxy* through, Steinberg::Vst::IMessage* message);
  // Passes every held message, and those sent meanwhile, until none is left; a message whose
  // connection was cut since is dropped.
  void pass();
  void clear();
  bool empty() const { return held.empty(); }

private:
  struct Held {
    ConnectionProxy* through;
    Steinberg::Vst::IMessage* message;
  };
  std::deque<Held> held;
};

class ConnectionProxy : public HostObject<Steinberg::Vst::IConnectionPoint> {
public:
  // Messages the plug-in half `from` sends are recorded with `direction` and passed to `to`:
  // at once, or through `held` on the host's turns, or never, as `passing` says.
  ConnectionProxy(Steinberg::Vst::IConnectionPoint* to, RecordedMessage::Direction direction,
                  std::shared_ptr<HostLog> log, MessagePassing passing = MessagePassing::AtOnce,
                  std::shared_ptr<HeldMessages> held = nullptr)
      : to(to), direction(direction), log(std::move(log)), passing(passing), held(std::move(held)) {
  }

  Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) override;
  Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) override;
  Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

  // After this, messages are dropped (the receiving half is going away).
  void cut() { to = nullptr; }

private:
  friend class HeldMessages;
  // Hands the message to the receiving half and records it with the answer.
  Steinberg::tresult deliver(Steinberg::Vst::IMessage* message);

  Steinberg::Vst::IConnectionPoint* to;
  RecordedMessage::Direction direction;
  std::shared_ptr<HostLog> log;
  MessagePassing passing;
  std::shared_ptr<HeldMessages> held;
};

} // namespace orvane::testhost
