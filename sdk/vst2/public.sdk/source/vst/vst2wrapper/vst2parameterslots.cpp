#include "public.sdk/source/vst/vst2wrapper/vst2parameterslots.h"

namespace Steinberg {
namespace Vst {

// Every writer stores the value before it raises a mark (release), and every reader clears the
// mark before it loads the value (acquire): a reader that sees a mark sees that value or a
// newer one, and a value stored after the reader cleared the mark raises the mark again, so
// the newest value is always taken, at worst once more than needed.

void Vst2ParameterSlots::resize(int32_t newCount) {
  count = newCount > 0 ? newCount : 0;
  slots = count ? std::make_unique<Slot[]>(size_t(count)) : nullptr;
}

void Vst2ParameterSlots::setFromHost(int32_t index, double v) {
  if (index < 0 || index >= count)
    return;
  Slot& slot = slots[index];
  slot.value.store(v, std::memory_order_relaxed);
  slot.processorPending.store(true, std::memory_order_release);
  slot.controllerPending.store(true, std::memory_order_release);
}

void Vst2ParameterSlots::setFromController(int32_t index, double v) {
  if (index < 0 || index >= count)
    return;
  Slot& slot = slots[index];
  slot.controllerPending.store(false, std::memory_order_relaxed);
  slot.value.store(v, std::memory_order_relaxed);
  slot.processorPending.store(true, std::memory_order_release);
}

void Vst2ParameterSlots::followController(int32_t index, double v) {
  if (index < 0 || index >= count)
    return;
  Slot& slot = slots[index];
  slot.controllerPending.store(false, std::memory_order_relaxed);
  slot.value.store(v, std::memory_order_release);
}

double Vst2ParameterSlots::value(int32_t index) const {
  if (index < 0 || index >= count)
    return 0.0;
  return slots[index].value.load(std::memory_order_acquire);
}

bool Vst2ParameterSlots::take(std::atomic<bool>& pending) {
  // A plain load first: most slots have nothing waiting, and a read-modify-write per slot and
  // block would contend with the writers for nothing.
  return pending.load(std::memory_order_relaxed) &&
         pending.exchange(false, std::memory_order_acq_rel);
}

bool Vst2ParameterSlots::takeForProcessor(int32_t index, double& v) {
  if (index < 0 || index >= count || !take(slots[index].processorPending))
    return false;
  v = slots[index].value.load(std::memory_order_acquire);
  return true;
}

bool Vst2ParameterSlots::takeForController(int32_t index, double& v) {
  if (index < 0 || index >= count || !take(slots[index].controllerPending))
    return false;
  v = slots[index].value.load(std::memory_order_acquire);
  return true;
}

} // namespace Vst
} // namespace Steinberg
