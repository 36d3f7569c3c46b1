// The temporary storage manager's life cycle, its folders and its block table.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/file_path.h"
#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/sys_util.h"
#include "foundation/temp_storage_internal.h"
#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"

namespace {

constexpr char SEMAPHORE_NAME[] = "Limner.TempStorage";
constexpr LONG SEMAPHORE_MAX = 100000;
constexpr char TEST_BYTE = 'T';

struct TempState {
  int starts = 0;
  TempBlock* blocks = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  uint32_t lastProbe = 0;
  std::vector<TempFolder> folders;
  HANDLE semaphore = 0;
  LONG instance = 0;
};

CRITICAL_SECTION g_lock;
std::once_flag g_lockMade;
TempState g_temp;

// The file name template: the process id keeps two running programs' names apart.
std::string Template() { return "limner-" + std::to_string(GetCurrentProcessId()) + "-XXXX.tmp"; }

std::string FolderOf(const std::string& path) {
  char folder[MAX_PATH];
  FileSplitPath(path.c_str(), folder, nullptr);
  return folder;
}

// Creates the file, writes a byte, reads it back and deletes the file; whether all went well.
bool PathWritable(const std::string& path) {
  HMMIO h = mmioOpenA(path.c_str(), nullptr, MMIO_CREATE | MMIO_READWRITE);
  bool ok = false;
  if (h) {
    char back = 0;
    ok = mmioWrite(h, &TEST_BYTE, 1) == 1 && mmioSeek(h, 0, SEEK_SET) == 0 &&
         mmioRead(h, &back, 1) == 1 && back == TEST_BYTE;
    ok = mmioClose(h, 0) == 0 && ok;
  }
  bool deleted = mmioOpenA(path.c_str(), nullptr, MMIO_DELETE) != 0;
  return ok && deleted;
}

std::string WithoutTrailingSeparators(std::string s) {
  while (!s.empty() && PathIsSeparator(s.back())) s.pop_back();
  return s;
}

// The folders of the installation settings in order, the system's temporary folder added when
// none of them names it as GetTempPathA does.
void CollectFolders() {
  char system[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, system);
  std::vector<std::string> candidates;
  bool hasSystem = false;
  int n = 0;
  for (;; ++n) {
    char entry[MAX_PATH];
    if (InstGetTempEntry(n, entry, MAX_PATH) <= 0) break;
    if (strcmp(entry, system) == 0) hasSystem = true;
    candidates.push_back(WithoutTrailingSeparators(entry));
  }
  if (!hasSystem && system[0]) {
    InstSetTempEntry(n, system);
    candidates.push_back(WithoutTrailingSeparators(system));
  }
  std::string name = Template();
  for (const std::string& c : candidates) {
    if (c.empty()) continue;
    TempFolder f{};
    if (FileCombine(f.path, c.c_str(), name.c_str())) f.nameOffset = uint32_t(strlen(f.path) - 8);
    for (const TempFolder& earlier : g_temp.folders)
      if (strcmp(earlier.path, f.path) == 0) f.path[0] = 0;
    g_temp.folders.push_back(f);
  }
}

// Drops the folders that cannot be written or made, and rewrites the settings entries when any
// went.
void PruneFolders() {
  auto& folders = g_temp.folders;
  size_t oldCount = folders.size();
  for (size_t i = 0; i < folders.size();) {
    std::string path = folders[i].path;
    bool keep =
        !path.empty() && (PathWritable(path) || CreateDirectoryA(FolderOf(path).c_str(), nullptr));
    if (keep)
      ++i;
    else
      folders.erase(folders.begin() + long(i));
  }
  if (folders.size() == oldCount) return;
  for (size_t k = 0; k < folders.size(); ++k)
    InstSetTempEntry(int(k), FolderOf(folders[k].path).c_str());
  for (size_t k = folders.size(); k < oldCount; ++k) InstSetTempEntry(int(k), nullptr);
}

void FreeTables() {
  for (uint32_t i = 0; i < g_temp.count; ++i)
    if (g_temp.blocks[i].kind == TEMP_KIND_NAMED) MemFree(g_temp.blocks[i].name.fileName);
  MemFree(g_temp.blocks);
  g_temp.blocks = nullptr;
  g_temp.count = g_temp.capacity = 0;
  g_temp.folders.clear();
}

}  // namespace

TempLock::TempLock() {
  std::call_once(g_lockMade, [] { InitializeCriticalSection(&g_lock); });
  EnterCriticalSection(&g_lock);
}

TempLock::~TempLock() { LeaveCriticalSection(&g_lock); }

bool TempRunning() { return g_temp.starts > 0; }

int TempStorageStartup() {
  TempLock lock;
  TempState& s = g_temp;
  if (s.starts > 0) {
    ++s.starts;
    return 1;
  }
  if (!mmioInstallIOProcA(TEMP_PROC_CODE, TempIoProc, MMIO_INSTALLPROC | MMIO_GLOBALPROC)) return 0;
  // The instance number: how many programs had the manager running when this one started.
  s.semaphore = CreateSemaphoreA(nullptr, 1, SEMAPHORE_MAX, SEMAPHORE_NAME);
  if (!s.semaphore) {
    mmioInstallIOProcA(TEMP_PROC_CODE, TempIoProc, MMIO_REMOVEPROC);
    return 0;
  }
  s.instance = 0;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    LONG previous = 0;
    if (ReleaseSemaphore(s.semaphore, 1, &previous)) s.instance = previous;
  }
  s.starts = 1;
  CollectFolders();
  // The value is 1 only between a completed stop and the next start.
  if (InstGetTempValue() != 0) InstSetTempValue(0);
  PruneFolders();
  s.blocks = static_cast<TempBlock*>(MemAlloc(sizeof(TempBlock)));
  s.capacity = s.blocks ? 1 : 0;
  s.count = 0;
  s.lastProbe = 0;
  if (s.folders.empty() || !s.blocks) {
    TempStorageShutdown();
    return 0;
  }
  return 1;
}

void TempStorageShutdown() {
  HANDLE semaphore;
  {
    TempLock lock;
    TempState& s = g_temp;
    if (s.starts == 0 || --s.starts > 0) return;
    FreeTables();
    mmioInstallIOProcA(TEMP_PROC_CODE, TempIoProc, MMIO_REMOVEPROC);
    InstSetTempValue(1);
    semaphore = s.semaphore;
    s.semaphore = 0;
  }
  WaitForSingleObject(semaphore, 0);
  CloseHandle(semaphore);
}

uint32_t TempInstanceNumber() { return uint32_t(g_temp.instance); }

int TempFindBlock(uint32_t id) {
  TempState& s = g_temp;
  if (s.count == 0) return -1;
  int low = 0, high = int(s.count) - 1;
  int probe = s.lastProbe < s.count ? int(s.lastProbe) : high / 2;
  while (low <= high) {
    s.lastProbe = uint32_t(probe);
    uint32_t at = s.blocks[probe].id;
    if (at == id) return probe;
    if (id < at)
      high = probe - 1;
    else
      low = probe + 1;
    probe = low + (high - low) / 2;
  }
  return -1;
}

TempBlock* TempBlockAt(int position) { return &g_temp.blocks[position]; }

uint32_t TempFolderCount() { return uint32_t(g_temp.folders.size()); }

const TempFolder* TempFolderAt(uint32_t index) {
  return index < g_temp.folders.size() ? &g_temp.folders[index] : nullptr;
}

std::string TempBlockFilePath(uint32_t folder, const char chars[4]) {
  const TempFolder* f = TempFolderAt(folder);
  if (!f || !f->path[0]) return {};
  std::string path = f->path;
  path.replace(f->nameOffset, 4, chars, 4);
  return path;
}

uint64_t TempFolderFreeSpace(LPCSTR path) {
  TempLock lock;
  if (!path) return 0;
  std::string folder = FolderOf(path);
  uint64_t free = DiskFreeSpace(folder.c_str(), nullptr);
  if (free == 0) return 0;
  if (PathWritable(folder + Template())) return free;
  if (CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
    return free;
  return 0;
}

namespace {

// Makes room for one more record; false, with the table unchanged, when memory runs out.
bool TempTableGrow() {
  TempState& s = g_temp;
  if (s.count < s.capacity) return true;
  auto* grown = static_cast<TempBlock*>(MemRealloc(s.blocks, sizeof(TempBlock) * (s.count + 1)));
  if (!grown) return false;
  s.blocks = grown;
  s.capacity = s.count + 1;
  return true;
}

}  // namespace

int TempBlockNew(uint8_t kind, uint8_t window) {
  TempState& s = g_temp;
  if (!TempRunning() || !s.blocks || s.count >= TEMP_MAX_BLOCKS || !TempTableGrow()) return -1;
  // The smallest free id: the first place where the ids stop counting up from 1.
  uint32_t i = 0;
  while (i < s.count && s.blocks[i].id == i + 1) ++i;
  memmove(&s.blocks[i + 1], &s.blocks[i], sizeof(TempBlock) * (s.count - i));
  TempBlock& b = s.blocks[i];
  b = TempBlock{};
  b.id = i + 1;
  b.refs = 1;
  b.kind = kind;
  b.window = window;
  ++s.count;
  return int(i);
}

int TempBlockRelease(int position) {
  TempState& s = g_temp;
  TempBlock& b = s.blocks[position];
  if (b.refs == 0) return 0;
  if (--b.refs > 0) return 1;
  int answer = 1;
  if (b.kind == TEMP_KIND_FILE && !b.window) {
    std::string path = TempBlockFilePath(b.folder, b.name.chars);
    if (!path.empty()) answer = mmioOpenA(path.c_str(), nullptr, MMIO_DELETE) != 0;
  } else if (b.kind == TEMP_KIND_NAMED) {
    MemFree(b.name.fileName);
  }
  memmove(&s.blocks[position], &s.blocks[position + 1],
          sizeof(TempBlock) * (s.count - uint32_t(position) - 1));
  --s.count;
  if (s.count > 0) {
    auto* shrunk = static_cast<TempBlock*>(MemRealloc(s.blocks, sizeof(TempBlock) * s.count));
    if (!shrunk) return 0;
    s.blocks = shrunk;
    s.capacity = s.count;
  }
  return answer;
}
