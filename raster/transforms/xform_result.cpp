/*
 * Checks the size, copies the palette, creates the image around the copy and hands over ownership
 * last, so a failure on the way returns null and the source is left as it was.
 */
#include "raster/transforms/xform_result.h"

#include "raster/image.h"
#include "raster/palettes/palette.h"

ImageHeader* XformNewResult(const ImageHeader* source, int64_t width, int64_t height) {
  // Both sides arrive in 64 bits so that 2147483648 is refused here instead of wrapping in the
  // casts below.
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) return nullptr;
  const int32_t w = int32_t(width), h = int32_t(height);
  PaletteRec* palette = nullptr;
  if (source->palette && !(palette = PalCopy(source->palette))) return nullptr;
  ImageHeader* result = source->type == IMG_PALETTED
                            ? ImgCreatePaletted(palette, w, h, source->bitsPerPixel, source->planes,
                                                source->resolutionX, source->resolutionY,
                                                IMG_STORE_TILES, nullptr, nullptr)
                            : ImgCreate(source->type, w, h, source->resolutionX,
                                        source->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
  if (!result) {
    PalFree(palette);
    return nullptr;
  }
  // Clearing the flag marks the copy as the result's own.
  if (palette) {
    result->palette = palette;
    result->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  }
  return result;
}
