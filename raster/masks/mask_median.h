// The median of an 8-bit mask over a disc: every pixel takes the median level of the pixels
// inside a disc of a radius around it, so that specks and holes much smaller than the disc
// vanish and straight edges stay. Near the border the disc sees the border rows and columns
// repeated.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;

// Radii are held to 1 .. MASK_MEDIAN_MAX_RADIUS.
inline constexpr int32_t MASK_MEDIAN_MAX_RADIUS = 1023;

// The disc of a radius (held as above) as the first and last column of each of its 2r + 1 rows,
// counted from the row r below the centre, in a row padded with r pixels before it: lo[k] = r -
// o[k], hi[k] = r + o[k] for the half-width o[k] of row k, which is round(sqrt(r^2 - (r - k)^2))
// but at least 1, and r on the centre row. Both arrays hold 2r + 1 entries.
void ImgMaskDiscTable(int32_t radius, int32_t* lo, int32_t* hi);

// Every pixel replaced by the median of its disc, read from the levels as they were before.
// 1, or 0 for a mask not of type 99, when memory runs out (nothing changed), a tile cannot be
// locked or the progress asks to stop (the rows done stay changed). Progress: one unit a row.
int ImgMaskMedianAll(DrawContext* ctx, ImageHeader* mask, int32_t radius);

// ImgMaskMedianAll, and after a success the mask's coverage runs rebuilt when it has them; its
// result.
int ImgMaskMedian(DrawContext* ctx, ImageHeader* mask, int32_t radius);
