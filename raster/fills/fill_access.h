// Fill records beyond their constructor and setter: a copy, the colour stops and their positions
// read and changed one at a time, the midpoint, and a drawing context that paints full white.
// A copy and a context belong to the caller, who frees them with ImgFillFree and CtxFree.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct FillRec;

// A new fill with every field of `fill`, midpoint and texture data included; null for a null
// fill or when memory runs out.
FillRec* ImgFillCopy(const FillRec* fill);

// An index is in range below the fill's stop count; out of range nothing is read or written.
// Copies the stop into out.
void ImgFillGetStop(ColorRec* out, const FillRec* fill, uint32_t index);
// out (when given) first becomes an empty colour (model 0), then takes the old stop when the new
// colour is stored.
void ImgFillSetStop(ColorRec* previous, FillRec* fill, const ColorRec* color, uint32_t index);
// The position, or -1 for a null fill or an index out of range.
int64_t ImgFillGetStopPos(const FillRec* fill, uint32_t index);
// Stores the position and answers the previous one; -1, with nothing stored, as above.
int64_t ImgFillSetStopPos(FillRec* fill, uint32_t position, uint32_t index);

// Stores the midpoint held to 0..100 and answers the previous one; 50 for a null fill.
int32_t ImgFillSetMidpoint(FillRec* fill, int32_t value);

// A default drawing context whose fill paints one stop of white (RGB 255, 255, 255) with the
// fill rule of the context's fill (0 when it has none); null for a null context or when memory
// runs out.
DrawContext* CtxCreateWhiteFill(const DrawContext* context);
