#include "raster/transforms/warp_rows.h"

#include <algorithm>
#include <atomic>

#include "foundation/memory/memory.h"
#include "raster/cache/tile_iter.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/transforms/warp_quad.h"
#include "raster/transforms/xform_tile_set.h"
#include "raster/workers.h"

namespace {

// The piece as walked: its corners and edge lines in the walking order.
struct Walk {
  const POINT* corner[4];
  WarpEdge edge[4];
  int lowest;
  int64_t y0;    // the first sample row (quarter pixels)
  int64_t yTop;  // the last
  int32_t rows;
};

struct Band {
  int32_t first, last;  // sample rows, counted from y0 / 4
  bool again;           // a lock failed while the workers shared the piece: run it once more
};

struct Run {
  WarpJob* job;
  Walk walk;
  Band* bands;
  bool threaded;
  std::atomic<int32_t> rowsDone{0};
  std::atomic<int> stop{0};
  std::atomic<int> failed{0};
};

// Reports the rows done; false (and the run stopped) when the callback answers 0.
bool Report(Run* run, int32_t done) {
  const WarpParams& p = *run->job->params;
  DrawContext* ctx = p.context;
  if (!ctx || !ctx->progress || run->walk.rows <= 0) return true;
  const int64_t value = p.progressDone + int64_t{p.progressShare} * done / run->walk.rows;
  if (ctx->progress(uint32_t(value), uint32_t(p.progressTotal), ctx->progressData)) return true;
  run->stop.store(1);
  return false;
}

void Poll(void* data) {
  Run* run = static_cast<Run*>(data);
  if (!run->stop.load()) Report(run, run->rowsDone.load());
}

// Advances an edge from the lowest corner for sample row y: forwards (step 1) or backwards
// (step 3), while its far corner lies below y, or at y below the top row, or the edge has no
// direction. The answer depends on y alone, so any band finds the edge its row walk would.
int EdgeFor(const Walk& w, int step, int64_t y) {
  int e = step == 1 ? w.lowest : (w.lowest + 3) % 4;
  for (int k = 0; k < 3; ++k) {
    const int64_t far = w.corner[step == 1 ? (e + 1) % 4 : e]->y;
    const WarpEdge& edge = w.edge[e];
    if (!(far < y || (far == y && y < w.yTop) || (edge.a == 0 && edge.b == 0))) break;
    e = (e + step) % 4;
  }
  return e;
}

// The x of an edge at row y, truncated toward zero; false for a horizontal edge.
bool EdgeX(const WarpEdge& e, int64_t y, int64_t* x) {
  if (e.a == 0) return false;
  *x = -(e.b * y + e.c) / e.a;
  return true;
}

// The tile of a locked row span holding column x.
TileRec* TileOfColumn(TileRec* span, int32_t x) {
  while (x > span->rect.x1) ++span;
  return span;
}

// The walks of one band over one image's tile rows.
struct RowWalks {
  TileIter walk[3];  // destination, its transparency bits, its mask
  ImageHeader* image[3];
  bool open[3];
};

void OpenWalks(RowWalks* w, const WarpParams& p, int32_t firstRow, int32_t lastRow) {
  ImageHeader* mask = p.hasMask ? p.destination->mask : nullptr;
  ImageHeader* images[3] = {p.destination, p.destinationBits, mask};
  for (int k = 0; k < 3; ++k) {
    TileIterInit(&w->walk[k]);
    w->image[k] = images[k];
    w->open[k] = false;
    if (!images[k]) continue;
    const int32_t top = std::min(lastRow, images[k]->height - 1);
    if (top < firstRow) continue;
    const RectL rect = {0, top, images[k]->width - 1, firstRow};
    TileRowIterFirst(&w->walk[k], images[k], &rect, 0, 0);
    w->open[k] = true;
  }
}

int CloseWalks(RowWalks* w) {
  int ok = 1;
  for (int k = 0; k < 3; ++k) {
    if (w->open[k] && !TileRowIterEnd(&w->walk[k])) ok = 0;
  }
  return ok;
}

// The sample rows of one band: 1 when done, 0 when a lock or kernel failed, -1 when the piece
// stops (a horizontal boundary edge fails it, the callback stops it).
int BandRows(Run* run, const Band& band, int32_t worker) {
  const Walk& w = run->walk;
  WarpJob job = *run->job;
  XformTileSet tiles;
  XformTileSetInit(&tiles);
  job.sourceTiles = &tiles;
  const WarpParams& p = *job.params;
  const int64_t width4 = int64_t{p.destination->width} * 4 - 1;
  RowWalks walks;
  const int32_t firstRow = int32_t(w.y0 >> 2) + band.first;
  OpenWalks(&walks, p, firstRow, int32_t(w.y0 >> 2) + band.last);
  int answer = 1;
  for (int32_t n = band.first; n <= band.last && answer == 1; ++n) {
    if (run->stop.load(std::memory_order_relaxed)) {
      answer = -1;
      break;
    }
    const int64_t y = w.y0 + 4 * int64_t{n};
    const int32_t row = int32_t(y >> 2);
    ImgQuadRowUpdate(&job.firstOrder, y);
    ImgQuadRowUpdate(&job.secondOrder, y);
    int64_t xRight, xLeft;
    if (!EdgeX(w.edge[EdgeFor(w, 1, y)], y, &xRight) ||
        !EdgeX(w.edge[EdgeFor(w, 3, y)], y, &xLeft)) {
      run->failed.store(1);
      answer = -1;
      break;
    }
    const int64_t xStart = std::max<int64_t>(xLeft, 0);
    const int64_t xEnd = std::min(xRight + 4, width4);
    if (xStart <= xEnd) {
      TileRec* tiles[3] = {nullptr, nullptr, nullptr};
      int64_t offsets[3] = {0, 0, 0};
      for (int k = 0; k < 3 && answer == 1; ++k) {
        if (!walks.open[k] || row >= walks.image[k]->height) continue;
        TileRec* span = TileRowIterSeek(&walks.walk[k], row);
        if (!span) {
          answer = 0;
          break;
        }
        const int32_t column = int32_t(xStart >> 2);
        if (column >= walks.image[k]->width) continue;
        tiles[k] = TileOfColumn(span, column);
        offsets[k] = int64_t{row - tiles[k]->rect.bottom} * tiles[k]->rowBytes;
      }
      if (answer != 1) break;
      job.sample.y = LONG(y);
      if (!p.rowKernel(&job, xStart, xEnd, p.sourceBits, tiles[0], offsets[0], tiles[1],
                       offsets[1], tiles[2], offsets[2])) {
        answer = 0;
        break;
      }
    }
    // One thread reports after each row as the rows go; more report the rows done together.
    if (!run->threaded) {
      if (!Report(run, n + 1)) answer = -1;
    } else {
      const int32_t done = run->rowsDone.fetch_add(1) + 1;
      if (worker == 0 && !run->stop.load() && !Report(run, done)) answer = -1;
    }
  }
  if (!CloseWalks(&walks) && answer == 1) answer = 0;
  if (!XformTileSetRelease(&tiles) && answer == 1) answer = 0;
  return answer;
}

// One band. A failed lock may come from a tile cache short of memory: while the workers share
// the piece the band is marked to run again alone later. Writing its rows again gives the same
// bytes.
int BandJob(int32_t index, int32_t worker, void* data) {
  Run* run = static_cast<Run*>(data);
  Band& band = run->bands[index];
  const int answer = BandRows(run, band, worker);
  if (answer == 1) return 0;
  if (answer == 0 && run->threaded) {
    band.again = true;
    return 0;
  }
  if (answer == 0) run->failed.store(1);
  return 1;
}

}  // namespace

int ImgWarpRows(WarpJob* job) {
  WarpParams& p = *job->params;
  // Walk the destination piece in the order that runs anticlockwise.
  const WarpQuad& q = ImgQuadIsClockwise(job->secondOrder.corner, 4) ? job->firstOrder
                                                                      : job->secondOrder;
  Run run;
  run.job = job;
  Walk& w = run.walk;
  for (int k = 0; k < 4; ++k) {
    w.corner[k] = q.corner[k];
    w.edge[k] = q.edge[k];
  }
  __int128 area = 0;
  for (int k = 0; k < 4; ++k) {
    const POINT& prev = *w.corner[(k + 3) % 4];
    const POINT& cur = *w.corner[k];
    area += __int128{prev.y} * cur.x - __int128{cur.y} * prev.x;
  }
  if (area == 0) return 1;
  int highest = 0;
  w.lowest = 0;
  for (int k = 1; k < 4; ++k) {
    if (w.corner[k]->y > w.corner[highest]->y) highest = k;
    if (w.corner[k]->y < w.corner[w.lowest]->y) w.lowest = k;
  }
  w.yTop = std::min<int64_t>(w.corner[highest]->y, int64_t{p.destination->height} * 4 - 1);
  w.y0 = std::max<int64_t>(w.corner[w.lowest]->y, 0);
  w.rows = int32_t((w.yTop >> 2) - (w.y0 >> 2) + 1);
  if (w.y0 > w.yTop || w.rows <= 0) {
    p.progressDone += p.progressShare;
    return 1;
  }

  // Bands of sample rows, each within one destination tile row.
  const ImageHeader* dst = p.destination;
  const int32_t height = ImgIsTiled(dst) && dst->tileHeight > 0 ? dst->tileHeight : 64;
  const int32_t count = int32_t(std::min<int64_t>(w.rows, (w.yTop - w.y0) / 4 + 1));
  const int32_t firstRow = int32_t(w.y0 >> 2), lastRow = firstRow + count - 1;
  const int32_t bandCount = lastRow / height - firstRow / height + 1;
  run.bands = static_cast<Band*>(MemAlloc(size_t(bandCount) * sizeof(Band)));
  if (!run.bands) return 0;
  for (int32_t b = 0; b < bandCount; ++b) {
    const int32_t from = std::max(firstRow, (firstRow / height + b) * height);
    const int32_t to = std::min(lastRow, (firstRow / height + b + 1) * height - 1);
    run.bands[b] = {from - firstRow, to - firstRow, false};
  }
  run.threaded = bandCount > 1 && ImgWorkersCount() > 1;
  DrawContext* ctx = p.context;
  if (run.threaded) {
    ImgWorkersRun(bandCount, BandJob, &run, ctx && ctx->progress ? Poll : nullptr, &run);
    run.threaded = false;
    for (int32_t b = 0; b < bandCount && !run.stop.load() && !run.failed.load(); ++b) {
      if (run.bands[b].again) BandJob(b, 0, &run);
    }
    if (!run.stop.load() && !run.failed.load()) Report(&run, count);
  } else {
    for (int32_t b = 0; b < bandCount && !BandJob(b, 0, &run); ++b) {
    }
  }
  MemFree(run.bands);
  if (run.stop.load() || run.failed.load()) return 0;
  p.progressDone += p.progressShare;
  return 1;
}
