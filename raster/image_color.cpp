/*
 * Maps each pixel type to a colour model through one switch and builds both record conversions on
 * it. Paletted images go to the palette lookup, and other types fall through to the model
 * conversion.
 */
#include "raster/image_color.h"

#include "color/convert.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette_color.h"

int ImgColorModelOf(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_PALETTED:
      return CLR_RGB;
    case IMG_CMYK32:
      return CLR_CMYK;
    case IMG_HSB:
      return CLR_HSB;
    case IMG_GRAY8:
    case IMG_MASK8:
      return CLR_GRAY;
    case IMG_BITS1:
      return CLR_BW;
    case IMG_LAB24:
      return CLR_LAB_OFFSET;
    default:
      return CLR_NONE;
  }
}

// For a paletted image this yields an RGB record, not an index, so bytes meant for its pixels must
// come from ClrToPixelColor.
void ClrToImageColor(ColorRec* out, const ImageHeader* image, const ColorRec* in) {
  const int model = ImgColorModelOf(image->type);
  if (model == CLR_NONE) return;
  if (in->model == model) {
    *out = *in;
  } else {
    ClrConvert(out, model, in);
  }
}

void ClrToPixelColor(ColorRec* out, const ImageHeader* image, const ColorRec* in) {
  if (image->type == IMG_PALETTED) {
    ClrToPaletteIndex(out, image->palette, in);
  } else {
    ClrToImageColor(out, image, in);
  }
}
