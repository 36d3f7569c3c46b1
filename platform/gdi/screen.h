// The virtual screen the drawing layer reports and draws the display context on: a true-colour
// screen of 32 bits by default, or an emulated 8-bit palette screen with a system palette of
// 256 entries (20 static colours) for the palette paths.
#pragma once
#include "platform/base/types.h"

#define SCREEN_DEFAULT_WIDTH 1280
#define SCREEN_DEFAULT_HEIGHT 1024

// Sets the size and depth (32, or 8 for the palette screen); FALSE for other depths, sizes
// out of range, or while display contexts are open. The system palette starts afresh.
BOOL GdiSetScreen(int width, int height, int bitsPerPixel);
int GdiScreenBits();
SIZE GdiScreenSize();
