// A button panel's drop-down grid open for 2 s with no input on the headless screen, beside the
// thread idle in its message loop for the same 2 s, in paired rounds whose order turns every
// round. Each round prints the processor time of the process and of the thread from the start
// of the wait until the timer that ends it rings; the counters are the medians (open_cpu_s,
// idle_cpu_s for the process, open_thread_s, idle_thread_s for the thread), with the median,
// the least and the spread of the process's open - idle of a round in microseconds
// (diff_median_us, diff_min_us, diff_spread_us). The grid's loop takes each message with the
// one blocking get of the idle loop, so the open grid costs what idling costs.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/frame.h"
#include "platform/controls/controls.h"
#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"
#include "platform/resource/resource.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "ui/controls/button_panel.h"
#include "ui/controls/plain_scroll_panel.h"

namespace {

constexpr UINT OPEN_MS = 2000;
constexpr int ROUNDS = 20;

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("Limner Bench") {}
};

double Seconds(clockid_t clock) {
  timespec t = {};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The panel's parent: it draws plain cells, and its timer ends the wait with a key press.
class CHost : public CWnd, public ButtonPanelHost {
 public:
  void DrawPanelCell(HDC, int, const RECT*) override {}
  BOOL DrawPanelPinnedCell(HDC, const RECT*) override { return FALSE; }
  void StartPanelDrag(POINT) override {}
  bool rang = false;
  // The clocks when the timer rang: what comes after (the key's close) is not the wait's.
  double rangCpu = 0, rangThread = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER) {
      rangCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
      rangThread = Seconds(CLOCK_THREAD_CPUTIME_ID);
      KillTimer(wParam);
      rang = true;
      PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct Screen {
  CFrameWnd* frame = nullptr;
  CHost* host = nullptr;
  CButtonPanel* panel = nullptr;
  Screen() {
    RcScript parsed;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!RcParseText("strings {\n  10100 \"Limner\"\n}\n", "bench.lrc", ".", &parsed, &error) ||
        !RcBuildModule(parsed, &bytes, &error)) {
      fprintf(stderr, "controls bench: no resources: %s\n", error.c_str());
      return;
    }
    const HMODULE module = ResModuleOpenMemory(bytes.data(), bytes.size());
    ControlsRegisterClasses();
    new BenchApp;
    AfxSetResourceHandle(module);
    g_resModule = module;
    AfxWinInit(0, "", SW_SHOW);
    frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600})) {
      frame = nullptr;
      return;
    }
    host = new CHost;
    host->Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, {0, 0, 400, 40}, frame, 1);
    panel = new CButtonPanel;
    ButtonPanelSetup b = {};
    b.arrowH = b.arrowW = b.cellH = b.cellW = 16;
    b.rows = 1;
    b.cols = 8;
    b.count = 40;
    b.orient = 1;
    if (!panel->Create(host, b)) panel = nullptr;
  }
  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

// The processor time of the process and of the thread during one wait.
struct Spent {
  double process = 0, thread = 0;
};

// Sets the timer that ends the wait, runs `wait` and reads the clocks the timer stopped.
template <typename Wait>
Spent Measure(Screen& s, Wait wait) {
  s.Drain();
  s.host->rang = false;
  s.host->SetTimer(1, OPEN_MS);
  const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
  wait();
  const Spent spent = {s.host->rangCpu - process0, s.host->rangThread - thread0};
  s.Drain();
  return spent;
}

Spent Idle(Screen& s) {
  return Measure(s, [&s] {
    MSG msg;
    while (!s.host->rang && GetMessageA(&msg, 0, 0, 0) > 0) DispatchMessageA(&msg);
  });
}

// The grid is opened (and painted) before the wait starts: opening is not staying open.
bool Open(Screen& s, Spent* spent) {
  if (s.panel->OpenDropDown() != 1) return false;
  *spent = Measure(s, [&s] { s.panel->TrackDropDown(); });
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_DropDownOpenBesideIdle2s(benchmark::State& state) {
  Screen& s = TheScreen();
  if (s.panel == nullptr) {
    state.SkipWithError("no panel");
    return;
  }
  std::vector<double> openProcess, idleProcess, openThread, idleThread, diffs;
  int round = 0;
  for (auto _ : state) {
    Spent idle, open;
    const bool idleFirst = round % 2 == 0;
    if (idleFirst) idle = Idle(s);
    if (!Open(s, &open)) {
      state.SkipWithError("no drop-down");
      return;
    }
    if (!idleFirst) idle = Idle(s);
    printf("round %d (%s first): open %.1f us, idle %.1f us (process); open %.1f us, idle %.1f us "
           "(thread)\n",
           ++round, idleFirst ? "idle" : "open", open.process * 1e6, idle.process * 1e6,
           open.thread * 1e6, idle.thread * 1e6);
    openProcess.push_back(open.process);
    idleProcess.push_back(idle.process);
    openThread.push_back(open.thread);
    idleThread.push_back(idle.thread);
    diffs.push_back((open.process - idle.process) * 1e6);
  }
  state.counters["open_cpu_s"] = Median(openProcess);
  state.counters["idle_cpu_s"] = Median(idleProcess);
  state.counters["open_thread_s"] = Median(openThread);
  state.counters["idle_thread_s"] = Median(idleThread);
  if (!diffs.empty()) {
    const auto [least, most] = std::minmax_element(diffs.begin(), diffs.end());
    state.counters["diff_median_us"] = Median(diffs);
    state.counters["diff_min_us"] = *least;
    state.counters["diff_spread_us"] = *most - *least;
  }
}
BENCHMARK(BM_DropDownOpenBesideIdle2s)
    ->Iterations(ROUNDS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
