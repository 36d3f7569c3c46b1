// The sunken three-dimensional frame the paper and layout editors draw around their pictures.
#pragma once
#include "platform/base/types.h"

// White, grey, light grey, black and grey stock fills, each a pixel further in, over `rect`.
void DrawSunkenFrame(HDC dc, const RECT* rect);
