/*
 * Gives each cell of an effect area one colour and mixes it into the image by an opacity. The
 * creator stores the parameters and sets two kernels and a mapping, which tells what source rect a
 * block needs. The row kernels only call the band kernels with null masks. Mapping and kernels get
 * their cells from the same helpers, CellsOf or Polar; were they to differ, a kernel would read
 * source that the mapping did not ask for. Rects include both their ends. Source pixels are
 * addressed by image position, destination pixels from the block's own corner.
 */
#include "effects/engine/mosaic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "effects/engine/fx_progress.h"

namespace {

// Parameter words.
enum { FORM = 0, CELL_WIDTH = 1, CELL_HEIGHT = 2, OPACITY = 3 };

constexpr double KDEG = 3.14159265358979323846 / 180.0;

struct Cells {
  int32_t width;
  int32_t height;
};

// The cells of the area: no wider or higher than it; square cells as high as wide.
Cells CellsOf(const EffectDesc* desc, const RectL& area) {
  // The inner max keeps the upper limit at 1 or more, since clamp needs its limits in order even
  // for an empty area. A square cell's height follows the width alone: in an area 50 wide and 10
  // high, a cell of 40 stays 40 high and the kernel cuts it at the top.
  const int32_t cw = std::clamp(desc->param[CELL_WIDTH], 1, std::max(RectWidth(area), 1));
  const int32_t ch = desc->param[FORM] == FX_MOSAIC_SQUARE
                         ? cw
                         : std::clamp(desc->param[CELL_HEIGHT], 1, std::max(RectHeight(area), 1));
  return {cw, ch};
}

// The polar cells of the area: sector index m of a pixel is floor(its angle / sector), its
// sample the point at angle sector x m and the ring distance below its own.
struct Polar {
  int32_t cx, cy;
  double sector;  // radians
  int32_t ring;
  RectL area;

  // Mapping and kernel both build this from the area and the stored parameters, so they agree on
  // centre, sector and ring. Sector and ring are held above zero because Sample divides by both.
  Polar(const RectL& a, int32_t sectorWidth, int32_t ringWidth)
      : cx((a.x0 + a.x1) / 2),
        cy((a.bottom + a.top) / 2),
        sector(std::max(1, std::min(sectorWidth, RectWidth(a))) * KDEG),
        ring(std::clamp(ringWidth, 1, std::max(RectHeight(a), 1))),
        area(a) {}

  static double Angle(int32_t dx, int32_t dy) {
    // The centre has no direction and is given angle 0. Other angles run from -pi to pi, so pixels
    // below the centre get negative sector indices.
    return dx || dy ? std::atan2(double(dy), double(dx)) : 0.0;
  }
  static int32_t Distance(int32_t dx, int32_t dy) {
    // The squares are taken in double, as int32_t products could overflow for long distances.
    return int32_t(std::sqrt(double(dx) * dx + double(dy) * dy));
  }
  // The point at sector m and ring distance d, held to the area.
  void Point(double m, int32_t d, int32_t* x, int32_t* y) const {
    // The casts below drop the fraction, which pulls the point toward the centre. The clamps are
    // needed because a sector's edge can point out of the area although the pixel itself lies
    // inside.
    const double angle = sector * m;
    *x = std::clamp(cx + int32_t(std::cos(angle) * d), area.x0, area.x1);
    *y = std::clamp(cy + int32_t(std::sin(angle) * d), area.bottom, area.top);
  }
  // With sectors of 40 degrees and rings of 10, the pixel 20 right of and 15 above the centre has
  // angle 36.9 and distance 25. That is sector 0 and ring distance 20, so it reads the pixel 20
  // right of the centre on the centre's row.
  void Sample(int32_t x, int32_t y, int32_t* sx, int32_t* sy) const {
    const int32_t dx = x - cx, dy = y - cy;
    // floor rather than a cast, because angles can be negative: -10 degrees in sectors of 40 is
    // sector -1, while a cast would join it to sector 0.
    Point(std::floor(Angle(dx, dy) / sector), ring * (Distance(dx, dy) / ring), sx, sy);
  }
};

// (a x (100 - t) + b x t) / 100 per channel.
inline void Mix(uint8_t* out, const uint8_t* a, const uint8_t* b, int32_t t, int32_t n) {
  // The division drops the fraction: 200 toward 100 at t = 25 gives (15000 + 2500) / 100 = 175.
  // With t in 0..100 the result fits a byte.
  for (int32_t k = 0; k < n; ++k) out[k] = uint8_t((a[k] * (100 - t) + b[k] * t) / 100);
}

// A pixel whose own mask is m between 0 and 255 first goes toward `toward` by 255 - m.
inline void MixPartial(uint8_t* out, const uint8_t* own, const uint8_t* toward, int32_t m,
                       int32_t t, int32_t n) {
  // Room for one pixel, so n is at most 4. Own 200, toward 100 and m = 51 give (10200 + 20400) /
  // 255 = 120, which t = 50 then brings to 110.
  uint8_t z[4];
  for (int32_t k = 0; k < n; ++k) z[k] = uint8_t((own[k] * m + (255 - m) * toward[k]) / 255);
  Mix(out, z, toward, t, n);
}

// The block's part inside the area; false when there is none.
bool InsideArea(int32_t x, int32_t y, int32_t width, int32_t height, const RectL& area,
                RectL* part) {
  const RectL band = RectOfBox(x, y, width, height);
  return RectIntersect(part, &band, &area);
}

// A block without masks through a band kernel, over the source's own rect.
int Unmasked(FxMaskedKernel band, uint8_t* dst, int32_t dstStride, int32_t x, int32_t y,
             int32_t width, int32_t height, const uint8_t* src, int32_t srcStride,
             int32_t srcWidth, int32_t srcHeight, const RectL* bounds, FxProgress* progress,
             EffectDesc* desc) {
  // The band kernels leave this rect unread; the null masks select their unmasked path.
  const RectL source = {0, srcHeight - 1, srcWidth - 1, 0};
  return band(dst, dstStride, x, y, width, height, src, srcStride, &source, nullptr, 0, nullptr,
              0, bounds, progress, desc);
}

}  // namespace

// The form is stored unchecked: a value other than polar gets the grid kernels, and of those a
// value other than square uses the cell height. CellsOf and Polar limit the sizes again, since the
// area is not known here.
EffectDesc* FxCreateMosaic(int32_t type, int32_t form, int32_t cellWidth, int32_t cellHeight,
                           int32_t opacity) {
  EffectDesc* desc = FxCreate(FX_ID_MOSAIC, type);
  if (!desc) return nullptr;
  desc->param[FORM] = form;
  desc->param[CELL_WIDTH] = std::clamp(cellWidth, 1, 100);
  desc->param[CELL_HEIGHT] = std::clamp(cellHeight, 1, 100);
  desc->param[OPACITY] = std::clamp(opacity, 1, 100);
  const bool polar = form == FX_MOSAIC_POLAR;
  desc->rowKernel = polar ? FxPolarMosaicRows : FxMosaicRows;
  desc->maskedKernel = polar ? FxPolarMosaicBand : FxMosaicBand;
  desc->mapping = FxMosaicSourceRect;
  desc->fillsBlocks = 1;
  return desc;
}

void FxMosaicSourceRect(const EffectDesc* desc, const RectL* band, const RectL* area,
                        RectL* out) {
  // Has to branch on the same form as the creator did when it chose the kernels.
  if (desc->param[FORM] == FX_MOSAIC_POLAR) {
    FxPolarSourceRect(*band, *area, out, desc->param[CELL_WIDTH], desc->param[CELL_HEIGHT]);
    return;
  }
  const Cells cells = CellsOf(desc, *area);
  FxGridSourceRect(*band, *area, out, cells.width, cells.height);
}

void FxGridSourceRect(const RectL& band, const RectL& area, RectL* out, int32_t cw,
                      int32_t ch) {
  // From the start of the cell holding the band's first column and row to at least the end of
  // the one holding its last.
  RectL r;
  // Whole cells are counted from the area's left and bottom. For an area of 0..99, cells of 10 and
  // a band of 12..25, x0 is 10 * (12 / 10) = 10.
  r.x0 = area.x0 + cw * ((band.x0 - area.x0) / cw);
  r.bottom = area.bottom + ch * ((band.bottom - area.bottom) / ch);
  // Counted back from the far edge, where the difference is zero or negative for a band inside the
  // area. The same band gives 99 - 1 + 10 * (1 + (25 - 99) / 10) = 38, past the last cell's end at
  // 29. The result may reach too far but not fall short, and the intersection cuts it at the area.
  r.x1 = area.x1 - 1 + cw * (1 + (band.x1 - area.x1) / cw);
  r.top = area.top - 1 + ch * (1 + (band.top - area.top) / ch);
  RectIntersect(out, &r, &area);
}

void FxPolarSourceRect(const RectL& band, const RectL& area, RectL* out, int32_t sectorWidth,
                       int32_t ringWidth) {
  const Polar polar(area, sectorWidth, ringWidth);
  RectL grown = {band.x0, band.top + 1, band.x1 + 1, band.bottom};
  RectL result;
  // Starts from the band itself, as the kernel also reads each pixel's own source pixel for the
  // mix; the loops below can only widen it.
  RectIntersect(&result, &grown, &area);
  // The distances and angles on the border of the band grown by one at the right and top hold
  // those of every pixel inside it, where its samples lie beyond the band.
  int32_t nearest = std::max(RectWidth(band), RectHeight(band)), farthest = 0;
  // A band across the axis left of the centre has angles near both -pi and pi. least and most then
  // span nearly the whole circle, and all the sectors between them are searched.
  double least = std::numeric_limits<double>::infinity(), most = -least;
  const auto look = [&](int32_t x, int32_t y) {
    const int32_t dx = x - polar.cx, dy = y - polar.cy;
    const int32_t d = Polar::Distance(dx, dy);
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
    const double a = Polar::Angle(dx, dy);
    least = std::min(least, a);
    most = std::max(most, a);
  };
  for (int32_t y = grown.bottom; y <= grown.top; ++y) {
    look(grown.x0, y);
    look(grown.x1, y);
  }
  for (int32_t x = grown.x0; x <= grown.x1; ++x) {
    look(x, grown.bottom);
    look(x, grown.top);
  }
  // Every sample of those rings and sectors.
  const int32_t r = polar.ring;
  const double lastSector = std::floor(most / polar.sector + 1);
  // Steps over the same multiples of the ring that Sample yields: with rings of 10, nearest 23 and
  // farthest 47, d is 20, 30 and 40.
  for (int32_t d = r * (nearest / r); d < r * (farthest / r + 1); d += r) {
    for (double m = std::floor(least / polar.sector); m < lastSector; m += 1) {
      int32_t x, y;
      polar.Point(m, d, &x, &y);
      result.x0 = std::min(result.x0, x);
      result.x1 = std::max(result.x1, x);
      result.bottom = std::min(result.bottom, y);
      result.top = std::max(result.top, y);
    }
  }
  RectIntersect(out, &result, &area);
}

int FxMosaicRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                 int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                 int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                 EffectDesc* desc) {
  return Unmasked(FxMosaicBand, dst, dstStride, x, y, width, height, src, srcStride, srcWidth,
                  srcHeight, bounds, progress, desc);
}

int FxPolarMosaicRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                      int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                      EffectDesc* desc) {
  return Unmasked(FxPolarMosaicBand, dst, dstStride, x, y, width, height, src, srcStride,
                  srcWidth, srcHeight, bounds, progress, desc);
}

// Walks the cells that meet the block, sums each one whole from the source, then writes the result
// to the cell's pixels inside the block. The source must therefore hold the full rect
// FxMosaicSourceRect gives for the block, not just the block.
int FxMosaicBand(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                 int32_t height, const uint8_t* src, int32_t srcStride, const RectL*,
                 uint8_t* dstMask, int32_t dstMaskStride, const uint8_t* srcMask,
                 int32_t srcMaskStride, const RectL* bounds, FxProgress* progress,
                 EffectDesc* desc) {
  const RectL& area = *bounds;
  RectL part;
  if (!InsideArea(x, y, width, height, area, &part)) return FX_DONE;
  const bool masks = dstMask && srcMask;
  const Cells cells = CellsOf(desc, area);
  const int32_t t = desc->param[OPACITY];
  const int32_t n = desc->bytesPerPixel;
  FxKernelProgress k;
  // Progress counts rows of cells; a block lower than one cell still has a total of 1.
  FxKernelBegin(&k, progress, uint32_t(std::max(height / cells.height, 1)));
  uint32_t cellRows = 0;
  // Cells are counted from the area's edge, not the block's, so neighbouring blocks agree on them.
  // With area.x0 = 5, cells 10 wide and part.x0 = 27, the first column is 5 + 22 / 10 * 10 = 25.
  const int32_t firstColumn = area.x0 + (part.x0 - area.x0) / cells.width * cells.width;
  for (int32_t cy = area.bottom + (part.bottom - area.bottom) / cells.height * cells.height;
       cy <= part.top; cy += cells.height) {
    const int32_t cyTop = std::min(cy + cells.height - 1, area.top);
    for (int32_t cx = firstColumn; cx <= part.x1; cx += cells.width) {
      const int32_t cxRight = std::min(cx + cells.width - 1, area.x1);
      // The whole cell's sums, those pixels the source mask leaves out not counted.
      int32_t sum[4] = {}, count = 0, maskSum = 0;
      // The sums fit int32_t: a cell of 100 x 100 pixels reaches 2550000 per channel at most.
      for (int32_t sy = cy; sy <= cyTop; ++sy) {
        const uint8_t* p = src + int64_t{sy} * srcStride + int64_t{cx} * n;
        const uint8_t* m = masks ? srcMask + int64_t{sy} * srcMaskStride + cx : nullptr;
        for (int32_t sx = cx; sx <= cxRight; ++sx, p += n) {
          if (m) {
            const uint8_t cover = *m++;
            maskSum += cover;
            // Left out of the colour, but the pixel still counts in the size that divides
            // cellMask.
            if (!cover) continue;
          }
          for (int32_t c = 0; c < n; ++c) sum[c] += p[c];
          ++count;
        }
      }
      uint8_t cell[4] = {};
      if (count)
        for (int32_t c = 0; c < n; ++c) cell[c] = uint8_t(sum[c] / count);
      // Divided by the cell's whole size, not by count: masks 255, 255, 0, 0 give 510 / 4 = 127,
      // while the colour is the average of the two covered pixels.
      const int32_t cellMask = maskSum / ((cyTop - cy + 1) * (cxRight - cx + 1));
      // The block's pixels in the cell.
      const int32_t x0 = std::max(cx, part.x0), x1 = std::min(cxRight, part.x1);
      for (int32_t py = std::max(cy, part.bottom); py <= std::min(cyTop, part.top); ++py) {
        uint8_t* out = dst + int64_t{py - y} * dstStride + int64_t{x0 - x} * n;
        const uint8_t* in = src + int64_t{py} * srcStride + int64_t{x0} * n;
        uint8_t* outMask = masks ? dstMask + int64_t{py - y} * dstMaskStride + (x0 - x) : nullptr;
        const uint8_t* inMask = masks ? srcMask + int64_t{py} * srcMaskStride + x0 : nullptr;
        for (int32_t px = x0; px <= x1; ++px, out += n, in += n) {
          if (!masks) {
            if (t == 100)
              std::memcpy(out, cell, size_t(n));
            else
              Mix(out, in, cell, t, n);
            continue;
          }
          const int32_t m = *inMask++;
          *outMask++ = uint8_t((m * (100 - t) + cellMask * t) / 100);
          // With the whole cell masked out there is no colour to give. The mask above is still
          // written, and the destination's colour bytes stay as they were.
          if (!count) continue;
          // A pixel with mask 0 takes the cell's colour unmixed; the opacity then acts through its
          // mask alone, where cellMask 200 at t = 50 gives 100.
          if (t == 100 || m == 0)
            std::memcpy(out, cell, size_t(n));
          else if (m == 255)
            Mix(out, in, cell, t, n);
          else
            MixPartial(out, in, cell, m, t, n);
        }
      }
    }
    if (!FxKernelAt(&k, ++cellRows)) return FX_CANCELLED;
  }
  return FX_DONE;
}

// Needs no sums: each pixel looks up one sample, so the work per pixel does not grow with the
// cell. Samples can lie far from the block toward the centre, which is why the source must hold
// the rect from FxPolarSourceRect.
int FxPolarMosaicBand(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, const RectL*,
                      uint8_t* dstMask, int32_t dstMaskStride, const uint8_t* srcMask,
                      int32_t srcMaskStride, const RectL* bounds, FxProgress* progress,
                      EffectDesc* desc) {
  const RectL& area = *bounds;
  RectL part;
  if (!InsideArea(x, y, width, height, area, &part)) return FX_DONE;
  const bool masks = dstMask && srcMask;
  const Polar polar(area, desc->param[CELL_WIDTH], desc->param[CELL_HEIGHT]);
  const int32_t t = desc->param[OPACITY];
  const int32_t n = desc->bytesPerPixel;
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t py = part.bottom; py <= part.top; ++py) {
    uint8_t* out = dst + int64_t{py - y} * dstStride + int64_t{part.x0 - x} * n;
    const uint8_t* in = src + int64_t{py} * srcStride + int64_t{part.x0} * n;
    for (int32_t px = part.x0; px <= part.x1; ++px, out += n, in += n) {
      int32_t sx, sy;
      polar.Sample(px, py, &sx, &sy);
      const uint8_t* sample = src + int64_t{sy} * srcStride + int64_t{sx} * n;
      if (!masks) {
        Mix(out, in, sample, t, n);
        continue;
      }
      // A transparent sample gives way to the pixel's own source pixel where it has one.
      const int32_t m = srcMask[int64_t{py} * srcMaskStride + px];
      const int32_t ms = srcMask[int64_t{sy} * srcMaskStride + sx];
      // The mask moves from m toward ms even where the colour below is kept: m = 200, ms = 0 and t
      // = 40 give 120.
      dstMask[int64_t{py - y} * dstMaskStride + (px - x)] =
          uint8_t((m * (100 - t) + t * ms) / 100);
      if (ms == 0) {
        // With both masks 0, the destination's colour bytes are left as they are.
        if (m != 0) std::memcpy(out, in, size_t(n));
      } else if (m == 255) {
        Mix(out, in, sample, t, n);
      } else if (m == 0) {
        std::memcpy(out, sample, size_t(n));
      } else {
        MixPartial(out, in, sample, m, t, n);
      }
    }
    // Rows are counted from the block's bottom, so those below the area count as done.
    if (!FxKernelAt(&k, uint32_t(py - y + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}
