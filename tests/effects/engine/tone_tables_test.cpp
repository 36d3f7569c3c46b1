// The tone curves of the histogram effects: channel levels against ImageMagick's -level and
// +level, the tables each channel's curve goes into (Lab as L, a, b), the composite after the
// colour channels, the automatic stretch, the three-point range and the sample mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "effects/engine/level_tables.h"
#include "effects/engine/tone_tables.h"
#include "raster/image_rec.h"

namespace {

using Tables = std::vector<uint8_t>;

FxLevelSettings Bytes() {
  FxLevelSettings s = {};
  for (int c = 0; c < FX_LEVEL_CHANNELS; ++c) {
    s.inHigh[c] = s.outHigh[c] = s.limitHigh[c] = 255;
    s.gamma[c] = 100;
  }
  return s;
}

Tables Levels(int32_t type, const FxLevelSettings& s, const uint32_t* histogram = nullptr) {
  Tables t(FX_TABLE_BYTES);
  FxBuildLevelTables(t.data(), type, histogram, s);
  return t;
}

// The 256 levels through `convert` with the arguments; empty when it fails.
std::vector<int> ThroughConvert(const std::string& args) {
  const std::string in = "/tmp/limner-levels-" + std::to_string(getpid()) + ".pgm";
  const std::string out = in + ".out.pgm";
  {
    std::ofstream file(in, std::ios::binary);
    file << "P5 256 1 255\n";
    for (int i = 0; i < 256; ++i) file.put(char(i));
  }
  const std::string command = "convert " + in + " " + args + " -depth 8 " + out;
  std::vector<int> levels;
  if (std::system(command.c_str()) == 0) {
    std::ifstream file(out, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    file >> magic >> w >> h >> max;
    file.get();
    for (int i = 0; i < 256 && file; ++i) levels.push_back(uint8_t(file.get()));
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  return levels;
}

std::string Percent(int level) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8f%%", level * 100.0 / 255.0);
  return text;
}

// Our levels against the peer's for one setting of the composite (grey) channel: every level
// within 1, and a differing one only where the exact value lies less than 0.002 below an
// integer. Returns the number of differing levels.
int CompareWithConvert(const FxLevelSettings& s, const std::string& where) {
  char gamma[16];
  std::snprintf(gamma, sizeof gamma, "%.2f", s.gamma[0] / 100.0);
  const std::vector<int> peer =
      ThroughConvert("-level " + Percent(s.inLow[0]) + "," + Percent(s.inHigh[0]) + "," + gamma +
                     " +level " + Percent(s.outLow[0]) + "," + Percent(s.outHigh[0]));
  EXPECT_EQ(peer.size(), 256u) << "convert ran";
  if (peer.size() != 256u) return 0;
  const Tables ours = Levels(IMG_GRAY8, s);
  int differing = 0;
  for (int i = 0; i < 256; ++i) {
    const double x = double(std::clamp(i, s.inLow[0], s.inHigh[0]) - s.inLow[0]) /
                     (s.inHigh[0] - s.inLow[0]);
    const double exact =
        s.outLow[0] + (s.outHigh[0] - s.outLow[0]) * std::pow(x, 100.0 / s.gamma[0]);
    const int diff = peer[size_t(i)] - ours[size_t(i)];
    EXPECT_LE(std::abs(diff), 1) << where << " level " << i;
    if (diff != 0) {
      ++differing;
      EXPECT_LT(std::ceil(exact) - exact, 0.002) << where << " level " << i;
    }
  }
  return differing;
}

TEST(ToneTables, TheFullFormFollowsImageMagicksLevels) {
  std::mt19937 random(20261229);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  int differing = 0;
  for (int run = 0; run < 40; ++run) {
    FxLevelSettings s = Bytes();
    s.inLow[0] = pick(0, 100);
    s.inHigh[0] = pick(150, 255);
    s.outLow[0] = pick(0, 60);
    s.outHigh[0] = pick(190, 255);
    s.gamma[0] = pick(30, 300);
    differing += CompareWithConvert(s, "run " + std::to_string(run)) != 0;
    // The same with the output range reversed: the peer's black point, spelt in percent,
    // lies a little below the input level, which may lower that one level by 1.
    std::swap(s.outLow[0], s.outHigh[0]);
    differing += CompareWithConvert(s, "reversed run " + std::to_string(run)) != 0;
  }
  EXPECT_LT(differing, 20);
}

TEST(ToneTables, EachChannelGoesIntoTheTableOfItsByte) {
  // RGB channels 1..3 drive tables 0..2, CMYK 1..4 tables 0..3, Lab L, a, b tables 2, 1, 0.
  EXPECT_EQ(FxToneTableOf(IMG_RGB24, 1), 0);
  EXPECT_EQ(FxToneTableOf(IMG_RGB24, 3), 2);
  EXPECT_EQ(FxToneTableOf(IMG_RGB24, 0), -1);
  EXPECT_EQ(FxToneTableOf(IMG_CMYK32, 4), 3);
  EXPECT_EQ(FxToneTableOf(IMG_LAB24, 0), 2);
  EXPECT_EQ(FxToneTableOf(IMG_LAB24, 2), 0);
  EXPECT_EQ(FxToneTableOf(IMG_GRAY8, 0), 0);

  // The composite after a channel's own curve: green 0..127 stretched, then all inverted.
  FxLevelSettings s = Bytes();
  s.inHigh[2] = 127;
  s.outLow[0] = 255;
  s.outHigh[0] = 0;
  const Tables rgb = Levels(IMG_RGB24, s);
  EXPECT_EQ(rgb[256 + 127], 0);  // green 127 -> 255 -> 0
  EXPECT_EQ(rgb[256 + 200], 0);
  EXPECT_EQ(rgb[0 + 55], 200);   // red only inverted
  EXPECT_EQ(rgb[512 + 255], 0);

  // Lab ranges in their own units: a from -60..60, its middle 0 to the top.
  FxLevelSettings lab = Bytes();
  for (int c = 0; c < FX_LEVEL_CHANNELS; ++c) {
    lab.limitLow[c] = lab.inLow[c] = lab.outLow[c] = c == 0 ? 0 : -60;
    lab.limitHigh[c] = lab.inHigh[c] = lab.outHigh[c] = c == 0 ? 100 : 60;
  }
  lab.inHigh[1] = 0;
  const Tables t = Levels(IMG_LAB24, lab);
  EXPECT_EQ(t[256 + 127], 255);
  EXPECT_EQ(t[256 + 64], 128);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(t[512 + i], i) << "L unchanged";
    ASSERT_EQ(t[i], i) << "b unchanged";
  }
}

TEST(ToneTables, TheAutomaticFormStretchesTheOccupiedLevels) {
  uint32_t histogram[1280] = {};
  for (int i = 20; i <= 200; ++i) histogram[256 + i] = histogram[512 + i] = histogram[768 + i] = 10;
  Tables t(FX_TABLE_BYTES);
  FxBuildAutoLevelTables(t.data(), IMG_RGB24, histogram, 0, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(t[256 * k + 20], 0) << k;
    EXPECT_EQ(t[256 * k + 200], 255) << k;
    EXPECT_EQ(t[256 * k + 110], 127) << k;
  }
  // 5 % of 1810 pixels is 90.5: 90 lie below level 29 and above level 191.
  FxBuildAutoLevelTables(t.data(), IMG_RGB24, histogram, 500, 500);
  EXPECT_EQ(t[29], 0);
  EXPECT_GT(t[30], 0);
  EXPECT_LT(t[190], 255);
  EXPECT_EQ(t[191], 255);
  // An empty histogram, or a single level, leaves the identity; as does none.
  const uint32_t empty[1280] = {};
  uint32_t single[1280] = {};
  single[256 + 77] = 5;
  for (const uint32_t* h : {empty, static_cast<const uint32_t*>(single), (const uint32_t*)nullptr}) {
    FxBuildAutoLevelTables(t.data(), IMG_RGB24, h, 5, 5);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i);
  }

  // The full form's automatic range: the composite's for mode 1.
  uint32_t lum[1280] = {};
  for (int i = 50; i <= 150; ++i) lum[i] = 1;
  FxLevelSettings s = Bytes();
  s.useAuto = 1;
  s.mode = 1;
  const Tables composite = Levels(IMG_RGB24, s, lum);
  EXPECT_EQ(composite[50], 0);
  EXPECT_EQ(composite[512 + 150], 255);
  s.mode = 0;
  const Tables own = Levels(IMG_RGB24, s, lum);
  EXPECT_EQ(own[50], 50) << "the colour channels are empty";
}

TEST(ToneTables, TheRangeMapsLowMiddleAndHigh) {
  Tables t(FX_TABLE_BYTES);
  for (const int power : {0, 1}) {
    FxBuildRangeTables(t.data(), IMG_RGB24, 0, 40, 100, 220, power);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(t[256 * k + 40], 0) << power;
      EXPECT_EQ(t[256 * k + 100], 128) << power;
      EXPECT_EQ(t[256 * k + 220], 255) << power;
      EXPECT_EQ(t[256 * k + 10], 0) << power;
      EXPECT_EQ(t[256 * k + 240], 255) << power;
    }
  }
  // The pieces are straight; the power curve bends the first half up.
  FxBuildRangeTables(t.data(), IMG_RGB24, 0, 40, 100, 220, 0);
  EXPECT_EQ(t[70], 64);
  FxBuildRangeTables(t.data(), IMG_RGB24, 0, 40, 100, 220, 1);
  EXPECT_GT(t[70], 64);
  // Another channel alone: blue (table 2) on RGB.
  FxBuildRangeTables(t.data(), IMG_RGB24, 3, 40, 100, 220, 0);
  EXPECT_EQ(t[512 + 100], 128);
  EXPECT_EQ(t[100], 100);
  EXPECT_EQ(t[256 + 100], 100);
}

TEST(ToneTables, ASampleMapsItsLevelAndKeepsTheEnds) {
  Tables t(FX_TABLE_BYTES);
  const FxSampleGroup picked[3] = {
      {0, ClrPlain(CLR_GRAY, 10, 0, 0, 0), ClrPlain(CLR_GRAY, 250, 0, 0, 0)},  // not picked
      {1, ClrPlain(CLR_GRAY, 64, 0, 0, 0), ClrPlain(CLR_GRAY, 96, 0, 0, 0)},
      {0, ClrPlain(CLR_GRAY, 0, 0, 0, 0), ClrPlain(CLR_GRAY, 0, 0, 0, 0)}};
  FxBuildSampleTables(t.data(), IMG_GRAY8, 0, picked, 3);
  EXPECT_EQ(t[64], 96);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[255], 255);
  EXPECT_EQ(t[32], 48);
  EXPECT_EQ(t[10], 15);

  // RGB per channel from the components (blue, green, red); a later group of the same source
  // wins.
  const FxSampleGroup rgb[3] = {
      {1, ClrPlain(CLR_RGB, 100, 50, 200, 0), ClrPlain(CLR_RGB, 110, 60, 210, 0)},
      {1, ClrPlain(CLR_RGB, 100, 0, 0, 0), ClrPlain(CLR_RGB, 120, 0, 0, 0)},
      {0, {}, {}}};
  FxBuildSampleTables(t.data(), IMG_RGB24, 0, rgb, 3);
  EXPECT_EQ(t[200], 210);         // red
  EXPECT_EQ(t[256 + 50], 60);     // green
  EXPECT_EQ(t[512 + 100], 120);   // blue: the second group
  // One channel alone.
  FxBuildSampleTables(t.data(), IMG_RGB24, 2, rgb, 3);
  EXPECT_EQ(t[256 + 50], 60);
  EXPECT_EQ(t[200], 200);
}

}  // namespace
