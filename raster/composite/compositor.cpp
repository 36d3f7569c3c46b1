/*
 * Merges pixels one region at a time through callbacks that the setup installs for a region
 * walker. The setup looks for a merge kernel row that fits both images as they are and otherwise
 * picks a working type for the pixels to pass through. For each region a begin callback places the
 * row pointers and makes any buffers, then a run callback merges pixels; in the row-by-row sets
 * CompNextRow moves the pointers on. All of them share one Compositor record, so the setup comes
 * before any callback and begin before any run.
 */
#include "raster/composite/compositor.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/composite/region_walk.h"
#include "raster/composite/resample.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_tables.h"
#include "raster/palettes/palette.h"

namespace {

bool GreyLike(int32_t type) { return type == IMG_GRAY8 || type == IMG_MASK8; }

// A run can carry no, one or two coverage rows, so once coverage takes part a table row with a gap
// is refused as a whole.
bool AllEntries(const MergeKernel* row) {
  for (int v = 0; v < COV_VARIANTS; ++v) {
    if (!row[v]) return false;
  }
  return true;
}

// The row of the destination's own format when the pair may merge without a working type.
const MergeKernel* DirectRow(const Compositor* c, const ImageHeader* dst, const ImageHeader* src,
                             int32_t code) {
  if (src->type != dst->type && !(GreyLike(src->type) && GreyLike(dst->type))) return nullptr;
  // Indices cannot be mixed as numbers: halfway between entries 10 and 20 is not the colour of
  // entry 15. Smooth scaling, partial coverage or differing palettes therefore send a paletted
  // pair through a working type.
  if (dst->type == IMG_PALETTED &&
      ((c->scaling && c->resampleMode != CTX_RESAMPLE_POINT) || c->needsCoverage ||
       !PalSameEntries(src->palette, dst->palette))) {
    return nullptr;
  }
  const MergeKernel* row = ImgKernelTable(dst->type, dst->bitsPerPixel, code);
  if (!row || (c->needsCoverage && !AllEntries(row))) return nullptr;
  return row;
}

// The address of column x of the row `row` starts, for pixels of `bits`, and its bit offset.
uint8_t* PixelIn(uint8_t* row, int32_t column, int32_t bits, int32_t* bit) {
  // Column 13 at 1 bit a pixel gives byte 1, bit 5; at 24 bits it gives byte 39, bit 0.
  const int64_t at = int64_t{column} * bits;
  *bit = int32_t(at & 7);
  return row + (at >> 3);
}

// The scaling buffers of a region: the prepared row, the source line and, weighted, the
// blend rows and accumulators.
bool BeginScaling(Compositor* c, const RectL* rect) {
  const int64_t sw = c->srcMapWidth, dw = c->dstMapWidth;
  const int32_t n = RectWidth(*rect);
  const int64_t x = rect->x0 - c->dstMap.x0;
  int64_t first, last;
  // Point sampling and shrinking read just the source columns under the region. With sw 100, dw
  // 40, x 10 and n 5, first is 1000 / 40 = 25 and last is 1499 / 40 = 37.
  if (c->resampleMode == CTX_RESAMPLE_POINT || dw < sw) {
    first = x * sw / dw;
    last = ((x + n) * sw - 1) / dw;
  } else {
    // Stretching blends neighbours, so the window reaches half a source pixel further on both
    // sides and is cut to the map. With sw 10, dw 40, x 8 and n 8 it runs from 120 / 80 = 1 to 359
    // / 80 = 4.
    first = std::max<int64_t>(0, (2 * x * sw - dw) / (2 * dw));
    last = std::min<int64_t>(sw - 1, (dw + 2 * (x * sw + n * sw) - 1) / (2 * dw));
  }
  c->srcWindow = {int32_t(c->srcMap.x0 + first), c->srcWindow.top,
                  int32_t(c->srcMap.x0 + last), c->srcWindow.bottom};
  const size_t pixelBytes = size_t(c->workBits + 7) / 8;
  const size_t lineBytes = size_t(last - first + 1) * pixelBytes + 4;
  // The row buffers are new for each region, so no source row may count as already held in them.
  c->lastSrcRow = -1;
  c->blendRowOf[0] = c->blendRowOf[1] = -1;
  if (!CompAllocate(&c->rowImage, size_t(n) * pixelBytes) ||
      !CompAllocate(&c->srcBuffer, lineBytes)) {
    return false;
  }
  if (c->resampleMode == CTX_RESAMPLE_POINT) {
    c->prepareRow = PixPreparePointRow;
    return true;
  }
  c->prepareRow = PixPrepareBlendRow;
  c->rowsBlended = c->srcMapHeight < c->dstMapHeight ? 2 : 1;
  const size_t values = size_t(n) * PixChannelsOf(c->workType);
  if (!CompAllocate(&c->sums, values) || !CompAllocate(&c->blendRows, values * c->rowsBlended)) {
    return false;
  }
  return !c->resampleMask ||
         (CompAllocate(&c->srcMask, size_t(last - first + 1)) &&
          CompAllocate(&c->rowMask, size_t(n)) && CompAllocate(&c->maskSums, size_t(n)) &&
          CompAllocate(&c->maskRows, size_t(n) * c->rowsBlended));
}

// Writes a merged line of B, G, R back into 8-bit indices of the source's palette: the fully
// covered pixels copy the source's indices, the others take the nearest entries.
void WriteKeepingIndices(const Compositor* c, const ConvertRowArgs* args, int32_t count,
                         uint8_t* pixels, const uint8_t* indices, const KernelCoverage& cov) {
  // Without a coverage row every pixel is full, because the setup allows kept indices only at
  // opacity 255.
  auto full = [&](int32_t i) {
    return !cov.row0 || (cov.row0[i] == 255 && (!cov.row1 || cov.row1[i] == 255));
  };
  const int32_t step = c->workBits / 8;
  for (int32_t i = 0; i < count;) {
    const bool kept = full(i);
    // Gathers neighbours of the same kind, so coverage 255, 255, 128, 0, 255 becomes a copy of
    // two, a conversion of two and a copy of one.
    int32_t end = i + 1;
    while (end < count && full(end) == kept) ++end;
    if (kept) {
      std::memmove(pixels + i, indices + i, size_t(end - i));
    } else {
      c->dstWriter(args, end - i, pixels + i, c->dstBuffer + int64_t{i} * step);
    }
    i = end;
  }
}

}  // namespace

int ImgConvertSetup(ImageHeader* dst, ImageHeader* src, Compositor* comp) {
  const int s = ImgKernelTypeIndex(src), d = ImgKernelTypeIndex(dst);
  if (s < 0 || d < 0) return 0;
  const ConvertEntry& entry = g_convertTable[s][d];
  comp->srcReader = entry.srcReader;
  comp->dstReader = entry.dstReader;
  comp->dstWriter = entry.dstWriter;
  comp->workBits = entry.workBits;
  comp->workType = entry.workType;
  // The readers turn indices into colours and take their own image's palette as input; the writer
  // goes the other way and takes the destination's palette as output.
  comp->srcReaderArgs = {0, src->palette, 0, nullptr};
  comp->dstReaderArgs = {0, dst->palette, 0, nullptr};
  comp->dstWriterArgs = {0, nullptr, 0, dst->palette};
  return 1;
}

int ImgCompositorSetup(Compositor* comp, RegionOps* ops, ImageHeader* dst, ImageHeader* src,
                       int32_t code, uint32_t channelWord) {
  comp->dstImage = dst;
  comp->srcImage = src;
  comp->args.srcPalette = src->palette;
  comp->args.dstPalette = dst->palette;
  comp->args.srcPixelStep = (src->bitsPerPixel + 7) / 8;
  comp->args.dstPixelStep = (dst->bitsPerPixel + 7) / 8;
  // Indices count as plain 8-bit values here, which lets point sampling move them unchanged.
  // ImgConvertSetup replaces both fields when a conversion is needed.
  comp->workType = src->type == IMG_PALETTED ? IMG_GRAY8 : src->type;
  comp->workBits = src->type == IMG_PALETTED ? 8 : src->bitsPerPixel;
  const bool bits = src->type == IMG_BITS1 || dst->type == IMG_BITS1;

  if (channelWord) {
    // One byte of each pixel; a channel outside either pixel cannot be merged.
    comp->srcChannel = int32_t(channelWord >> 28) - 1;
    // A top byte of 0x31 selects source byte 2 and destination byte 0. A zero nibble gives -1,
    // which the check below refuses.
    comp->dstChannel = int32_t((channelWord >> 24) & 15) - 1;
    if (bits || comp->srcChannel < 0 || comp->srcChannel >= comp->args.srcPixelStep ||
        comp->dstChannel < 0 || comp->dstChannel >= comp->args.dstPixelStep) {
      return 0;
    }
    comp->kernelRow = g_channelMergeTable[code].entry;
    if (!comp->kernelRow[COV_NONE]) return 0;
  } else if ((comp->kernelRow = DirectRow(comp, dst, src, code)) == nullptr) {
    if (!ImgConvertSetup(dst, src, comp)) return 0;
    comp->convert = 1;
    // The lookup has to follow ImgConvertSetup, which has just set the working type and bits it
    // uses.
    comp->kernelRow = ImgKernelTable(comp->workType, comp->workBits, code);
    if (!comp->kernelRow || (comp->needsCoverage && !AllEntries(comp->kernelRow))) return 0;
  }

  // A copy through coverage between images of one palette: a fully covered pixel takes the
  // source's own index, for the nearest entry of its colour by the palette's lookup rule can be
  // another entry, of the same colour or a near one.
  comp->keepIndices = comp->convert && code == MERGE_NORMAL && !comp->scaling &&
                      comp->opacity == 255 && src->type == IMG_PALETTED &&
                      dst->type == IMG_PALETTED && PalSameEntries(src->palette, dst->palette);

  // 1-bit images take the general set even when nothing is converted, since it alone passes bit
  // offsets to the kernels.
  if (comp->scaling || comp->convert || bits) {
    *ops = {comp, CompBeginGeneral, CompNextRow, CompRunGeneral, CompFinish};
  } else if (comp->needsCoverage) {
    *ops = {comp, CompBeginDirect, CompNextRow, CompRunCovered, CompFinish};
  } else {
    // Both block drivers take the whole region in one call and allocate nothing, so this set has
    // neither a next-row nor a finish callback.
    const bool copy = code == MERGE_NORMAL && !channelWord;
    *ops = {comp, CompBeginDirect, nullptr, copy ? CompRunCopy : CompRunBlock, nullptr};
  }
  return !comp->scaling || PixSetupResampling(comp);
}

int CompBeginGeneral(void* context, const RectL* rect) {
  auto* c = static_cast<Compositor*>(context);
  c->rowReady = 0;
  if (c->scaling) {
    // Scaled rows find their source through the two maps, so srcRegion is left as it was.
    c->dstRegion = *rect;
    if (!BeginScaling(c, rect)) return 0;
  } else {
    CompTakeRegion(c, rect);
    c->srcRow = TileRowAddress(c->srcTile, c->srcRegion.bottom);
    // Four bytes a pixel hold a working pixel of up to 32 bits.
    if (c->srcReader && !CompAllocate(&c->srcBuffer, 4 * size_t(RectWidth(*rect)))) return 0;
  }
  c->dstRow = TileRowAddress(c->dstTile, rect->bottom);
  return !(c->dstReader || c->dstWriter) ||
         CompAllocate(&c->dstBuffer, 4 * size_t(RectWidth(*rect)));
}

int CompBeginDirect(void* context, const RectL* rect) {
  auto* c = static_cast<Compositor*>(context);
  CompTakeRegion(c, rect);
  // A solid source tile is filled from its colour, never expanded.
  const bool solid = c->srcMaySolid && CompSolidPixel(c->srcTile, c->srcImage->bitsPerPixel,
                                                      c->solidColor);
  // The null row tells CompRunCopy to fill from solidColor. CompRunCovered and CompRunBlock read
  // through srcRow without a test, so srcMaySolid must be off for them.
  c->srcRow = solid ? nullptr : TileRowAddress(c->srcTile, c->srcRegion.bottom);
  c->dstRow = TileRowAddress(c->dstTile, rect->bottom);
  return 1;
}

int CompRunGeneral(void* context, int32_t x, int32_t y, int32_t count,
                   const KernelCoverage* coverage) {
  auto* c = static_cast<Compositor*>(context);
  KernelCoverage cov = coverage ? *coverage : KernelCoverage{nullptr, nullptr, 0};
  cov.constant = c->opacity;

  // The source pixels: the prepared row, a converted line, or the source tile in place.
  const uint8_t* src;
  const uint8_t* indices = nullptr;  // the source's own pixels where the indices are kept
  int32_t srcBit = 0;
  if (c->scaling) {
    // A row split into several runs is prepared once; CompNextRow clears rowReady for the next
    // one.
    if (!c->rowReady && !c->prepareRow(c, y)) return 0;
    c->rowReady = 1;
    const int32_t at = x - c->dstRegion.x0;
    src = PixelIn(c->rowImage, at, c->workBits, &srcBit);
    // CompKernelFor looks at row0 first, so the resampled mask goes there when the walker gave no
    // row, and into row1 beside the walker's otherwise.
    if (c->rowMask) (cov.row0 ? cov.row1 : cov.row0) = c->rowMask + at;
  } else {
    // With source region x0 140, destination region x0 100 and x 110 this is source column 150,
    // which lies at offset 22 in a tile starting at column 128.
    const int32_t column = x + c->srcRegion.x0 - c->dstRegion.x0;
    if (c->keepIndices) indices = c->srcRow + (column - c->srcTile->rect.x0);
    if (c->srcReader) {
      const int32_t row = y + c->srcRegion.bottom - c->dstRegion.bottom;
      // The last column is inclusive, and the converted line starts at the run's first pixel, so
      // srcBit stays 0.
      if (!PixResampleSourceRow(c, row, column, column + count - 1)) return 0;
      src = c->srcBuffer;
    } else {
      src = PixelIn(c->srcRow, column - c->srcTile->rect.x0, c->srcImage->bitsPerPixel, &srcBit);
    }
  }

  // The destination pixels: in place, or a working line read from them and written back.
  int32_t pixelsBit;
  uint8_t* pixels =
      PixelIn(c->dstRow, x - c->dstTile->rect.x0, c->dstImage->bitsPerPixel, &pixelsBit);
  uint8_t* dst = pixels;
  int32_t dstBit = pixelsBit;
  if (c->dstReader || c->dstWriter) {
    dst = c->dstBuffer;
    if (c->dstReader) {
      // The bit offset changes with each run, so it is set in a copy and the record's arguments
      // stay as the setup left them.
      ConvertRowArgs args = c->dstReaderArgs;
      args.inBitOffset = pixelsBit;
      c->dstReader(&args, count, dst, pixels);
    }
    dstBit = 0;
  }
  // These offsets belong to this run alone and must be in place before the kernel reads the block.
  c->args.srcBitOffset = srcBit;
  c->args.dstBitOffset = dstBit;
  CompKernelFor(c, &cov)(&c->args, uint32_t(count), dst + c->dstChannel, src + c->srcChannel,
                         &cov);
  if (c->dstWriter) {
    ConvertRowArgs args = c->dstWriterArgs;
    args.outBitOffset = pixelsBit;
    if (indices) {
      WriteKeepingIndices(c, &args, count, pixels, indices, cov);
    } else {
      c->dstWriter(&args, count, pixels, c->dstBuffer);
    }
  }
  return 1;
}

// Needs a coverage record from the walker, as it is read without a null test. The row y is not
// used because CompNextRow keeps both row pointers current.
int CompRunCovered(void* context, int32_t x, int32_t, int32_t count,
                   const KernelCoverage* coverage) {
  auto* c = static_cast<Compositor*>(context);
  KernelCoverage cov = *coverage;
  cov.constant = c->opacity;
  const int32_t column = x + c->srcRegion.x0 - c->dstRegion.x0 - c->srcTile->rect.x0;
  const uint8_t* src = c->srcRow + column * c->args.srcPixelStep + c->srcChannel;
  uint8_t* dst = c->dstRow + (x - c->dstTile->rect.x0) * c->args.dstPixelStep + c->dstChannel;
  CompKernelFor(c, &cov)(&c->args, uint32_t(count), dst, src, &cov);
  return 1;
}

int CompRunBlock(void* context, int32_t, int32_t, int32_t count, const KernelCoverage*) {
  auto* c = static_cast<Compositor*>(context);
  const TileRec* s = c->srcTile;
  const TileRec* d = c->dstTile;
  const int32_t sstep = c->args.srcPixelStep, dstep = c->args.dstPixelStep;
  const uint8_t* src = c->srcRow + (c->srcRegion.x0 - s->rect.x0) * sstep + c->srcChannel;
  uint8_t* dst = c->dstRow + (c->dstRegion.x0 - d->rect.x0) * dstep + c->dstChannel;
  const int32_t rows = RectHeight(c->dstRegion);
  const KernelCoverage cov = {nullptr, nullptr, c->opacity};
  // Whole tile rows of both tiles lie one after the other: one call covers the region.
  if (count == RectWidth(s->rect) && count == RectWidth(d->rect) && rows > 1 && sstep == dstep &&
      s->rowBytes == d->rowBytes && d->rowBytes % dstep == 0) {
    // Padding at the row ends is merged too, which is why a row must hold a whole number of
    // pixels: 192 bytes at 3 a pixel make 64, while 128 would leave 2 over and go row by row.
    c->kernelNoRow(&c->args, uint32_t(int64_t{rows} * (d->rowBytes / dstep)), dst, src, &cov);
    return 1;
  }
  for (int32_t r = 0; r < rows; ++r, src += s->rowBytes, dst += d->rowBytes) {
    c->kernelNoRow(&c->args, uint32_t(count), dst, src, &cov);
  }
  return 1;
}

int CompRunCopy(void* context, int32_t, int32_t, int32_t count, const KernelCoverage*) {
  auto* c = static_cast<Compositor*>(context);
  const TileRec* s = c->srcTile;
  const TileRec* d = c->dstTile;
  const int32_t bits = c->dstImage->bitsPerPixel * c->dstImage->planes;
  // The setup sends 1-bit images to the general set, so the division by 8 drops no bits.
  uint8_t* dst = c->dstRow + int64_t{c->dstRegion.x0 - d->rect.x0} * bits / 8;
  const int32_t rows = RectHeight(c->dstRegion);
  if (!c->srcRow) {
    // Whole tile rows of the destination lie one after the other: one fill covers them.
    const bool block = count == RectWidth(d->rect) && d->rowBytes * 8 % bits == 0;
    if (block) {
      CompFillPixels(dst, 0, c->solidColor, bits, int32_t(int64_t{rows} * d->rowBytes * 8 / bits));
      return 1;
    }
    for (int32_t r = 0; r < rows; ++r, dst += d->rowBytes) {
      CompFillPixels(dst, 0, c->solidColor, bits, count);
    }
    return 1;
  }
  const uint8_t* src = c->srcRow + int64_t{c->srcRegion.x0 - s->rect.x0} * bits / 8;
  if (count == RectWidth(s->rect) && count == RectWidth(d->rect) && s->rowBytes == d->rowBytes) {
    // The copy includes any padding of the rows, and memmove allows source and destination to
    // overlap when both lie in one tile.
    std::memmove(dst, src, size_t(rows) * size_t(d->rowBytes));
    return 1;
  }
  const size_t bytes = size_t(int64_t{count} * bits / 8);
  for (int32_t r = 0; r < rows; ++r, src += s->rowBytes, dst += d->rowBytes) {
    std::memmove(dst, src, bytes);
  }
  return 1;
}

void CompNextRow(void* context) {
  auto* c = static_cast<Compositor*>(context);
  // srcRow is null for a solid source tile and must stay null, as that is what marks it.
  if (c->srcRow && c->srcTile) c->srcRow += c->srcTile->rowBytes;
  c->dstRow += c->dstTile->rowBytes;
  c->rowReady = 0;
}

void CompFinish(void* context) {
  auto* c = static_cast<Compositor*>(context);
  // The held tiles are released first, while the array that lists them still exists.
  PixReleaseHeldTiles(c);
  MemFree(c->heldTiles);
  c->heldTiles = nullptr;
  // The pointers are cleared as well as freed because some serve as flags: CompRunGeneral would
  // take a stale rowMask for coverage in the next region.
  for (uint8_t** buffer : {&c->rowImage, &c->rowMask, &c->srcMask, &c->blendRows, &c->maskRows,
                           &c->srcBuffer, &c->dstBuffer}) {
    MemFree(*buffer);
    *buffer = nullptr;
  }
  MemFree(c->sums);
  MemFree(c->maskSums);
  c->sums = c->maskSums = nullptr;
}
