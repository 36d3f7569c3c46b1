// Compositing over the tile cache: aligned copies that share tiles instead of writing pixels,
// solid tiles combined by their colours, solid source tiles filled from their colour, the
// walker and resampling rows reading solid tiles without expanding them, and copies shifted by
// whole pixels, also within one image, also large enough to be streamed past the caches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "raster/cache/image_fill.h"
#include "raster/cache/tile_cache.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/composite.h"
#include "raster/composite/region_walk.h"
#include "raster/draw_context.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/merge_codes.h"
#include "raster/palettes/palette.h"
#include "raster/pixel.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_runs.h"
#include "raster/transfer.h"
#include "tests/raster/composite/comp_test_util.h"

namespace {

class TilesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(cache_.Start("composite"));
  }
  void TearDown() override {
    cache_.Stop();
    EngineTest::TearDown();
  }
  ScratchTileCache cache_;
};

ImagePtr Tiled(int32_t type, int32_t w, int32_t h) {
  ImagePtr image = MakeImage(type, w, h);
  EXPECT_EQ(image->storage, IMG_STORE_TILES);
  return image;
}

// Sets every pixel's first byte from fn(x, y) through write locks.
template <typename Fn>
void FillLocked(ImageHeader* image, Fn fn) {
  const RectL all = {0, image->height - 1, image->width - 1, 0};
  TileIter iter;
  for (TileRec* tile = TileIterFirst(&iter, image, &all, 0); tile; tile = TileIterNext(&iter)) {
    for (int32_t y = tile->rect.bottom; y <= tile->rect.top; ++y) {
      for (int32_t x = tile->rect.x0; x <= tile->rect.x1; ++x) {
        *TilePixelAddress(image, tile, x - tile->rect.x0, y - tile->rect.bottom) = fn(x, y);
      }
    }
  }
  ASSERT_EQ(TileIterEnd(&iter), 1);
}

// Makes every tile of the image solid with the level (a bit for 1-bit images).
void MakeSolid(ImageHeader* image, uint8_t level) {
  const ColorRec color = {int16_t(image->type == IMG_BITS1 ? CLR_BW : CLR_GRAY), CLR_KIND_PLAIN,
                          nullptr, {level, 0, 0, 0}};
  for (int32_t r = 0; r < image->tilesDown; ++r) {
    for (int32_t c = 0; c < image->tilesAcross; ++c) {
      ASSERT_EQ(TileSetSolid(&image->tileRows[r][c], &color), 1);
    }
  }
}

int SolidTiles(const ImageHeader* image) {
  int solid = 0;
  for (int32_t r = 0; r < image->tilesDown; ++r) {
    for (int32_t c = 0; c < image->tilesAcross; ++c) {
      solid += TileSolidColor(&image->tileRows[r][c]) != nullptr;
    }
  }
  return solid;
}

// What a walk of a mask image over a rect gave: the pixels covered, whether any run came with
// coverage rows, and how many pixels took each coverage (255 for a run without rows).
struct Walked {
  int pixels = 0;
  bool rows = false;
  std::map<int, int> levels;
};

Walked WalkMask(ImageHeader* mask, const RectL& rect) {
  Walked seen;
  RegionOps ops = {&seen, nullptr, nullptr,
                   [](void* s, int32_t, int32_t, int32_t count, const KernelCoverage* cov) {
                     auto* seen = static_cast<Walked*>(s);
                     seen->pixels += count;
                     seen->rows |= cov->row0 != nullptr;
                     for (int32_t i = 0; i < count; ++i) {
                       ++seen->levels[cov->row0 ? cov->row0[i] : 255];
                     }
                     return 1;
                   },
                   nullptr};
  EXPECT_EQ(ImgWalkRegion(nullptr, &ops, &rect, nullptr, nullptr, nullptr, mask, &rect, nullptr,
                          nullptr, nullptr, nullptr),
            1);
  return seen;
}

TEST_F(TilesTest, AlignedCopiesShareTiles) {
  ImagePtr src = Tiled(IMG_RGB24, 500, 400), dst = Tiled(IMG_RGB24, 500, 400);
  FillLocked(src.get(), [](int x, int y) { return uint8_t(x + 7 * y); });
  FillLocked(dst.get(), [](int, int) { return uint8_t(3); });
  ASSERT_GT(TileStorageBytes(dst.get(), 0), 0);
  ASSERT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 500, 400, nullptr, src.get(), 0, 0, 500, 400,
                         nullptr, COMP_PLAIN),
            1);
  // The destination owns no tile of its own: every one is the source's, no pixel was written.
  EXPECT_EQ(TileStorageBytes(dst.get(), 0), 0);
  ColorRec c;
  ASSERT_EQ(ImgGetPixel(&c, dst.get(), 321, 123), 1);
  EXPECT_EQ(c.comp[0], uint8_t(321 + 7 * 123));

  // A destination clip smaller than the image: only the tiles inside it are taken.
  ImagePtr clipped = Tiled(IMG_GRAY8, 600, 600), grey = Tiled(IMG_GRAY8, 600, 600);
  FillLocked(clipped.get(), [](int, int) { return uint8_t(9); });
  FillLocked(grey.get(), [](int x, int) { return uint8_t(x); });
  const RectL clip = {0, 599, 300, 0};
  ImgSetClipRect(nullptr, clipped.get(), &clip);
  ASSERT_EQ(ImgComposite(nullptr, clipped.get(), 0, 0, 600, 600, nullptr, grey.get(), 0, 0, 600,
                         600, nullptr, COMP_PLAIN),
            1);
  EXPECT_EQ(ImgGetByte(clipped.get(), 299, 10), uint8_t(299));
  EXPECT_EQ(ImgGetByte(clipped.get(), 301, 10), 9);
  EXPECT_EQ(ImgGetByte(clipped.get(), 599, 599), 9);
  EXPECT_GT(TileStorageBytes(clipped.get(), 0), 0);

  // Offset by whole tiles: the tiles inside are shared, the rest merged.
  ImagePtr moved = Tiled(IMG_GRAY8, 600, 600);
  const int32_t tw = grey->tileWidth, th = grey->tileHeight;
  ASSERT_EQ(ImgComposite(nullptr, moved.get(), tw, th, 600 - tw, 600 - th, nullptr, grey.get(), 0,
                         0, 600 - tw, 600 - th, nullptr, COMP_PLAIN),
            1);
  EXPECT_EQ(ImgGetByte(moved.get(), tw + 5, th + 5), 5);
  EXPECT_EQ(ImgGetByte(moved.get(), 599, 599), uint8_t(599 - tw));
}

TEST_F(TilesTest, SolidTilesCombineByColour) {
  struct Case {
    int32_t code;
    uint8_t want;
  };
  const Case cases[] = {{MERGE_AND, 200 & 100}, {MERGE_ADD, 255}, {MERGE_SUBTRACT_RAW, 100},
                        {MERGE_XOR, 200 ^ 100}, {MERGE_INVERT, 55}};
  for (const Case& c : cases) {
    ImagePtr dst = Tiled(IMG_GRAY8, 600, 520), src = Tiled(IMG_GRAY8, 600, 520);
    MakeSolid(dst.get(), 200);
    MakeSolid(src.get(), 100);
    const int tiles = dst->tilesAcross * dst->tilesDown;
    ASSERT_EQ(ImgComposite(nullptr, dst.get(), 0, 0, 600, 520, nullptr, src.get(), 0, 0, 600, 520,
                           nullptr, COMP_PLAIN | uint32_t(c.code)),
              1);
    EXPECT_EQ(SolidTiles(dst.get()), tiles) << "code " << c.code;
    EXPECT_EQ(SolidTiles(src.get()), tiles);
    EXPECT_EQ(TileSolidColor(&dst->tileRows[1][2])->comp[0], c.want) << "code " << c.code;
  }

  // Bits: XOR with set bits inverts, ADD (through grey) sets; a rect that covers tiles only in
  // part expands those and merges their pixels.
  ImagePtr bits = Tiled(IMG_BITS1, 1600, 1400), on = Tiled(IMG_BITS1, 1600, 1400);
  MakeSolid(bits.get(), 0);
  MakeSolid(on.get(), 1);
  ASSERT_EQ(ImgComposite(nullptr, bits.get(), 0, 0, 1600, 1400, nullptr, on.get(), 0, 0, 1600,
                         1400, nullptr, COMP_PLAIN | MERGE_XOR),
            1);
  EXPECT_EQ(SolidTiles(bits.get()), bits->tilesAcross * bits->tilesDown);
  EXPECT_NE(TileSolidColor(&bits->tileRows[0][0])->comp[0], 0);
  ASSERT_EQ(ImgComposite(nullptr, bits.get(), 0, 0, 1000, 1400, nullptr, on.get(), 0, 0, 1000,
                         1400, nullptr, COMP_PLAIN | MERGE_SUBTRACT_RAW),
            1);
  EXPECT_EQ(ImgGetBit(bits.get(), 999, 5), 0);
  EXPECT_NE(ImgGetBit(bits.get(), 1000, 5), 0);
  EXPECT_EQ(TileSolidColor(&bits->tileRows[0][0])->comp[0], 0);
}

TEST_F(TilesTest, MaskOntoItselfInvertsAndSolidTilesStaySolid) {
  ImagePtr mask = Tiled(IMG_MASK8, 600, 300);
  MakeSolid(mask.get(), 40);
  // One tile with pixels.
  TileRec* tile = &mask->tileRows[0][1];
  ASSERT_EQ(TileLockForWrite(tile), 1);
  for (int y = 0; y <= tile->rect.top - tile->rect.bottom; ++y) {
    for (int x = 0; x <= tile->rect.x1 - tile->rect.x0; ++x) {
      *TilePixelAddress(mask.get(), tile, x, y) = uint8_t(x);
    }
  }
  TileUnlock(tile);
  const int solid = SolidTiles(mask.get());
  ASSERT_EQ(ImgComposite(nullptr, mask.get(), 0, 0, 600, 300, nullptr, nullptr, 0, 0, 0, 0,
                         nullptr, COMP_PLAIN | MERGE_INVERTED_SOURCE),
            1);
  EXPECT_EQ(SolidTiles(mask.get()), solid);
  EXPECT_EQ(TileSolidColor(&mask->tileRows[0][0])->comp[0], 215);
  EXPECT_EQ(ImgGetByte(mask.get(), tile->rect.x0 + 7, 3), 255 - 7);
}

TEST_F(TilesTest, SolidSourcesAreReadByColour) {
  // A copy to an offset that is not aligned fills from the colours of the solid tiles.
  ImagePtr src = Tiled(IMG_GRAY8, 600, 300), dst = Tiled(IMG_GRAY8, 600, 300);
  MakeSolid(src.get(), 77);
  const int solid = SolidTiles(src.get());
  ASSERT_EQ(ImgComposite(nullptr, dst.get(), 10, 3, 590, 297, nullptr, src.get(), 0, 0, 590, 297,
                         nullptr, COMP_PLAIN),
            1);
  EXPECT_EQ(SolidTiles(src.get()), solid);
  EXPECT_EQ(ImgGetByte(dst.get(), 9, 100), 0);
  EXPECT_EQ(ImgGetByte(dst.get(), 10, 100), 77);
  EXPECT_EQ(ImgGetByte(dst.get(), 599, 299), 77);

  // Converted and stretched: the solid grey into B, G, R at twice the size.
  ImagePtr rgb = Tiled(IMG_RGB24, 300, 100);
  ASSERT_EQ(ImgComposite(nullptr, rgb.get(), 0, 0, 300, 100, nullptr, src.get(), 0, 0, 150, 50,
                         nullptr, COMP_PLAIN),
            1);
  EXPECT_EQ(SolidTiles(src.get()), solid);
  ColorRec c;
  ASSERT_EQ(ImgGetPixel(&c, rgb.get(), 299, 99), 1);
  EXPECT_EQ(c.comp[1], 77);

  // The walker takes a solid mask tile of 255 as one set run, of 0 as nothing.
  ImagePtr mask = Tiled(IMG_MASK8, 600, 200);
  MakeSolid(mask.get(), 255);
  const ColorRec zero = {CLR_GRAY, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  ASSERT_EQ(TileSetSolid(&mask->tileRows[0][1], &zero), 1);
  const Walked seen = WalkMask(mask.get(), {0, 199, 599, 0});
  const int openColumns = 600 - (mask->tileRows[0][1].rect.x1 - mask->tileRows[0][1].rect.x0 + 1);
  EXPECT_EQ(seen.pixels, 200 * openColumns);
  EXPECT_FALSE(seen.rows);
  EXPECT_EQ(SolidTiles(mask.get()), mask->tilesAcross);
}

// A mask filled at one partial level keeps solid tiles, which its coverage runs point at: the
// walker takes the level from each tile's colour, without expanding it.
TEST_F(TilesTest, RunsOverSolidTilesOfAPartialLevelAreReadByColour) {
  ImagePtr mask = Tiled(IMG_MASK8, 600, 300);
  ASSERT_EQ(ImgAllocCoverage(mask.get()), 1);
  ASSERT_EQ(ImgFillLevel(mask.get(), 128), 1);
  const int solid = SolidTiles(mask.get());
  ASSERT_EQ(solid, mask->tilesAcross * mask->tilesDown);
  const RectL rect = {3, 290, 597, 5};
  const Walked seen = WalkMask(mask.get(), rect);
  EXPECT_EQ(seen.pixels, RectWidth(rect) * RectHeight(rect));
  EXPECT_EQ(seen.levels, (std::map<int, int>{{128, seen.pixels}}));
  EXPECT_EQ(SolidTiles(mask.get()), solid);
}

// Every pixel of an image, rows as ImgReadRect lays them out.
std::vector<uint8_t> ReadAll(ImageHeader* image) {
  std::vector<uint8_t> bytes(size_t(ImgRowBytesFor(image->width, image->bitsPerPixel)) *
                             size_t(image->height));
  const ImgReadRequest request = {image, 0, 0, image->width, image->height, bytes.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  return bytes;
}

bool AnyTileLocked(const ImageHeader* image) {
  for (int32_t r = 0; r < image->tilesDown; ++r) {
    for (int32_t c = 0; c < image->tilesAcross; ++c) {
      if (image->tileRows[r][c].lockCount != 0 || TileIsLocked(&image->tileRows[r][c])) {
        return true;
      }
    }
  }
  return false;
}

// A stretch reads the source's tiles a row of tiles at a time: over several rows and columns of
// tiles, one of them solid, it gives the bytes of the same stretch from one strip, and leaves
// no source tile locked.
TEST_F(TilesTest, StretchesOverManyTilesReadEachSourcePixelAndUnlockEveryTile) {
  ImagePtr src = Tiled(IMG_GRAY8, 700, 600);
  FillLocked(src.get(), [](int x, int y) { return uint8_t((x * 7 + y * 3) ^ (x >> 4)); });
  const ColorRec grey = {CLR_GRAY, CLR_KIND_PLAIN, nullptr, {90, 0, 0, 0}};
  ASSERT_EQ(TileSetSolid(&src->tileRows[1][1], &grey), 1);
  ImagePtr strip(ImgCreate(IMG_GRAY8, 700, 600, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  ASSERT_EQ(ImgComposite(nullptr, strip.get(), 0, 0, 700, 600, nullptr, src.get(), 0, 0, 700,
                         600, nullptr, COMP_PLAIN),
            1);
  const struct {
    int32_t width, height, mode;
  } cases[] = {{300, 250, CTX_RESAMPLE_SMOOTH}, {1000, 800, CTX_RESAMPLE_SMOOTH},
               {333, 901, CTX_RESAMPLE_POINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " mode " << c.mode);
    CtxPtr ctx(CtxCreate());
    CtxSetResampleMode(ctx.get(), c.mode);
    const RectL dstMap = {0, c.height - 1, c.width - 1, 0}, srcMap = {0, 599, 699, 0};
    ImagePtr fromTiles = Tiled(IMG_GRAY8, c.width, c.height);
    ImagePtr fromStrip = Tiled(IMG_GRAY8, c.width, c.height);
    ASSERT_EQ(ImgComposite(ctx.get(), fromTiles.get(), 0, 0, c.width, c.height, &dstMap,
                           src.get(), 0, 0, 700, 600, &srcMap, COMP_PLAIN),
              1);
    ASSERT_EQ(ImgComposite(ctx.get(), fromStrip.get(), 0, 0, c.width, c.height, &dstMap,
                           strip.get(), 0, 0, 700, 600, &srcMap, COMP_PLAIN),
              1);
    EXPECT_FALSE(AnyTileLocked(src.get()));
    EXPECT_EQ(ReadAll(fromTiles.get()), ReadAll(fromStrip.get()));
    EXPECT_NE(TileSolidColor(&src->tileRows[1][1]), nullptr);
  }
}

TEST_F(TilesTest, DuplicatesShareTilesAndOwnTheirAttachments) {
  ImagePtr image = Tiled(IMG_GRAY8, 600, 300);
  FillLocked(image.get(), [](int x, int y) { return uint8_t(x ^ y); });
  ImageHeader* mask = Tiled(IMG_MASK8, 600, 300).release();
  FillLocked(mask, [](int, int) { return uint8_t(128); });
  const RectL maskAt = {5, 299, 599, 7};
  ImgSetMask(nullptr, nullptr, image.get(), mask, &maskAt);
  ImgSetTransparency(image.get(), MaskRecCreate(600, 300));

  ImagePtr copy(ImgDuplicate(image.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(TileStorageBytes(copy.get(), 0), 0);  // every tile shared
  ASSERT_NE(copy->mask, nullptr);
  EXPECT_NE(copy->mask, mask);
  EXPECT_TRUE(RectEqual(&copy->maskRect, &maskAt));
  ASSERT_NE(copy->transparency, nullptr);
  EXPECT_NE(copy->transparency, image->transparency);
  EXPECT_TRUE(CovIsSet(copy->transparency->runs, 599, 299));
  // A write to the copy leaves the original as it was.
  FillLocked(copy.get(), [](int, int) { return uint8_t(1); });
  EXPECT_EQ(ImgGetByte(image.get(), 300, 200), (300 ^ 200) & 255);
  EXPECT_EQ(ImgGetByte(copy.get(), 300, 200), 1);
  EXPECT_EQ(ImgGetByte(copy->mask, 10, 10), 128);

  // A strip is copied; a palette the image owns is copied with it.
  ImagePtr small(ImgCreate(IMG_PAL8_STD, 9, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  ASSERT_NE(small, nullptr);
  *Px(small.get(), 8, 1) = 42;
  ImagePtr smallCopy(ImgDuplicate(small.get()));
  ASSERT_NE(smallCopy, nullptr);
  EXPECT_EQ(smallCopy->storage, IMG_STORE_STRIP);
  EXPECT_NE(smallCopy->palette, small->palette);
  EXPECT_EQ(smallCopy->palette->count, small->palette->count);
  EXPECT_EQ(*Px(smallCopy.get(), 8, 1), 42);
  EXPECT_EQ(ImgDuplicate(nullptr), nullptr);
}

// Every byte of the image, row by row from the bottom.
std::vector<uint8_t> AllBytes(const ImageHeader* image) {
  const size_t row = size_t(image->width) * ImgBytesPerPixel(image->type);
  std::vector<uint8_t> out(row * image->height);
  for (int32_t y = 0; y < image->height; ++y) {
    EXPECT_EQ(TileGetRow(out.data() + row * y, 0, y, image->width, image), 1);
  }
  return out;
}

// Pixels of several types shifted by whole pixels within one image, the rects overlapping, in
// every direction, by less and more than a tile, over partial tiles, from solid tiles and under a
// clip rect: the copy in place equals the copy read from a duplicate, and both equal the source
// pixels moved.
TEST_F(TilesTest, ShiftedCopiesOntoThemselvesEqualCopiesFromDuplicates) {
  struct Case {
    int32_t type, dx, dy;
    RectL from;  // the source rect
    bool clip;
  };
  const Case cases[] = {
      {IMG_RGB24, 1, 0, {0, 349, 399, 0}, false},    {IMG_RGB24, -1, 0, {0, 349, 399, 0}, false},
      {IMG_RGB24, 0, 1, {0, 349, 399, 0}, false},    {IMG_RGB24, 0, -1, {0, 349, 399, 0}, false},
      {IMG_RGB24, 3, -2, {5, 340, 390, 7}, false},   {IMG_RGB24, -5, 7, {20, 300, 380, 30}, true},
      {IMG_RGB24, 150, 0, {0, 349, 399, 0}, false},  {IMG_RGB24, -200, 170, {0, 349, 399, 0}, true},
      {IMG_GRAY8, 7, 9, {1, 348, 398, 2}, false},    {IMG_GRAY8, -260, -3, {0, 349, 399, 0}, false},
      {IMG_CMYK32, -2, -130, {9, 349, 399, 0}, true}, {IMG_CMYK32, 129, 1, {0, 349, 399, 0}, false},
      // Most of a tile from its neighbour, the rest from itself.
      {IMG_RGB24, 100, 0, {0, 349, 399, 0}, false},  {IMG_RGB24, 0, -100, {0, 349, 399, 0}, false},
      {IMG_GRAY8, -190, 150, {0, 349, 399, 0}, false},
  };
  const RectL clip = {12, 320, 370, 25};
  for (const Case& c : cases) {
    const int n = ImgBytesPerPixel(c.type);
    ImagePtr inPlace = Tiled(c.type, 400, 350), viaCopy = Tiled(c.type, 400, 350);
    for (ImageHeader* image : {inPlace.get(), viaCopy.get()}) {
      const RectL all = {0, 349, 399, 0};
      TileIter iter;
      for (TileRec* t = TileIterFirst(&iter, image, &all, 0); t; t = TileIterNext(&iter)) {
        for (int32_t y = t->rect.bottom; y <= t->rect.top; ++y) {
          uint8_t* row = TileRowAddress(t, y);
          for (int32_t b = 0; b < RectWidth(t->rect) * n; ++b) {
            row[b] = uint8_t((t->rect.x0 * n + b) * 7 + y * 13);
          }
        }
      }
      ASSERT_EQ(TileIterEnd(&iter), 1);
      const ColorRec level = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {200, 100, 50, 25}};
      ASSERT_EQ(TileSetSolid(&image->tileRows[1][1], &level), 1);
      if (c.clip) ImgSetClipRect(nullptr, image, &clip);
    }
    const std::vector<uint8_t> before = AllBytes(inPlace.get());
    const int32_t w = RectWidth(c.from), h = RectHeight(c.from);
    const int32_t dx = c.from.x0 + c.dx, dy = c.from.bottom + c.dy;
    ASSERT_EQ(ImgComposite(nullptr, inPlace.get(), dx, dy, w, h, nullptr, inPlace.get(),
                           c.from.x0, c.from.bottom, w, h, nullptr, COMP_PLAIN),
              1);
    ImagePtr duplicate(ImgDuplicate(viaCopy.get()));
    ASSERT_NE(duplicate, nullptr);
    ASSERT_EQ(ImgComposite(nullptr, viaCopy.get(), dx, dy, w, h, nullptr, duplicate.get(),
                           c.from.x0, c.from.bottom, w, h, nullptr, COMP_PLAIN),
              1);
    const std::vector<uint8_t> got = AllBytes(inPlace.get());
    EXPECT_EQ(got, AllBytes(viaCopy.get())) << c.type << " by " << c.dx << "," << c.dy;

    // The source pixels moved: the destination rect inside the clip takes the pixel the shift
    // brings there (from anywhere in the image, as a duplicate's clip is the whole image).
    const RectL whole = {0, 349, 399, 0};
    const RectL& within = c.clip ? clip : whole;
    for (int32_t y = 0; y < 350; ++y) {
      for (int32_t x = 0; x < 400; ++x) {
        const bool moved = x >= std::max(dx, within.x0) && x < std::min(dx + w, within.x1 + 1) &&
                           y >= std::max(dy, within.bottom) && y < std::min(dy + h, within.top + 1);
        const size_t from = (size_t(y - (moved ? c.dy : 0)) * 400 + (x - (moved ? c.dx : 0))) * n;
        const size_t at = (size_t(y) * 400 + x) * n;
        for (int k = 0; k < n; ++k) {
          ASSERT_EQ(got[at + k], before[from + k]) << c.type << " by " << c.dx << "," << c.dy
                                                  << " at " << x << "," << y;
        }
      }
    }
  }
}

// Copies larger than the processor's caches, whose whole destination tiles are streamed: every
// pixel the shift brings, in every direction, by less and more than a tile, for each pixel size,
// from another image and within one (where tiles that read themselves are copied as ever), with
// solid source tiles and a destination that shares its tiles with another image.
TEST_F(TilesTest, LargeShiftedCopiesGiveEveryPixelItsSource) {
  struct Case {
    int32_t type, side, dx, dy;
    bool inPlace;
  };
  const Case cases[] = {
      {IMG_RGB24, 1700, 1, 0, false},    {IMG_RGB24, 1700, -7, 5, false},
      {IMG_RGB24, 1700, 150, -151, false}, {IMG_GRAY8, 2900, -1, 300, false},
      {IMG_CMYK32, 1450, 3, -2, false},  {IMG_RGB24, 1700, 290, 0, true},
      {IMG_RGB24, 1700, -1, -1, true},   {IMG_CMYK32, 1450, -130, 260, true},
  };
  for (const Case& c : cases) {
    const int n = ImgBytesPerPixel(c.type);
    ImagePtr src = Tiled(c.type, c.side, c.side);
    ImagePtr dst = c.inPlace ? nullptr : Tiled(c.type, c.side, c.side);
    ImageHeader* from = src.get();
    ImageHeader* to = c.inPlace ? src.get() : dst.get();
    for (ImageHeader* image : {from, to}) {
      const RectL all = {0, c.side - 1, c.side - 1, 0};
      TileIter iter;
      for (TileRec* t = TileIterFirst(&iter, image, &all, 0); t; t = TileIterNext(&iter)) {
        for (int32_t y = t->rect.bottom; y <= t->rect.top; ++y) {
          uint8_t* row = TileRowAddress(t, y);
          for (int32_t b = 0; b < RectWidth(t->rect) * n; ++b) {
            row[b] = uint8_t((t->rect.x0 * n + b) * 7 + y * 13 + (image == to) * 99);
          }
        }
      }
      ASSERT_EQ(TileIterEnd(&iter), 1);
    }
    const ColorRec level = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {200, 100, 50, 25}};
    ASSERT_EQ(TileSetSolid(&from->tileRows[2][3], &level), 1);
    // The destination's tiles, shared with a duplicate, are its own again once written; the
    // duplicate keeps the old pixels.
    ImagePtr old(ImgDuplicate(to));
    ASSERT_NE(old, nullptr);
    const std::vector<uint8_t> before = AllBytes(from), kept = AllBytes(to);
    ASSERT_EQ(ImgComposite(nullptr, to, c.dx, c.dy, c.side, c.side, nullptr, from, 0, 0, c.side,
                           c.side, nullptr, COMP_PLAIN),
              1);
    const std::vector<uint8_t> got = AllBytes(to);
    EXPECT_EQ(AllBytes(old.get()), kept);
    for (int32_t y = 0; y < c.side; ++y) {
      for (int32_t x = 0; x < c.side; ++x) {
        const bool moved = x >= c.dx && x < c.dx + c.side && y >= c.dy && y < c.dy + c.side;
        const std::vector<uint8_t>& origin = moved ? before : kept;
        const size_t at = (size_t(y) * c.side + x) * n;
        const size_t source = moved ? (size_t(y - c.dy) * c.side + (x - c.dx)) * n : at;
        for (int k = 0; k < n; ++k) {
          ASSERT_EQ(got[at + k], origin[source + k]) << c.type << " by " << c.dx << "," << c.dy
                                                    << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
