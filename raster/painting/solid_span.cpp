#include "raster/painting/solid_span.h"

#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/kernels/paint_tables.h"
#include "raster/painting/painter.h"

namespace {

// The full-coverage kernel of whole-byte pixels of `pixelBytes`, or null.
PaintKernel SolidFillOf(int32_t pixelBytes) {
  return pixelBytes == 1   ? &ImgRowFillSolid8
         : pixelBytes == 3 ? &ImgRowFillSolid24
         : pixelBytes == 4 ? &ImgRowFillSolid32
                           : nullptr;
}

}  // namespace

bool ImgSolidSpanOf(const Painter& painter, SolidSpan* span) {
  if (!painter.image || painter.reader || painter.image->bitsPerPixel != painter.pixelBytes * 8) {
    return false;
  }
  const PaintKernel fill = SolidFillOf(painter.pixelBytes);
  if (!fill || painter.kernelNoRow != fill) return false;
  span->pattern = KrnPatternOf(painter.args.color.comp, painter.pixelBytes);
  span->pixelBytes = painter.pixelBytes;
  return true;
}

bool ImgSolidBlendOf(const BrushDab& dab, SolidBlend* blend) {
  if (!dab.image || dab.reader || dab.useTransparency || dab.useMask) return false;
  // The byte formats' normal blends at one coverage level, with their pixel sizes.
  struct Known {
    const PaintTable* table;
    int32_t pixelBytes;
    bool exact;
  };
  static const Known kKnown[] = {
      {&g_paintTableGray, 1, false}, {&g_paintTableGrayExact, 1, true},
      {&g_paintTableBgr, 3, false},  {&g_paintTableBgrExact, 3, true},
      {&g_paintTableLab, 3, false},  {&g_paintTableLabExact, 3, true},
      {&g_paintTableCmyk, 4, false}, {&g_paintTableCmykExact, 4, true},
  };
  for (const Known& k : kKnown) {
    if ((*k.table)[MERGE_NORMAL].entry[COV_CONST] != dab.kernelLevel) continue;
    if (dab.image->bitsPerPixel != k.pixelBytes * 8 ||
        dab.kernelFull != SolidFillOf(k.pixelBytes)) {
      return false;
    }
    std::memcpy(blend->colour, dab.dabColor.comp, 4);
    blend->pixelBytes = k.pixelBytes;
    blend->exact = k.exact;
    return true;
  }
  return false;
}
