// The extremes over sliding windows of a byte block, which make the flat spreads: each position
// takes the largest (grow) or the smallest (shrink) level of the window that starts at it.
#pragma once
#include <cstdint>

// Over `positions` positions of `width` bytes each (a pixel of a row, or a row of a block of
// lines side by side), position i takes the extreme of positions i .. i + window - 1, byte by
// byte, for every i up to positions - window; the positions after those keep levels of no use.
void MaskWindowExtremes(uint8_t* a, int64_t positions, int64_t width, int64_t window, bool grow);
