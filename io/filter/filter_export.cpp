// Writing a file: the module's capabilities, one image per export, and the end, which puts a
// named file in place only once every step succeeded. A save by name is written to a new file
// beside the target and renamed over it at the end, so a failed save never touches the old
// file.
#include <cstdio>
#include <cstring>

#include "foundation/memory/memory.h"
#include "io/filter/filter_calls.h"
#include "io/filter/filter_state.h"
#include "io/filter/filter_text.h"
#include "io/filter/format_entry.h"
#include "io/filter/raster_options.h"
#include "io/filter/request_callbacks.h"
#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/base/paths.h"
#include "platform/kernel/filemap.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"

namespace {

constexpr char NEW_FILE_PREFIX[] = "~lm";
constexpr int NEW_FILE_TRIES = 16;
constexpr int64_t IMAGE_HEADER_BYTES = 140;

// The writable format of the request's id, or of its file's extension (which then becomes its
// id); false with the code.
bool WritableFormat(FilterManager* m, FilterRequest* request, LocatedFormat* format) {
  if (request->formatId == 0) {
    request->formatId = request->fileName ? m->FormatFromExtension(request->fileName) : 0;
    if (request->formatId == 0) {
      request->errorCode = FLT_ERR_NO_FORMAT;
      return false;
    }
  }
  if (!m->IsKnownFormat(request->formatId) || !FltLocate(request->formatId, format) ||
      !(format->entry->flags & FMT_WRITABLE)) {
    request->errorCode = FLT_ERR_MODULE;
    return false;
  }
  return true;
}

// Closes the output of a failed save and removes the new file.
void DiscardOutput(FilterRequest* request) {
  FilterStateRecord* record = FltStateRecord(request);
  if (record == nullptr || record->newPath == nullptr) return;
  if (request->fileHandle) CloseHandle(request->fileHandle);
  request->fileHandle = 0;
  DeleteFileA(record->newPath);
  MemFree(record->newPath);
  record->newPath = nullptr;
}

// New files that a save killed half-way left in `folder`: a save holds its new file open
// unshared (which locks it) while it writes, so one that opens unshared has no owner left and
// goes.
void RemoveLeftovers(const char* folder) {
  char pattern[MAX_PATH];
  if (std::snprintf(pattern, sizeof pattern, "%s/%s????.tmp", folder, NEW_FILE_PREFIX) >=
      (int)sizeof pattern)
    return;
  WIN32_FIND_DATAA found;
  const HANDLE find = FindFirstFileA(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    char path[MAX_PATH];
    if (std::snprintf(path, sizeof path, "%s/%s", folder, found.cFileName) >= (int)sizeof path)
      continue;
    const HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, 0);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

// The new file beside the target, open for writing, unshared.
bool CreateBeside(FilterRequest* request, FilterStateRecord* record) {
  char folder[MAX_PATH], name[MAX_PATH];
  const char* path = request->fileName;
  const size_t folderLength = size_t(PathFileName(path) - path);
  if (folderLength >= MAX_PATH) return false;
  std::memcpy(folder, path, folderLength);
  folder[folderLength] = 0;
  if (folderLength == 0) std::strcpy(folder, ".");
  // A read-only old file is not replaced, as it could not be opened for writing.
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  RemoveLeftovers(folder);
  // Between the name's reservation and the open another save's sweep may hold the new file,
  // unlocked as yet, and remove it: then it is that save's, and this one takes another name.
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int tries = 0; tries < NEW_FILE_TRIES && file == INVALID_HANDLE_VALUE; ++tries) {
    if (GetTempFileNameA(folder, NEW_FILE_PREFIX, 0, name) == 0) return false;
    file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_SHARING_VIOLATION) break;
  }
  record->newPath = FltCopyText(name);
  record->targetPath = FltCopyText(path);
  if (record->newPath == nullptr || record->targetPath == nullptr || file == INVALID_HANDLE_VALUE) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    DeleteFileA(name);
    MemFree(record->newPath);
    record->newPath = nullptr;
    return false;
  }
  request->fileHandle = file;
  return true;
}

// Maps the temporary image file of an area export for the area row reader.
uint32_t MapAreaImage(FilterRequest* request, FilterStateRecord* record) {
  const HANDLE file = request->tempFileName
                          ? CreateFileA(request->tempFileName, GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0)
                          : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) return 0;
  LARGE_INTEGER size{};
  const bool sized = GetFileSizeEx(file, &size) && size.QuadPart > IMAGE_HEADER_BYTES;
  const HANDLE mapping = sized ? CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr) : 0;
  CloseHandle(file);
  if (mapping == 0) return FLT_ERR_MAP;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  CloseHandle(mapping);
  if (view == nullptr) return FLT_ERR_MEMORY;
  record->areaView = view;
  record->areaBytes = size.QuadPart;
  request->resultImage =
      reinterpret_cast<ImageHeader*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(view)) +
                                     IMAGE_HEADER_BYTES);
  request->rowSource = FltRowSourceArea;
  return 0;
}

void UnmapAreaImage(FilterRequest* request) {
  FilterStateRecord* record = FltStateRecord(request);
  if (record == nullptr || record->areaView == nullptr) return;
  UnmapViewOfFile(record->areaView);
  record->areaView = nullptr;
  request->resultImage = nullptr;
}

}  // namespace

int FilterManager::WriteBegin(FilterRequest* request) {
  request->errorCode = 0;
  FltSetServiceFields(request);
  if (request->formatId == 0 || !IsKnownFormat(request->formatId)) {
    request->errorCode = FLT_ERR_NO_FORMAT;
    return 0;
  }
  LocatedFormat format;
  if (!WritableFormat(this, request, &format)) return 0;
  return FltCallFormat(request, format, FLT_SEL_WRITE_BEGIN);
}

int FilterManager::PrepareOutputs(FilterRequest* request) {
  FilterStateRecord* record = FltStateRecord(request);
  if (request->fileName != nullptr && request->fileHandle == 0 && !CreateBeside(request, record)) {
    request->errorCode = FLT_ERR_OPEN;
    return 0;
  }
  if (request->flags & FRQ_AREA) {
    if (const uint32_t error = MapAreaImage(request, record)) {
      request->errorCode = error;
      DiscardOutput(request);
      return 0;
    }
  }
  if (request->flags & FRQ_AUX_FILE) {
    request->auxHandle = request->auxFileName
                             ? CreateFileA(request->auxFileName, GENERIC_READ, FILE_SHARE_READ,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0)
                             : INVALID_HANDLE_VALUE;
    if (request->auxHandle == INVALID_HANDLE_VALUE) {
      request->auxHandle = 0;
      request->errorCode = FLT_ERR_MAP;
      UnmapAreaImage(request);
      DiscardOutput(request);
      return 0;
    }
  }
  return 1;
}

int FilterManager::Export(FilterRequest* request) {
  request->errorCode = 0;
  FltSetServiceFields(request);
  FltSetCodecFields(request);
  request->rowSource = FltRowSourceImage;
  request->output.write = FltOutputWrite;
  request->seek = FltOutputSeek;
  LocatedFormat format;
  if (!WritableFormat(this, request, &format)) return 0;
  // Drawings rendered for the format come with the rendering pipeline; a stream export needs
  // its target object.
  const bool drawn = (request->flags & (FRQ_WRITE_DRAWING | FRQ_WRITE_RENDERED)) &&
                     request->formatId != FMT_ID_EPS_SCAN && request->formatId != FMT_ID_PS_RENDERED;
  const bool noTarget = (request->flags & FRQ_BY_HANDLE) && FltExportTarget(request) == nullptr;
  if (drawn || noTarget) {
    request->errorCode = FLT_ERR_NO_FORMAT;
    return 0;
  }
  if (!FltMakeState(request)) {
    request->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  if (!PrepareOutputs(request)) {
    FltStateRecord(request)->exportFailed = 1;
    return 0;
  }
  if (FltCallFormat(request, format, FLT_SEL_WRITE)) return 1;
  if (request->errorCode == 0) request->errorCode = FLT_ERR_WRITE;
  FltStateRecord(request)->exportFailed = 1;
  DiscardOutput(request);
  return 0;
}

int FilterManager::WriteEnd(FilterRequest* request) {
  const FilterStateRecord* record = FltStateRecord(request);
  const bool failed = record && record->exportFailed;
  // An earlier failure keeps its code and text through the module's end.
  const uint32_t keptCode = failed ? request->errorCode : 0;
  char* keptText = failed ? request->errorText : nullptr;
  if (failed) request->errorText = nullptr;
  request->errorCode = 0;
  FltSetServiceFields(request);
  int result = 0;
  LocatedFormat format;
  if (request->formatId == 0 || !IsKnownFormat(request->formatId) ||
      !FltLocate(request->formatId, &format)) {
    request->errorCode = FLT_ERR_NO_FORMAT;
  } else {
    result = FltCallFormat(request, format, FLT_SEL_WRITE_END);
    if (!result && request->errorCode == 0) request->errorCode = FLT_ERR_WRITE;
  }
  if (failed) {
    MemFree(request->errorText);
    request->errorText = keptText;
    request->errorCode = keptCode;
    result = 0;
  }
  UnmapAreaImage(request);
  if (request->auxHandle) CloseHandle(request->auxHandle);
  request->auxHandle = 0;
  FilterStateRecord* state = FltStateRecord(request);
  if (state && state->newPath) {
    const bool flushed = result && FlushFileBuffers(request->fileHandle);
    // Moved into place while still held: once closed, a save beside this one would take it for
    // a killed save's leftover and remove it.
    const bool moved =
        flushed && FileReplace(state->newPath, state->targetPath);
    CloseHandle(request->fileHandle);
    request->fileHandle = 0;
    if (moved) {
      MemFree(state->newPath);
      state->newPath = nullptr;
    } else {
      if (result) request->errorCode = FLT_ERR_WRITE;
      result = 0;
      DiscardOutput(request);
    }
  } else if (request->fileName != nullptr && request->fileHandle) {
    CloseHandle(request->fileHandle);
    request->fileHandle = 0;
  }
  FltFreeState(request);
  return result;
}

int FilterManager::ExportOptions(FilterRequest* request) {
  LocatedFormat format;
  if (!FltBeginOptions(request, &format)) return 0;
  if (!FltMakeState(request)) {
    request->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  const int rasterised = FltRasterExportStep(request, format.entry);
  if (rasterised == 0) return 0;
  if (rasterised == 2 && request->drawing == nullptr)
    MakeRasterTarget(request, request->state->grey, request->state->dither,
                     request->state->smoothing);
  if (request->drawingTable == nullptr) FltLendDrawingTable(request, drawingTable);
  return FltCallFormat(request, format, FLT_SEL_EXPORT_OPTIONS);
}
