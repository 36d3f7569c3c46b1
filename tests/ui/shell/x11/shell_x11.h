// What the tests of the program on an X server share: its windows found by name through
// xdotool, waiting for its frame as a user sees it, and asking a window to close as a window
// manager's close button does.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"

// The windows named `name` (only those shown, when asked), as xdotool finds them.
inline std::vector<unsigned long> WindowsNamed(const std::string& name, bool visibleOnly = false) {
  std::string out;
  if (visibleOnly)
    RunTool({"xdotool", "search", "--onlyvisible", "--name", name}, &out);
  else
    RunTool({"xdotool", "search", "--name", name}, &out);
  std::vector<unsigned long> ids;
  std::istringstream lines(out);
  for (unsigned long id; lines >> id;) ids.push_back(id);
  return ids;
}

// Waits for the frame titled `pattern` to show, as a user sees it.
inline unsigned long WaitForFrame(const std::string& pattern) {
  std::vector<unsigned long> frames;
  WaitFor([&] { return !(frames = WindowsNamed(pattern, true)).empty(); });
  return frames.empty() ? 0 : frames[0];
}

// Asks the window's client to close it, as a window manager's close button does.
inline void SendDeleteWindow(unsigned long window) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return;
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  XFlush(d);
  XCloseDisplay(d);
}
