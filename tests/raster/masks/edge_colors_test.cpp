// Edge colours carried over a masked area's border: runs too short for bands, the run of 3, the
// bands of a rectangle, pixels outside the area on every pixel type, packed pixels, widths
// beyond a byte, records beyond the image, areas without an inside pixel and refused locks.
#include "raster/masks/edge_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "raster/kernels/engine.h"
#include "tests/raster/cache/cache_fixture.h"
#include "tests/raster/masks/grow_test_util.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;
using grow_test::ImageOf;
using grow_test::Pixels;
using grow_test::Selection;

class EdgeColorsTest : public TiledMaskTest {};

// Every pixel of an image of any depth, row by row from the bottom: its bit, index or bytes.
std::vector<uint32_t> Values(ImageHeader* image) {
  const int32_t bits = image->bitsPerPixel, w = image->width;
  const int64_t stride = ImgRowBytesFor(w, bits);
  std::vector<uint8_t> rows(size_t(stride) * image->height);
  ImgReadRequest request = {image, 0, 0, w, image->height, rows.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < image->height; ++y) {
    const uint8_t* row = &rows[size_t(y * stride)];
    for (int32_t x = 0; x < w; ++x) {
      uint32_t v = 0;
      if (bits == 1) {
        v = (row[x >> 3] >> (7 - (x & 7))) & 1;
      } else if (bits == 4) {
        v = x & 1 ? row[x >> 1] & 15 : row[x >> 1] >> 4;
      } else {
        std::memcpy(&v, row + size_t(x) * (bits / 8), size_t(bits / 8));
      }
      out.push_back(v);
    }
  }
  return out;
}

ImagePtr GrayOf(int32_t w, int32_t h, int (*level)(int32_t, int32_t)) {
  std::vector<uint8_t> rows;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) rows.push_back(uint8_t(level(x, y)));
  }
  return ImageOf(IMG_GRAY8, w, h, rows, IMG_STORE_TILES);
}

TEST_F(EdgeColorsTest, ShortRunsAndTheRunOfThree) {
  // Runs of 1 (x 0), 2 (x 2, 3), 3 (x 5..7) and 3 at the row's end (x 9..11).
  ImagePtr image = GrayOf(12, 1, [](int32_t x, int32_t) { return 10 + x; });
  const std::vector<int32_t> set = {0, 2, 3, 5, 6, 7, 9, 10, 11};
  RecordPtr record = Selection(
      12, 1, [&](int32_t x, int32_t) { return std::find(set.begin(), set.end(), x) != set.end(); });
  const std::vector<uint8_t> before = Pixels(image.get());
  EXPECT_EQ(ImgReplaceEdgeColors(image.get(), record.get(), 0), 0);
  EXPECT_EQ(ImgReplaceEdgeColors(image.get(), record.get(), -4), 0);
  EXPECT_EQ(Pixels(image.get()), before) << "refused widths change nothing";
  ASSERT_EQ(ImgReplaceEdgeColors(image.get(), record.get(), 5), 1);
  EXPECT_EQ(Pixels(image.get()),
            (std::vector<uint8_t>{10, 11, 12, 13, 14, 16, 16, 16, 18, 20, 20, 20}));
}

TEST_F(EdgeColorsTest, BandsOfARectangle) {
  // A 20 x 20 area at (5, 5) of a 30 x 30 image, width 3.
  ImagePtr image = GrayOf(30, 30, [](int32_t x, int32_t y) { return (x * 7 + y * 29) % 256; });
  const std::vector<uint8_t> before = Pixels(image.get());
  auto inArea = [](int32_t x, int32_t y) { return x >= 5 && x <= 24 && y >= 5 && y <= 24; };
  RecordPtr record = Selection(30, 30, inArea);
  ASSERT_EQ(ImgReplaceEdgeColors(image.get(), record.get(), 3), 1);
  const std::vector<uint8_t> after = Pixels(image.get());
  auto at = [](const std::vector<uint8_t>& p, int32_t x, int32_t y) {
    return p[size_t(y) * 30 + x];
  };
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 30; ++x) {
      if (!inArea(x, y)) {
        ASSERT_EQ(at(after, x, y), at(before, x, y)) << "outside " << x << " " << y;
        continue;
      }
      if (y < 8 || y > 21) continue;  // rows in the column bands
      const int32_t from = x < 8 ? 8 : x > 21 ? 21 : x;
      ASSERT_EQ(at(after, x, y), at(before, from, y)) << x << " " << y;
    }
  }
  // The column bands took colours too: no pixel of the area keeps its own there.
  for (int32_t x = 8; x <= 21; ++x) {
    EXPECT_EQ(at(after, x, 5), at(before, x, 8)) << x;
    EXPECT_EQ(at(after, x, 24), at(before, x, 21)) << x;
  }
}

TEST_F(EdgeColorsTest, PixelsOutsideTheAreaNeverChange) {
  const int32_t w = 300, h = 200;
  std::mt19937 rng(4);
  const Levels8 blobs = Blobs(w, h, 12, 40, 1, 7);
  RecordPtr record =
      Selection(w, h, [&](int32_t x, int32_t y) { return blobs[size_t(y) * w + x] > 0; });
  PalettePtr palette(PalCreate(2, 16));
  for (int i = 0; i < 16; ++i) PalSetEntry(palette.get(), i, i * 16, 255 - i * 16, i * 8);
  struct Case {
    int32_t type, bits;
  };
  for (const Case c : {Case{IMG_RGB24, 24},
                       {IMG_CMYK32, 32},
                       {IMG_GRAY8, 8},
                       {IMG_BITS1, 1},
                       {IMG_PALETTED, 8},
                       {IMG_PALETTED, 4},
                       {IMG_LAB24, 24},
                       {IMG_MASK8, 8}}) {
    const int32_t stride = (w * c.bits + 7) / 8;
    std::vector<uint8_t> rows(size_t(stride) * h);
    for (uint8_t& b : rows) b = uint8_t(rng());
    ImagePtr image = ImageOf(c.type, w, h, rows, IMG_STORE_TILES, palette.get(), c.bits);
    const std::vector<uint32_t> before = Values(image.get());
    ASSERT_EQ(ImgReplaceEdgeColors(image.get(), record.get(), 4), 1) << c.type << "/" << c.bits;
    const std::vector<uint32_t> after = Values(image.get());
    int64_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      if (!blobs[i]) {
        ASSERT_EQ(after[i], before[i]) << c.type << "/" << c.bits << " at " << i;
      }
      changed += after[i] != before[i];
    }
    EXPECT_GT(changed, 0) << c.type << "/" << c.bits;
  }
}

TEST_F(EdgeColorsTest, PackedPixelsByTheirDepth) {
  // A run of 3 at pixels 1..3: its ends take the middle's index (nibbles) or bit.
  PalettePtr palette(PalCreate(2, 16));
  ImagePtr nibbles =
      ImageOf(IMG_PALETTED, 8, 1, {0x01, 0x23, 0x45, 0x67}, IMG_STORE_TILES, palette.get(), 4);
  RecordPtr run = Selection(8, 1, [](int32_t x, int32_t) { return x >= 1 && x <= 3; });
  ASSERT_EQ(ImgReplaceEdgeColors(nibbles.get(), run.get(), 2), 1);
  EXPECT_EQ(Values(nibbles.get()), (std::vector<uint32_t>{0, 2, 2, 2, 4, 5, 6, 7}));
  ImagePtr bits = ImageOf(IMG_BITS1, 8, 1, {0b01010100});
  RecordPtr three = Selection(8, 1, [](int32_t x, int32_t) { return x >= 2 && x <= 4; });
  ASSERT_EQ(ImgReplaceEdgeColors(bits.get(), three.get(), 2), 1);
  EXPECT_EQ(Values(bits.get()), (std::vector<uint32_t>{0, 1, 1, 1, 1, 1, 0, 0}));
}

TEST_F(EdgeColorsTest, WidthsAndRecordsBeyondTheirBounds) {
  // Bands of 255 and of 44 differ on a run of 700; 300 acts as 255.
  auto after = [](int32_t width) {
    ImagePtr image = GrayOf(700, 1, [](int32_t x, int32_t) { return x * 255 / 699; });
    RecordPtr all = Selection(700, 1, [](int32_t, int32_t) { return true; });
    EXPECT_EQ(ImgReplaceEdgeColors(image.get(), all.get(), width), 1);
    return Pixels(image.get());
  };
  EXPECT_EQ(after(300), after(255));
  EXPECT_NE(after(300), after(44));
  // A record larger than the image works on the image's part of it.
  auto cut = [](int32_t side) {
    ImagePtr image = GrayOf(30, 30, [](int32_t x, int32_t y) { return x * 8 + y; });
    RecordPtr record = Selection(side, side, [](int32_t x, int32_t y) { return x > 3 && y > 6; });
    EXPECT_EQ(ImgReplaceEdgeColors(image.get(), record.get(), 6), 1);
    return Pixels(image.get());
  };
  EXPECT_EQ(cut(45), cut(30));
}

TEST_F(EdgeColorsTest, AnAreaWithoutInsidePixelsKeepsItsColours) {
  // At width 1 every pixel of this shape lies in a band of its row or of its column.
  const char* shape[] = {"..X.", "XXX.", ".XXX", ".X.."};  // from the bottom row
  ImagePtr image = GrayOf(4, 4, [](int32_t x, int32_t y) { return 40 + 4 * y + x; });
  RecordPtr record = Selection(4, 4, [&](int32_t x, int32_t y) { return shape[y][x] == 'X'; });
  const std::vector<uint8_t> before = Pixels(image.get());
  ASSERT_EQ(ImgReplaceEdgeColors(image.get(), record.get(), 1), 1);
  EXPECT_EQ(Pixels(image.get()), before);
}

// A cache of one block of pages, all locked by another image.
class EdgeColorsLocks : public CacheTest {};

TEST_F(EdgeColorsLocks, ARefusedLockAnswersZero) {
  ASSERT_EQ(ImgEngineStart(), 1);
  ASSERT_TRUE(Start(kOneBlock));
  ImagePtr image = GrayOf(600, 600, [](int32_t x, int32_t y) { return x ^ y; });
  RecordPtr record = Selection(600, 600, [](int32_t x, int32_t y) { return x > 100 && y > 100; });
  ImagePtr filler(ImgCreate(IMG_GRAY8, 256, 256 * 21, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  std::vector<TileRec*> held;
  for (int32_t r = 0; r < 20; ++r) {
    TileRec* tile = &filler->tileRows[r][0];
    ASSERT_TRUE(TileLockForWrite(tile));
    held.push_back(tile);
  }
  EXPECT_EQ(ImgReplaceEdgeColors(image.get(), record.get(), 3), 0);
  for (TileRec* tile : held) TileUnlock(tile);
  filler.reset();
  image.reset();
  ImgEngineStop();
}

}  // namespace
