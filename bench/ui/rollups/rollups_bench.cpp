// A roll-up window unrolled by 400 pixels on the headless screen, its height animation run to
// the end from the thread's message loop: the wall time of the unroll and the share of a core
// the process used meanwhile (counter cpu_share; the animation waits on a timer between its
// steps, so the share stays far below one).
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
#include "platform/user/queue.h"
#include "ui/frame/rollups/rollup_manager.h"

namespace {

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("Limner Bench") {}
};

double Seconds(clockid_t clock) {
  timespec t = {};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Screen {
  CFrameWnd* frame = nullptr;
  Screen() {
    const std::string script =
        "strings {\n  10100 \"Limner\"\n  21913 \"Group %d\"\n}\n"
        "dialog 21710 { rect 0 0 100 40 style 0x80C80000 caption \"\" font 8 \"DejaVu Sans\" }\n"
        "dialog 500 { rect 0 0 80 40 style 0x40000000 caption \"Page\" font 8 \"DejaVu Sans\" }\n";
    RcScript parsed;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!RcParseText(script, "bench.lrc", ".", &parsed, &error) ||
        !RcBuildModule(parsed, &bytes, &error)) {
      fprintf(stderr, "roll-up bench: no resources: %s\n", error.c_str());
      return;
    }
    const HMODULE module = ResModuleOpenMemory(bytes.data(), bytes.size());
    ControlsRegisterClasses();
    new BenchApp;
    AfxSetResourceHandle(module);
    g_resModule = module;
    AfxWinInit(0, "", SW_SHOW);
    frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 700}))
      frame = nullptr;
  }
};

void BM_Unroll400(benchmark::State& state) {
  static Screen screen;
  if (screen.frame == nullptr) {
    state.SkipWithError("no frame");
    return;
  }
  const RollupPanelDef def = {-1, 0, 0, 1, 0, 0, 1, 0, 500, 500, 40500, 500, nullptr};
  CRollupManager manager(screen.frame->m_hWnd);
  manager.AddPanels(&def, 1, 33790, 33799);
  manager.OpenRollUp(500, 1, 0, 1, 100, 100, 1);
  CRollupGroupPanel* window = manager.FindRollUp(500)->m_window;
  manager.SetPageSize(500, 200, 400);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window->RollUpFrame(true);
    state.ResumeTiming();
    const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    window->Unroll();
    MSG msg;
    while (window->Animating() && GetMessageA(&msg, 0, 0, 0) > 0) DispatchMessageA(&msg);
    cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    wall += Seconds(CLOCK_MONOTONIC) - wall0;
  }
  state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_Unroll400)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
