// The headless screen the layout fuzz targets run on: an application over the resources of a
// script, a settings folder of the process's own whose layouts folder takes each input, and the
// layout store's messages passed over.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/controls/controls.h"
#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"
#include "platform/resource/resource.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "ui/frame/layout/layout_store.h"

namespace layout_fuzz {

class FuzzApp : public CWinApp {
 public:
  FuzzApp() : CWinApp("Limner Fuzz") {}
};

inline void Ignore(const char*, const char*) {}

// What the windows posted and painted, so that nothing piles up between inputs.
inline void Pump() {
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&msg);
}

// Builds the resources of `script` and starts the application over them with a settings folder
// named after `name` and the process; answers that folder, or empty (with a message) when the
// resources cannot be built.
inline std::string StartScreen(const std::string& script, const char* name) {
  RcScript parsed;
  std::string error;
  std::vector<uint8_t> bytes;
  if (!RcParseText(script, "fuzz.lrc", ".", &parsed, &error) ||
      !RcBuildModule(parsed, &bytes, &error)) {
    fprintf(stderr, "%s fuzz: no resources: %s\n", name, error.c_str());
    return {};
  }
  const HMODULE module = ResModuleOpenMemory(bytes.data(), bytes.size());
  ControlsRegisterClasses();
  new FuzzApp;
  AfxSetResourceHandle(module);
  g_resModule = module;
  AfxWinInit(0, "", SW_SHOW);
  const std::string folder = std::filesystem::temp_directory_path() /
                             (std::string(name) + "-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder + "/limner/layouts");
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  LayoutSetReportHook(Ignore);
  return folder;
}

}  // namespace layout_fuzz
