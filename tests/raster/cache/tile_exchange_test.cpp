// Tiles exchanged over an area: an image and the part over a rect on its grid trade their tiles'
// data both ways, and again back, the tiles outside the rect untouched; edge tiles of the image
// go when the part's edge tiles are the same rects; a rect off the grid, a part of another size
// or type, an edge tile of another size or a locked tile changes nothing.
#include "raster/cache/tile_exchange.h"

#include <gtest/gtest.h>

#include <vector>

#include "cache_fixture.h"
#include "raster/cache/tile.h"
#include "raster/image.h"

namespace {

constexpr int32_t kPage = 65536;

TileRec* TileOf(ImageHeader* image, int column, int row) { return &image->tileRows[row][column]; }

bool Write(TileRec* tile, uint8_t seed) {
  if (!TileLockForWrite(tile)) return false;
  for (int32_t i = 0; i < kPage; ++i) tile->data[i] = uint8_t(i * 7 + seed);
  return TileUnlock(tile) == 1;
}

// The seed each tile was written with, row by row; -1 for bytes of no seed.
std::vector<int> Seeds(ImageHeader* image) {
  std::vector<int> out;
  for (int r = 0; r < image->tilesDown; ++r) {
    for (int c = 0; c < image->tilesAcross; ++c) {
      TileRec* tile = TileOf(image, c, r);
      if (!TileLockForRead(tile)) return {};
      const uint8_t seed = tile->data[0];
      bool same = true;
      for (int32_t i = 0; i < kPage && same; ++i) same = tile->data[i] == uint8_t(i * 7 + seed);
      TileUnlock(tile);
      out.push_back(same ? seed : -1);
    }
  }
  return out;
}

// A grey image of 256 x 256 tiles, each written with its own seed from `first` on.
ImageHeader* Written(int32_t width, int32_t height, uint8_t first) {
  ImageHeader* image = ImgCreate(IMG_GRAY8, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (!image) return nullptr;
  uint8_t seed = first;
  for (int r = 0; r < image->tilesDown; ++r) {
    for (int c = 0; c < image->tilesAcross; ++c) {
      if (!Write(TileOf(image, c, r), seed++)) {
        ImgFree(image);
        return nullptr;
      }
    }
  }
  return image;
}

class TileExchange : public CacheTest {};

TEST_F(TileExchange, AnAreaOnTheGridTradesItsTilesBothWaysAndBack) {
  ASSERT_TRUE(Start(16 * kOneBlock));
  // Three tiles across, the third 188 wide, and two down: tiles 10 to 15.
  ImageHeader* image = Written(700, 512, 10);
  // The part over columns 1 and 2 of row 1, the image's edge tile among them: tiles 40, 41.
  ImageHeader* part = Written(444, 256, 40);
  ASSERT_TRUE(image && part);
  const RectL rect = {256, 511, 699, 256};
  ASSERT_EQ(ImgExchangeTiles(image, rect, part), 1);
  EXPECT_EQ(Seeds(image), (std::vector<int>{10, 11, 12, 13, 40, 41}));
  EXPECT_EQ(Seeds(part), (std::vector<int>{14, 15}));
  ASSERT_EQ(ImgExchangeTiles(image, rect, part), 1);
  EXPECT_EQ(Seeds(image), (std::vector<int>{10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(Seeds(part), (std::vector<int>{40, 41}));
  // What went over stays with the image once the part is gone.
  ASSERT_EQ(ImgExchangeTiles(image, rect, part), 1);
  ImgFree(part);
  EXPECT_EQ(Seeds(image), (std::vector<int>{10, 11, 12, 13, 40, 41}));
  ImgFree(image);
}

TEST_F(TileExchange, AnyMismatchChangesNothing) {
  ASSERT_TRUE(Start(16 * kOneBlock));
  ImageHeader* image = Written(700, 512, 10);
  ASSERT_NE(image, nullptr);
  const std::vector<int> before = Seeds(image);
  struct Case {
    const char* what;
    int32_t width, height, type;
    RectL rect;
    bool lock;
  };
  const Case cases[] = {
      {"off the grid", 256, 256, IMG_GRAY8, {128, 511, 383, 256}, false},
      {"another size than the rect", 256, 256, IMG_GRAY8, {256, 511, 767, 256}, false},
      // The part's last tile is 144 wide, the image's there 188.
      {"an edge tile of another size", 400, 256, IMG_GRAY8, {256, 511, 655, 256}, false},
      {"past the image", 512, 256, IMG_GRAY8, {256, 767, 767, 512}, false},
      {"another type", 256, 256, IMG_RGB24, {256, 511, 511, 256}, false},
      {"a locked tile", 256, 256, IMG_GRAY8, {256, 511, 511, 256}, true},
  };
  for (const Case& c : cases) {
    ImageHeader* part = ImgCreate(c.type, c.width, c.height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    ASSERT_NE(part, nullptr);
    if (c.type == IMG_GRAY8) { ASSERT_TRUE(Write(TileOf(part, 0, 0), 90)); }
    TileRec* locked = TileOf(image, 1, 1);
    if (c.lock) { ASSERT_TRUE(TileLockForRead(locked)); }
    EXPECT_EQ(ImgExchangeTiles(image, c.rect, part), 0) << c.what;
    if (c.lock) TileUnlock(locked);
    EXPECT_EQ(Seeds(image), before) << c.what;
    if (c.type == IMG_GRAY8) { EXPECT_EQ(Seeds(part)[0], 90) << c.what; }
    ImgFree(part);
  }
  ImgFree(image);
}

}  // namespace
