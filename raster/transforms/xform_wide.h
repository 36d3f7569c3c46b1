// The kernels' inner loops on x86 processors with AVX2, eight samples at a time: the nearest
// pixel, and the smoothed kernels' integer bilinear blend, for runs of samples inside one
// source tile. The arithmetic is that of the plain loops, so the bytes are the same.
#pragma once
#include <cstdint>

// Blends the first samples of a run of `count` whose positions, in fixed point from the tile's
// bottom-left pixel, start at (lx, ly) and step by (dx, dy), pixels of `bytes` (1, 3 or 4) bytes
// in a tile with rows `rowBytes` apart; answers how many it did, a multiple of 8 (0 without
// AVX2, and for other pixel sizes), leaving the rest to the caller.
int64_t XformInteriorWide(const uint8_t* data, int32_t rowBytes, int bytes, int64_t lx, int64_t ly,
                          int64_t dx, int64_t dy, int64_t count, uint8_t* out);

// Copies the nearest pixels of the first samples of such a run, every sample's pixel inside
// the tile (positions between -1 and 0 pixel taking pixel 0); the same answer.
int64_t XformNearestWide(const uint8_t* data, int32_t rowBytes, int bytes, int64_t lx, int64_t ly,
                         int64_t dx, int64_t dy, int64_t count, uint8_t* out);
