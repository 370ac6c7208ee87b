// Editors of several instances of a shipped plug-in in one process, each in a host window of
// its own, and the answers of an attached view to a host's calls. Every editor draws at the
// scale its host gave its view, else at the desktop's, whatever the other editors of the
// process were given, open or closed; a scale given to an attached editor asks the host for
// the size of that scale and draws as an editor opened at it; a scale no display has is
// refused and the editor stays whole; a frame given again leaves the editor live. Pictures
// are compared pixel for pixel with the plug-in's own off-screen render at the same scale.
// Built once per plug-in beside EditorEmbeddingTest.cpp. GoogleTest before Xlib, whose macros
// clash with it.
#include <gtest/gtest.h>

#include "EditorReference.h"
#include "pluginterfaces/gui/iplugview.h"
#include "tests/hosts/vst3/Plugin.h"
#include "tests/hosts/x11/EmbeddedView.h"

#include <X11/Xlib.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace orvane::x11 {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using testhost::Module;
using testhost::Plugin;
using x11host::EmbeddedView;
using x11host::EmbedOptions;
using x11host::Image;
using Controller = PLUGIN_CONTROLLER;

// Where the second host window lies: below the first, which is 630 pixels high at 2x.
constexpr int kSecondWindowY = 700;

std::string Output(const std::string& name) {
  return std::string(ORVANE_TEST_OUTPUT) + "/" PLUGIN_NAME "_" + name + ".png";
}

// Device pixels of the editor's points at a scale, rounded as a window's are.
int Scaled(int points, double scale) {
  return int(std::lround(points * scale));
}

class Instances : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    module = Module::load(PLUGIN_BUNDLE, error);
    ASSERT_TRUE(module) << error;
  }

  // The `index`th instance of the plug-in in this process, made when first asked for.
  Plugin& Instance(size_t index) {
    while (plugins.size() <= index) {
      std::string error;
      const auto cls = module->findClass(kVstAudioEffectClass);
      EXPECT_TRUE(cls);
      plugins.push_back(Plugin::create(*module, cls->cid, error));
      EXPECT_TRUE(plugins.back()) << error;
    }
    return *plugins[index];
  }

  // The instance's editor in a host window at height y; `scale` 0 tells the view none.
  std::unique_ptr<EmbeddedView> Open(size_t instance, float scale, int y = 0) {
    EmbedOptions options;
    options.contentScale = scale;
    options.y = y;
    std::string error;
    auto editor = EmbeddedView::open(Instance(instance).controller(), error, options);
    EXPECT_TRUE(editor) << error;
    return editor;
  }

  // Runs every open editor's host loop in turn (each has its own, as each host window would).
  static void Settle(std::initializer_list<EmbeddedView*> editors, std::uint64_t ms = 300) {
    for (std::uint64_t spent = 0; spent < ms; spent += 20)
      for (EmbeddedView* editor : editors)
        if (editor)
          editor->loop().run(20 / editors.size() + 1);
  }

  const Image& Render(double scale) {
    auto it = renders.find(scale);
    if (it == renders.end())
      it = renders.emplace(scale, OffscreenRender(scale)).first;
    return it->second;
  }

  // The view tells the size of `scale`, its one window has that size, and the host window
  // shows exactly what the editor draws alone at that scale.
  ::testing::AssertionResult ShowsTheEditorAt(EmbeddedView& editor, double scale,
                                              const std::string& name) {
    const int width = Scaled(Controller::kEditorWidth, scale);
    const int height = Scaled(Controller::kEditorHeight, scale);
    const ViewRect size = editor.size();
    if (size.getWidth() != width || size.getHeight() != height)
      return ::testing::AssertionFailure()
             << name << ": the view says " << size.getWidth() << "x" << size.getHeight() << ", not "
             << width << "x" << height;
    const auto children = editor.window().children();
    if (children.size() != 1u)
      return ::testing::AssertionFailure() << name << ": " << children.size() << " child windows";
    const auto state = editor.window().state(children[0]);
    if (state.width != width || state.height != height || !state.viewable)
      return ::testing::AssertionFailure()
             << name << ": the editor's window is " << state.width << "x" << state.height
             << (state.viewable ? "" : ", not shown");
    const Image shot = editor.window().screenshot();
    shot.savePng(Output("scale_" + name));
    const size_t differing = shot.differingPixels(Render(scale));
    if (differing != 0u)
      Render(scale).savePng(Output("scale_" + name + "_expected"));
    if (differing != 0u)
      return ::testing::AssertionFailure()
             << name << ": " << differing << " pixels differ from the editor alone at " << scale
             << " (host window " << shot.width << "x" << shot.height << ")";
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<Module> module; // declared first: outlives the instances
  std::vector<std::unique_ptr<Plugin>> plugins;
  std::map<double, Image> renders;
};

// ---- two editors of one process ----

struct PairCase {
  const char* name;
  int desktopDpi;           // the desktop's Xft.dpi (0: none, 1x)
  float first, second;      // the scale each host gives its view (0: none)
  bool firstClosed;         // the first editor is closed before the second opens
  double firstAt, secondAt; // the scales they draw at
};

void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.name;
}

class TwoEditors : public Instances, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TwoEditors, EachDrawsAtItsOwnScale) {
  const PairCase& c = GetParam();
  DesktopDpi desktop(c.desktopDpi);
  auto first = Open(0, c.first);
  ASSERT_TRUE(first);
  Settle({first.get()});
  if (c.firstClosed)
    first.reset();
  auto second = Open(1, c.second, kSecondWindowY);
  ASSERT_TRUE(second);
  Settle({first.get(), second.get()});
  EXPECT_TRUE(ShowsTheEditorAt(*second, c.secondAt, std::string(c.name) + "_second"));
  // Neither asked its host for another size: each told its own from the start.
  EXPECT_TRUE(second->frame().resizeRequests().empty());
  if (first) {
    EXPECT_TRUE(ShowsTheEditorAt(*first, c.firstAt, std::string(c.name) + "_first"));
    EXPECT_TRUE(first->frame().resizeRequests().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, TwoEditors,
    ::testing::Values(PairCase{"2_then_none", 0, 2.f, 0.f, false, 2.0, 1.0},
                      PairCase{"2_closed_then_none", 0, 2.f, 0.f, true, 2.0, 1.0},
                      PairCase{"1_and_2", 0, 1.f, 2.f, false, 1.0, 2.0},
                      PairCase{"2_and_1", 0, 2.f, 1.f, false, 2.0, 1.0},
                      PairCase{"1_and_1", 0, 1.f, 1.f, false, 1.0, 1.0},
                      PairCase{"2_and_2", 0, 2.f, 2.f, false, 2.0, 2.0},
                      PairCase{"2x_desktop_1_then_none", 192, 1.f, 0.f, false, 1.0, 2.0},
                      PairCase{"2x_desktop_1_closed_then_none", 192, 1.f, 0.f, true, 1.0, 2.0}),
    [](const auto& info) { return info.param.name; });

// ---- a new scale for an attached editor ----

struct RescaleCase {
  const char* name;
  float opened, then; // the editor goes opened -> then -> opened
};

void PrintTo(const RescaleCase& c, std::ostream* os) {
  *os << c.name;
}

class Rescale : public Instances, public ::testing::WithParamInterface<RescaleCase> {};

// The host moves the editor's window to a display of another density and back: each time the
// view asks the frame for the size of the new scale once, and draws as an editor opened at
// it; another editor of the process, at the other scale, does not change.
TEST_P(Rescale, AsksTheFrameForTheNewSizeAndDrawsAsOpenedAtIt) {
  const RescaleCase& c = GetParam();
  auto editor = Open(0, c.opened);
  ASSERT_TRUE(editor);
  auto other = Open(1, c.then, kSecondWindowY);
  ASSERT_TRUE(other);
  Settle({editor.get(), other.get()});
  ASSERT_TRUE(ShowsTheEditorAt(*editor, c.opened, std::string(c.name) + "_opened"));

  size_t asked = 0;
  for (const float step : {c.then, c.opened}) {
    const std::string name = std::string(c.name) + "_to_" + std::to_string(int(step));
    EXPECT_EQ(editor->setContentScale(step), kResultOk) << name;
    Settle({editor.get(), other.get()});
    const auto& requests = editor->frame().resizeRequests();
    ASSERT_EQ(requests.size(), ++asked) << name;
    EXPECT_EQ(requests.back().getWidth(), Scaled(Controller::kEditorWidth, step)) << name;
    EXPECT_EQ(requests.back().getHeight(), Scaled(Controller::kEditorHeight, step)) << name;
    EXPECT_TRUE(ShowsTheEditorAt(*editor, step, name));
    EXPECT_TRUE(ShowsTheEditorAt(*other, c.then, name + "_other"));
  }
  EXPECT_TRUE(other->frame().resizeRequests().empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, Rescale,
                         ::testing::Values(RescaleCase{"1x", 1.f, 2.f},
                                           RescaleCase{"2x", 2.f, 1.f}),
                         [](const auto& info) { return info.param.name; });

// ---- a host's calls on an attached view ----

// A call on the attached view of a 1x editor, what it answers, and the scale the editor then
// draws at.
struct HostCall {
  const char* name;
  std::function<tresult(EmbeddedView&)> call;
  tresult answer;
  double drawsAt;
  size_t resizeRequests; // what the call has the view ask its frame
};

void PrintTo(const HostCall& c, std::ostream* os) {
  *os << c.name;
}

std::function<tresult(EmbeddedView&)> ScaleTo(float factor) {
  return [factor](EmbeddedView& editor) { return editor.setContentScale(factor); };
}

std::function<tresult(EmbeddedView&)> Supports(FIDString type) {
  return [type](EmbeddedView& editor) { return editor.view()->isPlatformTypeSupported(type); };
}

// checkSizeConstraint with `asked`: the rect comes back as the editor's size at its top left.
std::function<tresult(EmbeddedView&)> Constrain(ViewRect asked) {
  return [asked](EmbeddedView& editor) {
    ViewRect rect = asked;
    const tresult answer = editor.view()->checkSizeConstraint(&rect);
    EXPECT_EQ(rect.left, asked.left);
    EXPECT_EQ(rect.top, asked.top);
    EXPECT_EQ(rect.getWidth(), Controller::kEditorWidth);
    EXPECT_EQ(rect.getHeight(), Controller::kEditorHeight);
    return answer;
  };
}

tresult FrameGivenAgain(EmbeddedView& editor) {
  editor.view()->setFrame(nullptr);
  return editor.view()->setFrame(&editor.frame());
}

// The host hides its window and shows it again: only an editor that still reads its X
// events draws again.
void UnmapAndMap(EmbeddedView& editor) {
  Display* display = editor.window().display();
  XUnmapWindow(display, editor.window().window());
  editor.window().sync();
  editor.settle(100);
  XMapWindow(display, editor.window().window());
  editor.window().sync();
}

class HostCalls : public Instances, public ::testing::WithParamInterface<HostCall> {};

TEST_P(HostCalls, AreAnsweredAndLeaveTheEditorWholeAndLive) {
  const HostCall& c = GetParam();
  auto editor = Open(0, 1.f);
  ASSERT_TRUE(editor);
  editor->settle(300);
  EXPECT_EQ(c.call(*editor), c.answer);
  editor->settle(300);
  EXPECT_EQ(editor->frame().resizeRequests().size(), c.resizeRequests);
  // Live: its descriptor and both timers (the run-loop pump, the window's tick) are on the
  // host's loop, and a window shown again is drawn again.
  EXPECT_EQ(editor->frame().eventHandlerCount(), 1u);
  EXPECT_EQ(editor->frame().timerCount(), 2u);
  UnmapAndMap(*editor);
  editor->settle(300);
  EXPECT_TRUE(ShowsTheEditorAt(*editor, c.drawsAt, std::string("call_") + c.name));
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, HostCalls,
    ::testing::Values(
        HostCall{"ScaleInfinite", ScaleTo(kInfinity), kInvalidArgument, 1.0, 0},
        HostCall{"ScaleMinusInfinite", ScaleTo(-kInfinity), kInvalidArgument, 1.0, 0},
        HostCall{"ScaleNaN", ScaleTo(std::numeric_limits<float>::quiet_NaN()), kInvalidArgument,
                 1.0, 0},
        HostCall{"ScaleZero", ScaleTo(0.f), kInvalidArgument, 1.0, 0},
        HostCall{"ScaleNegative", ScaleTo(-1.f), kInvalidArgument, 1.0, 0},
        HostCall{"ScaleAboveAnyScreen", ScaleTo(4.01f), kInvalidArgument, 1.0, 0},
        HostCall{"Scale100", ScaleTo(100.f), kInvalidArgument, 1.0, 0},
        HostCall{"ScaleSameAgain", ScaleTo(1.f), kResultOk, 1.0, 0},
        HostCall{"ScaleOneAndAHalf", ScaleTo(1.5f), kResultOk, 1.5, 1},
        HostCall{"ScaleTwoAndAHalf", ScaleTo(2.5f), kResultOk, 2.5, 1},
        HostCall{"FrameGivenAgain", FrameGivenAgain, kResultTrue, 1.0, 0},
        HostCall{"SupportsX11", Supports(kPlatformTypeX11EmbedWindowID), kResultTrue, 1.0, 0},
        HostCall{"SupportsNoNSView", Supports(kPlatformTypeNSView), kResultFalse, 1.0, 0},
        HostCall{"SupportsNoHIView", Supports(kPlatformTypeHIView), kResultFalse, 1.0, 0},
        HostCall{"SupportsNoHWND", Supports(kPlatformTypeHWND), kResultFalse, 1.0, 0},
        HostCall{"ConstrainOwnSize",
                 Constrain(ViewRect(0, 0, Controller::kEditorWidth, Controller::kEditorHeight)),
                 kResultTrue, 1.0, 0},
        HostCall{"ConstrainOtherSize", Constrain(ViewRect(10, 20, 110, 220)), kResultTrue, 1.0, 0},
        HostCall{"ConstrainNull",
                 [](EmbeddedView& editor) { return editor.view()->checkSizeConstraint(nullptr); },
                 kInvalidArgument, 1.0, 0}),
    [](const auto& info) { return info.param.name; });

// A host whose window cannot take the size of the new scale refuses it: the view answers
// kResultFalse and the editor stays as it was, whole in the host's window.
TEST_F(Instances, AScaleWhoseSizeTheHostRefusesLeavesTheEditorAsItWas) {
  auto editor = Open(0, 1.f);
  ASSERT_TRUE(editor);
  editor->settle(300);
  editor->frame().refuseResizes();
  EXPECT_EQ(editor->setContentScale(2.f), kResultFalse);
  editor->settle(300);
  EXPECT_EQ(editor->frame().resizeRequests().size(), 1u);
  EXPECT_EQ(editor->frame().eventHandlerCount(), 1u);
  EXPECT_EQ(editor->frame().timerCount(), 2u);
  EXPECT_TRUE(ShowsTheEditorAt(*editor, 1.0, "refused_2"));
}

// Only a parent the editor can show in is taken: a Linux host's window handle given as an
// "NSView" or "HIView" opens nothing, and the same view then opens in it as X11.
TEST_F(Instances, AViewTakesAHostWindowOnlyAsAnX11Parent) {
  std::string error;
  auto window =
      x11host::HostWindow::create(Controller::kEditorWidth, Controller::kEditorHeight, error);
  ASSERT_TRUE(window) << error;
  x11host::HostLoop loop;
  auto* frame = new x11host::HostFrame(loop, *window);
  IPlugView* view = Instance(0).controller()->createView(ViewType::kEditor);
  ASSERT_NE(view, nullptr);
  view->setFrame(frame);
  for (FIDString type : {kPlatformTypeNSView, kPlatformTypeHIView}) {
    EXPECT_EQ(view->attached(window->parentHandle(), type), kResultFalse) << type;
    EXPECT_TRUE(window->children().empty()) << type;
    EXPECT_EQ(frame->timerCount(), 0u) << type;
  }
  EXPECT_EQ(view->attached(window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
  EXPECT_EQ(window->children().size(), 1u);
  view->removed();
  view->setFrame(nullptr);
  view->release();
  frame->release();
}

} // namespace
} // namespace orvane::x11
