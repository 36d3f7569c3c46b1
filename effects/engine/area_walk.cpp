#include "effects/engine/area_walk.h"

#include <algorithm>

#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_run.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"

namespace {

// The pieces of one destination tile are one job: blocks first[i] .. first[i + 1] - 1.
struct WalkContext {
  ImageHeader* dst;
  const ImageHeader* src;
  RectL area;
  int32_t dx;  // source minus destination
  int32_t dy;
  bool relative;
  bool masked;
  FxPieceKernel kernel;
  const void* params;
  FxProgress* caller;
  FxBlockList list;
  int32_t* first;
};

int RunPiece(const WalkContext* ctx, const FxBlock& block, FxProgress* progress) {
  const int32_t bpp = ImgBytesPerPixel(ctx->dst->type);
  FxPieceArgs args;
  args.dst = FxTilePixel(block.tile, block.area.x0, block.area.bottom, bpp);
  args.width = RectWidth(block.area);
  args.height = RectHeight(block.area);
  args.dstStride = block.tile->rowBytes;
  args.type = ctx->dst->type;
  args.area = ctx->area;
  args.src = ctx->src;
  args.x = block.area.x0 + ctx->dx - (ctx->relative ? ctx->area.x0 : 0);
  args.y = block.area.bottom + ctx->dy - (ctx->relative ? ctx->area.bottom : 0);
  args.mask = nullptr;
  args.maskStride = 0;
  args.progress = progress;
  if (!block.maskTile) return ctx->kernel(&args, ctx->params);
  if (!TileLockForWrite(block.maskTile)) return FX_NO_MEMORY;
  const RectL& at = ctx->dst->maskRect;
  args.mask = FxTilePixel(block.maskTile, block.area.x0 - at.x0, block.area.bottom - at.bottom, 1);
  args.maskStride = block.maskTile->rowBytes;
  int result = ctx->kernel(&args, ctx->params);
  if (!TileUnlock(block.maskTile) && !result) result = FX_NO_MEMORY;
  return result;
}

int TileJob(const FxJobRun* run, int32_t index, EffectDesc*, FxProgress* progress) {
  const auto* ctx = static_cast<const WalkContext*>(run->data);
  const int32_t begin = ctx->first[index], end = ctx->first[index + 1];
  TileRec* tile = ctx->list.blocks[begin].tile;
  if (!TileLockForWrite(tile)) return FX_NO_MEMORY;
  // The mask tiles of a tile have a bracket of their own while the caller hears of each step;
  // on other threads the kernels' rows are counted into the run.
  const bool nested = ctx->masked && progress && progress == ctx->caller;
  FxProgressBlock inner;
  if (nested) FxProgressBegin(&inner, progress, 1, end - begin);
  int result = FX_DONE;
  for (int32_t b = begin; b < end && !result; ++b) {
    result = RunPiece(ctx, ctx->list.blocks[b], progress);
    if (!result && nested && !FxProgressStep(&inner, 1)) result = FX_CANCELLED;
  }
  if (nested) FxProgressEnd(&inner, progress);
  if (!TileUnlock(tile) && !result) result = FX_NO_MEMORY;
  return result;
}

int WalkBlocks(WalkContext* ctx, EffectDesc* desc, FxProgress* progress) {
  const FxBlockList& list = ctx->list;
  ctx->first = static_cast<int32_t*>(FxAlloc(sizeof(int32_t) * size_t(list.count + 1)));
  if (!ctx->first) return FX_NO_MEMORY;
  int32_t jobs = 0;
  int64_t rows = 0;
  for (int32_t b = 0; b < list.count; ++b) {
    if (!b || list.blocks[b].tile != list.blocks[b - 1].tile) ctx->first[jobs++] = b;
    rows += RectHeight(list.blocks[b].area);
  }
  ctx->first[jobs] = list.count;
  FxJobRun run = {desc, progress, jobs, rows, TileJob, nullptr, ctx};
  const int result = FxRunJobs(&run);
  FxFreeBlock(ctx->first);
  return result;
}

}  // namespace

int FxPieceWalk(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* area, FxProgress* progress, bool relative, FxPieceKernel kernel,
                const void* params) {
  if (!dst || !src || !dstRect || !srcRect || !area) return FX_DONE;
  if (progress && !progress->callback) progress = nullptr;
  FxProgressPrepare(progress);
  WalkContext ctx = {};
  ctx.dst = dst;
  ctx.area = *area;
  ctx.dx = srcRect->x0 - dstRect->x0;
  ctx.dy = srcRect->bottom - dstRect->bottom;
  ctx.relative = relative;
  ctx.masked = FxBothMasked(dst, src);
  ctx.kernel = kernel;
  ctx.params = params;
  ctx.caller = progress;
  EffectDesc* desc = FxCreate(0, dst->type);
  if (!desc) return FX_NO_MEMORY;
  // Pieces read only the source, so that no piece sees what another wrote.
  ImageHeader* copy = nullptr;
  if (dst == src && !(copy = ImgDuplicate(src))) {
    FxFree(desc);
    return FX_NO_MEMORY;
  }
  ctx.src = copy ? copy : src;
  int result = FX_NO_MEMORY;
  if (FxListBlocks(dst, dstRect, ctx.masked, &ctx.list)) {
    result = WalkBlocks(&ctx, desc, progress);
    FxFreeBlocks(&ctx.list);
  }
  ImgFree(copy);
  FxFree(desc);
  return result;
}

void FxFetchBegin(FxSourceFetch* fetch, const ImageHeader* src, bool masked) {
  *fetch = {};
  fetch->image = src;
  fetch->bpp = ImgBytesPerPixel(src->type);
  if (masked && src->mask) {
    fetch->mask = src->mask;
    fetch->maskX = src->maskRect.x0;
    fetch->maskY = src->maskRect.bottom;
  }
}

namespace {

bool ReleaseAll(FxHeldTiles* held) {
  bool released = true;
  for (TileRec*& t : held->tiles) {
    if (t && !TileUnlock(t)) released = false;
    t = nullptr;
  }
  held->last = nullptr;
  return released;
}

}  // namespace

TileRec* FxHoldTile(FxHeldTiles* held, const ImageHeader* image, int32_t x, int32_t y) {
  for (TileRec* t : held->tiles) {
    if (t && FxTileHolds(t, x, y)) return held->last = t;
  }
  TileRec* tile = ImgTileAt(image, x, y);
  if (!tile) return nullptr;
  TileRec*& slot = held->tiles[held->next];
  if (slot && !TileUnlock(slot)) {
    slot = nullptr;
    return nullptr;
  }
  slot = nullptr;
  if (held->last && !FxTileHolds(held->last, x, y)) held->last = nullptr;
  if (!TileLockForRead(tile)) return nullptr;
  slot = tile;
  held->next = (held->next + 1) % FX_FETCH_HELD;
  return held->last = tile;
}

int FxFetchEnd(FxSourceFetch* fetch, int result) {
  const bool pixels = ReleaseAll(&fetch->held);
  const bool mask = ReleaseAll(&fetch->heldMask);
  return (pixels && mask) || result ? result : FX_NO_MEMORY;
}

int FxFetchMask(FxSourceFetch* f, int32_t x, int32_t y) {
  const ImageHeader* mask = f->mask;
  if (!mask) return 0;
  x -= f->maskX;
  y -= f->maskY;
  if (x < 0 || y < 0 || x >= mask->width || y >= mask->height) return 0;
  TileRec* t = f->heldMask.last;
  if (!t || !FxTileHolds(t, x, y)) {
    t = FxHoldTile(&f->heldMask, mask, x, y);
    if (!t) return -1;
  }
  return *FxTilePixel(t, x, y, 1);
}

namespace {

template <int BPP>
void Blend(const uint8_t* p, const uint8_t* r, const uint8_t* u, const uint8_t* ur, int64_t fx,
           int64_t fy, uint8_t* out, int32_t bpp) {
  const int32_t n = BPP ? BPP : bpp;
  // Fractions within 0..1000 keep every sum inside 32 bits.
  if (fx >= 0 && fx <= 1000 && fy >= 0 && fy <= 1000) {
    const int32_t wx = 1000 - int32_t(fx), wy = 1000 - int32_t(fy), ix = int32_t(fx),
                  iy = int32_t(fy);
    for (int32_t c = 0; c < n; ++c) {
      const int32_t v = ((p[c] * wy + u[c] * iy) * wx + (r[c] * wy + ur[c] * iy) * ix) / 1000000;
      out[c] = uint8_t(v > 255 ? 255 : v);
    }
    return;
  }
  const int64_t wx = 1000 - fx, wy = 1000 - fy;
  for (int32_t c = 0; c < n; ++c) {
    const int64_t v = ((p[c] * wy + u[c] * fy) * wx + (r[c] * wy + ur[c] * fy) * fx) / 1000000;
    out[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

void BlendAny(const uint8_t* p, const uint8_t* r, const uint8_t* u, const uint8_t* ur,
              int32_t fx, int32_t fy, uint8_t* out, int32_t bpp) {
  switch (bpp) {
    case 1: return Blend<1>(p, r, u, ur, fx, fy, out, bpp);
    case 3: return Blend<3>(p, r, u, ur, fx, fy, out, bpp);
    case 4: return Blend<4>(p, r, u, ur, fx, fy, out, bpp);
    default: return Blend<0>(p, r, u, ur, fx, fy, out, bpp);
  }
}

}  // namespace

bool FxSampleFourAt(FxSourceFetch* f, int32_t x, int32_t y, int32_t fx, int32_t fy,
                    uint8_t* out) {
  const int32_t bpp = f->bpp;
  TileRec* t = FxFetchTile(f, x, y);
  if (!t) return false;
  uint8_t p[4], right[4], up[4], upRight[4];
  FxCopyPixel(p, FxTilePixel(t, x, y, bpp), bpp);
  const RectL in = t->rect;
  const bool lastColumn = x >= f->image->width - 1;
  const bool lastRow = y >= f->image->height - 1;
  // A neighbour in the tile is read there, one in another tile through the fetch, which keeps
  // that tile too (and may let this one go).
  auto read = [&](int32_t nx, int32_t ny, uint8_t* into) {
    if (nx <= in.x1 && ny <= in.top && t) {
      FxCopyPixel(into, FxTilePixel(t, nx, ny, bpp), bpp);
      return true;
    }
    t = nullptr;
    const uint8_t* s = FxFetchPixel(f, nx, ny);
    if (!s) return false;
    FxCopyPixel(into, s, bpp);
    return true;
  };
  if (lastColumn) {
    FxCopyPixel(right, p, bpp);
  } else if (!read(x + 1, y, right)) {
    return false;
  }
  if (lastRow) {
    FxCopyPixel(up, p, bpp);
    FxCopyPixel(upRight, right, bpp);
  } else {
    if (!read(x, y + 1, up)) return false;
    if (lastColumn) {
      FxCopyPixel(upRight, up, bpp);
    } else if (!read(x + 1, y + 1, upRight)) {
      return false;
    }
  }
  BlendAny(p, right, up, upRight, fx, fy, out, bpp);
  return true;
}

int FxCopyRun(FxSourceFetch* f, int32_t x, int32_t y, int32_t count, uint8_t* out,
              uint8_t* outMask) {
  const int32_t bpp = f->bpp;
  for (int32_t done = 0; done < count;) {
    TileRec* t = FxFetchTile(f, x + done, y);
    if (!t) return FX_NO_MEMORY;
    const int32_t n = std::min(count - done, t->rect.x1 - (x + done) + 1);
    std::memcpy(out + int64_t{done} * bpp, FxTilePixel(t, x + done, y, bpp), size_t(n) * bpp);
    done += n;
  }
  if (!outMask) return FX_DONE;
  const ImageHeader* mask = f->mask;
  const int32_t mx = x - f->maskX, my = y - f->maskY;
  for (int32_t done = 0; done < count;) {
    const int32_t at = mx + done;
    if (!mask || my < 0 || my >= mask->height || at < 0 || at >= mask->width) {
      // Off the mask: 0 up to where the mask begins, or to the end.
      const int32_t n = mask && my >= 0 && my < mask->height && at < 0
                            ? std::min(count - done, -at)
                            : count - done;
      std::memset(outMask + done, 0, size_t(n));
      done += n;
      continue;
    }
    TileRec* t = FxHoldTile(&f->heldMask, mask, at, my);
    if (!t) return FX_NO_MEMORY;
    const int32_t n = std::min(count - done, t->rect.x1 - at + 1);
    std::memcpy(outMask + done, FxTilePixel(t, at, my, 1), size_t(n));
    done += n;
  }
  return FX_DONE;
}

namespace {

// n fill pixels, or masked n zero pixels with mask 0.
void FillRun(uint8_t* out, uint8_t* outMask, int32_t n, const uint8_t* fill, int32_t bpp) {
  for (int32_t i = 0; i < n; ++i) {
    if (outMask || !fill)
      std::memset(out + i * bpp, 0, size_t(bpp));
    else
      FxCopyPixel(out + i * bpp, fill, bpp);
  }
  if (outMask) std::memset(outMask, 0, size_t(n));
}

}  // namespace

int FxShiftedRow(FxSourceFetch* f, const RectL& area, int32_t sy, int32_t x, int32_t count,
                 int32_t shift, int32_t edge, const uint8_t* fill, uint8_t* out,
                 uint8_t* outMask) {
  const int32_t bpp = f->bpp, w = RectWidth(area);
  for (int32_t done = 0; done < count;) {
    const int32_t sx = area.x0 + x + done + shift;
    const int32_t left = count - done;
    uint8_t* o = out + int64_t{done} * bpp;
    uint8_t* m = outMask ? outMask + done : nullptr;
    // The pixels up to the next edge of the area, as their positions run.
    int32_t n;
    if (sx >= area.x0 && sx <= area.x1) {
      n = std::min(left, area.x1 - sx + 1);
      if (const int r = FxCopyRun(f, sx, sy, n, o, m)) return r;
    } else {
      n = sx < area.x0 ? std::min(left, area.x0 - sx) : left;
      if (edge == FX_EDGE_WRAP) {
        const int32_t wrapped = FxWrapInto(sx, area.x0, w);
        n = std::min(n, area.x1 - wrapped + 1);
        if (const int r = FxCopyRun(f, wrapped, sy, n, o, m)) return r;
      } else if (edge == FX_EDGE_HOLD) {
        const int32_t held = sx < area.x0 ? area.x0 : area.x1;
        if (const int r = FxCopyRun(f, held, sy, 1, o, m)) return r;
        for (int32_t i = 1; i < n; ++i) {
          FxCopyPixel(o + i * bpp, o, bpp);
          if (m) m[i] = m[0];
        }
      } else {
        FillRun(o, m, n, fill, bpp);
      }
    }
    done += n;
  }
  return FX_DONE;
}

int FxEdgeRow(const FxPieceArgs* p, FxSourceFetch* f, int32_t sy, int32_t shift, int32_t edge,
              const uint8_t* fill, uint8_t* out, uint8_t* outMask) {
  const RectL& a = p->area;
  if (sy < a.bottom || sy > a.top) {
    if (edge == FX_EDGE_WRAP) {
      sy = FxWrapInto(sy, a.bottom, RectHeight(a));
    } else if (edge == FX_EDGE_HOLD) {
      sy = sy < a.bottom ? a.bottom : a.top;
    } else {
      FillRun(out, outMask, p->width, fill, f->bpp);
      return FX_DONE;
    }
  }
  return FxShiftedRow(f, a, sy, p->x, p->width, shift, edge, fill, out, outMask);
}

namespace {

template <int32_t BPP>
int SampledRun(FxSourceFetch* f, const RectL& area, bool dropHeld, const FxMappedRun& run,
               int32_t n, uint8_t* out) {
  const int32_t bpp = BPP ? BPP : f->bpp;
  // The tile last read, as locals: the bytes written cannot reach them. A pixel is sampled
  // here when it and its neighbours right and up lie in that tile, it is inside the area and
  // its fractions are 0..1000; every other goes through FxPutSampled.
  RectL held = {1, -1, 0, 0};
  const uint8_t* data = nullptr;
  int64_t rowBytes = 0;
  int32_t left = 0, bottom = 0;
  auto take = [&](const TileRec* t) {
    if (!t) return;
    held = {std::max(t->rect.x0, area.x0), std::min(t->rect.top - 1, area.top),
            std::min(t->rect.x1 - 1, area.x1), std::max(t->rect.bottom, area.bottom)};
    data = t->data;
    rowBytes = t->rowBytes;
    left = t->rect.x0;
    bottom = t->rect.bottom;
  };
  take(f->held.last);
  for (int32_t i = 0; i < n; ++i, out += bpp) {
    const int32_t x = run.x[i], y = run.y[i], fx = run.fx[i], fy = run.fy[i];
    if (x < held.x0 || x > held.x1 || y < held.bottom || y > held.top || uint32_t(fx) > 1000 ||
        uint32_t(fy) > 1000) {
      if (const int r = FxPutSampled(f, area, true, dropHeld, x, y, fx, fy, out)) return r;
      take(f->held.last);
      continue;
    }
    const uint8_t* p = data + int64_t{y - bottom} * rowBytes + int64_t{x - left} * bpp;
    if (!(fx | fy)) {
      FxCopyPixel(out, p, bpp);
      continue;
    }
    // The weights of the four pixels, out of 1000000 together.
    const uint32_t w11 = uint32_t(fx * fy), w10 = uint32_t(fx * 1000) - w11,
                   w01 = uint32_t(fy * 1000) - w11;
    const uint32_t w00 = 1000000 - w10 - w01 - w11;
    const uint8_t* u = p + rowBytes;
    if constexpr (BPP == 3) {
      // The first two channels side by side in one word, 32 bits apart: no sum reaches 2^28.
      auto pair = [](const uint8_t* q) { return uint64_t{q[0]} | uint64_t{q[1]} << 32; };
      const uint64_t s = pair(p) * w00 + pair(p + 3) * w10 + pair(u) * w01 + pair(u + 3) * w11;
      out[0] = uint8_t(uint32_t(s) / 1000000);
      out[1] = uint8_t(uint32_t(s >> 32) / 1000000);
      out[2] = uint8_t((p[2] * w00 + p[5] * w10 + u[2] * w01 + u[5] * w11) / 1000000);
      continue;
    }
    for (int32_t c = 0; c < bpp; ++c)
      out[c] = uint8_t((p[c] * w00 + p[bpp + c] * w10 + u[c] * w01 + u[bpp + c] * w11) / 1000000);
  }
  return FX_DONE;
}

}  // namespace

int FxPutSampledRun(FxSourceFetch* f, const RectL& area, bool dropHeld, const FxMappedRun& run,
                    int32_t n, uint8_t* out) {
  switch (f->bpp) {
    case 1: return SampledRun<1>(f, area, dropHeld, run, n, out);
    case 3: return SampledRun<3>(f, area, dropHeld, run, n, out);
    case 4: return SampledRun<4>(f, area, dropHeld, run, n, out);
    default: return SampledRun<0>(f, area, dropHeld, run, n, out);
  }
}
