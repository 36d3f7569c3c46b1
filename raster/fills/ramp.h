// Colour ramps of graded fills: the edge pad laid onto a context's fill, and the ramp of ready
// pixels a graded fill looks its indices up in, built from the fill's stops and positions with
// the midpoint applied, averaged over the fill's steps, resampled to the cells asked for and, for
// smoothed fills, supersampled and box-filtered. A ramp cell holds one pixel in its first bytes,
// in the component order of its colour model; the ramp belongs to the graded-fill record.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct FillRec;
struct GradedFill;

// Ramp formats are colour models: 3 CMYK (4 bytes), 8 black and white (1), 9 grey (1), 18 Lab
// with a and b offset by 128 (3); any other is RGB as blue, green, red (3).
int ImgRampChannels(int32_t rampFormat);

// Converts `count` stops into cells through the colour engine, each cell taking the component
// bytes of its model (one byte for black and white and for grey).
using RampConverter = void (*)(uint32_t* cells, const ColorRec* stops, uint32_t count);
void ImgFillRampToRgb(uint32_t* cells, const ColorRec* stops, uint32_t count);
void ImgFillRampToCmyk(uint32_t* cells, const ColorRec* stops, uint32_t count);
void ImgFillRampToBw(uint32_t* cells, const ColorRec* stops, uint32_t count);
void ImgFillRampToGray(uint32_t* cells, const ColorRec* stops, uint32_t count);
void ImgFillRampToLab(uint32_t* cells, const ColorRec* stops, uint32_t count);

// The edge pad of a graded fill other than conical: with a pad of 1..49 percent, at most 254
// stops and a last position above the first, a copy of the context's fill whose first stop also
// covers the pad's share before the stops (and, for linear fills, whose last stop covers it after
// them) becomes the context's fill, and the context's own fill is answered; the caller puts it
// back and frees the copy. Null when nothing was padded or memory ran out (nothing installed).
FillRec* ImgFillEdgePad(DrawContext* context);

// Builds the record's ramp from its fill: `steps` cells, or for a smoothed fill with a repeat
// above 1 the geometry's positions times the repeat (at most 65536 cells: the repeat is lowered,
// down to a plain ramp), box-filtered over the repeat. Sets rampCount (and, supersampled,
// conicalSteps); may lower repeat. 1, or 0 when memory runs out or the fill has no stops.
int ImgFillRampBuild(GradedFill* record);

// `count` cells of the fill's ramp in the format, the midpoint applied: when it is not 50 and
// the fill has 2 to 4 stops, their average colour stands at the midpoint between the first two
// that differ, for this build only. 1, or 0 as ImgFillRampInterpolate.
int ImgFillRampByModel(const FillRec* fill, uint32_t* cells, int32_t rampFormat, int32_t count);

// The fill's colour course averaged over each of its `steps` equal intervals (the ends exactly
// the first and last stops; below the first stop's position its colour), then resampled to
// `count` cells. One stop, or a last position of 0, gives the first stop's colour throughout.
// 0 for no steps, no stops or no memory.
int ImgFillRampInterpolate(const FillRec* fill, uint32_t* cells, int32_t count, int32_t channels,
                           RampConverter converter);

// The component-wise average of two colours in the ramp format's model (model, kind 5, no name).
ColorRec* ImgFillMidColor(ColorRec* out, int32_t rampFormat, const ColorRec* a, const ColorRec* b);

// 1 when the two colours have equal components in the ramp format's model.
int ImgFillSameColor(int32_t rampFormat, const ColorRec* a, const ColorRec* b);

// Box filter of width `window` over each of `channels` bytes of the cells; nothing when the
// window is 1 or less or not below the count. 1, or 0 when memory runs out.
int ImgFillRampSmooth(uint32_t* cells, int32_t count, int32_t window, int32_t channels);

// The box filter of one channel, whose first byte is `first` and whose bytes lie a cell apart.
int ImgFillRampSmoothChannel(uint8_t* first, int32_t count, int32_t window);
