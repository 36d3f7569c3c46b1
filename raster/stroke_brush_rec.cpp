/*
 * Frees a brush from the inside out: the transparency record while the image still leads to it,
 * then image and brush.
 */
#include "raster/stroke_brush_rec.h"

#include "foundation/memory/memory.h"
#include "raster/image.h"
#include "raster/runs/mask_rec.h"

int ImgStrokeBrushFree(StrokeBrush* brush) {
  if (!brush) return 0;
  const int shapeFreed = MaskRecFree(ImgGetTransparency(brush->image));
  ImgSetTransparency(brush->image, nullptr);
  const int imageFreed = ImgFree(brush->image);
  MemFree(brush);
  return shapeFreed && imageFreed;
}
