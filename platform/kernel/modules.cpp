/*
 * Loads shared objects with dlopen and hands them out as HK_MODULE handles, each standing for a
 * ModuleObject that counts its loads. A load first searches the list of live handles, so a repeat
 * under a known name raises the count and returns the same handle; the FreeLibrary that brings the
 * count to zero closes the library. The running program has a module of its own, made on first use
 * and kept off the list, so lookups by name do not find it and freeing it changes nothing.
 */
#include "platform/kernel/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/base/paths.h"

namespace {

struct ModuleObject {
  void* library;
  bool program;
  std::string name;  // as asked for
  std::string file;  // the file loaded
  int loads;
};

// Guards g_modules and the load counts. LoadLibraryA holds it from the search to the insertion, so
// two threads loading one name cannot both add a module.
std::mutex g_lock;
std::vector<HMODULE> g_modules;

std::string ExecutablePath() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so one byte is kept back for it.
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return std::string();
  path[n] = 0;
  return path;
}

HMODULE ProgramModule() {
  static const HMODULE program =
      HandleAlloc(HK_MODULE, new ModuleObject{dlopen(nullptr, RTLD_NOW), true, "", ExecutablePath(), 1});
  return program;
}

// A loaded module by the name asked for, its file or its file's name; the lock must be held.
HMODULE FindLoaded(const std::string& name) {
  for (HMODULE handle : g_modules) {
    ModuleObject* module = (ModuleObject*)HandleGet(handle, HK_MODULE);
    if (!module) continue;
    // Names compare without regard to case, a full path exactly: "/opt/app/foo.so" is found as
    // "FOO.SO" but not as "/opt/app/FOO.so".
    if (CharEqualNoCase(module->name, name) || module->file == name || CharEqualNoCase(PathFileName(module->file.c_str()), name))
      return handle;
  }
  return 0;
}

std::string WithExtension(const std::string& name) {
  const char* base = PathFileName(name.c_str());
  return strchr(base, '.') ? name : name + ".so";
}

std::string LoadedFile(void* library, const std::string& fallback) {
  link_map* map = nullptr;
  // The loader's own record tells which file a search by bare name ended at.
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) return map->l_name;
  return fallback;
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string file = WithExtension(PathToHost(name));
  std::lock_guard<std::mutex> guard(g_lock);
  if (HMODULE loaded = FindLoaded(name)) {
    ((ModuleObject*)HandleGet(loaded, HK_MODULE))->loads++;
    return loaded;
  }
  void* library = nullptr;
  if (file.find('/') == std::string::npos) {
    // The program's folder first, then the system's search.
    std::string exe = ExecutablePath();
    // "/opt/app/run" and "foo.so" give "/opt/app/foo.so". With an empty path rfind gives npos, the
    // length wraps to 0 and the bare name is left.
    std::string local = exe.substr(0, exe.rfind('/') + 1) + file;
    library = dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!library) library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  ModuleObject* module = new ModuleObject{library, false, name, LoadedFile(library, file), 1};
  HMODULE handle = HandleAlloc(HK_MODULE, module);
  if (!handle) {
    dlclose(library);
    delete module;
    return 0;
  }
  g_modules.push_back(handle);
  return handle;
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR name) {
  ModuleObject* module = (ModuleObject*)HandleGet(handle, HK_MODULE);
  if (!module) return nullptr;
  // A value this low is an entry point's number, not a pointer, and dlsym must not read it as a
  // string.
  if ((uintptr_t)name < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(module->library, name);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return (FARPROC)symbol;
}

BOOL FreeLibrary(HMODULE handle) {
  std::lock_guard<std::mutex> guard(g_lock);
  ModuleObject* module = (ModuleObject*)HandleGet(handle, HK_MODULE);
  if (!module) return FALSE;
  if (module->program) return TRUE;  // the program stays
  if (--module->loads > 0) return TRUE;
  // The handle and its list entry go before the object does, all under the lock, so no search
  // meets a deleted module.
  HandleFree(handle, HK_MODULE);
  for (size_t i = 0; i < g_modules.size(); i++)
    if (g_modules[i] == handle) g_modules.erase(g_modules.begin() + (long)i);
  dlclose(module->library);
  delete module;
  return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR name) {
  if (!name) return ProgramModule();
  std::lock_guard<std::mutex> guard(g_lock);
  HMODULE handle = FindLoaded(name);
  // Lets "foo" find a library that was loaded as "foo.so". No load is counted here, so the caller
  // owes no FreeLibrary.
  if (!handle) handle = FindLoaded(WithExtension(PathToHost(name)));
  if (!handle) SetLastError(ERROR_MOD_NOT_FOUND);
  return handle;
}

DWORD GetModuleFileNameA(HMODULE handle, LPSTR buffer, DWORD size) {
  ModuleObject* module = (ModuleObject*)HandleGet(handle ? handle : ProgramModule(), HK_MODULE);
  if (!module) return 0;
  const std::string& file = module->file;
  if (file.empty() || file.size() + 1 > size) {
    SetLastError(file.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(buffer, file.c_str(), file.size() + 1);
  return (DWORD)file.size();
}
