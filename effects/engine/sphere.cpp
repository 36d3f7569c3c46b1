#include "effects/engine/sphere.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/sphere_positions.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/transfer.h"

namespace {

// The amount as a strength, the threshold between the profiles, and the factors of the
// one-axis forms.
constexpr double K0 = 0.0;
constexpr double K1 = 1.0 / 100.0;
constexpr double K2 = 2.0 / std::numbers::pi;
constexpr double K3 = std::numbers::pi / 2.0;

using Table = std::array<double, 100>;

Table MakeProfile(bool swelling) {
  Table t{};
  for (int i = 0; i < 100; ++i) {
    const double u = std::sqrt(i ? i / 100.0 : 0.005);
    const double f = swelling ? K2 * std::asin(u) / u : std::sin(K3 * u) / u;
    t[size_t(i)] = std::round(f * 10000.0) / 10000.0;
  }
  return t;
}

// The area's centre and half sizes, and the profile the amount chooses.
struct Sphere {
  int32_t cx, cy, hw, hh;
  double k;
  bool swelling;
};

Sphere SphereOf(const RectL& area, int32_t amount) {
  Sphere s;
  s.hw = (area.x1 - area.x0 + 1) / 2;
  s.cx = area.x0 + s.hw;
  s.hh = (area.top - area.bottom + 1) / 2;
  s.cy = area.bottom + s.hh;
  const double strength = std::clamp(amount, -100, 100) * K1;
  s.swelling = strength >= K0;
  s.k = s.swelling ? strength : -strength;
  return s;
}

// The one-axis offset from the centre of a pixel `offset` from it, `half` the half size: the
// normalised coordinate v moves to v + k (w - v), the offset scaled back from it. The offset
// itself is kept whole, so that amount 0 keeps every pixel exactly.
double Bent(const Sphere& s, int32_t offset, int32_t half) {
  const double v = double(offset) / half;
  const double w = s.swelling ? std::asin(v) * K2 : std::sin(v * K3);
  return offset + s.k * (w - v) * half;
}

bool Inside(const TileRec* tile, int32_t x, int32_t y) {
  return tile && x >= tile->rect.x0 && x <= tile->rect.x1 && y >= tile->rect.bottom &&
         y <= tile->rect.top;
}

const uint8_t* At(const TileRec* tile, int32_t x, int32_t y, int32_t bpp) {
  return TileRowAddress(tile, y) + int64_t{x - tile->rect.x0} * bpp;
}

// Source pixels through two held tiles: the one the sampled pixel lies in, and one for its
// neighbours in other tiles.
struct Fetch {
  const ImageHeader* image;
  int32_t bpp;
  TileRec* main = nullptr;
  TileRec* other = nullptr;
  const uint8_t* Main(int32_t x, int32_t y) {
    const TileRec* tile = TileHoldAt(&main, image, x, y, TileLockForRead);
    return tile ? At(tile, x, y, bpp) : nullptr;
  }
  const uint8_t* Near(int32_t x, int32_t y) {
    if (Inside(main, x, y)) return At(main, x, y, bpp);
    const TileRec* tile = TileHoldAt(&other, image, x, y, TileLockForRead);
    return tile ? At(tile, x, y, bpp) : nullptr;
  }
  int Finish(int result) {
    const bool released = TileReleaseHeld(&main) & TileReleaseHeld(&other);
    return !result && !released ? FX_NO_MEMORY : result;
  }
};

struct Job {
  ImageHeader* dst;
  const ImageHeader* src;
  RectL bounds;
  int32_t dx, dy;  // source minus destination
  int32_t amount;
  FxSphereKernel kernel;
  FxBlockList list;
};

int TileJob(const FxJobRun* run, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const auto* job = static_cast<const Job*>(run->data);
  const FxBlock& block = job->list.blocks[index];
  const int32_t bpp = desc->bytesPerPixel;
  if (!TileLockForWrite(block.tile)) return FX_NO_MEMORY;
  uint8_t* dst = TileRowAddress(block.tile, block.area.bottom) +
                 int64_t{block.area.x0 - block.tile->rect.x0} * bpp;
  int result = job->kernel(dst, RectWidth(block.area), RectHeight(block.area),
                           block.tile->rowBytes, block.area.x0 + job->dx,
                           block.area.bottom + job->dy, &job->bounds, job->src, desc->type,
                           progress, job->amount);
  if (!TileUnlock(block.tile) && !result) result = FX_NO_MEMORY;
  return result;
}

}  // namespace

const double* FxSphereProfile(bool swelling) {
  static const Table swell = MakeProfile(true);
  static const Table shrink = MakeProfile(false);
  return swelling ? swell.data() : shrink.data();
}

namespace {

#if defined(__SSE2__)
// The four-sample mix of the components of one pixel at once: each pair of samples weighed
// and summed in 32 bits, the sum divided by 10000 as (sum + 0.5) x 0.0001 in single precision,
// which is exact for every sum up to 255 x 10000. `w0` holds the weights of a and b, `w1` of
// c and d, each in 16 bits; `bytes` of the result are stored.
inline void MixFour(const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d,
                    uint32_t w0, uint32_t w1, uint8_t* out, int32_t bytes) {
  uint32_t va, vb, vc, vd;
  std::memcpy(&va, a, 4);
  std::memcpy(&vb, b, 4);
  std::memcpy(&vc, c, 4);
  std::memcpy(&vd, d, 4);
  const __m128i zero = _mm_setzero_si128();
  const __m128i ab = _mm_unpacklo_epi8(
      _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(va)), _mm_cvtsi32_si128(int(vb))), zero);
  const __m128i cd = _mm_unpacklo_epi8(
      _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(vc)), _mm_cvtsi32_si128(int(vd))), zero);
  const __m128i sum = _mm_add_epi32(_mm_madd_epi16(ab, _mm_set1_epi32(int(w0))),
                                    _mm_madd_epi16(cd, _mm_set1_epi32(int(w1))));
  const __m128 q = _mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(sum), _mm_set1_ps(0.5f)),
                              _mm_set1_ps(0.0001f));
  const __m128i n = _mm_cvttps_epi32(q);
  const uint32_t packed = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(n, n), zero)));
  std::memcpy(out, &packed, size_t(bytes));
}
#endif

// The rows of a tile part in both axes, for pixels of `bpp` bytes, mixed between four source
// pixels when `bilinear`: first where every pixel samples, then the source rect those samples
// (and their neighbours) cover read at once, then the pixels.
template <int32_t bpp, bool bilinear>
int BothRows(uint8_t* dst, int32_t width, int32_t height, int32_t dstStride, int32_t x, int32_t y,
             const RectL& bounds, const ImageHeader* src, FxProgress* progress, int32_t amount) {
  const Sphere s = SphereOf(bounds, amount);
  const double* profile = FxSphereProfile(s.swelling);
  // The factor of each squared-radius entry, and the normalised x of each column (0 where the
  // area is a line: no pixel then moves).
  double factor[100];
  for (int32_t i = 0; i < 100; ++i) factor[i] = 1 + (profile[i] - 1) * s.k;
  // Per column the square of the normalised x, and the offset from the centre.
  std::vector<double> X2(size_t(width), 0.0), DX(size_t(width), 0.0);
  const bool bent = s.hw > 0 && s.hh > 0;
  for (int32_t i = 0; i < width; ++i) {
    const double X = bent ? double(x + i - s.cx) / s.hw : 0;
    X2[size_t(i)] = X * X;
    DX[size_t(i)] = x + i - s.cx;
  }
  const size_t n = size_t(width) * height;
  // Every entry is written before it is read.
  std::unique_ptr<int32_t[]> at(new int32_t[2 * n]);
  std::unique_ptr<uint8_t[]> frac(new uint8_t[2 * n]);
  int32_t range[4] = {bounds.x1, bounds.x0, bounds.top, bounds.bottom};
  FxSphereRow row = {X2.data(), DX.data(), 0, 0, factor, s.cx, s.cy, x, 0, width,
                     bounds.x0, bounds.x1, bounds.bottom, bounds.top};
  for (int32_t j = 0; j < height; ++j) {
    row.py = y + j;
    const double V = bent ? double(row.py - s.cy) / s.hh : 0;
    // Off the area's line every r2 is 0 and no pixel moves.
    row.V2 = bent ? V * V : 1;
    row.DY = row.py - s.cy;
    FxSpherePositions(&row, &at[2 * size_t(j) * width], &frac[2 * size_t(j) * width], range);
  }
  const int32_t minX = range[0], maxX = range[1], minY = range[2], maxY = range[3];
  // The samples' rect with the neighbours to their right and above, within the image.
  const int32_t x1 = std::min(maxX + 1, src->width - 1), y1 = std::min(maxY + 1, src->height - 1);
  const int32_t bw = x1 - minX + 1, bh = y1 - minY + 1;
  const int32_t stride = FxStride(bw, bpp);
  // Four bytes more, so that a pixel of three bytes may be read as four; the read fills the
  // rest.
  const size_t boxBytes = size_t(stride) * bh;
  std::unique_ptr<uint8_t[]> box(new uint8_t[boxBytes + 4]);
  std::memset(box.get() + boxBytes, 0, 4);
  ImgReadRequest read = {const_cast<ImageHeader*>(src), minX, minY, bw, bh, box.get()};
  if (!ImgReadRect(&read)) return FX_NO_MEMORY;
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t j = 0; j < height; ++j) {
    const int32_t* sxy = &at[2 * size_t(j) * width];
    const uint8_t* fxy = &frac[2 * size_t(j) * width];
    uint8_t* out = dst + int64_t{j} * dstStride;
    for (int32_t i = 0; i < width; ++i, out += bpp) {
      const int32_t sx = sxy[2 * i], sy = sxy[2 * i + 1];
      const int32_t fx = int8_t(fxy[2 * i]), fy = int8_t(fxy[2 * i + 1]);
      const uint8_t* p00 = box.get() + int64_t{sy - minY} * stride + int64_t{sx - minX} * bpp;
      if (!bilinear || (!fx && !fy)) {
        std::memcpy(out, p00, size_t(bpp));
        continue;
      }
      const int32_t right = sx < x1 ? bpp : 0, up = sy < y1 ? stride : 0;
      const uint8_t* p10 = p00 + right;
      const uint8_t* p01 = p00 + up;
      const uint8_t* p11 = p01 + right;
      const int32_t gx = 100 - fx, gy = 100 - fy;
      if (fx >= 0 && fy >= 0) {
        // The usual case: the four weights, and a sum that cannot leave 0..255 x 10000.
        const uint32_t w00 = uint32_t(gy * gx), w01 = uint32_t(fy * gx);
        const uint32_t w10 = uint32_t(gy * fx), w11 = uint32_t(fy * fx);
#if defined(__SSE2__)
        if constexpr (bpp > 1) {
          MixFour(p00, p01, p10, p11, w00 | w01 << 16, w10 | w11 << 16, out, bpp);
          continue;
        }
#endif
        for (int32_t c = 0; c < bpp; ++c)
          out[c] = uint8_t((p00[c] * w00 + p01[c] * w01 + p10[c] * w10 + p11[c] * w11) / 10000u);
        continue;
      }
      for (int32_t c = 0; c < bpp; ++c) {
        const int32_t v = (p00[c] * gy + p01[c] * fy) * gx + (p10[c] * gy + p11[c] * fy) * fx;
        out[c] = uint8_t(std::clamp(v / 10000, 0, 255));
      }
    }
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

}  // namespace

int FxSphereBoth(uint8_t* dst, int32_t width, int32_t height, int32_t dstStride, int32_t x,
                 int32_t y, const RectL* bounds, const ImageHeader* src, int32_t type,
                 FxProgress* progress, int32_t amount) {
  switch (type) {
    case IMG_RGB24:
      return BothRows<3, true>(dst, width, height, dstStride, x, y, *bounds, src, progress, amount);
    case IMG_CMYK32:
      return BothRows<4, true>(dst, width, height, dstStride, x, y, *bounds, src, progress, amount);
    case IMG_GRAY8:
      return BothRows<1, true>(dst, width, height, dstStride, x, y, *bounds, src, progress, amount);
    case IMG_LAB24:
      return BothRows<3, false>(dst, width, height, dstStride, x, y, *bounds, src, progress,
                                amount);
    default:
      return BothRows<1, false>(dst, width, height, dstStride, x, y, *bounds, src, progress,
                                amount);
  }
}

int FxSphereVertical(uint8_t* dst, int32_t width, int32_t height, int32_t dstStride, int32_t x,
                     int32_t y, const RectL* bounds, const ImageHeader* src, int32_t,
                     FxProgress* progress, int32_t amount) {
  const Sphere s = SphereOf(*bounds, amount);
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t j = 0; j < height; ++j) {
    int32_t sy = y + j;
    if (s.hw > 0 && s.hh > 0) {
      if (std::abs(sy - s.cy) <= s.hh) sy = int32_t(Bent(s, sy - s.cy, s.hh)) + s.cy;
    }
    sy = std::clamp(sy, bounds->bottom, bounds->top);
    if (!TileGetRow(dst + int64_t{j} * dstStride, x, sy, width, src)) return FX_NO_MEMORY;
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

int FxSphereHorizontal(uint8_t* dst, int32_t width, int32_t height, int32_t dstStride,
                       int32_t x, int32_t y, const RectL* bounds, const ImageHeader* src,
                       int32_t type, FxProgress* progress, int32_t amount) {
  const Sphere s = SphereOf(*bounds, amount);
  const int32_t bpp = ImgBytesPerPixel(type);
  // The source column of every destination column, the same on every row.
  int32_t columns[512];
  int32_t* column = width <= 512 ? columns : new int32_t[size_t(width)];
  for (int32_t i = 0; i < width; ++i) {
    int32_t sx = x + i;
    if (s.hw > 0 && s.hh > 0) {
      if (std::abs(sx - s.cx) <= s.hw) sx = s.cx + int32_t(Bent(s, sx - s.cx, s.hw));
    }
    column[i] = std::clamp(sx, bounds->x0, bounds->x1);
  }
  Fetch fetch{src, bpp};
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  int result = FX_DONE;
  for (int32_t j = 0; j < height && !result; ++j) {
    uint8_t* out = dst + int64_t{j} * dstStride;
    for (int32_t i = 0; i < width; ++i, out += bpp) {
      const uint8_t* p = fetch.Main(column[i], y + j);
      if (!p) {
        result = FX_NO_MEMORY;
        break;
      }
      std::memcpy(out, p, size_t(bpp));
    }
    if (!result && !FxKernelAt(&k, uint32_t(j + 1))) result = FX_CANCELLED;
  }
  if (column != columns) delete[] column;
  return fetch.Finish(result);
}

int FxSphereRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* bounds, FxProgress* progress, int32_t amount, int32_t mode,
                int32_t codeBoth, int32_t codeRows, int32_t codeColumns) {
  FxSphereKernel kernel = mode == codeBoth      ? FxSphereBoth
                          : mode == codeRows    ? FxSphereVertical
                          : mode == codeColumns ? FxSphereHorizontal
                                                : nullptr;
  if (!kernel) return FX_UNSUPPORTED;
  if (!dst || !src || !dstRect || !srcRect || !bounds) return FX_DONE;
  EffectDesc* desc = FxCreate(0, src->type);
  if (!desc) return FX_NO_MEMORY;
  if (progress && !progress->callback) progress = nullptr;
  FxProgressPrepare(progress);
  // An image onto itself reads a duplicate as it was, so no tile sees another's new pixels.
  ImageHeader* copy = dst == src ? ImgDuplicate(src) : nullptr;
  int result = FX_NO_MEMORY;
  if (dst != src || copy) {
    Job job = {dst, copy ? copy : src, *bounds, srcRect->x0 - dstRect->x0,
               srcRect->bottom - dstRect->bottom, amount, kernel, {}};
    result = FxRunBlocks(&job.list, dst, dstRect, false, desc, progress, TileJob, nullptr, &job);
  }
  ImgFree(copy);
  FxFree(desc);
  return result;
}
