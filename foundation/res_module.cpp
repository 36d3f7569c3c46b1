#include "foundation/res_module.h"

#include <cstdio>
#include <cstring>

#include "foundation/report.h"
#include "platform/base/paths.h"
#include "platform/kernel/modules.h"
#include "platform/resource/resource.h"

HMODULE g_resModule = 0;

namespace {

// Compiled into the program, since the module that would hold texts is what is missing.
constexpr char RES_MODULE_MESSAGE[] =
    "Limner cannot start: its resource module \"%s\" is missing or damaged.\n"
    "Please install Limner again.";
constexpr char RES_MODULE_CAPTION[] = "Limner";
constexpr char RES_INSTALL_FOLDER[] = "../share/limner";

// A bare name is taken from the installation folder beside the executable's folder; false
// when the executable's path is unknown or the result does not fit.
bool ModulePath(LPCSTR name, char* out) {
  if (std::strpbrk(name, "/\\") != nullptr) return PathCopy(out, MAX_PATH, name);
  char exe[MAX_PATH];
  if (GetModuleFileNameA(0, exe, MAX_PATH) == 0) return false;
  exe[PathFileName(exe) - exe] = 0;
  char folder[MAX_PATH];
  return PathJoin(folder, MAX_PATH, exe, RES_INSTALL_FOLDER) &&
         PathJoin(out, MAX_PATH, folder, name);
}

}  // namespace

HMODULE ResLoadModule(LPCSTR path) {
  LPCSTR name = path ? path : "";
  char full[MAX_PATH];
  const bool resolved = ModulePath(name, full);
  const HMODULE module = resolved ? ResModuleOpen(full) : 0;
  if (module == 0) {
    char message[sizeof RES_MODULE_MESSAGE + MAX_PATH];
    std::snprintf(message, sizeof message, RES_MODULE_MESSAGE, resolved ? full : name);
    ReportMessageBox(0, message, RES_MODULE_CAPTION, MB_TASKMODAL | MB_ICONEXCLAMATION);
    return 0;
  }
  g_resModule = module;
  return module;
}
