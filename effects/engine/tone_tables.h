// Tone curves of the histogram effects written into the four 256-entry tables that
// FxCreateTableMap reads: channel levels by ranges and gamma, levels from the histograms alone,
// a stretch through three input values and a mapping through picked sample colours. Channels
// are numbered as the histogram tables (0 the composite, then the stored channels; Lab as
// L, a, b); each channel's curve goes into the table that the caller's tables apply to that
// channel's byte. The tables are the caller's, FX_TABLE_BYTES long.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

inline constexpr int FX_LEVEL_CHANNELS = 5;

// The ranges of the levels in each channel's own units (bytes; Lab L 0..100 and a, b
// -60..60), the gammas in hundredths, and the automatic range's two shares in hundredths of a
// percent.
struct FxLevelSettings {
  int32_t inLow[FX_LEVEL_CHANNELS];
  int32_t gamma[FX_LEVEL_CHANNELS];
  int32_t inHigh[FX_LEVEL_CHANNELS];
  int32_t outLow[FX_LEVEL_CHANNELS];
  int32_t outHigh[FX_LEVEL_CHANNELS];
  int32_t mode;       // with useAuto: 0 each colour channel's own range, 1 the composite's
  int32_t autoLow;    // share of the pixels left below the automatic range
  int32_t autoHigh;   // share left above it
  int32_t useAuto;    // 1: the input ranges come from the histograms
  int32_t limitLow[FX_LEVEL_CHANNELS];
  int32_t limitHigh[FX_LEVEL_CHANNELS];
};

// The table of each channel for an image type (-1: the channel has none); the composite, 0,
// has one only where it is a channel of its own (grey, mask and Lab images).
int FxToneTableOf(int32_t type, int channel);

// Each channel from its input range (held to it), its output range and x ^ (100 / gamma); on
// RGB and CMYK images the composite's curve follows each colour channel's own.
void FxBuildLevelTables(uint8_t* tables, int32_t type, const uint32_t* histogram,
                        const FxLevelSettings& settings);
// Each stored channel stretched linearly to 0..255 from the first level below which fewer than
// `autoLow` / 100 % of its counted pixels lie to the last level above which fewer than
// `autoHigh` / 100 % lie; an empty histogram, or one level alone, leaves the identity.
void FxBuildAutoLevelTables(uint8_t* tables, int32_t type, const uint32_t* histogram,
                            int32_t autoLow, int32_t autoHigh);
// Linear pieces through (low, 0), (mid, 128), (high, 255), held outside; `power` 1 one power
// curve through the same three points. Channel 0 sets every table of the type, another
// channel its own.
void FxBuildRangeTables(uint8_t* tables, int32_t type, int channel, int32_t low, int32_t mid,
                        int32_t high, int32_t power);

// One tone group of the sample mapping: the colours in the image's model (CMYK 3, grey 9,
// else RGB 5).
struct FxSampleGroup {
  int32_t picked;
  ColorRec source;
  ColorRec target;
};
// Per channel linear pieces through (0, 0), each picked group's (source, target) by source
// level, a later group with the same source winning, and (255, 255); channel 0 maps every
// channel, another channel its own alone.
void FxBuildSampleTables(uint8_t* tables, int32_t type, int channel,
                         const FxSampleGroup* groups, int count);
