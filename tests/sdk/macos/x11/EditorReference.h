#pragma once
// What the X11 editor tests compare a shipped editor with: the same editor drawn by the
// plug-in's own code on an off-screen window in this process (its controller, its artwork, the
// window interface's off-screen back end) at a backing scale; and the desktop's Xft.dpi set on
// the test server for the connections made while it stands. Compiled into each plug-in's
// test program (PLUGIN_* definitions). GoogleTest before Xlib, whose macros clash with it.

#include <gtest/gtest.h>

#include "EditorRenderSupport.h"
#include PLUGIN_CONTROLLER_HEADER
#include "gui/StaticBitmapCache.h"
#include "tests/hosts/x11/HostWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace orvane::x11 {

// The editor the plug-in's own code draws off-screen at a backing scale, as RGB pixels.
inline x11host::Image OffscreenRender(double scale) {
  using Controller = PLUGIN_CONTROLLER;
  editortest::TurnedClock clock;
  auto* controller = new Controller();
  controller->initialize(nullptr);
  editortest::AttachFolderEditor(controller, PLUGIN_BITMAPS_DIR);
  x11host::Image image;
  {
    editortest::OpenEditor open(controller, scale);
    clock.Frames(4);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgba = open.Screen(w, h);
    image = x11host::Image(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i)
      image.pixels[i] =
          std::uint32_t(rgba[i * 4]) << 16 | std::uint32_t(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
  }
  controller->terminate();
  controller->release();
  StaticBitmapCache::Shared().Empty();
  return image;
}

// The desktop's Xft.dpi on the test server (the root window's resources) while it stands; 0
// sets none. An editor's connection reads it when it is made.
class DesktopDpi {
public:
  explicit DesktopDpi(int dpi) {
    std::string error;
    desktop = x11host::HostWindow::create(4, 4, error);
    EXPECT_TRUE(desktop) << error;
    if (!desktop || !dpi)
      return;
    Display* d = desktop->display();
    const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    int(resources.size()));
    desktop->sync();
  }
  ~DesktopDpi() { Clear(); }
  DesktopDpi(const DesktopDpi&) = delete;
  DesktopDpi& operator=(const DesktopDpi&) = delete;

  // The desktop sets no Xft.dpi from now on.
  void Clear() {
    if (!desktop)
      return;
    Display* d = desktop->display();
    XDeleteProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER);
    desktop->sync();
  }

private:
  std::unique_ptr<x11host::HostWindow> desktop;
};

} // namespace orvane::x11
