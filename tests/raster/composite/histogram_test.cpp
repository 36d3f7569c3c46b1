// Histograms of every pixel layout, through masks and palettes, and the multiplication of
// channels by a mask.
#include "raster/composite/histogram.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "raster/composite/histogram_rgb.h"
#include "raster/palettes/palette.h"
#include "raster/workers.h"
#include "tests/raster/composite/comp_test_util.h"
#include "tests/raster/grid_image.h"

namespace {

using HistogramTest = EngineTest;

// The non-zero counters of a histogram of the whole image.
std::map<int, uint32_t> Counted(ImageHeader* image, bool hsb, uint32_t* total = nullptr,
                                ImageHeader* mask = nullptr) {
  // Starts the counters at 7 instead of 0, so any counter that the call fails to clear shows up in
  // the returned map.
  std::vector<uint32_t> counts(HIST_COUNTERS, 7);
  uint32_t pixels = 0;
  // The mask's rect is taken from the image's size, so a mask passed here should be as large as
  // the image.
  HistogramRequest request = {image,   {0, image->height - 1, image->width - 1, 0},
                              mask,    {0, image->height - 1, image->width - 1, 0},
                              nullptr, {},
                              counts.data(), &pixels};
  EXPECT_EQ((hsb ? ImgHistogramHsb : ImgHistogram)(request), 1);
  if (total) *total = pixels;
  std::map<int, uint32_t> out;
  for (int i = 0; i < HIST_COUNTERS; ++i) {
    if (counts[i]) out[i] = counts[i];
  }
  return out;
}

// The vector must hold exactly the bytes of one pixel in storage order, because its size sets the
// length of the copy.
ImagePtr OnePixel(int32_t type, std::vector<uint8_t> bytes) {
  ImagePtr image = MakeImage(type, 1, 1);
  std::memcpy(Px(image.get(), 0, 0), bytes.data(), bytes.size());
  return image;
}

using Counts = std::map<int, uint32_t>;

TEST_F(HistogramTest, CountersOfEveryLayout) {
  struct Case {
    int32_t type;
    std::vector<uint8_t> pixel;
    bool hsb;
    Counts want;
  };
  // Luminance fills counters 0 to 255, and stored channels follow in blocks of 256, with black at
  // 1024. RGB bytes lie blue first. In the HSB cases hue starts at 256, saturation at 768 and
  // brightness at 1024. Pure blue gives (29 * 255) >> 8 = 28, then 256 + 240 = 496 for its hue in
  // degrees, then 1023 and 1279.
  const Case cases[] = {
      {IMG_RGB24, {255, 255, 255}, false, {{255, 1}, {511, 1}, {767, 1}, {1023, 1}}},
      {IMG_RGB24, {0, 0, 0}, false, {{0, 1}, {256, 1}, {512, 1}, {768, 1}}},
      {IMG_CMYK32, {0, 0, 0, 255}, false, {{0, 1}, {256, 1}, {512, 1}, {768, 1}, {1279, 1}}},
      {IMG_CMYK32, {0, 0, 0, 0}, false, {{255, 1}, {256, 1}, {512, 1}, {768, 1}, {1024, 1}}},
      {IMG_GRAY8, {77}, false, {{77, 1}}},
      {IMG_RGB24, {0, 0, 255}, true, {{76, 1}, {256, 1}, {1023, 1}, {1279, 1}}},
      {IMG_RGB24, {255, 0, 0}, true, {{28, 1}, {496, 1}, {1023, 1}, {1279, 1}}},
      {IMG_GRAY8, {128}, true, {{128, 1}, {256, 1}, {768, 1}, {1152, 1}}},
      {IMG_CMYK32, {0, 255, 255, 0}, true, {{76, 1}, {256, 1}, {1023, 1}, {1279, 1}}},
  };
  for (const Case& c : cases) {
    ImagePtr image = OnePixel(c.type, c.pixel);
    uint32_t total = 0;
    EXPECT_EQ(Counted(image.get(), c.hsb, &total), c.want) << c.type << " hsb " << c.hsb;
    EXPECT_EQ(total, 1u);
  }
}

TEST_F(HistogramTest, LuminanceOfEveryPathIsTheWeightedSum) {
  // Rows of 301 pixels: a first block of 256 and a rest that ends off the steps of 16 and of 4.
  // The first row holds every mix of the extreme levels, where a sum could overflow.
  const int32_t width = 301, height = 9;
  ImagePtr image = MakeImage(IMG_RGB24, width, height);
  const uint8_t extremes[] = {0, 1, 127, 128, 254, 255};
  // The fixed seed makes the same pixels on each run, so a failure can be repeated.
  std::mt19937 rng(3);
  std::vector<uint32_t> want(HIST_COUNTERS, 0u);
  FillImage(image.get(), [&](int x, int y, uint8_t* p) {
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(rng());
    // Six levels in three channels make 6 * 6 * 6 = 216 mixes, and x is read as a three-digit
    // number in base 6. Column 215 is white, whose weighted sum of 256 * 255 = 65280 fits 16 bits
    // unsigned but not signed.
    if (y == 0 && x < 216) {
      p[0] = extremes[x % 6];
      p[1] = extremes[x / 6 % 6];
      p[2] = extremes[x / 36];
    }
    // The expected counts are gathered while the image is filled, which relies on the callback
    // running once for each pixel. The weights add up to 256, so the shift by 8 keeps white at
    // 255.
    ++want[(77 * p[2] + 150 * p[1] + 29 * p[0]) >> 8];
    ++want[256 + p[2]];
    ++want[512 + p[1]];
    ++want[768 + p[0]];
  });
  for (const int level : {HIST_ROWS_AVX2, HIST_ROWS_PLAIN}) {
    // The call returns the limit that was in force, which is put back at the end of the pass. The
    // checks in between are EXPECTs, so a mismatch does not skip that step.
    const int before = ImgHistogramRgbLimit(level);
    std::vector<uint32_t> counts(HIST_COUNTERS, 7);
    uint32_t total = 0;
    HistogramRequest request = {image.get(), {0, height - 1, width - 1, 0}, nullptr, {}, nullptr,
                                {}, counts.data(), &total};
    EXPECT_EQ(ImgHistogram(request), 1);
    // Comparing whole vectors also proves that the counters from 1024 on, unused by RGB, were
    // cleared from 7 to 0.
    EXPECT_EQ(counts, want) << "level " << level;
    EXPECT_EQ(total, uint32_t(width * height));
    ImgHistogramRgbLimit(before);
  }
}

TEST_F(HistogramTest, PalettesFoldThroughTheirEntries) {
  PaletteRec* palette = PalCreate(PAL_COLORS, 5);
  PalSetEntry(palette, 3, 255, 0, 0);
  PalSetEntry(palette, 4, 9, 9, 9);  // used by no pixel
  ImagePtr image(ImgCreatePaletted(palette, 2, 1, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  FillImage(image.get(), [](int, int, uint8_t* p) { *p = 3; });
  // Both pixels use entry 3, pure red, so each counter is 2: luminance (77 * 255) >> 8 = 76, red
  // at 256 + 255 = 511, and green and blue at the start of their blocks.
  EXPECT_EQ(Counted(image.get(), false), (Counts{{76, 2}, {511, 2}, {512, 2}, {768, 2}}));
  EXPECT_EQ(Counted(image.get(), true), (Counts{{76, 2}, {256, 2}, {1023, 2}, {1279, 2}}));

  // Four bits a pixel are unpacked: indices 3 and 0 in one byte.
  ImagePtr packed(ImgCreatePaletted(palette, 2, 1, 4, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  *Px(packed.get(), 0, 0) = 0x30;
  // Index 3 adds the counters of red and index 0 those of black. They meet at 512 and 768, where
  // green and blue are 0 in both, hence the 2s there.
  EXPECT_EQ(Counted(packed.get(), false),
            (Counts{{0, 1}, {76, 1}, {256, 1}, {511, 1}, {512, 2}, {768, 2}}));
  PalFree(palette);
}

TEST_F(HistogramTest, MasksAreasAndFailures) {
  // Tiles 5 wide; a mask that opens the columns from 7 on, one partly.
  GridImage image(ImgWrapBuffer(IMG_GRAY8, 12, 4, 0, 0, nullptr), 5, 3);
  FillImage(image.image(), [](int x, int, uint8_t* p) { *p = uint8_t(x); });
  ImagePtr mask = MakeImage(IMG_MASK8, 12, 4);
  // Column 7 gets the smallest non-zero mask value, to show that a partly open pixel counts as a
  // whole one.
  FillImage(mask.get(), [](int x, int, uint8_t* p) { *p = x < 7 ? 0 : x == 7 ? 1 : 255; });
  uint32_t total = 0;
  const Counts counted = Counted(image.image(), false, &total, mask.get());
  // Columns 7 to 11 in four rows make 5 * 4 = 20 pixels.
  EXPECT_EQ(total, 20u);
  EXPECT_EQ(counted, (Counts{{7, 4}, {8, 4}, {9, 4}, {10, 4}, {11, 4}}));

  std::vector<uint32_t> counts(HIST_COUNTERS, 7);
  uint32_t pixels = 9;
  HistogramRequest outside = {image.image(), {20, 3, 30, 0}, nullptr, {}, nullptr, {},
                              counts.data(), &pixels};
  // An area wholly beside the image returns 0, yet the total and the counters are still cleared
  // from their starting 9 and 7.
  EXPECT_EQ(ImgHistogram(outside), 0);
  EXPECT_EQ(pixels, 0u);
  EXPECT_EQ(counts[7], 0u);
  HistogramRequest none = {nullptr, {}, nullptr, {}, nullptr, {}, counts.data(), &pixels};
  EXPECT_EQ(ImgHistogram(none), 0);
}

TEST_F(HistogramTest, TheWorkerPoolCountsWhatOneThreadCounts) {
  // Tiles 7 x 6 under a part of the image that starts and ends inside tile rows, through a
  // mask, in every thread count.
  GridImage image(ImgWrapBuffer(IMG_RGB24, 40, 50, 0, 0, nullptr), 7, 6);
  // The casts wrap values modulo 256. The expected counts further down repeat these formulas, so
  // the two places must change together.
  FillImage(image.image(), [](int x, int y, uint8_t* p) {
    p[0] = uint8_t(x * 7 + y);
    p[1] = uint8_t(x * y);
    p[2] = uint8_t(200 - y * 3);
  });
  ImagePtr mask = MakeImage(IMG_MASK8, 40, 50);
  FillImage(mask.get(), [](int x, int y, uint8_t* p) { *p = (x + y) % 3 ? 255 : 0; });
  const auto count = [&](int threads, uint32_t* total) {
    // The thread count is set outside the request and stays in force after the lambda returns.
    ImgWorkersSetCount(threads);
    std::vector<uint32_t> counts(HIST_COUNTERS, 7);
    // The counted area is columns 3 to 36 of rows 4 to 45, while the mask's rect spans the whole
    // image. Mask pixel (x, y) therefore governs image pixel (x, y), not one shifted by the corner
    // of the area.
    HistogramRequest request = {image.image(), {3, 45, 36, 4}, mask.get(), {0, 49, 39, 0},
                                nullptr, {}, counts.data(), total};
    EXPECT_EQ(ImgHistogram(request), 1) << threads;
    return counts;
  };
  uint32_t one = 0;
  const std::vector<uint32_t> alone = count(1, &one);
  // Each stored channel as counted pixel by pixel.
  std::vector<uint32_t> channels(HIST_COUNTERS, 0u);
  uint32_t open = 0;
  for (int y = 4; y <= 45; ++y) {
    for (int x = 3; x <= 36; ++x) {
      // The mask is 0 where x + y divides by 3. Each of the 34 columns loses 14 of its 42 rows,
      // which leaves 34 * 28 = 952 open pixels.
      if ((x + y) % 3 == 0) continue;
      ++open;
      ++channels[256 + uint8_t(200 - y * 3)];
      ++channels[512 + uint8_t(x * y)];
      ++channels[768 + uint8_t(x * 7 + y)];
    }
  }
  EXPECT_EQ(one, open);
  // Luminance is left out of this check against the plain loop; the comparison of thread counts
  // below does include it.
  EXPECT_EQ(std::vector<uint32_t>(alone.begin() + 256, alone.begin() + 1024),
            std::vector<uint32_t>(channels.begin() + 256, channels.begin() + 1024));
  for (const int threads : {2, 3, 8}) {
    uint32_t total = 0;
    EXPECT_EQ(count(threads, &total), alone) << threads;
    EXPECT_EQ(total, one) << threads;
  }
  // The loop ends with the count at 8, so it is replaced before the test finishes.
  ImgWorkersSetCount(0);
}

TEST_F(HistogramTest, ChannelsScaledByAMask) {
  ImagePtr cmyk = MakeImage(IMG_CMYK32, 2, 1);
  FillImage(cmyk.get(), [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 100; });
  ImagePtr half = MakeImage(IMG_MASK8, 2, 1);
  FillImage(half.get(), [](int, int, uint8_t* p) { *p = 128; });
  // Multiplying the light of CMYK by a half mask is dividing its ink: all four channels.
  ASSERT_EQ(ImgScaleChannelsByMask(cmyk.get(), half.get(), 1), 1);
  // Ink is divided by the mask's share of 255: 100 * 255 / 128 is 199.2, stored as 199.
  EXPECT_EQ(GetBytes(cmyk.get(), 1, 0), (std::vector<uint8_t>{199, 199, 199, 199}));

  ImagePtr grey = MakeImage(IMG_GRAY8, 2, 1);
  FillImage(grey.get(), [](int, int, uint8_t* p) { *p = 200; });
  ASSERT_EQ(ImgScaleChannelsByMask(grey.get(), half.get(), 1), 1);
  // Grey is light and is multiplied instead: 200 * 128 / 255 is 100.4, stored as 100.
  EXPECT_EQ(*Px(grey.get(), 0, 0), 100);

  PaletteRec* palette = PalCreate(PAL_STD236, 0);
  ImagePtr indexed(ImgCreatePaletted(palette, 2, 1, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  *Px(indexed.get(), 0, 0) = 17;
  // Palette indices are no light levels to scale, so the call reports success and leaves index 17
  // as it was.
  EXPECT_EQ(ImgScaleChannelsByMask(indexed.get(), half.get(), 1), 1);
  EXPECT_EQ(*Px(indexed.get(), 0, 0), 17);
  // A missing mask counts as success, while a missing image is a failure.
  EXPECT_EQ(ImgScaleChannelsByMask(grey.get(), nullptr, 1), 1);
  EXPECT_EQ(ImgScaleChannelsByMask(nullptr, half.get(), 1), 0);
  // A composite that cannot be done is a failure, not a success.
  ImagePtr packed(ImgCreatePaletted(palette, 2, 1, 4, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  // Here the 4-bit paletted image stands in the mask's place, which makes the composite fail.
  EXPECT_EQ(ImgScaleChannelsByMask(grey.get(), packed.get(), 1), 0);
  PalFree(palette);
}

}  // namespace
