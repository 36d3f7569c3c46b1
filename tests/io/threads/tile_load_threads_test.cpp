// A file's tiles loaded on demand while the engines' pool threads read the image at once: each
// tile comes in once, through the document's one open request, with the pixels the file holds
// for it, and the request goes with the last tile, on whichever thread loaded it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "io/import/import_run.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_cache.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"
#include "raster/workers.h"
#include "tests/io/formats/format_harness.h"
#include "tests/io/io_fixture.h"
#include "tests/ui/shell/app/big_native.h"
#include "ui/shell/tile_loader.h"

namespace {

using namespace big_native;

DocTileLoad g_load = {};
std::atomic<int> g_loads{0};

DocTileLoad* TileLoadOf(CImageDocument*) { return &g_load; }

int CountedLoader(uint8_t* page, int32_t x, int32_t y, int* raw, void* source) {
  g_loads.fetch_add(1, std::memory_order_relaxed);
  return TileLoaderCallback(page, x, y, raw, source);
}

struct Reading {
  ImageHeader* image;
  int32_t tilesAcross;
  std::atomic<int> wrong{0};
};

// Job i reads tile i % tiles (so two jobs race for every tile) row by row and checks its pixels.
int ReadTile(int32_t index, int32_t, void* data) {
  auto* r = static_cast<Reading*>(data);
  const ImageHeader* image = r->image;
  const int32_t tiles = image->tilesAcross * image->tilesDown;
  const int32_t column = (index % tiles) % r->tilesAcross, row = (index % tiles) / r->tilesAcross;
  const int32_t tw = image->tileWidth, th = image->tileHeight;
  const int32_t x0 = column * tw, y0 = row * th;
  const int32_t w = std::min(tw, image->width - x0), h = std::min(th, image->height - y0);
  std::vector<uint8_t> pixels(size_t(w) * 3 + 4);
  for (int32_t k = 0; k < h; ++k) {
    const ImgReadRequest one = {r->image, x0, y0 + k, w, 1, pixels.data()};
    if (!ImgReadRect(&one)) return 1;
    for (int32_t i = 0; i < w; ++i) {
      const uint8_t* p = pixels.data() + 3 * i;
      if (p[0] != uint8_t(i) || p[1] != uint8_t(k) || p[2] != TileBlue(column, row))
        r->wrong.fetch_add(1, std::memory_order_relaxed);
    }
  }
  return 0;
}

// A large native file written and opened with its tiles to load on demand, on the workers given.
class TilesOnDemand : public ::testing::Test {
 protected:
  void Open(const std::string& name, int workers) {
    const std::string folder = IoScratchFolder() + "swap/";
    ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);
    ASSERT_TRUE(ImgEngineStart());
    ASSERT_TRUE(TileCacheStart(60, 0, TILE_MAX_BYTES, 20, 0, folder.c_str(), folder.c_str(), CountedLoader));
    ImgWorkersSetCount(workers);
    ASSERT_TRUE(StartShippedLayer());
    g_load = {};
    hooks_.tileLoad = TileLoadOf;
    before_ = DocSetHooks(&hooks_);
    hooked_ = true;
    path_ = IoScratchFolder() + name;
    ASSERT_TRUE(WriteBigNative(path_, &tiles_, SIDE_READ));
    // The document the file is read for: only its on-demand state is asked for.
    owner_ = DocFromBitmap(ImgCreate(IMG_RGB24, 1, 1, 2834646, 2834646, 1, nullptr, nullptr));
    ASSERT_NE(owner_, nullptr);
    owner_->document = reinterpret_cast<CImageDocument*>(document_);
    read_ = ImportFile(owner_, path_.c_str(), IMPORT_PROGRESS_WAIT);
    ASSERT_NE(read_, nullptr);
    image_ = read_->objects->bitmap;
    ASSERT_TRUE(ImgIsTiled(image_));
  }
  void TearDown() override {
    DocFree(&read_);
    // As a document's close: a file whose tiles did not all come in is let go now.
    DocTileLoadFree(&g_load);
    if (owner_) owner_->document = nullptr;
    DocFree(&owner_);
    if (hooked_) DocSetHooks(before_);
    TileCacheStop();
    ImgEngineStop();
  }

  static constexpr int32_t SIDE_READ = 1000;
  DocHooks hooks_ = {};
  const DocHooks* before_ = nullptr;
  bool hooked_ = false;
  alignas(16) char document_[64] = {};
  std::string path_;
  int64_t tiles_ = 0;
  DocRecord* owner_ = nullptr;
  DocRecord* read_ = nullptr;
  ImageHeader* image_ = nullptr;
};

TEST_F(TilesOnDemand, PoolThreadsLoadEachTileOnceAndTheRequestGoesWithTheLast) {
  ASSERT_NO_FATAL_FAILURE(Open("tiles.lmn", 8));
  ImageHeader* image = image_;
  const int64_t tiles = tiles_;
  ASSERT_EQ(int64_t{image->tilesAcross} * image->tilesDown, tiles);
  ASSERT_NE(g_load.openRequest, nullptr);
  EXPECT_EQ(g_load.pendingTiles, tiles);
  EXPECT_EQ(g_loads.load(), 0);

  Reading reading{image, image->tilesAcross};
  EXPECT_EQ(ImgWorkersRun(int32_t(2 * tiles), ReadTile, &reading), 0);
  EXPECT_EQ(reading.wrong.load(), 0);
  EXPECT_EQ(g_loads.load(), tiles);
  EXPECT_EQ(g_load.pendingTiles, 0);
  EXPECT_EQ(g_load.openRequest, nullptr);
  EXPECT_EQ(g_load.tileCodec, nullptr);
}

// Another program cuts the file short while its tiles are still to load: the tiles past the
// cut fail to load, and nothing reads past the end of the file's mapping (which would fault).
// The user is told once for the document, with the file's name, however many tiles fail, and
// the tiles that came in before the cut stay readable.
TEST_F(TilesOnDemand, AFileCutShortAfterTheOpenFailsItsTilesWithoutAFault) {
  ASSERT_NO_FATAL_FAILURE(Open("cut.lmn", 1));
  ImageHeader* image = image_;
  const int64_t tiles = tiles_;
  const std::string& path = path_;
  ASSERT_NE(g_load.openRequest, nullptr);
  std::vector<uint8_t> pixels(size_t(image->tileWidth) * 3 + 4);
  const ImgReadRequest first = {image, 0, 0, image->tileWidth, 1, pixels.data()};
  ASSERT_TRUE(ImgReadRect(&first));
  ASSERT_TRUE(TileLoaderTakeFailures().empty());
  ASSERT_EQ(truncate(path.c_str(), 4096), 0);

  // The last tiles of the top row lie far past the cut.
  const int32_t y0 = (image->tilesDown - 1) * image->tileHeight;
  for (int32_t column : {image->tilesAcross - 1, image->tilesAcross - 2}) {
    const int32_t x0 = column * image->tileWidth;
    const ImgReadRequest one = {image, x0, y0, std::min(image->tileWidth, image->width - x0), 1, pixels.data()};
    EXPECT_FALSE(ImgReadRect(&one));
  }
  EXPECT_EQ(g_load.pendingTiles, tiles - 1);  // no tile came in from the cut file
  EXPECT_NE(g_load.openRequest, nullptr);
  const std::vector<std::string> told = TileLoaderTakeFailures();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
  EXPECT_TRUE(TileLoaderTakeFailures().empty());

  pixels.assign(pixels.size(), 0xEE);
  ASSERT_TRUE(ImgReadRect(&first));
  EXPECT_EQ(pixels[3 * 5], 5);
  EXPECT_EQ(pixels[3 * 5 + 2], TileBlue(0, 0));
}

}  // namespace
