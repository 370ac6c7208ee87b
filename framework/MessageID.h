#pragma once

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>

// Whether a message between the halves carries this ID; false for no message or no ID.
inline bool IsMessage(Steinberg::Vst::IMessage* message, const char* id) {
  const char* got = message ? message->getMessageID() : nullptr;
  return got && std::strcmp(got, id) == 0;
}
