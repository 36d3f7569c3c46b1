#include "io/import/linked_import.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/linked_image.h"
#include "document/linked_record.h"
#include "document/object_node.h"
#include "document/temp_image.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "io/import/import_run.h"
#include "raster/convert/convert.h"
#include "raster/image.h"

namespace {

// No room in the swap folders for the whole image.
constexpr UINT STR_NO_LINKED_STORAGE = 2038;
// The file's image is opened as an area of it.
constexpr UINT STR_OPENED_AS_AREA = 39700;

// The bytes of pixels one band read holds at most.
constexpr int64_t BAND_BYTES = 32 << 20;

// Copies the band (rows from `top` down) into the full image; false when it does not fit it.
bool PutBand(ImageHeader* full, const ImageHeader* band, int32_t top) {
  if (band->width != full->width || int64_t(top) + band->height > full->height) return false;
  return ImgConvert(nullptr, full, 0, full->height - top - band->height, const_cast<ImageHeader*>(band), 0, 0,
                    band->width, band->height) != 0;
}

// The file's name, format, resolution and texts go from the first band's record to the area's.
void TakeFileSetUp(DocRecord* record, DocRecord* band) {
  DocSetFileName(record, band->fileName);
  record->formatId = band->formatId;
  record->formatOptions = band->formatOptions;
  record->xResolution = band->xResolution;
  record->yResolution = band->yResolution;
  record->savedToFile = band->savedToFile;
  record->saveFailed = band->saveFailed;
  std::swap(record->formatDetailText, band->formatDetailText);
  std::swap(record->formatNameText, band->formatNameText);
  std::swap(record->formatText3, band->formatText3);
  std::swap(record->formatText4, band->formatText4);
}

// Reads every band of the file into the linked image's new store; the first band's record,
// or null.
DocRecord* ReadWhole(LinkedImage* linked, const char* path) {
  const int32_t w = linked->fullWidth, h = linked->fullHeight;
  const int32_t rows = int32_t(std::clamp<int64_t>(BAND_BYTES / (int64_t(w) * 4), 1, h));
  DocRecord* first = nullptr;
  bool ok = true;
  for (int32_t top = 0; ok && top < h; top += rows) {
    const int32_t area[4] = {0, top, w - 1, std::min(h - 1, top + rows - 1)};
    DocRecord* band = ImportFileArea(nullptr, path, area, IMPORT_PROGRESS_WAIT);
    const ImageHeader* image = band && band->objects ? band->objects->bitmap : nullptr;
    ok = image != nullptr;
    if (ok && first == nullptr) {
      first = band;
      linked->imageType = image->type;
      if (!TempImageWrite(&linked->blockId, image->type, image->palette, w, h, 0)) {
        FrameError(ResLoadString(STR_NO_LINKED_STORAGE));
        ok = false;
      }
    }
    ImageHeader* full = ok ? LinkedImageLoad(linked) : nullptr;
    ok = full && PutBand(full, image, top);
    if (band != first) DocFree(&band);
  }
  LinkedImageUnload(linked);
  if (!ok) DocFree(&first);
  return first;
}

}  // namespace

DocRecord* ImportLinked(const char* path, int32_t width, int32_t height, int ask) {
  if (width <= 0 || height <= 0) return nullptr;
  if (ask) {
    char text[RES_STRING_MAX + MAX_PATH];
    std::snprintf(text, sizeof text, ResLoadString(STR_OPENED_AS_AREA), path);
    FrameWarning(text);
  }
  LinkedImage* linked = LinkedImageNew();
  if (linked == nullptr) return nullptr;
  linked->fullWidth = width;
  linked->fullHeight = height;
  DocRecord* first = ReadWhole(linked, path);
  DocRecord* record = nullptr;
  if (first) {
    LinkedImagePlanArea(linked, nullptr);
    if (!ask || LinkedImageChooseArea(linked, path)) record = DocFromLinkedImage(linked);
  }
  if (record == nullptr) {
    LinkedImageFree(&linked);
  } else {
    TakeFileSetUp(record, first);
    DocSetModified(record, 0);
  }
  DocFree(&first);
  return record;
}
