#include "effects/engine/area_walk.h"

#include <algorithm>
#include <functional>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define FX_SAMPLE_X86 1
#endif

#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_run.h"
#include "raster/cache/write_ready.h"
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
  // New tiles whose pages hold old bytes until their jobs zero them, in address order, and the
  // rect the walk writes.
  std::vector<TileRec*> unzeroed;
  RectL written;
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
  if (std::binary_search(ctx->unzeroed.begin(), ctx->unzeroed.end(), tile, std::less<>())) {
    ImgZeroUnwritten(tile, ctx->written, ctx->dst->bitsPerPixel);
  }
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
  // Unmasked, a kernel writes every pixel of its piece: new tiles wholly inside the rect keep
  // their pages' old bytes until it does, the others until their jobs zero them, and all read
  // zero again when the walk stops short.
  std::vector<TileRec*> unset;
  if (RectIntersect(&ctx.written, dstRect, &dst->clipRect)) {
    ImgReadyTilesForWrite(dst, ctx.written, ctx.masked ? nullptr : &unset,
                          ctx.masked ? nullptr : &ctx.unzeroed);
    std::sort(ctx.unzeroed.begin(), ctx.unzeroed.end(), std::less<>());
  }
  int result = FX_NO_MEMORY;
  if (FxListBlocks(dst, dstRect, ctx.masked, &ctx.list)) {
    result = WalkBlocks(&ctx, desc, progress);
    FxFreeBlocks(&ctx.list);
  }
  if (result != FX_DONE && !ImgZeroTiles(unset)) result = FX_NO_MEMORY;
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

// The tile last read, as a sampled run keeps it: the positions (inside the area) whose pixel and
// neighbours right and up lie in it, and where its pixels are.
struct HeldTile {
  RectL at = {1, -1, 0, 0};
  const uint8_t* data = nullptr;
  int64_t rowBytes = 0;
  int32_t left = 0, bottom = 0;
  // The position whose neighbour up and right is the tile's last pixel.
  int32_t lastX = 0, lastY = 0;
};

#if FX_SAMPLE_X86

// Lanes where a < b.
__attribute__((target("avx2"))) inline __m256i Below(__m256i a, __m256i b) {
  return _mm256_cmpgt_epi32(b, a);
}

// The byte `shift` bits up in each lane.
__attribute__((target("avx2"))) inline __m256i Channel(__m256i v, __m128i shift) {
  return _mm256_and_si256(_mm256_srl_epi32(v, shift), _mm256_set1_epi32(0xFF));
}

// Samples eight three-byte pixels of a run, all with their neighbours in the held tile and
// fractions 0..1000, in the integers of the one-pixel form: false, with nothing written, when
// one of them is not such a pixel. Each neighbour is read as a four-byte word, whose last byte
// lies in the tile except past its last pixel, which the position at (lastX, lastY) alone
// would reach.
__attribute__((target("avx2"))) bool SampleEightRgb(const HeldTile& h, const FxMappedRun& run,
                                                    int32_t i, uint8_t* out) {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run.x + i));
  const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run.y + i));
  const __m256i fx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run.fx + i));
  const __m256i fy = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run.fy + i));
  const __m256i zero = _mm256_setzero_si256(), thousand = _mm256_set1_epi32(1000);
  __m256i off = _mm256_or_si256(Below(x, _mm256_set1_epi32(h.at.x0)),
                                Below(_mm256_set1_epi32(h.at.x1), x));
  off = _mm256_or_si256(off, Below(y, _mm256_set1_epi32(h.at.bottom)));
  off = _mm256_or_si256(off, Below(_mm256_set1_epi32(h.at.top), y));
  off = _mm256_or_si256(off, _mm256_or_si256(Below(fx, zero), Below(thousand, fx)));
  off = _mm256_or_si256(off, _mm256_or_si256(Below(fy, zero), Below(thousand, fy)));
  off = _mm256_or_si256(off, _mm256_and_si256(_mm256_cmpeq_epi32(x, _mm256_set1_epi32(h.lastX)),
                                              _mm256_cmpeq_epi32(y, _mm256_set1_epi32(h.lastY))));
  if (!_mm256_testz_si256(off, off)) return false;
  const __m256i rowBytes = _mm256_set1_epi32(int32_t(h.rowBytes));
  const __m256i at = _mm256_add_epi32(
      _mm256_mullo_epi32(_mm256_sub_epi32(y, _mm256_set1_epi32(h.bottom)), rowBytes),
      _mm256_mullo_epi32(_mm256_sub_epi32(x, _mm256_set1_epi32(h.left)), _mm256_set1_epi32(3)));
  const auto* base = reinterpret_cast<const int*>(h.data);
  const __m256i p00 = _mm256_i32gather_epi32(base, at, 1);
  const __m256i p10 = _mm256_i32gather_epi32(base, _mm256_add_epi32(at, _mm256_set1_epi32(3)), 1);
  const __m256i up = _mm256_add_epi32(at, rowBytes);
  const __m256i p01 = _mm256_i32gather_epi32(base, up, 1);
  const __m256i p11 = _mm256_i32gather_epi32(base, _mm256_add_epi32(up, _mm256_set1_epi32(3)), 1);
  const __m256i w11 = _mm256_mullo_epi32(fx, fy);
  const __m256i w10 = _mm256_sub_epi32(_mm256_mullo_epi32(fx, thousand), w11);
  const __m256i w01 = _mm256_sub_epi32(_mm256_mullo_epi32(fy, thousand), w11);
  const __m256i w00 = _mm256_sub_epi32(
      _mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi32(1000000), w10), w01), w11);
  // v / 1000000 for v below 2^32 as (v * 1125899907) >> 50, on the even and the odd lanes.
  const __m256i magic = _mm256_set1_epi32(1125899907);
  __m256i words = zero;
  for (int32_t c = 0; c < 3; ++c) {
    const __m128i shift = _mm_cvtsi32_si128(8 * c);
    const __m256i sum = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(Channel(p00, shift), w00),
                         _mm256_mullo_epi32(Channel(p10, shift), w10)),
        _mm256_add_epi32(_mm256_mullo_epi32(Channel(p01, shift), w01),
                         _mm256_mullo_epi32(Channel(p11, shift), w11)));
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(sum, magic), 50);
    const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(sum, 32), magic), 50);
    const __m256i q = _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
    words = _mm256_or_si256(words, _mm256_sll_epi32(q, shift));
  }
  // The three bytes of each word, four words a lane: twelve bytes a lane.
  const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i packed = _mm256_shuffle_epi8(words, pack);
  alignas(32) uint8_t bytes[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), packed);
  std::memcpy(out, bytes, 12);
  std::memcpy(out + 12, bytes + 16, 12);
  return true;
}

// Sixteen pixels as SampleEightRgb samples eight. Each row's pair of neighbours is read as one
// eight-byte word, which passes the pair by two bytes: those too lie in the tile except past
// its last pixel. A channel's two bytes go to the halves of a lane, weighed across in one
// step, then the rows up. (GCC 12 takes the undefined sources inside the intrinsics for
// uninitialised reads.)
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) bool SampleSixteenRgb(
    const HeldTile& h, const FxMappedRun& run, int32_t i, uint8_t* out) {
  const __m512i x = _mm512_loadu_si512(run.x + i), y = _mm512_loadu_si512(run.y + i);
  const __m512i fx = _mm512_loadu_si512(run.fx + i), fy = _mm512_loadu_si512(run.fy + i);
  const __m512i thousand = _mm512_set1_epi32(1000);
  __mmask16 off = _mm512_cmplt_epi32_mask(x, _mm512_set1_epi32(h.at.x0)) |
                  _mm512_cmpgt_epi32_mask(x, _mm512_set1_epi32(h.at.x1)) |
                  _mm512_cmplt_epi32_mask(y, _mm512_set1_epi32(h.at.bottom)) |
                  _mm512_cmpgt_epi32_mask(y, _mm512_set1_epi32(h.at.top)) |
                  _mm512_cmpgt_epu32_mask(fx, thousand) | _mm512_cmpgt_epu32_mask(fy, thousand);
  off |= _mm512_cmpeq_epi32_mask(x, _mm512_set1_epi32(h.lastX)) &
         _mm512_cmpeq_epi32_mask(y, _mm512_set1_epi32(h.lastY));
  if (off) return false;
  const __m512i rowBytes = _mm512_set1_epi32(int32_t(h.rowBytes));
  const __m512i at = _mm512_add_epi32(
      _mm512_mullo_epi32(_mm512_sub_epi32(y, _mm512_set1_epi32(h.bottom)), rowBytes),
      _mm512_mullo_epi32(_mm512_sub_epi32(x, _mm512_set1_epi32(h.left)), _mm512_set1_epi32(3)));
  const __m512i up = _mm512_add_epi32(at, rowBytes);
  const auto* base = reinterpret_cast<const long long*>(h.data);
  const __m512i low0 = _mm512_i32gather_epi64(_mm512_castsi512_si256(at), base, 1);
  const __m512i low1 = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(at, 1), base, 1);
  const __m512i up0 = _mm512_i32gather_epi64(_mm512_castsi512_si256(up), base, 1);
  const __m512i up1 = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(up, 1), base, 1);
  // The weights across, 1000 - fx and fx, in the halves of a lane.
  const __m512i across =
      _mm512_or_si512(_mm512_sub_epi32(thousand, fx), _mm512_slli_epi32(fx, 16));
  const __m512i below = _mm512_sub_epi32(thousand, fy);
  const __m512i magic = _mm512_set1_epi32(1125899907);
  // Pixel k's word is at byte 8k of a pair of gathers: lane k takes the first channel's byte
  // and the one three on, zeros above each; one more for each next channel.
  __m512i pick = _mm512_set_epi32(0x7B0078, 0x730070, 0x6B0068, 0x630060, 0x5B0058, 0x530050,
                                  0x4B0048, 0x430040, 0x3B0038, 0x330030, 0x2B0028, 0x230020,
                                  0x1B0018, 0x130010, 0x0B0008, 0x030000);
  const __mmask64 halves = 0x5555555555555555ull;
  __m512i words = _mm512_setzero_si512();
  for (int32_t c = 0; c < 3; ++c) {
    const __m512i lower =
        _mm512_madd_epi16(_mm512_maskz_permutex2var_epi8(halves, low0, pick, low1), across);
    const __m512i upper =
        _mm512_madd_epi16(_mm512_maskz_permutex2var_epi8(halves, up0, pick, up1), across);
    const __m512i sum =
        _mm512_add_epi32(_mm512_mullo_epi32(lower, below), _mm512_mullo_epi32(upper, fy));
    // sum / 1000000 as in SampleEightRgb.
    const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(sum, magic), 50);
    const __m512i odd =
        _mm512_srli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(sum, 32), magic), 50);
    const __m512i q = _mm512_or_si512(even, _mm512_slli_epi64(odd, 32));
    words = _mm512_or_si512(words, _mm512_sll_epi32(q, _mm_cvtsi32_si128(8 * c)));
    pick = _mm512_add_epi8(pick, _mm512_set1_epi8(1));
  }
  // The three bytes of each word, one after another.
  const __m512i pack = _mm512_set_epi32(0, 0, 0, 0, 0x3E3D3C3A, 0x39383635, 0x34323130,
                                        0x2E2D2C2A, 0x29282625, 0x24222120, 0x1E1D1C1A,
                                        0x19181615, 0x14121110, 0x0E0D0C0A, 0x09080605,
                                        0x04020100);
  _mm512_mask_storeu_epi8(out, (1ull << 48) - 1, _mm512_permutexvar_epi8(pack, words));
  return true;
}
#pragma GCC diagnostic pop

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
bool HasAvx512() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}

#else

bool SampleEightRgb(const HeldTile&, const FxMappedRun&, int32_t, uint8_t*) { return false; }
bool SampleSixteenRgb(const HeldTile&, const FxMappedRun&, int32_t, uint8_t*) { return false; }
bool HasAvx2() { return false; }
bool HasAvx512() { return false; }

#endif

template <int32_t BPP>
int SampledRun(FxSourceFetch* f, const RectL& area, bool dropHeld, const FxMappedRun& run,
               int32_t n, uint8_t* out, FxSampleLevel widest) {
  const int32_t bpp = BPP ? BPP : f->bpp;
  // The tile last read, as locals: the bytes written cannot reach them. A pixel is sampled
  // here when it and its neighbours right and up lie in that tile, it is inside the area and
  // its fractions are 0..1000; every other goes through FxPutSampled.
  HeldTile h;
  auto take = [&](const TileRec* t) {
    if (!t) return;
    h.at = {std::max(t->rect.x0, area.x0), std::min(t->rect.top - 1, area.top),
            std::min(t->rect.x1 - 1, area.x1), std::max(t->rect.bottom, area.bottom)};
    h.data = t->data;
    h.rowBytes = t->rowBytes;
    h.left = t->rect.x0;
    h.bottom = t->rect.bottom;
    h.lastX = t->rect.x1 - 1;
    h.lastY = t->rect.top - 1;
  };
  take(f->held.last);
  static const bool avx2 = HasAvx2(), avx512 = HasAvx512();
  const bool eight = BPP == 3 && avx2 && widest >= FX_SAMPLE_AVX2,
             sixteen = BPP == 3 && avx512 && widest >= FX_SAMPLE_AVX512;
  for (int32_t i = 0; i < n; ++i, out += bpp) {
    if (sixteen && i + 16 <= n && SampleSixteenRgb(h, run, i, out)) {
      i += 15;
      out += 15 * bpp;
      continue;
    }
    if (eight && i + 8 <= n && SampleEightRgb(h, run, i, out)) {
      i += 7;
      out += 7 * bpp;
      continue;
    }
    const int32_t x = run.x[i], y = run.y[i], fx = run.fx[i], fy = run.fy[i];
    if (x < h.at.x0 || x > h.at.x1 || y < h.at.bottom || y > h.at.top || uint32_t(fx) > 1000 ||
        uint32_t(fy) > 1000) {
      if (const int r = FxPutSampled(f, area, true, dropHeld, x, y, fx, fy, out)) return r;
      take(f->held.last);
      continue;
    }
    const uint8_t* p = h.data + int64_t{y - h.bottom} * h.rowBytes + int64_t{x - h.left} * bpp;
    if (!(fx | fy)) {
      FxCopyPixel(out, p, bpp);
      continue;
    }
    // The weights of the four pixels, out of 1000000 together.
    const uint32_t w11 = uint32_t(fx * fy), w10 = uint32_t(fx * 1000) - w11,
                   w01 = uint32_t(fy * 1000) - w11;
    const uint32_t w00 = 1000000 - w10 - w01 - w11;
    const uint8_t* u = p + h.rowBytes;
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
                    int32_t n, uint8_t* out, FxSampleLevel widest) {
  switch (f->bpp) {
    case 1: return SampledRun<1>(f, area, dropHeld, run, n, out, widest);
    case 3: return SampledRun<3>(f, area, dropHeld, run, n, out, widest);
    case 4: return SampledRun<4>(f, area, dropHeld, run, n, out, widest);
    default: return SampledRun<0>(f, area, dropHeld, run, n, out, widest);
  }
}
