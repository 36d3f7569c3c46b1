/*
 * Converts colours between RGB levels of 0..255 and fixed-point hue, saturation and lightness, and
 * weighs how like a target a pixel is. FxHslToRgb derives a high and a low level and lets
 * FxHslChannel place each channel between them, a third of a turn apart. A target made once by
 * FxLikenessOf serves any number of FxLikenessWeigh calls, and no state is kept between calls.
 */
#include "effects/engine/fx_hsl.h"

#include <algorithm>
#include <cstdlib>

void FxRgbToHsl(int32_t red, int32_t green, int32_t blue, int32_t* hue, int32_t* saturation,
                int32_t* lightness) {
  const int32_t mx = std::max({red, green, blue});
  const int32_t mn = std::min({red, green, blue});
  const int32_t l = (mx + mn) * 512 / 255;
  *lightness = l;
  if (mx == mn) {
    *hue = 0;
    *saturation = 0;
    return;
  }
  // Greys have returned above, so d and both divisors below are nonzero; black and white would
  // otherwise divide by 0.
  const int32_t d = mx - mn;
  *saturation = l <= 512 ? d * 1024 / (mx + mn) : d * 1024 / (510 - mx - mn);
  int32_t h;
  // A hue just below red comes out negative and gains a turn: 255, 0, 128 gives -128 * 1024 / 255
  // = -514, stored as 5630.
  if (red == mx)
    h = (green - blue) * 1024 / d;
  else if (green == mx)
    h = (blue - red) * 1024 / d + 2048;
  else
    h = (red - green) * 1024 / d + 4096;
  *hue = h < 0 ? h + FX_HUE_TURN : h;
}

int32_t FxHslChannel(int32_t m1, int32_t m2, int32_t h) {
  if (h < 0)
    h += FX_HUE_TURN;
  else if (h >= FX_HUE_TURN)
    h -= FX_HUE_TURN;
  // The rising ramp: m1 and m2 are 0..1024, so dividing by 1024 * 1024 brings the result back to
  // 0..255.
  if (h < 1024) return ((m2 - m1) * h + m1 * 1024) * 255 / 1048576;
  if (h <= 3072) return m2 * 255 / 1024;
  if (h > 4095) return m1 * 255 / 1024;
  return ((m2 - m1) * (4096 - h) + m1 * 1024) * 255 / 1048576;
}

void FxHslToRgb(int32_t hue, int32_t saturation, int32_t lightness, uint8_t* bgr) {
  if (saturation == 0) {
    const auto v = static_cast<uint8_t>(lightness * 255 / 1024);
    bgr[0] = bgr[1] = bgr[2] = v;
    return;
  }
  const int32_t m2 = lightness <= 512 ? lightness * (1024 + saturation) / 1024
                                      : saturation + lightness - lightness * saturation / 1024;
  const int32_t m1 = 2 * lightness - m2;
  bgr[2] = static_cast<uint8_t>(FxHslChannel(m1, m2, hue + 2048));
  bgr[1] = static_cast<uint8_t>(FxHslChannel(m1, m2, hue));
  bgr[0] = static_cast<uint8_t>(FxHslChannel(m1, m2, hue - 2048));
}

FxLikeness FxLikenessOf(int32_t hue, int32_t lightness, int32_t tolerancePercent) {
  // The floor of 1 keeps FxLikenessWeigh from dividing by 0 at 0 percent.
  return {hue, lightness, std::max(tolerancePercent * 2048 / 100, 1)};
}

FxLikenessParts FxLikenessWeigh(const FxLikeness& target, int32_t hue, int32_t saturation,
                                int32_t lightness) {
  FxLikenessParts parts;
  // How far the lightness lies from the middle; the middle band counts as the middle.
  int32_t o = std::abs(lightness - 512);
  if (o < 409) o = 0;
  parts.offset = o;
  parts.room = 512 - o;
  // The hue's distance from the target's, the shorter way round; none without saturation.
  int32_t n = 0;
  if (saturation != 0) {
    n = hue - target.hue;
    if (n > 3072)
      n -= FX_HUE_TURN;
    else if (n < -3072)
      n += FX_HUE_TURN;
  }
  parts.hueDistance = n;
  // Lightness and hue each take away from the full weight in proportion to the tolerance, up
  // to what the target's (or for a middle target the pixel's) distance from white or black
  // allows.
  const int32_t t = std::abs(target.lightness - 512);
  const int32_t u = 512 - t;
  const int32_t a = std::min(std::abs(n), 2048);
  const int32_t dl = std::abs(target.lightness - lightness);
  const int32_t T = target.tolerance;
  int32_t p, q;
  if (t > 409) {
    p = std::min(dl * t * 2 / T, t);
    q = std::min(a * u / T, u);
  } else {
    p = std::min(dl * o * 2 / T, o);
    q = std::min(a * parts.room / T, parts.room);
  }
  // With target lightness 512, tolerance 1024 and a middle pixel 512 away in hue, p is 0, q is 512
  // * 512 / 1024 = 256 and the weight 256; either part at 512 makes it 0.
  parts.weight = (512 - p) * (512 - q) / 512;
  return parts;
}

void FxAdjustHsl(int32_t* hue, int32_t* saturation, int32_t* lightness, int32_t hueShift,
                 int32_t saturationPercent, int32_t lightnessPercent) {
  *hue = FxWrapHue(*hue + FxHueOfDegrees(hueShift));
  *saturation = FxMoveShare(*saturation, saturationPercent, 100, 1024);
  *lightness = FxMoveShare(*lightness, lightnessPercent, 100, 1024);
}
