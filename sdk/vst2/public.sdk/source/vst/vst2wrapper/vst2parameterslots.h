// The latest value of every controller parameter as the VST 2.4 face passes it between the
// host and the two halves: one fixed slot per parameter, readable at once (getParameter), with
// a "changed" mark for each half that still has to learn the value.
//
// A slot keeps only the newest value, whoever produced it: a host value replaces an older
// controller change and a controller change replaces an older host value, so however many
// changes come between two blocks (or while the effect is suspended), the processor takes one
// point per parameter, the latest, and nothing is dropped and nothing grows.
//
// Hosts call setParameter from any thread (automation on the audio thread, editors on the main
// thread), so everything here is a lock-free atomic; the processor side drains its marks at
// the start of a block, the controller side on the main thread (the transfer timer, or before
// a chunk is built).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Steinberg {
namespace Vst {

class Vst2ParameterSlots {
public:
  // Allocates; call while neither side runs.
  void resize(int32_t count);
  int32_t size() const { return count; }

  // A value from the host: both halves have to learn it.
  void setFromHost(int32_t index, double value);
  // A change the controller made (an edit, a program, a loaded chunk): it knows it already,
  // the processor has to learn it.
  void setFromController(int32_t index, double value);
  // The controller's value read back after the controller changed it by other means than an
  // edit (a state both halves loaded): the value the host reads from now on. The controller
  // has nothing to learn; a value still waiting for the processor becomes this one, so the
  // processor never takes an older value than the controller holds.
  void followController(int32_t index, double value);
  double value(int32_t index) const;

  // Consumers: true (and the value) once per change.
  bool takeForProcessor(int32_t index, double& value);
  bool takeForController(int32_t index, double& value);

private:
  struct Slot {
    // Full precision: a controller change must reach the processor exactly as the controller
    // holds it (a program's values, a chunk's values), not rounded to the host's float.
    std::atomic<double> value{0.0};
    std::atomic<bool> processorPending{false};
    std::atomic<bool> controllerPending{false};
  };
  static_assert(std::atomic<double>::is_always_lock_free, "the audio thread takes values");
  static bool take(std::atomic<bool>& pending);

  std::unique_ptr<Slot[]> slots;
  int32_t count = 0;
};

} // namespace Vst
} // namespace Steinberg
