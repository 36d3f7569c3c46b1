// What the tests of the user's road on an X server share beyond shell_x11.h: the program run
// in a folder of its own on given files, a window manager (openbox) started for a test, the
// screen searched for a colour, windows' rectangles, and keys and clicks through xdotool.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <X11/Xatom.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/shell_x11.h"

namespace road {

namespace fs = std::filesystem;

// A plain image of one colour (an ImageMagick colour name or #rrggbb), written by ImageMagick.
inline bool WriteSolid(const fs::path& path, int width, int height, const std::string& colour) {
  return RunTool({"convert", "-size", std::to_string(width) + "x" + std::to_string(height),
                  "xc:" + colour, path.string()}) == 0;
}

// Seeded noise, which no compression makes small: reading and writing it take a while, the
// longer the more bits a channel.
inline bool WriteNoise(const fs::path& path, int width, int height, int depth = 8) {
  return RunTool({"convert", "-size", std::to_string(width) + "x" + std::to_string(height),
                  "xc:orange", "-seed", "7", "+noise", "Random", "-depth", std::to_string(depth),
                  "-quality", "10", path.string()}) == 0;
}

// The program's environment in `root`: its settings, cache and temporary folders.
inline std::vector<std::string> Environment(const fs::path& root) {
  return {"XDG_CONFIG_HOME=" + (root / "config").string(),
          "XDG_CACHE_HOME=" + (root / "cache").string(), "TMPDIR=" + (root / "tmp").string()};
}

// `root` emptied, with the program's settings and temporary folders in it.
inline const fs::path& FreshFolder(const fs::path& root) {
  fs::remove_all(root);
  fs::create_directories(root / "config");
  fs::create_directories(root / "tmp");
  return root;
}

// A fresh folder for one test, as FreshFolder makes it.
inline fs::path FreshRoot(const std::string& name) {
  return FreshFolder(fs::path(testing::TempDir()) / name);
}

// Where Start keeps the program's standard error, for WaitTool to tell.
inline fs::path ErrorsFile(const fs::path& root) { return root / "errors"; }

// `limner args...` in `root`; its process id, or -1.
inline pid_t Start(const fs::path& root, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {LIMNER_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  return StartTool(argv, Environment(root), ErrorsFile(root).string());
}

// Whether a window manager has announced itself on the root (by its supporting window).
inline bool ManagerAnnounced() {
  const XConnection d = ConnectX();
  if (!d) return false;
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(d.get(), DefaultRootWindow(d.get()),
                     XInternAtom(d.get(), "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                     XA_WINDOW, &type, &format, &n, &after, &data);
  if (data) XFree(data);
  return n == 1;
}

// openbox managing the screen for the life of the object (stopped by its own process id).
class WindowManager {
 public:
  WindowManager() {
    pid_ = StartTool({"openbox", "--sm-disable"});
    running_ = pid_ > 0 && ServerUntil(ManagerAnnounced);
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // A later case on this server finds the root without the manager's property.
    if (const XConnection d = ConnectX())
      XDeleteProperty(d.get(), DefaultRootWindow(d.get()),
                      XInternAtom(d.get(), "_NET_SUPPORTING_WM_CHECK", False));
  }
  bool Running() const { return running_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
};

// The whole screen as the server shows it.
inline bool ReadWholeScreen(Surface* out) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  const int width = DisplayWidth(d, DefaultScreen(d)), height = DisplayHeight(d, DefaultScreen(d));
  XCloseDisplay(d);
  return ReadScreen(0, 0, width, height, out);
}

// Where a colour shows on a surface: the box around it and how many pixels have it.
struct ColourArea {
  RECT box = {0, 0, 0, 0};
  long count = 0;
};

inline ColourArea FindColour(const Surface& s, uint32_t rgb, const RECT* within = nullptr) {
  const RECT r = within ? *within : RECT{0, 0, s.width, s.height};
  ColourArea a;
  a.box = {r.right, r.bottom, r.left, r.top};
  for (int y = std::max(0L, (long)r.top); y < std::min((long)s.height, (long)r.bottom); ++y)
    for (int x = std::max(0L, (long)r.left); x < std::min((long)s.width, (long)r.right); ++x)
      if (SurfaceRow(s, y)[x] == rgb) {
        ++a.count;
        a.box.left = std::min<LONG>(a.box.left, x);
        a.box.top = std::min<LONG>(a.box.top, y);
        a.box.right = std::max<LONG>(a.box.right, x + 1);
        a.box.bottom = std::max<LONG>(a.box.bottom, y + 1);
      }
  return a;
}

// The window's rectangle on the screen, as xdotool reports it; empty when it cannot.
inline RECT WindowRect(unsigned long window) {
  std::string geometry;
  if (RunTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}, &geometry) != 0)
    return {0, 0, 0, 0};
  LONG v[4] = {0, 0, 0, 0};
  const char* keys[4] = {"\nX=", "\nY=", "\nWIDTH=", "\nHEIGHT="};
  for (int i = 0; i < 4; ++i) {
    const size_t at = geometry.find(keys[i]);
    if (at == std::string::npos) return {0, 0, 0, 0};
    v[i] = (LONG)std::stol(geometry.substr(at + std::string(keys[i]).size()));
  }
  return {v[0], v[1], v[0] + v[2], v[1] + v[3]};
}

// Where the window's top-left corner lies on the root window, asked of the server.
inline POINT RootOrigin(unsigned long window) {
  const XConnection d = ConnectX();
  int x = -1, y = -1;
  Window child = 0;
  if (d) XTranslateCoordinates(d.get(), window, DefaultRootWindow(d.get()), 0, 0, &x, &y, &child);
  return {x, y};
}

inline int Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"xdotool", "key"};
  args.insert(args.end(), keys.begin(), keys.end());
  return RunTool(args);
}

inline int Click(POINT at, int button = 1) {
  return RunTool({"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click",
                  std::to_string(button)});
}

// The window titled `pattern` that has the keyboard, once it has it; 0 when none does in time.
inline unsigned long WaitForFocusedWindow(const std::string& pattern) {
  unsigned long found = 0;
  ServerUntil([&] {
    for (unsigned long w : WindowsNamed(pattern, true))
      if (ServerFocus() == w) return (found = w) != 0;
    return false;
  });
  return found;
}

// The program started on `root` without a file, with File > Open asked by keys: its process,
// frame and dialog (each 0 from the first that did not come).
struct OpenDialogRun {
  pid_t limner = 0;
  unsigned long frame = 0, dialog = 0;
};
inline OpenDialogRun StartOnTheOpenDialog(const fs::path& root) {
  OpenDialogRun run;
  if ((run.limner = Start(root, {})) <= 0) return {};
  if ((run.frame = WaitForFrame("^Limner$")) == 0 || !WaitForFocus(run.frame)) return run;
  if (Keys({"ctrl+o"}) == 0) run.dialog = WaitForFocusedWindow("^Open$");
  return run;
}

// Waits until no window titled `pattern` shows.
inline bool WaitGone(const std::string& pattern) {
  return ServerUntil([&] { return WindowsNamed(pattern, true).empty(); });
}

// Empty once the screen part at (x, y) matches the golden `name` of `folder`, else what
// differed at the last reading.
inline std::string WaitForGolden(int x, int y, int width, int height, const char* folder,
                                 const char* name) {
  std::string compared = "never read";
  ServerUntil([&] {
    Surface strip;
    if (!ReadScreen(x, y, width, height, &strip)) return false;
    compared = CompareGolden(strip, folder, name);
    return compared.empty();
  });
  return compared;
}

// Whether a pixel is dark: each of its channels at most 64.
inline bool Dark(uint32_t rgb) {
  return (rgb >> 16 & 0xFF) <= 64 && (rgb >> 8 & 0xFF) <= 64 && (rgb & 0xFF) <= 64;
}

// Whether the screen at `at` shows the top-left `width` x `height` pixels of the photo of
// `photoWidth` x `photoHeight`, all but a border of `margin` pixels (where the handles of a
// selected object may show).
inline bool ShowsPhoto(POINT at, int width, int height, int photoWidth, int photoHeight,
                       int margin = 0) {
  Surface area;
  if (!ReadScreen(at.x, at.y, width, height, &area)) return false;
  for (int y = margin; y < height - margin; ++y)
    for (int x = margin; x < width - margin; ++x)
      if ((SurfaceRow(area, y)[x] & 0xFFFFFF) != PhotoPixel(x, y, photoWidth, photoHeight))
        return false;
  return true;
}

// Whether two screen readings hold the same pixels.
inline bool SamePixels(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (SurfaceRow(a, y)[x] != SurfaceRow(b, y)[x]) return false;
  return true;
}

// WaitForGolden over the whole of `window`, its place and size read again at each reading (the
// window may still be changing its size).
inline std::string WaitForWindowGolden(unsigned long window, const char* folder, const char* name) {
  std::string compared = "never read";
  ServerUntil([&] {
    const RECT r = WindowRect(window);
    Surface strip;
    if (!ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, &strip)) return false;
    compared = CompareGolden(strip, folder, name);
    return compared.empty();
  });
  return compared;
}

// Where `block` shows within `s` pixel for pixel (the screen's top byte left out); {-1, -1}
// when it does not.
inline POINT FindBlock(const Surface& s, const Surface& block) {
  for (int y = 0; y + block.height <= s.height; ++y)
    for (int x = 0; x + block.width <= s.width; ++x) {
      bool same = true;
      for (int by = 0; same && by < block.height; ++by)
        for (int bx = 0; same && bx < block.width; ++bx)
          same = (SurfaceRow(s, y + by)[x + bx] & 0xFFFFFF) == SurfaceRow(block, by)[bx];
      if (same) return {x, y};
    }
  return {-1, -1};
}

// The top left corner of a white image shown at least `width` by `height` pixels: the first
// place where the screen is white over that part; {-1, -1} when none is.
inline POINT FindWhiteImage(const Surface& s, int width, int height) {
  auto white = [&](int x, int y) { return SurfaceRow(s, y)[x] == 0xFFFFFFu; };
  for (int y = 0; y + height <= s.height; ++y)
    for (int x = 0; x + width <= s.width; ++x) {
      if (!white(x, y) || !white(x + width - 1, y) || !white(x, y + height - 1)) continue;
      if (x > 0 && white(x - 1, y)) continue;
      if (y > 0 && white(x, y - 1)) continue;
      bool all = true;
      for (int row = y; all && row < y + height; row += 5)
        for (int col = x; all && col < x + width; ++col) all = white(col, row);
      if (all) return {x, y};
    }
  return {-1, -1};
}

// `limner <file>` in `root`: its frame shown and focused, and the top left corner of the image
// found on the screen by `find` ({-1, -1} while it is not there).
struct ImageRun {
  pid_t limner = -1;
  unsigned long frame = 0;
  POINT image = {-1, -1};
};
inline testing::AssertionResult StartOnImage(const fs::path& root, const std::string& file,
                                             const std::function<POINT(const Surface&)>& find,
                                             ImageRun* run) {
  run->limner = Start(root, {(root / file).string()});
  if (run->limner <= 0) return testing::AssertionFailure() << "limner did not start";
  run->frame = WaitForFrame("^" + file + " - Limner$");
  if (run->frame == 0 || !WaitForFocus(run->frame))
    return testing::AssertionFailure() << "no focused frame";
  if (!ServerUntil([&] {
        Surface screen;
        return ReadWholeScreen(&screen) && (run->image = find(screen)).x >= 0;
      }))
    return testing::AssertionFailure() << "the image is not on the screen";
  return testing::AssertionSuccess();
}

// StartOnImage of white.png, shown at least `width` by `height` pixels.
inline testing::AssertionResult StartOnWhiteImage(const fs::path& root, int width, int height,
                                                  ImageRun* run) {
  return StartOnImage(root, "white.png",
                      [&](const Surface& s) { return FindWhiteImage(s, width, height); }, run);
}

// StartOnImage of photo.png, a photo of `width` by `height` written in `root` first, with the
// settings file holding the preferences lines `preferences` when they are given.
inline testing::AssertionResult StartOnPhoto(const fs::path& root, const std::string& preferences,
                                             int width, int height, ImageRun* run) {
  if (!preferences.empty()) {
    fs::create_directories(root / "config/limner");
    std::ofstream(root / "config/limner/limner.ini") << "[Preferences]\n" << preferences;
  }
  if (!WritePhoto((root / "photo.png").string(), width, height))
    return testing::AssertionFailure() << "the photo was not written";
  return StartOnImage(root, "photo.png",
                      [=](const Surface& s) { return FindPhoto(s, width, height); }, run);
}

// Drags with the left button from `from` to `to` in `steps` even moves, then moves the pointer
// off the window; 0, or the first failing tool's code.
inline int DragAcross(POINT from, POINT to, int steps) {
  auto moveTo = [](POINT p) {
    return RunTool({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)});
  };
  int failed = moveTo(from);
  if (failed == 0) failed = RunTool({"xdotool", "mousedown", "1"});
  for (int i = 1; i <= steps && failed == 0; ++i)
    failed = moveTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  if (failed == 0) failed = RunTool({"xdotool", "mouseup", "1"});
  return failed == 0 ? moveTo({1, 1}) : failed;
}

// File, Save As by keys to `path` (named `name`): true once the frame shows the new name.
inline bool SaveAsByKeys(const std::string& path, const std::string& name) {
  if (Keys({"alt+f", "a"}) != 0) return false;
  const unsigned long dialog = WaitForWindow("^Save As$");
  if (dialog == 0 || !WaitForFocus(dialog) || !TypeText(path) || Keys({"Return"}) != 0)
    return false;
  return ServerUntil([&] { return WindowsNamed("^" + name + " - Limner$", true).size() == 1; });
}

// The file's pixels as ImageMagick reads them, each 0xRRGGBB, rows from the top; empty when it
// cannot be read.
inline std::vector<uint32_t> FilePixels(const std::string& path, int width, int height) {
  std::string text;
  if (RunTool({"convert", path, "-depth", "8", "txt:-"}, &text) != 0) return {};
  std::vector<uint32_t> pixels(size_t(width) * height, 0x1000000);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    int x, y;
    if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%d,%d:", &x, &y) != 2) continue;
    const size_t hash = line.find('#');
    if (hash == std::string::npos || x < 0 || y < 0 || x >= width || y >= height) continue;
    pixels[size_t(y) * width + x] = uint32_t(std::stoul(line.substr(hash + 1, 6), nullptr, 16));
  }
  return pixels;
}

}  // namespace road
