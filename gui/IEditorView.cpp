#include "gui/IEditorView.h"

#include <cmath>
#include <cstring>

#include "AppKit/AppKit.h"
#include "gui/EditorEventSource.h"
#include "gui/IEditor.h"
#include "gui/IEditorController.h"
#if ORVANE_X11_WINDOWS
#include "x11/X11WindowBackend.h"
#endif

using namespace Steinberg;

namespace {

bool IsType(FIDString type, FIDString platform) {
  return std::strcmp(type, platform) == 0;
}

// A density some display has. Anything else is a host's mistake: an infinite or huge factor
// would ask for a window of more pixels than any screen shows.
bool IsDisplayScale(float factor) {
  return std::isfinite(factor) && factor > 0.f && factor <= IEditorView::kLargestContentScale;
}

bool SameSize(const ViewRect& a, const ViewRect& b) {
  return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight();
}

} // namespace

IEditorView::IEditorView(IEditorController* controller)
    : EditorView(controller, nullptr), mController(controller) {
#if ORVANE_X11_WINDOWS
  orvane::x11::X11WindowBackend::Register();
#endif
}

IEditorView::~IEditorView() {
  if (isAttached()) {
    StopEvents();
    CloseEditorWindow();
  }
}

IEditor* IEditorView::Editor() const {
  return mController ? mController->GetGUI() : nullptr;
}

// A Linux host has X11 windows only; an X11 parent needs the X11 window back end in this
// binary.
tresult PLUGIN_API IEditorView::isPlatformTypeSupported(FIDString type) {
  if (!type)
    return kInvalidArgument;
  const bool supported = Editor() && IsType(type, kPlatformTypeX11EmbedWindowID) &&
                         NSWindowBackend::HasFactory(NSWindowBackend::Kind::X11);
  return supported ? kResultTrue : kResultFalse;
}

// The editor's view goes into an NSView only when that is a live view of this process's
// stand-in: any other handle would open it nowhere, showing nothing.
bool IEditorView::CanOpenIn(void* parent, FIDString type) {
  if (IsType(type, kPlatformTypeNSView))
    return Editor() && NSView::isLiveView(parent);
  return isPlatformTypeSupported(type) == kResultTrue;
}

// An X11 editor lives on the host's run loop: a frame that offers none gets kResultFalse
// before anything is made.
tresult PLUGIN_API IEditorView::attached(void* parent, FIDString type) {
  if (!parent || !type)
    return kInvalidArgument;
  if (isAttached() || !CanOpenIn(parent, type))
    return kResultFalse;
  // The controller's one editor shows in one view at a time: a second view may not take the
  // window of the one that is open.
  if (mController->HasAttachedView())
    return kResultFalse;
  const bool x11 = IsType(type, kPlatformTypeX11EmbedWindowID);
  FUnknownPtr<Linux::IRunLoop> runLoop(plugFrame);
  if (x11 && !runLoop)
    return kResultFalse;
  if (!OpenEditorWindow(parent, type))
    return kResultFalse;
  if (x11 && !StartEvents(runLoop)) {
    CloseEditorWindowQuietly();
    return kResultFalse;
  }
  mX11 = x11;
  markAttached(parent);
  mController->OnGUIOpen();
  return kResultOk;
}

tresult PLUGIN_API IEditorView::removed() {
  if (!isAttached())
    return kResultFalse;
  StopEvents();
  CloseEditorWindow();
  mX11 = false;
  return EditorView::removed();
}

void IEditorView::ReleasePointer() {
  if (mHostWindow)
    mHostWindow->releasePointer();
}

// The events move with the frame: nothing stays on the run loop of a frame the host took away,
// and an attached X11 window's come back with the frame the host gives next.
tresult PLUGIN_API IEditorView::setFrame(IPlugFrame* frame) {
  StopEvents();
  const tresult result = EditorView::setFrame(frame);
  if (isAttached() && mX11) {
    FUnknownPtr<Linux::IRunLoop> runLoop(plugFrame);
    if (runLoop)
      StartEvents(runLoop);
  }
  return result;
}

bool IEditorView::StartEvents(Linux::IRunLoop* runLoop) {
  if (!mHostWindow || !mHostWindow->backend())
    return false;
  mEvents = new EditorEventSource(mHostWindow->backend(), [this] { AskForSize(); });
  if (mEvents->start(runLoop))
    return true;
  StopEvents();
  return false;
}

void IEditorView::StopEvents() {
  if (!mEvents)
    return;
  mEvents->stop();
  mEvents->release();
  mEvents = nullptr;
}

// The editor window's size in the host's units is not what the host was told (the window
// took the desktop's scale when attached, or the host's scale changed): the host resizes its
// window through the frame, and the view takes the onSize that follows. Asked once for each
// change, however the host answers.
bool IEditorView::AskForSize() {
  const ViewRect now = CurrentSize();
  if (SameSize(now, mReportedSize))
    return true;
  if (!plugFrame)
    return false;
  mReportedSize = now;
  ViewRect asked = now;
  return plugFrame->resizeView(this, &asked) == kResultOk;
}

// The editor's window closes and opens again in the same parent without the controller
// hearing of it (its editor stays open for the user).
void IEditorView::CloseEditorWindowQuietly() {
  if (IEditor* editor = Editor())
    editor->CloseWindow();
  CloseHostWindow();
}

tresult PLUGIN_API IEditorView::setContentScaleFactor(ScaleFactor factor) {
  if (!IsDisplayScale(factor))
    return kInvalidArgument;
  if (!isAttached() || !mX11 || !mHostWindow || factor == mHostWindow->backingScaleFactor()) {
    mHostScale = factor;
    return kResultOk;
  }
  return Rescale(factor) ? kResultOk : kResultFalse;
}

// The X11 window's scale is fixed when it is made: it is made again at the new one, and the
// host asked for the size that goes with it. A host that refuses the size (or has no frame
// to ask) keeps the editor as it was.
bool IEditorView::Rescale(float factor) {
  if (!FUnknownPtr<Linux::IRunLoop>(plugFrame))
    return false;
  const float before = mHostScale;
  const ViewRect told = mReportedSize;
  mHostScale = factor;
  if (ReopenX11Window() && AskForSize())
    return true;
  mHostScale = before;
  mReportedSize = told;
  ReopenX11Window();
  return false;
}

bool IEditorView::ReopenX11Window() {
  FUnknownPtr<Linux::IRunLoop> runLoop(plugFrame);
  StopEvents();
  CloseEditorWindowQuietly();
  return OpenEditorWindow(systemWindow, kPlatformTypeX11EmbedWindowID) && StartEvents(runLoop);
}

bool IEditorView::OpenEditorWindow(void* parent, FIDString type) {
  IEditor* editor = Editor();
  if (!IsType(type, kPlatformTypeX11EmbedWindowID))
    return editor->OpenWindow(parent) != nullptr;
  // The window is sized in points; its back end makes the device pixels, at this view's
  // scale (the desktop's when the host told none).
  const double scale = editor->GetDrawScale() > 0.0 ? editor->GetDrawScale() : 1.0;
  mHostWindow = NSWindow::windowForHostParent(
      NSWindowBackend::Kind::X11, parent,
      NSMakeSize(int(editor->Width() / scale), int(editor->Height() / scale)), mHostScale);
  if (!mHostWindow)
    return false;
  if (!editor->OpenWindow(mHostWindow->contentView())) {
    CloseHostWindow();
    return false;
  }
  return true;
}

void IEditorView::CloseHostWindow() {
  if (!mHostWindow)
    return;
  mHostWindow->close();
  mHostWindow->release();
  mHostWindow = nullptr;
}

void IEditorView::CloseEditorWindow() {
  IEditor* editor = Editor();
  if (editor) {
    mController->OnGUIClose();
    editor->CloseWindow();
  }
  CloseHostWindow();
}

// View points (draw-bitmap pixels divided by the drawing scale). A Linux host that embeds
// through X11, or that told a content scale, measures views in device pixels: there the points
// are multiplied by the window's backing scale (the host's factor before the window exists).
tresult PLUGIN_API IEditorView::getSize(ViewRect* size) {
  if (!size)
    return kInvalidArgument;
  if (!Editor())
    return kResultFalse;
  *size = CurrentSize();
  mReportedSize = *size;
  return kResultOk;
}

ViewRect IEditorView::CurrentSize() const {
  const IEditor* editor = Editor();
  if (!editor)
    return ViewRect();
  const double scale = editor->GetDrawScale() > 0.0 ? editor->GetDrawScale() : 1.0;
  double deviceScale = 1.0;
  if (mX11 && mHostWindow)
    deviceScale = mHostWindow->backingScaleFactor();
  else if (mHostScale > 0.f)
    deviceScale = mHostScale;
  // Whole points, as the window is made, in device pixels rounded as the window's are.
  return ViewRect(0, 0, int32(std::lround(int(editor->Width() / scale) * deviceScale)),
                  int32(std::lround(int(editor->Height() / scale) * deviceScale)));
}

tresult PLUGIN_API IEditorView::checkSizeConstraint(ViewRect* rect) {
  if (!rect)
    return kInvalidArgument;
  if (!Editor())
    return kResultFalse;
  const ViewRect own = CurrentSize();
  rect->right = rect->left + own.getWidth();
  rect->bottom = rect->top + own.getHeight();
  return kResultTrue;
}

tresult PLUGIN_API IEditorView::onSize(ViewRect* newSize) {
  if (newSize)
    rect = *newSize;
  return kResultOk;
}
