/*
 * Builds a complete installation in a fresh temporary folder and runs the filter layer against it.
 * IoFixtureStart has to come first, as it fills the folder paths that the other functions share;
 * tests then restart the layer with a list of their own, and IoFixtureStop shuts it down and
 * deletes the tree. Errors from linking or removing files are ignored, so a module that was not
 * linked shows up only when a test needs it.
 */
#include "tests/io/io_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/res_module.h"
#include "io/filter/filter_list.h"
#include "platform/registry/registry.h"
#include "platform/resource/resource.h"
#include "raster/cache/tile_cache.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "tests/foundation/install_folder.h"

namespace fs = std::filesystem;

namespace {

// Empty until IoFixtureStart has run. All but the base end in a slash, so file names are appended
// directly.
std::string g_base, g_install, g_filters, g_scratch;

}  // namespace

bool IoFixtureStart() {
  // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char base[] = "/tmp/limner-io-XXXXXX";
  if (!mkdtemp(base)) return false;
  g_base = base;
  // Set before the installation is used, so that settings and cache go to the temporary tree and
  // not to the user's own folders.
  setenv("XDG_CONFIG_HOME", (g_base + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (g_base + "/cache").c_str(), 1);
  g_install = g_base + "/install/";
  g_filters = g_install + "filters/";
  g_scratch = g_base + "/scratch/";
  fs::create_directories(g_filters);
  fs::create_directories(g_scratch);
  std::ofstream(g_install + INST_SETTINGS_FILE) << "[Limner]\nFilterFolder=filters\nProgramFolder=.\n";
  if (!PointInstallationAt(g_install) || ResLoadModule(RES_MODULE_NAME) == 0) return false;
  // The staged format modules.
  std::error_code ignored;
  // If the module folder can't be opened the loop runs zero times, and the start still succeeds.
  for (const auto& module : fs::directory_iterator(LIMNER_FILTER_MODULES, ignored))
    IoLinkModule(module.path().string());
  return true;
}

void IoFixtureStop() {
  FltShutdown();
  std::error_code ignored;
  fs::remove_all(g_base, ignored);
}

const std::string& IoInstallFolder() { return g_install; }
const std::string& IoFilterFolder() { return g_filters; }
const std::string& IoScratchFolder() { return g_scratch; }

void IoLinkModule(const std::string& modulePath) {
  const fs::path target = fs::path(g_filters) / fs::path(modulePath).filename();
  std::error_code ignored;
  // A link can't be created over an existing name, so the old one goes first; only the link is
  // removed, not the module it points to.
  fs::remove(target, ignored);
  fs::create_symlink(modulePath, target, ignored);
}

int IoRestartLayer(const std::vector<std::string>& lines, uint32_t startFlags) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // Binary mode keeps the CR LF line ends exactly as they were joined.
  std::ofstream(g_install + "filters.lst", std::ios::binary) << text;
  // A user's copy left by an earlier test would stand for the list written here.
  std::error_code ignored;
  fs::remove(FltUserListFilePath(), ignored);
  FltShutdown();
  FilterStartRecord start{};
  start.size = sizeof start;
  start.startFlags = startFlags;
  start.applicationName = "Limner";
  const int result = FltStartup(&start);
  MemFree(start.folderList);
  MemFree(start.moduleList);
  return result;
}

bool IoRestartLayerFromFile(const std::string& listPath) {
  std::ifstream in(listPath);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // With no lines the layer is not restarted and keeps its state.
  return !lines.empty() && IoRestartLayer(lines) == 1;
}

std::string IoWriteFile(const std::string& name, const std::string& bytes) {
  const std::string path = g_scratch + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string IoReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

FilterRequest IoRequest() {
  FilterRequest request{};
  request.size = sizeof request;
  return request;
}

void IoFreeRequest(FilterRequest* r) {
  for (char** text : {&r->errorText, &r->subFormatText, &r->infoText, &r->infoText2}) {
    // Each pointer is cleared after its block is freed, so the request can be used or freed again.
    MemFree(*text);
    *text = nullptr;
  }
  MemFree(r->palette);
  r->palette = nullptr;
  MemFree(r->extraBlock);
  r->extraBlock = nullptr;
  ImgFree(r->resultImage);
  r->resultImage = nullptr;
}

bool IoStartTileCache() {
  // The static runs its initialiser once, so a failed start is remembered too and not tried again.
  static const bool started = [] {
    const std::string folder = g_base + "/swap/";
    fs::create_directories(folder);
    return ImgEngineStart() &&
           TileCacheStart(60, 0, 65536, 20, 0, folder.c_str(), folder.c_str(), nullptr);
  }();
  return started;
}
