#include "effects/quad_paper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "raster/rect.h"
#include "raster/workers.h"

namespace {

// The two pixels between a tile left to the drawing and the quad's edges.
constexpr double kMargin = 2;

// The quad's edges as lines whose value n.x x + n.y y + c is the distance inwards.
struct Edges {
  double nx[4], ny[4], c[4];
  double x0, x1, bottom, top;  // the quad's bounds
};

// False unless the quad turns the same way, strictly, at each corner.
bool InwardEdges(const POINT* q, Edges* e) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const POINT& a = q[i];
    const POINT& b = q[(i + 1) % 4];
    const POINT& c = q[(i + 2) % 4];
    const int64_t cross = (int64_t{b.x} - a.x) * (int64_t{c.y} - b.y) -
                          (int64_t{b.y} - a.y) * (int64_t{c.x} - b.x);
    const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    if (s == 0 || (sign != 0 && s != sign)) return false;
    sign = s;
  }
  for (int i = 0; i < 4; ++i) {
    const POINT& a = q[i];
    const POINT& b = q[(i + 1) % 4];
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    e->nx[i] = -sign * dy / length;
    e->ny[i] = sign * dx / length;
    e->c[i] = -(e->nx[i] * a.x + e->ny[i] * a.y);
  }
  e->x0 = e->x1 = q[0].x;
  e->bottom = e->top = q[0].y;
  for (int i = 1; i < 4; ++i) {
    e->x0 = std::min(e->x0, double(q[i].x));
    e->x1 = std::max(e->x1, double(q[i].x));
    e->bottom = std::min(e->bottom, double(q[i].y));
    e->top = std::max(e->top, double(q[i].y));
  }
  return true;
}

enum class Side { kInside, kNear, kAway };

// Where the rect lies: every corner at least the margin inside each edge; or, grown by the
// margin, beyond the quad's bounds or wholly outside one edge; else near.
Side SideOf(const Edges& e, const RectL& r) {
  const double xs[2] = {double(r.x0), double(r.x1)}, ys[2] = {double(r.bottom), double(r.top)};
  bool inside = true;
  for (int i = 0; i < 4; ++i) {
    for (const double x : xs) {
      for (const double y : ys) inside = inside && e.nx[i] * x + e.ny[i] * y + e.c[i] >= kMargin;
    }
  }
  if (inside) return Side::kInside;
  if (xs[1] + kMargin < e.x0 || xs[0] - kMargin > e.x1 || ys[1] + kMargin < e.bottom ||
      ys[0] - kMargin > e.top) {
    return Side::kAway;
  }
  const double gx[2] = {xs[0] - kMargin, xs[1] + kMargin};
  const double gy[2] = {ys[0] - kMargin, ys[1] + kMargin};
  for (int i = 0; i < 4; ++i) {
    bool outside = true;
    for (const double x : gx) {
      for (const double y : gy) outside = outside && e.nx[i] * x + e.ny[i] * y + e.c[i] < 0;
    }
    if (outside) return Side::kAway;
  }
  return Side::kNear;
}

// The tiles that take the paper in place, painted by the worker pool, a tile a job.
struct InPlace {
  DrawContext* ctx;
  ImageHeader* destination;
  ColorRec pixel;
  std::vector<TileRec*> tiles;
};

int PaintTile(int32_t index, int32_t, void* data) {
  auto* run = static_cast<InPlace*>(data);
  return ImgPaintRectSolid(run->ctx, run->destination, &run->tiles[size_t(index)]->rect,
                           &run->pixel)
             ? 0
             : 1;
}

int PaintWhole(DrawContext* ctx, ImageHeader* destination, const ColorRec* paper) {
  RectL whole;
  RectOfImage(&whole, destination);
  return ImgPaintRect(ctx, destination, &whole, paper);
}

// Whether the destination is plain tiles over its whole clip rect that a solid tile can hold.
bool PlainTiles(DrawContext* ctx, const ImageHeader* destination) {
  RectL whole;
  RectOfImage(&whole, destination);
  // A solid tile holds a byte a pixel: smaller pixels are painted whole, in place.
  return ImgIsTiled(destination) && destination->tileWidth > 0 && destination->tileHeight > 0 &&
         destination->bitsPerPixel >= 8 && ImgPlainPaint(ctx, destination) &&
         RectEqual(&whole, &destination->clipRect);
}

// The paper over every tile that `side` does not put inside, or over the whole destination when
// it is not plain tiles: a tile away from the drawing that holds no pixels in memory becomes
// solid, the others take it in place, a tile a job of the worker pool.
template <class SideOfTile>
int PaintTiles(DrawContext* ctx, ImageHeader* destination, const ColorRec* paper,
               SideOfTile side) {
  if (!PlainTiles(ctx, destination)) return PaintWhole(ctx, destination, paper);
  InPlace run = {ctx, destination, {}, {}};
  ClrToPixelColor(&run.pixel, destination, paper);
  run.tiles.reserve(size_t(destination->tilesDown) * size_t(destination->tilesAcross));
  for (int32_t r = 0; r < destination->tilesDown; ++r) {
    for (int32_t c = 0; c < destination->tilesAcross; ++c) {
      TileRec* tile = &destination->tileRows[r][c];
      const Side at = side(tile->rect);
      if (at == Side::kInside) continue;
      // A tile whose pixels lie in memory keeps them: made solid, it would be filled again under
      // the tile cache's lock by the next run that reads it.
      if (at == Side::kAway && tile->entry && !TileIsLocked(tile) && !TileInMemory(tile)) {
        if (!TileSetSolid(tile, &run.pixel)) return 0;
      } else {
        run.tiles.push_back(tile);
      }
    }
  }
  return ImgWorkersRun(int32_t(run.tiles.size()), PaintTile, &run) == 0;
}

}  // namespace

int FxPaperAroundQuad(DrawContext* ctx, ImageHeader* destination, const POINT* quad,
                      const ColorRec* paper) {
  Edges edges;
  if (!InwardEdges(quad, &edges)) return PaintWhole(ctx, destination, paper);
  return PaintTiles(ctx, destination, paper, [&](const RectL& r) { return SideOf(edges, r); });
}

int FxPaperOver(DrawContext* ctx, ImageHeader* destination, const ColorRec* paper) {
  // On one thread the run's lock of a solid tile fills it just before the tile is used, and no
  // other thread waits for that.
  if (ImgWorkersCount() <= 1) return PaintWhole(ctx, destination, paper);
  return PaintTiles(ctx, destination, paper, [](const RectL&) { return Side::kAway; });
}
