// Brushes for colour records: solid where the device shows the colour, else on palette screens
// an 8 x 8 ordered dither of the neighbouring entries of the screen palette's colour cube and
// grey ramp; and the sizes of the system palette that the dither assumes. The caller deletes
// the brush.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;

// Brush modes.
enum : int { CMS_BRUSH_DITHERED = 0, CMS_BRUSH_NONE = 1, CMS_BRUSH_PALETTE_SOLID = 2 };

// A brush of the colour for dc in the mode (context may be null); null for mode 1 or when no
// brush can be made.
HBRUSH CmsCreateBrush(const ColorContext* context, HDC dc, const ColorRec* colour, int mode);
// The levels of the screen palette's colour cube and the greys after it; 1, or 0 with both 0
// when the device has no usable system palette.
int CmsDitherCubeSize(HDC dc, int reserved, int* levels, int* greys);
// The usable system palette size of dc, or 0.
int CmsScreenPaletteSize(HDC dc);
// The size rule: 0 without RC_PALETTE in rasterCaps; sizePalette, 16000 when a palette of it
// would pass 64000 bytes; 0 below 32.
int CmsPaletteSizeRule(int rasterCaps, int sizePalette);
