/*
 * Builds Win32-style file mappings on mmap. A mapping object carries its own duplicate descriptor,
 * the permission to write and a size fixed at creation; MapViewOfFile cuts views from it and
 * records each by address in one locked table. Unmapping and flushing work from that table and
 * never touch the mapping object, so a view stays usable after its mapping handle is closed.
 */
#include "platform/kernel/filemap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"

namespace {

// A multiple of the usual host page sizes, so an offset that passes this test also suits mmap.
constexpr uint64_t GRANULARITY = 65536;

struct Mapping {
  int fd;  // a copy of the file's descriptor, so the mapping outlives the file's handle
  bool writable;
  uint64_t size;
};

// Guards g_views. The length is kept because munmap needs it and FlushViewOfFile derives a view's
// end from it.
std::mutex g_viewLock;
std::map<uintptr_t, size_t> g_views;  // view address -> mapped length

BOOL CloseMapping(void* object) {
  Mapping* mapping = (Mapping*)object;
  close(mapping->fd);
  delete mapping;
  return TRUE;
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD sizeHigh,
                          DWORD sizeLow, LPCSTR name) {
  static std::once_flag once;
  std::call_once(once, [] { HandleSetCloser(HK_MAPPING, CloseMapping); });
  if (name && *name) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  if (protect != PAGE_READONLY && protect != PAGE_READWRITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int fd = FileDescriptorOf(file);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    SetLastErrorFromErrno();
    return 0;
  }
  // sizeHigh 1 with sizeLow 0 asks for 4 GB. Both zero take the file's present size, and an empty
  // file then leaves nothing that mmap could map.
  uint64_t size = ((uint64_t)sizeHigh << 32) | sizeLow;
  if (size == 0) size = (uint64_t)st.st_size;
  if (size == 0) {
    SetLastError(ERROR_FILE_INVALID);
    return 0;
  }
  bool writable = protect == PAGE_READWRITE;
  if (size > (uint64_t)st.st_size) {
    // Only a read-write mapping may grow its file.
    if (!writable || ftruncate(fd, (off_t)size) != 0) {
      SetLastError(writable ? LastErrorFromErrno(errno) : ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  // The duplicate shares the open file description, so the sharing markers that CreateFileA placed
  // also stay held until the mapping is closed.
  int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    SetLastErrorFromErrno();
    return 0;
  }
  Mapping* mapping = new Mapping{copy, writable, size};
  HANDLE handle = HandleAlloc(HK_MAPPING, mapping);
  if (!handle) CloseMapping(mapping);
  return handle;
}

LPVOID MapViewOfFile(HANDLE handle, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  Mapping* mapping = (Mapping*)HandleGet(handle, HK_MAPPING);
  if (!mapping) return nullptr;
  uint64_t offset = ((uint64_t)offsetHigh << 32) | offsetLow;
  bool write = (access & FILE_MAP_WRITE) || access == FILE_MAP_ALL_ACCESS;
  // Requiring offset below size keeps the subtractions that follow from wrapping round.
  if (offset % GRANULARITY || offset >= mapping->size || (write && !mapping->writable)) {
    SetLastError(write && !mapping->writable ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // With size 200000 and offset 65536, a request for 0 bytes maps the remaining 134464.
  uint64_t length = bytes ? bytes : mapping->size - offset;
  if (length > mapping->size - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int protection = PROT_READ | (write ? PROT_WRITE : 0);
  // FILE_MAP_ALL_ACCESS contains the copy bit as well; the write test keeps such a view shared.
  int flags = (access & FILE_MAP_COPY) && !write ? MAP_PRIVATE : MAP_SHARED;
  void* view = mmap(nullptr, length, protection, flags, mapping->fd, (off_t)offset);
  if (view == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(g_viewLock);
  g_views[(uintptr_t)view] = length;
  return view;
}

BOOL UnmapViewOfFile(LPCVOID address) {
  std::lock_guard<std::mutex> guard(g_viewLock);
  // Only the exact address that MapViewOfFile returned is accepted, not one inside the view.
  auto it = g_views.find((uintptr_t)address);
  if (it == g_views.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  munmap((void*)it->first, it->second);
  g_views.erase(it);
  return TRUE;
}

BOOL FlushViewOfFile(LPCVOID address, SIZE_T bytes) {
  std::lock_guard<std::mutex> guard(g_viewLock);
  // Finds the last view starting at or below the address: the first one above it, then one step
  // back. At begin(), no view starts low enough.
  auto it = g_views.upper_bound((uintptr_t)address);
  if (it == g_views.begin()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  --it;
  uintptr_t start = (uintptr_t)address, end = it->first + it->second;
  if (start >= end) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // msync wants a page-aligned start, so with 4 KB pages 0x10800 is rounded down to 0x10000. The
  // end is held to the view's own end.
  uintptr_t page = start & ~(uintptr_t)(sysconf(_SC_PAGESIZE) - 1);
  uintptr_t stop = bytes && start + bytes < end ? start + bytes : end;
  return msync((void*)page, stop - page, MS_SYNC) == 0;
}
