#include "raster/convert/halftone.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/convert/dither.h"
#include "raster/convert/tile_pairs.h"
#include "raster/image.h"
#include "raster/rect.h"

namespace {

constexpr int32_t kFraction = 14;  // fixed-point bits of the screen walk

// Assigns the first cell's thresholds in visiting order: a position not yet assigned (255) takes
// the running value, which then falls by one step.
class CellThresholds {
 public:
  CellThresholds(uint8_t* screen, int32_t side, int32_t n) : screen_(screen), side_(side), n_(n) {
    const int32_t cells = n * n;
    const int32_t start = 254 - 255 / cells;
    value_ = int64_t{start} << kFraction;
    step_ = int64_t(double(start) / cells * double(1 << kFraction));
  }

  void Visit(int32_t row, int32_t column) {
    uint8_t& at = screen_[int64_t{row} * side_ + column];
    if (at != 255) return;
    at = uint8_t(value_ >> kFraction);
    value_ -= step_;
  }

  // (a, b) and its seven mirror images across the cell's middle lines and diagonal.
  void EightPoints(int32_t a, int32_t b) {
    const int32_t ma = n_ - 1 - a, mb = n_ - 1 - b;
    Visit(a, b), Visit(ma, mb), Visit(a, mb), Visit(ma, b);
    Visit(b, a), Visit(mb, ma), Visit(b, ma), Visit(mb, a);
  }

  int32_t n() const { return n_; }

 private:
  uint8_t* screen_;
  int32_t side_;
  int32_t n_;
  int64_t value_;
  int64_t step_;
};

// Square rings from the centre (type 1) or from the edge (type 4); inside a ring the coarse
// strides come first.
void VisitSquares(CellThresholds& cell, bool fromEdge) {
  const int32_t n = cell.n(), b = n / 2;
  for (int32_t k = 0; k < n - b; ++k) {
    const int32_t h = fromEdge ? n - 1 - k : b + k;
    for (int32_t d = h - b + 1; d >= 1; d /= 2) {
      for (int32_t m = b; m <= h; m += d) cell.EightPoints(h, m);
    }
  }
}

// Rows from the middle out (B, B - 1, B + 1, B - 2, ...), each by halving strides.
void VisitLines(CellThresholds& cell) {
  const int32_t n = cell.n(), b = n / 2;
  for (int32_t h = b, s = -1; h >= 0 && h < n; h += s, s = s < 0 ? -s + 1 : -s - 1) {
    for (int32_t l = b; l >= 1; l /= 2) {
      for (int32_t c = 0; c < n; c += l) cell.Visit(h, c);
    }
  }
}

// Rings of growing radius around the centre, traced as a circle in integer steps, until a ring
// has no point inside the cell.
void VisitRound(CellThresholds& cell) {
  const int32_t n = cell.n(), b = n / 2;
  cell.EightPoints(b, b);
  for (int32_t r = 1;; ++r) {
    int32_t f = r, u = -1, g = 2 * r - 1, e = b + r;
    bool inside = false;
    for (int32_t i = b; i <= e; ++i) {
      if (e < n) {
        cell.EightPoints(e, i);
        inside = true;
      }
      f += u;
      u -= 2;
      if (f < 0) {
        if (e - 1 < n && i < n) {
          cell.EightPoints(e - 1, i);
          inside = true;
        }
        f += g;
        g -= 2;
        --e;
      }
    }
    if (!inside) break;
  }
}

// A position held in 0 .. side x 2^14 - 1, after a step of less than one side.
inline int32_t Wrap(int32_t p, int32_t span) {
  if (p < 0) return p + span;
  return p >= span ? p - span : p;
}

// The start index of a turned coordinate: truncated, then its remainder by the side, made
// positive.
inline int32_t StartIndex(double v, int32_t side) {
  int64_t i = int64_t(v) % side;
  if (i < 0) i += side;
  return int32_t(i);
}

}  // namespace

void ImgHalftoneCopyCell(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height,
                         int32_t rowBytes, uint8_t offset) {
  for (int32_t i = 0; i < height; ++i, dst += rowBytes, src += rowBytes) {
    for (int32_t j = 0; j < width; ++j) dst[j] = uint8_t(src[j] + offset);
  }
}

uint8_t* ImgHalftoneScreen(int32_t screenType, int32_t* cellSize) {
  const int32_t n = *cellSize;
  // A cell of one pixel has no threshold sequence, and unknown types would leave every
  // threshold at 255 (all black).
  if (n < 2 || n > 255 || screenType < HALFTONE_SQUARE || screenType > HALFTONE_SQUARE_EDGE) {
    return nullptr;
  }
  int32_t t = n * n, a = 1, side = n;
  while ((t == 256 || t < 253) && a <= 7) {
    a *= 2;
    t *= 4;
    side *= 2;
  }
  auto* screen = static_cast<uint8_t*>(MemAlloc(size_t(side) * size_t(side)));
  if (!screen) return nullptr;
  std::memset(screen, 255, size_t(side) * size_t(side));

  CellThresholds cell(screen, side, n);
  switch (screenType) {
    case HALFTONE_SQUARE:
      VisitSquares(cell, false);
      break;
    case HALFTONE_SQUARE_EDGE:
      VisitSquares(cell, true);
      break;
    case HALFTONE_LINES:
      VisitLines(cell);
      break;
    default:
      VisitRound(cell);
      break;
  }

  // The supercell: each copy of the first cell raised by its matrix offset, which for the first
  // copy is 0, so that later copies read it intact.
  const int32_t l = 8 / a, o = 255 / (n * n);
  for (int32_t row = 0; row < a; ++row) {
    for (int32_t column = 0; column < a; ++column) {
      const int32_t k = g_ditherStandard8[row * l * 8 + column * l];
      const uint8_t offset = uint8_t((l * l * o * k + 32) / 64);
      ImgHalftoneCopyCell(screen + int64_t{row} * n * side + int64_t{column} * n, screen, n, n,
                          side, offset);
    }
  }
  *cellSize = side;
  return screen;
}

bool ImgHalftoneRow(int32_t width, int32_t height, uint8_t* dst, int32_t dstRowBytes,
                    const uint8_t* src, int32_t srcRowBytes, int32_t x, int32_t y,
                    const uint8_t* screen, int32_t screenRowBytes, int32_t screenWidth,
                    int32_t screenHeight, int32_t angle, int32_t dstBitOffset) {
  auto* rows = static_cast<int64_t*>(MemAlloc(sizeof(int64_t) * size_t(screenHeight)));
  if (!rows) return false;
  for (int32_t k = 0; k < screenHeight; ++k) rows[k] = int64_t{k} * screenRowBytes;
  const double theta = angle * (std::numbers::pi / 180.0);
  const double c = std::cos(theta), s = std::sin(theta);
  const int32_t rowSpan = screenHeight << kFraction, columnSpan = screenWidth << kFraction;
  int32_t startRow = StartIndex(y * c - x * s, screenHeight) << kFraction;
  int32_t startColumn = StartIndex(y * s + x * c, screenWidth) << kFraction;
  const int32_t dc = int32_t(c * (1 << kFraction)), ds = int32_t(s * (1 << kFraction));
  for (int32_t i = 0; i < height; ++i) {
    const uint8_t* in = src + int64_t{i} * srcRowBytes;
    uint8_t* out = dst + int64_t{i} * dstRowBytes;
    int32_t row = startRow, column = startColumn;
    uint32_t mask = 0x80u >> dstBitOffset;
    for (int32_t j = 0; j < width; ++j) {
      const uint8_t threshold = screen[rows[row >> kFraction] + (column >> kFraction)];
      if (threshold < in[j]) {
        *out = uint8_t(*out | mask);
      } else {
        *out = uint8_t(*out & ~mask);
      }
      column = Wrap(column + dc, columnSpan);
      row = Wrap(row - ds, rowSpan);
      if ((mask >>= 1) == 0) {
        mask = 0x80;
        ++out;
      }
    }
    startColumn = Wrap(startColumn + ds, columnSpan);
    startRow = Wrap(startRow + dc, rowSpan);
  }
  MemFree(rows);
  return true;
}

int ImgHalftone(HalftoneRequest request) {
  int32_t side = request.cellSize;
  uint8_t* screen = ImgHalftoneScreen(request.screenType, &side);
  if (!screen) return 0;
  ImageHeader* dst = request.destination;
  ImageHeader* src = request.source;
  if (!dst || !src || dst->type != IMG_BITS1 || src->type != IMG_GRAY8) {
    MemFree(screen);
    return 0;
  }
  const int32_t ox = request.sourceX - request.destinationX;
  const int32_t oy = request.sourceY - request.destinationY;
  const RectL want =
      RectOfBox(request.destinationX, request.destinationY, request.width, request.height);
  const int ok = ForEachTilePair(
      nullptr, dst, want, src, ox, oy, TileLockForRead,
      [&](TileRec* d, TileRec* s, const RectL& srcArea) {
        RectL at = srcArea;
        const uint8_t* in = TileRowAddress(s, at.bottom) + (at.x0 - s->rect.x0);
        RectOffset(&at, -ox, -oy);
        const int32_t column = at.x0 - d->rect.x0;
        return ImgHalftoneRow(
            RectWidth(at), RectHeight(at), TileRowAddress(d, at.bottom) + column / 8, d->rowBytes,
            in, s->rowBytes, at.x0, at.bottom, screen, side, side, side, request.angle, column % 8);
      });
  MemFree(screen);
  return ok;
}
