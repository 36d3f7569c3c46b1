// Reading pages of a begun request, and ending it.
#include <algorithm>
#include <cstring>

#include "io/filter/filter_api.h"
#include "io/filter/filter_calls.h"
#include "io/filter/filter_files.h"
#include "io/filter/filter_state.h"
#include "io/filter/raster_options.h"
#include "io/filter/request_callbacks.h"
#include "platform/base/handles.h"
#include "platform/kernel/filemap.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "raster/image.h"

namespace {

// GetTempFileNameA uses no more than three characters of a prefix.
constexpr char TEMP_PREFIX[] = "lmf";
// Stands before the image in an area store. The export side skips the same number of bytes to find
// the image, so its constant must stay equal to this one.
constexpr int64_t IMAGE_HEADER_BYTES = 140;

// Creates the file `name` for reading and writing, unshared, replacing an old one.
HANDLE CreateScratch(const char* name) {
  const HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, 0);
  // Failure becomes 0 because the callers test the handle fields of a request against 0.
  return file == INVALID_HANDLE_VALUE ? 0 : file;
}

// The temporary image store of an area read: the caller's file, or a new unique one.
bool CreateAreaStore(FilterRequest* request) {
  char name[MAX_PATH];
  const char* path = request->tempFileName;
  if (path == nullptr) {
    char folder[MAX_PATH];
    // With a unique number of 0, GetTempFileNameA also creates the file, which reserves the name.
    // CreateScratch then opens that file again, unshared.
    if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, TEMP_PREFIX, 0, name) == 0)
      return false;
    path = name;
  }
  request->tempHandle = CreateScratch(path);
  return request->tempHandle != 0;
}

// The store of an import to temporary storage whose file the caller prepared: the file grown
// by the store's size and, when it was empty, mapped for the sink.
bool MapCallerStore(FilterRequest* request, int64_t bytes) {
  LARGE_INTEGER distance{}, position{};
  distance.QuadPart = bytes;
  // Moving from the end by `bytes` gives the old size plus `bytes`, which shows whether the file
  // was empty. With 1000 bytes wanted, an empty file gives 1000 and goes on to be mapped; one of
  // 200 bytes gives 1200 and returns below without a view.
  if (!SetFilePointerEx(request->tempHandle, distance, &position, FILE_END)) {
    request->errorCode = FLT_ERR_MAP;
    return false;
  }
  if (position.QuadPart != bytes) return true;
  // The pointer move alone does not lengthen the file, and an empty file cannot be mapped with a
  // size of 0, which stands for the file's own size.
  if (!SetEndOfFile(request->tempHandle)) {
    request->errorCode = FLT_ERR_MAP;
    return false;
  }
  const HANDLE mapping = CreateFileMappingA(request->tempHandle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == 0) {
    request->errorCode = FLT_ERR_MAP;
    return false;
  }
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  CloseHandle(mapping);
  if (view == nullptr) {
    CloseHandle(request->tempHandle);
    // Zeroed so that the clean-up in PrepareImportTarget does not close the handle a second time.
    request->tempHandle = 0;
    request->errorCode = FLT_ERR_MEMORY;
    return false;
  }
  request->resultImage = static_cast<ImageHeader*>(view);
  return true;
}

// Bytes of one row, rounded up to a multiple of four: 10 pixels of 1 bit need 2 bytes and take 4,
// 5 pixels of 24 bits need 15 and take 16. Depth 16 is counted like 24, at three bytes a pixel. An
// unlisted depth gives 0, which ImageStoreSize passes on as "no size".
int64_t RowBytesOf(int32_t bits, int64_t width) {
  int64_t bytes = 0;
  switch (bits) {
    case 1: bytes = (width + 7) / 8; break;
    case 4: bytes = (width + 1) / 2; break;
    case 8: bytes = width; break;
    case 16:
    case 24: bytes = 3 * width; break;
    case 32: bytes = 4 * width; break;
    default: return 0;
  }
  return (bytes + 3) & ~int64_t{3};
}

struct ImportSinks {
  FltRowSinkProc image, tempFile, host;
};
// Null until FltSetImportSinks has run, so that call has to come before the first Import, which
// copies one of them into the request.
ImportSinks g_sinks = {};

FltRowSinkProc SinkFor(const FilterRequest* request) {
  // Rows for the host come first: a request with both flags set does not write to the area file.
  if (request->flags & FRQ_ROWS_TO_HOST) return g_sinks.host;
  if (request->flags & FRQ_AREA) return g_sinks.tempFile;
  return g_sinks.image;
}

// The read is left to the placement path, which takes every page of a file (page 0).
bool LeftToPlacement(const FilterRequest* request, const FormatEntry* entry) {
  // FRQ_PLACE counts for raster formats only. Import sets that flag itself on a drawing it
  // rasterises, and a later read of the same request must not be turned away for it.
  const bool place = (request->flags2 & FRQ2_PLACE_PAGES) ||
                     ((request->flags & FRQ_PLACE) && entry->category == FMT_CAT_RASTER);
  return place && entry->formatId != FMT_ID_EPS_SCAN;
}

}  // namespace

void FltSetImportSinks(FltRowSinkProc image, FltRowSinkProc tempFile, FltRowSinkProc host) {
  g_sinks = {image, tempFile, host};
}

int64_t FilterManager::ImageStoreSize(const FilterRequest* request) {
  int64_t width = request->width, height = request->height;
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  if (FltAreaRect(request, &left, &top, &right, &bottom)) {
    // The edges of the rectangle are inclusive and `top` is the larger row number, so top 99 and
    // bottom 0 make 100 rows.
    width = right - left + 1;
    height = top - bottom + 1;
  }
  if (width <= 0 || height <= 0) return 0;
  int64_t bytes = 0;
  // Sizes beyond 64 bits are held at the largest one.
  if (__builtin_mul_overflow(RowBytesOf(request->bitsPerPixel, width), height, &bytes)) return INT64_MAX;
  if (bytes == 0) return 0;
  // The cap leaves 1 MiB below the largest value, so the palette bytes added next do not overflow.
  // For 10 by 10 pixels of 8 bits the rows take 12 bytes each: 120 + 140 = 260, and an area with
  // 16 palette entries adds 3 * 16 + 18 to give 326.
  int64_t total = bytes > INT64_MAX - (1 << 20) ? INT64_MAX - (1 << 20) : bytes + IMAGE_HEADER_BYTES;
  if (request->flags & FRQ_AREA) total += request->paletteCount > 0 ? 3 * request->paletteCount + 18 : 14;
  return total;
}

int FilterManager::PrepareImportTarget(FilterRequest* request, int isPrimary, int index) {
  const FormatEntry* entry = EntryAt(isPrimary, index);
  // A null state is taken to mean that the input is not open yet. Later reads of the same request
  // keep using the view they have.
  if (request->state == nullptr && !FltOpenInput(request)) return 0;
  const bool rows = entry->category == FMT_CAT_20000 || entry->category == FMT_CAT_RASTER;
  // Only row formats whose rows stay here, and previews of whatever category, need a target. For
  // the others the open input is enough.
  if (!((rows && !(request->flags & FRQ_ROWS_TO_HOST)) || (request->flags & FRQ_PREVIEW))) return 1;
  bool ok = true;
  if (request->flags & FRQ_TO_STORE) {
    if (!(request->flags & FRQ_AREA)) {
      // `tempHandle` has two meanings for a caller's store: a global memory block here, a file
      // handle in the area branch.
      request->resultImage = static_cast<ImageHeader*>(GlobalLock(request->tempHandle));
      if (request->resultImage == nullptr) {
        request->errorCode = FLT_ERR_MAP;
        ok = false;
      }
    } else {
      ok = MapCallerStore(request, ImageStoreSize(request));
    }
  } else if (entry->category != FMT_CAT_10000) {
    // A size of 0 means an empty page or area, or an unlisted depth, and is refused before a file
    // is created for it.
    if (ImageStoreSize(request) == 0) {
      request->errorCode = FLT_ERR_NO_FORMAT;
      ok = false;
    } else if (request->flags & FRQ_AREA) {
      ok = CreateAreaStore(request);
      if (!ok) request->errorCode = FLT_ERR_OPEN;
    } else {
      request->resultImage = nullptr;
    }
    if (ok && (request->flags & FRQ_AUX_FILE)) {
      request->auxHandle = request->auxFileName ? CreateScratch(request->auxFileName) : 0;
      if (request->auxHandle == 0) {
        request->errorCode = FLT_ERR_MAP;
        ok = false;
      }
    }
  }
  if (!ok) {
    FltReleaseView(request);
    if (request->tempHandle) CloseHandle(request->tempHandle);
    request->tempHandle = 0;
  }
  return ok ? 1 : 0;
}

int FilterManager::Import(FilterRequest* request) {
  request->errorCode = 0;
  FltSetServiceFields(request);
  request->rowScaler = FltRowScaler;
  FltSetCodecFields(request);

  if (request->state == nullptr) {
    // With an id of 0 only a named file can go on, through Begin; a handle or memory block without
    // an id ends in FLT_ERR_NO_FORMAT.
    const bool known = request->formatId != 0 ? IsKnownFormat(request->formatId)
                                              : request->fileName != nullptr && Begin(request);
    if (!known) {
      request->errorCode = FLT_ERR_NO_FORMAT;
      return 0;
    }
  }
  LocatedFormat format;
  // Must follow Begin: when the caller gave no id, the one looked up here is what Begin left in
  // the request.
  if (!FltLocate(request->formatId, &format)) {
    request->errorCode = FLT_ERR_UNRECOGNISED;
    return 0;
  }
  // A file kept open for later reads (tiles loaded on demand) may have been cut short since.
  if (!FltInputStillWhole(request)) {
    request->errorCode = FLT_ERR_MAP;
    return 0;
  }
  const FormatEntry* entry = format.entry;
  // Placing pages needs the row sinks.
  if (LeftToPlacement(request, entry)) {
    request->errorCode = FLT_ERR_NO_FORMAT;
    return 0;
  }
  // A drawing read with options is rendered into a raster target, whose image is the result.
  const bool rasterise = entry->category == FMT_CAT_DRAWING && (request->flags & FRQ_OPTIONS) &&
                         !(request->flags & FRQ_PREVIEW);
  if (rasterise) {
    FltDefaultDrawingArea(request);
    const FilterStateBlock* options = request->state;
    if (!MakeRasterTarget(request, options ? options->grey : 0, options ? options->dither : 0,
                          options ? options->smoothing : 0))
      return 0;
    request->flags |= FRQ_PLACE;
    // Dropped so that the lending further down copies the table again, with the drawing the
    // request holds by then in slot 0.
    request->drawingTable = nullptr;
  }
  if (!PrepareImportTarget(request, format.isPrimary, format.index)) {
    ImgFree(FltReleaseRasterTarget(request));
    return 0;
  }
  // Made only after PrepareImportTarget, which would take an existing state as a sign that the
  // input is already open and skip opening it.
  if (!FltMakeState(request)) {
    request->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  if (request->drawingTable == nullptr) FltLendDrawingTable(request, drawingTable);
  request->state->reading = 1;
  request->output.rowSink = rasterise ? g_sinks.host : SinkFor(request);
  const int read = FltCallFormat(request, format, FLT_SEL_READ);
  // The store was created unshared, so it must be closed before anyone can open it by name. This
  // happens after a failed read too.
  if ((request->flags & FRQ_AREA) && request->tempHandle) {
    FlushFileBuffers(request->tempHandle);
    CloseHandle(request->tempHandle);
    request->tempHandle = 0;
  }
  // An area read into the caller's store may hold a mapped view in `resultImage`, which is not an
  // image for ImgFree to release.
  if (!read && !((request->flags & FRQ_TO_STORE) && (request->flags & FRQ_AREA))) {
    ImgFree(request->resultImage);
    request->resultImage = nullptr;
  }
  if (rasterise) {
    // The rendered image is complete once its target is gone.
    ImageHeader* rendered = FltReleaseRasterTarget(request);
    if (read) {
      // The rendered image takes the place of whatever the module left, and the caller gets it.
      // After a failed read it is freed instead.
      ImgFree(request->resultImage);
      request->resultImage = rendered;
    } else {
      ImgFree(rendered);
    }
  }
  return read;
}

int FilterManager::End(FilterRequest* request) {
  request->errorCode = 0;
  FltSetServiceFields(request);
  int result = 1;
  LocatedFormat format;
  // The module is told first, while the state and the view still exist. A format that is not
  // listed counts as success, and everything is released whatever the module answers.
  if (FltLocate(request->formatId, &format)) result = FltCallFormat(request, format, FLT_SEL_END);
  FltFreeState(request);
  FltCloseInput(request);
  return result;
}

int FilterManager::ImportOptions(FilterRequest* request) {
  LocatedFormat format;
  if (!FltBeginOptions(request, &format)) return 0;
  // No input is opened and no state is made here; the module gets the request as the caller filled
  // it.
  return FltCallFormat(request, format, FLT_SEL_IMPORT_OPTIONS);
}
