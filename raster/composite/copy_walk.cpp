#include "raster/composite/copy_walk.h"

#include <cstdint>
#include <cstring>

#include "raster/cache/tile.h"
#include "raster/composite/compositor_rec.h"
#include "raster/image_rec.h"
#include "raster/kernels/byte_copy.h"
#include "raster/progress.h"
#include "raster/progress_steps.h"

namespace {

RectL Moved(RectL r, int32_t dx, int32_t dy) {
  RectOffset(&r, dx, dy);
  return r;
}

// What one source tile gives a destination tile: its part of the source rect and where that
// lands. The two grids are alike, so a destination tile takes from at most four source tiles.
struct Piece {
  TileRec* src;
  RectL srcPart;
  RectL dstPart;
};
constexpr int kMostPieces = 4;

// The pieces under a destination part, in the order a walk of the source tiles visits them.
int PiecesOf(const ImageHeader* src, const RectL& dstPart, int32_t ox, int32_t oy,
             Piece* pieces) {
  const RectL from = Moved(dstPart, -ox, -oy);
  int count = 0;
  for (int32_t r = from.bottom / src->tileHeight; r <= from.top / src->tileHeight; ++r) {
    for (int32_t c = from.x0 / src->tileWidth; c <= from.x1 / src->tileWidth; ++c) {
      Piece& p = pieces[count++];
      p.src = &src->tileRows[r][c];
      RectIntersect(&p.srcPart, &p.src->rect, &from);
      p.dstPart = Moved(p.srcPart, ox, oy);
    }
  }
  return count;
}

int64_t Area(const RectL& r) { return int64_t{RectWidth(r)} * RectHeight(r); }

// The piece copied first: the one from the destination tile itself (whose pixels the others
// then write over), else the one that gives the most pixels.
int FirstPiece(const Piece* pieces, int count, const TileRec* dstTile) {
  int first = 0;
  for (int i = 0; i < count; ++i) {
    if (pieces[i].src == dstTile) return i;
    if (Area(pieces[i].dstPart) > Area(pieces[first].dstPart)) first = i;
  }
  return first;
}

// Copies one piece, a row at a time (within one tile from the top row down when `downward`), or
// with `span` its rows and the bytes between them as one move: those bytes belong to the other
// pieces of the destination tile, which are copied after it.
void CopyPiece(const Compositor* c, const Piece& p, TileRec* dstTile, bool span, bool downward) {
  const int32_t bits = c->dstImage->bitsPerPixel * c->dstImage->planes;
  const int32_t rows = RectHeight(p.dstPart);
  const int64_t bytes = int64_t{RectWidth(p.dstPart)} * bits / 8;
  const int64_t dstStep = dstTile->rowBytes, srcStep = p.src->rowBytes;
  uint8_t* dst = TileRowAddress(dstTile, p.dstPart.bottom) +
                 int64_t{p.dstPart.x0 - dstTile->rect.x0} * bits / 8;
  const int64_t spanBytes = (rows - 1) * dstStep + bytes;
  uint8_t pixel[4];
  if (c->srcMaySolid && CompSolidPixel(p.src, c->srcImage->bitsPerPixel, pixel)) {
    if (span) {
      CompFillPixels(dst, 0, pixel, bits, int32_t(spanBytes * 8 / bits));
      return;
    }
    for (int32_t r = 0; r < rows; ++r) {
      CompFillPixels(dst + r * dstStep, 0, pixel, bits, RectWidth(p.dstPart));
    }
    return;
  }
  const uint8_t* src = TileRowAddress(p.src, p.srcPart.bottom) +
                       int64_t{p.srcPart.x0 - p.src->rect.x0} * bits / 8;
  if (span) {
    // Tiles of two pages never overlap; within one tile the move must allow for it.
    if (p.src != dstTile) {
      KrnCopyBytes(dst, src, size_t(spanBytes));
    } else {
      std::memmove(dst, src, size_t(spanBytes));
    }
    return;
  }
  if (p.src != dstTile) {
    for (int32_t r = 0; r < rows; ++r) {
      KrnCopyFew(dst + r * dstStep, src + r * srcStep, size_t(bytes));
    }
    return;
  }
  for (int32_t k = 0; k < rows; ++k) {
    const int32_t r = downward ? rows - 1 - k : k;
    std::memmove(dst + r * dstStep, src + r * srcStep, size_t(bytes));
  }
}

// A copy larger than this goes around the processor's caches, which it would only flush: its
// whole destination tiles are streamed line by line.
constexpr int64_t kStreamBytes = int64_t{8} << 20;

// Whether the destination tile (wholly covered by its part, of whole bytes a pixel) can be
// streamed from the pieces: its rows and theirs lie alike end to end, no piece is solid and none
// is the tile itself.
bool Streamable(const Compositor* c, const Piece* pieces, int count, const TileRec* dstTile) {
  const int32_t bits = c->dstImage->bitsPerPixel * c->dstImage->planes;
  if (int64_t{RectWidth(dstTile->rect)} * bits != int64_t{dstTile->rowBytes} * 8) {
    return false;
  }
  uint8_t pixel[4];
  for (int i = 0; i < count; ++i) {
    const TileRec* src = pieces[i].src;
    if (src == dstTile || src->rowBytes != dstTile->rowBytes ||
        (c->srcMaySolid && CompSolidPixel(src, c->srcImage->bitsPerPixel, pixel))) {
      return false;
    }
  }
  return true;
}

// Streams the destination tile from the pieces: the pieces from one row of source tiles make a
// band of its rows, split where the left piece gives way to the right one.
void StreamTile(const Compositor* c, const Piece* pieces, int count, TileRec* dstTile) {
  const int32_t bytesPerPixel = c->dstImage->bitsPerPixel * c->dstImage->planes / 8;
  const auto source = [&](const Piece& p) {
    return TileRowAddress(p.src, p.srcPart.bottom) +
           int64_t{p.srcPart.x0 - p.src->rect.x0} * bytesPerPixel;
  };
  KrnRowBand bands[2];
  int32_t used = 0;
  for (int i = 0; i < count; ++i) {
    const Piece& p = pieces[i];
    const bool pair = i + 1 < count && pieces[i + 1].dstPart.bottom == p.dstPart.bottom;
    KrnRowBand& band = bands[used++];
    band.rows = RectHeight(p.dstPart);
    band.split = pair ? (pieces[i + 1].dstPart.x0 - dstTile->rect.x0) * bytesPerPixel : 0;
    band.left = pair ? source(p) : nullptr;
    band.right = source(pair ? pieces[++i] : p);
  }
  KrnStreamRows(dstTile->data, dstTile->rowBytes, bands, used);
}

// The source tiles a walk keeps locked from one destination tile to the next, which mostly reads
// one of them again.
struct HeldSources {
  TileRec* tiles[kMostPieces];
  int count;
};

int ReleaseSources(HeldSources* held) {
  int ok = 1;
  for (int i = 0; i < held->count; ++i) ok = TileUnlock(held->tiles[i]) && ok;
  held->count = 0;
  return ok;
}

// Makes the pieces' source tiles the ones held: those held already stay locked, the others are
// locked with `lock`, the rest unlocked. 0 when a lock failed (the tiles locked are held).
int HoldSources(HeldSources* held, const Piece* pieces, int count, TileLockFn lock) {
  HeldSources now = {{}, 0};
  int ok = 1;
  for (int i = 0; i < count && ok; ++i) {
    TileRec* tile = pieces[i].src;
    int at = 0;
    while (at < held->count && held->tiles[at] != tile) ++at;
    if (at < held->count) {
      held->tiles[at] = held->tiles[--held->count];
    } else if (!lock(tile)) {
      ok = 0;
      break;
    }
    now.tiles[now.count++] = tile;
  }
  ok = ReleaseSources(held) && ok;
  *held = now;
  return ok;
}

// Copies what the destination tile's part takes from the source tiles under it, all locked at
// once (before the destination tile, whose old bytes a whole part leaves unread) and left held,
// streamed when `stream`, and reports progress as the walk of each pair would once every piece
// is copied.
int CopyTile(DrawContext* ctx, Compositor* c, HeldSources* held, TileRec* dstTile,
             const RectL& dstPart, int32_t ox, int32_t oy, bool downward, bool stream) {
  Piece pieces[kMostPieces];
  const int count = PiecesOf(c->srcImage, dstPart, ox, oy, pieces);
  const TileLockFn lock =
      c->sameImage ? TileLockForWrite : c->srcMaySolid ? TileLockReadSolid : TileLockForRead;
  const int32_t bits = c->dstImage->bitsPerPixel * c->dstImage->planes;
  const bool whole = RectEqual(&dstPart, &dstTile->rect) && bits % 8 == 0;
  int ok = HoldSources(held, pieces, count, lock) &&
           (whole ? TileLockForOverwrite : TileLockForWrite)(dstTile);
  if (ok) {
    if (stream && whole && Streamable(c, pieces, count, dstTile)) {
      StreamTile(c, pieces, count, dstTile);
    } else {
      // A move over rows stays inside the destination part when it spans the tile's rows whole.
      const int64_t rowBytes = dstTile->rowBytes;
      const bool wholeRows = dstPart.x0 == dstTile->rect.x0 && dstPart.x1 == dstTile->rect.x1 &&
                             int64_t{RectWidth(dstTile->rect)} * bits == rowBytes * 8 &&
                             rowBytes * RectHeight(dstPart) * 8 / bits <= INT32_MAX;
      const int first = FirstPiece(pieces, count, dstTile);
      const Piece& lead = pieces[first];
      CopyPiece(c, lead, dstTile, wholeRows && lead.src->rowBytes == dstTile->rowBytes, downward);
      for (int i = 0; i < count; ++i) {
        if (i != first) CopyPiece(c, pieces[i], dstTile, false, downward);
      }
    }
    ok = TileUnlock(dstTile);
    ProgressRange range = {};
    ImgProgressPush(&range, ctx, 1, uint32_t(count));
    for (int i = 0; i < count && ok; ++i) {
      const uint32_t rows = uint32_t(RectHeight(pieces[i].dstPart));
      ProgressSteps steps;
      ProgressStepsBegin(&steps, ctx, rows, ImgProgressLoopSteps(ctx));
      ok = ProgressStepsAt(&steps, rows);
      ImgProgressNextPart(&range, 1);
    }
    ImgProgressPop(&range, ctx);
  }
  return ok;
}

}  // namespace

int CompCopyWalk(DrawContext* ctx, Compositor* c, const RectL& dstRect, bool inPlace) {
  ImageHeader* dst = c->dstImage;
  const int32_t ox = c->dstX0 - c->srcX0, oy = c->dstBottom - c->srcBottom;
  RectL rect;
  if (!RectIntersect(&rect, &dstRect, &dst->clipRect)) return 1;
  const int32_t c0 = rect.x0 / dst->tileWidth, c1 = rect.x1 / dst->tileWidth;
  const int32_t r0 = rect.bottom / dst->tileHeight, r1 = rect.top / dst->tileHeight;
  const int32_t across = c1 - c0 + 1, down = r1 - r0 + 1;
  // Within one image the tiles go against the shift: each is written after the tiles that read
  // it, and its rows from the far side when the shift moves them up.
  const bool leftward = inPlace && ox > 0, downward = inPlace && oy > 0;
  const bool stream = int64_t{RectWidth(rect)} * RectHeight(rect) *
                          (dst->bitsPerPixel * dst->planes) / 8 >= kStreamBytes;
  ProgressRange range = {};
  ImgProgressPush(&range, ctx, 1, uint32_t(across * down));
  int ok = 1;
  HeldSources held = {{}, 0};
  for (int32_t k = 0; ok && k < across * down; ++k) {
    const int32_t r = downward ? r1 - k / across : r0 + k / across;
    const int32_t col = leftward ? c1 - k % across : c0 + k % across;
    TileRec* tile = &dst->tileRows[r][col];
    RectL part;
    RectIntersect(&part, &tile->rect, &rect);
    ok = CopyTile(ctx, c, &held, tile, part, ox, oy, downward, stream);
    ImgProgressNextPart(&range, 1);
  }
  ok = ReleaseSources(&held) && ok;
  ImgProgressPop(&range, ctx);
  return ok;
}
