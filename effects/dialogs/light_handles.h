// The geometry of the lighting dialog's preview: the whole image scaled into the preview
// control and centred there, client points turned into image pixels and back (rows downwards),
// where a light's handles lie, what dragging its second handle makes of its direction and
// height, and the free place a new light takes.
#pragma once
#include <cstdint>

#include "effects/engine/light_elements.h"
#include "platform/base/types.h"

// Image pixels per preview pixel, the scaled image's size and where it lies in the control.
struct LightLayout {
  double scale;
  int32_t width, height;
  int32_t left, top;
  int32_t sourceWidth, sourceHeight;
};

// The layout of a source of sw x sh pixels in a control of cw x ch client pixels.
LightLayout LightLayoutOf(int32_t sw, int32_t sh, int32_t cw, int32_t ch);
// A client point as image pixels, truncated, y downwards from the top row; and back.
POINT LightImageOf(const LightLayout& layout, POINT client);
POINT LightClientOf(const LightLayout& layout, POINT image);
// The half-size of a light's position handle.
int32_t LightHandleRadius(const FxElementRec& light);
// Whether the kind has a second handle (spot, point and directional lights).
bool LightHasSecondHandle(int32_t kind);
// The second handle's client point for a light whose position handle lies at `at`.
POINT LightSecondHandle(const FxElementRec& light, POINT at);
// The second handle dragged to the image point `to` of a light at the image point `light`:
// the direction (spot and directional lights) and the height, held to 1..200.
void LightDragSecond(const LightLayout& layout, POINT light, POINT to, FxElementRec* element);
// Moves elements[index] to the first place of the grid from (0.1, 1/6) that no other of the
// `count` elements lies close to; it keeps its place when none is free.
void LightPlaceNew(FxElementRec* elements, int32_t count, int32_t index);
