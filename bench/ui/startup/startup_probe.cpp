// startup_probe ROW RRGGBB RUN -- program args...: starts the program and reads row ROW of the
// root window every 2 ms until at least RUN pixels side by side show the colour RRGGBB (each
// channel within 2); then prints the milliseconds from the start to that frame, the program's
// VmRSS and VmHWM in kB at that moment, kills it and ends. Exit code 1 when the colour never
// showed within 30 s or the program ended first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool Near(unsigned long pixel, unsigned long colour) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = int((pixel >> shift) & 0xFF), b = int((colour >> shift) & 0xFF);
    if (std::abs(a - b) > 2) return false;
  }
  return true;
}

// The longest run of the colour along the row.
int LongestRun(Display* d, int row, int width, unsigned long colour) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), 0, row, unsigned(width), 1, AllPlanes,
                            ZPixmap);
  if (image == nullptr) return 0;
  int best = 0, run = 0;
  for (int x = 0; x < width; ++x) {
    run = Near(XGetPixel(image, x, 0) & 0xFFFFFF, colour) ? run + 1 : 0;
    if (run > best) best = run;
  }
  XDestroyImage(image);
  return best;
}

long StatusKb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
    std::fprintf(stderr, "usage: startup_probe ROW RRGGBB RUN -- program args...\n");
    return 2;
  }
  const int row = std::atoi(argv[1]);
  const unsigned long colour = std::strtoul(argv[2], nullptr, 16);
  const int needed = std::atoi(argv[3]);
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 2;
  const int width = DisplayWidth(d, DefaultScreen(d));
  if (LongestRun(d, row, width, colour) >= needed) {
    std::fprintf(stderr, "startup_probe: the colour shows before the start\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  int found = 0;
  double ms = 0;
  long rss = -1, hwm = -1;
  while (!found) {
    const auto now = std::chrono::steady_clock::now();
    if (now - start > std::chrono::seconds(30)) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return 1;
    if (LongestRun(d, row, width, colour) >= needed) {
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count();
      rss = StatusKb(pid, "VmRSS");
      hwm = StatusKb(pid, "VmHWM");
      found = 1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGTERM);
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = waitpid(pid, nullptr, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  XCloseDisplay(d);
  if (!found) return 1;
  std::printf("%.1f %ld %ld\n", ms, rss, hwm);
  return 0;
}
