// The run-length form of 1-bit images: one record per row, a 32-bit byte length (itself
// included) and then 16-bit runs alternating clear and set pixels, the first a clear run. The
// images returned belong to the caller.
#pragma once
#include <cstdint>

#include "raster/image_rec.h"

// Longest run a record holds; a longer one goes on after a run of the other kind of length 0.
inline constexpr int32_t ONE_BIT_MAX_RUN = 65528;

// Room for the runs of a row of `width` pixels.
inline int32_t ImgOneBitMaxRuns(int32_t width) { return width + 2 * (width / ONE_BIT_MAX_RUN) + 2; }
// The runs of one row of plain pixels (most significant bit first), clear first, ending with the
// run that reaches the row's end; the number written.
int32_t ImgOneBitRowRuns(const uint8_t* row, int32_t width, uint16_t* runs);

// A copy of the 1-bit image, in the run-length form when that is smaller; null on failure.
ImageHeader* ImgOneBitPack(ImageHeader* image);
// A plain one-block copy of a 1-bit image held either way; null on failure or for damaged runs.
ImageHeader* ImgOneBitUnpack(ImageHeader* image);
