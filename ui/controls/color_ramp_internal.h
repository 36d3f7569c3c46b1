// What the colour ramp's procedure and its drawing share: the window's five slots and the
// geometry of its scale.
#pragma once
#include <cstdint>

#include "platform/user/window.h"
#include "ui/controls/color_ramp.h"

// The window's extra bytes: five 32-bit slots.
enum : int { CR_SLOT_MIN = 0, CR_SLOT_MAX = 4, CR_SLOT_POS = 8, CR_SLOT_FIRST = 12,
             CR_SLOT_SECOND = 16 };

struct ColorRampScale {
  bool vertical;
  RECT client;
  ColorRampMetrics m;
  int length;  // the scale's pixels: the client's length less half a thumb at each end
};

int32_t ColorRampSlot(HWND window, int slot);
bool ColorRampVertical(HWND window);
ColorRampScale ColorRampScaleOf(HWND window);
// The client coordinate along the scale of a value (from the bottom on a vertical control).
int ColorRampCoordOf(const ColorRampScale& s, int32_t value, int32_t minimum, int32_t maximum);
