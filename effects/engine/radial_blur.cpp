#include "effects/engine/radial_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_pixels.h"
#include "effects/engine/fx_progress.h"

namespace {

// Parameter words.
enum { MODE = 0, AMOUNT = 1, CENTRE_X = 2, CENTRE_Y = 3 };

// The spin's arc per unit of amount (half a degree: the default 5 sweeps 2.5 degrees, 100
// sweeps 50) and the zoom's stretch per unit (the default 5 spreads a pixel's samples over
// 2.5 % of its distance from the centre, 100 over half of it). The zoom's samples start past
// the pixel by a sixteenth of their stretch, so that they stay close to it and the image is not
// drawn outward, nor do pixels far out lose their samples over the edge.
constexpr double SPIN_SCALE = M_PI / 360.0;
constexpr double ZOOM_SCALE = 1.0 / 200.0;
constexpr double ZOOM_START = 1.0 / 16.0;

// How far past a pixel at distance r from the centre its farthest sample lies.
double Reach(bool zoom, int32_t amount, double r) {
  return zoom ? r * amount * ZOOM_SCALE * (1.0 + ZOOM_START) : r * amount * SPIN_SCALE;
}

struct Sampler {
  const uint8_t* src;
  int32_t stride;
  int32_t bpp;
  RectL b;
  // Adds the bilinear sample at (fx, fy), in 1/1024 pixel, to the sums; false when its pixel
  // lies outside the bounds. Neighbours past the bounds' edges take the edge pixels.
  bool Add(int64_t fx, int64_t fy, int32_t* sums) const {
    const int32_t x = static_cast<int32_t>(fx >> 10), y = static_cast<int32_t>(fy >> 10);
    if (x < b.x0 || x > b.x1 || y < b.bottom || y > b.top) return false;
    const int32_t ax = int32_t(fx & 1023), ay = int32_t(fy & 1023);
    const int32_t x1 = std::min(x + 1, b.x1), y1 = std::min(y + 1, b.top);
    const uint8_t* p00 = src + int64_t{y} * stride + int64_t{x} * bpp;
    const uint8_t* p10 = src + int64_t{y} * stride + int64_t{x1} * bpp;
    const uint8_t* p01 = src + int64_t{y1} * stride + int64_t{x} * bpp;
    const uint8_t* p11 = src + int64_t{y1} * stride + int64_t{x1} * bpp;
    const int32_t w00 = (1024 - ax) * (1024 - ay), w10 = ax * (1024 - ay);
    const int32_t w01 = (1024 - ax) * ay, w11 = ax * ay;
    for (int32_t c = 0; c < bpp; ++c)
      sums[c] += (p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) >> 20;
    return true;
  }
};

inline int64_t Fixed(double v) { return static_cast<int64_t>(std::floor(v * 1024.0)); }

}  // namespace

EffectDesc* FxMakeRadialBlur(int32_t type, int32_t mode, int32_t amount, int32_t centreX,
                             int32_t centreY) {
  EffectDesc* desc = FxCreate(FX_ID_RADIAL_BLUR, type);
  if (!desc) return nullptr;
  desc->param[MODE] = mode ? FX_RADIAL_ZOOM : FX_RADIAL_SPIN;
  desc->param[AMOUNT] = std::clamp(amount, 0, 100);
  desc->param[CENTRE_X] = centreX;
  desc->param[CENTRE_Y] = centreY;
  desc->rowKernel = FxRadialRows;
  desc->mapping = FxRadialMapping;
  return desc;
}

void FxRadialMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out) {
  const int64_t cx = desc->param[CENTRE_X], cy = desc->param[CENTRE_Y];
  int64_t most = 0;
  for (int64_t x : {int64_t{area->x0}, int64_t{area->x1}})
    for (int64_t y : {int64_t{area->bottom}, int64_t{area->top}})
      most = std::max(most, (x - cx) * (x - cx) + (y - cy) * (y - cy));
  const double r = std::sqrt(static_cast<double>(most));
  const int32_t amount = desc->param[AMOUNT];
  const double reach = Reach(desc->param[MODE] == FX_RADIAL_ZOOM, amount, r);
  const int32_t spread = static_cast<int32_t>(std::min(reach, 1e9)) + 3;
  FxGrowWithin(area, bounds, spread, spread, out);
}

int FxRadialRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                 int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                 const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  const int32_t bpp = desc->bytesPerPixel;
  const bool zoom = desc->param[MODE] == FX_RADIAL_ZOOM;
  const int32_t amount = desc->param[AMOUNT];
  const int32_t cx = desc->param[CENTRE_X], cy = desc->param[CENTRE_Y];
  const Sampler sampler = {src, srcStride, bpp, *bounds};
  const double arc = amount * SPIN_SCALE;
  const int64_t start = 1024 + static_cast<int64_t>(1024.0 * amount * ZOOM_SCALE * ZOOM_START);
  return FxEachPixel(dst, dstStride, x, y, width, height, bpp, progress,
                     [&](int32_t px, int32_t py, uint8_t* out) {
    const uint8_t* self = src + int64_t{py} * srcStride + int64_t{px} * bpp;
    const int64_t dx = px - cx, dy = py - cy;
    int32_t sums[4] = {0, 0, 0, 0};
    int32_t samples = 0;
    if ((dx || dy) && amount > 0) {
      const double distance = std::sqrt(double(dx * dx + dy * dy));
      if (zoom) {
        const int32_t n = static_cast<int32_t>(std::lround(distance * amount * ZOOM_SCALE));
        const int64_t step = n ? static_cast<int64_t>(amount * ZOOM_SCALE / n * 1024.0) : 0;
        for (int32_t s = 0; s < n; ++s) {
          const int64_t factor = start + s * step;
          if (!sampler.Add(int64_t{cx} * 1024 + dx * factor, int64_t{cy} * 1024 + dy * factor,
                           sums))
            break;
          ++samples;
        }
      } else {
        const int32_t n = std::max(1, static_cast<int32_t>(std::lround(distance * arc)));
        const double first = std::atan2(double(dy), double(dx)) - arc / 2;
        for (int32_t s = 0; s < n; ++s) {
          const double angle = first + arc * (s + 0.5) / n;
          if (sampler.Add(Fixed(cx + distance * std::cos(angle)),
                          Fixed(cy + distance * std::sin(angle)), sums))
            ++samples;
        }
      }
    }
    for (int32_t c = 0; c < bpp; ++c)
      out[c] = samples ? uint8_t((samples / 2 + sums[c]) / samples) : self[c];
  });
}
