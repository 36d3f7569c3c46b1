// A button panel's drop-down grid open for 2 s with no input on the headless screen, beside the
// thread idle in its message loop for the same 2 s: the processor time the process used
// until the timer that ends the wait rings (counter cpu_s) and its share of the wall time
// (cpu_share). The grid's loop waits for the next message, so the open grid costs what idling
// costs.
#include <benchmark/benchmark.h>

#include <time.h>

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
  double rangCpu = 0, rangWall = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER) {
      rangCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
      rangWall = Seconds(CLOCK_MONOTONIC);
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

void Report(benchmark::State& state, double cpu, double wall) {
  state.counters["cpu_s"] = cpu;
  state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
}

void BM_DropDownOpen2s(benchmark::State& state) {
  Screen& s = TheScreen();
  if (s.panel == nullptr) {
    state.SkipWithError("no panel");
    return;
  }
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    s.Drain();
    if (s.panel->OpenDropDown() != 1) {
      state.SkipWithError("no drop-down");
      return;
    }
    s.host->SetTimer(1, OPEN_MS);
    const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    s.panel->TrackDropDown();
    cpu += s.host->rangCpu - cpu0;
    wall += s.host->rangWall - wall0;
    s.Drain();
  }
  Report(state, cpu, wall);
}
BENCHMARK(BM_DropDownOpen2s)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Idle2s(benchmark::State& state) {
  Screen& s = TheScreen();
  if (s.host == nullptr) {
    state.SkipWithError("no host");
    return;
  }
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    s.Drain();
    s.host->rang = false;
    s.host->SetTimer(1, OPEN_MS);
    const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    MSG msg;
    while (!s.host->rang && GetMessageA(&msg, 0, 0, 0) > 0) DispatchMessageA(&msg);
    cpu += s.host->rangCpu - cpu0;
    wall += s.host->rangWall - wall0;
    s.Drain();
  }
  Report(state, cpu, wall);
}
BENCHMARK(BM_Idle2s)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
