/*
 * Paints each pixel with the average colour of the most frequent luminance in the square window
 * around it. The creator turns the size into a radius, the mapping asks for the block grown by
 * that radius, and FxOilPaintRows picks the OilRows for the pixel size. OilRows first works out
 * the luminance of all pixels the windows reach, then slides one histogram along each row, adding
 * and removing single columns. The luminance plane and the histogram live in the descriptor's
 * scratch buffers.
 */
#include "effects/engine/oil_paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_progress.h"
#include "raster/image_rec.h"

namespace {

// Parameter words.
enum { RADIUS = 0 };
enum Scratch { LUMINANCE = 0, HISTOGRAM = 1 };

void OilMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out) {
  FxGrowWithin(area, bounds, desc->param[RADIUS], desc->param[RADIUS], out);
}

// The window's histogram: per luminance the pixel count and the channel sums, and the fullest
// bin (the lowest of equals), searched again only when that bin lost a pixel.
template <int Bpp>
struct Histogram {
  // A bin holds at most 65535, so a window may be up to 255 pixels square (65025 pixels).
  uint16_t count[256];
  uint32_t sum[256][Bpp];
  int32_t best;
  bool stale;

  void Clear() {
    std::memset(count, 0, sizeof count);
    std::memset(sum, 0, sizeof sum);
    best = 0;
    stale = false;
  }
  void Add(int32_t bin, const uint8_t* pixel) {
    ++count[bin];
    for (int c = 0; c < Bpp; ++c) sum[bin][c] += pixel[c];
    // Keeps best right without a search while bins only grow; on a tie of bins 90 and 120, 90
    // wins. While stale is set best may be wrong, and Put settles it.
    if (count[bin] > count[best] || (count[bin] == count[best] && bin < best)) best = bin;
  }
  void Remove(int32_t bin, const uint8_t* pixel) {
    --count[bin];
    for (int c = 0; c < Bpp; ++c) sum[bin][c] -= pixel[c];
    // Losing a pixel from another bin cannot change which is fullest, so no search is needed then.
    if (bin == best) stale = true;
  }
  void Put(uint8_t* out) {
    if (stale) {
      // The largest count first (a loop the compiler vectorises), then its lowest bin.
      uint16_t most = 0;
      for (int32_t bin = 0; bin < 256; ++bin) most = std::max(most, count[bin]);
      best = 0;
      while (count[best] != most) ++best;
      stale = false;
    }
    // Needs a window with at least one pixel, or this would divide by zero; OilRows ensures it, as
    // the window holds the pixel being painted.
    const uint32_t n = count[best];
    for (int c = 0; c < Bpp; ++c) out[c] = uint8_t(sum[best][c] / n);
  }
};

template <int Bpp>
int OilRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
            int32_t height, const uint8_t* src, int32_t srcStride, const RectL& b,
            FxProgress* progress, EffectDesc* desc) {
  const int32_t r = desc->param[RADIUS];
  // Pixels outside the bounds are left; the luminance of every pixel the windows reach.
  const RectL block = {x, y + height - 1, x + width - 1, y};
  RectL inside, need;
  if (!RectIntersect(&inside, &block, &b)) return FX_DONE;
  // The same growth as in OilMapping, so the reads stay within the rect it asked for.
  FxGrowWithin(&inside, &b, r, r, &need);
  const int32_t lw = RectWidth(need), lh = RectHeight(need);
  auto* lum = static_cast<uint8_t*>(FxScratch(desc, LUMINANCE, int64_t{lw} * lh));
  auto* hist = static_cast<Histogram<Bpp>*>(FxScratch(desc, HISTOGRAM, sizeof(Histogram<Bpp>)));
  if (!lum || !hist) return FX_NO_MEMORY;
  const auto pixel = [&](int32_t px, int32_t py) {
    return src + int64_t{py} * srcStride + int64_t{px} * Bpp;
  };
  // Computed once per pixel and kept, as many windows share it. Remove must also find the very bin
  // that Add used, or the counts would drift.
  for (int32_t j = 0; j < lh; ++j) {
    for (int32_t i = 0; i < lw; ++i) {
      lum[int64_t{j} * lw + i] =
          uint8_t(FxPixelLuminance(pixel(need.x0 + i, need.bottom + j), desc->type));
    }
  }
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t py = inside.bottom; py <= inside.top; ++py) {
    // Fixed for the whole row, so a column leaves the histogram with exactly the pixels it brought
    // in.
    const int32_t low = std::max(py - r, b.bottom), high = std::min(py + r, b.top);
    const auto column = [&](int32_t cx, bool add) {
      const uint8_t* l = lum + int64_t{low - need.bottom} * lw + (cx - need.x0);
      for (int32_t ry = low; ry <= high; ++ry, l += lw) {
        if (add) hist->Add(*l, pixel(cx, ry));
        else hist->Remove(*l, pixel(cx, ry));
      }
    };
    // Each row starts afresh because its windows span other source rows. This also gives the
    // scratch memory its first values.
    hist->Clear();
    const int32_t first = inside.x0;
    for (int32_t cx = std::max(first - r, b.x0); cx <= std::min(first + r, b.x1); ++cx)
      column(cx, true);
    uint8_t* out = dst + int64_t{py - y} * dstStride + int64_t{first - x} * Bpp;
    hist->Put(out);
    for (int32_t px = first + 1; px <= inside.x1; ++px) {
      // With r = 2 and px = 10, column 7 leaves and 12 enters, making the window 8 to 12. Columns
      // outside the bounds were not added, so they must not be removed.
      if (px - r - 1 >= b.x0) column(px - r - 1, false);
      if (px + r <= b.x1) column(px + r, true);
      hist->Put(out + int64_t{px - first} * Bpp);
    }
    if (!FxKernelAt(&k, uint32_t(py - y + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

}  // namespace

int32_t FxOilPaintRadius(int32_t size, int32_t byResolution, int32_t resolution) {
  if (!byResolution) return std::clamp(size, 1, FX_OIL_MAX_RADIUS);
  // Resolution 11811000 gives 299.9994, rounded to 300, so size 5 becomes radius 5 * 300 / 150 =
  // 10 before the limits apply. A resolution that rounds to 0 still gives radius 1.
  const double dpi = std::round(resolution * 0.0000254);
  return std::clamp(int32_t(std::lround(size * dpi / 150)), 1, FX_OIL_MAX_RADIUS);
}

// Null means either a type outside this list or a failed FxCreate.
EffectDesc* FxCreateOilPaint(int32_t type, int32_t size, int32_t byResolution,
                             int32_t resolution) {
  if (type != IMG_RGB24 && type != IMG_CMYK32 && type != IMG_GRAY8 && type != IMG_LAB24 &&
      type != IMG_MASK8)
    return nullptr;
  EffectDesc* desc = FxCreate(FX_ID_OIL_PAINT, type);
  if (!desc) return nullptr;
  desc->param[RADIUS] = FxOilPaintRadius(size, byResolution, resolution);
  desc->rowKernel = FxOilPaintRows;
  desc->mapping = OilMapping;
  return desc;
}

int FxOilPaintRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                   int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                   const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  // The pixel size becomes a template argument, which fixes the histogram's layout and its channel
  // loops; sizes other than 1 and 3 are handled as 4 bytes.
  switch (desc->bytesPerPixel) {
    case 1:
      return OilRows<1>(dst, dstStride, x, y, width, height, src, srcStride, *bounds, progress,
                        desc);
    case 3:
      return OilRows<3>(dst, dstStride, x, y, width, height, src, srcStride, *bounds, progress,
                        desc);
    default:
      return OilRows<4>(dst, dstStride, x, y, width, height, src, srcStride, *bounds, progress,
                        desc);
  }
}
