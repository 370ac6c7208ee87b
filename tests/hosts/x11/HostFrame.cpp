/*
 * Implements the host's `IPlugFrame` and `IRunLoop` on top of `HostLoop` and `HostWindow`. Resize
 * requests are logged and resize the window unless refused. Run-loop registrations become loop
 * watches and timers, whose ids are kept per handler so that unregistering or destroying the frame
 * removes them from the loop. Each callback holds an `IPtr` to its handler, so the handler stays
 * alive while it is registered. With `offersRunLoop` false, only the `IRunLoop` query fails, which
 * mimics a host without one.
 */
#include "tests/hosts/x11/HostFrame.h"

#include "tests/hosts/x11/HostWindow.h"

namespace orvane::x11host {

using namespace Steinberg;
using namespace Steinberg::Linux;

HostFrame::HostFrame(HostLoop& loop, HostWindow& window, bool offersRunLoop)
    : loop(loop), window(window), offersRunLoop(offersRunLoop) {}

HostFrame::~HostFrame() {
  dropRegistrations();
}

tresult PLUGIN_API HostFrame::queryInterface(const TUID iid, void** obj) {
  // Only `IRunLoop` is hidden; every other query goes to `HostObject`.
  if (!offersRunLoop && obj && iidEqual(iid, IRunLoop::iid)) {
    *obj = nullptr;
    return kNoInterface;
  }
  return HostObject::queryInterface(iid, obj);
}

tresult PLUGIN_API HostFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (!view || !newSize)
    return kInvalidArgument;
  // Logged before the refusal check, so refused requests are recorded too.
  resizes.push_back(*newSize);
  if (refusesResizes)
    return kResultFalse;
  // The window is resized before `onSize` tells the view its new size.
  window.resize(newSize->getWidth(), newSize->getHeight());
  view->onSize(newSize);
  return kResultOk;
}

tresult PLUGIN_API HostFrame::registerEventHandler(IEventHandler* handler, FileDescriptor fd) {
  // Counts every call, including the ones rejected below.
  ++calls;
  if (!handler || fd < 0)
    return kInvalidArgument;
  IPtr<IEventHandler> held(handler);
  // Several descriptors for one handler each add an id to its vector, and `unregisterEventHandler`
  // removes them all.
  handlers[handler].push_back(loop.watch(fd, [held, fd] { held->onFDIsSet(fd); }));
  fdLog.push_back(fd);
  return kResultOk;
}

tresult PLUGIN_API HostFrame::unregisterEventHandler(IEventHandler* handler) {
  ++calls;
  const auto it = handlers.find(handler);
  if (it == handlers.end())
    return kInvalidArgument;
  for (HostLoop::Id id : it->second)
    loop.remove(id);
  handlers.erase(it);
  return kResultOk;
}

tresult PLUGIN_API HostFrame::registerTimer(ITimerHandler* handler, TimerInterval ms) {
  ++calls;
  // One timer per handler: registering the same handler again is rejected.
  if (!handler || timers.count(handler))
    return kInvalidArgument;
  IPtr<ITimerHandler> held(handler);
  timers[handler] = loop.addTimer(ms, [held] { held->onTimer(); });
  intervalLog.push_back(ms);
  return kResultOk;
}

tresult PLUGIN_API HostFrame::unregisterTimer(ITimerHandler* handler) {
  ++calls;
  const auto it = timers.find(handler);
  if (it == timers.end())
    return kInvalidArgument;
  loop.remove(it->second);
  timers.erase(it);
  return kResultOk;
}

// Removes only the loop entries; the descriptor and interval logs, resize log and call count are
// kept for checks after the fact.
void HostFrame::dropRegistrations() {
  for (const auto& [handler, id] : timers)
    loop.remove(id);
  timers.clear();
  for (const auto& [handler, ids] : handlers)
    for (HostLoop::Id id : ids)
      loop.remove(id);
  handlers.clear();
}

} // namespace orvane::x11host
