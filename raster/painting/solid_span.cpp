/*
 * Recognises a painter whose work is a plain byte fill by comparing its kernel pointer with the
 * solid fill for its pixel size, then captures its colour as a repeated pattern.
 */
#include "raster/painting/solid_span.h"

#include "raster/image_rec.h"
#include "raster/painting/painter.h"

bool ImgSolidSpanOf(const Painter& painter, SolidSpan* span) {
  if (!painter.image || painter.reader || painter.image->bitsPerPixel != painter.pixelBytes * 8) {
    return false;
  }
  const PaintKernel fill = painter.pixelBytes == 1   ? &ImgRowFillSolid8
                           : painter.pixelBytes == 3 ? &ImgRowFillSolid24
                           : painter.pixelBytes == 4 ? &ImgRowFillSolid32
                                                     : nullptr;
  // Two-byte pixels have no fill listed above and are refused; *span is untouched on refusal.
  if (!fill || painter.kernelNoRow != fill) return false;
  span->pattern = KrnPatternOf(painter.args.color.comp, painter.pixelBytes);
  span->pixelBytes = painter.pixelBytes;
  return true;
}
