// stroke_probe -- program args...: starts the program on a white image, finds the image on the
// root window, chooses the paint brush by F5 over it, holds the left button and moves the
// pointer by 8 pixels 50 times through XTest; after each move it reads the pixel under the
// pointer every 0.5 ms until the paint shows 4 pixels ahead of it, where only the move's dabs
// reach (every channel at most 64). Prints the 50
// times from motion to painted screen in milliseconds, one a line, kills the program and ends.
// Exit code 1 when the image never showed or a move was never painted within 2 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

unsigned long PixelAt(Display* d, int x, int y) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xFFFFFF;
  const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return p;
}

bool Dark(unsigned long p) {
  return (p >> 16 & 0xFF) <= 64 && (p >> 8 & 0xFF) <= 64 && (p & 0xFF) <= 64;
}

// The top left of the first white run of at least `width` pixels, row by row.
bool FindWhite(Display* d, int width, int* left, int* top) {
  const int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
  XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(w), unsigned(h), AllPlanes,
                            ZPixmap);
  if (image == nullptr) return false;
  bool found = false;
  for (int y = 0; y < h && !found; ++y) {
    int run = 0;
    for (int x = 0; x < w && !found; ++x) {
      run = (XGetPixel(image, x, y) & 0xFFFFFF) == 0xFFFFFF ? run + 1 : 0;
      if (run >= width) {
        *left = x - run + 1;
        *top = y;
        found = true;
      }
    }
  }
  XDestroyImage(image);
  return found;
}

void Sleep(double ms) { std::this_thread::sleep_for(std::chrono::microseconds(long(ms * 1000))); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--") != 0) {
    std::fprintf(stderr, "usage: stroke_probe -- program args...\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int left = 0, top = 0;
  const auto start = Clock::now();
  bool shown = false;
  // The image's top row: a white run as wide as the image part the drag needs.
  while (!(shown = FindWhite(d, 560, &left, &top)) && Clock::now() - start < std::chrono::seconds(30))
    Sleep(20);
  int code = 0;
  if (shown) {
    Sleep(500);  // the frame settles
    int x = left + 100, y = top + 240;
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_F5), True, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_F5), False, 0);
    XFlush(d);
    Sleep(300);
    XTestFakeButtonEvent(d, 1, True, 0);
    XFlush(d);
    Sleep(100);
    std::vector<double> times;
    int early = 0;  // moves whose point showed paint before the move
    for (int i = 0; i < 50 && code == 0; ++i) {
      x += 8;
      // Past the reach of the dabs before (the brush reaches 10 pixels from a dab, the dabs
      // before this move lie short of the previous point): only this move's dabs paint it.
      const int probeX = x + 4;
      if (Dark(PixelAt(d, probeX, y))) ++early;
      const auto moved = Clock::now();
      XTestFakeMotionEvent(d, -1, x, y, 0);
      XFlush(d);
      while (!Dark(PixelAt(d, probeX, y))) {
        if (Clock::now() - moved > std::chrono::seconds(2)) {
          code = 1;
          break;
        }
        Sleep(0.5);
      }
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - moved).count());
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    for (double t : times) std::printf("%.2f\n", t);
    if (early) std::fprintf(stderr, "%d points were painted before their move\n", early);
  } else {
    code = 1;
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(d);
  return code;
}
