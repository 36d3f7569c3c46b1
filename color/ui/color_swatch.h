// Colour swatches and colour buttons of the colour controls: a palette entry or a colour drawn
// through the interface colour context's swatch cache (one image per colour kind, of the last
// swatch's size), and the 3-D colour button with its colour, cross, arrow and focus. GUI thread
// only.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;

// How often the swatch cache was made anew (for tests).
extern int g_swatchCacheBuilds;

// Makes the context's swatch cache fit the rectangle's size: rebuilt when either size differs
// from the cached one or an image is missing. 1 when the images are there.
int SwatchCacheFit(ColorContext* context, const RECT* rect);
// Entry n of the context's current palette kind; below 0 a cross on the face colour.
void PalEntrySwatchDraw(HDC dc, const RECT* rect, int entry, ColorContext* context);
// The colour through the cache image of its kind; a colour of model 0 draws nothing. 1.
int ColorSwatchDraw(ColorContext* context, HDC dc, const RECT* rect, const ColorRec* colour);
// A 3-D button face showing the colour: the context's brush when enabled, light grey when
// disabled, a cross on the face colour for model 0; then the down arrow and the focus
// rectangle when asked. `context` may be null.
void ColorButtonDraw(ColorContext* context, HDC dc, const RECT* rect, const ColorRec* colour,
                     BOOL pressed, BOOL enabled, BOOL arrow, BOOL focus);
