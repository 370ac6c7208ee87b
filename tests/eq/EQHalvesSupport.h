// What the tests that drive OrvaneEQ's two halves from its bundle share: saved states, the
// values a processor state holds, loading either half, and where a half is off a state.
#pragma once

#include "Projects/eq/OrvaneEQParams.h"
#include "tests/hosts/vst3/MemoryStream.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace eqhalves {

inline constexpr Steinberg::Vst::ParamID kBypass = 0x10000, kPreset = 0x10001;

struct SavedStates {
  std::vector<uint8_t> processor;
  std::vector<uint8_t> controller;
};

// The bypass word and the plain values of a processor state (int32 length, 'pfft', chunk
// version, bypass word, version word, one f64 per parameter).
struct StateValues {
  bool bypassed = false;
  std::vector<double> values;
};

inline StateValues ReadProcessorState(const std::vector<uint8_t>& bytes) {
  StateValues state;
  constexpr size_t kValuesAt = 4 + 16;
  if (bytes.size() < kValuesAt + 8 * size_t(kNumOrvaneEQParams))
    return state;
  int32_t bypass = 0;
  std::memcpy(&bypass, bytes.data() + 4 + 8, 4);
  state.bypassed = bypass != 0;
  state.values.resize(size_t(kNumOrvaneEQParams));
  std::memcpy(state.values.data(), bytes.data() + kValuesAt, state.values.size() * 8);
  return state;
}

inline Steinberg::tresult Load(Steinberg::Vst::IComponent& component,
                               const std::vector<uint8_t>& bytes) {
  auto* stream = new orvane::testhost::MemoryStream(bytes);
  const Steinberg::tresult result = component.setState(stream);
  stream->release();
  return result;
}

inline Steinberg::tresult
Load(Steinberg::Vst::IEditController& controller, const std::vector<uint8_t>& bytes,
     Steinberg::tresult (PLUGIN_API Steinberg::Vst::IEditController::*road)(Steinberg::IBStream*)) {
  auto* stream = new orvane::testhost::MemoryStream(bytes);
  const Steinberg::tresult result = (controller.*road)(stream);
  stream->release();
  return result;
}

inline bool Near(int idx, double a, double b) {
  const OrvaneEQParamSpec& spec = kOrvaneEQParamSpecs[idx];
  return std::fabs(a - b) <= 1e-9 * (spec.maxValue - spec.minValue);
}

// The parameters whose value `held` has differently from `state`, each after a space.
inline std::string ValuesOff(const StateValues& held, const StateValues& state) {
  std::string found;
  if (held.bypassed != state.bypassed)
    found += " Bypass";
  for (int i = 0; i < kNumOrvaneEQParams; ++i)
    if (!Near(i, held.values[size_t(i)], state.values[size_t(i)]))
      found += std::string(" ") + kOrvaneEQParamSpecs[i].name;
  return found;
}

// The values the controller shows, as a state's.
inline StateValues Shown(Steinberg::Vst::IEditController& controller) {
  StateValues shown;
  shown.bypassed = controller.getParamNormalized(kBypass) > 0.5;
  for (int i = 0; i < kNumOrvaneEQParams; ++i)
    shown.values.push_back(controller.normalizedParamToPlain(
        Steinberg::Vst::ParamID(i), controller.getParamNormalized(Steinberg::Vst::ParamID(i))));
  return shown;
}

} // namespace eqhalves
