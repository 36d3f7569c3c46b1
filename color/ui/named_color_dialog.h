// The new named colour dialog: red, green and blue values and a name for a tint list colour.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;

inline constexpr int NAMED_COLOR_TEMPLATE = 14343;
enum : int { NAMED_RED = 85, NAMED_GREEN = 86, NAMED_BLUE = 87, NAMED_SWATCH = 88, NAMED_NAME = 89 };

// Nonzero on OK: the colour (model 21, kind 16, fourth byte 100) and its name (32 bytes).
int ColorDlgNewNamedColor(HWND owner, ColorRec* colour, char* name, ColorContext* context);
