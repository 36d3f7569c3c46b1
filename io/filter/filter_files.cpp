// Opening a request's input: the named file opened for shared reading and mapped read-only as a
// whole, an open file handle mapped the same way, or a global memory block locked; and
// releasing what was opened.
#include "io/filter/filter_files.h"

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/kernel/filemap.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"

namespace {

// The request's field holds no file size of 4 GiB or more.
constexpr int64_t MAX_INPUT_BYTES = int64_t{0xFFFFFFFF};

// The size of an open file; -1 when it cannot be read or does not fit.
int64_t SizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(file, zero, &size, FILE_END)) return -1;
  SetFilePointerEx(file, zero, nullptr, FILE_BEGIN);
  return size.QuadPart <= MAX_INPUT_BYTES ? int64_t(size.QuadPart) : -1;
}

// A read-only view of the whole file; null when the mapping or the view fails (`viewError`
// tells which).
const void* MapWhole(HANDLE file, uint32_t* error, uint32_t viewError) {
  const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == 0) {
    *error = FLT_ERR_MAP;
    return nullptr;
  }
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  CloseHandle(mapping);
  if (view == nullptr) *error = viewError;
  return view;
}

}  // namespace

int FltOpenInput(FilterRequest* request) {
  uint32_t error = 0;
  if (request->fileName != nullptr) {
    const HANDLE file = CreateFileA(request->fileName, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE || file == 0) {
      request->errorCode = GetLastError() == ERROR_SHARING_VIOLATION ? FLT_ERR_SHARING : FLT_ERR_OPEN;
      return 0;
    }
    const int64_t size = SizeOf(file);
    const void* view = size < 0 ? nullptr : MapWhole(file, &error, FLT_ERR_MAP);
    if (view == nullptr) {
      CloseHandle(file);
      request->fileHandle = 0;
      request->errorCode = FLT_ERR_MAP;
      return 0;
    }
    request->fileHandle = file;
    request->fileSize = uint32_t(size);
    request->view = view;
    return 1;
  }
  // A memory block, or an open file when asked for or when the handle is none.
  if (!(request->flags & FRQ_BY_HANDLE)) {
    if (const void* block = GlobalLock(request->fileHandle)) {
      const SIZE_T size = GlobalSize(request->fileHandle);
      if (size > SIZE_T(MAX_INPUT_BYTES)) {
        GlobalUnlock(request->fileHandle);
        request->errorCode = FLT_ERR_MAP;
        return 0;
      }
      request->view = block;
      request->fileSize = uint32_t(size);
      return 1;
    }
  }
  const int64_t size = SizeOf(request->fileHandle);
  if (size <= 0) {
    request->errorCode = FLT_ERR_MAP;
    return 0;
  }
  const void* view = MapWhole(request->fileHandle, &error, FLT_ERR_MEMORY);
  if (view == nullptr) {
    request->errorCode = error;
    return 0;
  }
  request->view = view;
  request->fileSize = uint32_t(size);
  return 1;
}

bool FltInputStillWhole(const FilterRequest* request) {
  if (request->fileName == nullptr || request->view == nullptr || request->fileHandle == 0) return true;
  LARGE_INTEGER size{};
  return GetFileSizeEx(request->fileHandle, &size) && size.QuadPart >= int64_t{request->fileSize};
}

void FltReleaseView(FilterRequest* request) {
  if (request->view == nullptr) return;
  const bool block = request->fileName == nullptr && !(request->flags & FRQ_BY_HANDLE) &&
                     GlobalHandle(request->view) == request->fileHandle;
  if (block) {
    GlobalUnlock(request->fileHandle);
  } else {
    UnmapViewOfFile(request->view);
  }
  request->view = nullptr;
}

void FltCloseInput(FilterRequest* request) {
  FltReleaseView(request);
  if (request->fileName != nullptr && request->fileHandle != 0) {
    CloseHandle(request->fileHandle);
    request->fileHandle = 0;
  }
}
