// Optimised palettes: the image source's walk, the saturating histogram, the three builders'
// edge cases, and PalOptimize's handling of each image type.
#include "raster/convert/pal_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "tests/raster/convert/convert_fixture.h"

namespace {

using PalBuilders = ConvertTest;
using Bgr = std::array<int, 3>;

// An RGB image of the colours (blue, green, red), `counts[i]` pixels of colour i in order.
ImagePtr OfColours(const std::vector<Bgr>& colours, const std::vector<int>& counts, int32_t width,
                   int32_t height) {
  std::vector<Bgr> pixels;
  for (size_t i = 0; i < colours.size(); ++i) pixels.insert(pixels.end(), counts[i], colours[i]);
  pixels.resize(size_t(width) * height, colours.back());
  ImagePtr image = Tiled(IMG_RGB24, width, height);
  Fill(image.get(), [&](int32_t x, int32_t y, int k) { return pixels[size_t(y) * width + x][k]; });
  return image;
}

std::vector<Bgr> Build(int method, ImageHeader* image, int32_t n) {
  PalSource source = PalImageSource(image);
  std::vector<uint8_t> entries(size_t(3) * n);
  using Builder = int (*)(PalSource*, uint8_t*, int32_t);
  const Builder builders[] = {PalMedianCutSource, PalOctree, PalPopularSource};
  const int found = builders[method](&source, entries.data(), n);
  std::vector<Bgr> out;
  for (int i = 0; i < found; ++i)
    out.push_back({entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]});
  return out;
}

int Centre(int cell) { return cell * 255 / 31; }

TEST_F(PalBuilders, SourceWalksEveryTileOnceAndCountersStopAt65535) {
  ImagePtr image = OfColours({{8, 16, 24}}, {0}, 300, 240);  // 72000 pixels, tiles 3 x 2
  ASSERT_GT(image->tilesAcross * image->tilesDown, 1);
  PalSource source = PalImageSource(image.get());
  ASSERT_EQ(PalSourceBegin(&source), 1);
  int tiles = 0;
  int64_t pixels = 0;
  for (TileRec* t = PalSourceNextRows(&source); t; t = PalSourceNextRows(&source)) {
    ++tiles;
    pixels += int64_t{source.pixelsPerRow} * source.rows;
  }
  EXPECT_EQ(tiles, image->tilesAcross * image->tilesDown);
  EXPECT_EQ(pixels, 300 * 240);
  std::vector<uint16_t> counts(32768);
  ASSERT_EQ(PalSourceHistogram(&source, counts.data()), 1);
  EXPECT_EQ(counts[3 * 1024 + 2 * 32 + 1], 65535);
  ImagePtr grey = Tiled(IMG_GRAY8, 4, 4);
  PalSource notRgb = PalImageSource(grey.get());
  EXPECT_EQ(PalSourceBegin(&notRgb), 0);
  EXPECT_EQ(PalSourceHistogram(&notRgb, counts.data()), 0);
}

TEST_F(PalBuilders, MedianCutOfOneColourAndOfOneCellBoxes) {
  ImagePtr one = OfColours({{200, 150, 100}}, {0}, 20, 10);
  EXPECT_EQ(Build(PAL_METHOD_MEDIAN_CUT, one.get(), 16),
            (std::vector<Bgr>{{Centre(25), Centre(18), Centre(12)}}));
  // Most pixels lie in one cell (two shades of it): after the first split that box is the
  // fullest, but it is never split; the box of the two small colours parts instead.
  ImagePtr mixed =
      OfColours({{0, 0, 0}, {1, 1, 1}, {255, 0, 0}, {255, 0, 255}}, {300, 300, 10, 10}, 40, 16);
  const std::vector<Bgr> got = Build(PAL_METHOD_MEDIAN_CUT, mixed.get(), 3);
  ASSERT_EQ(got.size(), 3u);
  const std::vector<Bgr> want = {{0, 0, 0}, {255, 0, 0}, {255, 0, 255}};
  for (const Bgr& w : want) EXPECT_NE(std::find(got.begin(), got.end(), w), got.end());
}

TEST_F(PalBuilders, PopularityKeepsTheFullestCellsInCellOrder) {
  // Counts 100 (the highest cell), 50, 50, 50 and 10; three colours: the 100 and the two lowest
  // cells of 50.
  const std::vector<Bgr> colours = {{255, 255, 255}, {0, 0, 8}, {0, 8, 0}, {8, 0, 0}, {16, 0, 0}};
  ImagePtr image = OfColours(colours, {100, 50, 50, 50, 10}, 26, 10);
  EXPECT_EQ(Build(PAL_METHOD_POPULARITY, image.get(), 3),
            (std::vector<Bgr>{{Centre(1), 0, 0}, {0, Centre(1), 0}, {255, 255, 255}}));
  // Fewer occupied cells than asked for: each cell's centre.
  EXPECT_EQ(Build(PAL_METHOD_POPULARITY, image.get(), 64).size(), 5u);
}

TEST_F(PalBuilders, OctreeGivesFewColoursExactlyInReversePostOrder) {
  const std::vector<Bgr> colours = {{10, 200, 30}, {250, 1, 128}, {0, 0, 0}, {77, 77, 78}};
  ImagePtr image = OfColours(colours, {5, 6, 7, 8}, 13, 2);
  // Post order visits children by index (red bit + 2 green + 4 blue, from the top bit down).
  auto path = [](const Bgr& c) {
    uint32_t key = 0;
    for (int bit = 7; bit >= 0; --bit) {
      key = key * 8 + (c[2] >> bit & 1) + 2 * (c[1] >> bit & 1) + 4 * (c[0] >> bit & 1);
    }
    return key;
  };
  std::vector<Bgr> want = colours;
  std::sort(want.begin(), want.end(),
            [&](const Bgr& a, const Bgr& b) { return path(a) > path(b); });
  EXPECT_EQ(Build(PAL_METHOD_OCTREE, image.get(), 8), want);
}

TEST_F(PalBuilders, BuildersStayWithinTheirCount) {
  // Random colours: more octree nodes than it keeps (folds), and reductions to n.
  std::mt19937 random(7);
  ImagePtr image = Tiled(IMG_RGB24, 300, 300);
  Fill(image.get(), [&](int32_t, int32_t, int) { return int(random() & 0xFF); });
  for (int method : {PAL_METHOD_MEDIAN_CUT, PAL_METHOD_OCTREE, PAL_METHOD_POPULARITY}) {
    for (int32_t n : {1, 16, 256}) {
      const std::vector<Bgr> got = Build(method, image.get(), n);
      EXPECT_GE(got.size(), 1u) << method << " " << n;
      EXPECT_LE(got.size(), size_t(n)) << method << " " << n;
    }
  }
}

TEST_F(PalBuilders, OptimizeBringsEachTypeToItsPalette) {
  PalettePtr sixteen(PalCreate(PAL_COLORS, 16));
  for (int i = 0; i < 16; ++i) PalSetEntry(sixteen.get(), i, i * 16, 200 - i * 8, i * 3);
  ImagePtr indices = PalettedImage(sixteen.get(), 8, 30, 20);
  Fill(indices.get(), [](int32_t x, int32_t, int) { return (x % 3) * 5; });  // entries 0, 5, 10
  PalettePtr copy(PalOptimize(indices.get(), PAL_METHOD_MEDIAN_CUT, 256));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->count, 16);
  EXPECT_EQ(std::vector<uint8_t>(PalEntries(copy.get()), PalEntries(copy.get()) + 48),
            std::vector<uint8_t>(PalEntries(sixteen.get()), PalEntries(sixteen.get()) + 48));
  PalettePtr few(PalOptimize(indices.get(), PAL_METHOD_OCTREE, 8));
  ASSERT_NE(few, nullptr);
  EXPECT_EQ(few->count, 3);  // the colours of the pixels, exactly
  for (int i = 0; i < 3; ++i) {
    const uint8_t* e = PalEntries(few.get()) + 3 * i;
    bool used = false;
    for (int entry : {0, 5, 10}) {
      used |= std::equal(e, e + 3, PalEntries(sixteen.get()) + 3 * entry);
    }
    EXPECT_TRUE(used) << i;
  }
  ImagePtr bits = Tiled(IMG_BITS1, 10, 10);
  PalettePtr greys(PalOptimize(bits.get(), PAL_METHOD_POPULARITY, 4));
  ASSERT_NE(greys, nullptr);
  EXPECT_EQ(greys->kind, PAL_GRAY_RAMP);
  EXPECT_EQ(greys->count, 256);
  for (int32_t type : {IMG_GRAY8, IMG_CMYK32, IMG_LAB24}) {
    ImagePtr other = Tiled(type, 12, 12);
    Fill(other.get(), [](int32_t x, int32_t, int) { return x * 20; });
    PalettePtr palette(PalOptimize(other.get(), PAL_METHOD_MEDIAN_CUT, 4));
    ASSERT_NE(palette, nullptr) << type;
    EXPECT_EQ(palette->count, 4) << type;
    EXPECT_EQ(palette->kind, PAL_COLORS);
  }
  ImagePtr rgb = Tiled(IMG_RGB24, 4, 4);
  EXPECT_EQ(PalOptimize(rgb.get(), 3, 4), nullptr);  // no such method
}

}  // namespace
