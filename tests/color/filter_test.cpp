/*
 * Runs single filters over pixels stored blue, green, red, then the chain that holds filters and
 * applies them in order. The pixel results pin the integer arithmetic behind the amount, and the
 * map filters also show when their lookup table exists. The chain tests cover order, keys and
 * ownership: a filter the chain accepts goes with the chain, while a refused or popped one is
 * freed by the caller.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "color/filter_chain.h"
#include "tests/color/color_test_util.h"

namespace {

using Pixel = std::array<uint8_t, 3>;  // blue, green, red

// The filter writes in place, so p is taken by value and the constant case table stays as it is.
Pixel Apply(ClrFilter* filter, Pixel p) {
  EXPECT_EQ(filter->apply(filter, p.data(), 1), 1);
  return p;
}

TEST(ColorFilter, PixelRoutines) {
  struct Case {
    const char* what;
    int kind;
    ColorRec color;
    int amount;
    Pixel in, out;
  };
  // An amount of 500 is a factor of 125 out of 256. Tinting with black keeps 131/256 of 200, which
  // is 102, and adding 200 contributes 97. Subtracting uses the complement: RGB (255,0,128) takes
  // 0, 255 and 127 from red, green and blue. The gradient shift of -512 is -128 steps, so grey 128
  // is looked up as black and gives white.
  const Case cases[] = {
      {"tint 1000 gives the filter colour", CLR_FILTER_TINT, Rgb(10, 20, 30), 1000,
       {200, 100, 0}, {30, 20, 10}},
      {"tint 0 changes nothing", CLR_FILTER_TINT, Rgb(10, 20, 30), 0, {200, 100, 0},
       {200, 100, 0}},
      {"tint halfway", CLR_FILTER_TINT, Rgb(0, 0, 0), 500, {200, 100, 0}, {102, 51, 0}},
      {"brighten -400 subtracts 100, stopping at 0", CLR_FILTER_BRIGHTEN, Rgb(0, 0, 0), -400,
       {250, 100, 40}, {150, 0, 0}},
      {"brighten 400 stops at 255", CLR_FILTER_BRIGHTEN, Rgb(0, 0, 0), 400, {250, 100, 40},
       {255, 200, 140}},
      {"invert", CLR_FILTER_INVERT, Rgb(0, 0, 0), 0, {10, 20, 30}, {245, 235, 225}},
      {"subtract the missing colour", CLR_FILTER_SUBTRACT, Rgb(255, 0, 128), 1000,
       {200, 200, 200}, {73, 0, 200}},
      {"add, stopping at 255", CLR_FILTER_ADD, Rgb(200, 200, 0), 500, {100, 100, 100},
       {100, 197, 197}},
      {"unknown kinds add", 6, Rgb(200, 200, 0), 500, {100, 100, 100}, {100, 197, 197}},
      {"monochrome", CLR_FILTER_MONOCHROME, Rgb(0, 0, 0), 0, {30, 60, 90}, {59, 59, 59}},
      {"gradient map: black becomes white", CLR_FILTER_GRADIENT_MAP, Rgb(0, 0, 0), 0,
       {0, 0, 0}, {255, 255, 255}},
      {"gradient map: grey 128 lies between positions 110 and 156", CLR_FILTER_GRADIENT_MAP,
       Rgb(0, 0, 0), 0, {128, 128, 128}, {133, 19, 172}},
      {"gradient map shifted by the amount", CLR_FILTER_GRADIENT_MAP, Rgb(0, 0, 0), -512,
       {128, 128, 128}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    ClrFilter* filter = ClrFilterCreate(&c.color, c.amount, c.kind);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(Apply(filter, c.in), c.out) << c.what;
    ClrFilterFree(filter);
  }
}

TEST(ColorFilter, MapsRampBetweenTwoColours) {
  const ColorRec red = Rgb(255, 0, 0);
  const ColorRec green = Rgb(0, 255, 0);
  ClrFilter* duotone = ClrFilterCreate2(&red, 0, CLR_FILTER_DUOTONE_MAP, &green);
  EXPECT_EQ(Apply(duotone, {0, 0, 0}), (Pixel{0, 0, 255}));
  EXPECT_EQ(Apply(duotone, {255, 255, 255}), (Pixel{0, 255, 0}));
  ASSERT_NE(duotone->table, nullptr);

  // A copy makes its own table and maps alike.
  ClrFilter* copy = ClrFilterClone(duotone);
  // The table is not carried over with the copy. It appears when a map filter is first applied, so
  // it is null until the next line.
  EXPECT_EQ(copy->table, nullptr);
  EXPECT_EQ(Apply(copy, {100, 100, 100}), Apply(duotone, {100, 100, 100}));
  ClrFilterFree(copy);
  ClrFilterFree(duotone);

  // Mid grey: kind 9 reaches it through blue, kind 10 through yellow.
  ClrFilter* down = ClrFilterCreate2(&red, 0, CLR_FILTER_HUE_MAP_DOWN, &green);
  ClrFilter* up = ClrFilterCreate2(&red, 0, CLR_FILTER_HUE_MAP_UP, &green);
  // Red is hue 0 and green 120. Going up, the midpoint is 60, yellow; going down from 360 to 120
  // it is 240, blue.
  const Pixel viaBlue = Apply(down, {128, 128, 128});
  const Pixel viaYellow = Apply(up, {128, 128, 128});
  EXPECT_GT(viaBlue[0], 200);
  EXPECT_LT(viaBlue[1], 50);
  EXPECT_LT(viaYellow[0], 50);
  EXPECT_GT(viaYellow[1], 200);
  EXPECT_GT(viaYellow[2], 200);
  ClrFilterFree(down);
  ClrFilterFree(up);
}

TEST(ColorFilter, FactorFollowsTheAmount) {
  // The factor is the amount divided by 4, truncated toward zero, so 999 gives 249 and -7 gives
  // -1. From 1000 on it jumps to 256, since 250 would not reach the full filter colour; -1000 and
  // below give -256 likewise.
  const int cases[][2] = {{1000, 256}, {5000, 256}, {-1000, -256}, {-3000, -256},
                          {0, 0},      {999, 249},  {-7, -1},      {3, 0}};
  for (const auto& c : cases) {
    ClrFilter* filter = ClrFilterCreate(nullptr, c[0], CLR_FILTER_TINT);
    EXPECT_EQ(filter->factor, c[1]) << c[0];
    EXPECT_EQ(filter->rest, 256 - c[1]) << c[0];
    EXPECT_EQ(filter->red, 128);
    ClrFilterFree(filter);
  }
}

// The caller owns the filter until a chain accepts it.
ClrFilter* Keyed(int key, int kind = CLR_FILTER_INVERT) {
  ClrFilter* filter = ClrFilterCreate(nullptr, 0, kind);
  filter->key = key;
  return filter;
}

std::vector<int> Keys(const ClrFilterChain* chain) {
  std::vector<int> keys;
  for (int i = 0; i < chain->count; ++i) keys.push_back(chain->filters[i]->key);
  return keys;
}

TEST(FilterChain, HoldsTenFiltersAndRemovesByKey) {
  ClrFilterChain* chain = ClrFilterChainCreate();
  for (int i = 0; i < CLR_FILTER_CHAIN_MAX; ++i) EXPECT_EQ(ClrFilterChainAdd(chain, Keyed(i)), 1);
  ClrFilter* eleventh = Keyed(99);
  // The full chain refuses the filter and does not take it over, so it has to be freed here.
  EXPECT_EQ(ClrFilterChainAdd(chain, eleventh), 0);
  ClrFilterFree(eleventh);

  ClrFilterChainClear(chain);
  for (int key : {1, 3, 2, 3}) ClrFilterChainAdd(chain, Keyed(key));
  // Both filters with key 3 go, and the remaining ones close up in their old order.
  ClrFilterChainRemoveKey(chain, 3);
  EXPECT_EQ(Keys(chain), (std::vector<int>{1, 2}));

  ClrFilterChain* clone = ClrFilterChainClone(chain);
  ClrFilterChainAppendCopies(clone, chain);
  EXPECT_EQ(Keys(clone), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_NE(clone->filters[0], chain->filters[0]);

  ClrFilter* last = ClrFilterChainPop(clone);
  EXPECT_EQ(last->key, 2);
  EXPECT_EQ(ClrFilterChainCount(clone), 3);
  ClrFilterFree(last);
  ClrFilterChainFree(clone);
  ClrFilterChainFree(chain);
  EXPECT_EQ(ClrFilterChainCount(nullptr), 0);
  EXPECT_EQ(ClrFilterChainClone(nullptr), nullptr);
}

TEST(FilterChain, AppliesEveryFilterInOrder) {
  ClrFilterChain* chain = ClrFilterChainCreate();
  ClrFilterChainAdd(chain, ClrFilterCreate(nullptr, 0, CLR_FILTER_INVERT));
  ClrFilterChainAdd(chain, ClrFilterCreate(nullptr, -400, CLR_FILTER_BRIGHTEN));

  int32_t red = 0, green = 100, blue = 255;
  // Red goes 0, 255, 155 and blue 255, 0, 0, held at the bottom. In the reverse order red would
  // end at 255, so the order of the filters shows in the result.
  EXPECT_EQ(ClrFilterChainApplyRgb(chain, &red, &green, &blue), 1);
  EXPECT_EQ(red, 155);
  EXPECT_EQ(green, 55);
  EXPECT_EQ(blue, 0);

  uint8_t row[6] = {0, 0, 0, 255, 255, 255};
  EXPECT_EQ(ClrFilterChainApplyRow(chain, row, 2), 1);
  EXPECT_EQ((std::vector<uint8_t>(row, row + 6)), (std::vector<uint8_t>{155, 155, 155, 0, 0, 0}));

  // CMYK colours come back in their model, the others in RGB.
  ColorRec out;
  const ColorRec white = Rec(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  // White inverts to black and darkening leaves it there, which comes back as 100 percent K.
  EXPECT_EQ(ClrFilterChainApplyColor(chain, &white, &out), 1);
  EXPECT_EQ(out.model, CLR_CMYK_PERCENT);
  EXPECT_EQ(out.comp[3], 100);
  const ColorRec grey = Rec(CLR_GRAY, 0);
  EXPECT_EQ(ClrFilterChainApplyColor(chain, &grey, &out), 1);
  EXPECT_COLOR(out, Rgb(155, 155, 155));

  EXPECT_EQ(ClrFilterChainApplyRgb(nullptr, &red, &green, &blue), 0);
  ClrFilterChainFree(chain);
}

TEST(FilterChain, LinearUnlessAFilterMixesChannels) {
  for (int kind = 0; kind <= 11; ++kind) {
    ClrFilterChain* chain = ClrFilterChainCreate();
    ClrFilterChainAdd(chain, Keyed(1, CLR_FILTER_TINT));
    ClrFilterChainAdd(chain, Keyed(2, kind));
    // These kinds compute a channel from the others as well, so the chain cannot be treated
    // channel by channel. The tint added first makes sure the check looks beyond the first filter.
    const bool mixes = kind == 5 || (kind >= 7 && kind <= 10);
    EXPECT_EQ(ClrFilterChainIsLinear(chain), mixes ? 0 : 1) << kind;
    ClrFilterChainFree(chain);
  }
  EXPECT_EQ(ClrFilterChainIsLinear(nullptr), 0);
}

}  // namespace
