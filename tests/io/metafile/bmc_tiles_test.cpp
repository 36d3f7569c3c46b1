// Containers of engine images held in tiles by a tile cache smaller than the image, so that
// tiles go out to the swap files and come back while the rows are written and read: the bytes
// are those of the same image in one strip, and a tile that cannot be had fails the call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/metafile/bmc_convert.h"
#include "io/metafile/bmc_write.h"
#include "metafile_fixture.h"
#include "platform/base/bytes.h"
#include "platform/kernel/files.h"
#include "raster/cache/tile.h"
#include "raster/display/dib_image.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "render/image_handle.h"
#include "tests/raster/cache/cache_fixture.h"
#include "tests/tool_run.h"

namespace {

constexpr int BMC_WRITE_FAILED = 301;

// Random pixels of one depth twice: in a strip over a buffer of the test's (which the cache
// does not count) and in tiles.
struct Picture {
  PaletteRec* palette = nullptr;
  std::vector<uint8_t> pixels;
  ImageHeader* strip = nullptr;
  ImageHeader* tiled = nullptr;

  Picture(int bits, int32_t width, int32_t height) {
    const std::string rows = RandomRows(width, height, bits, uint32_t(width + bits));
    pixels.assign(rows.begin(), rows.end());
    if (bits == 4 || bits == 8) {
      palette = PalCreate(PAL_COLORS, 1 << bits);
      const std::string table = RandomTable(1 << bits, uint32_t(bits));
      for (int i = 0; i < (1 << bits); ++i)
        PalSetEntry(palette, i, uint8_t(table[4 * i + 2]), uint8_t(table[4 * i + 1]), uint8_t(table[4 * i]));
      strip = ImgWrapBufferPaletted(palette, width, height, bits, 1, 2835000, 2835000, pixels.data());
      tiled = ImgCreatePaletted(palette, width, height, bits, 1, 2835000, 2835000, IMG_STORE_TILES,
                                nullptr, nullptr);
    } else {
      const int32_t type = bits == 1 ? IMG_BITS1 : IMG_RGB24;
      strip = ImgWrapBuffer(type, width, height, 2835000, 2835000, pixels.data());
      tiled = ImgCreate(type, width, height, 2835000, 2835000, IMG_STORE_TILES, nullptr, nullptr);
    }
    if (tiled && strip)
      ImgWriteRect(tiled, 0, 0, width, height, strip->rowBytes, pixels.data(), 0);
  }
  ~Picture() {
    ImgFree(tiled);
    ImgFree(strip);
    PalFree(palette);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // A new tiled image of the same kind, every pixel 0.
  ImageHeader* Blank() const {
    return palette ? ImgCreatePaletted(palette, strip->width, strip->height, strip->bitsPerPixel, 1,
                                       2835000, 2835000, IMG_STORE_TILES, nullptr, nullptr)
                   : ImgCreate(strip->type, strip->width, strip->height, 2835000, 2835000,
                               IMG_STORE_TILES, nullptr, nullptr);
  }
};

// Tiles of the image whose pixels are not in memory now.
int TilesOut(const ImageHeader* image) {
  int out = 0;
  for (int32_t r = 0; r < image->tilesDown; ++r)
    for (int32_t c = 0; c < image->tilesAcross; ++c) out += !TileInMemory(&image->tileRows[r][c]);
  return out;
}

// The image's pixels as red, green, blue, top row first.
std::string TopDownRgb(const ImageHeader* image) {
  std::string rgb;
  const int bits = image->bitsPerPixel;
  for (int32_t y = image->height - 1; y >= 0; --y) {
    const uint8_t* row = ImgPixelAddress(image, 0, y);
    for (int32_t x = 0; x < image->width; ++x) {
      uint8_t bgr[3];
      if (bits == 24) {
        std::memcpy(bgr, row + 3 * x, 3);
      } else {
        const int index = (row[x * bits / 8] >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1);
        if (image->palette)
          std::memcpy(bgr, PalEntries(image->palette) + 3 * index, 3);
        else
          std::memset(bgr, index ? 255 : 0, 3);  // 1 is white
      }
      rgb += {char(bgr[2]), char(bgr[1]), char(bgr[0])};
    }
  }
  return rgb;
}

// The image converted into a packed top-down DIB of its own depth and colours.
std::string TopDownDib(ImageHeader* image) {
  std::string table;
  if (image->palette) {
    for (int i = 0; i < image->palette->count; ++i)
      table += {char(PalEntries(image->palette)[3 * i]), char(PalEntries(image->palette)[3 * i + 1]),
                char(PalEntries(image->palette)[3 * i + 2]), '\0'};
  } else if (image->bitsPerPixel == 1) {
    table = std::string("\0\0\0\0\xff\xff\xff\0", 8);
  }
  const std::string rows(size_t(image->rowBytes) * size_t(image->height), '\0');
  std::string dib = BmFile(image->width, -image->height, image->bitsPerPixel, table, rows,
                           uint32_t(rows.size()))
                        .substr(14);
  if (ImgConvertToDib(nullptr, dib.data(), dib.size(), image) != 1) return "";
  return dib;
}

// Bytes handed out by an input function of the row transfer.
struct Feed {
  const std::string* bytes;
  size_t at;
};

int32_t Give(void* user, void* data, int32_t bytes) {
  auto* feed = static_cast<Feed*>(user);
  const int32_t n = int32_t(std::min(size_t(bytes), feed->bytes->size() - feed->at));
  std::memcpy(data, feed->bytes->data() + feed->at, size_t(n));
  feed->at += size_t(n);
  return n;
}

class TiledContainers : public CacheTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Start(kOneBlock)); }
};

// Each depth in at least 5 x 5 tiles of its type, more than the cache's 20 pages.
const struct {
  int bits;
  int32_t width, height;
} kDepths[] = {{1, 3740, 3360}, {4, 1401, 1300}, {8, 1299, 1400}, {24, 701, 800}};

TEST_F(TiledContainers, RowsGoOutAndComeBackAsFromAStrip) {
  for (const auto& d : kDepths) {
    SCOPED_TRACE(d.bits);
    Picture picture(d.bits, d.width, d.height);
    ASSERT_NE(picture.tiled, nullptr);
    ASSERT_TRUE(ImgIsTiled(picture.tiled));
    EXPECT_GT(picture.tiled->tilesAcross, 1);
    EXPECT_GT(picture.tiled->tilesDown, 1);
    EXPECT_GT(TilesOut(picture.tiled), 0) << "no tile went to the swap files";

    for (int32_t littleEndian : {1, 0}) {
      SCOPED_TRACE(littleEndian);
      // Engine images: the embedded form, or "PM" in a big-endian file.
      Output fromStrip(littleEndian), fromTiles(littleEndian);
      int32_t written = 0;
      ASSERT_EQ(BmcWriteImage(&fromStrip.state, picture.strip, nullptr, 0, nullptr), 0);
      ASSERT_EQ(BmcWriteImage(&fromTiles.state, picture.tiled, nullptr, 0, &written), 0);
      const std::string want = Written(fromStrip.file), got = Written(fromTiles.file);
      EXPECT_EQ(written, int32_t(got.size()));
      EXPECT_TRUE(got == want);

      // The handle's bitmap, whose image-file form records the storage: its rows are the same.
      ImgHandle* stripHandle = ImgHandleWrap(picture.strip, 0);
      ImgHandle* tileHandle = ImgHandleWrap(picture.tiled, 0);
      Output handleStrip(littleEndian), handleTiles(littleEndian);
      ASSERT_EQ(BmcWriteHandleImage(&handleStrip.state, stripHandle, 4096, nullptr), 0);
      ASSERT_EQ(BmcWriteHandleImage(&handleTiles.state, tileHandle, 4096, nullptr), 0);
      const std::string a = Written(handleStrip.file), b = Written(handleTiles.file);
      ASSERT_EQ(a.size(), b.size());
      const size_t rowsAt = littleEndian ? LeGetU32(reinterpret_cast<const uint8_t*>(a.data()) + 10) : 0;
      EXPECT_TRUE(a.substr(rowsAt) == b.substr(rowsAt));
      ImgHandleFree(stripHandle);
      ImgHandleFree(tileHandle);

      if (littleEndian) {
        // The embedded form's rows read back into tiles give the same container again.
        const std::string data = got.substr(LeGetU32(reinterpret_cast<const uint8_t*>(got.data()) + 10));
        ImgHandle* back = ImgHandleWrap(picture.Blank(), 1);
        Feed feed{&data, 0};
        ASSERT_TRUE(BmcImageRowsIn(Give, &feed, back, 0, 0));
        EXPECT_EQ(feed.at, data.size());
        EXPECT_GT(TilesOut(back->image), 0);
        Output again(1);
        ASSERT_EQ(BmcWriteImage(&again.state, back->image, nullptr, 0, nullptr), 0);
        EXPECT_TRUE(Written(again.file) == want);
        ImgHandleFree(back);
      } else {
        // A top-down DIB of the tiles is the same picture in a big-endian file.
        const std::string dib = TopDownDib(picture.tiled);
        ASSERT_FALSE(dib.empty());
        Output viaDib(0);
        ASSERT_EQ(BmcWriteDib(&viaDib.state, dib.data(), int32_t(dib.size() + 14), nullptr), 0);
        EXPECT_TRUE(Written(viaDib.file) == want);

        // ImageMagick reads the tiles' picture as the strip's pixels.
        const std::string bmp = PixmapAsDib(got);
        ASSERT_FALSE(bmp.empty());
        const std::string path = ScratchPath("tiles" + std::to_string(d.bits) + ".bmp");
        WriteWhole(path, bmp);
        std::string rgb;
        ASSERT_EQ(RunTool({"convert", path, "-depth", "8", "rgb:-"}, &rgb), 0);
        std::remove(path.c_str());
        EXPECT_TRUE(rgb == TopDownRgb(picture.strip));
      }
    }
  }
}

TEST_F(TiledContainers, ATileThatCannotBeHadFailsTheTransfer) {
  Picture picture(24, 700, 800);
  ASSERT_GT(TilesOut(picture.tiled), 0);
  Output reference(0);
  ASSERT_EQ(BmcWriteImage(&reference.state, picture.strip, nullptr, 0, nullptr), 0);
  const std::string rows(reinterpret_cast<const char*>(picture.pixels.data()), picture.pixels.size());

  // Every tile brought in must push one out to a swap file, and no write gets through.
  FileSetWriteLimit(0);
  for (int32_t littleEndian : {1, 0}) {
    SCOPED_TRACE(littleEndian);
    Output out(littleEndian);
    int32_t written = -1;
    EXPECT_EQ(BmcWriteImage(&out.state, picture.tiled, nullptr, 0, &written), BMC_WRITE_FAILED);
    EXPECT_EQ(written, -1);
    if (!littleEndian) {
      EXPECT_EQ(Written(out.file), "") << "nothing of a failed picture lands";
    }
    ImgHandle* handle = ImgHandleWrap(picture.tiled, 0);
    Output viaHandle(littleEndian);
    EXPECT_EQ(BmcWriteHandleImage(&viaHandle.state, handle, 4096, &written), BMC_REFUSED);
    EXPECT_EQ(written, -1);
    ImgHandleFree(handle);
  }
  int32_t bands = 0;
  auto count = [](void* user, const void*, int32_t bytes) {
    ++*static_cast<int32_t*>(user);
    return bytes;
  };
  EXPECT_FALSE(BmcImageRowsOut(count, &bands, picture.tiled));
  EXPECT_LT(bands, picture.tiled->tilesDown);
  ImgHandle* back = ImgHandleWrap(picture.Blank(), 1);
  Feed feed{&rows, 0};
  EXPECT_FALSE(BmcImageRowsIn(Give, &feed, back, 0, 0));

  // With the disk back, the tiles lost nothing.
  FileSetWriteLimit(-1);
  Output out(0);
  ASSERT_EQ(BmcWriteImage(&out.state, picture.tiled, nullptr, 0, nullptr), 0);
  EXPECT_TRUE(Written(out.file) == Written(reference.file));
  ImgHandleFree(back);
}

}  // namespace
