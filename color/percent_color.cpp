/*
 * Turns whole percentages into one colour record whose model follows the image type, and hands it
 * back as the record, an optional copy and the first bytes of its stored form. The hue branch is
 * tested first, so the flag overrides the CMYK, Lab and RGB cases.
 */
#include "color/percent_color.h"

namespace {

// Image types as the raster engine numbers them.
constexpr int TYPE_CMYK = 3;
constexpr int TYPE_GRAY = 5;
constexpr int TYPE_BITS1 = 6;
constexpr int TYPE_LAB = 11;

}  // namespace

uint32_t ColorRecFromPercent(ColorRec* record, ColorRec* copy, int imageType, int hueFlag,
                             int level, int hue, int saturation, int brightness) {
  ColorRec c = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  // Division rounds down: level 50 gives 12750 / 100 = 127, level 100 exactly 255.
  const int e = level * 255 / 100;
  if (hueFlag && imageType != TYPE_GRAY && imageType != TYPE_BITS1) {
    c.model = CLR_HSB;
    ClrSetWord(&c, 0, hue * 360 / 100);
    c.comp[2] = uint8_t(saturation * 255 / 100);
    c.comp[3] = uint8_t(brightness * 255 / 100);
  } else if (imageType == TYPE_CMYK) {
    c = ClrPlain(CLR_CMYK, e, e, e, e);
  } else if (imageType == TYPE_GRAY) {
    c = ClrPlain(CLR_GRAY, e, 0, 0, 0);
  } else if (imageType == TYPE_BITS1) {
    c = ClrPlain(CLR_BW, level == 100 ? 1 : 0, 0, 0, 0);
  } else if (imageType == TYPE_LAB) {
    c = ClrPlain(CLR_LAB_OFFSET, e, e, e, 0);
  } else {
    c = ClrPlain(CLR_RGB, e, e, e, 0);
  }
  *record = c;
  if (copy) *copy = c;
  uint8_t stored[CLR_RECORD_BYTES];
  ClrRecordWrite(c, stored);
  return LeGetU32(stored);
}
