#include "color/presets.h"

namespace {

ColorRec* SetPlain(ColorRec* color, int16_t model, int c0, int c1, int c2, int c3) {
  color->model = model;
  color->kind = CLR_KIND_PLAIN;
  color->name = nullptr;
  color->comp[0] = static_cast<uint8_t>(c0);
  color->comp[1] = static_cast<uint8_t>(c1);
  color->comp[2] = static_cast<uint8_t>(c2);
  color->comp[3] = static_cast<uint8_t>(c3);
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
  return SetPlain(color, CLR_RGB, 0, 0, 0, color->comp[3]);
}
ColorRec* ClrSetWhite(ColorRec* color) {
  return SetPlain(color, CLR_RGB, 255, 255, 255, color->comp[3]);
}
