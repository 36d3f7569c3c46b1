/*
 * Makes four effects and holds the kernels that run them. Three of them differ only in where a
 * destination pixel takes its source pixel from: a small map object, built from the descriptor on
 * each kernel call, gives the position and one shared walk copies the bytes. The fourth computes
 * new values from a 3 x 3 neighbourhood. Each kernel is paired with a mapping that names the
 * source rect a block needs, so a change to where a kernel reads must be matched there.
 */
#include "effects/engine/block_effects.h"

#include <algorithm>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_pixels.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_random.h"

namespace {

// Parameter words.
enum { FIRST = 0, SECOND = 1, TINT_COLOUR = 2 };

// Stays in 0..m - 1 for a positive m, also for negative a: Mod(-3, 8) is 5, where % gives -3.
inline int32_t Mod(int32_t a, int32_t m) {
  const int32_t r = a % m;
  return r < 0 ? r + m : r;
}

// Rounds down, not towards zero: FloorDiv(-3, 8) is (-3 - 5) / 8 = -1.
inline int32_t FloorDiv(int32_t a, int32_t m) { return (a - Mod(a, m)) / m; }

// Copies, for every pixel of the block, the source pixel `map` chooses.
template <class Map>
int MapRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width, int32_t height,
            const uint8_t* src, int32_t srcStride, FxProgress* progress, int32_t bpp, Map map) {
  return FxEachPixel(dst, dstStride, x, y, width, height, bpp, progress,
                     [&](int32_t px, int32_t py, uint8_t* out) {
                       int32_t sx, sy;
                       map(px, py, &sx, &sy);
                       // Widened before multiplying, since row times stride can pass 32 bits in a
                       // large image.
                       std::memcpy(out, src + int64_t{sy} * srcStride + int64_t{sx} * bpp, bpp);
                     });
}

// Block repeat, in coordinates from the bounds' left and bottom.
struct Repeat {
  // The cell size rounds down, so leftover pixels begin one more, partial copy: width 100 with nx
  // 3 gives cw 33, offset 40 reads column 3 x 7 = 21, and offset 99 reads column 0 again. The
  // counts divide, so they must be at least 1.
  int32_t nx, ny, cw, ch;
  RectL b;
  Repeat(const EffectDesc* d, const RectL& bounds)
      : nx(d->param[FIRST]),
        ny(d->param[SECOND]),
        cw(std::max(RectWidth(bounds) / d->param[FIRST], 1)),
        ch(std::max(RectHeight(bounds) / d->param[SECOND], 1)),
        b(bounds) {}
  void operator()(int32_t x, int32_t y, int32_t* sx, int32_t* sy) const {
    *sx = std::clamp(b.x0 + nx * Mod(x - b.x0, cw), b.x0, b.x1);
    *sy = std::clamp(b.bottom + ny * Mod(y - b.bottom, ch), b.bottom, b.top);
  }
};

int RepeatRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
               int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
               const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  return MapRows(dst, dstStride, x, y, width, height, src, srcStride, progress,
                 desc->bytesPerPixel, Repeat(desc, *bounds));
}

// One axis of the repeat's mapping: inside the first copy only its own columns, else the
// columns of the whole first copy.
void RepeatSpan(int32_t lo, int32_t hi, int32_t origin, int32_t n, int32_t size, int32_t* outLo,
                int32_t* outHi) {
  const int32_t l = lo - origin, h = hi - origin;
  // A span that passes the end of the first copy can wrap round to offset 0, and its two ends then
  // no longer bound what is read. With n 3 and size 33, 4..6 needs 12..18, but 30..35 needs 0..98.
  if (l >= 0 && h < size) {
    *outLo = origin + n * l;
    *outHi = origin + n * h;
  } else {
    *outLo = origin;
    *outHi = origin + n * size - 1;
  }
}

void RepeatMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out) {
  const Repeat r(desc, *bounds);
  RectL need;
  RepeatSpan(area->x0, area->x1, bounds->x0, r.nx, r.cw, &need.x0, &need.x1);
  RepeatSpan(area->bottom, area->top, bounds->bottom, r.ny, r.ch, &need.bottom, &need.top);
  // With more copies than pixels, n x size runs past the bounds, hence the cut.
  RectIntersect(out, &need, bounds);
}

struct Shrink {
  int32_t bw, bh;
  RectL b;
  // Steps two source pixels for each destination pixel, over a range centred on the block. Blocks
  // are counted from coordinate 0, not from the bounds: with size 8, v 16..23 gives 12, 14 and so
  // on to 26 before the two end checks.
  static int32_t Axis(int32_t v, int32_t size, int32_t lo, int32_t hi) {
    int32_t s = v + Mod(v, size) - size / 2;
    if (s < lo) s = std::max(s + size, lo);
    if (s > hi) s = std::min(s - size, hi);
    return s;
  }
  void operator()(int32_t x, int32_t y, int32_t* sx, int32_t* sy) const {
    *sx = Axis(x, bw, b.x0, b.x1);
    *sy = Axis(y, bh, b.bottom, b.top);
  }
};

int ShrinkRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
               int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
               const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  return MapRows(dst, dstStride, x, y, width, height, src, srcStride, progress,
                 desc->bytesPerPixel, Shrink{desc->param[FIRST], desc->param[SECOND], *bounds});
}

void ShrinkMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out) {
  const int32_t bw = desc->param[FIRST], bh = desc->param[SECOND];
  RectL need;
  // A pixel's source depends on its place in the block, so the area grows to whole blocks, then by
  // half a block each side: with bw 8, 18..20 becomes 12..28.
  need.x0 = std::max(bounds->x0, bw * FloorDiv(area->x0, bw) - bw / 2);
  need.x1 = std::min(bounds->x1, bw * (FloorDiv(area->x1, bw) + 1) + bw / 2);
  need.bottom = std::max(bounds->bottom, bh * FloorDiv(area->bottom, bh) - bh / 2);
  need.top = std::min(bounds->top, bh * (FloorDiv(area->top, bh) + 1) + bh / 2);
  *out = need;
}

struct Scatter {
  int32_t rx, ry;
  uint64_t seed;
  RectL b;
  void operator()(int32_t x, int32_t y, int32_t* sx, int32_t* sy) const {
    // Only the seed and the position decide the offset, so a pixel's result does not depend on how
    // the image is split into blocks or on their order.
    const uint64_t h = FxPositionHash(seed, x, y);
    // The low half of the hash serves x, the high half y. Less rx / 2, a range of 5 gives offsets
    // -2..2, 4 gives -2..1, and 1 leaves the pixel in place.
    const int32_t r1 = int32_t(uint32_t(h) % uint32_t(rx));
    const int32_t r2 = int32_t(uint32_t(h >> 32) % uint32_t(ry));
    *sx = std::clamp(x + r1 - rx / 2, b.x0, b.x1);
    *sy = std::clamp(y + r2 - ry / 2, b.bottom, b.top);
  }
};

int ScatterRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  return MapRows(dst, dstStride, x, y, width, height, src, srcStride, progress,
                 desc->bytesPerPixel,
                 Scatter{desc->param[FIRST], desc->param[SECOND], desc->runSeed, *bounds});
}

void ScatterMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out) {
  FxGrowWithin(area, bounds, desc->param[FIRST] / 2, desc->param[SECOND] / 2, out);
}

// Soften by the ten-value 3 x 3 sum (the centre twice), then tint towards the colour bytes.
int SoftenTintRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                   int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                   const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  const int32_t bpp = desc->bytesPerPixel;
  const int32_t tint = desc->param[FIRST];
  const int32_t soften = desc->param[SECOND];
  const auto* colour = reinterpret_cast<const uint8_t*>(&desc->param[TINT_COLOUR]);
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t j = 0; j < height; ++j) {
    const int32_t row = y + j;
    // Past the bounds the edge row or column stands in, so the sum has ten values at the edges
    // too.
    const uint8_t* rows[3] = {
        src + int64_t{std::max(row - 1, bounds->bottom)} * srcStride,
        src + int64_t{row} * srcStride,
        src + int64_t{std::min(row + 1, bounds->top)} * srcStride,
    };
    uint8_t* out = dst + int64_t{j} * dstStride;
    for (int32_t i = 0; i < width; ++i) {
      const int32_t cx = x + i;
      const int32_t lx = std::max(cx - 1, bounds->x0);
      const int32_t rx = std::min(cx + 1, bounds->x1);
      for (int32_t c = 0; c < bpp; ++c) {
        int32_t s = 0;
        for (const uint8_t* r : rows) s += r[lx * bpp + c] + r[cx * bpp + c] + r[rx * bpp + c];
        const int32_t centre = rows[1][cx * bpp + c];
        s += centre;
        // A centre of 100 among eight neighbours of 50 gives s 600 and a mean of 60; soften 50
        // makes that 100 - 20 = 80, and tint 25 towards 200 then gives (5000 + 6000) / 100 = 110.
        const int32_t softened = FxClampByte(centre + soften * (s / 10 - centre) / 100);
        out[i * bpp + c] = FxClampByte((tint * colour[c] + (100 - tint) * softened) / 100);
      }
    }
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// The block and scatter kernels divide by both values without a check, so callers pass them
// already limited. Null when the descriptor cannot be made.
EffectDesc* Make(int32_t id, int32_t type, int32_t first, int32_t second, FxRowKernel kernel,
                 FxMappingFn mapping) {
  EffectDesc* desc = FxCreate(id, type);
  if (!desc) return nullptr;
  desc->param[FIRST] = first;
  desc->param[SECOND] = second;
  desc->rowKernel = kernel;
  desc->mapping = mapping;
  return desc;
}

}  // namespace

EffectDesc* FxMakeBlockRepeat(int32_t type, int32_t across, int32_t down) {
  return Make(FX_ID_BLOCK_REPEAT, type, std::max(1, across), std::max(1, down), RepeatRows,
              RepeatMapping);
}

EffectDesc* FxMakeBlockShrink(int32_t type, int32_t width, int32_t height) {
  return Make(FX_ID_BLOCK_SHRINK, type, std::max(1, width), std::max(1, height), ShrinkRows,
              ShrinkMapping);
}

EffectDesc* FxMakeScatter(int32_t type, int32_t rangeX, int32_t rangeY) {
  return Make(FX_ID_SCATTER, type, std::max(1, rangeX), std::max(1, rangeY), ScatterRows,
              ScatterMapping);
}

EffectDesc* FxMakeSoftenTint(int32_t type, int32_t tint, int32_t soften, const ColorRec& colour) {
  EffectDesc* desc = Make(FX_ID_SOFTEN_TINT, type, std::clamp(tint, 0, 100),
                          std::clamp(soften, 0, 100), SoftenTintRows, FxGrowByTwo);
  if (desc) std::memcpy(&desc->param[TINT_COLOUR], colour.comp, 4);
  return desc;
}
