// The fountain record: a graded fill as the user sets it (geometry, angle, centre, steps, the
// blend and up to 101 colour stops). A plain value; FountainToFill turns it into a fill record.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

inline constexpr int FOUNTAIN_MAX_STOPS = 101;

// Geometries.
enum : uint16_t {
  FOUNTAIN_LINEAR = 1,
  FOUNTAIN_RADIAL = 2,
  FOUNTAIN_CONICAL = 3,
  FOUNTAIN_SQUARE = 4,
  FOUNTAIN_BOX = 5,
};

// Blends: the two end stops directly, round the hue circle one way or the other, or the stops.
enum : uint16_t {
  FOUNTAIN_BLEND_DIRECT = 0,
  FOUNTAIN_BLEND_HUE_DOWN = 1,
  FOUNTAIN_BLEND_HUE_UP = 2,
  FOUNTAIN_BLEND_CUSTOM = 3,
};

struct FountainStop {
  ColorRec color;
  uint16_t position;  // percent
};

struct FountainDesc {
  uint16_t type;
  uint8_t setting[16];  // the fountain dialog's own
  uint16_t edgePad;     // percent, 0..49
  int32_t angle;        // millionths of a degree
  int32_t centerX;      // percent from the middle
  int32_t centerY;
  uint16_t steps;       // 0 automatic
  uint16_t blend;
  uint16_t midpointOn;
  uint16_t midpoint;    // percent
  uint16_t stopCount;   // 2..101
  FountainStop stops[FOUNTAIN_MAX_STOPS];
};

// Black to white, linear, midpoint 50, with the dialog's setting block at its start values.
void FountainInit(FountainDesc* fountain);
