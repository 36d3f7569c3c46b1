// Closing a document gives its tiles back to the tile cache: after a photo is opened, resampled
// larger, flipped, undone and redone and then closed, the cache holds no more pages of memory
// or swap than before it was opened, and its swap files are gone.
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "platform/user/input.h"
#include "raster/cache/page_store.h"
#include "raster/cache/swap_file.h"
#include "raster/cache/tile_cache.h"
#include "raster/workers.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/accessors.h"

namespace {

// Pages of a store that hold a tile's data.
size_t PagesInUse(const CTilePageStore* store) {
  size_t used = 0;
  for (int pool = 0; pool < TILE_POOLS; ++pool)
    used += store->Pool(pool).pages.size() - store->Pool(pool).freePages.size();
  return used;
}

// Swap files of all pools.
size_t SwapFiles() {
  size_t files = 0;
  for (int pool = 0; pool < TILE_POOLS; ++pool)
    files += g_tileCache->swapStore()->Pool(pool).blocks.size();
  return files;
}

// The queue served and every job of the pool threads ended, the coding of tiles that left
// memory and their reads ahead among them, so that the stores hold what they will go on holding.
void Settle() {
  WaitIdle();
  ImgWorkersDrain();
}

void Keys(const std::vector<UINT>& keys, UINT letter) {
  HeadlessKey(VK_MENU, true);
  HeadlessPress(letter);
  HeadlessKey(VK_MENU, false);
  for (UINT key : keys) HeadlessPress(key);
  WaitIdle();
}

TEST_F(MainRoad, ClosingADocumentGivesItsTilesBack) {
  ASSERT_TRUE(Start());
  ASSERT_NE(g_tileCache, nullptr);
  Settle();  // the bars drawn, with the images they keep
  const size_t memoryBefore = PagesInUse(g_tileCache->memoryStore());
  const size_t swapBefore = PagesInUse(g_tileCache->swapStore());
  const int64_t stripsBefore = g_tileCache->memoryStore()->stripBytes();
  ASSERT_EQ(SwapFiles(), 0u);
  // Strip memory counted against the budget leaves room for 4 blocks more, so that the
  // resampled image's tiles go to swap files.
  CTileMemoryStore* memory = g_tileCache->memoryStore();
  const int64_t held = (memory->allowedBlocks() - memory->BlocksInUse() - 4) * memory->blockBytes();
  ASSERT_GT(held, 0);
  g_tileCache->AddStripBytes(held);

  ASSERT_NE(app_->OpenDocumentFile(WritePhoto(320, 240).c_str()), nullptr);
  CImageDocument* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  // Image, Resample: the width 1600, the height following; Image, Flip; undone and redone.
  Keys({'R', VK_TAB, VK_END, VK_BACK, VK_BACK, VK_BACK, '1', '6', '0', '0', VK_RETURN}, 'I');
  ASSERT_EQ(doc->record->width, 1600);
  Keys({'F'}, 'I');
  CtrlKey('Z');
  CtrlKey('Y');
  EXPECT_GT(PagesInUse(g_tileCache->memoryStore()) + PagesInUse(g_tileCache->swapStore()),
            memoryBefore + swapBefore + 100)
      << "the resampled image's tiles";
  EXPECT_GT(SwapFiles(), 0u);

  // File, Close; No to saving the changes.
  app_->answers.push_back(IDNO);
  Keys({'C'}, 'F');
  ASSERT_EQ(GetActiveDocument(), nullptr);
  Settle();
  EXPECT_EQ(PagesInUse(g_tileCache->memoryStore()), memoryBefore);
  EXPECT_EQ(PagesInUse(g_tileCache->swapStore()), swapBefore);
  EXPECT_EQ(SwapFiles(), 0u);
  g_tileCache->RemoveStripBytes(held);
  EXPECT_EQ(g_tileCache->memoryStore()->stripBytes(), stripsBefore);
}

}  // namespace
