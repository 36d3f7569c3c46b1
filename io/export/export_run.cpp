#include "io/export/export_run.h"

#include <cstring>
#include <vector>

#include "document/composite.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "foundation/memory/memory.h"
#include "foundation/mmio_copy.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/shell_services.h"
#include "io/filter/filter_api.h"
#include "io/import/file_paths.h"
#include "io/import/import_run.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"
#include "raster/image.h"

namespace {

constexpr int32_t FORMAT_JPEG = 0x306;
constexpr int32_t FORMAT_NATIVE = 0x707;
constexpr int32_t JPEG_DEFAULT_QUALITY = 90;
constexpr UINT STR_NO_BACKUP = 2070;

// The capability bit of the module that stores the colour mode; 0 for none.
uint32_t ModeCapability(const DocRecord* record) {
  switch (record->colorMode) {
    case DOC_MODE_RGB: return FWC_RGB;
    case DOC_MODE_GRAY: return FWC_GREY;
    case DOC_MODE_BITS: return FWC_BW;
    case DOC_MODE_PALETTED: return FWC_PAL256 | FWC_PAL16;
    case DOC_MODE_CMYK: return FWC_CMYK;
    case DOC_MODE_INKS: return FWC_PAL256;
    case DOC_MODE_LAB: return FWC_LAB;
    default: return 0;
  }
}

int32_t DepthOfMode(int colorMode) {
  switch (colorMode) {
    case DOC_MODE_BITS: return 1;
    case DOC_MODE_GRAY:
    case DOC_MODE_PALETTED:
    case DOC_MODE_INKS: return 8;
    case DOC_MODE_CMYK: return 32;
    default: return 24;
  }
}

// Asks the format's module what it writes for the record's kind of image: its capabilities
// land in the request's second flag word. False when the format cannot be written.
bool BeginWrite(const DocRecord* record, FilterRequest* r) {
  r->flags2 = 0;
  r->bitsPerPixel = DepthOfMode(record->colorMode);
  r->colorModel = ColorModeToImageType(record->colorMode);
  return FltWriteBegin(r) != 0;
}

// A file of the module keeps the mask when it stores the record's kind of image and a mask
// or extra channels beside it.
bool KeepsMask(const DocRecord* record, uint32_t capabilities) {
  return (ModeCapability(record) & capabilities) && (capabilities & (FWC_MASK | FWC_CHANNELS));
}

// With the backup asked for, an existing target's old version is copied to its backup name
// before anything is written; false (with the message shown) when that cannot be done.
bool KeepOldVersion(const char* path, int backup) {
  if (!backup || path == nullptr || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return true;
  char twin[MAX_PATH];
  if (FileMakeTempName(path, twin) && FileCopyByName(twin, path)) return true;
  FrameWarning(ResLoadString(STR_NO_BACKUP));
  return false;
}

// Hands one image to the module as the given page. The module writes the image's
// resolution: for the call it is the record's, which the request carries.
bool WriteImage(FilterRequest* r, ImageHeader* image, uint32_t kind, int32_t page) {
  r->page = page;
  r->pageKind = kind;
  r->sourceImage = image;
  r->colorModel = image->type;
  r->width = image->width;
  r->height = image->height;
  r->bitsPerPixel = image->bitsPerPixel;
  const int32_t ownX = image->resolutionX, ownY = image->resolutionY;
  if (r->xResolution > 0 && r->yResolution > 0) {
    image->resolutionX = r->xResolution;
    image->resolutionY = r->yResolution;
  }
  const int32_t written = FltExport(r);
  image->resolutionX = ownX;
  image->resolutionY = ownY;
  r->sourceImage = nullptr;
  return written != 0;
}

}  // namespace

uint32_t ExportModeFormatBit(int colorMode) {
  switch (colorMode) {
    case DOC_MODE_RGB: return FMT_MODE_RGB;
    case DOC_MODE_GRAY: return FMT_MODE_GREY;
    case DOC_MODE_BITS: return FMT_MODE_BW;
    case DOC_MODE_PALETTED: return FMT_MODE_PALETTE;
    case DOC_MODE_CMYK: return FMT_MODE_CMYK;
    case DOC_MODE_INKS: return FMT_MODE_MULTI_INK;
    case DOC_MODE_LAB: return FMT_MODE_LAB;
    default: return 0;
  }
}

int32_t ExportDefaultOption(int32_t formatId) {
  return formatId == FORMAT_JPEG ? JPEG_DEFAULT_QUALITY : 0;
}

int ExportRun(DocRecord* record, FilterRequest* r, int backup, int progressMode) {
  (void)progressMode;
  if (!KeepOldVersion(r->fileName, backup)) {
    r->errorCode = FLT_ERR_CANCEL;
    return 0;
  }
  r->flags |= FRQ_EXPORT | FRQ_OPTIONS | 0x200000;
  r->xResolution = record->xResolution;
  r->yResolution = record->yResolution;
  r->settingsPath = const_cast<char*>(IniGetPath());
  DocRecord* owner = record->document ? record : nullptr;
  FilterProgressBegin(owner, r);
  int ok = BeginWrite(record, r) ? 1 : 0;
  const bool keepMask = record->mask && KeepsMask(record, r->flags2);
  int compositeUsed = 0;
  int callerFrees = 0;
  ImageHeader* flat = ok ? DocGetOutputImage(record, &compositeUsed, &callerFrees) : nullptr;
  if (ok && flat == nullptr) {
    r->errorCode = FLT_ERR_MEMORY;
    ok = 0;
  }
  if (ok) {
    r->pageCount = keepMask ? 2 : 1;
    const double span = 100.0 / r->pageCount;
    FilterProgressPhase(owner, 0, span);
    ok = WriteImage(r, flat, FPK_IMAGE, 1);
    if (ok && keepMask) {
      FilterProgressPhase(owner, span, span);
      ok = WriteImage(r, record->mask, FPK_CHANNEL, 2);
    }
  }
  if (callerFrees) ImgFree(flat);
  if (compositeUsed) DocBuildComposite(record, record->compositeScope);
  // The layer replaces the target only when every page was written.
  if (!FltWriteEnd(r)) ok = 0;
  if (!ok && r->errorCode == 0) r->errorCode = FLT_ERR_WRITE;
  if (!ok) {
    const bool cancelled = r->errorCode == FLT_ERR_CANCEL;
    ReportSaveError(r);
    if (!cancelled) record->saveFailed = 1;
    return 0;
  }
  DocSetModified(record, 0);
  record->savedToFile = 1;
  record->saveFailed = 0;
  FormatEntry info = {};
  if (FltGetFormatInfo(r->formatId, &info) && (info.flags & FMT_READABLE)) {
    record->formatId = int16_t(r->formatId);
    record->formatOptions = uint16_t(r->formatOption);
  }
  return 1;
}

int ExportFile(const char* path, const char* optionText, int32_t formatId, int32_t option,
               DocRecord* record, int backup, int progressMode) {
  FilterRequest request = {};
  request.size = sizeof request;
  std::vector<char> name(path, path + std::strlen(path) + 1);
  std::vector<char> text;
  if (optionText) text.assign(optionText, optionText + std::strlen(optionText) + 1);
  request.fileName = name.data();
  request.optionText = optionText ? text.data() : nullptr;
  request.formatId = formatId;
  request.formatOption = option;
  const int saved = ExportRun(record, &request, backup, progressMode);
  if (request.optionText == text.data()) request.optionText = nullptr;
  FreeRequestBlocks(&request);
  return saved;
}

int ExportFormatSupportsMode(int colorMode, int32_t formatId) {
  FormatEntry info = {};
  if (!FltGetFormatInfo(formatId, &info) || !(info.flags & FMT_WRITABLE)) return 0;
  const uint32_t bit = ExportModeFormatBit(colorMode);
  return bit && (info.flags & bit) ? 1 : 0;
}

int ExportFormatKeepsMask(const DocRecord* record, int32_t formatId) {
  FilterRequest request = {};
  request.size = sizeof request;
  request.formatId = formatId;
  const bool keeps = BeginWrite(record, &request) && KeepsMask(record, request.flags2);
  FreeRequestBlocks(&request);
  return keeps ? 1 : 0;
}

int32_t ExportFormatForPath(const char* path) {
  FilterManager* manager = FltGetManager();
  const int32_t id = manager ? manager->FormatFromExtension(path) : 0;
  return id ? id : FORMAT_NATIVE;
}
