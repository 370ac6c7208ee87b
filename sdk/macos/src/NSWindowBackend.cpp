// The factories of the window back ends this binary knows.
#include "AppKit/NSWindowBackend.h"

#include <array>
#include <atomic>

#include "HostOffscreenWindows.h"

namespace {

constexpr size_t kKinds = 2;

// Hosts make instances, and with them the editors' views that register and look up the back
// ends, on several threads at once: each slot is atomic. Constant-initialised, so it is there
// before any static constructor of the binary runs.
constinit std::array<std::atomic<NSWindowBackend::Factory>, kKinds> gFactories{};

size_t IndexOf(NSWindowBackend::Kind kind) {
  return static_cast<size_t>(kind);
}

} // namespace

void NSWindowBackend::RegisterFactory(Kind kind, Factory factory) {
  if (IndexOf(kind) < kKinds)
    gFactories[IndexOf(kind)].store(factory, std::memory_order_release);
}

// A host that asks for off-screen windows gets them for every kind, ahead of what this binary
// registered: it has no window system to show them on.
bool NSWindowBackend::HasFactory(Kind kind) {
  if (HostWantsOffscreenWindows())
    return true;
  return IndexOf(kind) < kKinds &&
         gFactories[IndexOf(kind)].load(std::memory_order_acquire) != nullptr;
}

std::unique_ptr<NSWindowBackend> NSWindowBackend::Create(Kind kind, void* parent) {
  if (HostWantsOffscreenWindows())
    return MakeHostOffscreenBackend();
  if (IndexOf(kind) >= kKinds)
    return nullptr;
  const Factory factory = gFactories[IndexOf(kind)].load(std::memory_order_acquire);
  return factory ? factory(parent) : nullptr;
}
