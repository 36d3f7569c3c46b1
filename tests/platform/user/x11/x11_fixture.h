// Helpers of the window layer's tests on an X server: the X11 backend installed before the
// first window, a pump that runs the thread's queue until a condition holds, and what a
// connection of its own sees of the pointer.
#pragma once
#include <gtest/gtest.h>

#include "platform/backend/x11/x11.h"
#include "platform/kernel/threads.h"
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

// Dispatches the thread's messages until `done` holds, looking again whenever the queue gets
// a message or the server an event (tests/platform/backend/x11/server_watch.h); false when
// the test's deadline passed first. `pump` empties the queue (the window layer's by default).
inline bool PumpUntil(const std::function<bool()>& done,
                      const std::function<void()>& pump = [] { PumpIdle(); }) {
  const DWORD thread = GetCurrentThreadId();
  const auto waker =
      ServerWatch::Get().WakeOnEvents([thread] { PostThreadMessageA(thread, WM_NULL, 0, 0); });
  for (;;) {
    pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= TestDeadline()) return false;
    WaitMessage();
  }
}

// The X window of a top-level window of the layer.
inline unsigned long XWindowOf(HWND window) {
  return X11SurfaceWindow(InstallX11(), WindowDisplaySurface(window));
}

// Where the pointer is, as the server says.
inline POINT PointerOnServer() {
  const XConnection d = ConnectX();
  POINT p = {-1, -1};
  if (!d) return p;
  Window root, child;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  if (XQueryPointer(d.get(), DefaultRootWindow(d.get()), &root, &child, &x, &y, &wx, &wy, &mask))
    p = {x, y};
  return p;
}

// Waits until the server shows the layer's top-level window (mapped, so that it takes the
// pointer and the keys sent to it).
inline bool PumpUntilShown(HWND window) {
  return PumpUntil([window] { return ShownOnServer(XWindowOf(window)); });
}

// A number as xdotool takes it.
inline std::string Num(long v) { return std::to_string(v); }
