// Helpers of the tests that run on an X server: the screen read back, what the server says of
// windows and focus, waiting for them (tests/platform/backend/x11/server_watch.h), a window
// manager's close request, and typing any text; outside programs (xprop, xwininfo, xdotool, xclip) run through tests/tool_run.h.
// Each helper asks through a connection of its own.
#pragma once
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "tests/platform/backend/x11/server_watch.h"
#include "tests/tool_run.h"

// A connection of a helper's own, closed when it goes; its errors are passed over.
inline int DisconnectX(Display* d) {
  XSync(d, False);  // the errors still to come, passed over too
  XErrorsPassedOver::Remove(d);
  return XCloseDisplay(d);
}
using XConnection = std::unique_ptr<Display, int (*)(Display*)>;
inline XConnection ConnectX() {
  Display* d = XOpenDisplay(nullptr);
  if (d) XErrorsPassedOver::Add(d);
  return XConnection(d, DisconnectX);
}

// The pixels of a rectangle of the root window as the server shows them (0x00RRGGBB).
inline bool ReadScreen(int x, int y, int width, int height, Surface* out) {
  const XConnection d = ConnectX();
  if (!d) return false;
  XImage* image = XGetImage(d.get(), DefaultRootWindow(d.get()), x, y, (unsigned)width,
                            (unsigned)height, AllPlanes, ZPixmap);
  bool read = image != nullptr && SurfaceInit(out, width, height, 32);
  for (int row = 0; read && row < height; ++row)
    for (int col = 0; col < width; ++col)
      SurfaceRow(*out, row)[col] = (uint32_t)XGetPixel(image, col, row) & 0xFFFFFF;
  if (image) XDestroyImage(image);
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

// Whether the screen shows `rgb` at (x, y).
inline bool ScreenIs(int x, int y, uint32_t rgb) {
  Surface s;
  return ReadScreen(x, y, 1, 1, &s) && SurfaceRow(s, 0)[0] == rgb;
}

// The window that has the keyboard, as the server says.
inline unsigned long ServerFocus() {
  const XConnection d = ConnectX();
  Window focus = None;
  int revert = 0;
  if (d) XGetInputFocus(d.get(), &focus, &revert);
  return focus;
}

// Whether the window is mapped and all its ancestors are.
inline bool ShownOnServer(unsigned long window) {
  const XConnection d = ConnectX();
  XWindowAttributes a;
  return d && XGetWindowAttributes(d.get(), window, &a) && a.map_state == IsViewable;
}

// Whether the window carries the property `name`.
inline bool HasProperty(unsigned long window, const char* name) {
  const XConnection d = ConnectX();
  if (!d) return false;
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(d.get(), name, True);
  const bool has = atom != None &&
                   XGetWindowProperty(d.get(), window, atom, 0, 1, False, AnyPropertyType, &type,
                                      &format, &n, &after, &data) == Success &&
                   type != None;
  if (data) XFree(data);
  return has;
}

// The title of a window: _NET_WM_NAME in UTF-8, else WM_NAME.
inline std::string WindowTitle(Display* d, Window window) {
  std::string title;
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &n, &after,
                         &data) == Success &&
      data && format == 8)
    title.assign(reinterpret_cast<const char*>(data), n);
  if (data) XFree(data);
  char* name = nullptr;
  if (title.empty() && XFetchName(d, window, &name) && name) title = name;
  if (name) XFree(name);
  return title;
}

// The client window that a window manager's frame holds: the first window below `frame`, breadth
// first, that carries WM_STATE (which a manager sets on the windows it manages); None when
// there is none.
inline Window ClientOfFrame(Display* d, Window frame) {
  const Atom state = XInternAtom(d, "WM_STATE", True);
  if (state == None) return None;
  std::vector<Window> level = {frame};
  while (!level.empty()) {
    std::vector<Window> next;
    for (Window w : level) {
      Window root = None, parent = None, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(d, w, &root, &parent, &children, &count)) continue;
      next.insert(next.end(), children, children + count);
      if (children) XFree(children);
    }
    for (Window w : next) {
      Atom type = None;
      int format = 0;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(d, w, state, 0, 0, False, AnyPropertyType, &type, &format, &n, &after,
                         &data);
      if (data) XFree(data);
      if (type != None) return w;
    }
    level = std::move(next);
  }
  return None;
}

// The top-level windows whose title matches `pattern` (a regular expression, case ignored as
// xdotool's search does), in stacking order from the bottom; only those shown, when asked.
// Under a window manager a top-level window is the client in the manager's frame.
inline std::vector<unsigned long> WindowsNamed(const std::string& pattern, bool viewableOnly = false) {
  std::vector<unsigned long> ids;
  const XConnection d = ConnectX();
  if (!d) return ids;
  const std::regex wanted(pattern, std::regex::icase);
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d.get(), DefaultRootWindow(d.get()), &root, &parent, &children, &count))
    return ids;
  for (unsigned i = 0; i < count; ++i) {
    Window top = children[i];
    std::string title = WindowTitle(d.get(), top);
    if (title.empty()) {
      top = ClientOfFrame(d.get(), children[i]);
      if (top == None) continue;
      title = WindowTitle(d.get(), top);
    }
    XWindowAttributes a;
    if (viewableOnly && (!XGetWindowAttributes(d.get(), top, &a) || a.map_state != IsViewable))
      continue;
    if (std::regex_search(title, wanted)) ids.push_back(top);
  }
  if (children) XFree(children);
  return ids;
}

// Waits for a shown top-level window titled `pattern`; the first one, or 0 at the deadline.
inline unsigned long WaitForWindow(const std::string& pattern) {
  std::vector<unsigned long> found;
  ServerUntil([&] { return !(found = WindowsNamed(pattern, true)).empty(); });
  return found.empty() ? 0 : found[0];
}

// Waits until `window` has the keyboard.
inline bool WaitForFocus(unsigned long window) {
  return ServerUntil([window] { return ServerFocus() == window; });
}

// Asks the window's client to close it, as a window manager's close button does.
inline void SendDeleteWindow(unsigned long window) {
  const XConnection d = ConnectX();
  if (!d) return;
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d.get(), "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d.get(), window, False, NoEventMask, &e);
  XFlush(d.get());
}

// Types UTF-8 `text` with xdotool. Characters the keyboard lacks get a spare key of their own
// first, so xdotool never maps a key for one while it types (the program could read such a
// key after it was mapped back).
inline bool TypeText(const std::string& text) {
  const XConnection d = ConnectX();
  if (!d) return false;
  int low = 0, high = 0;
  XDisplayKeycodes(d.get(), &low, &high);
  int per = 0;
  KeySym* map = XGetKeyboardMapping(d.get(), (KeyCode)low, high - low + 1, &per);
  auto spare = [&](int code) {
    for (int i = 0; i < per; ++i)
      if (map[(size_t)(code - low) * per + i] != NoSymbol) return false;
    return true;
  };
  int next = high;
  for (size_t at = 0; at < text.size();) {
    // One character's code point.
    const unsigned char lead = (unsigned char)text[at];
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length && at + i < text.size(); ++i) c = c << 6 | (text[at + i] & 0x3F);
    at += (size_t)length;
    KeySym sym = c < 0x100 ? c : 0x01000000 | c;
    if (XKeysymToKeycode(d.get(), sym) != 0) continue;
    while (next >= low && !spare(next)) --next;
    if (next < low) break;
    XChangeKeyboardMapping(d.get(), next, 1, &sym, 1);
    XSync(d.get(), False);
    map[(size_t)(next - low) * per] = sym;
    --next;
  }
  XFree(map);
  return RunTool({"xdotool", "type", text}) == 0;
}
