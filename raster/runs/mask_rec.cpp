/*
 * Makes and frees one-bit mask records, and tells whether a rectangle of an image is wholly set in
 * its transparency record.
 */
#include "raster/runs/mask_rec.h"

#include "foundation/memory/memory.h"
#include "raster/image_rec.h"
#include "raster/runs/coverage.h"

MaskRec* MaskRecAlloc(int32_t width, int32_t height) {
  auto* record = static_cast<MaskRec*>(MemAlloc(sizeof(MaskRec)));
  if (!record) return nullptr;
  record->width = width;
  record->height = height;
  record->runs = nullptr;
  return record;
}

int MaskRecFree(MaskRec* record) {
  if (record) CovFree(record->runs);
  MemFree(record);
  return 1;
}

bool ImgTransparencyOpen(const ImageHeader* image, const RectL& rect) {
  const MaskRec* record = image->transparency;
  if (!record) return true;
  RectL at = rect;
  // With the transparency rectangle's left edge at 100, image x 130 becomes record column 30.
  RectOffset(&at, -image->transparencyRect.x0, -image->transparencyRect.bottom);
  return CovAllSet(record->runs, at);
}
