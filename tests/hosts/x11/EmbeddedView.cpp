/*
 * Opens a controller's editor view in a new X11 host window and closes it again, in the order
 * Linux hosts use. `open` calls `createView`, checks the X11 platform type, makes a window of the
 * view's size, gives the view a `HostFrame` on the shared `HostLoop`, optionally sets the content
 * scale, calls `attached`, then resizes the window to the size the view reports afterwards.
 * `close` sends `removed` (only if the view is attached), clears the frame and releases the view;
 * the destructor then releases the frame. `attached_` keeps `remove` and `close` from sending
 * `removed` twice.
 */
#include "tests/hosts/x11/EmbeddedView.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace orvane::x11host {

using namespace Steinberg;

std::unique_ptr<EmbeddedView> EmbeddedView::open(Vst::IEditController* controller,
                                                 std::string& error, EmbedOptions options,
                                                 tresult* attachResult) {
  // A null controller takes the same failure path as a controller without an editor.
  IPlugView* view = controller ? controller->createView(Vst::ViewType::kEditor) : nullptr;
  if (!view) {
    error = "the controller has no editor view";
    return nullptr;
  }
  // From here an early return destroys `embedded`, and its destructor's `close` releases the view
  // stored just below, so failed opens do not keep the view.
  std::unique_ptr<EmbeddedView> embedded(new EmbeddedView);
  // Set before the frame exists, so the stretch is in place before the view can register any
  // timer.
  embedded->loop_.setTimerStretch(options.timerStretch);
  embedded->view_ = view;
  if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
    error = "the view does not take an X11 window";
    return nullptr;
  }
  ViewRect rect;
  view->getSize(&rect);
  // A view that reports 0x0 still gets a 1x1 window, since `max(0, 1)` is 1.
  embedded->window_ =
      HostWindow::create(std::max(rect.getWidth(), 1), std::max(rect.getHeight(), 1), error,
                         options.background, options.x, options.y);
  // `HostWindow::create` has already written the reason into `error`.
  if (!embedded->window_)
    return nullptr;
  // The frame keeps references to `loop_` and `*window_`; both members are destroyed only after
  // the destructor body has released the frame.
  embedded->frame_ = new HostFrame(embedded->loop_, *embedded->window_, options.offersRunLoop);
  view->setFrame(embedded->frame_);
  // The scale is set before `attached`, as the header's order requires.
  if (options.contentScale > 0.f)
    embedded->setContentScale(options.contentScale);
  const tresult result =
      view->attached(embedded->window_->parentHandle(), kPlatformTypeX11EmbedWindowID);
  if (attachResult)
    *attachResult = result;
  if (result != kResultOk) {
    error = "attached refused the window";
    return nullptr;
  }
  // Set only on `kResultOk`, so `close` sends `removed` only to a view that accepted the window.
  embedded->attached_ = true;
  // A host sizes its window to what the view says once attached (a scale may have changed it).
  if (view->getSize(&rect) == kResultOk && rect.getWidth() > 0 && rect.getHeight() > 0)
    embedded->window_->resize(rect.getWidth(), rect.getHeight());
  return embedded;
}

EmbeddedView::~EmbeddedView() {
  // Runs first so the view is given `setFrame(nullptr)` before the frame is released.
  close();
  if (frame_)
    frame_->release();
}

// After `close`, `view_` is null and a default `ViewRect` comes back.
ViewRect EmbeddedView::size() const {
  ViewRect rect;
  if (view_)
    view_->getSize(&rect);
  return rect;
}

tresult EmbeddedView::setContentScale(float factor) {
  IPlugViewContentScaleSupport* scaling = nullptr;
  if (view_->queryInterface(IPlugViewContentScaleSupport::iid,
                            reinterpret_cast<void**>(&scaling)) != kResultOk ||
      !scaling)
    return kNoInterface;
  // The interface from `queryInterface` carries a reference, which is released right after the
  // call.
  const tresult result = scaling->setContentScaleFactor(factor);
  scaling->release();
  return result;
}

tresult EmbeddedView::remove() {
  if (!view_ || !attached_)
    return kResultFalse;
  // Cleared before `removed()` so a later `close` does not send `removed` a second time.
  attached_ = false;
  return view_->removed();
}

void EmbeddedView::close() {
  if (view_) {
    if (attached_)
      view_->removed();
    // Follows `removed`, so the view stops calling into the frame before its reference is
    // released.
    view_->setFrame(nullptr);
    view_->release();
    view_ = nullptr;
    attached_ = false;
  }
}

} // namespace orvane::x11host
