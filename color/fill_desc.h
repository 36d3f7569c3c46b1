// The fountain part of a fill description: its type and geometry, the halftone screen, the step
// count, the blend and its midpoint, and the colour stops that the colour ramps are made from.
// Plain values; the stops live inside the description.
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

// Fountain types; any other type paints nothing.
enum : uint16_t {
  FOUNTAIN_LINEAR = 1,
  FOUNTAIN_RADIAL = 2,
  FOUNTAIN_CONICAL = 3,
  FOUNTAIN_SQUARE = 4,
};

// The stored form of a fill holds at most this many stops.
inline constexpr int FOUNTAIN_MAX_STOPS = 101;

// A halftone screen for PostScript-style output, copied whole and never read by the renderers.
struct ScreenSpec {
  int32_t wordA;
  int32_t wordB;
  int32_t angle;      // tenths of a degree; creators put 450
  int16_t frequency;  // lines per inch; creators put 60
  int16_t reserved;
};

struct FountainStop {
  ColorRec color;
  int16_t position;  // percent, 0..100
};

struct FountainDesc {
  uint16_t type;       // FOUNTAIN_*
  ScreenSpec screen;
  int16_t edgePad;     // percent; 100 and above act as 100, negative values as 0
  int32_t angle;       // millionths of a degree
  int32_t centerX;     // percent of the fill box from its centre
  int32_t centerY;
  int16_t steps;       // colours of the ramp; 0 when the caller gives the count
  int16_t blend;       // FILL_BLEND_*
  int16_t midpointOn;  // 1 when midpoint is used; otherwise the midpoint is 50
  int16_t midpoint;    // percent position (1..99) of the halfway colour
  int16_t stopCount;   // 2..FOUNTAIN_MAX_STOPS; stop 0 is the start, the last stop the end
  FountainStop stops[FOUNTAIN_MAX_STOPS];
};
