#include "raster/masks/edge_colors.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/painting/mask_stamp.h"
#include "raster/runs/mask_rec.h"

namespace {

// Marks of the work image.
constexpr uint8_t INSIDE = 0x01;     // exactly 1: an inside pixel that gives its colour
constexpr uint8_t ROW_FIRST = 0x10;  // the band at the start of a row run
constexpr uint8_t ROW_LAST = 0x20;
constexpr uint8_t COLUMN_FIRST = 0x40;  // the band at the bottom of a column run
constexpr uint8_t COLUMN_LAST = 0x80;
constexpr uint8_t AWAITS = 15;  // a pixel above this still awaits a colour
constexpr int32_t WIDEST = 255;

// Reading and writing the image's pixels by its depth, each side keeping the tile it used last
// locked.
struct Access {
  ImageHeader* image;
  int32_t bits;  // 1, 4 or a multiple of 8
  TileRec* reading;
  TileRec* writing;
};

int32_t AccessBits(const ImageHeader* image) {
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return 24;
    case IMG_CMYK32:
      return 32;
    case IMG_GRAY8:
    case IMG_MASK8:
      return 8;
    case IMG_BITS1:
      return 1;
    case IMG_PALETTED:
    case IMG_PAL8_STD:
      return image->bitsPerPixel == 1 || image->bitsPerPixel == 4 || image->bitsPerPixel == 8
                 ? image->bitsPerPixel
                 : 0;
    default:
      return 0;
  }
}

// The row of pixel (x, y) in its locked tile, and x's place in that row; null when the tile
// cannot be locked.
uint8_t* Locate(Access* a, TileRec** held, TileLockFn lock, int32_t x, int32_t y, int32_t* at) {
  TileRec* tile = TileHoldAt(held, a->image, x, y, lock);
  if (!tile) return nullptr;
  *at = x - tile->rect.x0;
  return TileRowAddress(tile, y);
}

bool Read(Access* a, int32_t x, int32_t y, uint32_t* colour) {
  int32_t at;
  const uint8_t* row = Locate(a, &a->reading, TileLockForRead, x, y, &at);
  if (!row) return false;
  switch (a->bits) {
    case 1:
      *colour = (row[at >> 3] >> (7 - (at & 7))) & 1;
      break;
    case 4:
      *colour = at & 1 ? row[at >> 1] & 15 : row[at >> 1] >> 4;
      break;
    default:
      std::memcpy(colour, row + int64_t{at} * (a->bits / 8), size_t(a->bits / 8));
      break;
  }
  return true;
}

bool Write(Access* a, int32_t x, int32_t y, uint32_t colour) {
  int32_t at;
  uint8_t* row = Locate(a, &a->writing, TileLockForWrite, x, y, &at);
  if (!row) return false;
  switch (a->bits) {
    case 1: {
      const uint8_t bit = uint8_t(0x80 >> (at & 7));
      row[at >> 3] = uint8_t(colour ? row[at >> 3] | bit : row[at >> 3] & ~bit);
      break;
    }
    case 4: {
      uint8_t& b = row[at >> 1];
      b = uint8_t(at & 1 ? (b & 0xF0) | colour : (b & 0x0F) | colour << 4);
      break;
    }
    default:
      std::memcpy(row + int64_t{at} * (a->bits / 8), &colour, size_t(a->bits / 8));
      break;
  }
  return true;
}

// The work image's marks, x across and y up.
struct Work {
  uint8_t* base;
  int64_t stride;
  int32_t width;
  int32_t height;
  uint8_t& at(int32_t x, int32_t y) const { return base[y * stride + x]; }
};

// One row or column of the work image: position k is pixel (x0 + k dx, y0 + k dy).
struct Line {
  const Work* work;
  int32_t x0, y0, dx, dy, length;
  uint8_t& at(int32_t k) const { return work->at(x0 + k * dx, y0 + k * dy); }
};

// Marks the bands at both ends of every run of inside pixels of the line.
void MarkLine(const Line& line, int32_t width, uint8_t first, uint8_t last) {
  for (int32_t i = 0; i < line.length;) {
    if (!(line.at(i) & INSIDE)) {
      ++i;
      continue;
    }
    int32_t j = i;
    while (j < line.length && (line.at(j) & INSIDE)) ++j;
    const int32_t run = j - i;
    if (run >= 3) {
      const int32_t low = run >= 2 * width + 1 ? width : (run - 1) / 2;
      const int32_t high = run >= 2 * width + 1 ? width : run - 1 - low;
      for (int32_t k = i; k < i + low; ++k) line.at(k) |= first;
      for (int32_t k = j - high; k < j; ++k) line.at(k) |= last;
    }
    i = j;
  }
}

// Gives the pixels [from, to) of the line the colour of its pixel `source`, and makes them
// inside pixels that give their colour.
bool Fill(Access* a, const Line& line, int32_t from, int32_t to, int32_t source) {
  uint32_t colour = 0;
  if (!Read(a, line.x0 + source * line.dx, line.y0 + source * line.dy, &colour)) return false;
  for (int32_t k = from; k < to; ++k) {
    if (!Write(a, line.x0 + k * line.dx, line.y0 + k * line.dy, colour)) return false;
    line.at(k) = INSIDE;
  }
  return true;
}

// The straight pass along one line: in every run, the band at its start takes the colour of the
// inside pixel after it, and a band at its end the colour of the inside pixel before it.
bool PassLine(Access* a, const Line& line, uint8_t first, uint8_t last) {
  for (int32_t i = 0; i < line.length;) {
    if (!line.at(i)) {
      ++i;
      continue;
    }
    int32_t j = i;
    while (j < line.length && line.at(j)) ++j;
    int32_t e = i;
    while (e < j && (line.at(e) & first)) ++e;
    if (e > i && e < j && line.at(e) == INSIDE && !Fill(a, line, i, e, e)) return false;
    for (int32_t k = i; k < j;) {
      if (!(line.at(k) & last)) {
        ++k;
        continue;
      }
      const int32_t s = k;
      while (k < j && (line.at(k) & last)) ++k;
      if (k == j && s > i && line.at(s - 1) == INSIDE && !Fill(a, line, s, k, s - 1)) {
        return false;
      }
    }
    i = j;
  }
  return true;
}

Line Row(const Work& w, int32_t y) { return {&w, 0, y, 1, 0, w.width}; }
Line Column(const Work& w, int32_t x) { return {&w, x, 0, 0, 1, w.height}; }

bool StraightPasses(Access* a, const Work& w) {
  for (int round = 0; round < 2; ++round) {
    for (int32_t y = 0; y < w.height; ++y) {
      if (!PassLine(a, Row(w, y), ROW_FIRST, ROW_LAST)) return false;
    }
    for (int32_t x = 0; x < w.width; ++x) {
      if (!PassLine(a, Column(w, x), COLUMN_FIRST, COLUMN_LAST)) return false;
    }
  }
  return true;
}

// A candidate inside pixel for the final pass.
struct Found {
  int32_t x, y;
  int64_t d2;  // -1: none
};

int64_t Squared(int32_t dx, int32_t dy) { return int64_t{dx} * dx + int64_t{dy} * dy; }

// The nearest inside pixel to position p along a line whose first inside pixel (its table
// entry) lies before p: searched back from p - 1, then on from p + 1, the later one taken only
// when strictly nearer. Answers its position.
int32_t NearestAlong(const Line& line, int32_t p) {
  int32_t back = p - 1;
  while (back >= 0 && line.at(back) != INSIDE) --back;
  int32_t on = p + 1;
  while (on < line.length && line.at(on) != INSIDE) ++on;
  if (on < line.length && (back < 0 || on - p < p - back)) return on;
  return back;
}

// The nearest inside pixel to (x, y) through the lines of the table nearest to `across` on
// each side (the lower first; it wins a tie): columns for the column search, rows for the row
// search. `along` is the pixel's position along those lines.
template <typename LineOf, typename Point>
Found Search(const int32_t* table, int32_t lines, int32_t across, int32_t along, LineOf lineOf,
             Point point) {
  int32_t lower = across, upper = across;
  while (lower >= 0 && table[lower] < 0) --lower;
  while (upper < lines && table[upper] < 0) ++upper;
  Found best = {0, 0, -1};
  for (int32_t l : {lower, upper}) {
    if (l < 0 || l >= lines || (l == upper && l == lower && best.d2 >= 0)) continue;
    const int32_t p = table[l] >= along ? table[l] : NearestAlong(lineOf(l), along);
    const Found f = point(l, p);
    if (best.d2 < 0 || f.d2 < best.d2) best = f;
  }
  return best;
}

// The last pass: every pixel still awaiting a colour takes that of the nearest inside pixel,
// the column search's or, when not farther, the row search's.
bool FinalPass(Access* a, const Work& w, int32_t* columns, int32_t* rows) {
  for (int32_t y = 0; y < w.height; ++y) {
    for (int32_t x = 0; x < w.width; ++x) {
      if (w.at(x, y) <= AWAITS) continue;
      Found best = Search(
          columns, w.width, x, y, [&](int32_t c) { return Column(w, c); },
          [&](int32_t c, int32_t p) {
            return Found{c, p, Squared(c - x, p - y)};
          });
      if (best.d2 != 0) {
        const Found byRow = Search(
            rows, w.height, y, x, [&](int32_t r) { return Row(w, r); },
            [&](int32_t r, int32_t p) {
              return Found{p, r, Squared(p - x, r - y)};
            });
        if (byRow.d2 >= 0 && (best.d2 < 0 || byRow.d2 <= best.d2)) best = byRow;
      }
      if (best.d2 < 0) continue;  // no inside pixel anywhere: the pixel keeps its colour
      uint32_t colour = 0;
      if (!Read(a, best.x, best.y, &colour) || !Write(a, x, y, colour)) return false;
      w.at(x, y) = INSIDE;
      if (columns[x] < 0 || columns[x] > y) columns[x] = y;
      if (rows[y] < 0 || rows[y] > x) rows[y] = x;
    }
  }
  return true;
}

int Replace(Access* a, const Work& w, int32_t width) {
  for (int32_t y = 0; y < w.height; ++y) MarkLine(Row(w, y), width, ROW_FIRST, ROW_LAST);
  for (int32_t x = 0; x < w.width; ++x) MarkLine(Column(w, x), width, COLUMN_FIRST, COLUMN_LAST);
  if (!StraightPasses(a, w)) return 0;

  // The first inside pixel of every column and row.
  auto* columns = static_cast<int32_t*>(MemAlloc(size_t(w.width) * sizeof(int32_t)));
  auto* rows = static_cast<int32_t*>(MemAlloc(size_t(w.height) * sizeof(int32_t)));
  int ok = columns && rows;
  if (ok) {
    std::fill_n(columns, w.width, -1);
    std::fill_n(rows, w.height, -1);
    for (int32_t y = 0; y < w.height; ++y) {
      for (int32_t x = 0; x < w.width; ++x) {
        if (w.at(x, y) != INSIDE) continue;
        if (columns[x] < 0) columns[x] = y;
        if (rows[y] < 0) rows[y] = x;
      }
    }
    ok = FinalPass(a, w, columns, rows);
  }
  MemFree(columns);
  MemFree(rows);
  return ok;
}

}  // namespace

int ImgReplaceEdgeColors(ImageHeader* image, const MaskRec* record, int32_t width) {
  if (!image || !record || width < 1) return 0;
  Access access = {image, AccessBits(image), nullptr, nullptr};
  if (!access.bits) return 0;
  width = std::min(width, WIDEST);

  // The work image covers the record where it lies on the image.
  const int32_t w = std::min(record->width, image->width);
  const int32_t h = std::min(record->height, image->height);
  if (w < 1 || h < 1) return 1;
  ImageHeader* workImage = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (!workImage) return 0;
  int ok = ImgStampMaskRec(workImage, record, 0, 0, w, h, INSIDE, 1);
  if (ok) {
    const Work work = {ImgPixelAddress(workImage, 0, 0), workImage->rowBytes, w, h};
    ok = Replace(&access, work, width);
  }
  ok = TileReleaseHeld(&access.reading) && ok;
  ok = TileReleaseHeld(&access.writing) && ok;
  ImgFree(workImage);
  return ok;
}
