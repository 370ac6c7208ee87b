// NSScreen: the display. Its backing scale factor is the one of windows without a window
// system. A window in a host's window has its own, which its back end keeps (the host's
// content scale factor for that view, else the desktop's density): several editors of one
// process may sit on displays of different densities, so no view sets the screen's.
#pragma once

#include "Foundation/NSGeometry.h"

class NSScreen {
public:
  static NSScreen* mainScreen();

  double backingScaleFactor() const { return scale; }
  // A factor at or below 0 is ignored.
  void setBackingScaleFactor(double factor);
  NSRect frame() const { return screenFrame; }
  void setFrame(NSRect frame) { screenFrame = frame; }

private:
  double scale = 1.0;
  NSRect screenFrame = NSMakeRect(0, 0, 1920, 1080);
};
