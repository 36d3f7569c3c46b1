#include "raster/transforms/warp_driver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/progress_steps.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/row_access.h"
#include "raster/workers.h"

namespace {

constexpr int32_t kWeightEntries = 256;
constexpr int32_t kStripBandRows = 64;  // the band height over a destination held as one strip

// Write-locked tiles of one destination image that a band keeps, the oldest let go first.
struct WriteHeld {
  static constexpr int kSlots = 8;
  ImageHeader* image;
  TileRec* tile[kSlots];
  int next;
  bool failed;
};

void WriteHeldInit(WriteHeld* h, ImageHeader* image) {
  h->image = image;
  std::fill(h->tile, h->tile + WriteHeld::kSlots, nullptr);
  h->next = 0;
  h->failed = false;
}

// The locked tile holding (x, y); null when it cannot be locked.
TileRec* WriteHeldAt(WriteHeld* h, int32_t x, int32_t y) {
  for (TileRec* t : h->tile) {
    if (t && x >= t->rect.x0 && x <= t->rect.x1 && y >= t->rect.bottom && y <= t->rect.top) {
      return t;
    }
  }
  TileRec*& slot = h->tile[h->next];
  h->next = (h->next + 1) % WriteHeld::kSlots;
  if (slot && !TileUnlock(slot)) h->failed = true;
  slot = ImgTileAt(h->image, x, y);
  if (!slot || !TileLockForWrite(slot)) {
    slot = nullptr;
    h->failed = true;
    return nullptr;
  }
  return slot;
}

int WriteHeldRelease(WriteHeld* h) {
  int ok = h->failed ? 0 : 1;
  for (TileRec*& t : h->tile) {
    if (t && !TileUnlock(t)) ok = 0;
    t = nullptr;
  }
  h->failed = false;
  return ok;
}

void PutBit(uint8_t* row, int32_t column, int on) {
  const uint8_t m = uint8_t(0x80 >> (column & 7));
  row[column >> 3] = on ? uint8_t(row[column >> 3] | m) : uint8_t(row[column >> 3] & ~m);
}

}  // namespace

// What one band keeps: its held destination tiles, the crossings of its two row lines with the
// column lines, and the source rows its cells read.
struct WarpBand {
  WriteHeld dst, bits, mask;
  int32_t lines;  // column lines
  double* lowX;
  double* lowY;
  uint8_t* lowOk;
  double* upX;
  double* upY;
  uint8_t* upOk;
  int32_t crossRow;  // the source row whose crossings are held; INT32_MIN for none
  uint8_t* pixels[2];  // source rows r and r + 1, by column from L (smoothed: clamped)
  uint8_t* masks[2];   // their mask bytes by column from L - 1 (0 outside the rect and mask)
  uint8_t* covered;    // nearest: the source pixels of row r that the walk covers
  bool masks2;         // the mask bytes take part
};

namespace {

// The line through f and s.
WarpLine LineThrough(double fx, double fy, double sx, double sy) {
  return {sy - fy, fx - sx, fx, fy};
}

bool Degenerate(const WarpLine& l) { return l.a == 0 && l.b == 0; }

// Row line k (0 .. H) of the grid, through the left edge at k / H and the right edge.
WarpLine RowLinePlain(const WarpStrip* s, int64_t k) {
  const POINT* p = s->corner;
  const double h = s->height;
  const double fx = p[3].x + double(k) * s->leftEdge.x / h;
  const double fy = p[3].y + double(k) * s->leftEdge.y / h;
  const double sx = p[2].x + double(k) * s->rightEdge.x / h;
  const double sy = p[2].y + double(k) * s->rightEdge.y / h;
  return LineThrough(fx, fy, sx, sy);
}

// Column line m (0 .. W), through the bottom edge at m / W and the top edge.
WarpLine ColumnLinePlain(const WarpStrip* s, int64_t m) {
  const POINT* p = s->corner;
  const double w = s->width;
  const double fx = p[3].x + double(m) * s->bottomEdge.x / w;
  const double fy = p[3].y + double(m) * s->bottomEdge.y / w;
  const double sx = p[0].x + double(m) * s->topEdge.x / w;
  const double sy = p[0].y + double(m) * s->topEdge.y / w;
  return LineThrough(fx, fy, sx, sy);
}

// A line whose two points coincide takes the direction of its neighbour below (the first line
// of the grid: above) and keeps its own point.
template <class Plain>
WarpLine GridLine(const WarpStrip* s, int64_t k, Plain plain) {
  WarpLine line = plain(s, k);
  if (!Degenerate(line)) return line;
  const WarpLine other = plain(s, k == s->columnBase ? k + 1 : k - 1);
  line.a = other.a;
  line.b = other.b;
  return line;
}

WarpLine RowLine(const WarpStrip* s, int64_t k) { return GridLine(s, k, RowLinePlain); }

double Value(const WarpLine& l, double x, double y) { return l.a * (x - l.x) + l.b * (y - l.y); }

// Cramer's rule on the two lines; false when they are parallel.
bool Cross(const WarpLine& l1, const WarpLine& l2, double* x, double* y) {
  const double c1 = -(l1.a * l1.x + l1.b * l1.y), c2 = -(l2.a * l2.x + l2.b * l2.y);
  const double det = l1.a * l2.b - l2.a * l1.b;
  if (det == 0) return false;
  *x = (l1.b * c2 - l2.b * c1) / det;
  *y = (l2.a * c1 - l1.a * c2) / det;
  return std::isfinite(*x) && std::isfinite(*y);
}

// The crossings of a row line with every column line.
void Crossings(const WarpStrip* s, const WarpLine& line, double* xs, double* ys, uint8_t* ok) {
  for (int32_t i = 0; i < s->band->lines; ++i) {
    ok[i] = Cross(line, s->columns[i], &xs[i], &ys[i]) ? 1 : 0;
  }
}

// Makes the band's crossings those of the strip's lower and upper lines.
void HoldCrossings(WarpStrip* s) {
  WarpBand* b = s->band;
  if (b->crossRow == s->row) return;
  if (b->crossRow == s->row - 1) {
    std::swap(b->lowX, b->upX);
    std::swap(b->lowY, b->upY);
    std::swap(b->lowOk, b->upOk);
  } else {
    Crossings(s, s->lower, b->lowX, b->lowY, b->lowOk);
  }
  Crossings(s, s->upper, b->upX, b->upY, b->upOk);
  b->crossRow = s->row;
}

// The integer points a cell's corners bound: x from the smallest corner x truncated (at least
// 0) to the largest, y likewise, within the extent and the band's rows. False when empty.
struct Box {
  int64_t x0, x1, y0, y1;
};
bool CellBox(const WarpStrip* s, const double* xs, const double* ys, Box* box) {
  const double minX = std::min({xs[0], xs[1], xs[2], xs[3]});
  const double maxX = std::max({xs[0], xs[1], xs[2], xs[3]});
  const double minY = std::min({ys[0], ys[1], ys[2], ys[3]});
  const double maxY = std::max({ys[0], ys[1], ys[2], ys[3]});
  const auto low = [](double v) { return int64_t(std::trunc(std::clamp(v, -1e15, 1e15))); };
  const auto high = [](double v) { return int64_t(std::floor(std::clamp(v, -1e15, 1e15))); };
  box->x0 = std::max<int64_t>(0, low(minX));
  box->x1 = std::min<int64_t>(high(maxX), s->limitX - 1);
  box->y0 = std::max<int64_t>(s->bandBottom, std::max<int64_t>(0, low(minY)));
  box->y1 = std::min<int64_t>(high(maxY), std::min(s->limitY - 1, s->bandTop));
  return box->x0 <= box->x1 && box->y0 <= box->y1;
}

// Outside when both row-line values, or both column-line values, have one sign and neither is 0.
bool Outside(double l, double u, double m, double n) {
  return (l > 0 && u > 0) || (l < 0 && u < 0) || (m > 0 && n > 0) || (m < 0 && n < 0);
}

// The cell of the band's crossings at column line index `i` and the next.
void CellCorners(const WarpBand* b, int32_t i, double* xs, double* ys, bool* ok) {
  xs[0] = b->lowX[i], ys[0] = b->lowY[i];
  xs[1] = b->lowX[i + 1], ys[1] = b->lowY[i + 1];
  xs[2] = b->upX[i + 1], ys[2] = b->upY[i + 1];
  xs[3] = b->upX[i], ys[3] = b->upY[i];
  *ok = b->lowOk[i] && b->lowOk[i + 1] && b->upOk[i] && b->upOk[i + 1];
}

// The destination pixel row of (x, y) in its held tile and the column inside that tile; null on
// a lock failure.
uint8_t* DestRow(WriteHeld* h, int32_t x, int32_t y, int32_t* column) {
  TileRec* t = WriteHeldAt(h, x, y);
  if (!t) return nullptr;
  *column = x - t->rect.x0;
  return TileRowAddress(t, y);
}

// Marks the destination's transparency bit of an inside point; false on a lock failure.
bool MarkBit(WarpStrip* s, int32_t j, int32_t i) {
  if (!s->destinationBits) return true;
  int32_t column;
  uint8_t* row = DestRow(&s->band->bits, j, i, &column);
  if (!row) return false;
  PutBit(row, column, 1);
  return true;
}

bool PutMask(WarpStrip* s, int32_t j, int32_t i, uint8_t value) {
  int32_t column;
  uint8_t* row = DestRow(&s->band->mask, j, i, &column);
  if (!row) return false;
  row[column] = value;
  return true;
}

}  // namespace

void ImgWarpWeightTable(uint32_t (*table)[4]) {
  for (int s = 0; s < 16; ++s) {
    for (int k = 0; k < 16; ++k) {
      uint32_t* e = table[16 * s + k];
      e[0] = uint32_t((31 - 2 * s) * (31 - 2 * k));
      e[1] = uint32_t((2 * s + 1) * (31 - 2 * k));
      e[2] = uint32_t((31 - 2 * s) * (2 * k + 1));
      e[3] = uint32_t((2 * s + 1) * (2 * k + 1));
    }
  }
}

int ImgWarpFraction(double near, double far) {
  if (near == far) return 0;
  const double f = std::trunc(16 * near / (near - far));
  return f >= 15 ? 15 : f <= 0 ? 0 : int(f);
}

int ImgWarpStripBegin(WarpStrip* strip, const RectL* rect) {
  const ImageHeader* dst = strip->destination;
  if (dst->type == IMG_PALETTED && dst->bitsPerPixel != 8) return 0;
  const POINT* p = strip->corner;
  for (int i = 0; i < 4; ++i) {
    strip->cornerF[i][0] = p[i].x;
    strip->cornerF[i][1] = p[i].y;
  }
  strip->leftEdge = {p[0].x - p[3].x, p[0].y - p[3].y};
  strip->rightEdge = {p[1].x - p[2].x, p[1].y - p[2].y};
  strip->bottomEdge = {p[2].x - p[3].x, p[2].y - p[3].y};
  strip->topEdge = {p[1].x - p[0].x, p[1].y - p[0].y};
  strip->row = rect->bottom;
  const int64_t k = int64_t{rect->bottom} - strip->sourceRect.bottom;
  strip->lower = RowLine(strip, k);
  strip->upper = RowLine(strip, k + 1);
  return 1;
}

void ImgWarpStripNextRow(WarpStrip* strip) {
  strip->lower = strip->upper;
  ++strip->row;
  strip->upper = RowLine(strip, int64_t{strip->row} - strip->sourceRect.bottom + 1);
}

int ImgWarpStripRun(WarpStrip* strip, int32_t x, int32_t, int32_t count, const uint8_t* mask) {
  WarpBand* b = strip->band;
  HoldCrossings(strip);
  const int32_t bytes = strip->bytesPerPixel;
  const int32_t L = strip->sourceRect.x0;
  const bool masks = mask && strip->destination->mask;
  strip->left = strip->columns[x - L - strip->columnBase];
  for (int32_t c = x; c < x + count; ++c) {
    const int32_t line = c - L - strip->columnBase;
    strip->right = strip->columns[line + 1];
    double xs[4], ys[4];
    bool ok;
    CellCorners(b, line, xs, ys, &ok);
    Box box;
    if (ok && CellBox(strip, xs, ys, &box)) {
      const uint8_t* src = b->pixels[0] + int64_t{c - L} * std::max(bytes, 1);
      for (int64_t i = box.y0; i <= box.y1; ++i) {
        for (int64_t j = box.x0; j <= box.x1; ++j) {
          const double jx = double(j), iy = double(i);
          if (Outside(Value(strip->lower, jx, iy), Value(strip->upper, jx, iy),
                      Value(strip->left, jx, iy), Value(strip->right, jx, iy))) {
            continue;
          }
          int32_t column;
          uint8_t* row = DestRow(&b->dst, int32_t(j), int32_t(i), &column);
          if (!row) return 0;
          if (bytes == 0) {
            PutBit(row, column, *src);
          } else {
            std::memcpy(row + int64_t{column} * bytes, src, size_t(bytes));
          }
          if (!MarkBit(strip, int32_t(j), int32_t(i))) return 0;
          if (masks && !PutMask(strip, int32_t(j), int32_t(i), mask[c - x])) return 0;
        }
      }
    }
    strip->left = strip->right;
  }
  return 1;
}

int ImgWarpStripSmoothBegin(WarpStrip* strip, const RectL* rect) {
  strip->weights = static_cast<uint32_t(*)[4]>(MemAlloc(kWeightEntries * 4 * sizeof(uint32_t)));
  if (!strip->weights) return 0;
  ImgWarpWeightTable(strip->weights);
  return ImgWarpStripBegin(strip, rect);
}

void ImgWarpStripEnd(WarpStrip* strip) {
  MemFree(strip->weights);
  strip->weights = nullptr;
}

int ImgWarpStripSmoothRow(WarpStrip* strip, int32_t first, int32_t r, int32_t count) {
  (void)r;
  WarpBand* b = strip->band;
  HoldCrossings(strip);
  const int32_t bytes = strip->bytesPerPixel;
  const RectL& sr = strip->sourceRect;
  const bool masks = b->masks2;
  for (int32_t c = first; c < first + count; ++c) {
    // The four source pixels, clamped into the source rect, and their mask bytes.
    const int32_t c0 = std::clamp(c, sr.x0, sr.x1) - sr.x0;
    const int32_t c1 = std::clamp(c + 1, sr.x0, sr.x1) - sr.x0;
    const uint8_t* px[4] = {b->pixels[0] + c0 * bytes, b->pixels[0] + c1 * bytes,
                            b->pixels[1] + c0 * bytes, b->pixels[1] + c1 * bytes};
    uint8_t mk[4] = {255, 255, 255, 255};
    if (masks) {
      const int32_t m0 = c - (sr.x0 - 1);
      mk[0] = b->masks[0][m0], mk[1] = b->masks[0][m0 + 1];
      mk[2] = b->masks[1][m0], mk[3] = b->masks[1][m0 + 1];
      if ((mk[0] | mk[1] | mk[2] | mk[3]) == 0) continue;
    }
    const int32_t line = c - sr.x0 - strip->columnBase;
    strip->left = strip->columns[line];
    strip->right = strip->columns[line + 1];
    double xs[4], ys[4];
    bool ok;
    CellCorners(b, line, xs, ys, &ok);
    if (!ok) return 0;
    Box box;
    if (!CellBox(strip, xs, ys, &box)) continue;
    for (int64_t i = box.y0; i <= box.y1; ++i) {
      for (int64_t j = box.x0; j <= box.x1; ++j) {
        const double jx = double(j), iy = double(i);
        const double l = Value(strip->lower, jx, iy), u = Value(strip->upper, jx, iy);
        const double m = Value(strip->left, jx, iy), n = Value(strip->right, jx, iy);
        if (Outside(l, u, m, n)) continue;
        const uint32_t* w = strip->weights[16 * ImgWarpFraction(m, n) + ImgWarpFraction(l, u)];
        int32_t column;
        uint8_t* row = DestRow(&b->dst, int32_t(j), int32_t(i), &column);
        if (!row) return 0;
        uint8_t* out = row + int64_t{column} * bytes;
        uint32_t sum = 0;
        for (int k = 0; k < 4; ++k) {
          if (mk[k]) sum += w[k];
        }
        for (int32_t ch = 0; ch < bytes; ++ch) {
          uint32_t v = 0;
          for (int k = 0; k < 4; ++k) {
            if (mk[k]) v += w[k] * px[k][ch];
          }
          out[ch] = uint8_t(sum ? v / sum : 0);
        }
        if (!MarkBit(strip, int32_t(j), int32_t(i))) return 0;
        if (masks) {
          const uint32_t level = (w[0] * mk[0] + w[1] * mk[1] + w[2] * mk[2] + w[3] * mk[3]) /
                                 (w[0] + w[1] + w[2] + w[3]);
          if (!PutMask(strip, int32_t(j), int32_t(i), uint8_t(level))) return 0;
        }
      }
    }
  }
  return 1;
}

namespace {

// The rows of destination a band writes and whether it must run again alone.
struct DriverBand {
  int32_t bottom, top;
  bool again;
};

struct Driver {
  WarpStrip strip;  // the prototype every band copies
  bool smooth;
  int32_t firstRow;  // local source rows (from B) firstRow .. H - 1
  int32_t* rowLow;   // per local row: the destination rows its cells' boxes reach
  int32_t* rowHigh;
  double* lineMin;   // per row line: its crossings' y range
  double* lineMax;
  DriverBand* bands;
  int32_t bandCount;
  uint32_t rowsTotal;
  ProgressSteps steps;
  bool threaded;
  std::atomic<uint32_t> rowsDone{0};
  std::atomic<int> stop{0};
  std::atomic<int> failed{0};
};

bool Report(Driver* d, uint32_t done) {
  if (!ProgressStepsAt(&d->steps, done)) {
    d->stop.store(1);
    return false;
  }
  return true;
}

void Poll(void* data) {
  Driver* d = static_cast<Driver*>(data);
  if (!d->stop.load()) Report(d, d->rowsDone.load());
}

int32_t LineCount(const WarpStrip& s) { return s.width - s.columnBase + 1; }

// Rows of row lines from `first`, for the y range of their crossings.
struct LineRange {
  Driver* driver;
  int32_t perJob;
};

int LineRangeJob(int32_t index, int32_t, void* data) {
  const LineRange* lr = static_cast<const LineRange*>(data);
  Driver* d = lr->driver;
  const WarpStrip& s = d->strip;
  const int32_t n = LineCount(s);
  const int32_t lines = s.height - d->firstRow + 1;
  const int32_t from = index * lr->perJob, to = std::min(lines, from + lr->perJob);
  for (int32_t k = from; k < to; ++k) {
    const WarpLine line = RowLine(&s, int64_t{d->firstRow} + k);
    double lo = INFINITY, hi = -INFINITY;
    for (int32_t i = 0; i < n; ++i) {
      double x, y;
      if (!Cross(line, s.columns[i], &x, &y)) continue;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    d->lineMin[k] = lo;
    d->lineMax[k] = hi;
  }
  return 0;
}

// The source pixels of row y from column x, count of them, into bytes (1-bit pixels one byte
// each); the buffer keeps what it held where the row leaves the image.
int ReadSourceRow(ImageHeader* src, int32_t x, int32_t y, int32_t count, uint8_t* out,
                  uint8_t* scratch) {
  switch (src->bitsPerPixel) {
    case 1: {
      std::memset(scratch, 0, size_t(count + 7) / 8);
      if (!ImgReadRectBits(src, x, y, count, 1, (count + 7) / 8, 0, scratch)) return 0;
      for (int32_t i = 0; i < count; ++i) out[i] = (scratch[i >> 3] >> (7 - (i & 7))) & 1;
      return 1;
    }
    case 8:
      return ImgReadRectBytes(src, x, y, count, 1, count, out);
    case 24:
      return ImgReadRectRgb(src, x, y, count, 1, count * 3, out);
    case 32:
      return ImgReadRectCmyk(src, x, y, count, 1, count * 4, out);
    default:
      return 0;
  }
}

// The source mask bytes of row y, columns x .. x + count - 1 of the source, into `out`; 0 where
// the mask image does not reach.
int ReadMaskRow(ImageHeader* src, int32_t x, int32_t y, int32_t count, uint8_t* out) {
  std::memset(out, 0, size_t(count));
  ImageHeader* mask = src->mask;
  return ImgReadRectBytes(mask, x - src->maskRect.x0, y - src->maskRect.bottom, count, 1, count,
                          out);
}

// Which source pixels of row y (columns L ..) the walk covers: inside the image's clip rect and,
// when the source's transparency record has runs, set there.
void CoverRow(const ImageHeader* src, int32_t L, int32_t y, int32_t count, uint8_t* covered) {
  std::memset(covered, 0, size_t(count));
  const RectL& clip = src->clipRect;
  if (y < clip.bottom || y > clip.top) return;
  const int32_t from = std::max(L, clip.x0), to = std::min(L + count - 1, clip.x1);
  const MaskRec* record = src->transparency;
  if (!record || !record->runs) {
    for (int32_t x = from; x <= to; ++x) covered[x - L] = 1;
    return;
  }
  const RectL& at = src->transparencyRect;
  const int32_t rr = y - at.bottom;
  if (y > at.top || rr < 0 || rr >= record->runs->rows) return;
  const CovRow& row = record->runs->row[rr];
  int64_t x = at.x0;
  for (int32_t k = 0; k < row.count; ++k) {
    const CovRun& run = row.runs[k];
    const int64_t end = x + run.length;  // exclusive
    if (run.state != COV_CLEAR) {
      const int64_t a = std::max<int64_t>({x, from, at.x0});
      const int64_t b = std::min<int64_t>({end - 1, to, at.x1});
      for (int64_t p = a; p <= b; ++p) covered[p - L] = 1;
    }
    x = end;
  }
}

// Frees the band's buffers.
void FreeBand(WarpBand* b) {
  MemFree(b->lowX);
  MemFree(b->lowY);
  MemFree(b->lowOk);
  MemFree(b->upX);
  MemFree(b->upY);
  MemFree(b->upOk);
  for (int k = 0; k < 2; ++k) {
    MemFree(b->pixels[k]);
    MemFree(b->masks[k]);
  }
  MemFree(b->covered);
}

bool AllocBand(WarpBand* b, const WarpStrip& s) {
  std::memset(b, 0, sizeof(*b));
  b->lines = LineCount(s);
  const size_t n = size_t(b->lines);
  const size_t w = size_t(s.width) + 2;
  b->lowX = static_cast<double*>(MemAlloc(n * sizeof(double)));
  b->lowY = static_cast<double*>(MemAlloc(n * sizeof(double)));
  b->upX = static_cast<double*>(MemAlloc(n * sizeof(double)));
  b->upY = static_cast<double*>(MemAlloc(n * sizeof(double)));
  b->lowOk = static_cast<uint8_t*>(MemAlloc(n));
  b->upOk = static_cast<uint8_t*>(MemAlloc(n));
  const size_t bytes = w * size_t(std::max(s.bytesPerPixel, 1));
  for (int k = 0; k < 2; ++k) {
    b->pixels[k] = static_cast<uint8_t*>(MemAlloc(bytes));
    b->masks[k] = static_cast<uint8_t*>(MemAlloc(w));
  }
  b->covered = static_cast<uint8_t*>(MemAlloc(w));
  b->crossRow = INT32_MIN;
  return b->lowX && b->lowY && b->upX && b->upY && b->lowOk && b->upOk && b->pixels[0] &&
         b->pixels[1] && b->masks[0] && b->masks[1] && b->covered;
}

// The source rows of one cell row read into the band: nearest, row r with its coverage and
// mask; smoothed, rows r and r + 1 clamped into the rect, and their mask bytes.
bool LoadRows(const Driver* d, WarpBand* b, int32_t r) {
  const WarpStrip& s = d->strip;
  ImageHeader* src = s.source;
  const RectL& sr = s.sourceRect;
  const int32_t w = s.width;
  const int32_t pixelBytes = std::max(s.bytesPerPixel, 1);
  if (!d->smooth) {
    std::memset(b->pixels[0], 0, size_t(w) * pixelBytes);
    if (!ReadSourceRow(src, sr.x0, r, w, b->pixels[0], b->masks[1])) return false;
    CoverRow(src, sr.x0, r, w, b->covered);
    return !src->mask || ReadMaskRow(src, sr.x0, r, w, b->masks[0]);
  }
  for (int k = 0; k < 2; ++k) {
    const int32_t row = std::clamp(r + k, sr.bottom, sr.top);
    std::memset(b->pixels[k], 0, size_t(w) * pixelBytes);
    if (!ReadSourceRow(src, sr.x0, row, w, b->pixels[k], b->masks[k])) return false;
    if (!b->masks2) continue;
    std::memset(b->masks[k], 0, size_t(w) + 2);
    if (r + k < sr.bottom || r + k > sr.top) continue;
    if (!ReadMaskRow(src, sr.x0, r + k, w, b->masks[k] + 1)) return false;
  }
  return true;
}

// The cells of one band, source rows from the bottom: 1 when done, 0 when a lock failed, -1 when
// the draw stops.
int BandCells(Driver* d, const DriverBand& band, int32_t worker) {
  WarpStrip s = d->strip;
  WarpBand b;
  if (!AllocBand(&b, s)) {
    FreeBand(&b);
    d->failed.store(1);
    return -1;
  }
  s.band = &b;
  s.bandBottom = band.bottom;
  s.bandTop = band.top;
  WriteHeldInit(&b.dst, s.destination);
  WriteHeldInit(&b.bits, s.destinationBits);
  WriteHeldInit(&b.mask, s.destination->mask);
  b.masks2 = d->smooth && s.source->mask && s.destination->mask;
  const RectL& sr = s.sourceRect;
  int answer = 1;
  int32_t previous = INT32_MIN;
  for (int32_t k = d->firstRow; k < s.height && answer == 1; ++k) {
    const int32_t at = k - d->firstRow;
    if (d->rowLow[at] > band.top || d->rowHigh[at] < band.bottom) continue;
    if (d->stop.load(std::memory_order_relaxed)) {
      answer = -1;
      break;
    }
    const int32_t r = sr.bottom + k;
    if (r != previous + 1) {
      const RectL rect = {sr.x0, sr.top, sr.x1, r};
      ImgWarpStripBegin(&s, &rect);
    } else {
      ImgWarpStripNextRow(&s);
    }
    previous = r;
    if (!LoadRows(d, &b, r)) {
      answer = 0;
      break;
    }
    if (d->smooth) {
      if (!ImgWarpStripSmoothRow(&s, sr.x0 - 1, r, s.width + 1)) {
        // Parallel lines of a cell fail the draw; a lock failure may pass on a retry.
        answer = b.dst.failed || b.bits.failed || b.mask.failed ? 0 : -1;
        if (answer == -1) d->failed.store(1);
      }
      continue;
    }
    for (int32_t x = 0; x < s.width && answer == 1;) {
      if (!b.covered[x]) {
        ++x;
        continue;
      }
      int32_t n = 1;
      while (x + n < s.width && b.covered[x + n]) ++n;
      if (!ImgWarpStripRun(&s, sr.x0 + x, r, n, s.source->mask ? b.masks[0] + x : nullptr)) {
        answer = 0;
      }
      x += n;
    }
  }
  const int released =
      WriteHeldRelease(&b.dst) & WriteHeldRelease(&b.bits) & WriteHeldRelease(&b.mask);
  if (!released && answer == 1) answer = 0;
  FreeBand(&b);
  const uint32_t rows = uint32_t(band.top - band.bottom + 1);
  if (answer == 1) {
    if (!d->threaded) {
      if (!Report(d, d->rowsDone.fetch_add(rows) + rows)) answer = -1;
    } else {
      const uint32_t done = d->rowsDone.fetch_add(rows) + rows;
      if (worker == 0 && !d->stop.load() && !Report(d, done)) answer = -1;
    }
  }
  return answer;
}

int BandJob(int32_t index, int32_t worker, void* data) {
  Driver* d = static_cast<Driver*>(data);
  DriverBand& band = d->bands[index];
  const int answer = BandCells(d, band, worker);
  if (answer == 1) return 0;
  if (answer == 0 && d->threaded) {
    band.again = true;
    return 0;
  }
  if (answer == 0) d->failed.store(1);
  return 1;
}

// The destination tile rows cut into bands; the bands grow while the source rows they visit
// would add up to more than twice the rows there are (a turned quad spreads each source row over
// many destination rows). Null when memory runs out.
DriverBand* MakeBands(const Driver& d, int32_t bottom, int32_t top, int32_t unit,
                      int32_t* count) {
  const int32_t rows = d.strip.height - d.firstRow;
  int32_t height = unit;
  for (;;) {
    const int32_t first = bottom / height, last = top / height;
    int64_t visits = 0;
    for (int32_t k = 0; k < rows; ++k) {
      const int32_t lo = std::max(d.rowLow[k], bottom), hi = std::min(d.rowHigh[k], top);
      if (lo <= hi) visits += hi / height - lo / height + 1;
    }
    if (visits <= 2 * int64_t{rows} + (last - first + 1) || first == last) {
      *count = last - first + 1;
      break;
    }
    height = int32_t(std::min<int64_t>(int64_t{height} * 2, INT32_MAX / 2));
  }
  DriverBand* bands = static_cast<DriverBand*>(MemAlloc(size_t(*count) * sizeof(DriverBand)));
  if (!bands) return nullptr;
  const int32_t first = bottom / height;
  for (int32_t b = 0; b < *count; ++b) {
    bands[b] = {std::max(bottom, int32_t(int64_t{first + b} * height)),
                int32_t(std::min<int64_t>(top, int64_t{first + b + 1} * height - 1)), false};
  }
  return bands;
}

bool SmoothType(int32_t type) {
  return type == IMG_RGB24 || type == IMG_LAB24 || type == IMG_CMYK32 || type == IMG_GRAY8 ||
         type == IMG_MASK8;
}

bool NearestType(int32_t type) {
  return SmoothType(type) || type == IMG_PALETTED || type == IMG_BITS1;
}

// Runs the bands: 1 when all are drawn.
int RunBands(Driver* d) {
  const WarpStrip& s = d->strip;
  const int32_t rows = s.height - d->firstRow;
  int32_t bottom = INT32_MAX, top = INT32_MIN;
  for (int32_t k = 0; k < rows; ++k) {
    bottom = std::min(bottom, d->rowLow[k]);
    top = std::max(top, d->rowHigh[k]);
  }
  bottom = std::max(bottom, 0);
  top = std::min(top, s.limitY - 1);
  if (bottom > top) return 1;
  const ImageHeader* dst = s.destination;
  const int32_t unit = ImgIsTiled(dst) && dst->tileHeight > 0 ? dst->tileHeight : kStripBandRows;
  d->bands = MakeBands(*d, bottom, top, unit, &d->bandCount);
  if (!d->bands) return 0;
  d->rowsTotal = uint32_t(top - bottom + 1);
  ProgressStepsBegin(&d->steps, s.context, d->rowsTotal, ImgProgressLoopSteps(s.context));
  d->threaded = d->bandCount > 1 && ImgWorkersCount() > 1;
  if (d->threaded) {
    ImgWorkersRun(d->bandCount, BandJob, d, d->steps.ctx ? Poll : nullptr, d);
    d->threaded = false;
    for (int32_t b = 0; b < d->bandCount && !d->stop.load() && !d->failed.load(); ++b) {
      if (d->bands[b].again) BandJob(b, 0, d);
    }
  } else {
    for (int32_t b = 0; b < d->bandCount && !BandJob(b, 0, d); ++b) {
    }
  }
  MemFree(d->bands);
  return d->stop.load() || d->failed.load() ? 0 : 1;
}

}  // namespace

int ImgWarpDriver(DrawContext* ctx, const POINT* quad, ImageHeader* destination,
                  ImageHeader* destinationBits, const RectL* sourceRect, ImageHeader* source,
                  int smooth) {
  if (!quad || !destination || !sourceRect || !source) return 0;
  // The quad widened to pixel edges; one of no area draws nothing.
  const POINT p[4] = {{quad[0].x, quad[0].y + 1},
                      {quad[1].x + 1, quad[1].y + 1},
                      {quad[2].x + 1, quad[2].y},
                      quad[3]};
  __int128 area = 0;
  for (int i = 0; i < 4; ++i) {
    const POINT& prev = p[(i + 3) % 4];
    area += __int128{prev.y} * p[i].x - __int128{p[i].y} * prev.x;
  }
  if (area == 0) return 1;
  ImageHeader* dstMask = destination->mask;
  if ((dstMask && !ImgFill(dstMask, 0)) || (destinationBits && !ImgFill(destinationBits, 0))) {
    return 0;
  }
  Driver d;
  d.smooth = smooth && source->type != IMG_BITS1 && source->bitsPerPixel != 1;
  if (!(d.smooth ? SmoothType(destination->type) : NearestType(destination->type))) return 0;
  WarpStrip& s = d.strip;
  std::memset(&s, 0, sizeof(s));
  s.context = ctx;
  s.source = source;
  s.destination = destination;
  s.destinationBits = destinationBits;
  std::copy(p, p + 4, s.corner);
  s.sourceRect = *sourceRect;
  s.width = RectWidth(*sourceRect);
  s.height = RectHeight(*sourceRect);
  s.bytesPerPixel = source->bitsPerPixel / 8;
  s.columnBase = d.smooth ? -1 : 0;
  d.firstRow = s.columnBase;
  s.limitX = destination->width;
  s.limitY = destination->height;
  for (const ImageHeader* image : {static_cast<const ImageHeader*>(destinationBits),
                                   static_cast<const ImageHeader*>(dstMask)}) {
    if (!image) continue;
    s.limitX = std::min(s.limitX, image->width);
    s.limitY = std::min(s.limitY, image->height);
  }
  // The weight table first: without memory for it the smoothed draw fails.
  const RectL first = {sourceRect->x0, sourceRect->top, sourceRect->x1,
                       sourceRect->bottom + d.firstRow};
  if (!(d.smooth ? ImgWarpStripSmoothBegin(&s, &first) : ImgWarpStripBegin(&s, &first))) {
    ImgWarpStripEnd(&s);
    return 0;
  }
  const int32_t lines = LineCount(s), rows = s.height - d.firstRow;
  s.columns = static_cast<WarpLine*>(MemAlloc(size_t(lines) * sizeof(WarpLine)));
  d.lineMin = static_cast<double*>(MemAlloc(size_t(rows + 1) * sizeof(double)));
  d.lineMax = static_cast<double*>(MemAlloc(size_t(rows + 1) * sizeof(double)));
  d.rowLow = static_cast<int32_t*>(MemAlloc(size_t(rows) * sizeof(int32_t)));
  d.rowHigh = static_cast<int32_t*>(MemAlloc(size_t(rows) * sizeof(int32_t)));
  int result = 0;
  if (s.columns && d.lineMin && d.lineMax && d.rowLow && d.rowHigh) {
    for (int32_t i = 0; i < lines; ++i) {
      s.columns[i] = GridLine(&s, int64_t{s.columnBase} + i, ColumnLinePlain);
    }
    // The destination rows each source row's cells reach, from the crossings of its lines.
    LineRange lr = {&d, std::max(1, (rows + 1 + 63) / 64)};
    ImgWorkersRun((rows + 1 + lr.perJob - 1) / lr.perJob, LineRangeJob, &lr);
    for (int32_t k = 0; k < rows; ++k) {
      const double lo = std::min(d.lineMin[k], d.lineMin[k + 1]);
      const double hi = std::max(d.lineMax[k], d.lineMax[k + 1]);
      d.rowLow[k] = lo > hi ? INT32_MAX : int32_t(std::clamp(std::trunc(lo), -1e9, 1e9));
      d.rowHigh[k] = lo > hi ? INT32_MIN : int32_t(std::clamp(std::floor(hi), -1e9, 1e9));
    }
    result = RunBands(&d);
  }
  MemFree(s.columns);
  MemFree(d.lineMin);
  MemFree(d.lineMax);
  MemFree(d.rowLow);
  MemFree(d.rowHigh);
  ImgWarpStripEnd(&s);
  return result;
}
