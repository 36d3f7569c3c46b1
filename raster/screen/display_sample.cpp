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
                        int32_t sourceWidth) {
  *s = {};
  const int64_t across = int64_t{sourceWidth} / image->tileWidth + 2;
  const int64_t rowBytes = int64_t{image->tileWidth} * ImgBytesPerPixel(image->type);
  s->columns = width;
  s->tileRoom = int32_t(across);
  return Room(&s->tileColumn, width) && Room(&s->offset, width) &&
         Room(&s->tiles, s->tileRoom) && Room(&s->rows, s->tileRoom) &&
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

namespace {

// Whether the sampler copies `src` into the block (dx, dy, w, h) of `dst` from the source rect
// `area`: same type, depth and palette, 8, 24 or 32 bits, the block inside its image and clip,
// the area inside `bounds` of the source.
bool Copies(const DisplaySampler* s, const ImageHeader* dst, int32_t dx, int32_t dy, int32_t w,
            int32_t h, const ImageHeader* src, const RectL& area, const RectL& bounds) {
  const int32_t bits = src->bitsPerPixel;
  const RectL block = RectOfBox(dx, dy, w, h), whole = {0, dst->height - 1, dst->width - 1, 0};
  return ImgIsStrip(dst) && dst->type == src->type && dst->bitsPerPixel == bits &&
         (bits == 8 || bits == 24 || bits == 32) && dst->palette == src->palette && w >= 1 &&
         h >= 1 && w <= s->columns && dx >= 0 && dy >= 0 && !RectIsEmpty(&area) &&
         Inside(area, bounds) && Inside(block, whole) && Inside(block, dst->clipRect) &&
         src->tileRows != nullptr;
}

// Copies the destination rows dy .. dy + h - 1: row dy + y from source row rowOf(y), which
// never falls as y rises, its columns by the sampler's column table (tiles from tile column
// `column0`, `across` of them); the tiles of one tile row locked at a time, a tile stored as
// one colour read as a row of it. `oneToOne`: the table takes consecutive columns.
template <typename RowOf>
int CopyRows(DisplaySampler* s, ImageHeader* dst, int32_t dx, int32_t dy, int32_t w, int32_t h,
             ImageHeader* src, int32_t column0, int32_t across, bool oneToOne, RowOf rowOf) {
  const int32_t n = src->bitsPerPixel / 8, tw = src->tileWidth, th = src->tileHeight;
  const int64_t solidBytes = int64_t{tw} * n;
  const int32_t first = s->offset[0], last = s->offset[w - 1] + n;
  uint8_t* previous = nullptr;
  int32_t previousSource = -1;
  for (int32_t y = 0; y < h;) {
    const int32_t tileRow = rowOf(y) / th;
    int32_t locked = 0;
    bool ok = true;
    for (int32_t c = 0; c < across; ++c) {
      TileRec* tile = &src->tileRows[tileRow][column0 + c];
      ok = TileLockReadSolid(tile);
      if (!ok) break;
      s->tiles[locked++] = tile;
      uint8_t pixel[4];
      if (CompSolidPixel(tile, src->bitsPerPixel, pixel)) {
        uint8_t* row = s->solid + c * solidBytes;
        for (int32_t x = 0; x < tw; ++x) std::memcpy(row + x * n, pixel, size_t(n));
      }
    }
    auto rowOfTile = [&](int32_t c, int32_t source) -> const uint8_t* {
      const TileRec* tile = s->tiles[c];
      return tile->data ? TileRowAddress(tile, source) : s->solid + c * solidBytes;
    };
    for (; ok && y < h; ++y) {
      const int32_t source = rowOf(y);
      if (source / th != tileRow) break;
      uint8_t* out = ImgPixelAddress(dst, dx, dy + y);
      // Enlarged rows repeat the row above them.
      if (source == previousSource) {
        std::memcpy(out, previous, size_t(w) * n);
        continue;
      }
      previous = out;
      previousSource = source;
      for (int32_t c = 0; c < across; ++c) s->rows[c] = rowOfTile(c, source);
      // The rows a few destination rows ahead are fetched while this one is copied: blocks are
      // often short runs of many rows, which the processor does not foresee by itself.
      const int32_t ahead = y + 3 < h ? rowOf(y + 3) : -1;
      if (ahead >= 0 && ahead / th == tileRow) {
        for (int32_t c = 0; c < across; ++c) {
          const uint8_t* row = rowOfTile(c, ahead);
          const int32_t from = c == 0 ? first : 0, to = c == across - 1 ? last : tw * n;
          for (int32_t at = from; at < to; at += 64) __builtin_prefetch(row + at);
        }
      }
      if (oneToOne) {
        // Runs of whole tiles.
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
    for (int32_t i = 0; i < locked; ++i) ok = TileUnlock(s->tiles[i]) && ok;
    if (!ok) return 0;
  }
  return 1;
}

}  // namespace

int DisplaySampleCell(DisplaySampler* s, const DrawContext* ctx, ImageHeader* dst, int32_t w,
                      int32_t h, ImageHeader* src, int32_t sx, int32_t sy, int32_t sw,
                      int32_t sh) {
  const bool smoothed = ctx && ctx->resampleMode == 2 && src->type != IMG_PALETTED &&
                        (sw != w || sh != h);
  if (smoothed || sw < 1 || sh < 1 || !Copies(s, dst, 0, 0, w, h, src, RectOfBox(sx, sy, sw, sh), src->clipRect))
    return -1;
  const int32_t n = src->bitsPerPixel / 8, tw = src->tileWidth;
  const int32_t column0 = sx / tw, across = (sx + sw - 1) / tw - column0 + 1;
  if (across > s->tileRoom) return -1;
  // The source column of each destination column, as a tile and an offset in its row; the
  // cells of one column of the plan share it.
  if (s->columnsFor[0] != sx || s->columnsFor[1] != sw || s->columnsFor[2] != w ||
      s->columnsFor[3] != tw || s->columnsFor[4] != n) {
    ColumnTable(s, sx, sw, w, tw, n, column0);
    const int32_t key[5] = {sx, sw, w, tw, n};
    std::memcpy(s->columnsFor, key, sizeof key);
  }
  return CopyRows(s, dst, 0, 0, w, h, src, column0, across, sw == w,
                  [=](int32_t y) { return sy + int32_t(int64_t{y} * sh / h); });
}

int DisplaySampleTables(ImageHeader* dst, int32_t dx, int32_t dy, int32_t w, int32_t h,
                        ImageHeader* src, const int32_t* columns, const int32_t* rows,
                        int32_t ox, int32_t oy) {
  if (w < 1 || h < 1) return -1;
  for (int32_t i = 1; i < w; ++i)
    if (columns[i] < columns[i - 1]) return -1;
  for (int32_t j = 1; j < h; ++j)
    if (rows[j] < rows[j - 1]) return -1;
  const RectL area = {columns[0] - ox, rows[h - 1] - oy, columns[w - 1] - ox, rows[0] - oy};
  const int32_t tw = src->tileWidth, n = src->bitsPerPixel / 8;
  DisplaySampler s = {};
  if (tw < 1 || !DisplaySamplerInit(&s, src, w, RectWidth(area))) {
    DisplaySamplerFree(&s);
    return 0;
  }
  int result = -1;
  const RectL bounds = {0, src->height - 1, src->width - 1, 0};
  if (Copies(&s, dst, dx, dy, w, h, src, area, bounds)) {
    const int32_t column0 = area.x0 / tw, across = area.x1 / tw - column0 + 1;
    if (across <= s.tileRoom) {
      for (int32_t i = 0; i < w; ++i) {
        const int32_t c = columns[i] - ox;
        s.tileColumn[i] = c / tw - column0;
        s.offset[i] = c % tw * n;
      }
      result = CopyRows(&s, dst, dx, dy, w, h, src, column0, across, false,
                        [=](int32_t y) { return rows[y] - oy; });
    }
  }
  DisplaySamplerFree(&s);
  return result;
}
