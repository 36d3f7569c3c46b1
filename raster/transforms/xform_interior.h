// The smoothed kernels' interior on x86 processors with AVX2: the integer bilinear blend of
// eight samples at a time, for runs whose 2 x 2 blocks all lie in one source tile. The integer
// arithmetic is that of the plain loop, so the bytes are the same.
#pragma once
#include <cstdint>

// Blends the first samples of a run of `count` whose positions, in fixed point from the tile's
// bottom-left pixel, start at (lx, ly) and step by (dx, dy), pixels of `bytes` (1, 3 or 4) bytes
// in a tile with rows `rowBytes` apart; answers how many it did, a multiple of 8 (0 without
// AVX2, and for other pixel sizes), leaving the rest to the caller.
int64_t XformInteriorWide(const uint8_t* data, int32_t rowBytes, int bytes, int64_t lx,
                          int64_t ly, int64_t dx, int64_t dy, int64_t count, uint8_t* out);
