// Whole-image fills of strips by pixel type, and content bounds on strips and on tiled images
// with solid tiles.
#include "raster/cache/image_fill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cache_fixture.h"
#include "raster/cache/page_store.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/runs/coverage.h"
#include "raster/transfer.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

// Compares whole rows, rowBytes long, so the padding and the unused bits of a row's last byte must
// hold the value as well. That makes it fit for ImgFill, but not for the RGB colour fill below,
// which leaves the padding as it was.
bool AllBytes(const ImageHeader* image, uint8_t value) {
  for (int32_t y = 0; y < image->height; ++y) {
    const uint8_t* row = ImgPixelAddress(image, 0, y);
    for (int32_t i = 0; i < image->rowBytes; ++i) {
      if (row[i] != value) return false;
    }
  }
  return true;
}

// A plain TEST without the cache fixture: strips are created, filled and freed here with no cache
// started.
TEST(ImageFill, StripsByType) {
  ImageHeader* bits = ImgCreate(IMG_BITS1, 50, 7, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImgFill(bits, 1);
  EXPECT_TRUE(AllBytes(bits, 0xFF));
  ImgFill(bits, 0x100);  // the low byte is 0
  EXPECT_TRUE(AllBytes(bits, 0));
  ImgFree(bits);

  PaletteRec* palette = PalCreate(PAL_STD16, 16);
  ImageHeader* pal4 = ImgCreatePaletted(palette, 9, 3, 4, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(pal4, nullptr);
  // Two pixels share a byte at 4 bits each, so index 3 is expected as 0x33 in every byte,
  // including the half byte left over by the odd width of 9.
  ColorRec index = {CLR_PALETTE_INDEX, CLR_KIND_PLAIN, nullptr, {3, 0, 0, 0}};
  ASSERT_EQ(ImgFillColor(pal4, &index), 1);
  EXPECT_TRUE(AllBytes(pal4, 0x33));
  ImgFree(pal4);
  PalFree(palette);

  ImageHeader* rgb = ImgCreate(IMG_RGB24, 5, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const ColorRec color = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {1, 2, 3, 0}};
  ASSERT_EQ(ImgFillColor(rgb, &color), 1);
  // The last pixel of the last row, so a fill that stops early shows up here.
  const uint8_t* p = ImgPixelAddress(rgb, 4, 1);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 3);
  // Five pixels of 3 bytes take bytes 0 to 14, so byte 15 is the first one of padding.
  EXPECT_EQ(ImgPixelAddress(rgb, 0, 1)[15], 0) << "row padding is left alone";
  ImgFree(rgb);

  // A fill colour given at creation fills a strip too.
  ImageHeader* made = ImgCreate(IMG_RGB24, 7, 3, 0, 0, IMG_STORE_STRIP, &color, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(ImgPixelAddress(made, 6, 2)[2], 3);
  ImgFree(made);

  ImageHeader* cmyk = ImgCreate(IMG_CMYK32, 3, 3, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImgFill(cmyk, 9);
  EXPECT_TRUE(AllBytes(cmyk, 9));
  ImgFree(cmyk);

  // A null image and a header wrapped around a null buffer must both give 0 instead of being
  // written through.
  EXPECT_EQ(ImgFillColor(nullptr, &color), 0);
  ImageHeader* empty = ImgWrapBuffer(IMG_GRAY8, 4, 4, 0, 0, nullptr);
  EXPECT_EQ(ImgFillColor(empty, &color), 0) << "no pixels";
  ImgFree(empty);
}

const ColorRec kWhite = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {255, 255, 255, 0}};

// One run of ImgFindBounds: the pixels set to black, the region searched, the expected return
// value and the expected rect. Rects are x0, top, x1, bottom with both ends included and top the
// larger y, so black at (5, 2) and (40, 30) gives {5, 30, 40, 2}. The empty rect has x1 one below
// x0.
struct BoundsCase {
  std::vector<std::pair<int32_t, int32_t>> black;
  int32_t x, y, w, h;
  int expected;
  RectL rect;
};

TEST(ImageBounds, PixelsOutsideTheRange) {
  const BoundsCase cases[] = {
      {{}, 3, 4, 50, 40, 0, {3, 4, 2, 4}},                      // all white: the empty rect
      {{{17, 9}}, 0, 0, 64, 48, 1, {17, 9, 17, 9}},
      {{{5, 2}, {40, 30}}, 0, 0, 64, 48, 1, {5, 30, 40, 2}},
      {{{5, 2}, {40, 30}, {60, 15}, {1, 20}}, 0, 0, 64, 48, 1, {1, 30, 60, 2}},
      {{{5, 2}, {40, 30}}, 10, 10, 54, 38, 1, {40, 30, 40, 30}},  // a region of its own
  };
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_BITS1}) {
    for (const auto& c : cases) {
      ImageHeader* image = ImgCreate(type, 64, 48, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
      // 255 is white in all three types, so the same cases and the same white range serve each of
      // them.
      ImgFill(image, 255);
      for (const auto& [x, y] : c.black) {
        uint8_t* p = ImgPixelAddress(image, x, y);
        if (type == IMG_BITS1) {
          // The leftmost pixel is the high bit. For x = 17 this is byte 2 and mask 0x80 >> 1 =
          // 0x40, and clearing that bit makes the pixel black.
          ImgPixelAddress(image, 0, y)[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
        } else {
          std::memset(p, 0, static_cast<size_t>(ImgBytesPerPixel(type)));
        }
      }
      RectL rect;
      // White is both ends of the range, so a pixel of any other colour counts as content.
      EXPECT_EQ(ImgFindBounds(image, &rect, c.x, c.y, c.w, c.h, &kWhite, &kWhite), c.expected);
      EXPECT_TRUE(RectEqual(&rect, &c.rect))
          << "type " << type << ": " << rect.x0 << " " << rect.top << " " << rect.x1 << " "
          << rect.bottom;
      ImgFree(image);
    }
  }
  ImageHeader* image = ImgCreate(IMG_GRAY8, 8, 8, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  RectL rect;
  // The region would end at 4 + 8 = 12 in an image of 8, and the call gives 0 instead of clipping
  // it.
  EXPECT_EQ(ImgFindBounds(image, &rect, 4, 4, 8, 8, &kWhite, &kWhite), 0) << "leaves the image";
  ImgFree(image);
}

class TiledBoundsTest : public CacheTest {};

TEST_F(TiledBoundsTest, SolidTilesAreJudgedByTheirColour) {
  ASSERT_TRUE(Start(4 * kOneBlock));
  ImageHeader* image = ImgCreate(IMG_GRAY8, 600, 600, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  // Tiles are only a request: a small image gets a strip instead, as the 8-pixel one in
  // PalettedFillTest does, and the checks on solid tiles would then mean nothing.
  ASSERT_EQ(image->storage, IMG_STORE_TILES);
  ImgFill(image, 255);
  RectL rect;
  EXPECT_EQ(ImgFindBounds(image, &rect, 0, 0, 600, 600, &kWhite, &kWhite), 0);
  // Must come before the write lock below, which needs a page in memory. Zero blocks here shows
  // that neither the fill nor the search gave a tile pixels.
  EXPECT_EQ(g_tileCache->memoryStore()->BlocksInUse(), 0) << "solid tiles stayed solid";
  // One pixel in the middle tile and a black tile at the top right.
  TileRec* middle = ImgTileAt(image, 300, 300);
  ASSERT_TRUE(TileLockForWrite(middle));
  // TilePixelAddress takes coordinates within the tile, hence the subtraction. The pixel made
  // black is (300, 301) of the image.
  TilePixelAddress(image, middle, 300 - middle->rect.x0, 301 - middle->rect.bottom)[0] = 0;
  TileUnlock(middle);
  const ColorRec black = {CLR_GRAY, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  TileSetSolid(ImgTileAt(image, 599, 599), &black);
  EXPECT_EQ(ImgFindBounds(image, &rect, 0, 0, 600, 600, &kWhite, &kWhite), 1);
  // x0 and bottom come from the single pixel, top and x1 from the solid black tile in the corner.
  const RectL expected = {300, 599, 599, 301};
  EXPECT_TRUE(RectEqual(&rect, &expected));
  ImgFree(image);
}

// A paletted image made with a fill colour holds the index of the palette's entry nearest to it,
// whether its tiles stay solid or it is one strip.
class PalettedFillTest : public CacheTest {};

TEST_F(PalettedFillTest, TheFillTakesThePalettesNearestEntry) {
  ASSERT_TRUE(Start(4 * kOneBlock));
  PaletteRec* palette = PalCreate(PAL_STD236, 0);
  ASSERT_NE(palette, nullptr);
  const ColorRec blue = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {250, 5, 40, 0}};  // b, g, r
  int red, green, blue8;
  for (int32_t size : {600, 8}) {
    ImageHeader* image =
        ImgCreatePaletted(palette, size, size, 8, 1, 0, 0, IMG_STORE_TILES, &kWhite, nullptr);
    ASSERT_NE(image, nullptr) << size;
    EXPECT_EQ(image->storage, size == 600 ? IMG_STORE_TILES : IMG_STORE_STRIP);
    uint8_t pixel[4] = {};
    // Reading through ImgReadRect works for both storages; at 8 bits a pixel the index lands in
    // pixel[0].
    const ImgReadRequest read = {image, size - 1, size - 1, 1, 1, pixel};
    ASSERT_TRUE(ImgReadRect(&read)) << size;
    ASSERT_TRUE(PalGetEntry(palette, &red, &green, &blue8, pixel[0])) << int(pixel[0]);
    // The sum reaches 765 only when all three channels are 255, so this checks for white wherever
    // the palette keeps it.
    EXPECT_EQ(red + green + blue8, 3 * 255) << size << ": index " << int(pixel[0]);
    // The palette outlives the image: the next size uses it again, and the test frees it at the
    // end.
    ImgFree(image);
  }
  // The standard paletted types take their new palette's entry the same way.
  ImageHeader* image = ImgCreate(IMG_PAL8_STD, 600, 600, 0, 0, IMG_STORE_TILES, &blue, nullptr);
  ASSERT_NE(image, nullptr);
  uint8_t pixel[4] = {};
  const ImgReadRequest read = {image, 0, 0, 1, 1, pixel};
  ASSERT_TRUE(ImgReadRect(&read));
  // Looks the index up in the palette that the image was created with, not in the one made above.
  // Red 40 goes to 51 (11 away, against 40 from 0), green 5 to 0 and blue 250 to 255.
  ASSERT_TRUE(PalGetEntry(image->palette, &red, &green, &blue8, pixel[0]));
  EXPECT_EQ(red, 51);
  EXPECT_EQ(green, 0);
  EXPECT_EQ(blue8, 255);
  ImgFree(image);
  PalFree(palette);
}

class FillLevelTest : public CacheTest {};

TEST_F(FillLevelTest, PixelsAndRunsTakeTheLevel) {
  ASSERT_TRUE(Start(4 * kOneBlock));
  for (bool runs : {false, true}) {
    for (int level : {0, 128, 255}) {
      ImageHeader* image = ImgCreate(IMG_MASK8, 600, 300, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
      ASSERT_EQ(image->storage, IMG_STORE_TILES);
      // 77 is none of the levels tested, so a pixel that the level fill misses is counted as
      // wrong.
      ImgFill(image, 77);
      if (runs) {
        ASSERT_EQ(ImgAllocCoverage(image), 1);
      }
      ASSERT_EQ(ImgFillLevel(image, level), 1);
      std::vector<uint8_t> row(600);
      int wrong = 0;
      for (int32_t y = 0; y < 300; ++y) {
        ASSERT_EQ(TileGetRow(row.data(), 0, y, 600, image), 1);
        for (uint8_t v : row) wrong += v != level;
        if (!runs) continue;
        const CovRow& r = image->coverage->row[y];
        int32_t total = 0;
        for (int32_t i = 0; i < r.count; ++i) {
          total += r.runs[i].length;
          wrong += r.runs[i].state != CovStateOf(level, 0);
        }
        // The runs of a row must add up to its full width; a gap or an overlap would change the
        // total even with every state right.
        wrong += total != 600;
      }
      EXPECT_EQ(wrong, 0) << "runs " << runs << " level " << level;
      ImgFree(image);
    }
  }
}

TEST_F(FillLevelTest, ARunRowThatCannotGrowFails) {
  ASSERT_TRUE(Start(4 * kOneBlock));
  // 12 tile columns: a run row grows from one run to twelve.
  ImageHeader* image = ImgCreate(IMG_MASK8, 3000, 300, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_EQ(image->storage, IMG_STORE_TILES);
  ASSERT_EQ(CovCreate(&image->coverage, 3000, 300, nullptr, 0), 1);
  // Room for the solid tiles' entries, freed before the ceiling is set.
  ImgFree(ImgCreate(IMG_MASK8, 3000, 300, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  // The default arena held at what it has, its last free space of the grown rows' size taken.
  int result;
  {
    MemoryCeiling ceiling;
    ceiling.Take({4096, 12 * sizeof(CovRun)});
    result = ImgFillLevel(image, 128);
  }
  // Checked after the ceiling's scope has closed, since the vectors below allocate again. A result
  // of 0 does not mean an untouched image.
  EXPECT_EQ(result, 0);
  // The pixels took the level: the runs failed.
  std::vector<uint8_t> row(3000);
  ASSERT_EQ(TileGetRow(row.data(), 0, 0, 3000, image), 1);
  EXPECT_EQ(row, std::vector<uint8_t>(3000, 128));
  ImgFree(image);
}

}  // namespace
