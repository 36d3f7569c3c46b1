/*
 * Checks image handles and the offscreen images that blit to a device context. The handle tests
 * cover where pixels are stored by size and tile cache state, how a colour filter turns into
 * lookup tables or runs over copied pixels, and how copies convert and clip. The offscreen tests
 * select a section into a memory context, blit into it and read the pixels back. Handles, filter
 * chains, palettes and plain images are freed by hand, and the tile cache is shared state that has
 * to be stopped again after use.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "color/filter.h"
#include "color/filter_chain.h"
#include "raster/cache/tile_cache.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "render/image_handle.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "raster/transfer.h"
#include "raster/screen/display_context.h"
#include "render/offscreen.h"

namespace {

// The files a folder holds.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that can't be opened gives an empty list, the same as an empty folder. Names that
  // start with a dot are skipped, which drops "." and ".." along with hidden files.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

// Temporary files go to a folder of the case's own.
class ImageHandleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = std::string(base ? base : "/tmp/") + "render-handles-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so folder_ holds the real name from here
    // on.
    ASSERT_NE(mkdtemp(folder_.data()), nullptr);
    // The old value is copied before setenv replaces it, since the pointer from getenv may not
    // survive that. An empty oldTmp_ tells TearDown to unset the variable.
    const char* old = std::getenv("TMPDIR");
    if (old) oldTmp_ = old;
    setenv("TMPDIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (oldTmp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTmp_.c_str(), 1);
    // rmdir removes only an empty folder, so a test has to free its handles and stop the tile
    // cache before it ends.
    rmdir(folder_.c_str());
  }
  std::string folder_;
  std::string oldTmp_;
};

TEST_F(ImageHandleFiles, StorageFollowsTheSizeAndTheTileCache) {
  // 100 by 100 pixels of three bytes come to 30,000 bytes, small enough for a memory block; the
  // 1000 by 1000 image below needs 3,000,000.
  ImgHandle* small = ImgHandleCreate(IMG_RGB24, nullptr, 100, 100, 0, 0, IMG_HANDLE_AUTO);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->storage, IMG_HANDLE_BLOCK);
  ImgHandleFree(small);

  // Without the tile cache a large image lies in a mapped file of exactly its bytes.
  ASSERT_FALSE(TileCacheIsStarted());
  ImgHandle* large = ImgHandleCreate(IMG_RGB24, nullptr, 1000, 1000, 0, 0, IMG_HANDLE_AUTO);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->storage, IMG_HANDLE_MAPPED);
  // The folder is listed while the handle is alive, because freeing the handle removes its file.
  const std::vector<std::string> files = FilesIn(folder_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].substr(0, 3), "lmr");
  struct stat info = {};
  ASSERT_EQ(stat((folder_ + "/" + files[0]).c_str(), &info), 0);
  EXPECT_EQ(info.st_size, large->image->totalBytes);
  EXPECT_EQ(large->image->totalBytes, 3000 * 1000);
  ImgPixelAddress(large->image, 999, 999)[2] = 7;  // the view takes writes
  ImgHandleFree(large);
  EXPECT_TRUE(FilesIn(folder_).empty());

  // With the cache, in tiles.
  const std::string swap = folder_ + "/";
  ASSERT_EQ(TileCacheStart(60, 0, 65536, 20, 0, swap.c_str(), swap.c_str(), nullptr), 1);
  ImgHandle* tiled = ImgHandleCreate(IMG_RGB24, nullptr, 1000, 1000, 0, 0, IMG_HANDLE_AUTO);
  ASSERT_NE(tiled, nullptr);
  EXPECT_EQ(tiled->storage, IMG_HANDLE_TILES);
  // The handle is freed while the cache that holds its tiles is still running. Stopping the cache
  // then restores the state that the check for a stopped cache above depends on.
  ImgHandleFree(tiled);
  TileCacheStop();
}

TEST(ImageHandle, EstimatesTablesAndCopies) {
  PaletteRec* palette = PalCreate(4, 256);
  ASSERT_NE(palette, nullptr);
  ImgHandle* paletted = ImgHandleCreate(IMG_PALETTED, palette, 10, 10, 0, 0, IMG_HANDLE_AUTO);
  ASSERT_NE(paletted, nullptr);
  RectL bounds;
  EXPECT_EQ(ImgHandleBounds(paletted, &bounds), 120 + 184 + 768);
  EXPECT_EQ(ImgHandleBounds(nullptr, &bounds), 0);
  ImgHandleFree(paletted);
  // The palette stays with the caller, who frees it after the handle that used it.
  PalFree(palette);

  // A per-channel filter becomes three tables; a monochrome filter cannot.
  ImgHandle* handle = ImgHandleCreate(IMG_RGB24, nullptr, 8, 8, 0, 0, IMG_HANDLE_AUTO);
  ASSERT_NE(handle, nullptr);
  const ColorRec red = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  ClrFilterChain* invert = ClrFilterChainCreate();
  ClrFilterChainAdd(invert, ClrFilterCreate(&red, 100, CLR_FILTER_INVERT));
  // ImgHandleSetFilter returns the chain that was set before: null here, and invert when mono
  // replaces it further down.
  EXPECT_EQ(ImgHandleSetFilter(handle, invert), nullptr);
  EXPECT_EQ(handle->tablesUsable, 1);
  // Inverting maps a level v to 255 - v, so the two ends of the table swap.
  EXPECT_EQ(handle->red[0], 255);
  EXPECT_EQ(handle->red[255], 0);
  ClrFilterChain* mono = ClrFilterChainCreate();
  ClrFilterChainAdd(mono, ClrFilterCreate(&red, 100, CLR_FILTER_MONOCHROME));
  EXPECT_EQ(ImgHandleSetFilter(handle, mono), invert);
  // A monochrome result depends on all three channels of a pixel, which a table per channel can't
  // express, so the tables are switched off again.
  EXPECT_EQ(handle->tablesUsable, 0);

  // Without tables the filter runs over the copy run by run.
  ImageHeader* grey = ImgHandleNewStripOutImage(handle, 8, 8);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->type, IMG_RGB24) << "a filtered handle copies out in colour";
  ImgPixelAddress(handle->image, 1, 1)[2] = 200;  // red
  EXPECT_EQ(ImgHandleCopyOut(grey, 0, 0, 8, 8, handle, 0, 0), 1);
  // Pixels are stored blue, green, red. The expected value comes from running the same chain over
  // a single pixel, so no filter result is written out here.
  uint8_t expected[3] = {0, 0, 200};
  ClrFilterChainApplyRow(mono, expected, 1);
  const uint8_t* pixel = ImgPixelAddress(grey, 1, 1);
  EXPECT_EQ(pixel[0], expected[0]);
  EXPECT_EQ(pixel[1], expected[1]);
  EXPECT_EQ(pixel[2], expected[2]);
  // Shows that the filter really changed the red byte. If applying it did nothing, the comparisons
  // above would still agree.
  EXPECT_NE(pixel[2], 200);
  ImgFree(grey);

  // Copies out are filtered; one wholly outside copies nothing.
  ImgHandleSetFilter(handle, invert);
  ImageHeader* out = ImgHandleNewStripOutImage(handle, 8, 8);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(ImgHandleCopyOut(out, 0, 0, 8, 8, handle, 0, 0), 1);
  EXPECT_EQ(ImgPixelAddress(out, 3, 3)[0], 255) << "black inverted";
  // Column and row 20 lie outside the 8 by 8 handle, so clipping leaves nothing and the result is
  // 0.
  EXPECT_EQ(ImgHandleCopyOut(out, 0, 0, 4, 4, handle, 20, 20), 0);
  ImgFree(out);
  ImgHandleFree(handle);
  // Setting a filter does not hand over the chain: both are freed here, after the handle that
  // pointed to them.
  ClrFilterChainFree(invert);
  ClrFilterChainFree(mono);
}

TEST(ImageHandle, CopiesConvertBetweenTypesAndClipToBothImages) {
  ImgHandle* handle = ImgHandleCreate(IMG_RGB24, nullptr, 6, 6, 0, 0, IMG_HANDLE_AUTO);
  ASSERT_NE(handle, nullptr);
  ImageHeader* source = ImgCreate(IMG_GRAY8, 4, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(source, nullptr);
  ImgPixelAddress(source, 0, 0)[0] = 90;
  // Half the source lies left of the handle: the rest lands at column 0.
  EXPECT_EQ(ImgHandleCopyIn(handle, -2, 0, 4, 4, source, 0, 0), 1);
  // With the target at -2, source column 0 falls outside and column 2 lands at 0. The 90 in column
  // 0 is therefore clipped away, while the 120 written to column 2 next does arrive.
  EXPECT_EQ(ImgPixelAddress(handle->image, 0, 0)[1], 0);
  ImgPixelAddress(source, 2, 0)[0] = 120;
  EXPECT_EQ(ImgHandleCopyIn(handle, -2, 0, 4, 4, source, 0, 0), 1);
  EXPECT_EQ(ImgPixelAddress(handle->image, 0, 0)[1], 120);

  ImageHeader* out = ImgCreate(IMG_GRAY8, 6, 6, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  EXPECT_EQ(ImgHandleCopyOut(out, 0, 0, 6, 6, handle, 0, 0), 1);
  // The grey level survives the way through colour and back: 120 becomes equal red, green and
  // blue, and those become 120 again.
  EXPECT_EQ(ImgPixelAddress(out, 0, 0)[0], 120);

  // A buffer of another depth is converted on the way in.
  const uint8_t bits[4] = {0x80, 0, 0, 0};
  // A buffer of one bit per pixel with rows of four bytes. The high bit of the first byte is the
  // leftmost pixel, and a set bit becomes white in the handle's last pixel.
  EXPECT_EQ(ImgHandleWriteBuffer(handle, 1, 4, 5, 5, 1, 1, bits), 1);
  EXPECT_EQ(ImgPixelAddress(handle->image, 5, 5)[0], 255);
  ImgFree(out);
  ImgFree(source);
  ImgHandleFree(handle);
}

TEST(ImageHandle, BitmapInfoAndOffscreenRows) {
  BITMAPINFO* info = ImgBitmapInfoCreate(IMG_BITS1, 33, 2, nullptr);
  ASSERT_NE(info, nullptr);
  // Rows are padded to 32 bits: 33 pixels of one bit take 8 bytes, and two rows take 16.
  EXPECT_EQ(info->bmiHeader.biSizeImage, 16u);
  EXPECT_EQ(info->bmiHeader.biClrUsed, 2u);
  EXPECT_EQ(info->bmiColors[0].rgbRed, 0);
  EXPECT_EQ(info->bmiColors[1].rgbRed, 255);
  EXPECT_EQ(ImgBitmapInfoFree(info), 1);
  EXPECT_EQ(ImgBitmapInfoFree(nullptr), 0);
  // A paletted type without a palette gets no info, and neither does CMYK.
  EXPECT_EQ(ImgBitmapInfoCreate(IMG_PALETTED, 4, 4, nullptr), nullptr);
  EXPECT_EQ(ImgBitmapInfoCreate(IMG_CMYK32, 4, 4, nullptr), nullptr);

  COffscreenDib colour(3, 2, false), paletted(3, 2, true);
  // Three pixels take 9 bytes in colour and 3 with a palette, which padding to four bytes turns
  // into 12 and 4.
  EXPECT_EQ(colour.rowBytes, 12);
  EXPECT_EQ(paletted.rowBytes, 4);
  ASSERT_NE(paletted.colorTable, nullptr);

  // A paletted section blits in the colours of its table.
  paletted.bits[1] = 5;  // pixel (1, 1) of the bottom-up rows
  // Table entries are ordered blue, green, red, reserved, so this one is red.
  paletted.colorTable[5] = {0, 0, 255, 0};
  // The count must exceed the highest index in use: 6 entries cover index 5.
  paletted.colorCount = 6;
  const HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(dc, colour.section);
  EXPECT_NE(paletted.Blit(dc, 0, 0, 3, 2, 0, 0, SRCCOPY), 0);
  // Each pixel takes three bytes, so offset 3 is the blue byte of pixel 1 in the first stored row
  // and 3 + 2 its red byte.
  EXPECT_EQ(colour.bits[3 + 2], 255) << "red at (1, 0) of the bottom-up rows";
  EXPECT_EQ(colour.bits[3], 0);
  // GDI can't delete a bitmap that is selected into a context, so the old object goes back before
  // the section is destroyed.
  SelectObject(dc, old);
  DeleteDC(dc);
}

TEST(Offscreen, AnEngineImageBlitsThroughTheDisplay) {
  DisplayContext* display = ImgDisplayCreate();
  ASSERT_NE(display, nullptr);
  COffscreenEngineImage image(display, 4, 4);
  ASSERT_NE(image.image, nullptr);
  // Four rows of four pixels at three bytes each, 12 bytes a row, every pixel blue 0, green 0, red
  // 255.
  const uint8_t red[48] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255,
                           0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255,
                           0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255,
                           0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255};
  ASSERT_EQ(ImgWriteRect(image.image, 0, 0, 4, 4, 12, red, 0), 1);
  COffscreenDib target(4, 4, false);
  const HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(dc, target.section);
  // A 2 by 2 blit to (1, 1) covers columns and rows 1 and 2, so (2, 2) is the last red pixel and
  // (3, 3) stays black.
  EXPECT_NE(image.Blit(dc, 1, 1, 2, 2, 0, 0, SRCCOPY), 0);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  ImgDisplayFree(display);
}

}  // namespace
