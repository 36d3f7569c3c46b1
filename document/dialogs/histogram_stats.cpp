/*
 * Turns tables of pixel counts per level into the numbers and the graph scale a histogram shows,
 * and cuts a scan rectangle into square bands. HistComputeStats and HistScaleMax work on a table
 * that is already filled and keep no state between calls. A scan starts from HistFirstBand and
 * repeats HistNextBand until it answers false, with HistBandCount giving the number of steps
 * beforehand. Which tables and list entries belong to an image type comes from constant rows,
 * reached through HistChannelsOf.
 */
#include "document/dialogs/histogram_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "raster/image_rec.h"

namespace {

// The image types' rows: tables filled, list entries and the table of each.
constexpr HistChannels RGB_ROW = {0, 3, 4, {5260, 5261, 5262, 5263}, {0, 1, 2, 3},
                                  false, true, 0};
constexpr HistChannels CMYK_ROW = {0, 4, 5, {5264, 5265, 5266, 5267, 5268}, {0, 1, 2, 3, 4},
                                   true, true, 0};
constexpr HistChannels GREY_ROW = {0, 0, 1, {5269}, {0}, false, false, 0};
constexpr HistChannels LAB_ROW = {1, 3, 3, {5272, 5273, 5274}, {3, 2, 1}, false, true, 127};

double FlooredVariance(double variance) { return std::max(variance, HIST_VARIANCE_FLOOR); }

// The bars scaled to heights 0..HIST_SCALE_LEVELS.
int64_t Height(uint32_t count, uint32_t maxCount) {
  // Widened first, since a 32-bit count times 255 can overflow. The division truncates, so 50 of a
  // largest 200 gives 63, and maxCount must not be 0.
  return int64_t(count) * HIST_SCALE_LEVELS / maxCount;
}

int32_t MeanSpreadTop(const uint32_t* table, int32_t count, uint32_t maxCount, int64_t total) {
  const double mean = double(total) / (double(maxCount) * count) * HIST_SCALE_LEVELS;
  double squares = 0;
  for (int32_t i = 0; i < count; ++i) {
    const double q = double(Height(table[i], maxCount));
    squares += q * q;
  }
  // The squares come from truncated heights but the mean does not, so the difference can fall
  // below zero; the floor keeps the root real.
  const double spread = std::sqrt(FlooredVariance(squares / count - mean * mean));
  // Can exceed the largest count: for two levels of 100 and 0, mean and spread are both 127.5, and
  // the top is 382.5 * 100 / 255 = 150.
  return int32_t(std::llround((mean + HIST_SPREAD_FACTOR * spread) * maxCount *
                              HIST_HEIGHT_TO_COUNT));
}

int32_t ClipTop(const uint32_t* table, int32_t count, uint32_t maxCount, int64_t total,
                int32_t clipPercent) {
  const int64_t clipped = int64_t(clipPercent) * total / 100;
  const int64_t clippedHeight = clipped * HIST_SCALE_LEVELS / maxCount;
  // above[j]: the levels whose bar rises above height j.
  int64_t above[HIST_LEVELS] = {};
  for (int32_t i = 0; i < count; ++i) {
    const int64_t q = Height(table[i], maxCount);
    for (int64_t j = 0; j < q && j < HIST_LEVELS; ++j) ++above[j];
  }
  int32_t h = HIST_LEVELS - 1;
  if (clippedHeight > 0) {
    int64_t sum = 0;
    // Slices are added from the top down until they hold the clipped area. Counts of 100 and 50 at
    // 10 percent clip 15 pixels, or 38 height units; the sum reaches 38 with h at 216, which
    // returns 84. h never falls below 1.
    for (int32_t j = HIST_LEVELS - 1; j >= 2; --j) {
      sum += above[j];
      --h;
      if (sum >= clippedHeight) break;
    }
  }
  return int32_t(double(h) * maxCount * HIST_HEIGHT_TO_COUNT);
}

}  // namespace

double HistRoundHundredths(double value) { return std::trunc(value * 100 + 0.5) * 0.01; }

void HistFormatHundredths(double value, char* out, int size) {
  const long long hundredths = std::llround(value * 100);
  // The sign is printed apart because the whole part of -0.25 is 0 and would lose it.
  std::snprintf(out, size_t(size), "%s%lld.%02lld", hundredths < 0 ? "-" : "",
                std::llabs(hundredths) / 100, std::llabs(hundredths) % 100);
}

HistStats HistComputeStats(const uint32_t* table, int64_t channelTotal, int32_t start,
                           int32_t end) {
  HistStats s = {};
  start = std::max(start, 0);
  end = std::min(end, HIST_LEVELS - 1);
  // Tested after the clamping, so a range wholly above 255, such as 300 to 400, also becomes the
  // whole table.
  if (end < start) start = 0, end = HIST_LEVELS - 1;
  s.start = start;
  s.end = end;
  double sum = 0, squares = 0;
  for (int32_t i = start; i <= end; ++i) {
    s.rangeCount += table[i];
    sum += double(table[i]) * i;
    squares += double(table[i]) * i * i;
  }
  // An empty range would divide by zero below; it reports its middle level, with deviation and
  // share left at 0.
  if (s.rangeCount == 0) {
    s.median = (start + end) / 2;
    s.mean = s.median;
    return s;
  }
  const double n = double(s.rangeCount);
  if (channelTotal > 0) s.percentile = HistRoundHundredths(n / double(channelTotal) * 100);
  s.mean = HistRoundHundredths(std::clamp(sum / n, double(start), double(end)));
  // The level at which half of the range's pixels, rounded up, have been counted from its
  // start: the level of the middle pixel of an odd count, and of a single pixel.
  const int64_t half = (s.rangeCount + 1) / 2;
  s.median = start;
  int64_t counted = 0;
  for (int32_t i = start; i <= end; ++i) {
    counted += table[i];
    s.median = i;
    if (counted >= half) break;
  }
  s.stdDev = HistRoundHundredths(std::sqrt(FlooredVariance(squares / n - s.mean * s.mean)));
  return s;
}

int32_t HistScaleMax(const uint32_t* table, int32_t count, uint32_t maxCount, int64_t total,
                     int32_t averageScale, int32_t clipPercent) {
  if (!table || count <= 0 || maxCount == 0) return 0;
  if (averageScale == 0 && clipPercent == 0) return int32_t(maxCount);
  const int32_t top = averageScale ? MeanSpreadTop(table, count, maxCount, total)
                                   : ClipTop(table, count, maxCount, total, clipPercent);
  return std::max(top, 1);
}

int32_t HistBandCount(const RectL& scan) {
  // The end coordinate counts as inside, as in HistNextBand: a distance of 299 takes one band, 300
  // takes two.
  const int64_t across = (std::llabs(int64_t(scan.x1) - scan.x0) + HIST_BAND_SIZE) / HIST_BAND_SIZE;
  const int64_t down =
      (std::llabs(int64_t(scan.bottom) - scan.top) + HIST_BAND_SIZE) / HIST_BAND_SIZE;
  return int32_t(std::clamp<int64_t>(across * down, 1, INT32_MAX));
}

RectL HistFirstBand(const RectL& scan) {
  return RectOfBox(scan.x0, scan.bottom, HIST_BAND_SIZE, HIST_BAND_SIZE);
}

bool HistNextBand(RectL* band, const RectL& scan) {
  RectOffset(band, HIST_BAND_SIZE, 0);
  if (band->x0 > scan.x1) *band = RectOfBox(scan.x0, band->bottom + HIST_BAND_SIZE,
                                            HIST_BAND_SIZE, HIST_BAND_SIZE);
  return band->bottom <= scan.top;
}

const HistChannels* HistChannelsOf(int32_t imageType) {
  switch (imageType) {
    case IMG_RGB24:
    case IMG_PALETTED: return &RGB_ROW;
    case IMG_CMYK32: return &CMYK_ROW;
    case IMG_GRAY8:
    case IMG_MASK8: return &GREY_ROW;
    case IMG_LAB24: return &LAB_ROW;
    default: return nullptr;
  }
}

// Lab's tables 3, 2, 1 map to channels 0, 1, 2.
int32_t HistRampChannel(int32_t imageType, int32_t table) {
  return imageType == IMG_LAB24 ? LAB_ROW.lastTable - table : table;
}
