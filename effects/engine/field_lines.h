// Field line replacement: the rows of one parity (even y or odd y) replaced by a neighbouring
// row or the average of the two, the others copied. A replaced row takes its neighbours from
// the effect area, so the result does not depend on how the area is split into blocks: the
// area's bottom row takes the row above it, its top row the row below, a one-row area keeps its
// row. Rows of a block outside the area are left. The descriptor is the caller's, freed with
// FxFree.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

// Modes: 0 even rows copied from the row below, 1 even rows averaged, 2 and 3 odd rows
// averaged. A negative odd y is of neither parity.
EffectDesc* FxCreateFieldLines(int32_t type, int32_t mode);

// The mapping: the block grown by one row below and above, within the area.
void FxFieldLineSourceRect(const EffectDesc* desc, const RectL* band, const RectL* area,
                           RectL* out);

// Row kernel (form B): 0, or 1 when the progress asked to stop.
int FxFieldLineRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                    int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                    int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                    EffectDesc* desc);
