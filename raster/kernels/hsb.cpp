/*
 * Converts between RGB and HSB colour records, leaving the arithmetic to PixHsbOf and PixBgrOf.
 */
#include "raster/kernels/hsb.h"

void PixRgbToHsb(ColorRec* out, int32_t r, int32_t g, int32_t b) {
  HsbValue hsb = PixHsbOf(r, g, b);
  out->model = CLR_HSB;
  out->kind = CLR_KIND_PLAIN;
  out->name = nullptr;
  // A hue of up to 359 does not fit a byte, so it takes a whole word.
  ClrSetWord(out, 0, hsb.hue);
  out->comp[2] = uint8_t(hsb.saturation);
  out->comp[3] = uint8_t(hsb.brightness);
}

void PixHsbToRgb(ColorRec* out, const ColorRec* hsb) {
  // Read in full before `out` is written, so both may be the same record.
  HsbValue value{int16_t(ClrGetWord(*hsb, 0)), hsb->comp[2], hsb->comp[3]};
  uint8_t bgr[3];
  PixBgrOf(value, bgr);
  out->model = CLR_RGB;
  out->kind = CLR_KIND_PLAIN;
  out->name = nullptr;
  out->comp[0] = bgr[0];
  out->comp[1] = bgr[1];
  out->comp[2] = bgr[2];
}
