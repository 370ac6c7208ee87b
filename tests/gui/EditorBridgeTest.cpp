// The controller-editor bridge in process, with the VST 3 test host's own objects: the view the
// host gets and its life, edits from the editor to the host, values from the host to the
// controls, and right-click menus in the host or in the editor.
#include <gtest/gtest.h>

#include <memory>

#include "BridgeTestSupport.h"
#include "GuiTestSupport.h"
#include "gui/IEditorView.h"
#include "src/OffscreenWindowBackend.h"
#include "public.sdk/source/vst/utility/stringconvert.h"
#include "tests/hosts/vst3/ComponentHandler.h"
#include "tests/hosts/vst3/HostApplication.h"
#include "tests/hosts/vst3/PlugFrame.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using guitest::BridgeController;
using guitest::MenuControl;
using guitest::Pick;
using guitest::ScriptedEditor;
using orvane::testhost::ComponentHandler;
using orvane::testhost::EditCall;
using orvane::testhost::HostApplication;
using orvane::testhost::HostLog;
using orvane::testhost::PlugFrame;

// Any non-null value serves as the X11 parent here; BadInputsAreAnsweredNotObeyed shows that a
// null parent is answered with kInvalidArgument instead.
void* const kParent = reinterpret_cast<void*>(0x4242);

// Deleter for reference-counted host and SDK objects: it drops the test's reference with release()
// instead of deleting, so an object that others still hold stays alive.
template <class T> struct Releaser {
  void operator()(T* object) const {
    if (object)
      object->release();
  }
};
// Owns one reference, so reset() or leaving scope releases it;
// ReleasedWhileAttachedClosesTheWindow uses reset() to release a view that is still attached.
template <class T> using Held = std::unique_ptr<T, Releaser<T>>;

// A controller initialised by a host, with an editor of 920 x 315 holding a control per
// parameter, a second control on "Gain", and a component handler of the test host.
class BridgeTest : public ::testing::Test {
protected:
  // api picks the controller's plug-in API and hostMenus whether the test host's handler offers
  // host menus; OwnPopupTest varies both to reach the editor's own pop-up.
  explicit BridgeTest(int api = kAPIVST3, bool hostMenus = true)
      : log(std::make_shared<HostLog>()), host(new HostApplication(u"Bridge Host", log)),
        handler(new ComponentHandler(log, hostMenus)), frame(new PlugFrame(log)),
        controller(new BridgeController(api)) {
    // The window system of the X11 parent is the off-screen one.
    OffscreenWindowBackend::RegisterAs(NSWindowBackend::Kind::X11);
    // The controller gets the host before the handler, and the destructor undoes these two steps
    // in reverse order.
    controller->initialize(host.get());
    controller->setComponentHandler(handler.get());
  }
  // After this body the Held members are released in reverse order of declaration: controller
  // first, then frame, handler, host, and log last.
  ~BridgeTest() override {
    controller->setComponentHandler(nullptr);
    controller->terminate();
  }

  // Control i sits in row i and is bound to parameter i, so controls[i] is parameter i's control;
  // one more control for Gain goes in the row after them. SetAllGUIParamsFromPlug runs after
  // AttachGraphics so that the new controls start with the controller's values.
  ScriptedEditor* Attach() {
    editor = new ScriptedEditor(controller.get(), 920, 315);
    for (int i = 0; i < BridgeController::kNumParams; ++i)
      controls.push_back(AddControl(i, i));
    controls.push_back(AddControl(BridgeController::kGain, BridgeController::kNumParams));
    controller->AttachGraphics(editor);
    controller->SetAllGUIParamsFromPlug();
    return editor;
  }
  // Rows are 20 high and 40 wide; for example row 1 gives IRECT(0, 20, 40, 40). So clicks at y 5
  // land in row 0 and the click at (10, 25) lands in row 1.
  MenuControl* AddControl(int param, int row) {
    auto* control = new MenuControl(controller.get(), IRECT(0, 20 * row, 40, 20 * row + 20), param);
    editor->AttachControl(control);
    return control;
  }
  // The name is passed on unchanged, null included; a refused name gives an empty Held.
  Held<IPlugView> CreateView(FIDString name = "editor") {
    return Held<IPlugView>(controller->createView(name));
  }

  // Shared by host, handler and frames, so one log records every host-side call: edits, context
  // menus and timer registrations.
  std::shared_ptr<HostLog> log;
  Held<HostApplication> host;
  Held<ComponentHandler> handler;
  Held<PlugFrame> frame;
  Held<BridgeController> controller;
  ScriptedEditor* editor = nullptr; // the controller's
  // Filled by Attach: index i below kNumParams is parameter i's control, and back() is the second
  // Gain control.
  std::vector<MenuControl*> controls;
};

// ---- the view ----

TEST_F(BridgeTest, ViewOnlyForEditorOnceGraphicsAreAttached) {
  // Before Attach the controller has no editor, so it offers no view.
  EXPECT_EQ(CreateView(), nullptr);
  Attach();
  EXPECT_NE(CreateView(), nullptr);
  // Only the name "editor" yields a view; another name, empty or null, is refused with null.
  EXPECT_EQ(CreateView("other"), nullptr);
  EXPECT_EQ(CreateView(""), nullptr);
  EXPECT_EQ(CreateView(nullptr), nullptr);
}

TEST_F(BridgeTest, ViewSizeIsTheEditorsInViewPoints) {
  Attach();
  Held<IPlugView> view = CreateView();
  // At scale 2 the 920 x 315 editor is 460 x 157.5 view points, and the height is cut to 157.
  struct Case {
    double scale;
    int width, height;
  } cases[] = {{1.0, 920, 315}, {2.0, 460, 157}};
  for (const Case& c : cases) {
    editor->SetDrawScale(c.scale);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.getWidth(), c.width) << c.scale;
    EXPECT_EQ(size.getHeight(), c.height) << c.scale;
  }
  // A null out-pointer is an invalid argument, not a refusal.
  EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
}

TEST_F(BridgeTest, PlatformTypes) {
  Attach();
  Held<IPlugView> view = CreateView();
  struct Case {
    FIDString type;
    tresult expected;
  } cases[] = {{"X11EmbedWindowID", kResultTrue},
               {"NSView", kResultFalse},
               {"HIView", kResultFalse},
               {"HWND", kResultFalse},
               {"", kResultFalse},
               {nullptr, kInvalidArgument}};
  for (const Case& c : cases)
    EXPECT_EQ(view->isPlatformTypeSupported(c.type), c.expected) << (c.type ? c.type : "null");
}

TEST_F(BridgeTest, AttachedAndRemovedOpenAndCloseTheEditorOnce) {
  Attach();
  Held<IPlugView> view = CreateView();
  EXPECT_EQ(view->setFrame(frame.get()), kResultTrue);
  ASSERT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultOk);
  EXPECT_EQ(editor->windowsOpened, 1);
  // The editor opens in the content view of a window inside the X11 parent.
  ASSERT_NE(OffscreenWindowBackend::LastMade(), nullptr);
  // The editor draws into the content view of the newest off-screen window, which is the window
  // made inside kParent.
  EXPECT_EQ(editor->window, OffscreenWindowBackend::LastMade()->window->contentView());
  EXPECT_EQ(controller->guiOpened, 1);
  // A second attach is refused without opening the window again, and a second removed() is also
  // refused without closing it again.
  EXPECT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(editor->windowsOpened, 1);

  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(editor->windowsClosed, 1);
  EXPECT_EQ(controller->guiClosed, 1);
  EXPECT_EQ(view->removed(), kResultFalse);
  EXPECT_EQ(editor->windowsClosed, 1);
  EXPECT_EQ(controller->guiClosed, 1);
  // The frame is detached before the Held view releases the view at the end of scope.
  view->setFrame(nullptr);
}

// The view is fresh and never attached, so removed() is refused. Bad parents and types get error
// codes, and onSize is accepted even with null. None of them opens or closes anything.
TEST_F(BridgeTest, BadInputsAreAnsweredNotObeyed) {
  Attach();
  Held<IPlugView> view = CreateView();
  EXPECT_EQ(view->removed(), kResultFalse);
  EXPECT_EQ(view->attached(nullptr, kPlatformTypeX11EmbedWindowID), kInvalidArgument);
  EXPECT_EQ(view->attached(kParent, nullptr), kInvalidArgument);
  EXPECT_EQ(view->attached(kParent, "HWND"), kResultFalse);
  EXPECT_EQ(view->setFrame(nullptr), kResultTrue);
  ViewRect rect(0, 0, 10, 10);
  EXPECT_EQ(view->onSize(nullptr), kResultOk);
  EXPECT_EQ(view->onSize(&rect), kResultOk);
  EXPECT_EQ(editor->windowsOpened, 0);
  EXPECT_EQ(editor->windowsClosed, 0);
  EXPECT_EQ(controller->guiOpened + controller->guiClosed, 0);
}

// A Linux host has no Carbon or Cocoa view to give: "HIView", and "NSView" with a handle that
// is no view of this process, are refused before anything opens (the editor would show
// nowhere).
TEST_F(BridgeTest, ParentsThatShowNothingAreRefused) {
  Attach();
  Held<IPlugView> view = CreateView();
  view->setFrame(frame.get());
  // kParent is no NSView of this process, so both types are refused, and removed() after each
  // refusal is refused as well.
  for (FIDString type : {kPlatformTypeHIView, kPlatformTypeNSView}) {
    EXPECT_EQ(view->attached(kParent, type), kResultFalse) << type;
    EXPECT_EQ(view->removed(), kResultFalse) << type;
  }
  EXPECT_EQ(editor->hiViewWindowsOpened, 0);
  EXPECT_EQ(editor->windowsOpened, 0);
  EXPECT_EQ(controller->guiOpened + controller->guiClosed, 0);
  // A refused attach leaves no timer on the frame's run loop.
  EXPECT_EQ(frame->timerCount(), 0u);
  view->setFrame(nullptr);
}

TEST_F(BridgeTest, ReleasedWhileAttachedClosesTheWindow) {
  Attach();
  Held<IPlugView> view = CreateView();
  view->setFrame(frame.get());
  ASSERT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultOk);
  // NEditorViews counts the views that are alive; releasing the only reference while attached
  // closes the window and brings the count back to 0.
  EXPECT_EQ(controller->NEditorViews(), 1);
  view.reset();
  EXPECT_EQ(editor->windowsClosed, 1);
  EXPECT_EQ(controller->NEditorViews(), 0);
}

TEST_F(BridgeTest, ReopenedViewKeepsTheControlsAndValues) {
  Attach();
  // The value is set before any view exists. Each round makes a fresh view on the same editor, so
  // the same controls and value live through two opens and two closes.
  controller->setParamNormalized(BridgeController::kGain, 0.75);
  for (int round = 0; round < 2; ++round) {
    Held<IPlugView> view = CreateView();
    view->setFrame(frame.get());
    ASSERT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
  }
  EXPECT_EQ(editor->NControls(), int(controls.size()));
  EXPECT_DOUBLE_EQ(controls[0]->GetValue(), 0.75);
  EXPECT_EQ(editor->windowsOpened, 2);
  EXPECT_EQ(editor->windowsClosed, 2);
}

// The run-loop pump lives while the view is attached, not while it has a frame: after
// removed() nothing of the view is left on the host's loop.
TEST_F(BridgeTest, ThePumpTimerLivesWhileTheViewIsAttached) {
  Attach();
  Held<IPlugView> view = CreateView();
  view->setFrame(frame.get());
  EXPECT_EQ(frame->timerCount(), 0u);
  // A view of this process (as the AAX editor container gives) has no window tick of its own.
  Held<NSView> parent(new NSView(NSMakeRect(0, 0, 920, 315)));
  // A real NSView parent is accepted; only the pump timer is registered, against two for an X11
  // parent.
  ASSERT_EQ(view->attached(parent.get(), kPlatformTypeNSView), kResultOk);
  ASSERT_EQ(log->timersRegistered.size(), 1u);
  EXPECT_EQ(frame->timerCount(), 1u);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(log->timersUnregistered, 1);
  EXPECT_EQ(frame->timerCount(), 0u);
  view->setFrame(nullptr);
  // removed() already unregistered the pump, so dropping the frame has nothing left to unregister.
  EXPECT_EQ(log->timersUnregistered, 1);
}

// A host that gives an attached X11 view another frame: the pump and the window's tick move
// to its run loop, and none stays on the old one.
TEST_F(BridgeTest, AnAttachedViewMovesItsTimersToANewFrame) {
  Attach();
  Held<IPlugView> view = CreateView();
  view->setFrame(frame.get());
  ASSERT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultOk);
  // The pump and the window's tick.
  EXPECT_EQ(frame->timerCount(), 2u);
  Held<PlugFrame> other(new PlugFrame(log));
  // A new frame while attached moves both timers to the new frame's loop; removed() later clears
  // them from it.
  view->setFrame(other.get());
  EXPECT_EQ(frame->timerCount(), 0u);
  EXPECT_EQ(other->timerCount(), 2u);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(other->timerCount(), 0u);
  view->setFrame(nullptr);
}

// A host frame that offers no Linux::IRunLoop.
class FrameWithoutRunLoop : public orvane::testhost::HostObject<IPlugFrame> {
public:
  // Accepts any size; all the frame offers is IPlugFrame.
  tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultOk; }
};

TEST_F(BridgeTest, X11ParentsLiveOnTheHostsRunLoop) {
  Attach();
  {
    // Without a run loop nothing is opened, and the host hears kResultFalse.
    Held<IPlugView> view = CreateView();
    // Created with new instead of Held and released by hand, after the view has let go of it
    // through setFrame(nullptr).
    auto* bare = new FrameWithoutRunLoop;
    view->setFrame(bare);
    EXPECT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(editor->windowsOpened, 0);
    EXPECT_EQ(controller->guiOpened, 0);
    EXPECT_EQ(view->removed(), kResultFalse);
    view->setFrame(nullptr);
    bare->release();
  }
  Held<IPlugView> view = CreateView();
  view->setFrame(frame.get());
  EXPECT_EQ(frame->timerCount(), 0u);
  ASSERT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultOk);
  // The run-loop pump and the window's tick; the off-screen window has no descriptor.
  EXPECT_EQ(frame->timerCount(), 2u);
  // No descriptor, so no event handler is registered; after removed() and after setFrame(nullptr)
  // no timer remains.
  EXPECT_EQ(frame->eventHandlerCount(), 0u);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(frame->timerCount(), 0u);
  view->setFrame(nullptr);
  EXPECT_EQ(frame->timerCount(), 0u);
}

// ---- values both ways ----

TEST_F(BridgeTest, AttachGraphicsGivesControlsTheCurrentValues) {
  // This value is set before any editor exists and reaches the control through Attach's
  // SetAllGUIParamsFromPlug; kMode's 0.5 is the value the controller starts with.
  controller->setParamNormalized(BridgeController::kSteps, 0.3);
  Attach();
  EXPECT_DOUBLE_EQ(controls[BridgeController::kSteps]->GetValue(), 0.3);
  EXPECT_DOUBLE_EQ(controls[BridgeController::kMode]->GetValue(), 0.5);
  // Each entry is (push, value); values coming from the plug-in are never pushes, which is why no
  // edit reaches the host.
  for (MenuControl* control : controls)
    for (const auto& [push, value] : control->values)
      EXPECT_FALSE(push);
  EXPECT_TRUE(log->edits.empty());
}

TEST_F(BridgeTest, EditorEditsReachTheHostInsideTheGesture) {
  Attach();
  // Mouse down and up at (5, 5) frame the gesture, and SetValue(true, ...) is an edit from the
  // editor. The host sees Begin, Perform and End in that order, all for kGain, and the controller
  // keeps 0.25.
  editor->OnMouseDown(5, 5, guitest::LeftButton());
  controls[BridgeController::kGain]->SetValue(true, 0.25);
  editor->OnMouseUp(5, 5, guitest::LeftButton());
  ASSERT_EQ(log->edits.size(), 3u);
  EXPECT_EQ(log->edits[0].kind, EditCall::Kind::Begin);
  EXPECT_EQ(log->edits[1].kind, EditCall::Kind::Perform);
  EXPECT_DOUBLE_EQ(log->edits[1].value, 0.25);
  EXPECT_EQ(log->edits[2].kind, EditCall::Kind::End);
  for (const EditCall& e : log->edits)
    EXPECT_EQ(e.id, ParamID(BridgeController::kGain));
  EXPECT_DOUBLE_EQ(controller->getParamNormalized(BridgeController::kGain), 0.25);
}

TEST_F(BridgeTest, HostValuesReachEveryBoundControlWithoutEcho) {
  Attach();
  // Drops the values Attach recorded, so only the host's change below is counted.
  for (MenuControl* control : controls)
    control->values.clear();
  controller->setParamNormalized(BridgeController::kGain, 0.9);
  // Both controls bound to Gain, the one at its index and the extra one at the end, get the value
  // once each, and not as a push.
  MenuControl* gainControls[] = {controls[BridgeController::kGain], controls.back()};
  for (MenuControl* control : gainControls) {
    ASSERT_EQ(control->values.size(), 1u);
    EXPECT_FALSE(control->values[0].first);
    EXPECT_DOUBLE_EQ(control->GetValue(), 0.9);
  }
  // Controls of other parameters hear nothing.
  EXPECT_TRUE(controls[BridgeController::kMode]->values.empty());
  EXPECT_TRUE(log->edits.empty());
}

TEST_F(BridgeTest, StateLoadSetsEveryControlFromPlainValues) {
  Attach();
  // Plain values are set on the parameters directly, not through setParamNormalized, so the
  // controls learn them only from SetAllGUIParamsFromPlug, normalised: 6.0 becomes 0.75 and mode
  // 2.0 becomes 1.0.
  controller->GetParam(BridgeController::kGain)->Set(6.0);
  controller->GetParam(BridgeController::kMode)->Set(2.0);
  controller->SetAllGUIParamsFromPlug();
  EXPECT_DOUBLE_EQ(controls[BridgeController::kGain]->GetValue(), 0.75);
  EXPECT_DOUBLE_EQ(controls[BridgeController::kMode]->GetValue(), 1.0);
  EXPECT_TRUE(log->edits.empty());
}

// No Attach: every GUI call returns without an editor, and no host menu is asked for.
TEST_F(BridgeTest, WithoutAnEditorEverythingIsANoOp) {
  controller->SetAllGUIParamsFromPlug();
  controller->SetAllGUIControlsDirty();
  controller->SetGUIParameterFromPlug(0, true, 0.5);
  controller->SetControlHighlight(0, true, 1);
  controller->PopupHostContextMenu(0, 0, 1, 1);
  EXPECT_EQ(controller->GetGUI(), nullptr);
  EXPECT_TRUE(log->contextMenus.empty());
}

// Every control bound to kGain lights up, including the extra one; controls of other parameters
// stay unlit.
TEST_F(BridgeTest, HighlightReachesTheControlsOfTheParameter) {
  Attach();
  controller->SetControlHighlight(BridgeController::kGain, true, 0);
  EXPECT_TRUE(controls[BridgeController::kGain]->IsHighlighted());
  EXPECT_TRUE(controls.back()->IsHighlighted());
  EXPECT_FALSE(controls[BridgeController::kMode]->IsHighlighted());
}

// ---- context menus ----

IMouseMod RightButton() {
  // Only the right button is set, which these tests use to ask for a context menu.
  IMouseMod mod;
  mod.R = true;
  return mod;
}

std::string Utf8(const String128 name) {
  // Menu names reach the host as UTF-16 String128; they are compared as UTF-8.
  return StringConvert::convert(name);
}

TEST_F(BridgeTest, RightClickOpensTheHostMenuForTheParameter) {
  Attach();
  MenuControl* mode = controls[BridgeController::kMode];
  // The editor's item flags map onto the host's: kDisabled sets the kIsDisabled bit, and kChecked
  // becomes kIsChecked.
  mode->items = {
      {"Reset", 0}, {"Locked", IPopupMenuItem::kDisabled}, {"Linked", IPopupMenuItem::kChecked}};
  Held<IPlugView> view = CreateView();
  view->setFrame(frame.get());
  ASSERT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultOk);
  // The host's choice is item 2; its tag, equal to its index, reaches the control as chosenTags
  // {2}, with no menu of the editor's own and no edit.
  log->pickContextMenuItem = [](const std::vector<IContextMenuItem>&) {
    return std::optional<size_t>(2);
  };
  editor->OnMouseDown(10, 25, RightButton());
  ASSERT_EQ(log->contextMenus.size(), 1u);
  const auto& menu = log->contextMenus[0];
  EXPECT_EQ(menu.paramId, ParamID(BridgeController::kMode));
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(Utf8(menu.items[0].name), "Reset");
  EXPECT_EQ(Utf8(menu.items[1].name), "Locked");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(menu.items[i].tag, i);
    EXPECT_TRUE(menu.itemHasTarget[i]);
  }
  EXPECT_EQ(menu.items[0].flags, 0);
  // Only the disabled bit is checked here, because the host's flags may carry other bits; the
  // checked item must match exactly.
  EXPECT_EQ(menu.items[1].flags & IContextMenuItem::kIsDisabled, IContextMenuItem::kIsDisabled);
  EXPECT_EQ(menu.items[2].flags, IContextMenuItem::kIsChecked);
  // At draw scale 1 the host menu opens at the click point itself.
  EXPECT_EQ(menu.popupAt, std::make_pair(UCoord(10), UCoord(25)));
  EXPECT_EQ(mode->chosenTags, std::vector<int>{2});
  EXPECT_TRUE(editor->shownMenus.empty());
  EXPECT_TRUE(log->edits.empty());
  view->removed();
  view->setFrame(nullptr);
}

TEST_F(BridgeTest, HostMenuPositionIsInViewPoints) {
  Attach();
  editor->SetDrawScale(2.0);
  Held<IPlugView> view = CreateView();
  // The position is divided by the draw scale of 2: editor point (40, 30) becomes view point (20,
  // 15).
  controller->PopupHostContextMenu(0, 0, 40, 30);
  ASSERT_EQ(log->contextMenus.size(), 1u);
  EXPECT_EQ(log->contextMenus[0].popupAt, std::make_pair(UCoord(20), UCoord(15)));
}

TEST_F(BridgeTest, MenuWithoutControlHasNoTarget) {
  Attach();
  Held<IPlugView> view = CreateView();
  controls[0]->items = {{"x", 0}};
  // Index -1 finds no control, so the host still gets a menu but with no items and no target.
  controller->PopupHostContextMenu(-1, 0, 1, 1);
  ASSERT_EQ(log->contextMenus.size(), 1u);
  EXPECT_TRUE(log->contextMenus[0].items.empty());
}

// Without a host menu to ask (no IComponentHandler3, no view open, another API) the editor
// shows its own pop-up at the click and tells the control what was chosen.
struct OwnPopupCase {
  const char* name;
  int api;
  bool hostMenus;
  bool openView;
};

// The case's api and hostMenus go into BridgeTest's constructor, before Attach runs in the test
// body.
class OwnPopupTest : public BridgeTest, public ::testing::WithParamInterface<OwnPopupCase> {
protected:
  OwnPopupTest() : BridgeTest(GetParam().api, GetParam().hostMenus) {}
};

TEST_P(OwnPopupTest, EditorShowsItsOwnMenu) {
  Attach();
  // In the NoView case no view is created, so there is no host menu to ask.
  Held<IPlugView> view = GetParam().openView ? CreateView() : nullptr;
  MenuControl* gain = controls[BridgeController::kGain];
  gain->items = {{"One", 0}, {"Two", 0}};
  // Pick(1) answers the editor's own menu with item 1, and the control receives tag 1.
  editor->respondToMenu = Pick(1);
  editor->OnMouseDown(10, 5, RightButton());
  EXPECT_TRUE(log->contextMenus.empty());
  ASSERT_EQ(editor->shownMenus.size(), 1u);
  EXPECT_EQ(editor->shownMenus[0], (std::vector<std::string>{"One", "Two"}));
  // The editor's menu is anchored at a zero-size rectangle at the click point.
  EXPECT_EQ(editor->menuRects[0], IRECT(10, 5, 10, 5));
  EXPECT_EQ(gain->chosenTags, std::vector<int>{1});

  // With no answer the menu is dismissed, and the control is told -1.
  editor->respondToMenu = nullptr;
  editor->OnMouseDown(10, 5, RightButton());
  EXPECT_EQ(gain->chosenTags, (std::vector<int>{1, -1}));
  EXPECT_TRUE(log->edits.empty());
}

// The case names become the test suffixes, for example
// Bridge/OwnPopupTest.EditorShowsItsOwnMenu/Vst2.
INSTANTIATE_TEST_SUITE_P(Bridge, OwnPopupTest,
                         ::testing::Values(OwnPopupCase{"Vst2", kAPIVST2, true, true},
                                           OwnPopupCase{"Aax", kAPIAAX, true, true},
                                           OwnPopupCase{"NoHandler3", kAPIVST3, false, true},
                                           OwnPopupCase{"NoView", kAPIVST3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
