/*
 * Corrects the base image in place, one row at a time through a single row buffer. The checks come
 * first, so an unsuitable image is left untouched. The warning flag is shared by all records, and
 * one warning uses it up until it is armed again.
 */
#include "document/colour_correct.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "color/cms_rows.h"
#include "color/cms_state.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"

namespace {

constexpr UINT STR_ONLY_RGB_CORRECTED = 1331;

std::atomic<bool> g_warnNextImage{true};

}  // namespace

void DocCorrectColoursArmWarning() { g_warnNextImage = true; }

int DocCorrectColours(DocRecord* record) {
  ImageHeader* image = record && record->objects ? record->objects->bitmap : nullptr;
  if (image == nullptr) return 0;
  DocSetProgressBase(record, 0);
  DocSetProgressMode(record, 2);
  if (!CmsCorrectionAvailable()) return 0;
  if (image->type != IMG_RGB24) {
    // The exchange reads and clears the flag in one step, so two threads cannot both give the
    // warning.
    if (g_warnNextImage.exchange(false)) DocHooksOf().frameWarning(ResLoadString(STR_ONLY_RGB_CORRECTED));
    return 0;
  }
  DocSetProgressSpan(record, 100);
  const int32_t width = image->width, height = image->height;
  std::vector<uint8_t> row(size_t(CmsRowStride3(width)));
  int result = 1;
  // A stop or failure ends the loop but leaves the rows already written corrected. Row 50 of 200
  // reports 25 percent, with the product taken in 64 bits so that it cannot overflow.
  for (int32_t y = 0; y < height && result; ++y) {
    const ImgReadRequest read = {image, 0, y, width, 1, row.data()};
    if (!ImgReadRect(&read) || !CmsCorrectRgbRows(nullptr, row.data(), row.data(), width, 1)) {
      result = 0;
    } else if (!ImgWriteRect(image, 0, y, width, 1, int32_t(row.size()), row.data(), 0)) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      result = 0;
    } else if (!DocProgressCallback(int(int64_t{y} * 100 / height), record)) {
      result = 0;
    }
  }
  DocProgressCallback(100, record);
  if (DocIsIdle(record)) {
    DocHooksOf().statusProgressEnd();
    DocHooksOf().setStatusTextId(0);
  }
  return result;
}
