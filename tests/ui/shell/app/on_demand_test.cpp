// A native file far larger than memory opens with its tiles loaded as they are first used:
// reading it into a record for a document reads no tile, a pixel read brings in its tile
// alone, the request goes with the last tile, and opening it in a window reads only the tiles
// the window shows. A copy of such an image keeps its pixels after its document closed. A file
// cut short while it is open is named to the user once, and its document stays open.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "io/import/import_run.h"
#include "raster/cache/page_store.h"
#include "raster/cache/tile_cache.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/transfer.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/app/big_native.h"

namespace {

using namespace big_native;

// A field of the process's status in kB (VmRSS, RssAnon, ...).
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

void ServeQueue() {
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

TEST_F(MainRoad, AFileLargerThanMemoryLoadsOnlyTheTilesItShows) {
  const std::string big = (folder_ / "big.lmn").string();
  int64_t tiles = 0;
  ASSERT_TRUE(WriteBigNative(big, &tiles));
  ASSERT_TRUE(Start(WritePhoto(160, 120)));
  ServeQueue();
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);

  // Read for the document: the image comes with none of its tiles.
  DocRecord* read = ImportFile(doc->record, big.c_str(), IMPORT_PROGRESS_WAIT);
  ASSERT_NE(read, nullptr);
  ImageHeader* image = read->objects->bitmap;
  ASSERT_EQ(image->width, SIDE);
  ASSERT_EQ(image->height, SIDE);
  ASSERT_NE(doc->tileLoad.openRequest, nullptr);
  EXPECT_EQ(doc->tileLoad.pendingTiles, tiles);
  EXPECT_EQ(read->saveFailed, 0) << "the file kept open is not taken for one that cannot be written";
  // Pixels read where they lie, each bringing in its own tile.
  struct Probe {
    int32_t x, y;
  } probes[] = {{0, 0}, {SIDE - 1, SIDE - 1}, {5000, 7001}, {143, 151}};
  for (const Probe& p : probes) {
    uint8_t pixel[4] = {};
    const ImgReadRequest one = {image, p.x, p.y, 1, 1, pixel};
    ASSERT_EQ(ImgReadRect(&one), 1);
    EXPECT_EQ(pixel[0], uint8_t(p.x % image->tileWidth)) << p.x << "," << p.y;
    EXPECT_EQ(pixel[1], uint8_t(p.y % image->tileHeight)) << p.x << "," << p.y;
    EXPECT_EQ(pixel[2], TileBlue(p.x / image->tileWidth, p.y / image->tileHeight)) << p.x << "," << p.y;
  }
  EXPECT_EQ(doc->tileLoad.pendingTiles, tiles - 4);
  DocFree(&read);
  DocTileLoadFree(&doc->tileLoad);
  EXPECT_EQ(doc->tileLoad.openRequest, nullptr);

  // Once the last tile came in the request goes, and the image stays whole.
  const std::string small = (folder_ / "small.lmn").string();
  constexpr int32_t SMALL = 300;
  int64_t smallTiles = 0;
  ASSERT_TRUE(WriteBigNative(small, &smallTiles, SMALL));
  read = ImportFile(doc->record, small.c_str(), IMPORT_PROGRESS_WAIT);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(doc->tileLoad.pendingTiles, smallTiles);
  std::vector<uint8_t> rows(size_t(ImgRowBytesFor(SMALL, 24)) * SMALL);
  const ImgReadRequest all = {read->objects->bitmap, 0, 0, SMALL, SMALL, rows.data()};
  ASSERT_EQ(ImgReadRect(&all), 1);
  EXPECT_EQ(doc->tileLoad.pendingTiles, 0);
  EXPECT_EQ(doc->tileLoad.openRequest, nullptr);
  EXPECT_EQ(doc->tileLoad.tileCodec, nullptr);
  ASSERT_EQ(ImgReadRect(&all), 1);
  DocFree(&read);

  // Opened in a window of its own at 100 %: the shown tiles come in. The process stays under
  // the tile cache's budget and 64 MB, and its own memory grows by far less than the image's
  // 432 MB (the pages of the file it maps are the system's, shared and given back at need).
  const long anonBefore = StatusKb("RssAnon");
  auto* opened = static_cast<CImageDocument*>(app_->OpenDocumentFile(big.c_str()));
  ASSERT_NE(opened, nullptr);
  ServeQueue();
  if (CWnd* main = app_->m_pMainWnd) main->UpdateWindow();
  ServeQueue();
  const long rss = StatusKb("VmRSS"), anon = StatusKb("RssAnon");
  ASSERT_NE(opened->tileLoad.openRequest, nullptr);
  const int64_t loaded = tiles - opened->tileLoad.pendingTiles;
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, 200) << "of " << tiles;
  EXPECT_LT(rss, g_tileCache->memoryStore()->budgetBytes() / 1024 + 64 * 1024);
  EXPECT_LT(anon - anonBefore, 64 * 1024) << anonBefore << " kB before, " << anon << " kB after";
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// A copy of an image whose tiles are still loading shares them; closing the document, whose
// request they are read through, first brings them in, so the copy stays whole.
TEST_F(MainRoad, ACopyOfAnImageStillLoadingKeepsItsPixelsAfterItsDocumentCloses) {
  const std::string path = (folder_ / "part.lmn").string();
  constexpr int32_t PART = 3000;
  int64_t tiles = 0;
  ASSERT_TRUE(WriteBigNative(path, &tiles, PART));
  ASSERT_TRUE(Start(WritePhoto(160, 120)));
  ServeQueue();
  auto* opened = static_cast<CImageDocument*>(app_->OpenDocumentFile(path.c_str()));
  ASSERT_NE(opened, nullptr);
  ServeQueue();
  ASSERT_GT(opened->tileLoad.pendingTiles, 0) << "the window shows only part of the image";
  ImageHeader* copy = ImgDuplicate(opened->record->objects->bitmap);
  ASSERT_NE(copy, nullptr);
  opened->OnCloseDocument();
  ServeQueue();
  for (int32_t row = 0; row < copy->tilesDown; ++row)
    for (int32_t column = 0; column < copy->tilesAcross; ++column) {
      const int32_t x = column * copy->tileWidth + 3, y = row * copy->tileHeight + 5;
      uint8_t pixel[4] = {};
      const ImgReadRequest one = {copy, x, y, 1, 1, pixel};
      ASSERT_EQ(ImgReadRect(&one), 1) << x << "," << y;
      EXPECT_EQ(pixel[0], 3);
      EXPECT_EQ(pixel[1], 5);
      EXPECT_EQ(pixel[2], TileBlue(column, row)) << "tile " << column << "," << row;
    }
  ImgFree(copy);
}

// Another program cuts the file short while its document is open: the tiles past the cut fail
// to load, the user is told once, naming the file, and the document stays open with its image.
TEST_F(MainRoad, AFileCutShortWhileItsTilesLoadIsNamedOnceAndItsDocumentStays) {
  const std::string path = (folder_ / "cut.lmn").string();
  int64_t tiles = 0;
  ASSERT_TRUE(WriteBigNative(path, &tiles, 3000));
  ASSERT_TRUE(Start(WritePhoto(160, 120)));
  ServeQueue();
  auto* opened = static_cast<CImageDocument*>(app_->OpenDocumentFile(path.c_str()));
  ASSERT_NE(opened, nullptr);
  ServeQueue();
  ASSERT_GT(opened->tileLoad.pendingTiles, 0);
  g_boxes.clear();
  ASSERT_EQ(truncate(path.c_str(), 4096), 0);

  // The right-hand corners lie outside the window, past the cut.
  ImageHeader* image = opened->record->objects->bitmap;
  for (int32_t y : {0, image->height - 1}) {
    uint8_t pixel[4] = {};
    const ImgReadRequest one = {image, image->width - 1, y, 1, 1, pixel};
    EXPECT_EQ(ImgReadRect(&one), 0) << y;
  }
  ServeQueue();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find(path), std::string::npos) << g_boxes[0];
  uint8_t pixel[4] = {};
  const ImgReadRequest again = {image, image->width - 1, 0, 1, 1, pixel};
  EXPECT_EQ(ImgReadRect(&again), 0);
  ServeQueue();
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(app_->GetActiveDocument(), opened);
}

}  // namespace
