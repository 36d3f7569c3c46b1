#include "raster/cache/write_ready.h"

#include <cstring>

#include "raster/cache/tile.h"
#include "raster/cache/tile_cache.h"
#include "raster/image_rec.h"
#include "raster/workers.h"

namespace {

// Tiles readied a round, their pages (and the shared pages they copy) held in memory meanwhile.
constexpr int32_t kRound = 128;

// A shared tile's copy (`copy` set), or a new tile's page to zero.
struct Ready {
  TileRec* tile;
  TileEntry* entry;
  TileEntry* copy;
  const uint8_t* from;
  uint8_t* to;
};

struct Round {
  Ready tiles[kRound];
  int32_t count = 0;
  size_t pageBytes = 0;
};

int MoveBytes(int32_t index, int32_t, void* data) {
  auto* round = static_cast<Round*>(data);
  const Ready& t = round->tiles[index];
  if (t.copy)
    std::memcpy(t.to, t.from, round->pageBytes);
  else
    std::memset(t.to, 0, round->pageBytes);
  return 0;
}

// With the cache held: the round's copies taken by their tiles, the zeroed pages let go.
void Finish(CTileCache* cache, Round* round) {
  for (int32_t i = 0; i < round->count; ++i) {
    Ready& t = round->tiles[i];
    if (!t.copy) {
      cache->EndFresh(t.entry);
    } else if (TileEntry* kept = cache->EndCopy(t.entry, t.copy, t.tile->entry == t.entry)) {
      t.tile->entry = kept;
    }
  }
  round->count = 0;
}

bool Inside(const RectL& tile, const RectL& rect) {
  RectL part;
  return RectIntersect(&part, &tile, &rect) && RectEqual(&part, &tile);
}

}  // namespace

void ImgReadyTilesForWrite(ImageHeader* image, const RectL& rect, std::vector<TileRec*>* unset,
                           std::vector<TileRec*>* unzeroed) {
  CTileCache* cache = g_tileCache;
  // A run on one thread makes no other thread wait, and its locks ready each tile just before
  // it is written, while its bytes are still at hand.
  const bool alone = ImgWorkersCount() <= 1;
  if (alone && !unset) return;
  if (!cache || !image || !ImgIsTiled(image) || RectIsEmpty(&rect)) return;
  RectL whole, inside;
  RectOfImage(&whole, image);
  if (!RectIntersect(&inside, &rect, &whole)) return;
  const int32_t c0 = inside.x0 / image->tileWidth, c1 = inside.x1 / image->tileWidth;
  const int32_t r0 = inside.bottom / image->tileHeight, r1 = inside.top / image->tileHeight;
  Round round;
  round.pageBytes = size_t(cache->PageBytes());
  const auto run = [&] {
    if (!round.count) return;
    cache->Leave();
    ImgWorkersRun(round.count, MoveBytes, &round);
    cache->Enter();
    Finish(cache, &round);
  };
  cache->Enter();
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      TileRec* tile = &image->tileRows[r][c];
      if (!tile->entry || tile->lockCount) continue;
      Ready& next = round.tiles[round.count];
      next = {tile, tile->entry, nullptr, nullptr, nullptr};
      const size_t pixels = unset && Inside(tile->rect, inside)
                                ? size_t(TileOverwriteBytes(tile, image->bitsPerPixel))
                                : 0;
      if (alone && !pixels) continue;
      if (!alone) next.copy = cache->BeginCopy(tile->entry, &next.from, &next.to);
      if (!next.copy) {
        if (!(next.to = cache->BeginFresh(tile->entry))) continue;
        if (pixels || (unzeroed && unset)) {
          // The bytes the run does not write are zeroed by the job that writes the tile, or
          // here when they are only the few past the pixels, not worth the pool.
          if (unzeroed) {
            unzeroed->push_back(tile);
          } else {
            std::memset(next.to + pixels, 0, round.pageBytes - pixels);
          }
          cache->EndFresh(tile->entry);
          unset->push_back(tile);
          continue;
        }
      }
      if (++round.count == kRound) run();
    }
  }
  run();
  cache->Leave();
}

void ImgZeroUnwritten(TileRec* tile, const RectL& rect, int32_t bitsPerPixel) {
  const size_t pixels =
      Inside(tile->rect, rect) ? size_t(TileOverwriteBytes(tile, bitsPerPixel)) : 0;
  std::memset(tile->data + pixels, 0, size_t(g_tileCache->PageBytes()) - pixels);
}

int ImgZeroTiles(const std::vector<TileRec*>& tiles) {
  int ok = 1;
  for (TileRec* tile : tiles) {
    if (!TileLockForWrite(tile)) {
      ok = 0;
      continue;
    }
    std::memset(tile->data, 0, size_t(g_tileCache->PageBytes()));
    ok = TileUnlock(tile) && ok;
  }
  return ok;
}
