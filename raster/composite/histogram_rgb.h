// The counting of three-byte pixels into the luminance and channel tables of a histogram: four
// sets of tables, a pixel in each in turn, so that a count seldom waits on the store of the
// count before it (neighbours share their levels), and on processors with AVX2 the luminances
// of a run 16 pixels a step before the counts.
#pragma once
#include <cstdint>

// Levels of instruction sets the luminance uses; tests lower it to compare the paths.
enum : int { HIST_ROWS_PLAIN = 0, HIST_ROWS_AVX2 = 1 };
// Uses at most `level` (held to what the processor has); answers the level used before.
int ImgHistogramRgbLimit(int level);

// Tables of 256 counters for luminance, red, green and blue, in four sets.
inline constexpr int HIST_RGB_SETS = 4;
struct HistRgbSets {
  uint32_t counts[HIST_RGB_SETS][1024];
};

// `count` pixels of blue, green, red bytes from `p` into the sets.
void ImgHistogramRgbRun(HistRgbSets* sets, const uint8_t* p, int32_t count);
// The sets added to the first 1024 counters of a histogram.
void ImgHistogramRgbAdd(uint32_t* counts, const HistRgbSets* sets);
