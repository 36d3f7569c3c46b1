#include "print/preview/tile_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "print/page_list.h"
#include "print/page_table.h"
#include "print/placements.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "render/dev/dev_calls.h"

namespace {

constexpr int kMapAnisotropic = 8;
// A window origin further out than this goes into the viewport origin, so that the window
// coordinates stay well inside what the device functions take.
constexpr int64_t kMappingLimit = int64_t{1} << 30;

int32_t Side(int64_t length) { return int32_t(std::clamp<int64_t>(length, 1, PRN_TILE_SIDE_MAX)); }

// Tiles along one axis of an image `image` long, the first tile `printable` long and each next
// one `step` further; the step becomes the printable length when one tile holds it all.
int32_t TilesAlong(int64_t image, int32_t printable, int32_t* step) {
  if (image <= printable) {
    *step = Side(printable);
    return 1;
  }
  return int32_t(std::min<int64_t>((image - printable + *step - 1) / *step + 1, PRN_TILE_COUNT_MAX));
}

int32_t RoundedScale(int64_t value, int32_t num, int32_t den) {
  const int64_t p = value * num;
  return int32_t(p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den));
}

}  // namespace

PrnRect PrnPagePlacedRect(const PrintJob* job, int32_t page, int32_t column) {
  if (!job->pageRecs || job->pageRecCount <= 0) return job->imageRect;
  const PrintPageRec& rec = job->pageRecs[PrnPageIndexOf(job, page)];
  if (!rec.placements || column < 0 || column >= rec.placementCount ||
      RectIsZero(&rec.placements[column].rect))
    return rec.rect;
  return PrnPlacementToCentre(job, rec.placements[column].rect);
}

int PrnTileLayout(PrintJob* job, double scale, int32_t page, int32_t column) {
  const int32_t previous = std::max(job->tileCount, 1);
  // The overlap counts only past the paper's unprintable margin, and only while a tile still
  // moves on over the paper.
  const int32_t overlap = job->tileOverlap;
  if (overlap <= job->paperWidth - job->printableWidth ||
      overlap >= std::min(job->paperWidth, job->paperHeight))
    job->tileOverlap = 0;

  if (!(job->outputFlags & OUT_TILING)) {
    job->tileStepX = Side(job->printableWidth);
    job->tileStepY = Side(job->printableHeight);
    job->tilesAcross = job->tileCount = 1;
    return job->tileCount != previous;
  }
  int32_t stepX = Side(job->tileOverlap ? job->paperWidth - job->tileOverlap : job->printableWidth);
  int32_t stepY = Side(job->tileOverlap ? job->paperHeight - job->tileOverlap : job->printableHeight);
  const PrnRect image = PrnPagePlacedRect(job, page, column);
  double width = std::abs(double(image.right) - image.left);
  double height = std::abs(double(image.top) - image.bottom);
  if (scale != 1.0) {
    width *= std::abs(scale);
    height *= std::abs(scale);
  }
  // The tiles hold the image with its inset before and after it.
  const double room = 2.0 * PrnTileImageInset(job);
  width += room;
  height += room;
  const int32_t across = TilesAlong(int64_t(std::min(width, 1e15)), job->printableWidth, &stepX);
  const int32_t down = std::min(TilesAlong(int64_t(std::min(height, 1e15)), job->printableHeight, &stepY),
                                PRN_TILE_COUNT_MAX / across);
  job->tileStepX = stepX;
  job->tileStepY = stepY;
  job->tilesAcross = across;
  job->tileCount = across * down;
  return job->tileCount != previous;
}

int PrnFitImageToPage(PrintJob* job, double scale) {
  PagePlacement* place = LayoutCurrentPlacement(job);
  if (!place) return 0;
  // The placement's corner and size, from the paper corner with y down.
  PrnRect& r = place->rect;
  int64_t x = r.left, y = r.top, w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
  const int32_t mx = (job->paperWidth - job->printableWidth) / 2;
  const int32_t my = (job->paperHeight - job->printableHeight) / 2;
  if (x < 0) {
    w += -x - mx;
    x = mx;
  }
  if (y < 0) {
    h += -y - my;
    y = my;
  }
  // A placement that starts past the first tile keeps only what lies from its corner on; both
  // axes alike.
  if (job->tileStepX > 0 && x >= job->tileStepX) {
    w -= x;
    x = mx;
  }
  if (job->tileStepY > 0 && y >= job->tileStepY) {
    h -= y;
    y = my;
  }
  const auto held = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, -PRN_TILE_SIDE_MAX, PRN_TILE_SIDE_MAX)); };
  r = {held(x), held(y), held(x + w), held(y + h)};
  const int32_t position = PrnCurrentPagePosition(job);
  const int32_t page = job->pageList && position >= 0 && position < job->pageListCount
                           ? job->pageList[position]
                           : job->firstPage;
  return PrnTileLayout(job, scale, page, PrnPageOccurrence(job, position));
}

void PrnTileMapping(int32_t tile, PrintJob* job, DevRecord* rec, PrnRect* out) {
  const int32_t across = std::max(job->tilesAcross, 1);
  const int64_t row = tile / across, column = tile % across;
  const bool tiling = job->outputFlags & OUT_TILING;
  const PrnRect& image = job->tileImage;
  // The tile's part of the image at the printable area's corner, moved right and down by the
  // inset so that the marks around the image land on the sheet.
  int64_t originX, originY;
  if (tiling) {
    const int32_t inset = PrnTileImageInset(job);
    originX = column * job->tileStepX - job->printableOffsetX - inset + image.left;
    originY = image.top - (row * job->tileStepY - job->printableOffsetY - inset);
  } else {
    originX = -(job->paperWidth / 2) - job->offsetX;
    originY = job->paperHeight / 2 - job->offsetY;
  }

  if (out) {
    if (tiling) {
      const int64_t left = column * job->tileStepX + image.left;
      const int64_t top = image.top - row * job->tileStepY;
      const auto held = [](int64_t v) { return int32_t(std::clamp(v, -kMappingLimit, kMappingLimit)); };
      *out = {held(left), held(top), held(left + Side(job->tileStepX)), held(top - Side(job->tileStepY))};
    } else {
      const int32_t hw = job->paperWidth / 2, hh = job->paperHeight / 2;
      *out = {job->offsetX - hw, job->offsetY + hh, job->offsetX + hw, job->offsetY - hh};
    }
  }
  if (!rec) return;

  int32_t shiftX = 0, shiftY = 0;
  if (std::abs(originX) > kMappingLimit) {
    shiftX = -RoundedScale(originX, job->dpiX, PRN_UNITS_PER_INCH);
    originX = 0;
  }
  if (std::abs(originY) > kMappingLimit) {
    shiftY = RoundedScale(originY, job->dpiY, PRN_UNITS_PER_INCH);
    originY = 0;
  }
  DevSetMapMode(rec, kMapAnisotropic);
  DevSetWindowExt(rec, PRN_UNITS_PER_INCH, PRN_UNITS_PER_INCH, nullptr);
  DevSetViewportExt(rec, job->dpiX, -job->dpiY, nullptr);
  DevSetWindowOrg(rec, int(originX), int(originY), nullptr);
  DevSetViewportOrg(rec, shiftX - RoundedScale(job->printableOffsetX, job->dpiX, PRN_UNITS_PER_INCH),
                    shiftY - RoundedScale(job->printableOffsetY, job->dpiY, PRN_UNITS_PER_INCH), nullptr);
}
