// The smoothed kernels' interior loop: the integer bilinear blend of samples whose 2 x 2 blocks
// all lie inside one source tile, on x86 processors with AVX2 eight samples at a time. The
// integer arithmetic is the same in every form, so every form gives the same bytes.
#pragma once
#include <cstdint>

// The tile the samples read, with its left and bottom as fixed-point positions.
struct XformRowRun {
  const uint8_t* data;
  int32_t rowBytes;
  int64_t originX;
  int64_t originY;
};

// Blends the first samples of a run of `count` (positions sx, sy stepping by dx, dy, every block
// inside the tile) into `out`, pixels of `bytes` (1, 3 or 4) bytes; answers how many it did, a
// multiple of the vector width (0 without vectors), leaving the rest to the caller.
int64_t XformBilinearRun(const XformRowRun* run, int bytes, int64_t sx, int64_t sy, int64_t dx,
                         int64_t dy, int64_t count, uint8_t* out);

// Chooses the loop: 0 plain code, 1 AVX2 where the processor has it; answers the level in
// force, the level asked for held to what the processor can do.
int32_t XformUseVectors(int32_t level);
