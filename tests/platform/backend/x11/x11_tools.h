// Helpers of the tests that run on an X server: the screen read back through a connection of
// its own, and what the server says of focus; outside programs (xprop, xwininfo, xdotool,
// xclip) run through tests/tool_run.h.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/gdi/surface.h"
#include "tests/tool_run.h"

// The pixels of a rectangle of the root window as the server shows them (0x00RRGGBB), read
// through a connection of its own.
inline bool ReadScreen(int x, int y, int width, int height, Surface* out) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)width, (unsigned)height,
                            AllPlanes, ZPixmap);
  bool read = image != nullptr && SurfaceInit(out, width, height, 32);
  for (int row = 0; read && row < height; ++row)
    for (int col = 0; col < width; ++col)
      SurfaceRow(*out, row)[col] = (uint32_t)XGetPixel(image, col, row) & 0xFFFFFF;
  if (image) XDestroyImage(image);
  XCloseDisplay(d);
  return read;
}

// Whether the screen shows `expected` with its top left at (at.left, at.top).
inline bool ScreenShows(const RECT& at, const Surface& expected) {
  Surface now;
  if (!ReadScreen(at.left, at.top, expected.width, expected.height, &now)) return false;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if (SurfaceRow(now, y)[x] != SurfaceRow(expected, y)[x]) return false;
  return true;
}

// The window that has the keyboard, as the server says.
inline unsigned long ServerFocus() {
  Display* d = XOpenDisplay(nullptr);
  Window focus = None;
  int revert = 0;
  if (d) XGetInputFocus(d, &focus, &revert);
  if (d) XCloseDisplay(d);
  return focus;
}
