// Windows: event delivery, first responder, and drawing views into the backing store.
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <cmath>

#include "AppKit/NSGraphicsContext.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSView.h"
#include "sdk/macos/runloop/RunLoop.h"

namespace {

// Set by a press, a key or makeKeyAndOrderFront, and cleared by close when it names the closing
// window, so keyWindow does not return a window that has closed.
NSWindow* gKeyWindow = nullptr;

// Windows that exist, oldest first.
std::vector<NSWindow*>& LiveWindows() {
  // Filled by the constructor and emptied by the destructor; mainWindow walks it from the back to
  // find the newest window.
  static std::vector<NSWindow*> windows;
  return windows;
}

// The grey a window shows where no view draws.
constexpr CGFloat kWindowBackground = 0.91;

} // namespace

NSWindow::NSWindow(NSRect contentRect, std::unique_ptr<NSWindowBackend> backend)
    : windowBackend(std::move(backend)), size(contentRect.size), origin(contentRect.origin) {
  // The scale is read before resizeBacking so that the store is made in device pixels. For
  // example, a back end at 2.0 with 400 x 300 points gives an 800 x 600 bitmap.
  backingScale = backingScaleFactor();
  resizeBacking();
  LiveWindows().push_back(this);
  NSView* view = new NSView(NSMakeRect(0, 0, size.width, size.height));
  setContentView(view);
  // setContentView took its own reference, so this release leaves the window holding the view it
  // created.
  view->release();
  // The back end is attached last, once the backing store and content view exist that it may ask
  // about.
  if (windowBackend)
    windowBackend->attach(this);
}

NSWindow::~NSWindow() {
  // close removes the content view and detaches the back end while the window is still listed; the
  // bitmap is freed last.
  close();
  auto& windows = LiveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  CGContextRelease(backing);
}

NSWindow* NSWindow::windowForHostParent(NSWindowBackend::Kind kind, void* parent, NSSize size,
                                        double scale) {
  std::unique_ptr<NSWindowBackend> backend = NSWindowBackend::Create(kind, parent);
  if (!backend)
    return nullptr;
  // Set before the window is built, so the constructor's first backingScaleFactor call already
  // sees the host's value.
  if (scale > 0.0)
    backend->setBackingScaleFactor(scale);
  return new NSWindow(NSMakeRect(0, 0, size.width, size.height), std::move(backend));
}

NSWindow* NSWindow::keyWindow() {
  return gKeyWindow;
}

NSWindow* NSWindow::mainWindow() {
  // A key window wins even when it has no back end; otherwise off-screen windows are passed over.
  if (gKeyWindow)
    return gKeyWindow;
  const auto& windows = LiveWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->backend())
      return *it;
  return nullptr;
}

void NSWindow::setContentView(NSView* view) {
  if (view == content)
    return;
  // The new view is retained before the old content is released, so it stays alive even if the old
  // content held its only other reference.
  if (view)
    view->retain();
  if (content) {
    content->setNextResponder(nullptr);
    content->moveToWindow(nullptr);
    content->release();
  }
  content = view;
  if (content) {
    content->setNextResponder(this);
    content->moveToWindow(this);
    content->setFrame(NSMakeRect(0, 0, size.width, size.height));
  }
}

NSScreen* NSWindow::screen() const {
  return NSScreen::mainScreen();
}

// ---- geometry ----

void NSWindow::setContentSize(NSSize newSize) {
  size = newSize;
  // This uses the cached scale, not a fresh query; the back end's size comes from the whole
  // content clamped to the new bitmap.
  resizeBacking();
  if (content)
    content->setFrameSize(size);
  if (windowBackend) {
    const NSWindowBackend::PixelRect all =
        pixelRectFromRect(NSMakeRect(0, 0, size.width, size.height));
    windowBackend->setContentSize(all.width, all.height);
  }
}

double NSWindow::backingScaleFactor() const {
  // A back end that reports 0 or less falls back to the main screen's factor.
  if (windowBackend && windowBackend->backingScaleFactor() > 0.0)
    return windowBackend->backingScaleFactor();
  return NSScreen::mainScreen()->backingScaleFactor();
}

void NSWindow::resizeBacking() {
  // Sizes round to the nearest pixel and are at least 1 x 1. For example, 100.4 points at 1.5 is
  // 150.6, which rounds to 151 pixels.
  const int width = std::max(1, (int)std::lround(size.width * backingScale));
  const int height = std::max(1, (int)std::lround(size.height * backingScale));
  // When the pixel size is unchanged the old bitmap and its drawing are kept.
  if (backing && (int)CGBitmapContextGetWidth(backing) == width &&
      (int)CGBitmapContextGetHeight(backing) == height)
    return;
  CGContextRelease(backing);
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
  backing = CGBitmapContextCreate(nullptr, width, height, 8, width * 4, space,
                                  kCGImageAlphaNoneSkipFirst);
  CGColorSpaceRelease(space);
  // A new bitmap holds nothing drawn yet, so the whole content is marked.
  pendingRect = NSMakeRect(0, 0, size.width, size.height);
}

NSRect NSWindow::convertRectToBacking(NSRect rect) const {
  const double s = backingScaleFactor();
  // Only scales by the live factor; unlike pixelRectFromRect it neither flips y nor clamps.
  return NSMakeRect(rect.origin.x * s, rect.origin.y * s, rect.size.width * s,
                    rect.size.height * s);
}

NSPoint NSWindow::pointFromPixel(double x, double y) const {
  const double s = backingScale;
  // This flips y. At scale 2 with a height of 300, pixel (100, 50) becomes point (50, 275).
  return NSMakePoint(x / s, size.height - y / s);
}

NSWindowBackend::PixelRect NSWindow::pixelRectFromRect(NSRect rect) const {
  const double s = backingScale;
  const int pixelHeight = backing ? (int)CGBitmapContextGetHeight(backing) : 0;
  const int pixelWidth = backing ? (int)CGBitmapContextGetWidth(backing) : 0;
  // Partly covered pixels are included, y is flipped, and the result is clamped to the bitmap. At
  // 1.5 with a bitmap 450 high, rect (10, 20, 30, 40) gives x 15, y 360, width 45 and height 60.
  const int left = std::max(0, (int)std::floor(rect.origin.x * s));
  const int right = std::min(pixelWidth, (int)std::ceil((rect.origin.x + rect.size.width) * s));
  const int top = std::max(0, pixelHeight - (int)std::ceil((rect.origin.y + rect.size.height) * s));
  const int bottom = std::min(pixelHeight, pixelHeight - (int)std::floor(rect.origin.y * s));
  NSWindowBackend::PixelRect area;
  area.x = left;
  area.y = top;
  area.width = std::max(0, right - left);
  area.height = std::max(0, bottom - top);
  return area;
}

NSRect NSWindow::wholePixelRect(NSRect rect) const {
  const double s = backingScale;
  // This grows the rectangle the same way as pixelRectFromRect but stays in points with y up. At
  // 1.5, x = 1 becomes floor(1.5) / 1.5 = 0.667.
  const double left = std::floor(rect.origin.x * s) / s;
  const double bottom = std::floor(rect.origin.y * s) / s;
  const double right = std::ceil((rect.origin.x + rect.size.width) * s) / s;
  const double top = std::ceil((rect.origin.y + rect.size.height) * s) / s;
  return NSMakeRect(left, bottom, right - left, top - bottom);
}

NSRect NSWindow::convertRectToScreen(NSRect rect) const {
  // Only the frame origin is added; there is no scaling or flip.
  rect.origin.x += origin.x;
  rect.origin.y += origin.y;
  return rect;
}

// ---- responders ----

bool NSWindow::makeFirstResponder(NSResponder* responder) {
  if (responder == first)
    return true;
  // If the current responder refuses to resign, it stays first.
  if (first && !first->resignFirstResponder())
    return false;
  // This is cleared before the new responder is asked. If the new one refuses, no responder is
  // first, because the old one has already resigned.
  first = nullptr;
  if (responder && responder != this && !responder->becomeFirstResponder())
    return false;
  // The window itself is stored as null; keys then reach the window's own keyDown.
  first = responder == this ? nullptr : responder;
  return true;
}

void NSWindow::makeKeyAndOrderFront() {
  gKeyWindow = this;
  if (windowBackend)
    windowBackend->orderFront();
}

// ---- events ----

NSView* NSWindow::viewForPoint(NSPoint locationInWindow) const {
  return content ? content->hitTest(locationInWindow) : nullptr;
}

void NSWindow::deliverMouse(NSView* view, NSEvent* event) {
  // Only button and drag events are routed here; any other type is dropped.
  switch (event->type()) {
  case NSLeftMouseDown:
    view->mouseDown(event);
    break;
  case NSLeftMouseUp:
    view->mouseUp(event);
    break;
  case NSRightMouseDown:
    view->rightMouseDown(event);
    break;
  case NSRightMouseUp:
    view->rightMouseUp(event);
    break;
  case NSLeftMouseDragged:
    view->mouseDragged(event);
    break;
  case NSRightMouseDragged:
    view->rightMouseDragged(event);
    break;
  default:
    break;
  }
}

void NSWindow::releasePointer() {
  // With no pressed view, the next release or drag goes to whatever view is under the pointer.
  pressedView = nullptr;
  if (windowBackend)
    windowBackend->setPointerCapture(false);
}

void NSWindow::sendEvent(NSEvent* event) {
  // A closed window drops every event.
  if (!event || closed)
    return;
  switch (event->type()) {
  case NSLeftMouseDown:
  case NSRightMouseDown: {
    // A press makes this window key even when it lands on no view.
    gKeyWindow = this;
    NSView* view = viewForPoint(event->locationInWindow());
    if (!view)
      return;
    // A view that refuses focus still gets the press, but the first responder stays as it was.
    if (view->acceptsFirstResponder())
      makeFirstResponder(view);
    pressedView = view;
    if (windowBackend)
      windowBackend->setPointerCapture(true);
    deliverMouse(view, event);
    return;
  }
  case NSLeftMouseUp:
  case NSRightMouseUp: {
    // The release goes to the view that took the press, even outside it; the capture is dropped
    // before delivery.
    NSView* view = pressedView ? pressedView : viewForPoint(event->locationInWindow());
    pressedView = nullptr;
    if (windowBackend)
      windowBackend->setPointerCapture(false);
    if (view)
      deliverMouse(view, event);
    return;
  }
  case NSLeftMouseDragged:
  case NSRightMouseDragged: {
    NSView* view = pressedView ? pressedView : viewForPoint(event->locationInWindow());
    if (view)
      deliverMouse(view, event);
    return;
  }
  case NSMouseMoved:
    // Moves are dropped unless setAcceptsMouseMovedEvents turned them on.
    if (acceptsMoves)
      if (NSView* view = viewForPoint(event->locationInWindow()))
        view->mouseMoved(event);
    return;
  case NSScrollWheel:
    if (NSView* view = viewForPoint(event->locationInWindow()))
      view->scrollWheel(event);
    return;
  case NSKeyDown:
  case NSKeyUp: {
    gKeyWindow = this;
    // With no first responder the window takes the key itself and hands it to the back end.
    NSResponder* target = first ? first : this;
    if (event->type() == NSKeyDown)
      target->keyDown(event);
    else
      target->keyUp(event);
    return;
  }
  default:
    return;
  }
}

void NSWindow::keyDown(NSEvent* event) {
  if (windowBackend && event)
    windowBackend->keyNotTaken(*event);
}

void NSWindow::keyUp(NSEvent* event) {
  if (windowBackend && event)
    windowBackend->keyNotTaken(*event);
}

// ---- drawing ----

void NSWindow::noteNeedsDisplay(NSRect rect) {
  if (closed)
    return;
  // Marks pile up in points until displayIfNeeded draws their union.
  pendingRect = NSUnionRect(pendingRect, rect);
  // With a back end, the back end decides when to draw; an off-screen window schedules its own
  // display.
  if (windowBackend)
    windowBackend->invalidate(pixelRectFromRect(rect));
  else
    scheduleDisplay();
}

void NSWindow::scheduleDisplay() {
  // A pending timer absorbs repeated requests, so any number of marks cause one display.
  if (displayTimer || closed)
    return;
  displayTimer = orvane::RunLoop::instance().addTimer(0, [this] {
    // The timer removes itself and clears the id before drawing, so marks made during the display
    // can schedule a new one. close removes a pending timer, so the captured this is not called
    // after close.
    orvane::RunLoop::instance().removeTimer(displayTimer);
    displayTimer = 0;
    displayIfNeeded();
  });
}

void NSWindow::displayIfNeeded() {
  if (closed || NSIsEmptyRect(pendingRect))
    return;
  const NSRect area = pendingRect;
  // The pending area is cleared before drawing, so marks made by a drawing view wait for the next
  // display.
  pendingRect = NSMakeRect(0, 0, 0, 0);
  displayWindowRect(area);
}

void NSWindow::displayRect(const NSWindowBackend::PixelRect& area) {
  if (closed || area.empty())
    return;
  // The top-left pixel maps to the higher point y. At scale 2 with a height of 300, area (0, 0,
  // 200, 100) becomes rect (0, 250, 100, 50).
  const NSPoint topLeft = pointFromPixel(area.x, area.y);
  const NSPoint bottomRight = pointFromPixel(area.x + area.width, area.y + area.height);
  displayWindowRect(
      NSMakeRect(topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y));
}

void NSWindow::displayWindowRect(NSRect windowRect) {
  const double scale = backingScaleFactor();
  // If the display's scale changed, the store is rebuilt, the whole content is drawn, and the back
  // end gets the new pixel size.
  if (scale != backingScale) {
    backingScale = scale;
    resizeBacking();
    windowRect = NSMakeRect(0, 0, size.width, size.height);
    pendingRect = NSMakeRect(0, 0, 0, 0);
    if (windowBackend) {
      const NSWindowBackend::Pixels all = pixels();
      windowBackend->setContentSize(all.width, all.height);
    }
  }
  windowRect = NSIntersectionRect(windowRect, NSMakeRect(0, 0, size.width, size.height));
  if (NSIsEmptyRect(windowRect) || !backing)
    return;
  // At a scale that is not whole, an edge through a device pixel would blend the window's grey
  // into what the views drew there before: a seam where one redraw met the next.
  windowRect = wholePixelRect(windowRect);
  // The grey fill is done in points under a scaled transform and is undone before the views draw.
  CGContextSaveGState(backing);
  CGContextScaleCTM(backing, backingScale, backingScale);
  CGContextSetRGBFillColor(backing, kWindowBackground, kWindowBackground, kWindowBackground, 1.0);
  CGContextFillRect(backing, windowRect);
  CGContextRestoreGState(backing);
  if (content) {
    content->retain(); // a view may close the window while it draws
    drawView(content, windowRect);
    content->release();
  }
  // A view may have closed the window while drawing; in that case nothing is presented.
  if (windowBackend && !closed)
    windowBackend->present(pixels(), pixelRectFromRect(windowRect));
}

void NSWindow::drawView(NSView* view, NSRect windowRect) {
  const NSRect frameInWindow = view->convertRectToView(view->bounds(), nullptr);
  const NSRect area = NSIntersectionRect(windowRect, frameInWindow);
  // A view wholly outside the area is skipped along with its subviews, even subviews lying outside
  // its frame.
  if (NSIsEmptyRect(area))
    return;
  // Held across the drawing: a view's drawRect may remove its subviews (a text entry ends).
  const std::vector<NSView*> children = view->subviews();
  for (NSView* child : children)
    child->retain();
  const NSPoint viewOrigin = frameInWindow.origin;
  const NSRect local = NSMakeRect(area.origin.x - viewOrigin.x, area.origin.y - viewOrigin.y,
                                  area.size.width, area.size.height);
  CGContextSaveGState(backing);
  CGContextScaleCTM(backing, backingScale, backingScale);
  CGContextTranslateCTM(backing, viewOrigin.x, viewOrigin.y);
  CGContextClipToRect(backing, local);
  NSGraphicsContext* context = NSGraphicsContext::graphicsContextWithGraphicsPort(backing, false);
  NSGraphicsContext* previous = NSGraphicsContext::currentContext();
  NSGraphicsContext::setCurrentContext(context);
  // Marks are cleared before drawRect, so a view that marks itself while drawing keeps the mark.
  view->clearNeedsDisplay();
  view->drawRect(local);
  NSGraphicsContext::setCurrentContext(previous);
  context->release();
  CGContextRestoreGState(backing);
  for (NSView* child : children) {
    // Children are drawn in subviews order, so later ones land on top. A child that drawRect
    // removed is skipped but still released.
    if (child->superview() == view)
      drawView(child, windowRect);
    child->release();
  }
}

NSWindowBackend::Pixels NSWindow::pixels() const {
  NSWindowBackend::Pixels out;
  // Without a bitmap, the result has null data and zero sizes.
  if (!backing)
    return out;
  out.data = static_cast<const std::uint8_t*>(CGBitmapContextGetData(backing));
  out.width = (int)CGBitmapContextGetWidth(backing);
  out.height = (int)CGBitmapContextGetHeight(backing);
  out.bytesPerRow = (int)CGBitmapContextGetBytesPerRow(backing);
  return out;
}

// ---- life ----

void NSWindow::forgetView(NSView* view) {
  if (first == view)
    first = nullptr;
  if (pressedView == view)
    pressedView = nullptr;
}

void NSWindow::close() {
  if (closed)
    return;
  // The flag is set first, so events, marks and displays triggered during teardown do nothing.
  closed = true;
  if (displayTimer) {
    orvane::RunLoop::instance().removeTimer(displayTimer);
    displayTimer = 0;
  }
  // The views leave before detach, which the back end expects.
  setContentView(nullptr);
  first = nullptr;
  pressedView = nullptr;
  if (gKeyWindow == this)
    gKeyWindow = nullptr;
  if (windowBackend) {
    windowBackend->detach();
    windowBackend.reset();
  }
}
