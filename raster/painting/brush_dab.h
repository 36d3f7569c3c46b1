// Brush dabs: single pixels of one colour stamped into one image, each with its own coverage
// level, through the image's transparency record and mask image, with no allocation and no
// region walk per stamp. A dab keeps the image tile (and the mask tile) it last touched locked,
// so runs of neighbouring stamps cost one lock; free it before the image changes by other means.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/kernels/convert_rows.h"
#include "raster/kernels/paint_kernel.h"

struct ImageHeader;
struct TileRec;

struct BrushDab {
  ImageHeader* image;
  PaintArgs paintArgs;   // palette, bit offset and colour handed to the kernels
  ColorRec dabColor;     // the colour as the kernels read it
  int32_t convert;       // pixels pass through the working type
  int32_t workType;
  int32_t useTransparency;
  int32_t useMask;
  ConvertRow reader;     // the stamped pixel to the working type, or null
  ConvertRow writer;
  ConvertRowArgs readerArgs;
  ConvertRowArgs writerArgs;
  PaintKernel kernelFull;       // full coverage
  PaintKernel kernelMask;       // a mask byte (null without useMask)
  PaintKernel kernelLevel;      // a level below 255
  PaintKernel kernelMaskLevel;  // both (null without useMask)
  TileRec* heldTile;
  TileRec* heldMaskTile;
  uint8_t solidMaskLevel;  // the level of a solid mask tile, read as its coverage byte
};

// A dab for the image, the colour and the merge code in the flag word's low 16 bits; bit 18
// (0x40000) leaves the image's transparency record out, bit 19 (0x80000) its mask image. Null
// without an image, when memory runs out or when the image's format cannot be painted with
// partial coverage.
BrushDab* ImgDabCreate(ImageHeader* image, const ColorRec* color, uint32_t flags);

// Paints pixel (x, y) with coverage `level` (its low byte) and, when given, this colour instead
// of the dab's. 1 when done or skipped (a level byte of 0, a point outside the image or its clip
// rect, outside the transparency record or on a mask byte of 0); 0 for a dab without image or
// when a tile cannot be locked, and then no tile of that kind is held.
int ImgDabStamp(BrushDab* dab, int32_t x, int32_t y, const ColorRec* color, int32_t level);

// Unlocks the held tiles and frees the dab; null accepted.
void ImgDabFree(BrushDab* dab);
