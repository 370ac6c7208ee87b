// The message road of the controller: "MidiMsg" and "SysEx" from and to the processor.
#include "framework/IFxController.h"
#include "framework/MessageID.h"

#include <cstring>

#include "pluginterfaces/vst/ivstattributes.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// True only when the message has an attribute list holding a binary "data" attribute; data and
// size then point at and measure that attribute's bytes.
bool GetData(IMessage* message, const void*& data, uint32& size) {
  IAttributeList* attributes = message->getAttributes();
  return attributes && attributes->getBinary("data", data, size) == kResultOk;
}

} // namespace

// Tried in order: MIDI messages, answers of the queued-edits exchange, SysEx, OnMessage, then the
// base class; a null message is refused.
tresult PLUGIN_API IFxController::notify(IMessage* message) {
  if (!message)
    return kInvalidArgument;
  const void* data = nullptr;
  uint32 size = 0;
  if (IsMessage(message, "MidiMsg")) {
    if (!GetData(message, data, size))
      return kResultFalse;
    // A payload of any other size is dropped, but the message still counts as handled; the copy
    // gives OnMidiMsg an aligned IMidiMsg instead of the raw attribute bytes.
    if (data && size == sizeof(IMidiMsg)) {
      IMidiMsg msg;
      std::memcpy(&msg, data, sizeof msg);
      OnMidiMsg(&msg);
    }
    return kResultOk;
  }
  if (mQueuedEdits.TakeAnswer(message))
    return kResultOk;
  if (IsMessage(message, "SysEx")) {
    if (!GetData(message, data, size))
      return kResultFalse;
    ISysEx sysex;
    // ISysEx holds an int32 size, so larger payloads are clamped to INT32_MAX; a null payload
    // gives size 0.
    sysex.size = data ? int32_t(std::min<uint32>(size, INT32_MAX)) : 0;
    sysex.data = static_cast<const uint8_t*>(data);
    OnSysEx(&sysex);
    return kResultOk;
  }
  if (OnMessage(message))
    return kResultOk;
  return EditControllerEx1::notify(message);
}

tresult PLUGIN_API IFxController::connect(IConnectionPoint* other) {
  const tresult result = EditControllerEx1::connect(other);
  // The queued-edits exchange learns of the connection only when the base class accepted it.
  if (result == kResultOk)
    mQueuedEdits.Connected(*this);
  return result;
}

bool IFxController::SendMidiMsg(const IMidiMsg& msg) {
  IPtr<IMessage> message = owned(allocateMessage());
  if (!message)
    return false;
  message->setMessageID("MidiMsg");
  IAttributeList* attributes = message->getAttributes();
  if (!attributes || attributes->setBinary("data", &msg, sizeof msg) != kResultOk)
    return false;
  return sendMessage(message) == kResultOk;
}

bool IFxController::SendSysEx(const ISysEx& sysex) {
  // Negative sizes, and positive sizes without data, are refused; size 0 with null data goes out
  // as an empty payload.
  if (sysex.size < 0 || (sysex.size > 0 && !sysex.data))
    return false;
  IPtr<IMessage> message = owned(allocateMessage());
  if (!message)
    return false;
  message->setMessageID("SysEx");
  IAttributeList* attributes = message->getAttributes();
  if (!attributes || attributes->setInt("offset", sysex.offset) != kResultOk ||
      attributes->setBinary("data", sysex.data, uint32(sysex.size)) != kResultOk)
    return false;
  return sendMessage(message) == kResultOk;
}
