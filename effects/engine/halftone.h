// Colour halftone: each channel of the effect area as a screen of round dots on white, the
// screen turned by the channel's angle about the area's bottom-left corner. A screen cell,
// 2r + 1 pixels on a side, takes as ink 255 less the mean of the channel over the source pixels
// whose centres lie in it; its dot, centred and clipped to the cell, covers that share of it,
// and a pixel the dot's edge crosses is lowered from white by the share of its 4 x 4 samples
// the dot covers. The descriptor is the caller's, freed with FxFree.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

// The dot radius r is held to 2..10, the three screen angles to 0..359 and taken modulo 90.
// Null when memory runs out.
EffectDesc* FxCreateHalftone(int32_t type, int32_t radius, int32_t angle1, int32_t angle2,
                             int32_t angle3);

// The mapping: the block grown by two cells on every side, within the area, which holds every
// cell the block meets.
void FxHalftoneSourceRect(const EffectDesc* desc, const RectL* band, const RectL* area,
                          RectL* out);

// Row kernel (form B): the block white, then each channel (at most three) rendered, with one
// progress report a channel. 0, 1 when the progress asked to stop, -108 when its work area
// cannot be had.
int FxHalftoneRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                   int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                   int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                   EffectDesc* desc);
