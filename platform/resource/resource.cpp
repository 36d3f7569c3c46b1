#include "platform/resource/resource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/base/codepage.h"
#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/resource/module_file.h"

// A module is a handle of kind HK_RESOURCE; each of its resources, once found, a handle of
// kind HK_RESDATA that serves as both its HRSRC and the HGLOBAL that LoadResource gives.

namespace {

constexpr uint64_t MODULE_MAX_BYTES = uint64_t{1} << 30;

struct Module;

struct Item {
  Module* module;
  const ResEntry* entry;
};

struct Module {
  ResModuleFile file;
  std::vector<Item> items;      // one per directory entry
  std::vector<HRSRC> handles;   // issued on first find, 0 before
  std::mutex lock;
};

// Null with ERROR_INVALID_HANDLE for a handle that is no open module.
Module* ModuleOf(HMODULE module) {
  return static_cast<Module*>(HandleGet(module, HK_RESOURCE));
}

// The directory entry of a module's resource, and the module; null with the error set when
// the module or the resource is not there.
const ResEntry* EntryOf(HMODULE module, UINT type, UINT id, Module** owner) {
  Module* m = ModuleOf(module);
  *owner = m;
  if (m == nullptr) return nullptr;
  const ResEntry* entry = ResModuleFileFind(m->file, type, id);
  if (entry == nullptr) SetLastError(ERROR_FILE_NOT_FOUND);
  return entry;
}

const Item* ItemOf(HMODULE module, HANDLE resource) {
  Module* m = ModuleOf(module);
  const Item* item = static_cast<const Item*>(HandleGet(resource, HK_RESDATA));
  if (m == nullptr || item == nullptr || item->module != m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return item;
}

// The open modules, for finding the resource that holds a pointer.
std::mutex g_openLock;
std::vector<Module*> g_open;

HMODULE Register(std::vector<uint8_t> bytes) {
  auto* m = new Module;
  if (!ResModuleFileParse(std::move(bytes), &m->file)) {
    delete m;
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return 0;
  }
  m->items.reserve(m->file.entries.size());
  for (const ResEntry& e : m->file.entries) m->items.push_back({m, &e});
  m->handles.assign(m->file.entries.size(), 0);
  const HMODULE handle = HandleAlloc(HK_RESOURCE, m);
  if (handle == 0) {
    delete m;
    return 0;
  }
  std::lock_guard<std::mutex> hold(g_openLock);
  g_open.push_back(m);
  return handle;
}

bool ReadWholeFile(LPCSTR path, std::vector<uint8_t>* out) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer; only a regular file is read.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    SetLastErrorFromErrno();
  } else if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > MODULE_MAX_BYTES) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    ok = false;
  }
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (ok && done < out->size()) {
      const ssize_t n = read(fd, out->data() + done, out->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        SetLastErrorFromErrno();
        ok = false;
      } else if (n == 0) {
        // A file that shrank while being read is as damaged as a short one.
        SetLastError(ERROR_BAD_EXE_FORMAT);
        ok = false;
      } else {
        done += static_cast<size_t>(n);
      }
    }
  }
  close(fd);
  return ok;
}

}  // namespace

HMODULE ResModuleOpen(LPCSTR path) {
  std::vector<uint8_t> bytes;
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!ReadWholeFile(path, &bytes)) return 0;
  return Register(std::move(bytes));
}

HMODULE ResModuleOpenMemory(LPCVOID data, SIZE_T bytes) {
  if (data == nullptr && bytes != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  return Register(std::vector<uint8_t>(p, p + bytes));
}

BOOL ResModuleClose(HMODULE module) {
  auto* m = static_cast<Module*>(HandleFree(module, HK_RESOURCE));
  if (m == nullptr) return FALSE;
  {
    std::lock_guard<std::mutex> hold(g_openLock);
    std::erase(g_open, m);
  }
  for (HRSRC h : m->handles) {
    if (h != 0) HandleFree(h, HK_RESDATA);
  }
  delete m;
  return TRUE;
}

HRSRC FindResourceA(HMODULE module, UINT id, UINT type) {
  Module* m;
  const ResEntry* entry = EntryOf(module, type, id, &m);
  if (entry == nullptr) return 0;
  const size_t index = static_cast<size_t>(entry - m->file.entries.data());
  std::lock_guard<std::mutex> hold(m->lock);
  if (m->handles[index] == 0) m->handles[index] = HandleAlloc(HK_RESDATA, &m->items[index]);
  return m->handles[index];
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  return ItemOf(module, resource) ? resource : 0;
}

LPCVOID LockResource(HGLOBAL data) {
  const Item* item = static_cast<const Item*>(HandleGet(data, HK_RESDATA));
  if (item == nullptr) return nullptr;
  return item->module->file.bytes.data() + item->entry->offset;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const Item* item = ItemOf(module, resource);
  return item ? item->entry->size : 0;
}

int LoadStringA(HMODULE module, UINT id, LPSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax <= 0) return 0;
  buffer[0] = 0;
  Module* m;
  const ResEntry* entry = EntryOf(module, RT_STRING, id, &m);
  if (entry == nullptr) return 0;
  // The stored text ends with its terminator, so the cut never reads past it.
  const char* text = reinterpret_cast<const char*>(m->file.bytes.data() + entry->offset);
  const int length = CharCutLength(text, bufferMax - 1);
  std::memcpy(buffer, text, static_cast<size_t>(length));
  buffer[length] = 0;
  return length;
}

BOOL ResDataExtent(LPCVOID data, DWORD* bytesLeft) {
  const auto* p = static_cast<const uint8_t*>(data);
  std::lock_guard<std::mutex> hold(g_openLock);
  for (const Module* m : g_open) {
    const uint8_t* base = m->file.bytes.data();
    if (p < base || p >= base + m->file.bytes.size()) continue;
    // The tightest resource there: an empty one that starts at the pointer holds nothing.
    const auto at = static_cast<uint64_t>(p - base);
    uint64_t left = 0;
    bool found = false;
    for (const ResEntry& e : m->file.entries) {
      const uint64_t end = uint64_t{e.offset} + e.size;
      if (at < e.offset || (at >= end && !(e.size == 0 && at == e.offset))) continue;
      left = found ? std::min(left, end - at) : end - at;
      found = true;
    }
    if (bytesLeft) *bytesLeft = DWORD(left);
    return TRUE;
  }
  if (bytesLeft) *bytesLeft = 0;
  return FALSE;
}
