// The arithmetic of the document's histogram dialog: the statistics of a range of levels of one
// table, the count its graph shows at full height in either scale mode, the bands its scan walks
// and the tables and list entries of each image type. Plain functions over caller's tables.
#pragma once
#include <cstdint>

#include "raster/rect.h"

inline constexpr int32_t HIST_LEVELS = 256;
inline constexpr int32_t HIST_TABLE_COUNT = 5;
// The scan counts squares of this many pixels a side, one a step.
inline constexpr int32_t HIST_BAND_SIZE = 300;

// The graph's scale: counts are scaled to HIST_SCALE_LEVELS heights; the mean-plus-spread top
// stands HIST_SPREAD_FACTOR deviations above the mean height; a height brought back to a count
// is multiplied by the largest count and by HIST_HEIGHT_TO_COUNT. A variance below
// HIST_VARIANCE_FLOOR (rounding of a spread of nothing) is taken as the floor, here and in the
// statistics.
inline constexpr int32_t HIST_SCALE_LEVELS = 255;
inline constexpr double HIST_SPREAD_FACTOR = 2.0;
inline constexpr double HIST_HEIGHT_TO_COUNT = 1.0 / HIST_SCALE_LEVELS;
inline constexpr double HIST_VARIANCE_FLOOR = 0.0;

// The statistics of a range of levels; mean, deviation and share are rounded to hundredths.
struct HistStats {
  int32_t start, end;   // the range used, after holding it to 0..255
  int64_t rangeCount;   // pixels in the range
  double mean;
  int32_t median;
  double stdDev;
  double percentile;  // share of the table's pixels in the range, in percent
};

// The statistics of levels start..end of a table of 256 counts holding `channelTotal` pixels;
// start is held to at least 0 and end to at most 255, and a range that ends before it starts
// is the whole table.
HistStats HistComputeStats(const uint32_t* table, int64_t channelTotal, int32_t start,
                           int32_t end);

// The value rounded to two decimals as the dialog keeps it (x 100, + 0.5, truncated, / 100).
double HistRoundHundredths(double value);
// The value to two decimals in `out` (`size` bytes): its sign, whole part, a point and two
// digits, "-0.25" and "3.05" among them.
void HistFormatHundredths(double value, char* out, int size);

// The count the graph draws at full height for a table of `count` levels with the largest
// `maxCount` and the sum `total`: the largest count itself when both scale settings are off;
// else the mean height plus a spread (averageScale 1), or the height that cuts about
// `clipPercent` percent of the bars' area (averageScale 0). At least 1 for a table that holds a
// pixel, so that the graph can divide by it; 0 for an empty one.
int32_t HistScaleMax(const uint32_t* table, int32_t count, uint32_t maxCount, int64_t total,
                     int32_t averageScale, int32_t clipPercent);

// The number of bands the scan of `scan` takes (at least 1), its first band (the bottom left
// one), and the step to the next: right along a row of bands, then up to the next row at the
// left; false once the band has passed the top of `scan`.
int32_t HistBandCount(const RectL& scan);
RectL HistFirstBand(const RectL& scan);
bool HistNextBand(RectL* band, const RectL& scan);

// What the dialog counts and lists for an image type: the tables it fills (first..last), the
// list's entries (string ids) with the table each shows, whether the luminance counts ink (CMYK,
// level i counted as 255 - i), whether the list is offered, and the offset taken off every level
// shown (127 for Lab, whose levels run from -127 to 128).
struct HistChannels {
  int32_t firstTable, lastTable;
  int32_t entries;
  uint32_t strings[HIST_TABLE_COUNT];
  int32_t tables[HIST_TABLE_COUNT];
  bool reverseLuminance;
  bool listEnabled;
  int32_t levelOffset;
};

// The row of the image type; null for a type the dialog does not count.
const HistChannels* HistChannelsOf(int32_t imageType);
// The channel of the level ramp that shows `table` of an image of the type.
int32_t HistRampChannel(int32_t imageType, int32_t table);
