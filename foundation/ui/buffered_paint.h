// Painting a window's client area through an off-screen bitmap, so that what it draws in
// layers reaches the screen at once, without flicker. GUI thread only.
#pragma once
#include <functional>

#include "platform/base/types.h"

// Runs `draw` on a memory context holding a bitmap of `client`'s size and copies the result to
// `target`; without memory for the bitmap `draw` paints `target` itself.
void UiPaintBuffered(HDC target, const RECT& client, const std::function<void(HDC, const RECT&)>& draw);
