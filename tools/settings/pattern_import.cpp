#include "tools/settings/pattern_import.h"

#include <sys/stat.h>

#include <cstring>

#include "foundation/memory/memory.h"
#include "foundation/ui/wait_cursor.h"
#include "io/filter/filter_api.h"
#include "io/import/filter_layer.h"
#include "io/import/import_run.h"
#include "io/import/open_dialog.h"
#include "render/fill_desc.h"
#include "render/image_ref.h"
#include "tools/settings/pattern_sources.h"

namespace {

// The blocks of pattern images carry this mark as their user value.
constexpr DWORD kImageMark = mmioFOURCC('P', 'I', 'M', 'G');

// Rows into a new image object of the whole page, without the format's questions; the list's
// reads are the program's own, an interactive read may ask.
constexpr uint32_t FRQ_PROGRAM_READ = 0x800000;
constexpr uint32_t kPatternFlags = FRQ_ROWS_TO_HOST | FRQ_AREA | FRQ_NO_DIALOG;
constexpr uint32_t kQuietFlags = kPatternFlags | FRQ_PROGRAM_READ;
constexpr uint32_t kInteractiveFlags = kQuietFlags & ~FRQ_NO_DIALOG;

// The open dialog's file-type sets and its added option.
constexpr uint32_t kTwoColourTypes = 0x15000;
constexpr uint32_t kPictureTypes = 0x1d000;
constexpr uint32_t kPatternDialogOption = 0x40000;

bool g_layerStarted = false;

bool StartLayer() {
  if (!g_layerStarted) g_layerStarted = FilterLayerInit(nullptr) != 0;
  return g_layerStarted;
}

bool IsFile(const char* path) {
  struct stat info;
  return path && path[0] && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

ImageRef* ImportImage(const char* path, uint32_t flags) {
  if (!IsFile(path) || std::strlen(path) >= MAX_PATH || !StartLayer()) return nullptr;
  char name[MAX_PATH];
  std::strcpy(name, path);
  FilterRequest request = {};
  request.size = sizeof request;
  request.flags = flags;
  request.fileName = name;
  request.page = 1;
  const bool read = FltBegin(&request) && FltImport(&request);
  FltEnd(&request);
  ImageRef* image = request.hostImage;
  request.hostImage = nullptr;
  FreeRequestBlocks(&request);
  if (read && image && ImageRefBestHandle(image)) return image;
  ImageRefRelease(image);
  return nullptr;
}

}  // namespace

TEMPID PatternImageStore(ImageRef* image) {
  if (image == nullptr) return 0;
  const TEMPID block = TempBlockFromMemory(0, image, sizeof *image);
  if (block == 0 || !TempBlockSetUserValue(block, kImageMark)) {
    TempBlockFree(block);
    ImageRefRelease(image);
    return 0;
  }
  return block;
}

ImageRef* PatternImageOf(TEMPID block) {
  DWORD mark = 0;
  if (block == 0 || !TempBlockGetUserValue(block, &mark) || mark != kImageMark) return nullptr;
  BOOL isFile = TRUE;
  const uintptr_t memory = TempBlockOpenEx(block, 0, nullptr, &isFile);
  return isFile ? nullptr : reinterpret_cast<ImageRef*>(memory);
}

TEMPID PatternImageAddRef(TEMPID block) {
  ImageRef* image = PatternImageOf(block);
  if (image == nullptr || TempBlockAddRef(block) == 0) return 0;
  ImageRefAddRef(image);
  return block;
}

void PatternImageFree(TEMPID block) {
  ImageRef* image = PatternImageOf(block);
  if (image == nullptr) return;
  TempBlockFree(block);
  ImageRefRelease(image);
}

int BitmapFillParamsCopy(BitmapFillParams* dest, const BitmapFillParams* source) {
  *dest = *source;
  dest->name = nullptr;
  dest->tempBlock = PatternImageAddRef(source->tempBlock);
  if (source->name == nullptr) return 1;
  dest->name = static_cast<PatternName*>(MemAlloc(sizeof(PatternName)));
  if (dest->name == nullptr) {
    PatternImageFree(dest->tempBlock);
    dest->tempBlock = 0;
    return 0;
  }
  *dest->name = *source->name;
  dest->name->image = PatternImageAddRef(source->name->image);
  return 1;
}

void BitmapFillParamsFree(BitmapFillParams* params) {
  if (params->name) PatternImageFree(params->name->image);
  MemFree(params->name);
  params->name = nullptr;
  PatternImageFree(params->tempBlock);
  params->tempBlock = 0;
}

ImageRef* BitmapImportFile(const char* path, int interactive) {
  return ImportImage(path, interactive ? kInteractiveFlags : kQuietFlags);
}

TEMPID BitmapImportByName(BitmapFillParams* params, const char* fileName) {
  const TEMPID block = PatternImageStore(BitmapImportFile(fileName, 0));
  if (block == 0) return 0;
  PatternImageFree(params->tempBlock);
  params->tempBlock = block;
  return block;
}

ImageRef* PatternFileLoad(int index) {
  char path[MAX_PATH];
  if (PatternFilePath(index, path, sizeof path) == 0) return nullptr;
  return BitmapImportFile(path, 0);
}

char* PatternFileLoadCurrent(ImageRef** image, char* path, int size) {
  const int current = PatternFileCurrent();
  *image = nullptr;
  if (PatternFilePath(current, path, size) > 0) *image = BitmapImportFile(path, 0);
  return path;
}

void PatternSourceLoadCurrent(BitmapFillParams* params, char* path, int size) {
  BitmapFillParamsFree(params);
  PatternSourceInit(params);
  ImageRef* image = nullptr;
  PatternFileLoadCurrent(&image, path, size);
  params->tempBlock = PatternImageStore(image);
}

int PatternImportFile(int mode, const FillDesc* desc, char* path, int ask, HWND owner,
                      ImageRef** image) {
  if (mode != PATTERN_IMPORT_PICTURE || !StartLayer()) return 0;
  if (ask == 1 || (ask == 2 && path[0] == 0)) {
    FilterRequest request = {};
    request.size = sizeof request;
    OpenDialogSetup setup = {};
    std::strncpy(setup.path, path, sizeof setup.path - 1);
    const bool twoColour = desc && (desc->kind == FILL_DESC_PATTERN ||
                                    desc->kind == FILL_DESC_PATTERN_FIXED);
    setup.formatMask = twoColour ? kTwoColourTypes : kPictureTypes;
    setup.optionFlags = kPatternDialogOption;
    // A chosen path that does not fit is refused, never cut.
    const bool chosen = ImportRunOpenDialog(&request, owner, &setup) && request.fileName &&
                        request.fileName[0] && std::strlen(request.fileName) < MAX_PATH;
    if (chosen) std::strcpy(path, request.fileName);
    MemFree(request.fileName);
    FreeRequestBlocks(&request);
    if (!chosen) return 0;
  }
  WaitCursorBegin();
  ImageRef* read = ImportImage(path, kPatternFlags);
  WaitCursorEnd();
  if (read == nullptr) return 0;
  *image = read;
  return 1;
}

void PatternImportShutdown() {
  if (g_layerStarted) FilterLayerExit();
  g_layerStarted = false;
}
