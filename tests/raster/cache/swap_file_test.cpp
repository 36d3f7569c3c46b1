// Swap store: coded pages in the smallest pool that holds them, raw pages, one-colour pages,
// folder choice by free space, write failures, compaction and the files it leaves.
#include "raster/cache/swap_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <random>
#include <vector>

#include "cache_fixture.h"
#include "platform/kernel/files.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_entry.h"
#include "raster/image.h"

namespace {

constexpr int32_t kPage = 65536;

// A grey page of 256 rows whose combined-mode residuals are 16 for the first `busy` bytes and 0
// after them; more busy bytes code longer.
std::vector<uint8_t> ResidualPage(int32_t busy) {
  std::vector<uint8_t> page(kPage, 0);
  for (int32_t i = 0; i < busy; ++i) page[i] = 16;
  TilePredict(page.data(), 256, IMG_GRAY8, kPage, TILE_PREDICT_COMBINED);
  return page;
}

int32_t CodedLength(const std::vector<uint8_t>& page) {
  std::vector<uint8_t> residuals = page;
  int16_t mode = TILE_PREDICT_COMBINED;
  if (TileCompress(residuals.data(), 256, IMG_GRAY8, kPage, &mode) != TILE_CODE_RESIDUALS) return -1;
  std::vector<uint8_t> out(2 * kPage);
  return TileDeltaPack(out.data(), 2 * kPage, residuals.data(), kPage);
}

// The page that codes to exactly `coded` bytes (the busy count grows the coded length by at
// most one byte a step).
std::vector<uint8_t> PageCodingTo(int32_t coded) {
  int32_t lo = 0, hi = kPage;
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (CodedLength(ResidualPage(mid)) < coded) lo = mid + 1; else hi = mid;
  }
  std::vector<uint8_t> page = ResidualPage(lo);
  EXPECT_EQ(CodedLength(page), coded);
  return page;
}

std::vector<uint8_t> NoisePage(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> page(kPage);
  for (auto& b : page) b = static_cast<uint8_t>(rng());
  return page;
}

class SwapStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<CTileSwapStore> Make(int compress) {
    auto store = std::make_unique<CTileSwapStore>(kPage, compress, folder1_.c_str(),
                                                  folder2_.c_str());
    EXPECT_EQ(store->Open(), 1);
    return store;
  }
  void TearDown() override {
    FileClearFreeSpace();
    FileSetWriteLimit(-1);
  }

  ScratchFolder scratch_;
  std::string folder1_ = scratch_.Sub("one");
  std::string folder2_ = scratch_.Sub("two");
};

struct PoolCase {
  int32_t coded;
  int pool;
};

TEST_F(SwapStoreTest, CodedPagesTakeTheSmallestPoolLargerThanTheirForm) {
  auto store = Make(1);
  const PoolCase cases[] = {
      {2616, 8},   // 2,621 > 2,616 + 4
      {2617, 7},   // 2,621 is not above 2,621
      {50407, 1},  // 50,412 > 50,411
      {50408, 0},  // raw
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> pixels = PageCodingTo(c.coded);
    const std::vector<uint8_t> before = pixels;
    int solid = -1;
    TilePage* page = store->WritePage(nullptr, pixels.data(), 256, IMG_GRAY8, &solid);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(solid, 0);
    EXPECT_EQ(page->pool, c.pool) << c.coded;
    EXPECT_EQ(page->size, c.pool ? c.coded : kPage);
    EXPECT_EQ(pixels, before) << "the pixels are left as they were";
    std::vector<uint8_t> back(kPage);
    ASSERT_EQ(store->ReadPage(page, back.data(), 256, IMG_GRAY8), 1);
    EXPECT_EQ(back, before);
    // The stored form carries the header only for coded pools.
    std::vector<uint8_t> form(kPage);
    int32_t length = 0;
    ASSERT_EQ(store->EncodePage(page, form.data(), &length), 1);
    EXPECT_EQ(length, c.pool ? c.coded + 4 : kPage);
  }
}

TEST_F(SwapStoreTest, OneColourPagesAndCompressionOff) {
  std::vector<uint8_t> flat(kPage, 77);
  {
    auto store = Make(1);
    int solid = 0;
    EXPECT_EQ(store->WritePage(nullptr, flat.data(), 256, IMG_GRAY8, &solid), nullptr);
    EXPECT_EQ(solid, 1);
    EXPECT_EQ(flat, std::vector<uint8_t>(kPage, 77));
    EXPECT_EQ(CountFiles(folder1_), 0) << "nothing is written for one colour";
  }
  auto store = Make(0);
  for (const auto& pixels : {flat, PageCodingTo(2616)}) {
    int solid = 1;
    std::vector<uint8_t> copy = pixels;
    TilePage* page = store->WritePage(nullptr, copy.data(), 256, IMG_GRAY8, &solid);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(solid, 0);
    EXPECT_EQ(page->pool, 0);
    std::vector<uint8_t> back(kPage);
    ASSERT_EQ(store->ReadPage(page, back.data(), 256, IMG_GRAY8), 1);
    EXPECT_EQ(back, pixels);
  }
}

TEST_F(SwapStoreTest, FilesGoToTheFirstFolderWithRoomAndAreDeletedOnClose) {
  auto store = Make(0);
  std::vector<uint8_t> pixels = NoisePage(1);
  int solid;
  // Folder 1's disk has no more than 2,000,000 bytes free: the file goes to folder 2.
  FileSetFreeSpace(folder1_.c_str(), 2000000);
  ASSERT_NE(store->WritePage(nullptr, pixels.data(), 256, IMG_GRAY8, &solid), nullptr);
  EXPECT_EQ(CountFiles(folder1_), 0);
  EXPECT_EQ(CountFiles(folder2_), 1);
  // The file's disk fills: the next page starts a new file, and with no folder left it fails.
  FileSetFreeSpace(folder2_.c_str(), 100000);
  EXPECT_EQ(store->WritePage(nullptr, pixels.data(), 256, IMG_GRAY8, &solid), nullptr);
  FileSetFreeSpace(folder1_.c_str(), 3000000);
  ASSERT_NE(store->WritePage(nullptr, pixels.data(), 256, IMG_GRAY8, &solid), nullptr);
  EXPECT_EQ(CountFiles(folder1_), 1);
  store->Close();
  EXPECT_EQ(CountFiles(folder1_) + CountFiles(folder2_), 0);
}

TEST_F(SwapStoreTest, AFailedWriteGivesThePageBack) {
  auto store = Make(0);
  std::vector<uint8_t> pixels = NoisePage(2);
  int solid;
  TilePage* first = store->WritePage(nullptr, pixels.data(), 256, IMG_GRAY8, &solid);
  ASSERT_NE(first, nullptr);
  FileSetWriteLimit(1000);  // the disk fills within the next page
  EXPECT_EQ(store->WritePage(nullptr, pixels.data(), 256, IMG_GRAY8, &solid), nullptr);
  EXPECT_EQ(store->Pool(0).pages.size(), 1u) << "the carved page was taken back";
  EXPECT_EQ(store->WritePage(first, pixels.data(), 256, IMG_GRAY8, &solid), nullptr);
  EXPECT_EQ(store->Pool(0).freePages.count(first), 1u) << "a reused page is freed";
  FileSetWriteLimit(-1);
  bool carved = true;
  EXPECT_EQ(store->AllocPage(0, &carved), first);
  EXPECT_FALSE(carved);
}

TEST_F(SwapStoreTest, CompactionMovesPagesForwardAndCutsTheFile) {
  auto store = Make(0);
  TileEntry owners[4] = {};
  std::vector<std::vector<uint8_t>> data;
  TilePage* pages[4];
  for (int i = 0; i < 4; ++i) {
    data.push_back(NoisePage(10 + i));
    int solid;
    std::vector<uint8_t> copy = data[i];
    pages[i] = store->WritePage(nullptr, copy.data(), 256, IMG_GRAY8, &solid);
    ASSERT_NE(pages[i], nullptr);
    pages[i]->owner = &owners[i];
    owners[i].swapPage = pages[i];
  }
  ASSERT_EQ(pages[3]->offset, 3 * kPage);
  // Freeing the first page and allocating again reuses it before any page behind it.
  store->FreePage(pages[0]);
  EXPECT_EQ(store->AllocPage(0), pages[0]);
  store->FreePage(pages[0]);
  store->FreePage(pages[3]);
  owners[0].swapPage = owners[3].swapPage = nullptr;

  EXPECT_EQ(store->Compact(1, 0, 0), 1);
  ASSERT_EQ(store->Pool(0).pages.size(), 2u);
  EXPECT_EQ(owners[2].swapPage, pages[0]) << "the last page moved into the first free one";
  std::vector<uint8_t> back(kPage);
  ASSERT_EQ(store->ReadPage(owners[2].swapPage, back.data(), 256, IMG_GRAY8), 1);
  EXPECT_EQ(back, data[2]);
  ASSERT_EQ(store->ReadPage(owners[1].swapPage, back.data(), 256, IMG_GRAY8), 1);
  EXPECT_EQ(back, data[1]);
  // The file ends after its last page in use, and the next page is carved right behind it.
  const auto* file = static_cast<const TileSwapFile*>(store->Pool(0).blocks[0]);
  struct stat st;
  ASSERT_EQ(stat(file->path, &st), 0);
  EXPECT_EQ(st.st_size, 2 * kPage);
  TilePage* next = store->AllocPage(0);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->offset, 2 * kPage);
}

// With no page in use, compaction gives back every file of the pool; the next page starts a
// new one.
TEST_F(SwapStoreTest, CompactionOfAPoolWithNoPageInUseDeletesItsFiles) {
  auto store = Make(0);
  std::vector<uint8_t> pixels = NoisePage(20);
  TilePage* pages[2];
  for (TilePage*& page : pages) {
    int solid;
    std::vector<uint8_t> copy = pixels;
    page = store->WritePage(nullptr, copy.data(), 256, IMG_GRAY8, &solid);
    ASSERT_NE(page, nullptr);
  }
  ASSERT_EQ(CountFiles(folder1_), 1);
  for (TilePage* page : pages) store->FreePage(page);
  EXPECT_EQ(store->Compact(1, 0, 0), 1);
  EXPECT_EQ(CountFiles(folder1_), 0);
  EXPECT_TRUE(store->Pool(0).pages.empty());
  EXPECT_TRUE(store->Pool(0).blocks.empty());
  int solid;
  TilePage* next = store->WritePage(nullptr, pixels.data(), 256, IMG_GRAY8, &solid);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->offset, 0);
  std::vector<uint8_t> back(kPage);
  ASSERT_EQ(store->ReadPage(next, back.data(), 256, IMG_GRAY8), 1);
  EXPECT_EQ(back, pixels);
  EXPECT_EQ(CountFiles(folder1_), 1);
}

}  // namespace
