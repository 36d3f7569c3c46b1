#include "raster/screen/display_sample.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/composite/compositor_rec.h"
#include "raster/draw_context.h"
#include "raster/image.h"

namespace {

template <typename T>
bool Room(T** out, int64_t count) {
  *out = static_cast<T*>(MemAlloc(size_t(count) * sizeof(T)));
  return *out != nullptr;
}

bool Inside(const RectL& inner, const RectL& outer) {
  return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

// Copies the sampled pixels of one destination row.
template <int N>
void SampleRow(uint8_t* out, const uint8_t* const* rows, const int32_t* tile, const int32_t* at,
               int32_t w) {
  for (int32_t x = 0; x < w; ++x, out += N) std::memcpy(out, rows[tile[x]] + at[x], N);
}

// Destination column x takes source column sx + ((x + 1) sw - 1) / w, stepped without a
// division: the quotient and remainder move on by sw / w and sw % w a column.
void ColumnTable(DisplaySampler* s, int32_t sx, int32_t sw, int32_t w, int32_t tw, int32_t n,
                 int32_t column0) {
  const int64_t step = sw / w, extra = sw % w;
  int64_t q = (int64_t{sw} - 1) / w, r = (int64_t{sw} - 1) % w;
  int32_t c = sx + int32_t(q);
  int32_t tile = c / tw, inTile = c % tw;
  for (int32_t x = 0; x < w; ++x) {
    s->tileColumn[x] = tile - column0;
    s->offset[x] = inTile * n;
    int64_t advance = step;
    r += extra;
    if (r >= w) {
      r -= w;
      ++advance;
    }
    inTile += int32_t(advance);
    while (inTile >= tw) {
      inTile -= tw;
      ++tile;
    }
  }
}

}  // namespace

bool DisplaySamplerInit(DisplaySampler* s, const ImageHeader* image, int32_t width,
                        int32_t sourceWidth, int32_t sourceHeight) {
  *s = {};
  const int64_t across = int64_t{sourceWidth} / image->tileWidth + 2;
  const int64_t down = int64_t{sourceHeight} / image->tileHeight + 2;
  const int64_t rowBytes = int64_t{image->tileWidth} * ImgBytesPerPixel(image->type);
  s->columns = width;
  s->tileRoom = int32_t(across * down);
  s->rowRoom = int32_t(across);
  return Room(&s->tileColumn, width) && Room(&s->offset, width) &&
         Room(&s->tiles, s->tileRoom) && Room(&s->rows, s->rowRoom) &&
         Room(&s->solid, s->tileRoom * rowBytes);
}

void DisplaySamplerFree(DisplaySampler* s) {
  MemFree(s->tileColumn);
  MemFree(s->offset);
  MemFree(s->tiles);
  MemFree(s->rows);
  MemFree(s->solid);
  *s = {};
}

int DisplaySampleCell(DisplaySampler* s, const DrawContext* ctx, ImageHeader* dst, int32_t w,
                      int32_t h, ImageHeader* src, int32_t sx, int32_t sy, int32_t sw,
                      int32_t sh) {
  const int32_t bits = src->bitsPerPixel;
  const bool smoothed = ctx && ctx->resampleMode == 2 && src->type != IMG_PALETTED &&
                        (sw != w || sh != h);
  const RectL area = RectOfBox(sx, sy, sw, sh), whole = {0, dst->height - 1, dst->width - 1, 0};
  if (!ImgIsStrip(dst) || dst->type != src->type || dst->bitsPerPixel != bits ||
      (bits != 8 && bits != 24 && bits != 32) || dst->palette != src->palette || smoothed ||
      w < 1 || h < 1 || sw < 1 || sh < 1 || w > s->columns || !Inside(area, src->clipRect) ||
      !Inside(RectOfBox(0, 0, w, h), whole) || !Inside(RectOfBox(0, 0, w, h), dst->clipRect) ||
      !src->tileRows) {
    return -1;
  }
  const int32_t n = bits / 8, tw = src->tileWidth, th = src->tileHeight;
  const int32_t column0 = sx / tw, row0 = sy / th;
  const int32_t across = (sx + sw - 1) / tw - column0 + 1, down = (sy + sh - 1) / th - row0 + 1;
  if (across > s->rowRoom || int64_t{across} * down > s->tileRoom) return -1;

  // Lock the cell's tiles; a tile stored as one colour reads as a row of it at every y.
  const int64_t solidBytes = int64_t{tw} * n;
  int32_t locked = 0;
  bool ok = true;
  for (int32_t r = 0; ok && r < down; ++r) {
    for (int32_t c = 0; ok && c < across; ++c) {
      TileRec* tile = &src->tileRows[row0 + r][column0 + c];
      ok = TileLockReadSolid(tile);
      if (!ok) break;
      s->tiles[locked++] = tile;
      uint8_t pixel[4];
      if (CompSolidPixel(tile, bits, pixel)) {
        uint8_t* row = s->solid + (locked - 1) * solidBytes;
        for (int32_t x = 0; x < tw; ++x) std::memcpy(row + x * n, pixel, size_t(n));
      }
    }
  }

  if (ok) {
    // The source column of each destination column, as a tile and an offset in its row; the
    // cells of one column of the plan share it.
    if (s->columnsFor[0] != sx || s->columnsFor[1] != sw || s->columnsFor[2] != w ||
        s->columnsFor[3] != tw || s->columnsFor[4] != n) {
      ColumnTable(s, sx, sw, w, tw, n, column0);
      const int32_t key[5] = {sx, sw, w, tw, n};
      std::memcpy(s->columnsFor, key, sizeof key);
    }
    // The rows a few destination rows ahead are fetched while this one is copied: cells are
    // short runs of many rows, which the processor does not foresee by itself.
    const int32_t first = s->offset[0], last = s->offset[w - 1] + n;
    auto rowOf = [&](int32_t c, int32_t source) -> const uint8_t* {
      const int32_t i = (source / th - row0) * across + c;
      const TileRec* tile = s->tiles[i];
      return tile->data ? TileRowAddress(tile, source) : s->solid + i * solidBytes;
    };
    uint8_t* previous = nullptr;
    int32_t previousSource = -1;
    for (int32_t y = 0; y < h; ++y) {
      const int32_t source = sy + int32_t(int64_t{y} * sh / h);
      uint8_t* out = ImgPixelAddress(dst, 0, y);
      // Enlarged rows repeat the row above them.
      if (source == previousSource) {
        std::memcpy(out, previous, size_t(w) * n);
        continue;
      }
      previous = out;
      previousSource = source;
      for (int32_t c = 0; c < across; ++c) s->rows[c] = rowOf(c, source);
      if (y + 3 < h) {
        const int32_t ahead = sy + int32_t(int64_t{y + 3} * sh / h);
        for (int32_t c = 0; c < across; ++c) {
          const uint8_t* row = rowOf(c, ahead);
          const int32_t from = c == 0 ? first : 0, to = c == across - 1 ? last : tw * n;
          for (int32_t at = from; at < to; at += 64) __builtin_prefetch(row + at);
        }
      }
      if (sw == w) {
        // One to one: runs of whole tiles.
        for (int32_t x = 0; x < w;) {
          const int32_t c = s->tileColumn[x];
          const int32_t run = std::min(w - x, tw - s->offset[x] / n);
          std::memcpy(out + int64_t{x} * n, s->rows[c] + s->offset[x], size_t(run) * n);
          x += run;
        }
      } else if (n == 3) {
        SampleRow<3>(out, s->rows, s->tileColumn, s->offset, w);
      } else if (n == 4) {
        SampleRow<4>(out, s->rows, s->tileColumn, s->offset, w);
      } else {
        SampleRow<1>(out, s->rows, s->tileColumn, s->offset, w);
      }
    }
  }
  for (int32_t i = 0; i < locked; ++i) ok = TileUnlock(s->tiles[i]) && ok;
  return ok ? 1 : 0;
}
