// The effect descriptor of the bitmap effects engine: one prepared effect for one image type,
// made by a factory, run by FxRun (effects/engine/fx_run.h) and released by FxFree; the kernel
// forms it carries, the engine's progress record, its result codes and effect ids, and the
// engine's allocation. Whoever makes a descriptor frees it; it serves one run at a time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "raster/rect.h"

struct EffectDesc;
struct FxProgress;
struct FxTileRows;
struct ImageHeader;

// Engine results.
enum : int {
  FX_DONE = 0,
  FX_CANCELLED = 1,
  FX_NO_MEMORY = -108,
  FX_EMPTY_MAPPING = -30100,
  FX_NO_MASKS = -9987,
  FX_UNSUPPORTED = -9987,  // a pixel type or mode the kernel does not handle
  FX_LOCK_FAILED = 148,
};

// What the owned-object field holds.
enum : int32_t {
  FX_OWN_NONE = 0,
  FX_OWN_WINDOW = 1,      // a window-filter object
  FX_OWN_TABLES = 2,      // a 3x3 table object
  FX_OWN_BYTE_TABLE = 3,  // nothing, but the byte table is owned
  FX_OWN_EXTERNAL = 4,    // an object freed by the descriptor's release routine
};

// Effect ids of this engine's families.
enum : int32_t {
  FX_ID_BLOCK_REPEAT = 0,
  FX_ID_BLOCK_SHRINK = 1,
  FX_ID_SCATTER = 2,
  FX_ID_SOFTEN_TINT = 3,
  FX_ID_TAP_BLUR = 4,
  FX_ID_RADIAL_BLUR = 5,
  FX_ID_GAUSSIAN = 6,
  FX_ID_COLOUR = 0,  // the level tables and the hue, saturation and lightness changes
  FX_ID_NOISE = 8,
  FX_ID_SMEAR = 10,
  FX_ID_HALFTONE = 11,
  FX_ID_FIELD_LINES = 12,
  FX_ID_MOSAIC = 13,
  FX_ID_FLOW_STREAKS = 16,
  FX_ID_SHARPEN = 50,
  FX_ID_MEAN = 51,
  FX_ID_HIGH_PASS = 52,
  FX_ID_MAXIMUM = 53,
  FX_ID_MINIMUM = 54,
  FX_ID_MEDIAN = 55,
  FX_ID_DESPECKLE = 56,
  FX_ID_USER_KERNEL = 57,
  FX_ID_RING = 58,
  FX_ID_RECT_BLUR = 59,
  FX_ID_RELIEF = 60,
  FX_ID_EDGE_ENHANCE = 70,
  FX_ID_EDGE_ON_COLOUR = 72,
  FX_ID_SOFTEN3 = 73,
  FX_ID_BLUR3 = 74,
  FX_ID_LINE_SMOOTH = 75,
  FX_ID_LINE_CONTRAST = 76,
  FX_ID_LOCAL_CONTRAST = 77,
  FX_ID_TABLE78 = 78,
  FX_ID_FIND_EDGES = 79,
  FX_ID_CONTOUR = 80,
  FX_ID_MEDIAN3 = 81,
  FX_ID_OIL_PAINT = 34813,    // ID_FX_OIL_PAINT
  FX_ID_BAND_FILTER = 34814,  // ID_FX_BAND_FILTER
};

// A progress report: (done, done, total, data); 0 asks the run to stop.
using FxProgressFn = int (*)(uint32_t done, uint32_t doneAgain, uint32_t total, void* data);

// The kernel forms. Every form gets the block's first destination pixel and row stride, the
// block's left x and bottom y in source coordinates, its width and height, and a source pointer
// with its stride at which source pixel (x, y) lies at y x stride + x x bytes per pixel. Row j of
// the block is source row y + j, written at destination + j x stride. 0 done, 1 cancelled, or an
// engine error.
// Form A: with the needed rect, destination-mask and source-mask rows (the source mask pointer
// addressed like the source's, in source image coordinates).
using FxMaskedKernel = int (*)(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y,
                               int32_t width, int32_t height, const uint8_t* src,
                               int32_t srcStride, const RectL* needed, uint8_t* dstMask,
                               int32_t dstMaskStride, const uint8_t* srcMask,
                               int32_t srcMaskStride, const RectL* bounds, FxProgress* progress,
                               EffectDesc* desc);
// Form B: with the width and height of the source buffer (or image), and the bounds.
using FxRowKernel = int (*)(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                            int32_t height, const uint8_t* src, int32_t srcStride,
                            int32_t srcWidth, int32_t srcHeight, const RectL* bounds,
                            FxProgress* progress, EffectDesc* desc);
// Form C: as B with the progress callback and its data in place of the record.
using FxCallbackKernel = int (*)(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y,
                                 int32_t width, int32_t height, const uint8_t* src,
                                 int32_t srcStride, int32_t srcWidth, int32_t srcHeight,
                                 const RectL* bounds, FxProgressFn callback, void* data,
                                 EffectDesc* desc);
// Form D, for a source held in tiles: as B, with the block's source rows read from the tiles as
// the kernel comes to them (effects/engine/fx_tile_rows.h), the needed rect's rows and columns,
// in place of a source pointer; a runner takes it where the rect fits, form B elsewhere.
using FxTileRowKernel = int (*)(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y,
                                int32_t width, int32_t height, const FxTileRows* rows,
                                const RectL* bounds, FxProgress* progress, EffectDesc* desc);
// A handler that replaces the tile walk: FxRun's own arguments.
using FxWholeImageFn = int (*)(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                               const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                               FxProgress* progress);
// The source rect a block of source area `area` needs, within `bounds`.
using FxMappingFn = void (*)(const EffectDesc* desc, const RectL* area, const RectL* bounds,
                             RectL* out);

// A work area of the thread that a descriptor serves, grown on demand (FxScratch).
struct FxScratchBlock {
  void* block;
  int64_t bytes;
};
inline constexpr int FX_SCRATCH_BLOCKS = 8;

struct EffectDesc {
  int32_t id;
  int32_t ownedKind;
  int32_t type;
  int32_t bytesPerPixel;
  int32_t param[13];
  uint8_t* byteTable;  // owned only with FX_OWN_BYTE_TABLE
  void* workBuffer;    // owned: tables, tap lists
  void* owned;         // by ownedKind
  int32_t created;     // 1 when made
  uint8_t* sourceBuffer;  // source rows read from a tiled source
  uint8_t* maskBuffer;    // rows of the source's attached mask
  int64_t sourceCapacity;  // bytes
  RectL cachedRect;        // the rows now in the source buffer; empty when none
  FxCallbackKernel callbackKernel;
  FxRowKernel rowKernel;
  FxMaskedKernel maskedKernel;
  FxWholeImageFn wholeImage;
  FxMappingFn mapping;
  // What the engine adds: the mask buffer's own capacity, the release routine of the owned
  // object (set with it by whoever makes it: the window filters, the 3x3 tables or an outside
  // maker), the number a run draws from the process-wide generator for effects that draw by
  // position (or keeps, with `seedGiven` set by FxGiveSeed), the work areas of the thread the
  // descriptor serves (a run gives every further thread a copy of the descriptor with work areas
  // and buffers of its own); and form D, taken before form B.
  int64_t maskCapacity;
  uint64_t runSeed;
  int32_t seedGiven;
  void (*releaseOwned)(void* owned);
  FxScratchBlock scratch[FX_SCRATCH_BLOCKS];
  FxTileRowKernel tileRowKernel;
  // Set by a factory whose run, without masks, writes every pixel of the destination rect and
  // reads none: the new tiles the rect covers whole then get pages whose pixels are not zeroed
  // before the kernel writes them (raster/cache/write_ready.h).
  int32_t fillsBlocks;
};

// The progress record given to FxRun and to kernels. Callers fill the first six fields; the
// rest are the engine's working values.
struct FxProgress {
  FxProgressFn callback;
  void* userData;
  int32_t stepCount;
  double span;   // percent: 100, or 50 for a half run
  double start;  // percent
  int32_t granularity;  // the least change in percent that is reported
  double position;  // the percentage reached
  double reported;  // the percentage last reported; below 0 before the first report
  double reserved;
  int32_t stopped;  // a report was answered 0
};

// A zeroed descriptor with the id, the type, its bytes per pixel and the creation flag; null
// when memory runs out.
EffectDesc* FxCreate(int32_t id, int32_t type);
// Null-safe: the buffers, work areas and work buffer, the owned object of kinds 1, 2 and 4
// through its release routine, the byte table of kind 3, then the descriptor.
void FxFree(EffectDesc* desc);
// Frees the source and mask buffers and the work areas, which a run rebuilds on demand; the
// cached rect is emptied.
void FxReleaseBuffers(EffectDesc* desc);
// The engine's allocation over the program's allocator; FxFreeBlock is null-safe and answers 1.
void* FxAlloc(size_t bytes);
void* FxAllocZero(size_t bytes);
int FxFreeBlock(void* block);
// Asks for the block's whole 2 MB pages to be large pages before it is first written: fewer
// faults to fill it and fewer address translations to read it. A refusal leaves small pages,
// which serve alike.
void FxAskLargePages(void* block, size_t bytes);
// Work area `index` of the descriptor's thread, at least `bytes` long (its contents kept only
// while it does not grow); null when memory runs out.
void* FxScratch(EffectDesc* desc, int index, int64_t bytes);
// Makes the source buffer (and, with `maskBytes` > 0, the mask buffer) hold at least so many
// bytes; 0 when memory runs out, with the cached rect emptied.
int FxReserveBuffers(EffectDesc* desc, int64_t sourceBytes, int64_t maskBytes);
// Rows of `width` pixels of `bytesPerPixel` bytes, rounded up to a multiple of 4.
inline int32_t FxStride(int32_t width, int32_t bytesPerPixel) {
  return (width * bytesPerPixel + 3) & ~3;
}
// 3 for types 1 and 11, 4 for type 3, 1 otherwise.
int32_t FxChannelCount(int32_t type);
