/*
 * Fills the caller's record with fixed colours through one helper: CMYK components run from 0 to
 * 100, RGB ones from 0 to 255.
 */
#include "color/presets.h"

namespace {

ColorRec* SetPlain(ColorRec* color, int16_t model, int c0, int c1, int c2, int c3) {
  *color = ClrPlain(model, c0, c1, c2, c3);
  return color;
}

}  // namespace

ColorRec* ClrSetCmykCyan(ColorRec* color) {
  return SetPlain(color, CLR_CMYK_PERCENT, 100, 0, 0, 0);
}
ColorRec* ClrSetCmykMagenta(ColorRec* color) {
  return SetPlain(color, CLR_CMYK_PERCENT, 0, 100, 0, 0);
}
ColorRec* ClrSetCmykYellow(ColorRec* color) {
  return SetPlain(color, CLR_CMYK_PERCENT, 0, 0, 100, 0);
}
ColorRec* ClrSetCmykBlack(ColorRec* color) {
  return SetPlain(color, CLR_CMYK_PERCENT, 0, 0, 0, 100);
}
ColorRec* ClrSetCmykWhite(ColorRec* color) { return SetPlain(color, CLR_CMYK_PERCENT, 0, 0, 0, 0); }
ColorRec* ClrSetRgbBlack(ColorRec* color) {
  // The old fourth byte is read as an argument before the helper overwrites the record, so it must
  // already hold a defined value.
  return SetPlain(color, CLR_RGB, 0, 0, 0, color->comp[3]);
}
ColorRec* ClrSetWhite(ColorRec* color) {
  return SetPlain(color, CLR_RGB, 255, 255, 255, color->comp[3]);
}
