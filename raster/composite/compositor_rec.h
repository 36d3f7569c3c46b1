// The record of one composite request, which the compositor's setup fills and its row drivers,
// the resampling rows and the alpha-mask drivers read and advance, and the small helpers they
// share. The caller allocates the record zeroed, fills its geometry and frees it; the buffers a
// region needs come from CompAllocate and are freed by the set's finish callback.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/kernels/alpha_merge.h"
#include "raster/kernels/bit_rows.h"
#include "raster/kernels/convert_rows.h"
#include "raster/kernels/merge_kernel.h"
#include "raster/kernels/row_fill.h"
#include "raster/rect.h"

struct ImageHeader;

// Point sampling: writes `count` pixels from bit `outBit` of `out`, each a copy of a pixel of
// `line` (from bit `lineBit` for 1-bit pixels): while e >= b the current pixel is written and b
// taken from e; then a is added and the next line pixel becomes current.
using PointRow = void (*)(uint8_t* out, int32_t outBit, const uint8_t* line, int32_t lineBit,
                          int64_t a, int64_t b, int32_t count, int64_t e);

// A line of source pixels for horizontal resampling: `count` pixels from map column
// `firstColumn` (relative to the source map's left column), with their mask bytes (0: not
// covered) or none.
struct ResampleLine {
  const uint8_t* pixels;
  const uint8_t* mask;
  int64_t firstColumn;
  int64_t count;
};

// Resamples `count` destination pixels, the first at 1/dstMapWidth source-pixel position
// `start` of the map, from the line into `out`; with a mask also writes a mask byte (255
// covered, 0 not) for each into `outMask`.
using ResampleRow = void (*)(uint8_t* out, uint8_t* outMask, const ResampleLine* line,
                             int64_t dstMapWidth, int64_t srcMapWidth, int32_t count,
                             int64_t start);

struct Compositor {
  ImageHeader* srcImage;
  ImageHeader* dstImage;
  TileRec* srcTile;  // current tiles of the walks (the alpha mask's of a masked composite)
  TileRec* dstTile;
  TileRec* maskTile;
  uint8_t* srcRow;  // current row of the tiles, at the tile's first column; null for a solid source
  uint8_t* dstRow;
  uint8_t* maskRow;
  uint8_t* scratchRow;  // merged copy of the destination line of a masked composite
  MergeArgs args;       // the merge-argument block the kernels read
  const MergeKernel* kernelRow;
  MergeKernel kernelNoRow;
  MergeKernel kernelOneRow;
  MergeKernel kernelTwoRows;
  AlphaMergeKernel maskKernel;
  RectL srcRegion;  // the region being walked, in source and destination coordinates
  RectL dstRegion;
  int32_t convert;
  ConvertRow srcReader;
  uint8_t* srcBuffer;
  ConvertRowArgs srcReaderArgs;
  ConvertRow dstReader;
  uint8_t* dstBuffer;
  ConvertRowArgs dstReaderArgs;
  ConvertRow dstWriter;
  ConvertRowArgs dstWriterArgs;
  int32_t workBits;
  int32_t workType;
  uint8_t opacity;
  // Scaling.
  int (*prepareRow)(Compositor* comp, int32_t y);
  PointRow nearestRow;
  ResampleRow shrinkRow;
  ResampleRow stretchRow;
  int32_t scaling;
  int32_t resampleMode;  // 0 none, CTX_RESAMPLE_POINT or CTX_RESAMPLE_SMOOTH
  int32_t srcX0;         // the clipped rects' left columns and bottom rows
  int32_t dstX0;
  int32_t srcBottom;
  int32_t dstBottom;
  RectL srcWindow;  // source columns that feed the current region
  int32_t rowReady;
  uint8_t* rowImage;  // the prepared source row of the region, column 0 its first column
  uint8_t* rowMask;   // its coverage when the source mask is resampled with it
  uint8_t* srcMask;   // source mask bytes of the line being resampled
  RectL srcMap;       // srcMap is stretched onto dstMap
  RectL dstMap;
  int32_t srcMapWidth;
  int32_t srcMapHeight;
  int32_t dstMapWidth;
  int32_t dstMapHeight;
  uint64_t* sums;        // channels x region width accumulators
  uint64_t* maskSums;    // region width weight sums of covered contributions
  int32_t rowsBlended;   // 2 when the map grows vertically, else 1
  int32_t lastSrcRow;    // source row rowImage holds under point sampling (-1 none)
  uint8_t* blendRows;    // rowsBlended horizontally resampled rows
  uint8_t* maskRows;     // their mask bytes
  int32_t blendRowOf[2];  // source row each blend row holds (-1 none)
  // Source tiles of one row of tiles that scaled rows keep read-locked, by tile column, until
  // the rows move to another row of tiles or the region ends (null: not yet allocated).
  TileRec** heldTiles;
  int32_t heldTileRow;    // their row of tiles (-1 none)
  int32_t resampleMask;   // the source mask image is resampled with the pixels
  int32_t needsCoverage;  // a mask image or an opacity below 255 takes part
  int32_t srcChannel;     // byte of the selected channel in a source and a destination pixel
  int32_t dstChannel;
  int32_t srcMaySolid;    // source tiles may be solid (locked without expansion)
  int32_t keepIndices;    // fully covered pixels of the general rows copy the source's indices
  uint8_t solidColor[4];  // the pixel of a solid source tile
  int32_t sameImage;
};

// The kernel for a run by the coverage rows present.
inline MergeKernel CompKernelFor(const Compositor* comp, const KernelCoverage* coverage) {
  if (!coverage || !coverage->row0) return comp->kernelNoRow;
  return coverage->row1 ? comp->kernelTwoRows : comp->kernelOneRow;
}

// Moves the source region with the destination region onto a walk's rect; both regions are of
// the rect's size.
inline void CompTakeRegion(Compositor* c, const RectL* rect) {
  c->srcRegion = {c->srcRegion.x0 + rect->x0 - c->dstRegion.x0,
                  c->srcRegion.top + rect->top - c->dstRegion.top,
                  c->srcRegion.x1 + rect->x1 - c->dstRegion.x1,
                  c->srcRegion.bottom + rect->bottom - c->dstRegion.bottom};
  c->dstRegion = *rect;
}

// A buffer of a region: `count` values and 8 spare bytes from MemAlloc, freed by the finish
// callback; false when memory runs out.
template <typename T>
bool CompAllocate(T** out, size_t count) {
  *out = static_cast<T*>(MemAlloc(count * sizeof(T) + 8));
  return *out != nullptr;
}

// The pixel of a tile stored as one colour, as the bytes of a pixel of `bits` (a 1-bit tile as
// 0 or 0xFF); false for a tile that holds pixels.
inline bool CompSolidPixel(const TileRec* tile, int32_t bits, uint8_t pixel[4]) {
  if (tile->data) return false;
  const ColorRec* color = TileSolidColor(tile);
  if (!color) return false;
  if (bits == 1) {
    const bool on = color->comp[0] | color->comp[1] | color->comp[2] | color->comp[3];
    pixel[0] = on ? 0xFF : 0;
  } else {
    std::memcpy(pixel, color->comp, 4);
  }
  return true;
}

// Writes `count` copies of a pixel of `bits` (1, 8, 24 or 32) from bit `bit` of `out`.
inline void CompFillPixels(uint8_t* out, int64_t bit, const uint8_t* pixel, int32_t bits,
                           int32_t count) {
  out += bit >> 3;
  if (bits == 1) {
    BitsFillRange(out, int(bit & 7), count, pixel[0] & 0x80);
    return;
  }
  PaintArgs args = {};
  std::memcpy(args.color.comp, pixel, size_t(bits / 8));
  const auto fill = bits == 8    ? ImgRowFillSolid8
                    : bits == 24 ? ImgRowFillSolid24
                                 : ImgRowFillSolid32;
  fill(&args, uint32_t(count), out, nullptr);
}
