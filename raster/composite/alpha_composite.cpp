/*
 * Merges source pixels into destination tiles that carry a separate mask of one byte per pixel.
 * ImgAlphaSetupOps picks one of two callback sets: a general one that works run by run, or a plain
 * copy that does a whole region in one call. Both keep their place in the Compositor: the begin
 * callback sets the row pointers, the run callback reads them and the finish callback frees the
 * buffers.
 */
#include "raster/composite/alpha_composite.h"

#include <cstring>
#include <initializer_list>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/composite/region_walk.h"
#include "raster/composite/resample.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"

namespace {

Compositor* Of(void* context) { return static_cast<Compositor*>(context); }

// The regions moved onto the rect, and the current rows of the source, destination and mask tiles.
void TakeRegion(Compositor* c, const RectL* rect) {
  // Must come first, as the source row below is taken from the region it sets.
  CompTakeRegion(c, rect);
  c->srcRow = TileRowAddress(c->srcTile, c->srcRegion.bottom);
  c->dstRow = TileRowAddress(c->dstTile, rect->bottom);
  c->maskRow = TileRowAddress(c->maskTile, rect->bottom);
}

int CompMaskBegin(void* context, const RectL* rect) {
  Compositor* c = Of(context);
  TakeRegion(c, rect);
  const size_t n = size_t(RectWidth(*rect));
  if (c->convert && (!CompAllocate(&c->srcBuffer, 4 * n) || !CompAllocate(&c->dstBuffer, 4 * n))) {
    return 0;
  }
  // Allocated under the same condition by which CompMaskRun uses it.
  if (c->kernelNoRow && c->workType != IMG_BITS1 && !CompAllocate(&c->scratchRow, 4 * n)) return 0;
  return 1;
}

int CompMaskRun(void* context, int32_t x, int32_t y, int32_t count,
                const KernelCoverage* coverage) {
  Compositor* c = Of(context);
  KernelCoverage cov = coverage ? *coverage : KernelCoverage{nullptr, nullptr, 0};
  cov.constant = c->opacity;

  // x counts in destination columns. With x 75, a destination region from 64 and a source region
  // from 10, the column is 21; in a 1-bit tile starting at 0 that is byte 2, bit 5.
  const int32_t column = x + c->srcRegion.x0 - c->dstRegion.x0;
  const int64_t srcAt = int64_t{column - c->srcTile->rect.x0} * c->srcImage->bitsPerPixel;
  const uint8_t* src = c->srcRow + (srcAt >> 3);
  c->args.srcBitOffset = int32_t(srcAt & 7);
  if (c->srcReader) {
    if (!PixResampleSourceRow(c, y + c->srcRegion.bottom - c->dstRegion.bottom, column,
                              column + count - 1)) {
      return 0;
    }
    src = c->srcBuffer;
    c->args.srcBitOffset = 0;
  }

  const int64_t dstAt = int64_t{x - c->dstTile->rect.x0} * c->dstImage->bitsPerPixel;
  uint8_t* pixels = c->dstRow + (dstAt >> 3);
  uint8_t* result = pixels;
  c->args.dstBitOffset = int32_t(dstAt & 7);
  if (c->dstReader) {
    ConvertRowArgs args = c->dstReaderArgs;
    args.inBitOffset = c->args.dstBitOffset;
    c->dstReader(&args, count, c->dstBuffer, pixels);
    result = c->dstBuffer;
    c->args.dstBitOffset = 0;
  }
  // The merged line: a copy of the destination merged by the code, or for 1-bit pixels the
  // destination itself.
  uint8_t* merged = result;
  // The mask kernel takes the line both before and after the merge, so the merge must not
  // overwrite result here.
  if (c->workType != IMG_BITS1 && c->kernelNoRow) {
    merged = c->scratchRow;
    std::memcpy(merged, result, size_t(count) * (c->workBits / 8));
  }
  MergeKernel merge = c->workType == IMG_BITS1 ? c->kernelRow[COV_NONE] : c->kernelNoRow;
  if (merge) merge(&c->args, uint32_t(count), merged, src, &cov);
  c->maskKernel(result, merged, c->maskRow + (x - c->maskTile->rect.x0), src, uint32_t(count),
                &cov);
  if (c->dstWriter) {
    ConvertRowArgs args = c->dstWriterArgs;
    // Worked out again from dstAt, since args.dstBitOffset was cleared when the line was read into
    // the buffer.
    args.outBitOffset = int32_t(dstAt & 7);
    c->dstWriter(&args, count, pixels, result);
  }
  return 1;
}

void CompMaskNextRow(void* context) {
  Compositor* c = Of(context);
  c->srcRow += c->srcTile->rowBytes;
  c->dstRow += c->dstTile->rowBytes;
  c->maskRow += c->maskTile->rowBytes;
}

int CompMaskBeginCopy(void* context, const RectL* rect) {
  TakeRegion(Of(context), rect);
  return 1;
}

// Walks all rows of the region itself, so its set has no next-row callback and the position
// arguments go unused. Every copied pixel becomes opaque, its mask byte 255.
int CompMaskRunCopy(void* context, int32_t, int32_t, int32_t count, const KernelCoverage*) {
  Compositor* c = Of(context);
  const int32_t bytes = c->dstImage->bitsPerPixel / 8;
  const uint8_t* src = c->srcRow + int64_t{c->srcRegion.x0 - c->srcTile->rect.x0} * bytes;
  uint8_t* dst = c->dstRow + int64_t{c->dstRegion.x0 - c->dstTile->rect.x0} * bytes;
  uint8_t* alpha = c->maskRow + (c->dstRegion.x0 - c->maskTile->rect.x0);
  for (int32_t y = c->dstRegion.bottom; y <= c->dstRegion.top; ++y) {
    std::memmove(dst, src, size_t(count) * bytes);
    std::memset(alpha, 255, size_t(count));
    src += c->srcTile->rowBytes;
    dst += c->dstTile->rowBytes;
    alpha += c->maskTile->rowBytes;
  }
  return 1;
}

void CompMaskFinish(void* context) {
  Compositor* c = Of(context);
  for (uint8_t** buffer : {&c->srcBuffer, &c->dstBuffer, &c->scratchRow}) {
    MemFree(*buffer);
    *buffer = nullptr;
  }
}

}  // namespace

void ImgAlphaSetupOps(Compositor* comp, RegionOps* ops, int32_t code, bool transparency) {
  // The copy moves whole bytes without converting: 1-bit pixels would give 1 / 8 = 0 bytes each,
  // so they take the general set.
  if (comp->needsCoverage || transparency || comp->convert || comp->workType == IMG_BITS1 ||
      code != MERGE_NORMAL) {
    *ops = {comp, CompMaskBegin, CompMaskNextRow, CompMaskRun, CompMaskFinish};
  } else {
    *ops = {comp, CompMaskBeginCopy, nullptr, CompMaskRunCopy, CompMaskFinish};
  }
}
