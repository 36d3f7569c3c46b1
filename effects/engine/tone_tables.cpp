#include "effects/engine/tone_tables.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "effects/engine/level_tables.h"
#include "raster/image_rec.h"

namespace {

using Curve = uint8_t[256];

uint8_t* Table(uint8_t* tables, int k) { return tables + 256 * k; }

void Identity(uint8_t* t) {
  for (int i = 0; i < 256; ++i) t[i] = uint8_t(i);
}

void IdentityAll(uint8_t* tables) {
  for (int k = 0; k < 4; ++k) Identity(Table(tables, k));
}

// The colour channels of a type: RGB and CMYK their stored channels behind the composite,
// grey, masks and Lab their own.
int FirstChannel(int32_t type) { return type == IMG_RGB24 || type == IMG_CMYK32 ? 1 : 0; }
int ChannelCount(int32_t type) {
  switch (type) {
    case IMG_RGB24: return 3;
    case IMG_CMYK32: return 4;
    case IMG_LAB24: return 3;
    default: return 1;
  }
}

// A value in a channel's own units as a byte.
int ToByte(int32_t v, int32_t low, int32_t high) {
  if (high <= low) return std::clamp(v, 0, 255);
  const int64_t b = int64_t(v - low) * 255 / (high - low);
  return int(std::clamp<int64_t>(b, 0, 255));
}

// The automatic input range of a histogram: false when it is empty or one level wide.
bool AutoRange(const uint32_t* counts, int32_t shareLow, int32_t shareHigh, int* low,
               int* high) {
  uint64_t total = 0;
  for (int i = 0; i < 256; ++i) total += counts[i];
  if (total == 0) return false;
  uint64_t below = 0;
  int lo = 0;
  for (; lo < 255; ++lo) {
    below += counts[lo];
    if (below * 10000 > total * uint64_t(std::max(shareLow, 0))) break;
  }
  uint64_t above = 0;
  int hi = 255;
  for (; hi > 0; --hi) {
    above += counts[hi];
    if (above * 10000 > total * uint64_t(std::max(shareHigh, 0))) break;
  }
  if (hi <= lo) return false;
  *low = lo;
  *high = hi;
  return true;
}

void Stretch(uint8_t* t, int low, int high) {
  for (int i = 0; i < 256; ++i)
    t[i] = uint8_t(std::clamp((i - low) * 255 / (high - low), 0, 255));
}

// Worked in 16-bit steps (level l is step 257 l) as two operations: the input range and gamma
// rounded to a step, the output range applied to that step and rounded again, and the level
// the step falls in. ImageMagick's -level followed by +level gives the same levels.
void LevelCurve(uint8_t* t, int inLow, int inHigh, int outLow, int outHigh, int32_t gamma) {
  const double power = 100.0 / std::clamp(gamma, 1, 10000);
  for (int i = 0; i < 256; ++i) {
    double x = 0;
    if (inHigh > inLow) x = double(std::clamp(i, inLow, inHigh) - inLow) / (inHigh - inLow);
    const long leveled = std::lround(65535 * std::pow(x, power));
    const long step = std::lround(257.0 * outLow + double(leveled) * (outHigh - outLow) / 255);
    t[i] = uint8_t(std::clamp(step / 257, 0L, 255L));
  }
}

// The composite's curve after each colour channel's own.
void Compose(uint8_t* tables, int32_t type, const uint8_t* composite) {
  for (int c = 1; c <= ChannelCount(type); ++c) {
    uint8_t* t = Table(tables, FxToneTableOf(type, c));
    for (int i = 0; i < 256; ++i) t[i] = composite[t[i]];
  }
}

}  // namespace

int FxToneTableOf(int32_t type, int channel) {
  switch (type) {
    case IMG_RGB24:
    case IMG_CMYK32:
      return channel >= 1 && channel <= ChannelCount(type) ? channel - 1 : -1;
    case IMG_LAB24:
      return channel >= 0 && channel <= 2 ? 2 - channel : -1;
    default:
      return channel == 0 ? 0 : -1;
  }
}

void FxBuildLevelTables(uint8_t* tables, int32_t type, const uint32_t* histogram,
                        const FxLevelSettings& s) {
  IdentityAll(tables);
  Curve composite;
  Identity(composite);
  const int first = FirstChannel(type);
  for (int c = 0; c < first + ChannelCount(type); ++c) {
    const int32_t low = s.limitLow[c], high = s.limitHigh[c];
    int inLow = ToByte(s.inLow[c], low, high), inHigh = ToByte(s.inHigh[c], low, high);
    // Mode 1 takes the composite's range for the composite curve, mode 0 each colour
    // channel's for its own.
    const bool autoHere = s.useAuto == 1 && (first == 0 || (s.mode == 1) == (c == 0));
    if (autoHere && histogram)
      AutoRange(histogram + 256 * c, s.autoLow, s.autoHigh, &inLow, &inHigh);
    const int table = FxToneTableOf(type, c);
    uint8_t* t = table >= 0 ? Table(tables, table) : composite;
    LevelCurve(t, inLow, inHigh, ToByte(s.outLow[c], low, high), ToByte(s.outHigh[c], low, high),
               s.gamma[c]);
  }
  if (first) Compose(tables, type, composite);
}

void FxBuildAutoLevelTables(uint8_t* tables, int32_t type, const uint32_t* histogram,
                            int32_t autoLow, int32_t autoHigh) {
  IdentityAll(tables);
  if (!histogram) return;
  const int first = FirstChannel(type);
  // Lab stretches its lightness alone: stretched a and b would change the colours.
  const int last = type == IMG_LAB24 ? 0 : first + ChannelCount(type) - 1;
  for (int c = first; c <= last; ++c) {
    int low = 0, high = 255;
    if (AutoRange(histogram + 256 * c, autoLow, autoHigh, &low, &high))
      Stretch(Table(tables, FxToneTableOf(type, c)), low, high);
  }
}

void FxBuildRangeTables(uint8_t* tables, int32_t type, int channel, int32_t low, int32_t mid,
                        int32_t high, int32_t power) {
  IdentityAll(tables);
  low = std::clamp(low, 0, 255);
  high = std::clamp(high, low, 255);
  mid = std::clamp(mid, low, high);
  Curve curve;
  double exponent = 1;
  if (power == 1 && mid > low && mid < high)
    exponent = std::log(128.0 / 255.0) / std::log(double(mid - low) / (high - low));
  for (int i = 0; i < 256; ++i) {
    int v;
    if (i <= low) {
      v = 0;
    } else if (i >= high) {
      v = 255;
    } else if (power == 1) {
      v = int(255.0 * std::pow(double(i - low) / (high - low), exponent) + 0.5);
    } else if (i <= mid) {
      v = (i - low) * 128 / (mid - low);
    } else {
      v = 128 + (i - mid) * 127 / (high - mid);
    }
    curve[i] = uint8_t(std::clamp(v, 0, 255));
  }
  const int first = FirstChannel(type);
  for (int c = first; c < first + ChannelCount(type); ++c) {
    if (channel != 0 && c != channel) continue;
    std::copy(curve, curve + 256, Table(tables, FxToneTableOf(type, c)));
  }
}

void FxBuildSampleTables(uint8_t* tables, int32_t type, int channel,
                         const FxSampleGroup* groups, int count) {
  IdentityAll(tables);
  const int first = FirstChannel(type);
  for (int c = first; c < first + ChannelCount(type); ++c) {
    if (channel != 0 && c != channel) continue;
    // The component of the channel in the colour record: RGB holds blue, green, red.
    const int k = c - first;
    const int comp = type == IMG_RGB24 ? 2 - k : k;
    std::map<int, int> points = {{0, 0}, {255, 255}};
    for (int g = 0; g < count; ++g) {
      if (groups[g].picked != 1) continue;
      points[groups[g].source.comp[comp]] = groups[g].target.comp[comp];
    }
    uint8_t* t = Table(tables, FxToneTableOf(type, c));
    auto next = points.begin();
    auto prev = next;
    for (int i = 0; i < 256; ++i) {
      while (next != points.end() && next->first < i) prev = next++;
      if (next != points.end() && next->first == i) {
        t[i] = uint8_t(next->second);
      } else {
        const int x0 = prev->first, y0 = prev->second, x1 = next->first, y1 = next->second;
        t[i] = uint8_t(y0 + (y1 - y0) * (i - x0) / (x1 - x0));
      }
    }
  }
}
