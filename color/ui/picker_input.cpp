/*
 * Presses and drags become new colours here. A press first hit tests the handles and markers and
 * records the part it meets in state->tracking; the drag functions then read that number to decide
 * which component the pointer sets. Edits start from state->color, so the components that a part
 * does not control are kept. In the plane modes, and on the sliders, a press beside the marker
 * moves the value there at once and starts the drag as well.
 */
#include "color/ui/picker_input.h"

#include <algorithm>
#include <cstdlib>

#include "color/ui/picker_geometry.h"
#include "color/ui/picker_wnd.h"
#include "platform/user/cursor.h"
#include "platform/user/messages.h"

namespace {

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void Apply(PickerState* state, const ColorRec& c) {
  PickerSetColorEx(state, &c, 1, 0, 1, 0);
}

// The cube or grey slider's value applied to the colour: the HSB brightness of RGB (mode 1) or
// of C, M, Y taken as R, G, B (mode 2), K (mode 5), the grey level (modes 6, 8, 15).
void ApplyCubeSlider(PickerState* state, int value) {
  // Modes 1 and 2 have no component of their own for the slider, so the colour goes to HSB, takes
  // the value in component 3 and comes back.
  ColorRec c = state->color;
  switch (state->mode) {
    case 1: {
      ColorRec hsb;
      PickerConvertColor(state->owner, &hsb, CLR_HSB, &c);
      hsb.comp[3] = uint8_t(value);
      PickerConvertColor(state->owner, &c, CLR_RGB, &hsb);
      break;
    }
    case 2: {
      // RGB records hold blue in component 0 and red in 2, so C, M and Y are swapped end for end
      // here and again on the way back. The null context keeps the conversion plain, as these are
      // not real RGB values.
      ColorRec hsb, rgb = ClrPlain(CLR_RGB, c.comp[2], c.comp[1], c.comp[0], 0);
      PickerConvertColor(nullptr, &hsb, CLR_HSB, &rgb);
      hsb.comp[3] = uint8_t(value);
      PickerConvertColor(nullptr, &rgb, CLR_RGB, &hsb);
      c.comp[0] = rgb.comp[2];
      c.comp[1] = rgb.comp[1];
      c.comp[2] = rgb.comp[0];
      break;
    }
    case 5: c.comp[3] = uint8_t(value); break;
    default: c.comp[0] = uint8_t(value);
  }
  Apply(state, c);
}

// The side slider's value applied to the plane or wheel's colour.
void ApplyPlaneSlider(PickerState* state, int value) {
  ColorRec c = state->color;
  switch (state->mode) {
    // The hue runs to 359 and does not fit a byte, so it is written as a word over components 0
    // and 1.
    case 3: ClrSetWord(&c, 0, value); break;
    case 7:
    case 9: c.comp[0] = uint8_t(value); break;
    case 10:
    case 19: c.comp[2] = uint8_t(value); break;
    case 16: c.comp[1] = uint8_t(value); break;
    case 18:
    case 20: c.comp[3] = uint8_t(value); break;
    // A mode without a side slider returns before Apply, so the colour is not set again.
    default: return;
  }
  Apply(state, c);
}

void ShowDragCursor(const PickerState* state) {
  if (state->dragCursor) SetCursor(state->dragCursor);
}

}  // namespace

void PickerPressCube(PickerState* state, HWND, WPARAM keys, POINT point) {
  if (!(keys & MK_LBUTTON)) return;
  // Handles are tried before faces, so pressing one that lies over a face starts a drag and leaves
  // the colour alone. Where handles coincide, the lowest part number wins.
  for (int part = 1; part <= 4; ++part) {
    if (PickerHitTest(state, part, point.x, point.y)) {
      state->tracking = part;
      if (part == 4) ShowDragCursor(state);
      return;
    }
  }
  if (PickerIsCube(state->mode)) {
    static constexpr int FACES[3][2] = {{1, 2}, {1, 3}, {2, 3}};
    for (const auto& face : FACES) {
      int a, b;
      if (!PickerCubeFace(state, face[0], face[1], point.x, point.y, &a, &b)) continue;
      ColorRec c = state->color;
      // The axis numbers add up to 6, so face (1, 3) leaves axis 2. That component becomes 0
      // because the face passes through P0. A face press does not touch tracking.
      const int third = 6 - face[0] - face[1];
      c.comp[PickerCubeByte(state, face[0])] = uint8_t(a);
      c.comp[PickerCubeByte(state, face[1])] = uint8_t(b);
      c.comp[PickerCubeByte(state, third)] = 0;
      Apply(state, c);
      return;
    }
  }
  if (Inside(PickerSliderRect(state), point)) {
    state->tracking = 4;
    ApplyCubeSlider(state, PickerSliderValueAt(state, point.y));
    ShowDragCursor(state);
  }
}

void PickerDragCube(PickerState* state, HWND, WPARAM, POINT point) {
  const POINT p0 = state->p0;
  const int axis = state->tracking;
  if (axis == 4) {
    ApplyCubeSlider(state, PickerSliderValueAt(state, point.y));
    return;
  }
  if (axis < 1 || axis > 3) return;
  // Axis 1 is vertical and follows the pointer's y alone. The other two follow its x, and y is
  // worked out from the slope: with p0 (100, 100), end (40, 130) and x 70, y is 100 + 30 * -30 /
  // -60 = 115. The min and max let the end lie on either side of p0.
  const POINT end = axis == 1 ? state->p1 : axis == 2 ? state->p2 : state->p3;
  POINT on = point;
  if (axis == 1) {
    on.x = end.x;
    on.y = std::clamp(point.y, std::min(end.y, p0.y), std::max(end.y, p0.y));
  } else {
    on.x = std::clamp(point.x, std::min(end.x, p0.x), std::max(end.x, p0.x));
    const int run = end.x - p0.x;
    on.y = run ? p0.y + (end.y - p0.y) * (on.x - p0.x) / run : p0.y;
  }
  ColorRec c = state->color;
  c.comp[PickerCubeByte(state, axis)] =
      uint8_t(std::clamp(ValueOnSegment(p0.x, p0.y, end.x, end.y, on.x, on.y, 0, 255), 0, 255));
  Apply(state, c);
}

void PickerPressPlane(PickerState* state, HWND, WPARAM keys, POINT point) {
  if (!(keys & MK_LBUTTON)) return;
  for (int part = 1; part <= 2; ++part) {
    if (PickerHitTest(state, part, point.x, point.y)) {
      state->tracking = part;
      ShowDragCursor(state);
      return;
    }
  }
  if (Inside(state->sideSlider, point)) {
    state->tracking = 2;
    ApplyPlaneSlider(state, PickerSliderValueAt(state, point.y));
    ShowDragCursor(state);
    return;
  }
  const int dx = point.x - state->cx, dy = point.y - state->cy;
  // The wheel is tested by its bounding square, not its circle; the plane by its columns and a 5
  // pixel margin at top and bottom.
  const bool inField =
      PickerIsWheel(state->mode)
          ? std::abs(dx) < state->r && std::abs(dy) < state->r
          : point.x >= state->cx - state->r && point.x < state->cx + state->r && point.y >= 5 &&
                point.y < state->height - 5;
  if (!inField) return;
  state->tracking = 1;
  ColorRec c;
  PickerPointToColor(state, point, &c, &state->color);
  Apply(state, c);
  ShowDragCursor(state);
}

void PickerDragPlane(PickerState* state, HWND, WPARAM, POINT point) {
  // There is no field test during a drag, so a pointer that has left the field still goes to
  // PickerPointToColor.
  if (state->tracking == 1) {
    ColorRec c;
    PickerPointToColor(state, point, &c, &state->color);
    Apply(state, c);
  } else if (state->tracking == 2) {
    ApplyPlaneSlider(state, PickerSliderValueAt(state, point.y));
  }
}

void PickerPressSwatch(PickerState* state, HWND, WPARAM keys, POINT point) {
  for (const PickerSwatchSlot& slot : state->swatches) {
    if (Inside(slot.rect, point)) {
      PickerSetColorEx(state, &slot.color, 1, keys, 1, 0);
      break;
    }
  }
  // Tracking is set whether or not a swatch was hit.
  state->tracking = 1;
}
