// What the tests of the program on an X server share: waiting for its frame as a user sees
// it, painted through, and the settings and the hidden status bar under which keys given one
// after another wait for the work of those before them.
#pragma once
#include <filesystem>
#include <string>

#include "platform/backend/x11/x11.h"
#include "platform/profile/profile.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/status_strip.h"

// Waits for the frame titled `pattern` to show with everything painted (the program marks its
// main frame so); the frame, or 0 at the deadline.
inline unsigned long WaitForFrame(const std::string& pattern) {
  unsigned long frame = 0;
  ServerUntil([&] {
    for (unsigned long w : WindowsNamed(pattern, true))
      if (HasProperty(w, X11_PAINTED_PROPERTY)) return (frame = w) != 0;
    return false;
  });
  return frame;
}

// Writes the program's settings in the configuration folder `config` (made if missing) so that
// commands run in the foreground: a command run as a background job keeps its document busy,
// and the menu items picked by the keys that follow are disabled until it ends.
inline bool WriteForegroundSettings(const std::filesystem::path& config) {
  std::filesystem::create_directories(config / "limner");
  return WritePrivateProfileStringA("Preferences", "BackgroundJobs", "0",
                                    (config / "limner/limner.ini").c_str()) != 0;
}

// Where the pop-up shows that the program puts on the screen without the window manager (a
// menu, a list), on the root; empty when none shows.
inline RECT ShownPopUpRect() {
  RECT rect = {0, 0, 0, 0};
  const XConnection d = ConnectX();
  if (!d) return rect;
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d.get(), DefaultRootWindow(d.get()), &root, &parent, &children, &count))
    return rect;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    found = XGetWindowAttributes(d.get(), children[i], &a) && a.map_state == IsViewable &&
            a.override_redirect && a.c_class == InputOutput;
    if (found) rect = {a.x, a.y, a.x + a.width, a.y + a.height};
  }
  if (children) XFree(children);
  return rect;
}

// Whether such a pop-up is on the screen.
inline bool PopUpShown() {
  const RECT r = ShownPopUpRect();
  return r.right > r.left;
}

// Hides the frame's status bar (View, Status Bar), once it shows idle; true once it is gone
// and the menu closed (a menu left open shows its item's prompt where the bar was idle).
// Work in the foreground with the bar shown steps its progress and loses the keys given
// meanwhile; with the bar hidden they wait until the work is done.
inline bool HideStatusBar(unsigned long frame) {
  std::string geometry;
  if (RunTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(frame)}, &geometry) != 0)
    return false;
  auto value = [&](const std::string& key) {
    const size_t at = geometry.find("\n" + key + "=");
    return at == std::string::npos ? -1 : std::stoi(geometry.substr(at + key.size() + 2));
  };
  const int left = value("X") + STATUS_STRIP_LEFT, top = value("Y") + value("HEIGHT") - STATUS_STRIP_UP;
  auto idle = [&] {
    Surface strip;
    return ReadScreen(left, top, STATUS_STRIP_WIDTH, STATUS_STRIP_HEIGHT, &strip) &&
           CompareGolden(strip, "ui/shell", "status_bar_idle").empty();
  };
  if (!ServerUntil(idle)) return false;
  if (RunTool({"xdotool", "key", "alt+v", "s"}) != 0) return false;
  return ServerUntil([&] { return !PopUpShown() && !idle(); });
}
