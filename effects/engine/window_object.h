// The object of a window filter: its mode, radius, strength, colour and weights, owned by the
// effect's descriptor. A record only; window_filter.h makes it.
#pragma once
#include <cstdint>

enum : int32_t {
  FX_WINDOW_SUMS = 0,
  FX_WINDOW_EXTREMES = 1,
  FX_WINDOW_KERNEL = 2,
  FX_WINDOW_RANK = 3,
};

inline constexpr int32_t FX_WINDOW_MAX_RADIUS = 20;

struct FxWindowFilter {
  int32_t id;
  int32_t mode;
  int32_t radius;      // 1 to 20
  int32_t colourMode;  // id 60: 0 add to the pixel, 1 grey 128, 2 grey 0, 3 the given colour
  int32_t strength;    // 0..100 (100 or more: the result itself); id 56 the threshold; ids 58
                       // and 60 the amount
  uint8_t colour[4];   // id 60: the colour in pixel bytes
  int32_t type;
  int32_t bytesPerPixel;
  int32_t* kernel;  // mode 2: (2r + 1)^2 weights, then divisor and offset
};
