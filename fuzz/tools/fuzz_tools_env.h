// The tools' fuzz targets work in folders of their own process (settings and scratch files
// under a scratch folder, removed at exit), with the program's resource module and the raster
// engine, and show no messages.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "foundation/install.h"
#include "foundation/res_module.h"
#include "foundation/shell_services.h"
#include "fuzz/scratch_file.h"
#include "raster/kernels/engine.h"

struct FuzzToolsFolder {
  FuzzToolsFolder() {
    path = FuzzScratchFolder("tools") + "/";
    setenv("XDG_CONFIG_HOME", (path + "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (path + "cache").c_str(), 1);
    std::filesystem::create_directories(path + "config/limner");
    InstForget();
    ResLoadModule(RES_MODULE_NAME);
    ImgEngineStart();
    ShellSetFrameError([](LPCSTR) -> LRESULT { return 0; });
    ShellSetServices(nullptr, [](LPCSTR) -> LRESULT { return 0; });
  }
  std::string path;  // ending in '/'
};
