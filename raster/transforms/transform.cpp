#include "raster/transforms/transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/memory/memory.h"
#include "raster/cache/tile_iter.h"
#include "raster/display/axis_transform.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/progress_steps.h"
#include "raster/transforms/xform_kernel.h"
#include "raster/transforms/xform_tile_set.h"
#include "raster/workers.h"

namespace {

using Wide = __int128;

constexpr double kSingular = 1e-12;
constexpr double kRounding = 0.5;            // added before fixed-point values are truncated
constexpr int32_t kStripBandRows = 64;       // rows of a band over a destination held as one strip
constexpr int32_t kStripBlockColumns = 256;  // and the columns of its blocks

// v in fixed point, rounded by kRounding and truncated toward zero; held to 62 bits.
int64_t Fixed(double v) {
  const double limit = 0x1p62;
  const double f = v * XFORM_UNIT + kRounding;
  if (!(f == f)) return 0;
  return int64_t(std::trunc(std::clamp(f, -limit, limit)));
}

Wide FloorDiv(Wide a, Wide b) {
  const Wide q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Cuts the columns [x0, x1] of a row, whose positions on one axis are base + x * d, to those
// within +-XFORM_SPAN_LIMIT; any other lies outside every source.
void CutToLimit(Wide base, int64_t d, int32_t* x0, int32_t* x1) {
  const Wide limit = XFORM_SPAN_LIMIT;
  const Wide first = base + Wide(*x0) * d, last = base + Wide(*x1) * d;
  if (first >= -limit && first <= limit && last >= -limit && last <= limit) return;
  if (d == 0) {
    *x1 = *x0 - 1;
    return;
  }
  // base + x d in [-limit, limit]: x between the two bounds, in the order of d's sign.
  Wide lo = -limit - base, hi = limit - base;
  if (d < 0) std::swap(lo, hi);
  const Wide from = -FloorDiv(-lo, d), to = FloorDiv(hi, d);
  *x0 = int32_t(std::max<Wide>(*x0, from));
  *x1 = int32_t(std::min<Wide>(*x1, to));
}

// The mapping from destination pixels back to the source, in fixed point: the position of
// destination pixel (0, lowest row) and the steps per column and per row.
struct InverseMap {
  int64_t sx, sy;
  int64_t dx, dy;
  int64_t dxRow, dyRow;
};

struct Band {
  int32_t first, last;  // destination rows
  int32_t x0, x1;       // the columns its rows reach
  int32_t counted;      // rows of it counted as done
  bool again;           // a lock failed while the workers shared the cache: run it once more
};

struct Run {
  DrawContext* ctx;
  ImageHeader* src;
  ImageHeader* dst;
  ImgXformKernelFn kernel;
  const XformSpans* spans;
  InverseMap map;
  Band* bands;
  ProgressSteps steps;
  bool threaded;
  bool retrying;  // the bands to run again, one at a time on the calling thread
  std::atomic<uint32_t> rowsDone{0};
  std::atomic<int> stop{0};
  std::atomic<int> failed{0};
};

// The columns the kernel gets for row y: the outline's span widened by one pixel on each side,
// within the area.
void RowColumns(const XformSpans& s, int32_t y, int32_t* x0, int32_t* x1) {
  const int32_t* pair = s.pairs + 2 * int64_t{y - s.area.bottom};
  *x0 = int32_t(std::max<int64_t>(int64_t{pair[0]} - 1, s.area.x0));
  *x1 = int32_t(std::min<int64_t>(int64_t{pair[1]} + 1, s.area.x1));
}

// On the calling thread: the rows done so far to the progress callback; false when it asks to
// stop.
bool Report(Run* run, uint32_t done) {
  if (!ProgressStepsAt(&run->steps, done)) {
    run->stop.store(1);
    return false;
  }
  return true;
}

void Poll(void* data) {
  Run* run = static_cast<Run*>(data);
  if (!run->stop.load()) Report(run, run->rowsDone.load());
}

// Resamples the columns from..to of one destination row, the band's source tiles kept in
// `held`; `column` is the tile record of `from` counted from the walk's first. False when a
// tile cannot be locked.
bool ResampleRow(const Run* run, TileIter* walk, XformTileSet* held, XformCounts* counts, int32_t y,
                 int32_t from, int32_t to, int32_t column) {
  const XformSpans& s = *run->spans;
  XformSpan span;
  RowColumns(s, y, &span.x0, &span.x1);
  span.x0 = std::max(span.x0, from);
  span.x1 = std::min(span.x1, to);
  if (span.x0 > span.x1) return true;
  TileRec* tiles = TileRowIterSeek(walk, y);
  if (!tiles) return false;
  const InverseMap& m = run->map;
  const Wide rows = y - s.lowest;
  const Wide rowX = m.sx + rows * m.dxRow, rowY = m.sy + rows * m.dyRow;
  CutToLimit(rowX, m.dx, &span.x0, &span.x1);
  CutToLimit(rowY, m.dy, &span.x0, &span.x1);
  if (span.x0 > span.x1) return true;
  span.rowTiles = tiles + column;
  span.rowOffset = int64_t{y - tiles->rect.bottom} * tiles->rowBytes;
  span.source = run->src;
  span.held = held;
  span.counts = counts;
  span.sx = int64_t(rowX + Wide(span.x0) * m.dx);
  span.sy = int64_t(rowY + Wide(span.x0) * m.dy);
  span.dx = span.x1 > span.x0 ? m.dx : 0;
  span.dy = span.x1 > span.x0 ? m.dy : 0;
  return run->kernel(&span) != 0;
}

// Rows first..last of a band, a block of destination columns (a tile column) at a time, so
// that the source pixels the block reads stay in the processor's caches from row to row. Every
// pixel depends on the source alone, so the order changes no byte.
bool ResampleRows(const Run* run, const Band& band, TileIter* walk, XformTileSet* held,
                  XformCounts* counts, int32_t first, int32_t last) {
  if (band.x0 > band.x1) return true;
  const ImageHeader* dst = run->dst;
  const bool tiled = ImgIsTiled(dst) && dst->tileWidth > 0;
  const int32_t block = tiled ? dst->tileWidth : kStripBlockColumns;
  for (int32_t from = band.x0 / block * block; from <= band.x1; from += block) {
    const int32_t column = tiled ? from / block - band.x0 / block : 0;
    for (int32_t y = first; y <= last; ++y) {
      if (!ResampleRow(run, walk, held, counts, y, from, from + (block - 1), column)) {
        return false;
      }
    }
  }
  return true;
}

// The rows of one band from the bottom, through a row walk of its own, the source tiles kept in
// `held` (or without a set, locked a span at a time): 1 when done, 0 when a lock failed, -1 when
// the run stops. The rows between two progress reports go together.
int BandRows(Run* run, Band& band, int32_t worker, XformTileSet* held) {
  const XformSpans& s = *run->spans;
  TileIter walk;
  TileIterInit(&walk);
  const RectL rect = {band.x0, band.last, band.x1, band.first};
  if (band.x0 <= band.x1) TileRowIterFirst(&walk, run->dst, &rect, 0, 0);
  XformCounts counts = {};
  int answer = 1;
  for (int32_t y = band.first; y <= band.last && answer == 1;) {
    if (run->stop.load(std::memory_order_relaxed)) {
      answer = -1;
      break;
    }
    // One thread reports before each row exactly as the rows go; more report rows done.
    int32_t last = band.last;
    if (!run->threaded) {
      if (!Report(run, uint32_t(y - s.lowest) + 1)) {
        answer = -1;
        break;
      }
      // The rows before the one the next report comes at.
      if (run->steps.ctx) last = std::min<int64_t>(last, int64_t{s.lowest} + run->steps.next - 2);
    }
    if (!ResampleRows(run, band, &walk, held, &counts, y, last)) {
      answer = 0;
      break;
    }
    const int32_t fresh = last - band.first + 1 - band.counted;
    if (run->threaded && fresh > 0) {
      band.counted += fresh;
      const uint32_t done = run->rowsDone.fetch_add(uint32_t(fresh)) + uint32_t(fresh);
      if (worker == 0 && !run->stop.load()) Report(run, done);
    }
    y = last + 1;
  }
  ImgXformCountsAdd(counts);
  if (held && !XformTileSetRelease(held) && answer == 1) answer = 0;
  if (band.x0 <= band.x1 && !TileRowIterEnd(&walk) && answer == 1) answer = 0;
  return answer;
}

// One band on worker slot `worker`. A failed lock may come from a tile cache short of memory:
// while workers share the run the band is marked to run again alone later; alone it runs again
// at once without keeping source tiles. Writing its rows again gives the same bytes.
int BandJob(int32_t index, int32_t worker, void* data) {
  Run* run = static_cast<Run*>(data);
  Band& band = run->bands[index];
  XformTileSet held;
  XformTileSetInit(&held);
  int answer = BandRows(run, band, worker, run->retrying ? nullptr : &held);
  if (answer == 0 && run->threaded && !run->retrying) {
    band.again = true;
    return 0;
  }
  if (answer == 0 && !run->threaded) answer = BandRows(run, band, worker, nullptr);
  if (answer == 1) return 0;
  if (answer == 0) run->failed.store(1);
  return 1;
}

// The bands: the rows touched cut at destination tile rows (strips in bands of their own
// height), each with the columns its rows reach. Null when memory runs out.
Band* MakeBands(const XformSpans& s, const ImageHeader* dst, int32_t* count) {
  const int32_t height = ImgIsTiled(dst) && dst->tileHeight > 0 ? dst->tileHeight : kStripBandRows;
  const int32_t firstBand = s.lowest / height, lastBand = s.highest / height;
  *count = lastBand - firstBand + 1;
  Band* bands = static_cast<Band*>(MemAlloc(size_t(*count) * sizeof(Band)));
  if (!bands) return nullptr;
  for (int32_t b = 0; b < *count; ++b) {
    Band& band = bands[b];
    band.first = std::max(s.lowest, (firstBand + b) * height);
    band.last = std::min(s.highest, (firstBand + b + 1) * height - 1);
    band.x0 = s.area.x1 + 1;
    band.x1 = s.area.x0 - 1;
    band.counted = 0;
    band.again = false;
    for (int32_t y = band.first; y <= band.last; ++y) {
      int32_t x0, x1;
      RowColumns(s, y, &x0, &x1);
      if (x0 > x1) continue;
      band.x0 = std::min(band.x0, x0);
      band.x1 = std::max(band.x1, x1);
    }
  }
  return bands;
}

bool PalettedSmoothing(const ImageHeader* src, int smooth) {
  return smooth && src->type == IMG_PALETTED && src->bitsPerPixel == 8;
}

}  // namespace

int ImgTransformCore(DrawContext* ctx, ImageHeader* src, ImageHeader* dst, const RectL* dstRect,
                     const RectL* srcRect, double m0, double m1, double m2, double m3, double m4,
                     double m5) {
  if (!src || !dst || src->type != dst->type) return 0;
  RectL area, source;
  RectOfImage(&area, dst);
  if (dstRect) {
    const RectL& r = *dstRect;
    const auto within = [](int32_t v, int32_t extent) { return v >= 0 && v < extent; };
    if (!within(r.x0, dst->width) || !within(r.x1, dst->width) || !within(r.bottom, dst->height) ||
        !within(r.top, dst->height)) {
      return 0;
    }
    area = r;
  }
  RectOfImage(&source, src);
  if (srcRect) source = *srcRect;
  if (m1 == 0 && m3 == 0) {
    const Matrix2D m = {m0, m1, m2, m3, m4, m5};
    return ImgTransformAxisAligned(ctx, src, dst, &area, &source, &m);
  }
  const int smooth = ctx && ctx->resampleMode == 2;
  return ImgTransformResample(ctx, src, dst, &area, &source, m0, m1, m2, m3, m4, m5, smooth);
}

int ImgTransform(DrawContext* ctx, ImageHeader* src, ImageHeader* dst, const RectL* dstRect,
                 double m0, double m1, double m2, double m3, double m4, double m5) {
  return ImgTransformCore(ctx, src, dst, dstRect, nullptr, m0, m1, m2, m3, m4, m5);
}

int ImgTransformResample(DrawContext* ctx, ImageHeader* src, ImageHeader* dst, const RectL* dstRect,
                         const RectL* srcRect, double m0, double m1, double m2, double m3,
                         double m4, double m5, int smooth) {
  if (!src || !dst || src->type != dst->type) return 0;
  // A singular matrix has no inverse to walk the destination back to the source with.
  const double det = m0 * m4 - m1 * m3;
  if (!(std::fabs(det) >= kSingular)) return 0;
  const ImgXformKernelFn kernel = ImgXformKernel(src, XFORM_UNIT, smooth);
  if (!kernel) return 0;

  // The destination area and the rows of it that the mapped source outline covers.
  XformSpans spans;
  RectL whole, source;
  RectOfImage(&whole, dst);
  RectIntersect(&spans.area, dstRect ? dstRect : &whole, &dst->clipRect);
  RectOfImage(&source, src);
  if (srcRect) source = *srcRect;
  const RectL& area = spans.area;
  if (RectIsEmpty(&area)) return 1;
  const int64_t rows = int64_t{area.top} - area.bottom + 1;
  spans.pairs = static_cast<int32_t*>(MemAlloc(size_t(rows) * 2 * sizeof(int32_t)));
  if (!spans.pairs) return 0;
  spans.lowest = area.top + 1;
  spans.highest = area.bottom - 1;
  for (int64_t r = 0; r < rows; ++r) {
    spans.pairs[2 * r] = area.x1 + 1;
    spans.pairs[2 * r + 1] = area.x0 - 1;
  }
  const Matrix2D m = {m0, m1, m2, m3, m4, m5};
  const RectL origin = {0, source.top - source.bottom, source.x1 - source.x0, 0};
  XformPoint p[4];
  ImgXformPrepare(p, &origin, &m);
  for (int i = 0; i < 4; ++i) ImgXformClipEdge(&spans, p[i], p[(i + 1) % 4]);
  if (spans.lowest > spans.highest) {
    MemFree(spans.pairs);
    return 1;
  }

  // Walking back: the source position of destination pixel (0, lowest row), with the source
  // rect's left and bottom, and the steps.
  const double inv = 1 / det;
  const double a = m0 * inv, b = m1 * inv, d = m3 * inv, e = m4 * inv;
  const double y0 = spans.lowest;
  Run run;
  run.ctx = ctx;
  run.src = src;
  run.dst = dst;
  run.kernel = kernel;
  run.spans = &spans;
  run.map = {Fixed(-m2 * e - (y0 - m5) * b) + int64_t{source.x0} * XFORM_UNIT,
             Fixed((y0 - m5) * a + m2 * d) + int64_t{source.bottom} * XFORM_UNIT,
             Fixed(e),
             Fixed(-d),
             Fixed(-b),
             Fixed(a)};
  int32_t bandCount = 0;
  run.bands = MakeBands(spans, dst, &bandCount);
  if (!run.bands) {
    MemFree(spans.pairs);
    return 0;
  }
  const uint32_t touched = uint32_t(spans.highest - spans.lowest + 1);
  ProgressStepsBegin(&run.steps, ctx, touched, ImgProgressLoopSteps(ctx));

  // Bands on the worker threads; the paletted smoothing shares its palette's inverse map,
  // which fills as it is used, and keeps to one thread.
  run.threaded = bandCount > 1 && ImgWorkersCount() > 1 && !PalettedSmoothing(src, smooth);
  run.retrying = false;
  if (run.threaded) {
    ImgWorkersRun(bandCount, BandJob, &run, run.steps.ctx ? Poll : nullptr, &run);
    run.retrying = true;
    for (int32_t i = 0; i < bandCount && !run.stop.load() && !run.failed.load(); ++i) {
      if (run.bands[i].again) BandJob(i, 0, &run);
    }
    if (!run.stop.load() && !run.failed.load()) Report(&run, run.rowsDone.load());
  } else {
    for (int32_t i = 0; i < bandCount && !BandJob(i, 0, &run); ++i) {
    }
  }
  MemFree(run.bands);
  MemFree(spans.pairs);
  return run.stop.load() || run.failed.load() ? 0 : 1;
}

void ImgXformClipEdge(XformSpans* spans, XformPoint a, XformPoint b) {
  const RectL& r = spans->area;
  for (const int64_t y : {a.y, b.y}) {
    spans->lowest = int32_t(std::max<int64_t>(std::min<int64_t>(spans->lowest, y), r.bottom));
    spans->highest = int32_t(std::min<int64_t>(std::max<int64_t>(spans->highest, y), r.top));
  }
  const auto take = [&](int64_t y, int64_t v) {
    int32_t* pair = spans->pairs + 2 * (y - r.bottom);
    pair[0] = int32_t(std::max<int64_t>(std::min<int64_t>(pair[0], v), r.x0));
    pair[1] = int32_t(std::min<int64_t>(std::max<int64_t>(pair[1], v), r.x1));
  };
  if (a.y == b.y) {
    if (a.y >= r.bottom && a.y <= r.top) {
      take(a.y, a.x);
      take(a.y, b.x);
    }
    return;
  }
  const int64_t y0 = std::max<int64_t>(r.bottom, std::min({a.y, b.y, int64_t{r.top} + 1}));
  const int64_t y1 = std::min<int64_t>(r.top, std::max({a.y, b.y, int64_t{r.bottom} - 1}));
  const int64_t run = b.x - a.x, rise = b.y - a.y;
  // Exact in 64 bits unless the outline reaches far beyond the area.
  const bool narrow = std::abs(run) < (int64_t{1} << 31) &&
                      std::max(std::abs(y0 - a.y), std::abs(y1 - a.y)) < (int64_t{1} << 31);
  for (int64_t y = y0; y <= y1; ++y) {
    const int64_t v =
        narrow ? a.x + (y - a.y) * run / rise : int64_t(a.x + Wide(y - a.y) * run / rise);
    take(y, v);
  }
}
