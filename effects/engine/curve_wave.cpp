/*
 * Moves pixels by a displacement worked out from their position in the area, either from a curve
 * or from sines. For both effects a run function fills a parameter record once and hands it to the
 * piece walk, which calls the piece function; pieces only read the record, so they can share it.
 * Each piece works out the source position for its destination pixels and leaves the reading and
 * the mask to the fetch helpers.
 */
#include "effects/engine/curve_wave.h"

#include <algorithm>
#include <cmath>

#include "effects/engine/distort_constants.h"
#include "effects/engine/fx_helpers.h"

int FxCurveShiftPiece(const FxPieceArgs* p, const void* params) {
  const auto& c = *static_cast<const FxCurveShiftParams*>(params);
  const int32_t strength = std::clamp(c.strength, 0, 100);
  const int32_t direction = std::clamp(c.direction, 0, 1);
  const int32_t edge = std::clamp(c.edge, 0, 2);
  const RectL& a = p->area;
  const int32_t w = RectWidth(a), h = RectHeight(a);
  const int32_t count = direction ? p->width : p->height;
  auto* shift = static_cast<int32_t*>(FxAlloc(sizeof(int32_t) * size_t(count)));
  if (!shift) return FX_NO_MEMORY;
  // The curve is stretched along the axis that counts the lines, while the shift scales with the
  // other axis, the one the pixels move along.
  const int64_t period = direction ? w : h, size = direction ? h : w;
  for (int32_t k = 0; k < count; ++k) {
    const int64_t t8 = int64_t{(direction ? p->x : p->y) + k} * 256;
    // A piece beyond the area would read past the curve's end.
    const int32_t n = int32_t(std::clamp<int64_t>(t8 / period, 0, 255));
    const int64_t c0 = c.curve[n], c1 = c.curve[std::min(n + 1, 255)];
    // Takes 128 less the interpolated curve value, as a share of 255, times size and strength. A
    // value of 64 with size 200 and strength 100 gives 64 x 200 x 100 / 25500 = 50. The products
    // need 64 bits: 128 x 5000 x 5000 is already too large for 32.
    shift[k] = int32_t(((c0 - c1) * (t8 - n * period) + (128 - c0) * period) * size / period *
                       strength / 25500);
  }
  const int32_t bpp = ImgBytesPerPixel(p->type);
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  int result;
  if (!direction) {
    result = FxEachPieceRow(p, &f, [&](int32_t y, uint8_t* out, uint8_t* outMask) {
      return FxEdgeRow(p, &f, a.bottom + y, shift[y - p->y], edge, c.fill, out, outMask);
    });
  } else {
    // Every column has its own shift, so no row can be moved as a whole. x counts from the area's
    // left but the table from the piece's, hence x - p->x.
    result = FxEachPiecePixel(p, &f, [&](int32_t x, int32_t y, uint8_t* out, uint8_t* outMask) -> int {
      int32_t sx = a.x0 + x, sy = a.bottom + y + shift[x - p->x];
      if (!FxInArea(a, sx, sy)) {
        if (edge == FX_EDGE_WRAP) {
          sx = FxWrapInto(sx, a.x0, w);
          sy = FxWrapInto(sy, a.bottom, h);
        } else if (edge == FX_EDGE_HOLD) {
          sx = std::clamp(sx, a.x0, a.x1);
          sy = std::clamp(sy, a.bottom, a.top);
        } else {
          // With a mask, a pixel from outside the area is marked empty in it; the fill colour
          // serves only without one.
          if (outMask) {
            std::memset(out, 0, size_t(bpp));
            *outMask = 0;
          } else {
            FxCopyPixel(out, c.fill, bpp);
          }
          return FX_DONE;
        }
      }
      return FxPutCopy(&f, sx, sy, out, outMask);
    });
  }
  // Both branches end here, so the table is freed after a cancelled or failed walk too.
  FxFreeBlock(shift);
  return result;
}

int FxCurveShiftRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                    const RectL* srcRect, const RectL* area, FxProgress* progress,
                    int32_t strength, int32_t direction, int32_t edge, const uint8_t* curve,
                    const ColorRec& fill) {
  if (!dst) return FX_DONE;
  FxCurveShiftParams params = {strength, direction, edge, curve, {}};
  FxColorToPixelByType(fill, params.fill, dst->type);
  return FxPieceWalk(dst, dstRect, src, srcRect, area, progress, true, FxCurveShiftPiece,
                     &params);
}

namespace {

// Sine and cosine of a whole number of degrees, exact at the quarter turns.
void DegreesSinCos(int32_t degrees, double* s, double* c) {
  // The library gives sin(pi) as about 1e-16, not 0. That is enough to turn a position of 5 into
  // 4.99... and, as positions are cut to whole numbers, into pixel 4.
  switch (degrees) {
    case 0: *s = 0, *c = 1; return;
    case 90: *s = 1, *c = 0; return;
    case 180: *s = 0, *c = -1; return;
    default: *s = std::sin(degrees * FX_PI / 180), *c = std::cos(degrees * FX_PI / 180);
  }
}

}  // namespace

namespace {

// What a wave over an area is: its direction, wavelength and second wave.
struct WaveShape {
  double amp;
  double sinPhi, cosPhi;
  int32_t t;  // the wavelength in pixels, at least 1
  int32_t u;  // the second wave's, or 0 without one
};

// The wavelength is a percentage of the area's extent along the wave's direction. For a slanted
// angle that is the shorter of two slant lengths: at 60 degrees in 400 x 300, min(300 / cos 30,
// 400 / cos 60) = 346, so 20 percent gives t 69. The right angles are taken first, as a cosine
// there would be 0.
WaveShape ShapeOf(const FxWaveParams& wp, const RectL& a) {
  const int32_t wavelength = std::clamp(wp.wavelength, 1, 100);
  const int32_t angle = std::clamp(wp.angle, 0, 180);
  const int32_t w = RectWidth(a), h = RectHeight(a);
  int32_t span;
  if (wp.mode == 2 || (wp.mode != 1 && (angle == 0 || angle == 180))) {
    span = w;
  } else if (wp.mode == 1 || angle == 90) {
    span = h;
  } else {
    const int32_t r = angle > 90 ? 180 - angle : angle;
    span = std::min(int32_t(h / std::cos((90 - r) * FX_PI / 180)),
                    int32_t(w / std::cos(r * FX_PI / 180)));
  }
  WaveShape shape;
  shape.amp = std::clamp(wp.amplitude, 1, 100);
  DegreesSinCos(wp.mode == 1 ? 90 : wp.mode == 2 ? 0 : angle, &shape.sinPhi, &shape.cosPhi);
  // A wave narrower than a pixel is taken as one pixel long.
  shape.t = std::max(wavelength * span / 100, 1);
  // With t 1 this comes to 0, which drops the second wave and avoids a remainder by 0.
  shape.u = wp.second ? int32_t(shape.t * FX_WAVE_K2) : 0;
  return shape;
}

// The sines of the whole steps of a period, negative ones too: entry k + period - 1 holds
// sin(2 pi / period x k).
void FillSines(double* table, int32_t period) {
  const double step = 2 * FX_PI / period;
  for (int32_t k = 1 - period; k < period; ++k) table[k + period - 1] = std::sin(step * k);
}

}  // namespace

int FxWavePiece(const FxPieceArgs* p, const void* params) {
  const auto& wp = *static_cast<const FxWaveParams*>(params);
  const RectL& a = p->area;
  // t and u are worked out again here, so a table passed in wp.sines must have been made for the
  // same settings and area.
  const WaveShape shape = ShapeOf(wp, a);
  const int32_t t = shape.t, u = shape.u;
  // The shift takes only whole steps of each period, so their sines are made once; the run
  // makes them for all its pieces.
  const double* sines = wp.sines;
  double* made = nullptr;
  if (!sines) {
    made = static_cast<double*>(FxAlloc(sizeof(double) * size_t(2 * t + 2 * u)));
    if (!made) return FX_NO_MEMORY;
    FillSines(made, t);
    if (u) FillSines(made + 2 * t, u);
    sines = made;
  }
  // Points at the sine of 0, in the middle of the table, because % keeps the sign: with t 4, g -7
  // gives -3, which is sines[0]. The second wave's table starts after 2 x t slots.
  const double* first = sines + t - 1;
  const double* second = u ? sines + 2 * t + u - 1 : nullptr;
  const double amp = shape.amp, sinPhi = shape.sinPhi, cosPhi = shape.cosPhi;
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  const int result = FxEachPieceMapped(
      p, &f,
      [&](int32_t y, int32_t x0, int32_t n, FxMappedRun* run) {
        for (int32_t i = 0; i < n; ++i) {
          const int32_t x = x0 + i;
          // At 90 degrees g is -y and only x moves: with t 40, amp 10 and y 10, first[-10] is -1,
          // so the pixel is read 10 columns to the left.
          const int32_t g = int32_t(x * cosPhi - y * sinPhi);
          double shift = amp * first[g % t];
          if (u) shift += amp * 0.5 * second[g % u];
          run->x[i] = a.x0 + int32_t(sinPhi * shift + x);
          run->y[i] = a.bottom + int32_t(cosPhi * shift + y);
        }
      },
      [&](const FxMappedRun& run, int32_t n, uint8_t* out, uint8_t* outMask) {
        return FxPutEach(n, f.bpp, out, outMask, [&](int32_t i, uint8_t* o, uint8_t* m) {
          return FxPutNearest(&f, p, FX_RULE_SKIP, run.x[i], run.y[i], o, m);
        });
      });
  FxFreeBlock(made);
  return result;
}

int FxWaveRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
              const RectL* area, FxProgress* progress, int32_t mode, int32_t second,
              int32_t wavelength, int32_t amplitude, int32_t angle) {
  if (!area) return FX_DONE;
  FxWaveParams params = {mode, second, wavelength, amplitude, angle, nullptr};
  // Needs the area, hence the null check before it. The table made from this shape must outlive
  // the walk.
  const WaveShape shape = ShapeOf(params, *area);
  auto* sines = static_cast<double*>(FxAlloc(sizeof(double) * size_t(2 * shape.t + 2 * shape.u)));
  if (!sines) return FX_NO_MEMORY;
  FillSines(sines, shape.t);
  if (shape.u) FillSines(sines + 2 * shape.t, shape.u);
  params.sines = sines;
  const int result =
      FxPieceWalk(dst, dstRect, src, srcRect, area, progress, true, FxWavePiece, &params);
  FxFreeBlock(sines);
  return result;
}
