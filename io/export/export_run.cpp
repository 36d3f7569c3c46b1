#include "io/export/export_run.h"

#include <cstring>
#include <vector>

#include "document/composite.h"
#include "document/doc_modes.h"
#include "document/doc_record.h"
#include "document/edit_modes.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "foundation/mmio_copy.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/shell_services.h"
#include "io/export/eps_writer.h"
#include "io/export/export_frames.h"
#include "io/export/export_layers.h"
#include "io/export/export_serialize.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_state.h"
#include "io/filter/filter_text.h"
#include "io/import/file_paths.h"
#include "io/import/import_run.h"
#include "io/import/options_step.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"
#include "raster/image.h"

namespace {

constexpr int32_t FORMAT_JPEG = 0x306;
constexpr int32_t FORMAT_NATIVE = 0x707;
// JPEG's option of quality 90, the second of the format's options.
constexpr int32_t JPEG_DEFAULT_OPTION = 1;
constexpr UINT STR_NO_BACKUP = 2070;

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
bool BeginWrite(int colorMode, FilterRequest* r) {
  r->flags2 = 0;
  r->bitsPerPixel = DepthOfMode(colorMode);
  r->colorModel = ColorModeToImageType(colorMode);
  return FltWriteBegin(r) != 0;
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

// Runs the export on a request made for the path (null: a stream target), format, option and
// option text (may be null), and frees what the request still holds after it.
template <class Run>
int WithRequest(const char* path, const char* optionText, int32_t formatId, int32_t option, Run run) {
  FilterRequest request = {};
  request.size = sizeof request;
  std::vector<char> name, text;
  if (path) name.assign(path, path + std::strlen(path) + 1);
  if (optionText) text.assign(optionText, optionText + std::strlen(optionText) + 1);
  request.fileName = path ? name.data() : nullptr;
  request.optionText = optionText ? text.data() : nullptr;
  request.formatId = formatId;
  request.formatOption = option;
  const int result = run(&request);
  if (request.optionText == text.data()) request.optionText = nullptr;
  request.view = nullptr;
  FreeRequestBlocks(&request);
  return result;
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
  return formatId == FORMAT_JPEG ? JPEG_DEFAULT_OPTION : 0;
}

int ExportRun(DocRecord* record, FilterRequest* r, int backup, int progressMode) {
  (void)progressMode;
  if (!KeepOldVersion(r->fileName, backup)) {
    r->errorCode = FLT_ERR_CANCEL;
    return 0;
  }
  r->flags |= FRQ_EXPORT;
  r->settingsPath = const_cast<char*>(IniGetPath());
  DocRecord* owner = record->document ? record : nullptr;
  FilterProgressBegin(owner, r);
  // A failed begin stops the export: the module declared nothing it can write.
  int ok = BeginWrite(record->colorMode, r) ? 1 : 0;
  // The mask or a channel edited as an image goes out as the mask or the channel, the image as
  // the image.
  const int editMode = owner ? DocGetEditMode(record) : DOC_EDIT_IMAGE;
  bool editedAside = ok && (editMode == DOC_EDIT_MASK || editMode == DOC_EDIT_CHANNEL);
  if (editedAside && !DocSetEditMode(record, DOC_EDIT_IMAGE)) {
    ok = 0;
    editedAside = false;
  }
  // The native format takes a base image held in tiles tile by tile.
  const ImageHeader* base = record->objects ? record->objects->bitmap : nullptr;
  if (ok && r->formatId == FORMAT_NATIVE && base && ImgIsTiled(base)) r->flags2 |= FWC_TILED;

  // What is kept, and the flattened image when objects are not.
  int keepMask = 0, keepChannels = 0;
  ExportCheckLayers(record, r, &keepMask, &keepChannels);
  ImageHeader* mask = keepMask ? record->mask : nullptr;
  if (ok && record->mask && !keepMask) ok = ExportTouchImage(record->mask);
  int compositeUsed = 0, callerFrees = 0;
  ImageHeader* flat = nullptr;
  // A frame sequence's pages are frames: the shown one takes the objects drawn over it.
  const bool flatten = record->frames || !ExportCanKeepObjects(record, r);
  if (ok && flatten && record->objects && record->objects->next) {
    flat = DocGetOutputImage(record, &compositeUsed, &callerFrees);
    if (flat == nullptr) {
      r->errorCode = FLT_ERR_MEMORY;
      ok = 0;
    }
  }

  int32_t framePages = 0;
  if (ok && record->frames) {
    ok = ExportFrames(record, r, flat);
    framePages = r->pageCount;
  } else if (ok) {
    // Every image with its block; the preview's share is cut when the others would get little.
    int preview = 0;
    r->pageCount = ExportCountImages(record, r, &preview);
    ExportProgress progress = {owner, 0, 100.0 / r->pageCount, 100.0 / r->pageCount};
    if (preview && r->pageCount > 1 && progress.span > EXPORT_PREVIEW_THRESHOLD) {
      progress.previewSpan = EXPORT_PREVIEW_SHARE;
      progress.span = (100 - EXPORT_PREVIEW_SHARE) / (r->pageCount - 1);
    }
    ok = ExportSerialize(r, &progress, record, nullptr, nullptr, preview, mask, flat);
  }
  if (callerFrees) ImgFree(flat);
  if (compositeUsed) DocBuildComposite(record, record->compositeScope);
  if (editedAside) DocSetEditMode(record, editMode);
  // The layer replaces the target only when every page was written.
  if (!ok) FltWriteFail(r);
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
  if (ExportFormatReopens(r->formatId)) {
    record->formatId = int16_t(r->formatId);
    record->formatOptions = uint16_t(r->formatOption);
    // The texts of the format the record is now kept in: its name, and the sub-format the
    // module named, if any.
    MemFree(record->formatNameText);
    MemFree(record->formatDetailText);
    record->formatNameText = FltCopyFormatName(r->formatId);
    record->formatDetailText = FltCopyText(r->subFormatText);
    // The file written becomes the record's: its frames are numbered afresh.
    if (record->frames && r->fileName) ExportFramesSaved(record->frames, framePages);
  }
  return 1;
}

int ExportFile(const char* path, const char* optionText, int32_t formatId, int32_t option,
               DocRecord* record, int backup, int progressMode) {
  return WithRequest(path, optionText, formatId, option, [&](FilterRequest* r) {
    return ExportRun(record, r, backup, progressMode);
  });
}

int ExportToStream(DocRecord* record, FltStreamTarget* target, int backup, int progressMode) {
  const int32_t format = record->formatId > 0 ? record->formatId : FORMAT_NATIVE;
  return WithRequest(nullptr, nullptr, format, record->formatOptions, [&](FilterRequest* r) {
    r->flags |= FRQ_BY_HANDLE;
    r->view = target;
    return ExportRun(record, r, backup, progressMode);
  });
}

int ExportObjectsRun(DocRecord* owner, ObjectNode* nodes, const ToneCurveSet* toneCurves,
                     FilterRequest* r, int backup, int progressMode) {
  (void)progressMode;
  if (nodes == nullptr || nodes->bitmap == nullptr || !KeepOldVersion(r->fileName, backup)) {
    r->errorCode = FLT_ERR_CANCEL;
    return 0;
  }
  FilterProgressBegin(owner, r);
  r->flags |= FRQ_EXPORT;
  r->settingsPath = const_cast<char*>(IniGetPath());
  int ok = BeginWrite(ImageTypeToColorMode(nodes->bitmap->type), r) ? 1 : 0;
  // Each object and its mask; a node list has no flattened form for a preview yet.
  if (ok) {
    int count = 0;
    for (const ObjectNode* node = nodes; node; node = node->next) count += 2;
    r->pageCount = count;
    ExportProgress progress = {owner, 0, 100.0 / count, 100.0 / count};
    ok = ExportSerialize(r, &progress, nullptr, nodes, toneCurves, 0, nullptr, nullptr);
  }
  FilterProgressPhase(owner, 100, 0);
  if (!ok) FltWriteFail(r);
  if (!FltWriteEnd(r)) ok = 0;
  if (!ok && r->errorCode == 0) r->errorCode = FLT_ERR_WRITE;
  return ok;
}

int ExportObjects(DocRecord* owner, ObjectNode* nodes, const ToneCurveSet* toneCurves, const char* path,
                  const char* optionText, int32_t formatId, int32_t option, int backup,
                  int progressMode) {
  return WithRequest(path, optionText, formatId, option, [&](FilterRequest* r) {
    return ExportObjectsRun(owner, nodes, toneCurves, r, backup, progressMode);
  });
}

int ExportObjectsToStream(DocRecord* owner, ObjectNode* nodes, const ToneCurveSet* toneCurves,
                          int32_t formatId, int32_t option, FltStreamTarget* target, int backup,
                          int progressMode) {
  return WithRequest(nullptr, nullptr, formatId, option, [&](FilterRequest* r) {
    r->flags |= FRQ_BY_HANDLE;
    r->view = target;
    return ExportObjectsRun(owner, nodes, toneCurves, r, backup, progressMode);
  });
}

int ExportFormatSupportsMode(int colorMode, int32_t formatId) {
  FormatEntry info = {};
  if (!FltGetFormatInfo(formatId, &info) || !(info.flags & FMT_WRITABLE)) return 0;
  const uint32_t bit = ExportModeFormatBit(colorMode);
  return bit && (info.flags & bit) ? 1 : 0;
}

bool ExportFormatReopens(int32_t formatId) {
  FormatEntry info = {};
  return FltGetFormatInfo(formatId, &info) && (info.flags & FMT_READABLE);
}

int FltAskExportOptions(FilterRequest* request) {
  request->flags |= FRQ_OPTIONS;
  const int taken = FltSendOptionsStep(0, request);
  if (!taken) ReportFilterError(request, 0);
  FltFreeState(request);
  FreeRequestBlocks(request);
  return taken;
}

ExportKept ExportFormatKeeps(const DocRecord* record, int32_t formatId) {
  FilterRequest request = {};
  request.size = sizeof request;
  request.formatId = formatId;
  ExportKept kept = {};
  // EPS has no module to ask: the program writes it flat, with the mask for its clip.
  if (formatId == EPS_FORMAT_ID || BeginWrite(record->colorMode, &request)) {
    kept.objects = ExportCanKeepObjects(record, &request);
    ExportCheckLayers(record, &request, &kept.mask, &kept.channels);
    kept.imageMaps = (request.flags2 & FWC_IMAGE_MAPS) ? 1 : 0;
  }
  FreeRequestBlocks(&request);
  return kept;
}

int32_t ExportFormatForPath(const char* path) {
  FilterManager* manager = FltGetManager();
  const int32_t id = manager ? manager->FormatFromExtension(path) : 0;
  return id ? id : FORMAT_NATIVE;
}
