/*
 * Paints single pixels of an image through kernels chosen once. ImgDabCreate runs the painter
 * setup and copies its arguments and kernels into the dab; ImgDabStamp then tests clip rect,
 * transparency and mask, picks a kernel and blends one pixel; ImgDabFree lets the tiles go. The
 * image tile and the mask tile sit in slots of the dab that carry over between stamps, so the dab
 * must be freed to release them.
 */
#include "raster/painting/brush_dab.h"

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_region.h"
#include "raster/painting/painter.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"

namespace {

bool Inside(const RectL& r, int32_t x, int32_t y) {
  return x >= r.x0 && x <= r.x1 && y >= r.bottom && y <= r.top;
}

// The mask byte over (x, y): 0 outside the mask rect; -1 when its tile cannot be locked.
int MaskLevel(BrushDab* dab, int32_t x, int32_t y, const uint8_t** at) {
  const ImageHeader* image = dab->image;
  if (!Inside(image->maskRect, x, y)) return 0;
  const ImageHeader* mask = image->mask;
  const int32_t mx = x - image->maskRect.x0, my = y - image->maskRect.bottom;
  if (mx >= mask->width || my >= mask->height) return 0;
  TileRec* tile = TileHoldAt(&dab->heldMaskTile, mask, mx, my, TileLockReadSolid);
  if (!tile) return -1;
  // A tile without data has one colour throughout; the pointer stays unset, which tells the stamp
  // to supply the byte itself.
  if (!tile->data) return TileSolidColor(tile)->comp[0];
  *at = TileRowAddress(tile, my) + (mx - tile->rect.x0);
  return **at;
}

}  // namespace

// The dab borrows the image, which must outlive it and keep its transparency and mask, since
// stamps rely on the two choices made here.
BrushDab* ImgDabCreate(ImageHeader* image, const ColorRec* color, uint32_t flags) {
  if (!image || !color) return nullptr;
  auto* dab = static_cast<BrushDab*>(MemAlloc(sizeof(BrushDab)));
  if (!dab) return nullptr;
  *dab = {};
  dab->useTransparency = !(flags & PAINT_IGNORE_TRANSPARENCY) && ImgGetTransparency(image);
  dab->useMask = !(flags & PAINT_IGNORE_MASK) && ImgGetMask(image);
  Painter painter = {};
  painter.needsCoverage = 1;
  int noOp;
  if (!ImgPainterSetup(&painter, image, color, flags, &noOp)) {
    MemFree(dab);
    return nullptr;
  }
  dab->image = image;
  dab->paintArgs = painter.args;
  // Kept apart because a stamp with its own colour overwrites paintArgs.color.
  dab->dabColor = painter.args.color;
  dab->convert = painter.convert;
  dab->workType = painter.workType;
  dab->reader = painter.reader;
  dab->writer = painter.writer;
  dab->readerArgs = painter.readerArgs;
  dab->writerArgs = painter.writerArgs;
  dab->kernelFull = painter.kernelRow[COV_NONE];
  dab->kernelLevel = painter.kernelRow[COV_CONST];
  if (dab->useMask) {
    dab->kernelMask = painter.kernelRow[COV_ROW];
    dab->kernelMaskLevel = painter.kernelRow[COV_ROW_CONST];
  }
  return dab;
}

// Skipped pixels return 1; 0 means no dab or image, or a tile that could not be locked. The level
// belongs in 0..255, as only its low byte counts.
int ImgDabStamp(BrushDab* dab, int32_t x, int32_t y, const ColorRec* color, int32_t level) {
  if (!dab || !dab->image) return 0;
  ImageHeader* image = dab->image;
  const uint8_t coverage = uint8_t(level);
  if (coverage == 0 || x < 0 || y < 0 || x >= image->width || y >= image->height ||
      !Inside(image->clipRect, x, y)) {
    return 1;
  }
  // The transparency record and the mask image first: a skipped stamp locks nothing.
  if (dab->useTransparency) {
    const RectL& r = image->transparencyRect;
    if (!Inside(r, x, y) || !CovIsSet(image->transparency->runs, x - r.x0, y - r.bottom)) {
      return 1;
    }
  }
  const uint8_t* maskByte = nullptr;
  if (dab->useMask) {
    const int m = MaskLevel(dab, x, y, &maskByte);
    if (m < 0) return 0;
    if (m == 0) return 1;
    // A full mask byte is the same as none, so the kernels without a mask serve.
    if (m == 255) {
      maskByte = nullptr;
    } else if (!maskByte) {
      dab->solidMaskLevel = uint8_t(m);
      maskByte = &dab->solidMaskLevel;
    }
  }
  TileRec* tile = TileHoldAt(&dab->heldTile, image, x, y, TileLockForWrite);
  if (!tile) return 0;

  // A 1-bit pixel 13 columns into the tile is bit 13: byte 1, offset 5.
  const int64_t bit = int64_t{x - tile->rect.x0} * image->bitsPerPixel;
  uint8_t* pixel = TileRowAddress(tile, y) + (bit >> 3);
  const int32_t offset = int32_t(bit & 7);
  if (color) {
    ImgPaintColorFor(&dab->paintArgs.color, image, dab->convert, dab->workType, color);
  } else {
    dab->paintArgs.color = dab->dabColor;
  }
  PaintKernel kernel;
  if (maskByte) {
    kernel = coverage < 255 ? dab->kernelMaskLevel : dab->kernelMask;
  } else {
    kernel = coverage < 255 ? dab->kernelLevel : dab->kernelFull;
  }
  const KernelCoverage cov = {maskByte, nullptr, coverage};
  // With a reader the pixel is unpacked into line, blended there at bit offset 0 and packed back;
  // the tile's offset goes to reader and writer instead.
  if (dab->reader) {
    uint8_t line[4];
    dab->readerArgs.inBitOffset = offset;
    dab->reader(&dab->readerArgs, 1, line, pixel);
    dab->paintArgs.bitOffset = 0;
    kernel(&dab->paintArgs, 1, line, &cov);
    dab->writerArgs.outBitOffset = offset;
    dab->writer(&dab->writerArgs, 1, pixel, line);
  } else {
    dab->paintArgs.bitOffset = offset;
    kernel(&dab->paintArgs, 1, pixel, &cov);
  }
  return 1;
}

void ImgDabFree(BrushDab* dab) {
  if (!dab) return;
  TileReleaseHeld(&dab->heldTile);
  TileReleaseHeld(&dab->heldMaskTile);
  MemFree(dab);
}
