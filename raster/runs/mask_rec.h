// The one-bit mask record: a width, a height and coverage runs that say, row by row from the
// bottom row, which pixels are set. Images carry one as their transparency. Whoever makes a
// record frees it with MaskRecFree.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct CoverageRuns;
struct ImageHeader;

struct MaskRec {
  int32_t width;
  int32_t height;
  CoverageRuns* runs;  // owned; null until runs are given
};

// A record of the size without runs; null when memory runs out.
MaskRec* MaskRecAlloc(int32_t width, int32_t height);

// Frees the record with its runs; null accepted; 1.
int MaskRecFree(MaskRec* record);

// Whether the image's transparency record lets every pixel of the rect (image coordinates)
// through, so that a write there may leave the record out: true without a record, false for
// a record without runs or one the rect does not lie inside.
bool ImgTransparencyOpen(const ImageHeader* image, const RectL& rect);
