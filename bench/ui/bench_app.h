// The program started once for a UI benchmark, with settings of its own: a settings folder named
// for the benchmark that is removed when the run ends, and every message box answered OK.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/report.h"
#include "foundation/res_module.h"
#include "framework/doc/app.h"
#include "platform/kernel/modules.h"
#include "ui/shell/image_app.h"

namespace bench_app {

inline int NoBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

class BenchApp : public CImageApp {
 public:
  int DoMessageBox(const char*, UINT, UINT) override { return IDOK; }
};

struct OwnFolder {
  std::string path;
  ~OwnFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace bench_app

// The started program, its settings under /tmp/limner-bench-`name`-<process id>. Call it once.
inline CImageApp* StartBenchApp(const char* name) {
  static const bench_app::OwnFolder folder{"/tmp/limner-bench-" + std::string(name) + "-" +
                                           std::to_string(getpid())};
  setenv("XDG_CONFIG_HOME", (folder.path + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (folder.path + "/cache").c_str(), 1);
  ReportSetMessageBox(bench_app::NoBox);
  ResLoadModule(RES_MODULE_NAME);
  auto* app = new bench_app::BenchApp;
  if (!AfxWinInit(GetModuleHandleA(nullptr), "", SW_SHOW) || !app->InitInstance()) std::abort();
  return app;
}
