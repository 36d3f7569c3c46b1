// Integer conversions between B, G, R pixels and hue (whole degrees 0..359), saturation and
// brightness (0..255, the largest channel), as colour records and as plain values for kernels.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct HsbValue {
  int32_t hue;
  int32_t saturation;
  int32_t brightness;
};

// The hue is rounded to the nearest degree in every sector.
inline HsbValue PixHsbOf(int32_t r, int32_t g, int32_t b) {
  int32_t v = r > g ? r : g;
  v = v > b ? v : b;
  int32_t m = r < g ? r : g;
  m = m < b ? m : b;
  int32_t delta = v - m;
  int32_t s = v == 0 ? 0 : 255 * delta / v;
  int32_t h = 0;
  if (s != 0) {
    int32_t n = r == v ? g - b : g == v ? b - r + 2 * delta : r - g + 4 * delta;
    int32_t num = 60 * n + (delta >> 1);
    h = num >= 0 ? num / delta : -((-num + delta - 1) / delta);
    if (h < 0) h += 360;
  }
  return {h, s, v};
}

// Writes B, G, R of an HSB value into bgr[0..2]; the hue must not be negative.
inline void PixBgrOf(const HsbValue& hsb, uint8_t* bgr) {
  int32_t v = hsb.brightness;
  if (hsb.saturation == 0) {
    bgr[0] = bgr[1] = bgr[2] = uint8_t(v);
    return;
  }
  // 16.16 fixed point; the largest product is 2^30.
  int32_t s16 = hsb.saturation * 65536 / 255;
  int32_t f16 = hsb.hue % 60 * 65536 / 60;
  int32_t p = ((65536 - s16) * v + 32768) >> 16;
  int32_t q = ((65536 - (((f16 >> 1) * (s16 >> 1)) >> 14)) * v + 32768) >> 16;
  int32_t t = ((65536 - ((((65536 - f16) >> 1) * (s16 >> 1)) >> 14)) * v + 32768) >> 16;
  int32_t r, g, b;
  switch (hsb.hue / 60 % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  bgr[0] = uint8_t(b);
  bgr[1] = uint8_t(g);
  bgr[2] = uint8_t(r);
}

// Fills every field of `out` as an HSB record (kind 5, no name) from R, G, B in 0..255.
void PixRgbToHsb(ColorRec* out, int32_t r, int32_t g, int32_t b);

// Fills model, kind, name and B, G, R of `out` as an RGB record from an HSB record; byte 3 of
// `out` is left as it was.
void PixHsbToRgb(ColorRec* out, const ColorRec* hsb);
