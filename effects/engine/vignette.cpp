/*
 * Fades an image toward a colour, or lowers its mask where one is written, near and beyond the
 * edge of an ellipse, circle, rectangle or square centred in the area. FxVignetteRun turns the
 * colour choice into pixel bytes once and passes them to the piece walk with FxVignettePiece as
 * the kernel. The kernel derives the shape from the area, then settles each pixel from the source
 * pixel at the same position.
 */
#include "effects/engine/vignette.h"

#include <algorithm>
#include <cstdlib>

#include "effects/engine/fx_helpers.h"

int FxVignettePiece(const FxPieceArgs* p, const void* params) {
  const auto& v = *static_cast<const FxVignetteParams*>(params);
  const int32_t size = std::clamp(v.size, 0, 140);
  const int32_t softness = std::clamp(v.softness, 0, 100);
  const int32_t shape = std::clamp(v.shape, 1, 4);
  const RectL& a = p->area;
  const int32_t w = RectWidth(a), h = RectHeight(a);
  const int32_t cx = (a.x0 + a.x1) / 2, cy = (a.bottom + a.top) / 2;
  const int32_t keep = 100 - softness;
  const bool ellipse = shape <= 2;
  int64_t rx2 = 0, ry2 = 0;
  double k = 1, blend = 0;
  int32_t ox = 0, oy = 0, ix = 0, iy = 0, bx = 0, by = 0;
  if (ellipse) {
    // The floor of 1 keeps r above zero for the division below, so size 0 still leaves the centre
    // pixel.
    int32_t rx = std::max(size * w / 200, 1), ry = std::max(size * h / 200, 1);
    if (shape == 2) rx = ry = std::min(rx, ry);
    rx2 = int64_t{rx} * rx;
    ry2 = int64_t{ry} * ry;
    // d / r is a squared relative distance, so the border starts at keep squared. Softness 50
    // gives k = 0.25 and blend = 340; at 0.8 of the radius (0.64 - 0.25) * 340 makes part 132.
    // Softness 0 would divide by zero here.
    k = (keep / 100.0) * (keep / 100.0);
    blend = softness ? 255 / (1 - k) : 0;
  } else {
    int32_t hx = w / 2, hy = h / 2;
    if (shape == 4) hx = hy = std::min(hx, hy);
    // Width 200, size 100 and softness 50 give ox 100, ix 50 and bx 50, so ax = 75 yields part 50
    // of 100.
    ox = size * hx / 100;
    oy = size * hy / 100;
    ix = keep * ox / 100;
    iy = keep * oy / 100;
    bx = ox - ix;
    by = oy - iy;
  }
  const int32_t bpp = ImgBytesPerPixel(p->type);
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  return FxEachPiecePixel(p, &f, [&](int32_t px, int32_t py, uint8_t* out, uint8_t* outMask) -> int {
    const int64_t x = px - cx, y = py - cy;
    // Outside the shape, or the share of the colour out of `scale` (0 inside the shape).
    bool outside;
    int32_t part = 0, scale;
    if (ellipse) {
      const int64_t d = x * x * ry2 + y * y * rx2, r = rx2 * ry2;
      scale = 255;
      outside = d >= r;
      if (!outside) {
        const double pq = double(d) / double(r) - k;
        part = pq > 0 ? int32_t(pq * blend) : 0;
      }
    } else {
      const int64_t ax = std::llabs(x), ay = std::llabs(y);
      scale = 100;
      outside = ax >= ox || ay >= oy;
      if (!outside && (ax >= ix || ay >= iy)) {
        // A side without a border has a hard edge there.
        const int64_t across = bx > 0 ? (ax - ix) * 100 / bx : -1;
        const int64_t up = by > 0 ? (ay - iy) * 100 / by : -1;
        // The larger share wins, so two borders meeting in a corner do not add up.
        part = int32_t(std::max<int64_t>(std::max(across, up), 0));
      }
    }
    // With a mask the colour is unused: source pixels are copied unchanged and the fade scales
    // their mask value. Outside the shape only the mask byte is written.
    if (outMask) {
      if (outside) {
        *outMask = 0;
        return FX_DONE;
      }
      const int m = FxFetchMask(&f, px, py);
      if (m < 0) return FX_NO_MEMORY;
      const uint8_t* s = FxFetchPixel(&f, px, py);
      if (!s) return FX_NO_MEMORY;
      std::memcpy(out, s, size_t(bpp));
      *outMask = uint8_t(part ? (scale - part) * m / scale : m);
      return FX_DONE;
    }
    if (outside) {
      std::memcpy(out, v.colour, size_t(bpp));
      return FX_DONE;
    }
    const uint8_t* s = FxFetchPixel(&f, px, py);
    if (!s) return FX_NO_MEMORY;
    if (!part) {
      std::memcpy(out, s, size_t(bpp));
    } else {
      for (int32_t c = 0; c < bpp; ++c)
        out[c] = uint8_t((v.colour[c] * part + s[c] * (scale - part)) / scale);
    }
    return FX_DONE;
  });
}

int FxVignetteRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                  const RectL* srcRect, const RectL* area, FxProgress* progress,
                  int32_t colour, int32_t shape, int32_t size, int32_t softness,
                  const ColorRec& paint) {
  // Null must return before dst->type is read below.
  if (!dst) return FX_DONE;
  FxVignetteParams params = {shape, size, softness, {}};
  const int32_t which = std::clamp(colour, 1, 3);
  const ColorRec chosen = which == 3 ? paint : ClrPlain(CLR_GRAY, which == 1 ? 0 : 255, 0, 0, 0);
  FxColorToPixelByType(chosen, params.colour, dst->type);
  return FxPieceWalk(dst, dstRect, src, srcRect, area, progress, false, FxVignettePiece,
                     &params);
}
