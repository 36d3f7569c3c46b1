/*
 * Tests whether two colours, or two bytes, are close enough under the percentages of a tool state,
 * and packs those percentages into colour records. Mode 1 converts both colours to hue, saturation
 * and brightness before comparing; otherwise the components are compared as they come. A missing
 * state is replaced by the wand's on the way to a colour record, while the match functions hand
 * theirs straight to the getters.
 */
#include "tools/tool_tolerance.h"

#include <cstdlib>

#include "color/color_rec.h"
#include "color/convert.h"
#include "color/hue.h"
#include "color/percent_color.h"
#include "tools/tool_settings.h"

namespace {

int Within(int a, int b, int limit) { return std::abs(a - b) <= limit; }

// Whole number division rounds down: 50 percent gives 12750 / 100 = 127, 100 percent gives 255.
int Level(int percent) { return percent * 255 / 100; }

struct Hsb {
  int hue, saturation, brightness;
};

// Hues 0..359 the short way round, saturation and brightness by their own tolerances.
int HsbMatch(const ToolState* s, Hsb a, Hsb b) {
  // Hues 350 and 10 differ by 340, which folds to 20 degrees; a hue tolerance of 10 allows 1800 /
  // 100 = 18, so they do not match.
  int turn = std::abs(a.hue - b.hue) % 360;
  if (turn > 180) turn = 360 - turn;
  return turn <= ToolStateGetTolerance2(s) * 180 / 100 &&
         Within(a.saturation, b.saturation, Level(ToolStateGetTolerance3(s))) &&
         Within(a.brightness, b.brightness, Level(ToolStateGetTolerance4(s)));
}

Hsb FromRgb(int red, int green, int blue) {
  int16_t h, s, v;
  ClrRgbToHsbValues(&h, &s, &v, red, green, blue);
  return {h, s, v};
}

Hsb FromCmyk(int c, int m, int y, int k) {
  const ColorRec cmyk = ClrPlain(CLR_CMYK, c, m, y, k);
  ColorRec hsb;
  ClrConvert(&hsb, CLR_HSB, &cmyk);
  return {ClrGetWord(hsb, 0), hsb.comp[2], hsb.comp[3]};
}

}  // namespace

int ToolStateColorMatch4(const ToolState* s, int a0, int a1, int a2, int a3, int b0, int b1,
                         int b2, int b3) {
  if (ToolStateGetToleranceMode(s) == 1)
    return HsbMatch(s, FromCmyk(a0, a1, a2, a3), FromCmyk(b0, b1, b2, b3));
  const int t = Level(ToolStateGetTolerance(s));
  return Within(a0, b0, t) && Within(a1, b1, t) && Within(a2, b2, t) && Within(a3, b3, t);
}

int ToolStateColorMatch3(const ToolState* s, int a0, int a1, int a2, int b0, int b1, int b2) {
  if (ToolStateGetToleranceMode(s) == 1)
    return HsbMatch(s, FromRgb(a0, a1, a2), FromRgb(b0, b1, b2));
  const int t = Level(ToolStateGetTolerance(s));
  return Within(a0, b0, t) && Within(a1, b1, t) && Within(a2, b2, t);
}

int ToolStateByteMatch(const ToolState* s, int a, int b) {
  return Within(a, b, Level(ToolStateGetTolerance(s)));
}

void ToolStateToleranceColor(const ToolState* state, const ImageHeader*, int imageType,
                             ColorRec* out) {
  // Lives until the function returns, so the state chosen below must not outlast the call.
  ToolState wand{};
  if (!state) state = ToolStateWand(&wand);
  ColorRec record;
  ColorRecFromPercent(&record, out, imageType, ToolStateGetToleranceMode(state),
                      ToolStateGetTolerance(state), ToolStateGetTolerance2(state),
                      ToolStateGetTolerance3(state), ToolStateGetTolerance4(state));
}

const ToolState* ToolStateWand(ToolState* stored) {
  if (g_currentToolId == TOOL_WAND) return GetToolState();
  *stored = ToolState{};
  // Set before the load, which gets no other sign of whose settings are wanted.
  stored->toolId = TOOL_WAND;
  ToolStateLoad(stored, 0);
  return stored;
}

void ToolStateWandTolerance(const ToolState* state, int imageType, ColorRec* below,
                            ColorRec* above) {
  ToolStateToleranceColor(state, nullptr, imageType, below);
  *above = *below;
}
