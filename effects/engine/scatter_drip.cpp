/*
 * Scatters blocks of source pixels by random offsets, and drips colour downwards by blending
 * pixels with the finished destination pixel above them. Both runs duplicate a source that is also
 * the destination, fill a context their jobs share and start the jobs through RunSpans. Scatter
 * replays for each part of the destination the source pixels that could land there, in source
 * order, so later blocks cover earlier ones however the work is split. Drip works from the top row
 * down, and its tile columns do not depend on one another. Random draws hash the seed with a
 * source position, so threads and pieces do not change them.
 */
#include "effects/engine/scatter_drip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "effects/engine/distort_constants.h"
#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/area_walk.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/painting/paint_region.h"
#include "raster/workers.h"

namespace {

// A range of rows, columns or tile columns: the first and the last.
struct Span {
  int32_t low;
  int32_t high;
};

// The images a run reads: a duplicate when it runs an image onto itself.
struct Source {
  ImageHeader* image;
  ImageHeader* copy;
};
// Fails only when both images are the same and no duplicate could be made. The caller frees
// out->copy with ImgFree on its later paths; it is null for two distinct images.
bool TakeSource(ImageHeader* dst, ImageHeader* src, Source* out) {
  out->copy = dst == src ? ImgDuplicate(src) : nullptr;
  out->image = out->copy ? out->copy : src;
  return dst != src || out->copy;
}

// Runs the spans as jobs on a descriptor made for the run.
int RunSpans(ImageHeader* dst, FxProgress* progress, int32_t count, int64_t rows, FxJobFn job,
             void* data) {
  // The callers free what `data` points at as soon as this returns, so no job may outlive the
  // call.
  EffectDesc* desc = FxCreate(0, dst->type);
  if (!desc) return FX_NO_MEMORY;
  FxJobRun run = {desc, progress, count, rows, job, nullptr, data};
  const int result = FxRunJobs(&run);
  FxFree(desc);
  return result;
}

// ---- Block scatter

struct ScatterContext {
  // Points at the clamped copy held by FxScatterImage, not at the caller's arguments.
  const FxScatterArgs* args;
  const ImageHeader* src;
  RectL area;  // in the destination's frame
  bool masked;
  // Factors of the offsets: a draw times mostX (or mostY) times FX_SCATTER_KR, cut to a whole
  // number, is a block's move.
  double mostX;
  double mostY;
  int32_t width;  // source rect
  int32_t height;
  // One entry for each job, owned by FxScatterImage and only read by the jobs.
  struct Part* parts;
  // The moves that the highest draw, 32767, gives. Sources relies on no block moving farther.
  int32_t largestDx;
  int32_t largestDy;
};

// A part of the destination made by one job: rows and columns.
struct Part {
  Span rows;
  Span columns;
};

// The first row of the block row holding source row i.
int32_t BlockRowStart(int32_t i, int32_t y0, int32_t blockHeight) {
  if (i == 0) return 0;
  // Blocks lie on a grid counted from the source image's row 0, not from the rect, so the first
  // one may be cut short. With y0 = 5 and blocks of 8, i = 6 is image row 11, whose block starts
  // at row 8, so the result is 3; i = 2 is row 7, whose block starts before the rect, so the
  // result is 0.
  const int32_t y = y0 + i;
  return std::max(0, y - y % blockHeight - y0);
}

// The offsets of source columns k0 .. k1 for the block row whose first row is i: each block's
// draw at its first column and row.
void DrawOffsets(const ScatterContext* ctx, int32_t i, const Span& columns, int32_t* dx,
                 int32_t* dy) {
  const FxScatterArgs& a = *ctx->args;
  const int32_t x0 = a.srcRect.x0, y = a.srcRect.bottom + i;
  for (int32_t k = columns.low; k <= columns.high; ++k) {
    const int32_t into = (x0 + k) % a.blockWidth;
    if (k == columns.low || into == 0) {
      // A part's columns may begin inside a block. Going back to the block's first column within
      // the rect gives the same hash as in the part that holds the block's start, so a block split
      // between parts still moves as one. With x0 = 0, blocks of 8 and columns.low = 13, `into` is
      // 5 and the draw is that of column 8.
      const int32_t first = std::max(0, k - into);
      const uint64_t hash = FxPositionHash(a.seed, x0 + first, y);
      dx[k] = int32_t(FxDraw15(hash, 0) * ctx->mostX * FX_SCATTER_KR);
      dy[k] = int32_t(FxDraw15(hash, 1) * ctx->mostY * FX_SCATTER_KR);
    } else {
      dx[k] = dx[k - 1];
      dy[k] = dy[k - 1];
    }
  }
}

// The source rows (or columns) whose targets can reach destination rows (or columns) of a part:
// blocks move by 0 up to `most`.
Span Sources(const Span& part, int32_t base, int32_t most, int32_t count) {
  // A target is base + c + move with the move in 0..most, solved here for c. For a part of
  // 128..191, base 100 and most 8, the sources are 20..91, cut to 0..count - 1. The high end falls
  // below the low one when nothing can reach the part.
  return {std::max(0, part.low - base - most), std::min(count - 1, part.high - base)};
}

// One part of the destination: its pixels are the last of the source pixels, in the order of
// source rows and then columns, whose targets fall in it, so parts may be made in any order.
int ScatterPart(const FxJobRun* run, int32_t index, EffectDesc*, FxProgress* progress) {
  const auto* ctx = static_cast<const ScatterContext*>(run->data);
  const FxScatterArgs& a = *ctx->args;
  const Part& part = ctx->parts[index];
  const Span rows = Sources(part.rows, a.dstRect.bottom, ctx->largestDy, ctx->height);
  const Span cols = Sources(part.columns, a.dstRect.x0, ctx->largestDx, ctx->width);
  if (rows.high < rows.low || cols.high < cols.low) return FX_DONE;
  // One block holds both arrays, dy behind dx. They are indexed by the column within the source
  // rect, and only cols.low..cols.high are filled.
  auto* dx = static_cast<int32_t*>(FxAlloc(sizeof(int32_t) * size_t(ctx->width) * 2));
  if (!dx) return FX_NO_MEMORY;
  int32_t* dy = dx + ctx->width;
  ImageHeader* dst = a.dst;
  ImageHeader* dstMask = ctx->masked ? dst->mask : nullptr;
  const int32_t bpp = ImgBytesPerPixel(dst->type);
  FxSourceFetch f;
  FxFetchBegin(&f, ctx->src, ctx->masked);
  TileRec* held = nullptr;
  TileRec* heldMask = nullptr;
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(rows.high - rows.low + 1));
  int result = FX_DONE;
  const int32_t x0 = a.srcRect.x0, y0 = a.srcRect.bottom;
  for (int32_t i = rows.low; i <= rows.high && !result; ++i) {
    // Offsets hold for a whole block row, so they are drawn at the part's first row, which may lie
    // inside a block, and again at each row that starts one.
    if (i == rows.low || (y0 + i) % a.blockHeight == 0)
      DrawOffsets(ctx, BlockRowStart(i, y0, a.blockHeight), cols, dx, dy);
    for (int32_t c = cols.low; c <= cols.high; ++c) {
      // Blocks move only right and up, by their own offsets. A target outside this part is left to
      // the job whose part holds it, so no two jobs write the same pixel.
      const int32_t tx = a.dstRect.x0 + c + dx[c], ty = a.dstRect.bottom + i + dy[c];
      if (ty < part.rows.low || ty > part.rows.high || tx < part.columns.low ||
          tx > part.columns.high || !FxInArea(ctx->area, tx, ty)) {
        continue;
      }
      const uint8_t* s = FxFetchPixel(&f, x0 + c, y0 + i);
      // The tile of the last target stays locked for writing until a target falls in another tile,
      // which spares a lock for each pixel.
      TileRec* t = s ? TileHoldAt(&held, dst, tx, ty, TileLockForWrite) : nullptr;
      if (!t) {
        result = FX_NO_MEMORY;
        break;
      }
      FxCopyPixel(FxTilePixel(t, tx, ty, bpp), s, bpp);
      if (!dstMask) continue;
      // The mask has a frame of its own, placed in the image by maskRect. A target beyond it still
      // gets its colour but has no mask byte to write.
      const int32_t mx = tx - dst->maskRect.x0, my = ty - dst->maskRect.bottom;
      if (mx < 0 || my < 0 || mx >= dstMask->width || my >= dstMask->height) continue;
      const int m = FxFetchMask(&f, x0 + c, y0 + i);
      TileRec* mt = m >= 0 ? TileHoldAt(&heldMask, dstMask, mx, my, TileLockForWrite) : nullptr;
      if (!mt) {
        result = FX_NO_MEMORY;
        break;
      }
      *FxTilePixel(mt, mx, my, 1) = uint8_t(m);
    }
    // Progress counts source rows walked, the unit in which FxScatterImage sums the total. A false
    // answer means the run was cancelled.
    if (!result && !FxKernelAt(&k, uint32_t(i - rows.low + 1))) result = FX_CANCELLED;
  }
  // The first release is kept in a variable and the second stands first in the test, so both run
  // whatever either returns. An earlier error or a cancel is not overwritten.
  const bool released = TileReleaseHeld(&held);
  if (!(TileReleaseHeld(&heldMask) && released) && !result) result = FX_NO_MEMORY;
  FxFreeBlock(dx);
  return FxFetchEnd(&f, result);
}

// Fills what no block will cover and returns zero on failure. With masks on both sides only the
// destination's mask is cleared: the pixels keep their old colours, and the mask shows where
// blocks landed.
int PaintBackground(const FxScatterArgs& a, const ImageHeader* src, bool masked) {
  ImageHeader* dst = a.dst;
  if (masked) return ImgFill(dst->mask, 0);
  const int32_t w = RectWidth(a.dstRect), h = RectHeight(a.dstRect);
  auto* source = const_cast<ImageHeader*>(src);
  switch (a.background) {
    case 4:
      return ImgComposite(nullptr, dst, a.dstRect.x0, a.dstRect.bottom, w, h, nullptr, source, 0,
                          0, w, h, nullptr, 0xC0000);
    case 5:
      return ImgComposite(nullptr, dst, a.dstRect.x0, a.dstRect.bottom, w, h, nullptr, source,
                          a.srcRect.x0, a.srcRect.bottom, w, h, nullptr, 0xC0006);
    // Backgrounds 1 and 2 are grey 0 and grey 255, and 3 is the caller's colour. The whole image
    // is painted here, whereas 4 and 5 fill only the destination rect.
    default: {
      const ColorRec colour =
          a.background == 3 ? a.colour : ClrPlain(CLR_GRAY, a.background == 1 ? 0 : 255, 0, 0, 0);
      return ImgPaintRegion(nullptr, dst, 0, 0, dst->width, dst->height, nullptr, nullptr,
                            nullptr, nullptr, &colour, 0xC0000);
    }
  }
}

}  // namespace

int FxScatterImage(const FxScatterArgs* in) {
  if (!in || !in->dst || !in->src) return FX_DONE;
  FxScatterArgs a = *in;
  a.blockWidth = std::clamp(a.blockWidth, 1, 100);
  a.blockHeight = std::clamp(a.blockHeight, 1, 100);
  a.percent = std::clamp(a.percent, 0, 200);
  a.background = std::clamp(a.background, 1, 5);
  FxProgress* progress = a.progress && a.progress->callback ? a.progress : nullptr;
  FxProgressPrepare(progress);
  Source source;
  // The duplicate must exist before PaintBackground runs, which would otherwise paint over the
  // pixels still to be scattered when source and destination are one image.
  if (!TakeSource(a.dst, a.src, &source)) return FX_NO_MEMORY;
  ScatterContext ctx = {};
  ctx.args = &a;
  ctx.src = source.image;
  ctx.masked = FxBothMasked(a.dst, a.src);
  ctx.area = a.area;
  // The area comes in source coordinates, but ScatterPart tests targets, so it is moved by the
  // distance between the two rects.
  RectOffset(&ctx.area, a.dstRect.x0 - a.srcRect.x0, a.dstRect.bottom - a.srcRect.bottom);
  ctx.mostX = a.percent * a.blockWidth * FX_DISTORT_KA;
  ctx.mostY = a.percent * a.blockHeight * FX_DISTORT_KA;
  ctx.largestDx = int32_t(32767 * ctx.mostX * FX_SCATTER_KR);
  ctx.largestDy = int32_t(32767 * ctx.mostY * FX_SCATTER_KR);
  ctx.width = RectWidth(a.srcRect);
  ctx.height = RectHeight(a.srcRect);
  int result = FX_DONE;
  // An empty source rect counts as done, and the destination stays untouched, background included.
  if (ctx.width <= 0 || ctx.height <= 0) {
    ImgFree(source.copy);
    return result;
  }
  if (!PaintBackground(a, ctx.src, ctx.masked)) {
    ImgFree(source.copy);
    return FX_NO_MEMORY;
  }
  // One part of the whole rect on one thread, so that each source row is walked once in order;
  // else a part for each destination tile.
  const bool one = ImgWorkersCount() <= 1 || a.dst->tileHeight <= 0 || a.dst->tileWidth <= 0;
  const int32_t th = one ? a.dst->height : a.dst->tileHeight;
  const int32_t tw = one ? a.dst->width : a.dst->tileWidth;
  const RectL& d = a.dstRect;
  // Both ends of a rect are inclusive. With tiles 64 high and rows 10..130, `down` is 130 / 64 -
  // 10 / 64 + 1 = 3, and the parts hold rows 10..63, 64..127 and 128..130.
  const int32_t down = d.top / th - d.bottom / th + 1, across = d.x1 / tw - d.x0 / tw + 1;
  const int32_t count = std::max(1, down * across);
  ctx.parts = static_cast<Part*>(FxAlloc(sizeof(Part) * size_t(count)));
  if (!ctx.parts) {
    ImgFree(source.copy);
    return FX_NO_MEMORY;
  }
  int64_t rows = 0;
  for (int32_t r = 0; r < down; ++r) {
    const int32_t bottom = (d.bottom / th + r) * th;
    for (int32_t c = 0; c < across; ++c) {
      const int32_t left = (d.x0 / tw + c) * tw;
      Part& part = ctx.parts[r * across + c];
      part.rows = {std::max(d.bottom, bottom), std::min(d.top, bottom + th - 1)};
      part.columns = {std::max(d.x0, left), std::min(d.x1, left + tw - 1)};
      const Span walked = Sources(part.rows, d.bottom, ctx.largestDy, ctx.height);
      // A source row counts once for each part that walks it, so this total can exceed the height
      // of the source rect.
      rows += std::max(0, walked.high - walked.low + 1);
    }
  }
  result = RunSpans(a.dst, progress, count, rows, ScatterPart, &ctx);
  FxFreeBlock(ctx.parts);
  ImgFree(source.copy);
  return result;
}

int FxScatterRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                 const RectL* area, FxProgress* progress, int32_t blockWidth,
                 int32_t blockHeight, int32_t percent, int32_t background,
                 const ColorRec& colour, uint64_t seed) {
  // Only the rects are tested here because they are dereferenced to build the arguments;
  // FxScatterImage turns away null images.
  if (!dstRect || !srcRect || !area) return FX_DONE;
  const FxScatterArgs args = {dst, *dstRect, src, *srcRect, *area, progress, blockWidth,
                              blockHeight, percent, background, colour, seed};
  return FxScatterImage(&args);
}

// ---- Drip

int FxDripPiece(const FxDripPieceArgs* p) {
  ImageHeader* dst = p->dst;
  const ImageHeader* src = p->src;
  const int32_t bpp = ImgBytesPerPixel(dst->type);
  const int32_t type = dst->type;
  const int32_t width = RectWidth(p->piece);
  const int32_t strength = std::clamp(p->strength, 0, 100);
  const int32_t setting = std::clamp(p->run, -50, 50);
  // The sign of `run` picks which pixels give way: with a positive one a brighter pixel above runs
  // down over a darker one, with a negative one a darker pixel over a brighter one. Its size sets
  // how many pixels take part.
  const int32_t sign = setting < 0 ? -1 : 1;
  const int32_t reach = std::abs(setting);
  const bool masked = p->maskTile != nullptr;
  ImageHeader* dstMask = masked ? dst->mask : nullptr;
  const int32_t mx0 = masked ? dst->maskRect.x0 : 0, my0 = masked ? dst->maskRect.bottom : 0;
  // The source row for the rows that look at themselves; their mask above is each pixel's own
  // source-mask byte, 0 where the source's mask does not reach.
  auto* own = static_cast<uint8_t*>(FxAlloc(size_t(width) * bpp));
  if (!own) return FX_NO_MEMORY;
  FxSourceFetch f;
  FxFetchBegin(&f, src, masked);
  TileRec* above = nullptr;      // the destination tile above, read-locked for the piece
  TileRec* aboveMask = nullptr;  // and the mask tile above
  FxKernelProgress k;
  FxKernelBegin(&k, p->progress, uint32_t(RectHeight(p->piece)));
  int result = FX_DONE;
  const int32_t sx0 = p->piece.x0 + p->dx;
  // Each row reads the finished row y + 1, so the order must stay from the top down. That is how a
  // colour travels over many rows, and going upwards would move it by one row at most.
  for (int32_t y = p->piece.top, done = 1; y >= p->piece.bottom && !result; --y, ++done) {
    const int32_t sy = y + p->dy;
    const uint8_t* up;
    const uint8_t* upMask = nullptr;
    TileRec* t = p->tile;
    uint8_t* row = t->data + int64_t{y - t->rect.bottom} * t->rowBytes +
                   int64_t{p->piece.x0 - t->rect.x0} * bpp;
    uint8_t* rowMask = nullptr;
    if (masked) {
      TileRec* m = p->maskTile;
      rowMask = m->data + int64_t{y - my0 - m->rect.bottom} * m->rowBytes +
                (p->piece.x0 - mx0 - m->rect.x0);
    }
    // The rows with nothing above them look at themselves.
    if (sy >= p->area.top || sy >= src->height - 1 || y + 1 >= dst->height) {
      // Compared with itself a pixel has no difference in luminance, so these rows come out as the
      // plain source and start the drips.
      if (!TileGetRow(own, sx0, sy, width, src)) {
        result = FX_NO_MEMORY;
        break;
      }
      up = own;
    } else {
      // The row above is in the same tile except at the tile's top row, where the tile above is
      // held for reading. The columns are the same in both, so a piece never reads from a
      // neighbouring tile column.
      TileRec* from = t;
      if (y + 1 > t->rect.top) {
        from = TileHoldAt(&above, dst, p->piece.x0, y + 1, TileLockForRead);
        if (!from) {
          result = FX_NO_MEMORY;
          break;
        }
      }
      up = from->data + int64_t{y + 1 - from->rect.bottom} * from->rowBytes +
           int64_t{p->piece.x0 - from->rect.x0} * bpp;
      if (masked) {
        TileRec* m = p->maskTile;
        const int32_t my = y + 1 - my0, mx = p->piece.x0 - mx0;
        if (my > m->rect.top) {
          m = TileHoldAt(&aboveMask, dstMask, mx, my, TileLockForRead);
          if (!m) {
            result = FX_NO_MEMORY;
            break;
          }
        }
        upMask = m->data + int64_t{my - m->rect.bottom} * m->rowBytes + (mx - m->rect.x0);
      }
    }
    for (int32_t i = 0; i < width; ++i) {
      const uint8_t* s = FxFetchPixel(&f, sx0 + i, sy);
      const int m = masked ? FxFetchMask(&f, sx0 + i, sy) : 255;
      if (!s || m < 0) {
        result = FX_NO_MEMORY;
        break;
      }
      const uint8_t* a = up + i * bpp;
      uint8_t* out = row + i * bpp;
      int32_t u = 0;
      // The remainder lies in 0..50, so a reach of 50 lets every pixel take part, 25 lets 26 of
      // the 51 remainders through, and 0 still lets one through.
      const int32_t r = FxDraw15(FxPositionHash(p->seed, sx0 + i, sy), 0);
      if (reach >= r % 51) {
        u = FxPixelLuminance(a, type);
        // A pixel masked out in the source counts as luminance 0, since its colour is not meant to
        // be seen.
        if (!masked || m) u -= FxPixelLuminance(s, type);
        u *= sign;
      }
      uint8_t px[4];
      std::memcpy(px, s, size_t(bpp));
      if (!masked) {
        // Strength is the share of the pixel above: at 30, s = 100 and a = 200 give (100 * 70 +
        // 200 * 30) / 100 = 130. The weights add up to 100, so the result fits a byte.
        if (u > 0)
          for (int32_t c = 0; c < bpp; ++c)
            px[c] = uint8_t((s[c] * (100 - strength) + a[c] * strength) / 100);
        std::memcpy(out, px, size_t(bpp));
        continue;
      }
      // The written mask is not the source's own value: any non-zero byte becomes 255.
      uint8_t outMask = m ? 255 : 0;
      // Only a pixel whose upper neighbour is masked in can receive a drip, so drips start inside
      // the mask and may run out below it.
      if ((upMask ? upMask[i] : m) && u > 0) {
        if (m) {
          for (int32_t c = 0; c < bpp; ++c)
            px[c] = uint8_t((s[c] * (100 - strength) + a[c] * strength) / 100);
        } else {
          // Outside the source's mask there is no colour to blend with, so the one above is taken
          // whole and the strength goes into the mask instead: 40 gives 40 * 255 / 100 = 102. That
          // is non-zero, so the drip can go on in the next row; at strength 0 it ends here.
          std::memcpy(px, a, size_t(bpp));
          outMask = uint8_t(strength * 255 / 100);
        }
      }
      std::memcpy(out, px, size_t(bpp));
      rowMask[i] = outMask;
    }
    if (!result && !FxKernelAt(&k, uint32_t(done))) result = FX_CANCELLED;
  }
  // The single & makes both releases run even if the first fails; && would leave the mask tile
  // held.
  if (!(TileReleaseHeld(&above) & TileReleaseHeld(&aboveMask)) && !result) result = FX_NO_MEMORY;
  FxFreeBlock(own);
  return FxFetchEnd(&f, result);
}

namespace {

// What the jobs of one drip run share. `clip` is in destination coordinates and `area` in source
// ones; dx and dy lead from a destination pixel to its source pixel.
struct DripContext {
  ImageHeader* dst;
  const ImageHeader* src;
  RectL clip;  // the destination rect within the clip
  RectL area;
  int32_t dx;
  int32_t dy;
  bool masked;
  int32_t strength;
  int32_t run;
  uint64_t seed;
  FxProgress* caller;
  Span* columns;
};

// The pieces of one destination tile, the mask tiles under it from the top down.
int DripTile(const DripContext* ctx, TileRec* tile, FxProgress* progress, bool brackets) {
  RectL rect;
  if (!RectIntersect(&rect, &tile->rect, &ctx->clip)) return FX_DONE;
  // The image tile stays locked for writing over all its pieces, while the mask tiles are locked
  // one at a time.
  if (!TileLockForWrite(tile)) return FX_NO_MEMORY;
  FxDripPieceArgs args = {ctx->dst, tile,      rect,          ctx->area, ctx->src,
                          ctx->dx,  ctx->dy,   nullptr,       progress,  ctx->strength,
                          ctx->run, ctx->seed};
  int result = FX_DONE;
  if (!ctx->masked) {
    result = FxDripPiece(&args);
  } else {
    ImageHeader* mask = ctx->dst->mask;
    const RectL& at = ctx->dst->maskRect;
    RectL inMask = rect;
    RectOffset(&inMask, -at.x0, -at.bottom);
    RectL maskWhole;
    RectOfImage(&maskWhole, mask);
    // Pixels of the tile outside the mask's rect belong to no piece and keep what the destination
    // held.
    if (RectIntersect(&inMask, &inMask, &maskWhole)) {
      const int32_t c0 = inMask.x0 / mask->tileWidth, c1 = inMask.x1 / mask->tileWidth;
      const int32_t r0 = inMask.bottom / mask->tileHeight, r1 = inMask.top / mask->tileHeight;
      FxProgressBlock inner;
      if (brackets) FxProgressBegin(&inner, progress, 1, (c1 - c0 + 1) * (r1 - r0 + 1));
      // A piece reads the colours and mask bytes of the row above it, so the mask rows must go
      // from the top down as well.
      for (int32_t r = r1; r >= r0 && !result; --r) {
        for (int32_t c = c0; c <= c1 && !result; ++c) {
          TileRec* m = &mask->tileRows[r][c];
          RectL part = m->rect;
          RectOffset(&part, at.x0, at.bottom);
          if (RectIntersect(&args.piece, &part, &rect)) {
            if (!TileLockForWrite(m)) {
              result = FX_NO_MEMORY;
              break;
            }
            args.maskTile = m;
            result = FxDripPiece(&args);
            // The unlock comes first in the test so that it also runs after a failed or cancelled
            // piece, whose result is kept.
            if (!TileUnlock(m) && !result) result = FX_NO_MEMORY;
          }
          if (!result && brackets && !FxProgressStep(&inner, 1)) result = FX_CANCELLED;
        }
      }
      if (brackets) FxProgressEnd(&inner, progress);
    }
  }
  if (!TileUnlock(tile) && !result) result = FX_NO_MEMORY;
  return result;
}

// The tiles of a span of tile columns, tile rows from the top down, each row left to right.
int DripColumns(const FxJobRun* run, int32_t index, EffectDesc*, FxProgress* progress) {
  const auto* ctx = static_cast<const DripContext*>(run->data);
  ImageHeader* dst = ctx->dst;
  const Span cols = ctx->columns[index];
  const int32_t r0 = ctx->clip.bottom / dst->tileHeight, r1 = ctx->clip.top / dst->tileHeight;
  // The caller hears of every tile while one thread walks them all.
  const bool brackets = progress && progress == ctx->caller;
  FxProgressBlock block;
  if (brackets) FxProgressBegin(&block, progress, 1, (r1 - r0 + 1) * (cols.high - cols.low + 1));
  int result = FX_DONE;
  // The top row of a tile reads the bottom row of the tile above, which must be finished by then.
  for (int32_t r = r1; r >= r0 && !result; --r) {
    for (int32_t c = cols.low; c <= cols.high && !result; ++c) {
      result = DripTile(ctx, &dst->tileRows[r][c], progress, brackets);
      if (!result && brackets && !FxProgressStep(&block, 1)) result = FX_CANCELLED;
    }
  }
  if (brackets) FxProgressEnd(&block, progress);
  return result;
}

}  // namespace

int FxDripRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
              const RectL* area, FxProgress* progress, int32_t strength, int32_t run,
              uint64_t seed) {
  // The jobs index tileRows directly, so a destination without tiles is left as it is.
  if (!dst || !src || !dstRect || !srcRect || !area || !dst->tileRows) return FX_DONE;
  if (progress && !progress->callback) progress = nullptr;
  FxProgressPrepare(progress);
  DripContext ctx = {};
  ctx.dst = dst;
  if (!RectIntersect(&ctx.clip, dstRect, &dst->clipRect)) return FX_DONE;
  ctx.masked = FxBothMasked(dst, src);
  ctx.area = *area;
  // Unmasked, only the image's top row looks at itself.
  if (!ctx.masked) ctx.area.top = src->height - 1;
  // With srcRect->x0 = 10 and dstRect->x0 = 40, dx is -30: destination column 45 reads source
  // column 15.
  ctx.dx = srcRect->x0 - dstRect->x0;
  ctx.dy = srcRect->bottom - dstRect->bottom;
  // Strength and run are passed on as given; FxDripPiece clamps them to 0..100 and -50..50.
  ctx.strength = strength;
  ctx.run = run;
  ctx.seed = seed;
  ctx.caller = progress;
  Source source;
  if (!TakeSource(dst, src, &source)) return FX_NO_MEMORY;
  ctx.src = source.image;
  const int32_t c0 = ctx.clip.x0 / dst->tileWidth, c1 = ctx.clip.x1 / dst->tileWidth;
  // One thread walks every column; more take a column of tiles each.
  const int32_t count = ImgWorkersCount() > 1 ? c1 - c0 + 1 : 1;
  ctx.columns = static_cast<Span*>(FxAlloc(sizeof(Span) * size_t(count)));
  // Stands as the result if the spans cannot be allocated, so that this path too reaches the
  // ImgFree below.
  int result = FX_NO_MEMORY;
  if (ctx.columns) {
    // A pixel depends only on the source and on the column above it, so tile columns can run at
    // the same time, but tile rows cannot.
    for (int32_t i = 0; i < count; ++i) ctx.columns[i] = count > 1 ? Span{c0 + i, c0 + i} : Span{c0, c1};
    const int64_t rows = int64_t{RectHeight(ctx.clip)} * (c1 - c0 + 1);
    result = RunSpans(dst, progress, count, rows, DripColumns, &ctx);
    FxFreeBlock(ctx.columns);
  }
  ImgFree(source.copy);
  return result;
}
