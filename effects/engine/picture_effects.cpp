#include "effects/engine/picture_effects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_pixels.h"
#include "effects/engine/fx_prefetch.h"
#include "effects/engine/fx_run.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/workers.h"

namespace {

// Parameter words.
enum { STRENGTH = 0, SCALE = 1, SHIFT_X = 2, SHIFT_Y = 3, SEAM = 4, MODE = 5 };
enum { STRETCH = 0, WRAP = 1, AMOUNT_X = 2, AMOUNT_Y = 3, REACH_Y = 4, REACH_X = 5 };

// The work area of the texture's column samples.
constexpr int COLUMNS = 0;

// What a descriptor keeps of its picture: one or two planes of bytes, rows from the bottom,
// and for the texture its table of results by brightness and channel value.
struct PictureMaps {
  int32_t width;
  int32_t height;
  uint8_t* first;   // the brightness, or the red
  uint8_t* second;  // the green; null for the texture
  uint8_t* table;   // [t x 256 + v]; null for the displacement
};

void FreeMaps(void* owned) {
  auto* maps = static_cast<PictureMaps*>(owned);
  if (!maps) return;
  FxFreeBlock(maps->first);
  FxFreeBlock(maps->second);
  FxFreeBlock(maps->table);
  FxFreeBlock(maps);
}

const PictureMaps& MapsOf(const EffectDesc* desc) {
  return *static_cast<const PictureMaps*>(desc->owned);
}

int32_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return int32_t(q * b > a ? q - 1 : q);
}

// The picture's pixels read into planes by `take`(pixel, first, second); null maps when the
// picture cannot be read or memory runs out.
template <class Take>
PictureMaps* ReadPicture(const ImageHeader* picture, bool two, Take take) {
  const int32_t w = picture->width, h = picture->height;
  if (w < 1 || h < 1) return nullptr;
  auto* maps = static_cast<PictureMaps*>(FxAllocZero(sizeof(PictureMaps)));
  if (!maps) return nullptr;
  maps->width = w;
  maps->height = h;
  const int32_t bpp = ImgBytesPerPixel(picture->type);
  const int32_t stride = FxStride(w, bpp);
  auto* rows = static_cast<uint8_t*>(FxAlloc(size_t(stride) * size_t(h)));
  maps->first = static_cast<uint8_t*>(FxAlloc(size_t(w) * size_t(h)));
  if (two) maps->second = static_cast<uint8_t*>(FxAlloc(size_t(w) * size_t(h)));
  ImgReadRequest read = {const_cast<ImageHeader*>(picture), 0, 0, w, h, rows};
  if (!rows || !maps->first || (two && !maps->second) || !ImgReadRect(&read)) {
    FxFreeBlock(rows);
    FreeMaps(maps);
    return nullptr;
  }
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* p = rows + int64_t{y} * stride;
    for (int32_t x = 0; x < w; ++x, p += bpp) {
      const int64_t at = int64_t{y} * w + x;
      take(p, maps->first + at, two ? maps->second + at : nullptr);
    }
  }
  FxFreeBlock(rows);
  return maps;
}

EffectDesc* WithMaps(int32_t id, int32_t type, PictureMaps* maps) {
  if (!maps) return nullptr;
  EffectDesc* desc = FxCreate(id, type);
  if (!desc) {
    FreeMaps(maps);
    return nullptr;
  }
  desc->ownedKind = FX_OWN_EXTERNAL;
  desc->owned = maps;
  desc->releaseOwned = FreeMaps;
  return desc;
}

// ---- The texture ----

// One axis of the texture's layout over the bounds: tiles of `tile` pixels from `origin` moved
// by `shift`, each following the last after `period` pixels, so that the first `band` pixels of
// a tile lie over the end of the one before and fade from it.
struct TextureAxis {
  int32_t origin;
  int32_t picture;  // the picture's extent
  int32_t tile;
  int32_t shift;
  int32_t band;
  int32_t period;
  bool mirror;
};

TextureAxis AxisOf(const EffectDesc* desc, int32_t origin, int32_t extent, int32_t picture,
                   int32_t shift) {
  const int32_t mode = desc->param[MODE];
  TextureAxis a = {};
  a.origin = origin;
  a.picture = picture;
  a.tile = mode == FX_TEXTURE_STRETCH
               ? extent
               : std::max<int32_t>(1, int32_t(int64_t{picture} * desc->param[SCALE] / 100));
  a.shift = int32_t(int64_t{shift} * a.tile / 100);
  a.band = mode == FX_TEXTURE_STRETCH ? 0 : (a.tile - 1) * desc->param[SEAM] / 100;
  a.period = a.tile - a.band;
  a.mirror = mode == FX_TEXTURE_MIRROR;
  return a;
}

// A position in the picture for bilinear reading: the two pixels and the second's weight.
struct Tap {
  int32_t i0, i1, f;
};

// Position u of tile k (mirrored on odd tiles in the mirror mode), at its pixel's centre.
Tap TapOf(const TextureAxis& a, int32_t k, int32_t u) {
  if (a.mirror && (k & 1)) u = a.tile - 1 - u;
  const int64_t c = std::max<int64_t>(0, (int64_t{2} * u + 1) * a.picture * 128 / a.tile - 128);
  Tap t = {int32_t(c >> 8), 0, int32_t(c & 255)};
  if (t.i0 >= a.picture - 1) {
    t.i0 = a.picture - 1;
    t.f = 0;
  }
  t.i1 = std::min(t.i0 + 1, a.picture - 1);
  return t;
}

// The picture under one position of an axis: the tile's own tap with its weight out of 256,
// and inside a seam's band the tap of the tile before.
struct AxisSample {
  Tap own;
  Tap before;
  int32_t weight;
};

AxisSample SampleAt(const TextureAxis& a, int32_t position) {
  const int64_t l = int64_t{position} - a.origin - a.shift;
  const int32_t k = FloorDiv(l, a.period);
  const int32_t u = int32_t(l - int64_t{k} * a.period);
  AxisSample s = {TapOf(a, k, u), {}, 256};
  if (u < a.band) {
    s.before = TapOf(a, k - 1, u + a.period);
    s.weight = (u + 1) * 256 / (a.band + 1);
  }
  return s;
}

int32_t Bilinear(const PictureMaps& m, const Tap& x, const Tap& y) {
  const uint8_t* r0 = m.first + int64_t{y.i0} * m.width;
  const uint8_t* r1 = m.first + int64_t{y.i1} * m.width;
  const int32_t top = r1[x.i0] * (256 - x.f) + r1[x.i1] * x.f;
  const int32_t bottom = r0[x.i0] * (256 - x.f) + r0[x.i1] * x.f;
  return (bottom * (256 - y.f) + top * y.f + 32768) >> 16;
}

// The brightness under a pixel: the taps of both axes, blended across the seams.
int32_t Brightness(const PictureMaps& m, const AxisSample& x, const AxisSample& y) {
  const auto along = [&](const Tap& ty) {
    const int32_t own = Bilinear(m, x.own, ty);
    if (x.weight == 256) return own * 256;
    return own * x.weight + Bilinear(m, x.before, ty) * (256 - x.weight);
  };
  const int32_t own = along(y.own);
  if (y.weight == 256) return (own + 128) >> 8;
  return (own * y.weight + along(y.before) * (256 - y.weight) + 32768) >> 16;
}

// A row's pixels through the table by the brightness under each; the column samples of the
// block start at column `x0`.
struct TextureMap {
  const EffectDesc* desc;
  const AxisSample* columns;
  int32_t x0;
  TextureAxis rows;

  bool operator()(uint8_t* out, const uint8_t* in, int32_t count, int32_t x, int32_t y) const {
    const PictureMaps& m = MapsOf(desc);
    const AxisSample row = SampleAt(rows, y);
    const AxisSample* column = columns + (x - x0);
    const int32_t type = desc->type, bpp = desc->bytesPerPixel;
    for (int32_t i = 0; i < count; ++i, in += bpp, out += bpp) {
      const uint8_t* t = m.table + Brightness(m, column[i], row) * 256;
      switch (type) {
        case IMG_CMYK32:
          for (int32_t c = 0; c < 4; ++c) out[c] = uint8_t(255 - t[255 - in[c]]);
          break;
        case IMG_RGB24:
          out[0] = t[in[0]];
          out[1] = t[in[1]];
          out[2] = t[in[2]];
          break;
        case IMG_LAB24:
          out[0] = t[in[0]];
          out[1] = in[1];
          out[2] = in[2];
          break;
        default:
          out[0] = t[in[0]];
      }
    }
    return true;
  }
};

// The map of a block: the column samples of its width made in the descriptor's work area.
bool TextureMapOf(EffectDesc* desc, int32_t x, int32_t width, const RectL* bounds,
                  TextureMap* map) {
  const PictureMaps& m = MapsOf(desc);
  auto* columns = static_cast<AxisSample*>(
      FxScratch(desc, COLUMNS, int64_t{width} * int64_t{sizeof(AxisSample)}));
  if (!columns) return false;
  const TextureAxis across =
      AxisOf(desc, bounds->x0, RectWidth(*bounds), m.width, desc->param[SHIFT_X]);
  for (int32_t i = 0; i < width; ++i) columns[i] = SampleAt(across, x + i);
  *map = {desc, columns, x,
          AxisOf(desc, bounds->bottom, RectHeight(*bounds), m.height, desc->param[SHIFT_Y])};
  return true;
}

int TextureRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  TextureMap map;
  if (!TextureMapOf(desc, x, width, bounds, &map)) return FX_NO_MEMORY;
  return FxMapRows(dst, dstStride, x, y, width, height, src, srcStride, desc->bytesPerPixel,
                   progress, map);
}

int TextureTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                    int32_t height, const FxTileRows* rows, const RectL* bounds,
                    FxProgress* progress, EffectDesc* desc) {
  TextureMap map;
  if (!TextureMapOf(desc, x, width, bounds, &map)) return FX_NO_MEMORY;
  return FxMapTileRows(dst, dstStride, x, y, height, rows, desc->bytesPerPixel, progress, map);
}

bool Textures(int32_t type) {
  return type == IMG_RGB24 || type == IMG_CMYK32 || type == IMG_GRAY8 || type == IMG_LAB24 ||
         type == IMG_MASK8;
}

// ---- The displacement ----

// Where an axis's position outside 0..extent - 1 reads: held to the edge or wrapped.
inline int32_t Edge(int32_t i, int32_t extent, bool wrap) {
  if (i >= 0 && i < extent) return i;
  if (!wrap) return i < 0 ? 0 : extent - 1;
  const int32_t r = i % extent;
  return r < 0 ? r + extent : r;
}

// The largest shift in whole pixels a strength and a reach (the largest |g - 128|) give over
// an extent, with a pixel for the bilinear neighbour.
int32_t ShiftReach(int32_t reach, int32_t amount, int32_t extent) {
  return int32_t((int64_t{reach} * amount * extent / 100) >> 8) + 2;
}

// The source a block needs: the bounds' whole width over the block's rows grown by the largest
// shift within the bounds, or, where a wrapped position may reach across, the bounds' whole
// height. The blocks of a row of tiles thus share one rect, which the runner reads once for
// them.
void DisplaceMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out) {
  const int32_t dy =
      ShiftReach(desc->param[REACH_Y], desc->param[AMOUNT_Y], RectHeight(*bounds));
  FxGrowWithin(area, bounds, 0, dy, out);
  out->x0 = bounds->x0;
  out->x1 = bounds->x1;
  if (desc->param[WRAP] &&
      (area->bottom - dy < bounds->bottom || area->top + dy > bounds->top)) {
    out->bottom = bounds->bottom;
    out->top = bounds->top;
  }
}

// The shift of each map value over an extent in 1/256 pixel: (v - 128) x amount x extent / 100.
void ShiftTable(int32_t amount, int32_t extent, int32_t* out) {
  for (int32_t v = 0; v < 256; ++v) out[v] = int32_t(int64_t{v - 128} * amount * extent / 100);
}

// The work areas of the displacement: the map columns, and a row's taps.
constexpr int MAP_COLUMNS = 0, ROW_TAPS = 1;
// How many pixels ahead a row's reads are asked for.
constexpr int32_t TAP_AHEAD = 32;

// Where a pixel of the displacement reads: its first source pixel's offset from the bounds'
// corner, the offsets of the pixel to the right and the row above (0 at an edge held), and the
// weights of those out of 256.
struct SourceTap {
  int64_t at;
  int64_t up;
  int32_t right;
  int32_t fx;
  int32_t fy;
};

// A value's shift split into whole pixels, as an offset in the source, and a fraction out of
// 256: s = 256 q + f with q the floor.
struct ShiftParts {
  int64_t offset[256];
  int32_t fraction[256];
};

void SplitShifts(const int32_t* shift, int64_t step, ShiftParts* out) {
  for (int32_t v = 0; v < 256; ++v) {
    out->offset[v] = int64_t{shift[v] >> 8} * step;
    out->fraction[v] = shift[v] & 255;
  }
}

// The positions along an axis whose every tap, and the neighbour after it, lies inside the
// extent whatever the map value within the reach: low <= l <= high.
struct Inside {
  int32_t low, high;
};

Inside InsideOf(const int32_t* shift, int32_t reach, int32_t extent) {
  return {-(shift[std::max(0, 128 - reach)] >> 8),
          extent - 2 - (shift[std::min(255, 128 + reach)] >> 8)};
}

// The bilinear blend of p0, its right neighbour p0 + right, and those of p1, the four weights
// made of the fractions at once.
template <int32_t bpp>
inline void Blend(uint8_t* out, const uint8_t* p0, const uint8_t* p1, int32_t right, int32_t fx,
                  int32_t fy) {
  const int32_t w11 = fx * fy, w10 = fx * 256 - w11, w01 = fy * 256 - w11;
  const int32_t w00 = 65536 - fx * 256 - w01;
  for (int32_t c = 0; c < bpp; ++c)
    out[c] = uint8_t((p0[c] * w00 + p0[right + c] * w10 + p1[c] * w01 + p1[right + c] * w11 +
                      32768) >> 16);
}

template <int32_t bpp, bool nearest>
int DisplacePixels(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                   int32_t height, const uint8_t* src, int32_t srcStride, const RectL& b,
                   FxProgress* progress, EffectDesc* desc) {
  const PictureMaps& m = MapsOf(desc);
  const int32_t W = RectWidth(b), H = RectHeight(b);
  const bool stretch = desc->param[STRETCH] != 0, wrap = desc->param[WRAP] != 0;
  int32_t shiftX[256], shiftY[256];
  ShiftTable(desc->param[AMOUNT_X], W, shiftX);
  ShiftTable(desc->param[AMOUNT_Y], H, shiftY);
  ShiftParts partX, partY;
  SplitShifts(shiftX, bpp, &partX);
  SplitShifts(shiftY, srcStride, &partY);
  const Inside insideX = InsideOf(shiftX, desc->param[REACH_X], W);
  const Inside insideY = InsideOf(shiftY, desc->param[REACH_Y], H);
  // The map column under each column of the block.
  auto* columns = static_cast<int32_t*>(FxScratch(desc, MAP_COLUMNS, int64_t{width} * 4));
  auto* taps = static_cast<SourceTap*>(
      FxScratch(desc, ROW_TAPS, int64_t{width} * int64_t{sizeof(SourceTap)}));
  if (!columns || !taps) return FX_NO_MEMORY;
  for (int32_t i = 0; i < width; ++i) {
    const int32_t lx = x + i - b.x0;
    columns[i] = stretch ? std::clamp(FloorDiv(int64_t{lx} * m.width, W), 0, m.width - 1)
                         : Edge(lx, m.width, true);
  }
  // The columns of the block whose taps all lie inside: first to last - 1.
  const int32_t first = std::clamp(insideX.low - (x - b.x0), 0, width);
  const int32_t last = std::clamp(insideX.high - (x - b.x0) + 1, first, width);
  // The source addressed from the bounds' corner; the last positions inside, in 1/256 pixel.
  const uint8_t* origin = src + int64_t{b.bottom} * srcStride + int64_t{b.x0} * bpp;
  const int64_t lastX = int64_t{W - 1} * 256, lastY = int64_t{H - 1} * 256;
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t j = 0; j < height; ++j) {
    const int32_t ly = y + j - b.bottom;
    const int32_t py = stretch ? std::clamp(FloorDiv(int64_t{ly} * m.height, H), 0, m.height - 1)
                               : Edge(ly, m.height, true);
    const uint8_t* reds = m.first + int64_t{py} * m.width;
    const uint8_t* greens = m.second + int64_t{py} * m.width;
    uint8_t* const row = dst + int64_t{j} * dstStride;
    if constexpr (nearest) {
      uint8_t* out = row;
      for (int32_t i = 0; i < width; ++i, out += bpp) {
        const int32_t px = columns[i];
        const int64_t sx = int64_t{x + i - b.x0} * 256 + shiftX[reds[px]];
        const int64_t sy = int64_t{ly} * 256 + shiftY[greens[px]];
        const int32_t ix = Edge(int32_t((sx + 128) >> 8), W, wrap);
        const int32_t iy = Edge(int32_t((sy + 128) >> 8), H, wrap);
        out[0] = origin[int64_t{iy} * srcStride + ix];
      }
    } else {
      // Where every tap of the row lies inside, the pixels read there straight; the others
      // find their reads at the edges first, gathered for the run of columns so that the
      // reads of many pixels are under way at once.
      const bool inside = ly >= insideY.low && ly <= insideY.high;
      const int32_t from = inside ? first : width, to = inside ? last : width;
      const auto edgeTaps = [&](int32_t i0, int32_t i1) {
        for (int32_t i = i0; i < i1; ++i) {
          const int32_t px = columns[i];
          const int64_t sx = int64_t{x + i - b.x0} * 256 + shiftX[reds[px]];
          const int64_t sy = int64_t{ly} * 256 + shiftY[greens[px]];
          int64_t r0, r1;
          int32_t c0, c1;
          SourceTap& t = taps[i];
          if (wrap) {
            const int32_t x0 = int32_t(sx >> 8), y0 = int32_t(sy >> 8);
            t.fx = int32_t(sx & 255);
            t.fy = int32_t(sy & 255);
            r0 = int64_t{Edge(y0, H, true)} * srcStride;
            r1 = int64_t{Edge(y0 + 1, H, true)} * srcStride;
            c0 = Edge(x0, W, true) * bpp;
            c1 = Edge(x0 + 1, W, true) * bpp;
          } else {
            // Held to the edge: a position past it reads the edge pixel alone.
            const int64_t hx = std::clamp<int64_t>(sx, 0, lastX);
            const int64_t hy = std::clamp<int64_t>(sy, 0, lastY);
            const int32_t x0 = int32_t(hx >> 8), y0 = int32_t(hy >> 8);
            t.fx = int32_t(hx & 255);
            t.fy = int32_t(hy & 255);
            r0 = int64_t{y0} * srcStride;
            r1 = r0 + (y0 < H - 1 ? srcStride : 0);
            c0 = x0 * bpp;
            c1 = c0 + (x0 < W - 1 ? bpp : 0);
          }
          t.at = r0 + c0;
          t.up = r1 - r0;
          t.right = c1 - c0;
        }
        for (int32_t i = i0; i < i1; ++i) {
          if (i + TAP_AHEAD < i1) {
            const SourceTap& ahead = taps[i + TAP_AHEAD];
            FxPrefetchLine(origin + ahead.at);
            FxPrefetchLine(origin + ahead.at + ahead.up);
          }
          const SourceTap& t = taps[i];
          const uint8_t* p0 = origin + t.at;
          Blend<bpp>(row + int64_t{i} * bpp, p0, p0 + t.up, t.right, t.fx, t.fy);
        }
      };
      edgeTaps(0, from);
      // The pixel under column i with no shift, and the source offset of each map value.
      const uint8_t* here = origin + int64_t{ly} * srcStride + int64_t{x - b.x0} * bpp;
      const auto offsetAt = [&](int32_t i) {
        const int32_t px = columns[i];
        return int64_t{i} * bpp + partX.offset[reds[px]] + partY.offset[greens[px]];
      };
      for (int32_t i = from; i < to; ++i) {
        if (i + TAP_AHEAD < to) {
          const uint8_t* ahead = here + offsetAt(i + TAP_AHEAD);
          FxPrefetchLine(ahead);
          FxPrefetchLine(ahead + srcStride);
        }
        const int32_t px = columns[i];
        const uint8_t* p0 = here + offsetAt(i);
        Blend<bpp>(row + int64_t{i} * bpp, p0, p0 + srcStride, bpp,
                   partX.fraction[reds[px]], partY.fraction[greens[px]]);
      }
      edgeTaps(to, width);
    }
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

int DisplaceRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                 int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                 const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  switch (desc->type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return DisplacePixels<3, false>(dst, dstStride, x, y, width, height, src, srcStride,
                                      *bounds, progress, desc);
    case IMG_CMYK32:
      return DisplacePixels<4, false>(dst, dstStride, x, y, width, height, src, srcStride,
                                      *bounds, progress, desc);
    case IMG_PALETTED:
      return DisplacePixels<1, true>(dst, dstStride, x, y, width, height, src, srcStride,
                                     *bounds, progress, desc);
    default:
      return DisplacePixels<1, false>(dst, dstStride, x, y, width, height, src, srcStride,
                                      *bounds, progress, desc);
  }
}

// The rect of a tiled source read into rows of `stride` bytes, bands of rows on the worker
// pool; false when a read fails.
struct StripRead {
  ImageHeader* src;
  RectL rect;
  uint8_t* pixels;
  int32_t stride;
};
constexpr int32_t STRIP_BAND = 64;

int ReadBand(const FxJobRun* run, int32_t index, EffectDesc*, FxProgress*) {
  const auto& r = *static_cast<const StripRead*>(run->data);
  const int32_t first = index * STRIP_BAND;
  const int32_t rows = std::min(STRIP_BAND, RectHeight(r.rect) - first);
  ImgReadRequest read = {r.src, r.rect.x0, r.rect.bottom + first, RectWidth(r.rect), rows,
                         r.pixels + int64_t{first} * r.stride};
  return ImgReadRect(&read) ? FX_DONE : FX_LOCK_FAILED;
}

bool ReadStrip(ImageHeader* src, const RectL& rect, uint8_t* pixels, int32_t stride,
               EffectDesc* desc) {
  StripRead r = {src, rect, pixels, stride};
  const FxJobRun run = {desc, nullptr, (RectHeight(rect) + STRIP_BAND - 1) / STRIP_BAND, 0,
                        ReadBand, nullptr, &r};
  return FxRunJobs(&run) == FX_DONE;
}

// The blocks of a run over source rows in memory: `src` the pixel (0, 0) of rows `stride`
// bytes apart, in whose coordinates `bounds` lies; a destination block's pixel (x, y) reads
// the source at (x + dx, y + dy).
struct DisplaceRun {
  FxBlockList list;
  const uint8_t* src;
  int32_t stride;
  RectL bounds;
  int32_t dx, dy;
  int32_t perJob;
};
// The most blocks of a job, run one after the other on one thread: a tile's reads reach far
// past its sides, so that the next tile of its row finds most of them still in that thread's
// cache. Jobs hold fewer where that leaves fewer than JOBS_A_THREAD for each thread.
constexpr int32_t BLOCKS_A_JOB = 6, JOBS_A_THREAD = 4;

int DisplaceBlocks(const FxJobRun* run, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const auto& r = *static_cast<const DisplaceRun*>(run->data);
  const int32_t end = std::min(r.list.count, (index + 1) * r.perJob);
  for (int32_t i = index * r.perJob; i < end; ++i) {
    const FxBlock& block = r.list.blocks[i];
    const RectL& a = block.area;
    if (!TileLockForWrite(block.tile)) return FX_LOCK_FAILED;
    uint8_t* dst = TileRowAddress(block.tile, a.bottom) +
                   int64_t{a.x0 - block.tile->rect.x0} * desc->bytesPerPixel;
    int result = DisplaceRows(dst, block.tile->rowBytes, a.x0 + r.dx, a.bottom + r.dy,
                              RectWidth(a), RectHeight(a), r.src, r.stride, 0, 0, &r.bounds,
                              progress, desc);
    if (!TileUnlock(block.tile) && !result) result = FX_LOCK_FAILED;
    if (result) return result;
  }
  return FX_DONE;
}

int RunDisplaceBlocks(ImageHeader* dst, const RectL& dstRect, DisplaceRun* r, EffectDesc* desc,
                      FxProgress* progress) {
  if (!FxListBlocks(dst, &dstRect, false, &r->list)) return FX_NO_MEMORY;
  int64_t rows = 0;
  for (int32_t i = 0; i < r->list.count; ++i) rows += RectHeight(r->list.blocks[i].area);
  r->perJob = std::clamp(r->list.count / (ImgWorkersCount() * JOBS_A_THREAD), 1, BLOCKS_A_JOB);
  const int32_t jobs = (r->list.count + r->perJob - 1) / r->perJob;
  const FxJobRun run = {desc, progress, jobs, rows, DisplaceBlocks, nullptr, r};
  const int result = FxRunJobs(&run);
  FxFreeBlocks(&r->list);
  return result;
}

// The whole run: a tiled source's rows that the area needs (DisplaceMapping) read once into a
// strip, which every block then reads in place, in place of each thread reading them again
// for every block; a source in a strip is read where it lies.
int DisplaceImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect, const RectL* srcRect,
                  const RectL* bounds, EffectDesc* desc, FxProgress* progress) {
  EffectDesc blocks = *desc;
  blocks.sourceBuffer = blocks.maskBuffer = nullptr;
  blocks.sourceCapacity = blocks.maskCapacity = 0;
  for (FxScratchBlock& s : blocks.scratch) s = {};
  DisplaceRun r = {{}, nullptr, 0, *bounds, srcRect->x0 - dstRect->x0,
                   srcRect->bottom - dstRect->bottom, 1};
  if (ImgIsStrip(src)) {
    r.src = ImgPixelAddress(src, 0, 0);
    r.stride = src->rowBytes;
    const int result = RunDisplaceBlocks(dst, *dstRect, &r, &blocks, progress);
    FxReleaseBuffers(&blocks);
    return result;
  }
  RectL needed;
  DisplaceMapping(desc, srcRect, bounds, &needed);
  const int32_t w = RectWidth(needed), h = RectHeight(needed);
  const int32_t stride = FxStride(w, desc->bytesPerPixel);
  auto* pixels = static_cast<uint8_t*>(FxAlloc(size_t(stride) * size_t(h)));
  int result = FX_NO_MEMORY;
  // Each pixel of the displacement reads rows of its own, a whole strip row apart, which in
  // small pages would each need an address translation the processor does not keep.
  if (pixels) FxAskLargePages(pixels, size_t(stride) * size_t(h));
  if (pixels && ReadStrip(src, needed, pixels, stride, &blocks)) {
    // The strip's pixel (0, 0) is the source's (needed.x0, needed.bottom).
    r.src = pixels;
    r.stride = stride;
    RectOffset(&r.bounds, -needed.x0, -needed.bottom);
    r.dx -= needed.x0;
    r.dy -= needed.bottom;
    result = RunDisplaceBlocks(dst, *dstRect, &r, &blocks, progress);
  }
  FxReleaseBuffers(&blocks);
  FxFreeBlock(pixels);
  return result;
}

bool Displaces(int32_t type) { return Textures(type) || type == IMG_PALETTED; }

// The largest |v - 128| of a plane.
int32_t ReachOf(const uint8_t* plane, int64_t count) {
  int32_t reach = 0;
  for (int64_t i = 0; i < count; ++i) reach = std::max(reach, std::abs(plane[i] - 128));
  return reach;
}

}  // namespace

EffectDesc* FxCreateTexture(int32_t type, int32_t strength, int32_t scale, int32_t shiftX,
                            int32_t shiftY, int32_t seam, int32_t mode,
                            const ImageHeader* picture) {
  if (!picture || !Textures(type)) return nullptr;
  const int32_t pictureType = picture->type;
  PictureMaps* maps = ReadPicture(picture, false, [&](const uint8_t* p, uint8_t* t, uint8_t*) {
    *t = uint8_t(FxPixelLuminance(p, pictureType));
  });
  if (maps && !(maps->table = static_cast<uint8_t*>(FxAlloc(256 * 256)))) {
    FreeMaps(maps);
    maps = nullptr;
  }
  EffectDesc* desc = WithMaps(FX_ID_TEXTURE, type, maps);
  if (!desc) return nullptr;
  int32_t* p = desc->param;
  p[STRENGTH] = std::clamp(strength, 0, 100);
  p[SCALE] = std::clamp(scale, 1, 200);
  p[SHIFT_X] = std::clamp(shiftX, -100, 100);
  p[SHIFT_Y] = std::clamp(shiftY, -100, 100);
  p[SEAM] = std::clamp(seam, 0, 100);
  p[MODE] = std::clamp(mode, 0, 2);
  for (int32_t t = 0; t < 256; ++t) {
    const int32_t factor = 25500 - p[STRENGTH] * (255 - t);
    for (int32_t v = 0; v < 256; ++v) maps->table[t * 256 + v] = uint8_t(v * factor / 25500);
  }
  desc->mapping = FxMappingSame;
  desc->rowKernel = TextureRows;
  desc->tileRowKernel = TextureTileRows;
  return desc;
}

EffectDesc* FxCreateDisplace(int32_t type, int32_t stretch, int32_t wrap, int32_t amountX,
                             int32_t amountY, const ImageHeader* picture) {
  if (!picture || !Displaces(type)) return nullptr;
  const int32_t pictureType = picture->type;
  PictureMaps* maps = ReadPicture(picture, true, [&](const uint8_t* p, uint8_t* r, uint8_t* g) {
    if (pictureType == IMG_RGB24) {
      *r = p[2];
      *g = p[1];
    } else if (pictureType == IMG_CMYK32) {
      *r = uint8_t(255 - std::min(255, p[0] + p[3]));
      *g = uint8_t(255 - std::min(255, p[1] + p[3]));
    } else {
      *r = *g = p[0];
    }
  });
  EffectDesc* desc = WithMaps(FX_ID_DISPLACE, type, maps);
  if (!desc) return nullptr;
  const int64_t count = int64_t{maps->width} * maps->height;
  int32_t* p = desc->param;
  p[STRETCH] = std::clamp(stretch, 0, 1);
  p[WRAP] = std::clamp(wrap, 0, 1);
  p[AMOUNT_X] = std::clamp(amountX, 0, 100);
  p[AMOUNT_Y] = std::clamp(amountY, 0, 100);
  p[REACH_Y] = ReachOf(maps->second, count);
  p[REACH_X] = ReachOf(maps->first, count);
  desc->mapping = DisplaceMapping;
  desc->rowKernel = DisplaceRows;
  desc->wholeImage = DisplaceImage;
  return desc;
}
