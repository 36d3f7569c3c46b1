/*
 * Converts between image pixels, preview client points and a light's stored values. LightLayoutOf
 * fixes scale and position once, and the point conversions and LightDragSecond depend on that
 * layout. LightSecondHandle and LightDragSecond are inverses up to rounding, sharing the factor of
 * 3 between extent and handle distance.
 */
#include "effects/dialogs/light_handles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double MARGIN = 1.05;  // the scaled image keeps room for the handles at its edges
constexpr int IV_BORDER = 3;     // the preview control's border
constexpr double DEGREES = 180 / 3.14159265358979323846;
constexpr int32_t EXTENT_MIN = 1, EXTENT_MAX = 200;
// The placement grid of new lights, in fractions of the image.
constexpr float GRID_X0 = 0.1f, GRID_Y0 = 1.0f / 6, GRID_STEP = 0.1f, GRID_LIMIT = 0.95f;
constexpr float CLOSE = 0.05f;

}  // namespace

// The larger of the two ratios decides, so the whole image fits. A 1000 x 500 source in a 200 x
// 200 control has ratios 5 and 2.5, hence scale 5.25, size 190 x 95, left 5 and top 52. Raising
// sizes to at least 1 avoids dividing by zero.
LightLayout LightLayoutOf(int32_t sw, int32_t sh, int32_t cw, int32_t ch) {
  LightLayout l = {};
  l.sourceWidth = std::max(1, sw);
  l.sourceHeight = std::max(1, sh);
  cw = std::max(1, cw);
  ch = std::max(1, ch);
  l.scale = std::max(double(l.sourceWidth) / cw, double(l.sourceHeight) / ch) * MARGIN;
  l.width = std::max(1, int32_t(l.sourceWidth / l.scale));
  l.height = std::max(1, int32_t(l.sourceHeight / l.scale));
  l.left = (cw - l.width) / 2;
  l.top = (ch - l.height) / 2;
  return l;
}

POINT LightImageOf(const LightLayout& l, POINT client) {
  return {int32_t((client.x - l.left - IV_BORDER) * l.scale),
          int32_t((client.y - l.top - IV_BORDER) * l.scale)};
}

// Truncation makes the round trip inexact: at scale 5.25 and left 5, image x 100 becomes client
// 27, which converts back to 99. Neither direction clamps to the image.
POINT LightClientOf(const LightLayout& l, POINT image) {
  return {int32_t(image.x / l.scale) + l.left + IV_BORDER,
          int32_t(image.y / l.scale) + l.top + IV_BORDER};
}

int32_t LightHandleRadius(const FxElementRec& light) {
  return std::max(3, light.level2 / 50 + 3);
}

bool LightHasSecondHandle(int32_t kind) { return kind != FX_LIGHT_AMBIENT; }

POINT LightSecondHandle(const FxElementRec& light, POINT at) {
  const int32_t d = light.extent / 3;
  if (light.kind == FX_LIGHT_POINT) return {at.x, at.y - d};
  const double a = light.angle / DEGREES;
  return {at.x + int32_t(d * std::sin(a)), at.y - int32_t(d * std::cos(a))};
}

// At scale 5.25 a drag to 105 image pixels straight above the light gives r = 20, angle 0 and
// extent 60, which LightSecondHandle draws 60 / 3 = 20 pixels up.
void LightDragSecond(const LightLayout& l, POINT light, POINT to, FxElementRec* e) {
  double r;
  if (e->kind == FX_LIGHT_POINT) {
    r = (light.y - to.y) / l.scale;
    if (r <= 0) r = 1.0 / 3;
  } else {
    // The handle points from the light towards it; 0 degrees is straight up.
    const double dx = (light.x - to.x) / l.scale, dy = (light.y - to.y) / l.scale;
    r = std::sqrt(dx * dx + dy * dy);
    // Keeps the division below from being by zero when the handle lies on the light.
    if (r == 0) r = 1.0 / 3;
    const auto angle = int32_t(std::acos(std::clamp(dy / r, -1.0, 1.0)) * DEGREES);
    // acos covers only 0 to 180, so a handle left of the light takes the other half turn. An angle
    // truncated to 0 there would give 360, which is stored as 0.
    e->angle = dx > 0 ? 360 - angle : angle;
    if (e->angle == 360) e->angle = 0;
  }
  e->extent = std::clamp(int32_t(3 * r), EXTENT_MIN, EXTENT_MAX);
}

// Tries places row by row, and a place is taken only if another light is within 0.05 on both axes.
// With a light at (0.12, 0.17) the first place is refused and the new light goes to (0.2, 1/6).
void LightPlaceNew(FxElementRec* elements, int32_t count, int32_t index) {
  auto taken = [&](float x, float y) {
    for (int32_t i = 0; i < count; ++i)
      if (i != index && std::fabs(elements[i].posX - x) < CLOSE &&
          std::fabs(elements[i].posY - y) < CLOSE)
        return true;
    return false;
  };
  for (float y = GRID_Y0; y <= GRID_LIMIT; y += GRID_STEP) {
    for (float x = GRID_X0; x <= GRID_LIMIT; x += GRID_STEP) {
      if (!taken(x, y)) {
        elements[index].posX = x;
        elements[index].posY = y;
        return;
      }
    }
  }
}
