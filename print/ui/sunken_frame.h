// What the paper and layout editors' pictures share: the sunken three-dimensional frame drawn
// around them and their painting through an off-screen bitmap.
#pragma once
#include <functional>

#include "platform/base/types.h"

// White, grey, light grey, black and grey stock fills, each a pixel further in, over `rect`.
void DrawSunkenFrame(HDC dc, const RECT* rect);
// Paints the window's client area with `draw` through an off-screen bitmap; nothing is drawn
// without `draw`.
void PaintBuffered(HWND window, const std::function<void(HDC, const RECT&)>& draw);
