/*
 * Builds small fountain fills in memory, turns them into colour ramps and compares single entries
 * with values worked out by hand. Two helpers carry most tests: one makes the fill, the other runs
 * the packed ramp and copies it out of its memory block. The tests then cover the three blends,
 * stop positions that need repair, the counts a ramp accepts and the model its records take. The
 * last test checks the two-colour blend functions on their own, without a fountain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "color/blend.h"
#include "color/ramp.h"
#include "tests/color/color_test_util.h"

namespace {

// Grey has the same value in all three bytes, so the byte order of a packed colour does not matter
// here.
uint32_t Grey(int v) { return static_cast<uint32_t>(v | v << 8 | v << 16); }

// A fountain of two or more stops at the given positions.
FountainDesc Fountain(int steps, int blend, std::vector<std::pair<ColorRec, int>> stops) {
  // Zeroed first, so the midpoint stays off unless a test turns it on.
  FountainDesc fill = {};
  fill.steps = static_cast<int16_t>(steps);
  fill.blend = static_cast<int16_t>(blend);
  fill.stopCount = static_cast<int16_t>(stops.size());
  for (size_t i = 0; i < stops.size(); ++i) {
    fill.stops[i] = {stops[i].first, static_cast<int16_t>(stops[i].second)};
  }
  return fill;
}

// Makes a ramp and copies it, because the locked data belongs to the block and is gone after the
// release. With n at 0 the count comes from the fill's own steps. A call that leaves no block
// gives an empty vector, and the failed check on its result is recorded.
std::vector<uint32_t> Packed(int relative, const FountainDesc& fill, int n = 0) {
  MemBlock* block = nullptr;
  EXPECT_EQ(ClrFountainRampRgb(relative, &fill, n, &block), 1);
  if (!block) return {};
  const auto* data = static_cast<const uint32_t*>(MemBlockLock(block));
  std::vector<uint32_t> out(data, data + MemBlockSize(block) / sizeof(uint32_t));
  MemBlockRelease(&block);
  return out;
}

const ColorRec BLACK = Rgb(0, 0, 0);
const ColorRec WHITE = Rgb(255, 255, 255);
const ColorRec RED = Rgb(255, 0, 0);
const ColorRec GREEN = Rgb(0, 255, 0);

TEST(FountainRamp, DirectBlendDividesAtTheMidpoint) {
  struct Case {
    int midpointOn, midpoint;
    std::vector<int> greys;
  };
  // The midpoint names the place where the blend is half done. At 25 that is entry 1 of 5, and the
  // other half is spread over the three entries left: 127.5, 170, 212.5, 255, each cut to a whole
  // number. At 75 halfway is entry 3, reached by 42.5, 85, 127.5.
  const Case cases[] = {
      {0, 25, {0, 63, 127, 191, 255}},  // midpoint off: an even ramp
      {1, 50, {0, 63, 127, 191, 255}},
      {1, 25, {0, 127, 170, 212, 255}},  // halfway at entry 1
      {1, 75, {0, 42, 85, 127, 255}},    // the split held below the last entry
      {1, -40, {0, 127, 170, 212, 255}},  // a damaged midpoint splits after entry 1
  };
  for (const Case& c : cases) {
    FountainDesc fill = Fountain(5, FILL_BLEND_DIRECT, {{BLACK, 0}, {WHITE, 100}});
    fill.midpointOn = static_cast<int16_t>(c.midpointOn);
    fill.midpoint = static_cast<int16_t>(c.midpoint);
    std::vector<uint32_t> expected;
    for (int g : c.greys) expected.push_back(Grey(g));
    EXPECT_EQ(Packed(0, fill), expected) << c.midpointOn << " " << c.midpoint;
  }
}

// A packed colour has red in its lowest byte, so pure red is 0x0000FF. The relative form sets the
// top byte to 2, which is how Windows marks a palette-relative colour reference. The fill has 0
// steps here, so the count of 2 passed in is what makes the ramp.
TEST(FountainRamp, TwoStepsAreTheEndsAndRelativeColoursAreMarked) {
  const FountainDesc fill = Fountain(0, FILL_BLEND_DIRECT, {{RED, 0}, {GREEN, 100}});
  EXPECT_EQ(Packed(0, fill, 2), (std::vector<uint32_t>{0x0000FF, 0x00FF00}));
  EXPECT_EQ(Packed(1, fill, 2), (std::vector<uint32_t>{0x020000FF, 0x0200FF00}));
}

TEST(FountainRamp, HueBlendRunsTheChosenWayRound) {
  // Red to green: direction 2 rises through yellow, direction 1 falls through blue.
  FountainDesc fill = Fountain(3, FILL_BLEND_HUE_UP, {{RED, 0}, {GREEN, 100}});
  // Red is hue 0 and green 120, so the middle of three entries is hue 60, yellow.
  EXPECT_EQ(Packed(0, fill), (std::vector<uint32_t>{0x0000FF, 0x00FFFF, 0x00FF00}));
  fill.blend = FILL_BLEND_HUE_DOWN;
  // Falling from 360 to 120 puts the middle at hue 240, blue.
  EXPECT_EQ(Packed(0, fill), (std::vector<uint32_t>{0x0000FF, 0xFF0000, 0x00FF00}));

  // Equal hues go almost all the way round: halfway is the opposite hue, cyan.
  fill = Fountain(7, FILL_BLEND_HUE_DOWN, {{RED, 0}, {RED, 100}});
  // Entry 3 is the middle of 7, about 180 degrees from red. Had equal hues been taken as no
  // distance at all, it would still be red.
  EXPECT_EQ(Packed(0, fill)[3], 0xFFFF00u);
}

TEST(FountainRamp, CustomStopsSampleTheirTable) {
  // 256 steps use 3 cells per percent: the middle stop is met exactly at entry 128.
  ClrRampBuffers* buffers = ClrRampBuffersCreate();
  ASSERT_NE(buffers, nullptr);
  // At 3 cells per percent the table runs from cell 0 to cell 300, and the red stop at 50 percent
  // is cell 150. Entry 128 of 256 stands at 128 * 300 / 255 = 150.6, which cut to a whole number
  // is that same cell.
  const FountainDesc fill =
      Fountain(256, FILL_BLEND_STOPS, {{BLACK, 0}, {RED, 50}, {WHITE, 100}});
  // This form writes into the caller's buffers, so the results are read straight from them, with
  // no block to lock or release.
  ASSERT_EQ(ClrFountainRampInto(0, &fill, 0, buffers, nullptr), 1);
  EXPECT_EQ(buffers->packed[0], 0u);
  EXPECT_EQ(buffers->packed[128], 0x0000FFu);
  EXPECT_EQ(buffers->packed[255], 0xFFFFFFu);
  EXPECT_EQ(buffers->table[300], 0xFFFFFFu);
  EXPECT_COLOR(buffers->records[128], RED);
  ClrRampBuffersFree(buffers);
}

TEST(FountainRamp, StopPositionsFromFilesAreClampedAndSorted) {
  const FountainDesc sound = Fountain(11, FILL_BLEND_STOPS, {{BLACK, 0}, {RED, 30}, {WHITE, 100}});
  // Position 180 is held at 100 and -20 at 0. Sorting then puts black first and white last, which
  // is the sound fill above.
  const FountainDesc damaged =
      Fountain(11, FILL_BLEND_STOPS, {{WHITE, 180}, {RED, 30}, {BLACK, -20}});
  EXPECT_EQ(Packed(0, damaged), Packed(0, sound));

  // Stops that end short of 100 percent leave the last colour in the rest of the table.
  const FountainDesc shortStops = Fountain(100, FILL_BLEND_STOPS, {{BLACK, 10}, {WHITE, 90}});
  const std::vector<uint32_t> ramp = Packed(0, shortStops);
  // The table starts with the first stop, wherever that stop lies. The stops are 80 percent apart,
  // so entry 40 of 100 is halfway, 40 * 255 / 80 = 127, and white is reached at entry 80.
  EXPECT_EQ(ramp[40], Grey(40 * 255 / 80));
  for (int i = 80; i < 100; ++i) EXPECT_EQ(ramp[i], Grey(255)) << i;
}

TEST(FountainRamp, CountsAndFillsThatCannotMakeARamp) {
  ClrRampBuffers* buffers = ClrRampBuffersCreate();
  FountainDesc fill = Fountain(0, FILL_BLEND_STOPS, {{BLACK, 0}, {WHITE, 100}});
  EXPECT_EQ(ClrFountainRampInto(0, &fill, 256, buffers, nullptr), 1);
  // The caller's buffers take at most 256 entries, so one more is refused.
  EXPECT_EQ(ClrFountainRampInto(0, &fill, 257, buffers, nullptr), 0);
  EXPECT_EQ(Packed(0, fill, 1000).size(), 1000u);  // the block forms take any count
  ClrRampBuffersFree(buffers);

  // Starts as a pointer that is not null and is never followed, so the null found afterwards must
  // have been written by the failing call.
  MemBlock* block = reinterpret_cast<MemBlock*>(1);
  // Neither the argument nor the fill's steps gives a count here.
  EXPECT_EQ(ClrFountainRampRgb(0, &fill, 0, &block), 0);  // no count
  EXPECT_EQ(block, nullptr);
  fill.blend = 7;
  EXPECT_EQ(ClrFountainRamp(0, &fill, 5, &block), 0);  // an unknown blend
  EXPECT_EQ(block, nullptr);
  fill.blend = FILL_BLEND_DIRECT;
  // A ramp needs two stops to run between.
  fill.stopCount = 1;
  EXPECT_EQ(ClrFountainRampCmyk(0, &fill, 5, &block), 0);
  EXPECT_EQ(block, nullptr);
}

TEST(FountainRamp, RecordsTakeTheModelOfTheRamp) {
  struct Case {
    const char* what;
    ColorRec first, last;
    int model;
  };
  // The first stop decides the model unless it is grey, which leaves the choice to the last stop.
  // A catalogue colour is a number with a tint and has no parts to step through, so its ramp is
  // made in RGB.
  const Case cases[] = {
      {"the first stop's model", Rec(CLR_CMYK_PERCENT, 0, 0, 0, 0), WHITE, CLR_CMYK_PERCENT},
      {"grey takes the last stop's", Rec(CLR_GRAY, 0), Rec(CLR_HSB, 0, 0, 0, 255), CLR_HSB},
      {"catalogue colours become RGB", RecWord(CLR_CATALOG, 3, 100, 0), WHITE, CLR_RGB},
  };
  for (const Case& c : cases) {
    const FountainDesc fill = Fountain(3, FILL_BLEND_DIRECT, {{c.first, 0}, {c.last, 100}});
    MemBlock* block = nullptr;
    ASSERT_EQ(ClrFountainRamp(0, &fill, 0, &block), 1) << c.what;
    // The pointer is good until the block is released, so the records are checked before that.
    const auto* records = static_cast<const ColorRec*>(MemBlockLock(block));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(records[i].model, c.model) << c.what;
    MemBlockRelease(&block);
  }
}

TEST(FountainRamp, CmykRampStepsEachInk) {
  // Whatever the blend, the inks step evenly.
  const ColorRec none = Rec(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  const ColorRec inks = Rec(CLR_CMYK_PERCENT, 100, 50, 0, 10);
  const FountainDesc fill = Fountain(5, FILL_BLEND_HUE_UP, {{none, 0}, {inks, 100}});
  MemBlock* block = nullptr;
  ASSERT_EQ(ClrFountainRampCmyk(0, &fill, 0, &block), 1);
  const auto* r = static_cast<const ColorRec*>(MemBlockLock(block));
  // A quarter of the way the inks are 25, 12.5, 0 and 2.5, and fractions are cut, not rounded. At
  // three quarters 37.5 becomes 37 and 7.5 becomes 7.
  EXPECT_COLOR(r[1], Rec(CLR_CMYK_PERCENT, 25, 12, 0, 2));
  EXPECT_COLOR(r[3], Rec(CLR_CMYK_PERCENT, 75, 37, 0, 7));
  EXPECT_COLOR(r[4], inks);
  MemBlockRelease(&block);
}

// ClrBlendStep gives a the weight i / n and b the rest, so the steps run from b to a. ClrBlend
// takes the two weights directly.
TEST(ColorBlend, WeightsDirectionsAndModels) {
  ColorRec out;
  ClrBlendStep(&out, &RED, &GREEN, 0, 4, 0);
  EXPECT_COLOR(out, GREEN);  // step 0 gives b
  ClrBlendStep(&out, &RED, &GREEN, 4, 4, 0);
  EXPECT_COLOR(out, RED);  // step n gives a
  const ColorRec one = Rgb(1, 1, 1);
  const ColorRec two = Rgb(2, 2, 2);
  ClrBlend(&out, &one, &two, 0.5, 0.5, 0);
  EXPECT_COLOR(out, one);  // halves round down

  // From b = red to a = green, direction 1 rises through yellow, direction 2 falls through blue.
  ClrBlendStep(&out, &GREEN, &RED, 1, 2, 1);
  EXPECT_COLOR(out, Rgb(255, 255, 0));
  ClrBlendStep(&out, &GREEN, &RED, 1, 2, 2);
  EXPECT_COLOR(out, Rgb(0, 0, 255));

  const ColorRec tintA = RecWord(CLR_CATALOG, 7, 100, 0);
  const ColorRec tintB = RecWord(CLR_CATALOG, 7, 20, 0);
  // Two tints of one catalogue number blend in the tint alone: 0.25 * 100 + 0.75 * 20 = 40, and
  // the number 7 stays.
  ClrBlend(&out, &tintA, &tintB, 0.25, 0.75, 0);
  EXPECT_EQ(ClrGetWord(out, 0), 7);
  EXPECT_EQ(ClrGetWord(out, 2), 40);

  const ColorRec cyan = Rec(CLR_CMYK_PERCENT, 100, 0, 0, 0);
  const ColorRec black = Rec(CLR_CMYK_PERCENT, 0, 0, 0, 100);
  ClrBlend(&out, &cyan, &black, 0.5, 0.5, 0);
  EXPECT_COLOR(out, Rec(CLR_CMYK_PERCENT, 50, 0, 0, 50));
  // White has no weight here and still must not turn the result into RGB.
  ClrBlend(&out, &cyan, &WHITE, 1.0, 0.0, 0);
  EXPECT_EQ(out.model, CLR_CMYK_PERCENT);  // the result is in a's model
}

}  // namespace
