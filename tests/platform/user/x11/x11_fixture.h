// Helpers of the window layer's tests on an X server: the X11 backend installed before the
// first window, a pump that runs the thread's queue until a condition holds, and what a
// connection of its own sees of focus and pointer.
#pragma once
#include <gtest/gtest.h>

#include "platform/backend/x11/x11.h"
#include "platform/user/snapshot.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/user/user_fixture.h"

inline Backend* InstallX11() {
  static Backend* backend = [] {
    Backend* b = X11BackendOpen();
    if (b) BackendInstall(b);
    return b;
  }();
  return backend;
}

// Dispatches the thread's messages until `done` holds or the wait is over.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = TOOL_WAIT) {
  return WaitFor(
      [&] {
        PumpIdle();
        return done();
      },
      limit);
}

// The X window of a top-level window of the layer.
inline unsigned long XWindowOf(HWND window) {
  return X11SurfaceWindow(InstallX11(), WindowDisplaySurface(window));
}

// Where the pointer is, as the server says.
inline POINT PointerOnServer() {
  Display* d = XOpenDisplay(nullptr);
  POINT p = {-1, -1};
  if (d == nullptr) return p;
  Window root, child;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  if (XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask)) p = {x, y};
  XCloseDisplay(d);
  return p;
}

// A number as xdotool takes it.
inline std::string Num(long v) { return std::to_string(v); }
