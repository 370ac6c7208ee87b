// The VST 3 state calls the race tests make, on byte images (StateImages.h).
#pragma once

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tests/hosts/race/StateImages.h"
#include "tests/hosts/vst3/MemoryStream.h"

#include <gtest/gtest.h>

namespace race {

// Uses a fresh stream for each call. A failed getState is reported as a test failure, but whatever
// the stream holds is returned anyway.
inline Bytes GetState(Steinberg::Vst::IComponent& component) {
  auto* stream = new orvane::testhost::MemoryStream;
  EXPECT_EQ(component.getState(stream), Steinberg::kResultOk);
  Bytes bytes = stream->data();
  stream->release();
  return bytes;
}

// Returns the plug-in's result rather than checking it, so that the caller decides what it
// expects.
inline Steinberg::tresult SetState(Steinberg::Vst::IComponent& component, const Bytes& bytes) {
  auto* stream = new orvane::testhost::MemoryStream(bytes);
  const Steinberg::tresult result = component.setState(stream);
  stream->release();
  return result;
}

// Hands a processor image to the controller, as a host does after restoring the processor.
inline Steinberg::tresult SetComponentState(Steinberg::Vst::IEditController& controller,
                                            const Bytes& bytes) {
  auto* stream = new orvane::testhost::MemoryStream(bytes);
  const Steinberg::tresult result = controller.setComponentState(stream);
  stream->release();
  return result;
}

} // namespace race
