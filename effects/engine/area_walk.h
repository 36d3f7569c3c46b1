// The walk of the masked-area distortions: their run functions hand each destination tile (and,
// when both images carry masks, each tile of the destination's mask inside it) as a piece to a
// kernel on the worker pool; the kernels read the source pixel by pixel through a fetch that
// keeps one source tile and one source-mask tile read-locked, and write by the mask rules. All
// that a walk or a fetch locks is unlocked before it returns.
#pragma once
#include <cstdint>
#include <cstring>

#include "effects/engine/effect_desc.h"
#include "effects/engine/fx_progress.h"
#include "raster/cache/tile.h"
#include "raster/image_rec.h"

// One piece: the destination bytes at its left, bottom pixel, its size, and where its first
// pixel lies in source coordinates (less the area's left and bottom for the kernels that take
// positions relative to the area). Unmasked, `mask` is null.
struct FxPieceArgs {
  uint8_t* dst;
  int32_t width;
  int32_t height;
  int32_t dstStride;
  int32_t type;
  RectL area;
  const ImageHeader* src;
  int32_t x;
  int32_t y;
  uint8_t* mask;
  int32_t maskStride;
  FxProgress* progress;
};

// A kernel: engine result (0, 1 when the progress asked to stop, -108).
using FxPieceKernel = int (*)(const FxPieceArgs* piece, const void* params);

// Walks the destination rect's pieces and calls the kernel for each, with positions relative to
// the area's left and bottom when `relative`. A run of an image onto itself reads a duplicate.
// The tiles written are readied in bulk first; unmasked, where every kernel writes each pixel of
// its piece, new tiles inside the rect are left unzeroed for them, and zeroed when the walk
// stops short.
// 0, 1 when stopped, -108 when the walk cannot be made or a tile cannot be locked, else the
// first kernel answer other than 0.
int FxPieceWalk(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* area, FxProgress* progress, bool relative, FxPieceKernel kernel,
                const void* params);

// The source positions, absolute, that a walk of the destination rect from the source rect
// hands its kernels.
inline RectL FxWalkPositions(const RectL* dstRect, const RectL* srcRect) {
  const int32_t dx = srcRect->x0 - dstRect->x0, dy = srcRect->bottom - dstRect->bottom;
  return {dstRect->x0 + dx, dstRect->top + dy, dstRect->x1 + dx, dstRect->bottom + dy};
}

// The source fetch of one kernel call: the last few source tiles (and source-mask tiles) it
// read stay read-locked, so that positions that go back and forth between neighbouring tiles
// do not lock and unlock at every step; all are unlocked when the fetch ends.
inline constexpr int FX_FETCH_HELD = 8;
struct FxHeldTiles {
  TileRec* tiles[FX_FETCH_HELD];
  TileRec* last;  // the one read last, or null
  int32_t next;   // the slot that a new tile takes
};
struct FxSourceFetch {
  const ImageHeader* image;
  const ImageHeader* mask;  // the source's attached mask; null unmasked
  int32_t maskX;            // where the mask lies on the image
  int32_t maskY;
  int32_t bpp;
  FxHeldTiles held;
  FxHeldTiles heldMask;
};

void FxFetchBegin(FxSourceFetch* fetch, const ImageHeader* src, bool masked);
// Unlocks what the fetch holds: the result, or -108 when an unlock fails.
int FxFetchEnd(FxSourceFetch* fetch, int result);

inline bool FxTileHolds(const TileRec* t, int32_t x, int32_t y) {
  return x >= t->rect.x0 && x <= t->rect.x1 && y >= t->rect.bottom && y <= t->rect.top;
}
// The tile of the image at (x, y) among the held ones, locked and held when it is not: null
// when no tile there can be locked.
TileRec* FxHoldTile(FxHeldTiles* held, const ImageHeader* image, int32_t x, int32_t y);

inline TileRec* FxFetchTile(FxSourceFetch* f, int32_t x, int32_t y) {
  TileRec* t = f->held.last;
  if (t && FxTileHolds(t, x, y)) return t;
  return FxHoldTile(&f->held, f->image, x, y);
}

inline uint8_t* FxTilePixel(const TileRec* t, int32_t x, int32_t y, int32_t bpp) {
  return t->data + int64_t{y - t->rect.bottom} * t->rowBytes + int64_t{x - t->rect.x0} * bpp;
}

// The source pixel at (x, y), null when no tile there can be locked.
inline const uint8_t* FxFetchPixel(FxSourceFetch* f, int32_t x, int32_t y) {
  TileRec* t = FxFetchTile(f, x, y);
  return t ? FxTilePixel(t, x, y, f->bpp) : nullptr;
}

// One pixel of 1, 3 or 4 bytes.
inline void FxCopyPixel(uint8_t* out, const uint8_t* in, int32_t bpp) {
  switch (bpp) {
    case 1: *out = *in; return;
    case 3: std::memcpy(out, in, 3); return;
    case 4: std::memcpy(out, in, 4); return;
    default: std::memcpy(out, in, size_t(bpp));
  }
}

// The source-mask byte at image position (x, y): 0 off the mask, -1 when its tile cannot be
// locked.
int FxFetchMask(FxSourceFetch* f, int32_t x, int32_t y);



// The four-pixel sample at (x, y) with fractions fx, fy out of 1000 toward the pixels right and
// up: the image's last column and row stand in for neighbours beyond it. False when a tile
// cannot be locked. FxSampleFourAt takes every case, FxSampleFour first the usual one of four
// pixels in one tile.
bool FxSampleFourAt(FxSourceFetch* f, int32_t x, int32_t y, int32_t fx, int32_t fy,
                    uint8_t* out);
[[gnu::always_inline]] inline bool FxSampleFour(FxSourceFetch* f, int32_t x, int32_t y,
                                               int32_t fx, int32_t fy, uint8_t* out) {
  const TileRec* t = FxFetchTile(f, x, y);
  if (!t) return false;
  if (x >= t->rect.x1 || y >= t->rect.top || fx < 0 || fx > 1000 || fy < 0 || fy > 1000)
    return FxSampleFourAt(f, x, y, fx, fy, out);
  // The weights of the four pixels, out of 1000000 together.
  const int32_t bpp = f->bpp;
  const int32_t w11 = fx * fy, w10 = fx * 1000 - w11, w01 = fy * 1000 - w11;
  const int32_t w00 = 1000000 - w10 - w01 - w11;
  const uint8_t* p = FxTilePixel(t, x, y, bpp);
  const uint8_t* u = p + t->rowBytes;
  auto mix = [&](int32_t c) {
    return uint8_t((p[c] * w00 + p[bpp + c] * w10 + u[c] * w01 + u[bpp + c] * w11) / 1000000);
  };
  if (bpp == 3) {
    out[0] = mix(0);
    out[1] = mix(1);
    out[2] = mix(2);
  } else {
    for (int32_t c = 0; c < bpp; ++c) out[c] = mix(c);
  }
  return true;
}

inline bool FxInArea(const RectL& a, int32_t x, int32_t y) {
  return x >= a.x0 && x <= a.x1 && y >= a.bottom && y <= a.top;
}

// Mask rules for a source position: zero writes 0 with mask 0 where the position lies outside
// the area or is unmasked, skip leaves the pixel and mask byte there as they are.
enum : int32_t { FX_RULE_ZERO = 0, FX_RULE_SKIP = 1 };

// Writes the nearest source pixel at (x, y): masked by the rule, unmasked held to the area.
// 0 or -108.
inline int FxPutNearest(FxSourceFetch* f, const FxPieceArgs* p, int32_t rule, int32_t x,
                        int32_t y, uint8_t* out, uint8_t* outMask) {
  const int32_t bpp = f->bpp;
  if (outMask) {
    int m = 0;
    if (FxInArea(p->area, x, y)) {
      m = FxFetchMask(f, x, y);
      if (m < 0) return FX_NO_MEMORY;
    }
    if (!m) {
      if (rule == FX_RULE_ZERO) {
        std::memset(out, 0, size_t(bpp));
        *outMask = 0;
      }
      return FX_DONE;
    }
    const uint8_t* s = FxFetchPixel(f, x, y);
    if (!s) return FX_NO_MEMORY;
    FxCopyPixel(out, s, bpp);
    *outMask = uint8_t(m);
    return FX_DONE;
  }
  x = x < p->area.x0 ? p->area.x0 : x > p->area.x1 ? p->area.x1 : x;
  y = y < p->area.bottom ? p->area.bottom : y > p->area.top ? p->area.top : y;
  const uint8_t* s = FxFetchPixel(f, x, y);
  if (!s) return FX_NO_MEMORY;
  FxCopyPixel(out, s, bpp);
  return FX_DONE;
}

// Copies the source pixel at (x, y), which the kernel has placed inside the area, and masked
// its mask byte whatever it is. 0 or -108.
inline int FxPutCopy(FxSourceFetch* f, int32_t x, int32_t y, uint8_t* out, uint8_t* outMask) {
  const uint8_t* s = FxFetchPixel(f, x, y);
  if (!s) return FX_NO_MEMORY;
  FxCopyPixel(out, s, f->bpp);
  if (outMask) {
    const int m = FxFetchMask(f, x, y);
    if (m < 0) return FX_NO_MEMORY;
    *outMask = uint8_t(m);
  }
  return FX_DONE;
}

// Copies `count` pixels of source row y from x on, all inside the image, and with `outMask`
// their source-mask bytes (0 off the mask). 0 or -108.
int FxCopyRun(FxSourceFetch* f, int32_t x, int32_t y, int32_t count, uint8_t* out,
              uint8_t* outMask);

// What a shifting kernel does with a source position beyond the area: takes it from the other
// side, holds it at the edge, or writes the fill pixel (masked: 0 with mask 0) in its place.
enum : int32_t { FX_EDGE_WRAP = 0, FX_EDGE_HOLD = 1, FX_EDGE_FILL = 2 };

// A coordinate outside [low, low + size - 1] brought back inside by whole turns of the size.
inline int32_t FxWrapInto(int32_t v, int32_t low, int32_t size) {
  int32_t r = (v - low) % size;
  if (r < 0) r += size;
  return low + r;
}

// One row of `count` pixels whose pixel i (at relative x + i) reads source row sy at
// area.x0 + x + i + shift, brought inside the area by the edge mode, and masked its source-mask
// byte whatever it is. 0 or -108.
int FxShiftedRow(FxSourceFetch* f, const RectL& area, int32_t sy, int32_t x, int32_t count,
                 int32_t shift, int32_t edge, const uint8_t* fill, uint8_t* out,
                 uint8_t* outMask);
// A row of the piece read from source row sy (brought inside the area by the edge mode, or
// filled whole) shifted sideways by `shift`. 0 or -108.
int FxEdgeRow(const FxPieceArgs* p, FxSourceFetch* f, int32_t sy, int32_t shift, int32_t edge,
              const uint8_t* fill, uint8_t* out, uint8_t* outMask);

// The loop of a kernel that makes whole rows: row(y, out, outMask) for each row of the piece
// from the bottom, y its position as the piece gives it; reported and ended as below.
template <class Row>
int FxEachPieceRow(const FxPieceArgs* p, FxSourceFetch* f, Row row) {
  FxKernelProgress k;
  FxKernelBegin(&k, p->progress, uint32_t(p->height));
  int result = FX_DONE;
  for (int32_t j = 0; j < p->height && !result; ++j) {
    result = row(p->y + j, p->dst + int64_t{j} * p->dstStride,
                 p->mask ? p->mask + int64_t{j} * p->maskStride : nullptr);
    if (!result && !FxKernelAt(&k, uint32_t(j + 1))) result = FX_CANCELLED;
  }
  return FxFetchEnd(f, result);
}

// The source positions of a run of pixels of one row, with their fractions out of 1000 toward
// the next pixel right and up where the kernel samples smoothly.
inline constexpr int32_t FX_MAP_CHUNK = 256;
struct FxMappedRun {
  int32_t x[FX_MAP_CHUNK];
  int32_t y[FX_MAP_CHUNK];
  int32_t fx[FX_MAP_CHUNK];
  int32_t fy[FX_MAP_CHUNK];
};

// The loop of a kernel that computes its positions a run at a time, so that the arithmetic of
// one pixel overlaps the next: map(y, x, n, run) fills the positions of the n pixels from (x, y)
// (as the piece gives positions), then put(run, n, out, outMask) writes them; put answers an
// engine result. Rows from the bottom, each reported; the fetch is ended on every path.
template <class Map, class Put>
int FxEachPieceMapped(const FxPieceArgs* p, FxSourceFetch* f, Map map, Put put) {
  FxKernelProgress k;
  FxKernelBegin(&k, p->progress, uint32_t(p->height));
  const int32_t bpp = f->bpp;
  FxMappedRun run;
  int result = FX_DONE;
  for (int32_t j = 0; j < p->height && !result; ++j) {
    uint8_t* out = p->dst + int64_t{j} * p->dstStride;
    uint8_t* outMask = p->mask ? p->mask + int64_t{j} * p->maskStride : nullptr;
    for (int32_t i0 = 0; i0 < p->width && !result; i0 += FX_MAP_CHUNK) {
      const int32_t n = p->width - i0 < FX_MAP_CHUNK ? p->width - i0 : FX_MAP_CHUNK;
      map(p->y + j, p->x + i0, n, &run);
      result = put(run, n, out + i0 * bpp, outMask ? outMask + i0 : nullptr);
    }
    if (!result && !FxKernelAt(&k, uint32_t(j + 1))) result = FX_CANCELLED;
  }
  return FxFetchEnd(f, result);
}

// Writes the n pixels of a run one at a time: pixel(i, out, outMask) for each, which answers an
// engine result; the first other than 0 ends the run.
template <class Pixel>
int FxPutEach(int32_t n, int32_t bpp, uint8_t* out, uint8_t* outMask, Pixel pixel) {
  for (int32_t i = 0; i < n; ++i) {
    if (const int r = pixel(i, out + i * bpp, outMask ? outMask + i : nullptr)) return r;
  }
  return FX_DONE;
}

// Writes the pixel at an integer source position with fractions, unmasked: held to the area
// (with `dropHeld` a held coordinate loses its fraction), copied when `smooth` is off or both
// fractions are 0, else sampled from four pixels. 0 or -108.
inline int FxPutSampled(FxSourceFetch* f, const RectL& area, bool smooth, bool dropHeld,
                        int32_t x, int32_t y, int32_t fx, int32_t fy, uint8_t* out) {
  const int32_t hx = x < area.x0 ? area.x0 : x > area.x1 ? area.x1 : x;
  const int32_t hy = y < area.bottom ? area.bottom : y > area.top ? area.top : y;
  if (dropHeld && hx != x) fx = 0;
  if (dropHeld && hy != y) fy = 0;
  if (!smooth || (!fx && !fy)) {
    const uint8_t* s = FxFetchPixel(f, hx, hy);
    if (!s) return FX_NO_MEMORY;
    FxCopyPixel(out, s, f->bpp);
    return FX_DONE;
  }
  return FxSampleFour(f, hx, hy, fx, fy, out) ? FX_DONE : FX_NO_MEMORY;
}

// The vector loops FxPutSampledRun may take at most, of those the processor has; the tests run
// each.
enum FxSampleLevel : int32_t { FX_SAMPLE_PLAIN, FX_SAMPLE_AVX2, FX_SAMPLE_AVX512 };

// Writes the n pixels of a run as FxPutSampled does each with `smooth` on: the usual pixel, inside
// the area with its four pixels in a tile the fetch holds, straight from that tile. 0 or -108.
int FxPutSampledRun(FxSourceFetch* f, const RectL& area, bool dropHeld, const FxMappedRun& run,
                    int32_t n, uint8_t* out, FxSampleLevel widest = FX_SAMPLE_AVX512);

// The loop of a kernel: pixel(x, y, out, outMask) for each pixel of the piece, rows from the
// bottom, positions as the piece gives them; it answers an engine result. Each row is reported
// to the piece's progress. The fetch is ended on every path.
template <class Pixel>
int FxEachPiecePixel(const FxPieceArgs* p, FxSourceFetch* f, Pixel pixel) {
  FxKernelProgress k;
  FxKernelBegin(&k, p->progress, uint32_t(p->height));
  const int32_t bpp = f->bpp;
  int result = FX_DONE;
  for (int32_t j = 0; j < p->height && !result; ++j) {
    uint8_t* out = p->dst + int64_t{j} * p->dstStride;
    uint8_t* outMask = p->mask ? p->mask + int64_t{j} * p->maskStride : nullptr;
    for (int32_t i = 0; i < p->width; ++i) {
      result = pixel(p->x + i, p->y + j, out + i * bpp, outMask ? outMask + i : nullptr);
      if (result) break;
    }
    if (!result && !FxKernelAt(&k, uint32_t(j + 1))) result = FX_CANCELLED;
  }
  return FxFetchEnd(f, result);
}
