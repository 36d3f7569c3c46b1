// Tiles readied for a write: in bulk, a shared tile's copy holds its old bytes and parts from the
// image it shared with, each side's writes leaving the other's bytes alone; locked tiles and
// tiles outside the rect stay shared; a new tile's page reads as zero, never as old pixels; for
// a run that writes every pixel, the new whole tiles inside the rect listed with only the bytes
// past their pixels zeroed, and zeroed whole again; and an image's tiles renewed once they went
// into another.
#include "raster/cache/write_ready.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cache_fixture.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/workers.h"

namespace {

constexpr int32_t kPage = 65536;

TileRec* TileOf(ImageHeader* image, int column, int row) { return &image->tileRows[row][column]; }

bool Write(TileRec* tile, uint8_t seed) {
  if (!TileLockForWrite(tile)) return false;
  for (int32_t i = 0; i < kPage; ++i) tile->data[i] = uint8_t(i * 7 + seed);
  return TileUnlock(tile) == 1;
}

bool Holds(TileRec* tile, uint8_t seed) {
  if (!TileLockForRead(tile)) return false;
  bool same = true;
  for (int32_t i = 0; i < kPage && same; ++i) same = tile->data[i] == uint8_t(i * 7 + seed);
  TileUnlock(tile);
  return same;
}

// An RGB image of three 144 x 151 tiles and a part across, two and a part down, made after a
// grey image wrote 16 pages and gave them back: its new tiles get pages holding old bytes.
ImageHeader* RgbOverWrittenPages() {
  ImageHeader* old = ImgCreate(IMG_GRAY8, 256, 256 * 16, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (old == nullptr) return nullptr;
  bool written = true;
  for (int r = 0; r < 16 && written; ++r) written = Write(TileOf(old, 0, r), uint8_t(r + 1));
  ImgFree(old);
  if (!written) return nullptr;
  return ImgCreate(IMG_RGB24, 3 * 144 + 40, 2 * 151 + 30, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
}

class WriteReady : public CacheTest {
 protected:
  void TearDown() override {
    ImgWorkersSetCount(0);
    CacheTest::TearDown();
  }
};

TEST_F(WriteReady, SharedTilesInTheRectGetCopiesAndEachSideKeepsItsBytes) {
  ASSERT_TRUE(Start(16 * kOneBlock));
  ImgWorkersSetCount(4);
  // Three by three grey tiles of 256 x 256.
  ImageHeader* kept = ImgCreate(IMG_GRAY8, 768, 768, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(kept, nullptr);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) ASSERT_TRUE(Write(TileOf(kept, c, r), uint8_t(10 + 3 * r + c)));
  }
  ImageHeader* written = ImgCloneHeader(kept);
  ASSERT_TRUE(ImgCopyStorage(written, kept));
  TileRec* locked = TileOf(written, 1, 1);
  ASSERT_TRUE(TileLockForRead(locked));
  // Columns 0 and 1 of every row.
  ImgReadyTilesForWrite(written, {0, 767, 300, 0});
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const bool copied = c < 2 && !(r == 1 && c == 1);
      TileRec* tile = TileOf(written, c, r);
      EXPECT_EQ(tile->entry != TileOf(kept, c, r)->entry, copied) << r << " " << c;
      EXPECT_TRUE(Holds(tile, uint8_t(10 + 3 * r + c))) << r << " " << c;
    }
  }
  TileUnlock(locked);
  EXPECT_EQ(TileStorageBytes(written, 0), 5 * kPage);
  // A write into a readied tile leaves the kept image's bytes, and the kept image's writes the
  // readied ones.
  ASSERT_TRUE(Write(TileOf(written, 0, 2), 99));
  ASSERT_TRUE(Write(TileOf(kept, 1, 0), 77));
  EXPECT_TRUE(Holds(TileOf(kept, 0, 2), 16));
  EXPECT_TRUE(Holds(TileOf(written, 1, 0), 11));
  EXPECT_TRUE(Holds(TileOf(written, 0, 2), 99));
  ImgFree(kept);
  EXPECT_TRUE(Holds(TileOf(written, 2, 2), 18)) << "what stayed shared outlives the other image";
  ImgFree(written);
}

TEST_F(WriteReady, NewTilesGetZeroedPagesAlsoWherePagesHeldOldPixels) {
  ASSERT_TRUE(Start(4 * kOneBlock));
  ImgWorkersSetCount(4);
  ImageHeader* old = ImgCreate(IMG_GRAY8, 256, 256 * 40, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(old, nullptr);
  for (int r = 0; r < 40; ++r) ASSERT_TRUE(Write(TileOf(old, 0, r), uint8_t(r + 1)));
  ImgFree(old);
  ImageHeader* fresh =
      ImgCreate(IMG_GRAY8, 256, 256 * 40, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(fresh, nullptr);
  ImgReadyTilesForWrite(fresh, {0, 256 * 40 - 1, 255, 0});
  EXPECT_GT(TileStorageBytes(fresh, 0), 0);
  const std::vector<uint8_t> zero(kPage, 0);
  for (int r = 0; r < 40; ++r) {
    TileRec* tile = TileOf(fresh, 0, r);
    ASSERT_TRUE(TileLockForRead(tile));
    EXPECT_EQ(std::memcmp(tile->data, zero.data(), kPage), 0) << r;
    TileUnlock(tile);
  }
  ImgFree(fresh);
}

// RGB tiles of 144 x 151 leave 304 bytes of their page past the pixels. Over an image of
// three tiles and a part across, two tiles and a part down, a rect that cuts the third column:
// only the four new whole tiles inside it are listed, at one thread as at four, the bytes past
// their pixels zero; the others get zeroed pages; ImgZeroTiles zeroes the listed ones whole.
TEST_F(WriteReady, ARunThatWritesEveryPixelGetsItsWholeNewTilesListedUnzeroed) {
  ASSERT_TRUE(Start(16 * kOneBlock));
  const int32_t pixels = 151 * 432;
  const std::vector<uint8_t> zero(kPage, 0);
  for (int32_t threads : {1, 4}) {
    ImgWorkersSetCount(threads);
    ImageHeader* image = RgbOverWrittenPages();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->tilesAcross, 4);
    std::vector<TileRec*> unset;
    ImgReadyTilesForWrite(image, {0, 2 * 151 + 29, 2 * 144 + 100, 0}, &unset);
    std::vector<TileRec*> whole;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) whole.push_back(TileOf(image, c, r));
    EXPECT_EQ(unset, whole) << threads;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) {
        TileRec* tile = TileOf(image, c, r);
        const bool listed = r < 2 && c < 2;
        ASSERT_TRUE(TileLockForRead(tile));
        const int32_t from = listed ? pixels : 0;
        EXPECT_EQ(std::memcmp(tile->data + from, zero.data(), size_t(kPage - from)), 0)
            << threads << ": " << r << " " << c;
        TileUnlock(tile);
      }
    }
    for (TileRec* tile : unset) {
      ASSERT_TRUE(TileLockForWrite(tile));
      std::memset(tile->data, 0xA5, size_t(pixels));
      TileUnlock(tile);
    }
    ASSERT_EQ(ImgZeroTiles(unset), 1);
    for (TileRec* tile : unset) {
      ASSERT_TRUE(TileLockForRead(tile));
      EXPECT_EQ(std::memcmp(tile->data, zero.data(), kPage), 0);
      TileUnlock(tile);
    }
    ImgFree(image);
  }
}

// With the jobs zeroing their own tiles, over the same image and rect: every new tile the
// rect meets is listed in both lists with its page's old bytes left (the whole ones only, at
// one thread), and ImgZeroUnwritten zeroes all but the pixels of a whole tile inside the rect
// and the whole page of a tile the rect cuts; a tile outside the rect reads zero as ever.
TEST_F(WriteReady, TheJobsZeroWhatTheRunDoesNotWriteOfTheTilesListedForThem) {
  ASSERT_TRUE(Start(16 * kOneBlock));
  const int32_t pixels = 151 * 432;
  const std::vector<uint8_t> zero(kPage, 0);
  const RectL rect = {0, 2 * 151 + 29, 2 * 144 + 100, 0};
  for (int32_t threads : {1, 4}) {
    ImgWorkersSetCount(threads);
    ImageHeader* image = RgbOverWrittenPages();
    ASSERT_NE(image, nullptr);
    std::vector<TileRec*> unset, unzeroed, met;
    ImgReadyTilesForWrite(image, rect, &unset, &unzeroed);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        if (threads > 1 || (r < 2 && c < 2)) met.push_back(TileOf(image, c, r));
    EXPECT_EQ(unzeroed, met) << threads;
    EXPECT_EQ(unset, met) << threads;
    bool someOld = false;
    for (TileRec* tile : unzeroed) {
      ASSERT_TRUE(TileLockForWrite(tile));
      someOld = someOld || std::memcmp(tile->data, zero.data(), kPage) != 0;
      ImgZeroUnwritten(tile, rect, image->bitsPerPixel);
      TileUnlock(tile);
    }
    EXPECT_TRUE(someOld) << "the pages came back with old bytes";
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) {
        TileRec* tile = TileOf(image, c, r);
        ASSERT_TRUE(TileLockForRead(tile));
        const int32_t from = r < 2 && c < 2 ? pixels : 0;
        EXPECT_EQ(std::memcmp(tile->data + from, zero.data(), size_t(kPage - from)), 0)
            << threads << ": " << r << " " << c;
        TileUnlock(tile);
      }
    }
    ImgFree(image);
  }
}

// The renewal of an image whose tiles went into another: that image keeps the bytes, the
// renewed tiles read as zero and their writes copy nothing; a locked tile keeps its entry.
TEST_F(WriteReady, RenewedTilesReadAsZeroAndTheImageTheyWentIntoKeepsThem) {
  ASSERT_TRUE(Start(16 * kOneBlock));
  ImageHeader* result = ImgCreate(IMG_GRAY8, 512, 512, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(result, nullptr);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) ASSERT_TRUE(Write(TileOf(result, c, r), uint8_t(40 + 2 * r + c)));
  }
  ImageHeader* document = ImgCloneHeader(result);
  ASSERT_TRUE(ImgCopyStorage(document, result));
  TileRec* locked = TileOf(result, 1, 1);
  TileEntry* lockedEntry = locked->entry;
  ASSERT_TRUE(TileLockForRead(locked));
  ASSERT_EQ(ImgRenewTiles(result), 1);
  EXPECT_EQ(locked->entry, lockedEntry);
  TileUnlock(locked);
  const std::vector<uint8_t> zero(kPage, 0);
  TileRec* renewed = TileOf(result, 0, 1);
  ASSERT_TRUE(TileLockForRead(renewed));
  EXPECT_EQ(std::memcmp(renewed->data, zero.data(), kPage), 0);
  TileUnlock(renewed);
  ASSERT_TRUE(Write(TileOf(result, 0, 0), 3));
  EXPECT_EQ(TileStorageBytes(document, 0), 3 * kPage) << "only the locked tile stays shared";
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) EXPECT_TRUE(Holds(TileOf(document, c, r), uint8_t(40 + 2 * r + c)));
  }
  ImgFree(result);
  ImgFree(document);
}

}  // namespace
