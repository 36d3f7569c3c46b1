/*
 * Bounds come from coverage runs where there are any, each row narrowed to its first and last
 * covered pixel, and from a pixel scan otherwise; the runs are read as they stand, so pixel
 * changes must be followed by a refresh before bounds are asked for.
 */
#include "raster/masks/mask_bounds.h"

#include <algorithm>

#include "raster/cache/image_fill.h"
#include "raster/image_rec.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"

int ImgRefreshCoverage(ImageHeader* image, const RectL* rect) {
  if (!image) return 0;
  if (!image->coverage && !ImgAllocCoverage(image)) return 0;
  return ImgUpdateCoverageRect(image, rect);
}

int CovBounds(RectL* rect, const CoverageRuns* runs) {
  const int32_t width = runs->width;
  // Starts inside out, so that the first covered row sets both sides.
  RectL found = {width - 1, 0, 0, runs->rows - 1};
  bool any = false;
  for (int32_t i = 0; i < runs->rows; ++i) {
    const CovRow& row = runs->row[i];
    if (row.count == 0) continue;
    int32_t first = 0, last = width - 1;
    if (row.count == 1) {
      if (row.runs[0].state == COV_CLEAR) continue;
    } else {
      // Leading clear runs move the first covered pixel right, trailing ones the last left.
      int32_t lead = 0;
      while (lead < row.count && row.runs[lead].state == COV_CLEAR)
        first += row.runs[lead++].length;
      if (lead == row.count) continue;
      // Width 10 with runs clear 3, set 4, clear 3 gives first 3 and last 9 - 3 = 6. Run `lead` is
      // not clear, so the walk stops there.
      for (int32_t t = row.count - 1; t > lead && row.runs[t].state == COV_CLEAR; --t) {
        last -= row.runs[t].length;
      }
    }
    // Rows rise, so the latest covered one is the top.
    found.top = i;
    found.bottom = std::min(found.bottom, i);
    found.x0 = std::min(found.x0, first);
    found.x1 = std::max(found.x1, last);
    any = true;
  }
  *rect = any ? found : RectL{0, 0, -1, 0};
  return any ? 1 : 0;
}

int MaskRecBounds(RectL* rect, const MaskRec* record) {
  if (!rect || !record || !record->runs) return 0;
  return CovBounds(rect, record->runs);
}

int ImgMaskBounds(RectL* rect, ImageHeader* mask) {
  if (!mask) {
    *rect = RectL{0, 0, -1, 0};
    return 0;
  }
  if (mask->coverage) return CovBounds(rect, mask->coverage);
  // The scan's empty answer is the empty rect at the origin.
  const ColorRec zero = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  return ImgFindBounds(mask, rect, 0, 0, mask->width, mask->height, &zero, &zero);
}
