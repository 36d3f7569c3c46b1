// The walk over pairs of tiles that the conversions share: each destination tile of a rect,
// locked for writing, and under it each source tile of its part moved into the source, locked by
// the given lock, each pair with its common area. With a context each level of the walk is a
// progress sub-range of one part a tile.
#pragma once
#include <algorithm>
#include <cstdint>

#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/progress.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Calls each(destination tile, source tile, the common area in source coordinates) for the pairs
// of the destination rect, the source lying (ox, oy) from the destination: 1, or 0 when each
// answers 0 (the walks then end) or a lock fails.
template <typename Each>
int ForEachTilePair(DrawContext* ctx, ImageHeader* dst, const RectL& rect, ImageHeader* src,
                    int32_t ox, int32_t oy, TileLockFn srcLock, Each each) {
  TileIter outer;
  TileRec* dstTile = TileIterFirst(&outer, dst, &rect, 0);
  ProgressRange outerRange = {};
  ImgProgressPush(&outerRange, ctx, 1, uint32_t(std::max(TileIterCount(&outer), 1)));
  int ok = 1;
  for (; ok && dstTile; dstTile = ok ? TileIterNext(&outer) : dstTile) {
    RectL part = outer.currentRect;
    RectOffset(&part, ox, oy);
    TileIter inner;
    TileRec* srcTile = TileIterFirstFn(&inner, src, &part, srcLock);
    ProgressRange innerRange = {};
    ImgProgressPush(&innerRange, ctx, 1, uint32_t(std::max(TileIterCount(&inner), 1)));
    for (; ok && srcTile; srcTile = ok ? TileIterNext(&inner) : srcTile) {
      ok = each(dstTile, srcTile, inner.currentRect);
      ImgProgressNextPart(&innerRange, 1);
    }
    ok = TileIterEnd(&inner) && ok;
    ImgProgressPop(&innerRange, ctx);
    ImgProgressNextPart(&outerRange, 1);
  }
  ok = TileIterEnd(&outer) && ok;
  ImgProgressPop(&outerRange, ctx);
  return ok;
}
