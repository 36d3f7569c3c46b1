// The fountain part of a fill description: the step count, the blend and its midpoint, and the
// colour stops that the colour ramps are made from. A plain value; the stops live inside it.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

// Blends of a fountain.
enum : int16_t {
  FILL_BLEND_DIRECT = 0,     // component by component in RGB
  FILL_BLEND_HUE_DOWN = 1,   // around the hue circle, the hue falling from start to end
  FILL_BLEND_HUE_UP = 2,     // around the hue circle, the hue rising from start to end
  FILL_BLEND_STOPS = 3,      // through the custom colour stops
};

inline constexpr int FILL_MAX_STOPS = 256;

struct FillStop {
  ColorRec color;
  int16_t position;  // percent, 0..100
};

struct FillDesc {
  int16_t steps;       // colours of the ramp; 0 when the caller gives the count
  int16_t blend;       // FILL_BLEND_*
  int16_t midpointOn;  // 1 when midpoint is used; otherwise the midpoint is 50
  int16_t midpoint;    // percent position (1..99) of the halfway colour
  int16_t stopCount;   // 2..FILL_MAX_STOPS; stop 0 is the start, the last stop the end
  FillStop stops[FILL_MAX_STOPS];
};
