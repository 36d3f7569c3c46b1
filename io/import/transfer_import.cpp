/*
 * Feeds the filter layer from a file object: a plain CFile lends its open handle, and any other
 * kind is copied whole into a global memory block first. Both importers run the same way: a zeroed
 * request is filled, the import runs on it, and the request's blocks are freed before the memory
 * block.
 */
#include "io/import/transfer_import.h"

#include <algorithm>
#include <cstdint>

#include "foundation/report.h"
#include "framework/core/exceptions.h"
#include "framework/core/file.h"
#include "io/filter/filter_request.h"
#include "io/import/import_run.h"
#include "platform/kernel/memory.h"

namespace {

// The largest piece asked of the file object at once.
constexpr UINT READ_PIECE = 1u << 30;

// Every byte of the object from its start into the locked block; false on a short read or a
// failing object.
bool ReadWhole(CFile* file, uint8_t* block, ULONGLONG length) {
  try {
    file->SeekToBegin();
    for (ULONGLONG done = 0; done < length;) {
      // Read takes a 32-bit count, so a longer object comes in pieces: 2.5 GiB is read as 1, 1 and
      // 0.5 GiB.
      const UINT piece = UINT(std::min<ULONGLONG>(length - done, READ_PIECE));
      if (file->Read(block + done, piece) != piece) return false;
      done += piece;
    }
    return true;
  } catch (const CException&) {
    return false;
  }
}

// A request for the transfer, run by `read` and freed again with the block it needed.
template <typename Read>
auto RunOnTransfer(CFile* file, const char* dataName, Read read) -> decltype(read(static_cast<FilterRequest*>(nullptr))) {
  FilterRequest request = {};
  request.size = sizeof request;
  request.tempFileName = const_cast<char*>(dataName);
  HGLOBAL block = 0;
  // A failed fill has already freed its own block and left `block` at 0, so nothing remains to be
  // freed here.
  if (!ImportRequestFromTransfer(&request, file, &block)) return nullptr;
  auto result = read(&request);
  FreeRequestBlocks(&request);
  if (block) GlobalFree(block);
  return result;
}

}  // namespace

bool ImportRequestFromTransfer(FilterRequest* request, CFile* file, HGLOBAL* blockOut) {
  *blockOut = 0;
  // The class must match exactly. An object of a derived class goes the copying way, since its
  // data need not stand behind m_hFile.
  if (file->GetRuntimeClass() == RUNTIME_CLASS(CFile)) {
    request->fileHandle = file->m_hFile;
    request->flags |= FRQ_BY_HANDLE;
    return true;
  }
  ULONGLONG length = 0;
  try {
    length = file->GetLength();
  } catch (const CException&) {
    length = 0;
  }
  // At least one byte is asked for, because a movable block of size 0 cannot be locked and an
  // empty object would then look like a lack of memory.
  HGLOBAL block = length <= SIZE_MAX ? GlobalAlloc(GHND, SIZE_T(std::max<ULONGLONG>(length, 1))) : 0;
  auto* bytes = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  const bool read = bytes && ReadWhole(file, bytes, length);
  if (bytes) GlobalUnlock(block);
  if (!read) {
    if (block) GlobalFree(block);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return false;
  }
  request->fileHandle = block;
  *blockOut = block;
  return true;
}

DocRecord* ImportFromData(CFile* file, const char* dataName, int progressMode) {
  return RunOnTransfer(file, dataName,
                       [&](FilterRequest* r) { return ImportRun(nullptr, r, progressMode, 0); });
}

ObjectNode* ImportObjectsFromData(CFile* file, ToneCurveSet** curvesOut, int progressMode) {
  return RunOnTransfer(file, nullptr,
                       [&](FilterRequest* r) { return ImportObjectsRun(nullptr, r, curvesOut, progressMode); });
}
