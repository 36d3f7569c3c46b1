// The status bar in the started program's main frame, all of the frame's bars shown: a status
// text stored with its forced update of the bars and the repaint of the status bar, and
// progress steps whose percent stays the same or changes every step. No other program draws
// this bar: the figures stand alone (goals: a text under 0.2 ms, an unchanged step under 5 us).
#include <benchmark/benchmark.h>

#include "bench/ui/bench_app.h"
#include "framework/doc/app.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/shell/image_app.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/status_bar.h"

namespace {

// The program started once, with settings of its own, every toolbar shown and the screen
// painted as the message loop leaves it before work starts; the number of bars shown on its
// frame (the docking places apart), the status and palette bars among them.
int Started() {
  static const int bars = [] {
    CImageApp* app = StartBenchApp("status");
    auto* frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
    if (FrameBarList* list = GetFrameBarList(frame))
      for (CControlBar* bar : list->bars) frame->ShowControlBar(bar, TRUE, FALSE);
    frame->RecalcLayout();
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    int count = 0;
    for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos;) {
      auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos));
      if (!bar->IsKindOf(RUNTIME_CLASS(CDockBar)) && bar->IsWindowVisible()) ++count;
    }
    return count;
  }();
  return bars;
}

void BM_SetStatusText(benchmark::State& state) {
  state.counters["bars"] = Started();
  const char* texts[] = {"1024, 768", "512, 384 - Drag from 10, 10"};
  int i = 0;
  for (auto _ : state) SetStatusText(texts[i++ & 1]);
}
BENCHMARK(BM_SetStatusText);

void BM_StepUnchanged(benchmark::State& state) {
  Started();
  StatusProgressBegin(1);
  StatusProgressStep(0);
  StatusProgressStep(50);
  for (auto _ : state) benchmark::DoNotOptimize(StatusProgressStep(50));
  StatusProgressEnd();
}
BENCHMARK(BM_StepUnchanged);

void BM_StepChanged(benchmark::State& state) {
  Started();
  StatusProgressBegin(1);
  StatusProgressStep(0);
  int percent = 0;
  for (auto _ : state) benchmark::DoNotOptimize(StatusProgressStep(percent = (percent + 1) % 101));
  StatusProgressEnd();
}
BENCHMARK(BM_StepChanged);

}  // namespace

BENCHMARK_MAIN();
