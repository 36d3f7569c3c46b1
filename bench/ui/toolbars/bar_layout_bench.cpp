// The start-up's loads of the bar layouts into a main frame on the headless screen: the program's
// toolbars by ToolbarsLoad and the status bar by its LoadLayout, each from the user's file a
// first run left, from the built-in layout, and (source 0) from the registered descriptions or
// the default ids. Each iteration loads into a fresh frame; making and destroying it is not
// timed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/app_folders.h"
#include "foundation/res_module.h"
#include "framework/doc/app.h"
#include "framework/wnd/wnd.h"
#include "platform/user/queue.h"
#include "tools/settings/toolbox.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/toolbar_set.h"
#include "ui/menus/ui_manager.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_items.h"

namespace {

namespace fs = std::filesystem;
enum Source { REGISTERED = 0, BUILT_IN = 1, USER_FILE = 2 };

class LayoutBenchApp : public CWinApp {
 public:
  LayoutBenchApp() : CWinApp("Limner Bench") {}
};

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The program's bars registered, a UI manager with the layout versions, a settings folder of
// the run's own holding the files a first start saved.
struct LayoutEnv {
  CUIManager ui;
  fs::path root = fs::temp_directory_path() / ("bar-layout-bench-" + std::to_string(getpid()));

  LayoutEnv() {
    new LayoutBenchApp;
    AfxWinInit(0, "", SW_SHOW);
    ResLoadModule(LIMNER_RES_MODULE);
    AfxSetResourceHandle(g_resModule);
    fs::create_directories(root / "limner" / "layouts");
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    AppFolders folders;
    AppFoldersClear(&folders);
    folders.title = "Limner";
    AppFoldersSet(&folders);
    ui.UiManagerInit(0);
    ToolboxCreateButtons(nullptr);
    CMDIFrameBase* frame = NewFrame(BUILT_IN);
    ToolbarsLoad(frame);
    ToolbarsSave(frame);
    Status(frame)->LoadLayout(g_statusBarIds, g_statusBarIdCount, 0);
    Status(frame)->SaveLayout(frame);
    Destroy(frame);
  }
  ~LayoutEnv() { fs::remove_all(root); }

  // A frame with docking and a status bar; the built-in layouts known unless `source` is 0.
  CMDIFrameBase* NewFrame(int source) {
    ui.layers[3].reset();
    ui.UiSetLayer(3, source == REGISTERED ? 0 : 4000, 201, source == REGISTERED ? 0 : 202,
                  nullptr, 0);
    auto* frame = new CMDIFrameBase;
    frame->LoadFrame(IDR_MAINFRAME);
    frame->MoveWindow(20, 20, 1240, 984);
    auto* status = new CAppStatusBar;
    status->Create(frame);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    return frame;
  }
  static CAppStatusBar* Status(CFrameWnd* frame) {
    return static_cast<CAppStatusBar*>(CWnd::FromHandle(::GetDlgItem(frame->m_hWnd, 0xE801)));
  }
  static void Destroy(CMDIFrameBase* frame) {
    CAppStatusBar* status = Status(frame);
    frame->DestroyWindow();
    delete status;
    Pump();
  }
};

LayoutEnv& Env() {
  static LayoutEnv env;
  return env;
}

void BM_ToolbarsLoad(benchmark::State& state) {
  LayoutEnv& env = Env();
  const int source = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CMDIFrameBase* frame = env.NewFrame(source);
    state.ResumeTiming();
    ToolbarsLoad(frame, nullptr, source == USER_FILE);
    state.PauseTiming();
    env.Destroy(frame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ToolbarsLoad)->ArgName("source")->Arg(REGISTERED)->Arg(BUILT_IN)->Arg(USER_FILE)->Iterations(50)
    ->Unit(benchmark::kMillisecond);

void BM_PaneBarLoad(benchmark::State& state) {
  LayoutEnv& env = Env();
  const int source = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CMDIFrameBase* frame = env.NewFrame(source);
    CAppStatusBar* status = LayoutEnv::Status(frame);
    state.ResumeTiming();
    status->LoadLayout(g_statusBarIds, g_statusBarIdCount, source == USER_FILE);
    state.PauseTiming();
    env.Destroy(frame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PaneBarLoad)->ArgName("source")->Arg(REGISTERED)->Arg(BUILT_IN)->Arg(USER_FILE)->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
