// Edge-keeping grow and shrink of an 8-bit mask: every row of the whole mask and then every
// column of the result is cut into hills (runs of non-zero levels that rise to a peak and fall
// again), and each hill's rising flank moves the distance outwards (grow) or inwards (shrink)
// with its falling flank, the peak level widening between them or the freed pixels falling.
// Neither crosses the middle of a valley, so neighbouring hills never overwrite each other, and a
// soft ramp keeps its shape.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;

// By `distance` pixels (0 or less: nothing changes; more than a line reaches acts as the line's
// length). 1, or 0 for a mask not of type 99, when memory runs out (nothing changed), a tile
// cannot be locked or the progress asks to stop. A success rebuilds the mask's coverage runs when
// it has them. Progress: one unit a row and a column. A shrink also clears `distance` pixels at
// both ends of every row and column.
int ImgMaskSpreadRows(DrawContext* ctx, ImageHeader* mask, int32_t distance);
int ImgMaskShrinkRows(DrawContext* ctx, ImageHeader* mask, int32_t distance);

// Scans the next hill of a line from `*start`, with `*remaining` pixels of the line left there,
// `step` bytes between pixels. Moves `*start` to the hill's first non-zero pixel and gives its
// peak (the middle of its highest plateau), its last pixel `*end`, where the next scan resumes
// (the middle of the valley after it) and the pixels left from there. Answers the pixels the
// hill took; 0 when no hill is left.
int32_t ImgMaskSpanScan(const uint8_t* line, int32_t* start, int32_t* peak, int32_t* end,
                        int32_t* resume, int32_t* remaining, int32_t step);
