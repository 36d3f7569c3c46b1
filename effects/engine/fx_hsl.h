// Hue, saturation and lightness in the engine's fixed point, the likeness of a pixel to a target
// colour, and the adjustment of one colour: hue in 1/6144 of a turn (1024 for every 60 degrees;
// red 0, green 2048, blue 4096), saturation and lightness 0..1024. Integer arithmetic; every
// division truncates toward zero.
#pragma once
#include <cstdint>

inline constexpr int32_t FX_HUE_TURN = 6144;

// Degrees to the fixed-point hue, percent to the fixed-point 0..1024 scale.
inline int32_t FxHueOfDegrees(int32_t degrees) { return degrees * FX_HUE_TURN / 360; }
inline int32_t FxShareOfPercent(int32_t percent) { return percent * 1024 / 100; }
// A hue moved by one turn at most into 0..6144 (6144 itself stays).
inline int32_t FxWrapHue(int32_t hue) {
  return hue > FX_HUE_TURN ? hue - FX_HUE_TURN : hue < 0 ? hue + FX_HUE_TURN : hue;
}
// A share moved by the fraction p / scale: toward 0 when p is at most 0, else toward `ceiling`.
inline int32_t FxMoveShare(int32_t value, int32_t p, int32_t scale, int32_t ceiling) {
  return p <= 0 ? value + value * p / scale : value + (ceiling - value) * p / scale;
}

void FxRgbToHsl(int32_t red, int32_t green, int32_t blue, int32_t* hue, int32_t* saturation,
                int32_t* lightness);
// One channel byte from the levels m1 and m2 at hue h.
int32_t FxHslChannel(int32_t m1, int32_t m2, int32_t h);
// The pixel's bytes, stored blue, green, red.
void FxHslToRgb(int32_t hue, int32_t saturation, int32_t lightness, uint8_t* bgr);

// What a likeness weight compares with: the target's hue (0..6143) and lightness, and the
// tolerance as a percentage.
struct FxLikeness {
  int32_t hue;
  int32_t lightness;
  int32_t tolerance;  // tolerance percent x 2048 / 100, at least 1
};
FxLikeness FxLikenessOf(int32_t hue, int32_t lightness, int32_t tolerancePercent);

// The parts of the weight the selective change reuses: O, the distance of the lightness from the
// middle (0 within 409 of it), P = 512 - O (512 then), and n, the hue's distance from the target
// in -3072..3072 (0 for a pixel without saturation).
struct FxLikenessParts {
  int32_t offset;
  int32_t room;
  int32_t hueDistance;
  int32_t weight;  // 0..512
};
FxLikenessParts FxLikenessWeigh(const FxLikeness& target, int32_t hue, int32_t saturation,
                                int32_t lightness);
inline int32_t FxLikenessWeight(const FxLikeness& target, int32_t hue, int32_t saturation,
                                int32_t lightness) {
  return FxLikenessWeigh(target, hue, saturation, lightness).weight;
}

// One colour in the fixed-point form moved by a hue shift in degrees and by saturation and
// lightness percentages (toward 0 when negative, toward 1024 when positive).
void FxAdjustHsl(int32_t* hue, int32_t* saturation, int32_t* lightness, int32_t hueShift,
                 int32_t saturationPercent, int32_t lightnessPercent);
