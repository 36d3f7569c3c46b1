/*
 * Converts between RGB and two hue models in integer arithmetic, with 16.16 fractions for HSB and
 * plain truncating division for HLS, so a round trip can lose a little. Both ways back to RGB
 * bring the hue into 0..359 first, which lets callers pass hues beyond a full turn, such as those
 * ClrHueRunWay produces.
 */
#include "color/hue.h"

#include <algorithm>

namespace {

// Any hue, in range or not, as its angle in 0..359.
int WrapHue(int hue) {
  // In C++ the remainder keeps the sign, so -30 stays -30 here and becomes 330 below.
  hue %= 360;
  return hue < 0 ? hue + 360 : hue;
}

}  // namespace

void ClrRgbToHsbValues(int16_t* hue, int16_t* saturation, int16_t* brightness, int red, int green,
                       int blue) {
  const int max = std::max({red, green, blue});
  const int min = std::min({red, green, blue});
  *brightness = static_cast<int16_t>(max);
  *saturation = static_cast<int16_t>(max == 0 ? 0 : (max - min) * 255 / max);
  // Only greys give 0, as any spread between components gives at least 1; the early return thus
  // also keeps d from being zero.
  if (*saturation == 0) {
    *hue = 0;
    return;
  }
  // The distance of each component from the maximum as a 16.16 fraction of the spread.
  const int d = max - min;
  const int rc = (max - red) * 65536 / d;
  const int gc = (max - green) * 65536 / d;
  const int bc = (max - blue) * 65536 / d;
  int h;
  if (red == max) {
    h = bc - gc;
  } else if (green == max) {
    h = 2 * 65536 + rc - bc;
  } else {
    h = 4 * 65536 + gc - rc;
  }
  // Rounds to whole degrees: 255, 128, 0 gives h = 32897 and so 30 degrees.
  int degrees = (60 * h + 32768) >> 16;
  if (degrees < 0) degrees += 360;
  *hue = static_cast<int16_t>(degrees);
}

void ClrHsbToRgbValues(int16_t* red, int16_t* green, int16_t* blue, int hue, int saturation,
                       int brightness) {
  const int v = brightness;
  if (saturation == 0) {
    *red = *green = *blue = static_cast<int16_t>(v);
    return;
  }
  hue = WrapHue(hue);
  const int s = saturation * 65536 / 255;
  const int f = (hue % 60) * 65536 / 60;
  const int p = ((65536 - s) * v + 32768) >> 16;
  // Both fractions are halved so that their product, at most 2^30, fits in 32 bits; the shift by
  // 14 instead of 16 makes up for it. Hue 30 with saturation and brightness 255 gives t = 128.
  const int q = ((65536 - (((f >> 1) * (s >> 1)) >> 14)) * v + 32768) >> 16;
  const int t = ((65536 - ((((65536 - f) >> 1) * (s >> 1)) >> 14)) * v + 32768) >> 16;
  const int sectors[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  const int* rgb = sectors[hue / 60];
  *red = static_cast<int16_t>(rgb[0]);
  *green = static_cast<int16_t>(rgb[1]);
  *blue = static_cast<int16_t>(rgb[2]);
}

void ClrRgbToHlsValues(int16_t* hue, int16_t* lightness, int16_t* saturation, int red, int green,
                       int blue) {
  const int max = std::max({red, green, blue});
  const int min = std::min({red, green, blue});
  const int l = (max + min) / 2;
  *lightness = static_cast<int16_t>(l);
  if (max == min) {
    *saturation = 0;
    *hue = 0;
    return;
  }
  const int d = max - min;
  *saturation =
      static_cast<int16_t>(l <= 127 ? d * 255 / (max + min) : d * 255 / (510 - max - min));
  int h;
  if (red == max) {
    h = (green - blue) * 60 / d;
  } else if (green == max) {
    h = (blue - red) * 60 / d + 120;
  } else {
    h = (red - green) * 60 / d + 240;
  }
  if (h < 0) h += 360;
  *hue = static_cast<int16_t>(h);
}

// Corrects by a single turn, so hue must lie in -360..719.
int16_t ClrHlsHueComponent(int m1, int m2, int hue) {
  if (hue < 0) {
    hue += 360;
  } else if (hue >= 360) {
    hue -= 360;
  }
  int c;
  if (hue < 60) {
    c = m1 + (m2 - m1) * hue / 60;
  } else if (hue < 180) {
    c = m2;
  } else if (hue < 240) {
    c = m1 + (m2 - m1) * (240 - hue) / 60;
  } else {
    c = m1;
  }
  return static_cast<int16_t>(c);
}

void ClrHlsToRgbValues(int16_t* red, int16_t* green, int16_t* blue, int hue, int lightness,
                       int saturation) {
  const int l = lightness;
  const int s = saturation;
  if (s == 0) {
    *red = *green = *blue = static_cast<int16_t>(l);
    return;
  }
  hue = WrapHue(hue);
  const int m2 = l <= 127 ? (s + 255) * l / 255 : l + s - s * l / 255;
  // Puts the bounds equally far from the lightness. Hue 30, lightness 127 and saturation 255 give
  // m1 = 0 and m2 = 254, hence 254, 127, 0.
  const int m1 = 2 * l - m2;
  *red = ClrHlsHueComponent(m1, m2, hue + 120);
  *green = ClrHlsHueComponent(m1, m2, hue);
  *blue = ClrHlsHueComponent(m1, m2, hue - 120);
}

// Start 30 and end 300 running downwards become 390 and 300, a run of 90 degrees through 0.
void ClrHueRunWay(int* start, int* end, int direction) {
  if (*start == *end) {
    *(direction == 2 ? end : start) += 359;
  } else if (direction == 1 && *start < *end) {
    *start += 360;
  } else if (direction == 2 && *end < *start) {
    *end += 360;
  }
}
