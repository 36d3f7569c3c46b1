/*
 * Builds small images and packed DIBs with random pixels, passes them to the container writers and
 * checks the bytes that land in an Output whose byte order each test picks. Expected offsets and
 * sizes are worked out by hand from header, palette and row lengths, so a change of layout shows
 * up as a wrong number. Big-endian results are also turned back into a DIB, and bitmaps are handed
 * to ImageMagick, so that pixels are compared as well as headers. Images, handles and palettes are
 * released by the tests themselves, with a palette going after the image that uses it.
 */
#include "io/metafile/bmc_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "io/metafile/bmc_convert.h"
#include "metafile_fixture.h"
#include "tests/tool_run.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "render/image_handle.h"

namespace {

// Reads a little-endian 32-bit value at a byte offset; the caller must leave four bytes from there
// on.
uint32_t Le(const std::string& s, size_t at) {
  return LeGetU32(reinterpret_cast<const uint8_t*>(s.data()) + at);
}

// With a palette, the depth is bits and type is ignored, so callers pass 0; without one, type
// decides the depth and bits only alters the random seed. The caller frees the image.
ImageHeader* RandomImage(int32_t type, int32_t width, int32_t height, PaletteRec* palette,
                         int bits) {
  ImageHeader* image = palette ? ImgCreatePaletted(palette, width, height, bits, 1, 2835000,
                                                   2835000, IMG_STORE_STRIP, nullptr, nullptr)
                               : ImgCreate(type, width, height, 2835000, 2835000,
                                           IMG_STORE_STRIP, nullptr, nullptr);
  const std::string rows = RandomRows(width, height, image->bitsPerPixel, uint32_t(width * 31 + bits));
  // One copy fills all rows, which works because strip storage keeps them in a single block
  // starting at pixel (0, 0).
  std::memcpy(ImgPixelAddress(image, 0, 0), rows.data(), rows.size());
  return image;
}

TEST(ContainerWriter, EmbeddedImageForm) {
  PaletteRec* palette = PalCreate(PAL_COLORS, 5);
  for (int i = 0; i < 5; ++i) PalSetEntry(palette, i, i * 40, 255 - i, 7 * i);
  ImageHeader* image = RandomImage(0, 9, 4, palette, 8);
  // The second pass empties the palette while the image still uses it. The form then carries one
  // entry all the same: 4 + 3 * 1 = 7 bytes, against 4 + 3 * 5 = 19 in the first pass.
  for (int count : {5, 0}) {
    palette->count = int16_t(count);
    Output out(1);
    int32_t written = 0;
    ASSERT_EQ(BmcWriteImage(&out.state, image, nullptr, 0, &written), 0);
    const std::string ri = Written(out.file);
    const uint32_t paletteBytes = 4 + 3 * uint32_t(count ? count : 1);
    EXPECT_EQ(ri.substr(0, 2), "RI");
    // Rows start after the 14-byte file header, the 64-byte block and the palette: at 97 for five
    // entries, at 85 for none.
    EXPECT_EQ(Le(ri, 10), 78 + paletteBytes) << count;
    EXPECT_EQ(Le(ri, 2), ri.size());  // only what is written counts
    EXPECT_EQ(written, int32_t(ri.size()));
    EXPECT_EQ(ri.size(), 78 + paletteBytes + 12 * 4);
    // Sixteen 32-bit words behind the file header. Nine 8-bit pixels pad to a row of 12 bytes, and
    // four rows make 48. The two offsets count from the start of this block, so the palette is at
    // 64, which is 78 in the file.
    const uint32_t block[] = {uint32_t(image->type), 1, 9, 4, 1, 8, 12, 48, 0, 2835000, 2835000,
                              64, 64 + paletteBytes, 0, 0, 0};
    for (size_t i = 0; i < std::size(block); ++i) EXPECT_EQ(Le(ri, 14 + 4 * i), block[i]) << i;
    EXPECT_EQ(ri.substr(78 + paletteBytes), std::string(reinterpret_cast<char*>(ImgPixelAddress(image, 0, 0)), 48));
  }
  // Five entries again, because the offset 78 + 19 used below depends on it.
  palette->count = 5;
  // Another format word: the data is the packed length, from the given buffer.
  image->headerWord = 2;
  image->codedLength = 6;
  Output out(1);
  ASSERT_EQ(BmcWriteImage(&out.state, image, "packed", 0, nullptr), 0);
  EXPECT_EQ(Written(out.file).substr(78 + 19), "packed");
  image->headerWord = 1;
  ImgFree(image);
  PalFree(palette);
}

TEST(ContainerWriter, BandsOfRows) {
  ImageHeader* image = RandomImage(IMG_RGB24, 100, 500, nullptr, 24);
  std::vector<int32_t> bands;
  auto take = [](void* user, const void*, int32_t bytes) {
    static_cast<std::vector<int32_t>*>(user)->push_back(bytes);
    return bytes;
  };
  ASSERT_TRUE(BmcImageRowsOut(take, &bands, image));
  // 65536 / 300 = 218 rows a band for a strip.
  EXPECT_EQ(bands, (std::vector<int32_t>{218 * 300, 218 * 300, 64 * 300}));
  // A sink that takes one byte less than it is offered: a short count has to fail the call.
  auto refuse = [](void*, const void*, int32_t bytes) { return bytes - 1; };
  EXPECT_FALSE(BmcImageRowsOut(refuse, nullptr, image));

  // The same rows read into a handle's image.
  ImgHandle* handle = ImgHandleCreate(IMG_RGB24, nullptr, 100, 500, 0, 0, IMG_HANDLE_BLOCK);
  struct Feed {
    const uint8_t* at;
    int32_t left;
  } feed{ImgPixelAddress(image, 0, 0), int32_t(image->totalBytes)};
  auto give = [](void* user, void* data, int32_t bytes) {
    auto* f = static_cast<Feed*>(user);
    // Never hands out more than is left, so an exhausted feed returns a short count and finally 0.
    const int32_t n = std::min(bytes, f->left);
    std::memcpy(data, f->at, size_t(n));
    f->at += n;
    f->left -= n;
    return n;
  };
  ASSERT_TRUE(BmcImageRowsIn(give, &feed, handle, 0, 0));
  EXPECT_EQ(std::memcmp(ImgPixelAddress(handle->image, 0, 0), ImgPixelAddress(image, 0, 0),
                        size_t(image->totalBytes)),
            0);
  // 1000 bytes are three rows of 300 and a third of a fourth, too few for the 500 rows wanted.
  feed = {ImgPixelAddress(image, 0, 0), 1000};  // the input ends early
  EXPECT_FALSE(BmcImageRowsIn(give, &feed, handle, 0, 0));
  ImgHandleFree(handle);
  ImgFree(image);
}

TEST(ContainerWriter, PackedDibHeaders) {
  // The colour table has used * 4 bytes, or a full table for the depth when used is 0: 17 entries
  // give 68 bytes, 8 bits give 256 * 4 = 1024. At 24 bits a used count adds no table. Planes
  // multiply the depth, so 4 bits in 2 planes count as 8 bits and again need 1024.
  const struct {
    int bits, planes;
    uint32_t used, colourBytes;
  } cases[] = {{1, 1, 0, 8},     {1, 1, 2, 8},  {24, 1, 5, 0}, {8, 1, 17, 68},
               {8, 1, 0, 1024}, {4, 1, 0, 64}, {4, 2, 0, 1024}};
  for (const auto& c : cases) {
    const std::string table(c.colourBytes, 'c'), rows = RandomRows(3, 2, c.bits, 4);
    std::string packed = BmFile(3, 2, c.bits, table, rows, uint32_t(rows.size()), 2835, c.used).substr(14);
    // Offset 12 of the info header is the plane count; the file header was cut off just before, so
    // nothing is added to it.
    LePutU16(reinterpret_cast<uint8_t*>(packed.data()) + 12, uint32_t(c.planes));
    Output out(1);
    int32_t written = 0;
    // The length passed includes the 14 bytes of a file header that the packed buffer does not
    // hold.
    ASSERT_EQ(BmcWriteDib(&out.state, packed.data(), int32_t(packed.size() + 14), &written), 0);
    const std::string bm = Written(out.file);
    EXPECT_EQ(written, int32_t(bm.size()));
    EXPECT_EQ(bm.substr(0, 2), "BM");
    EXPECT_EQ(Le(bm, 10), 54 + c.colourBytes) << c.bits << " " << c.used;
    EXPECT_EQ(Le(bm, 2), 54 + c.colourBytes + rows.size()) << c.bits << " " << c.used;
    EXPECT_EQ(bm.substr(14), packed);
  }
}

TEST(ContainerWriter, ObjectsAndKinds) {
  const std::string rows = RandomRows(3, 2, 24, 3);
  const std::string packed = BmFile(3, 2, 24, "", rows, uint32_t(rows.size())).substr(14);
  ImageHeader* image = RandomImage(IMG_RGB24, 3, 2, nullptr, 24);
  for (int32_t littleEndian : {1, 0}) {
    Output dib(littleEndian), img(littleEndian), other(littleEndian);
    int32_t written = 0;
    ASSERT_EQ(BmcWriteObject(&dib.state, packed.data(), int32_t(packed.size() + 14), &written), 0);
    EXPECT_EQ(Written(dib.file).substr(0, 2), littleEndian ? "BM" : "PM");
    ASSERT_EQ(BmcWriteObject(&img.state, image, 0, &written), 0);
    const std::string out = Written(img.file);
    EXPECT_EQ(written, int32_t(out.size()));
    EXPECT_EQ(out.substr(0, 2), littleEndian ? "RI" : "PM");
    // Four zero bytes are neither a DIB nor an engine image, and both byte orders refuse them.
    const int32_t zero = 0;
    EXPECT_EQ(BmcWriteObject(&other.state, &zero, 4, &written), BMC_REFUSED);
    if (!littleEndian) {
      // The big-endian engine image reads back as the same picture (by way of "BM").
      const std::string back = PixmapAsDib(out);
      ASSERT_FALSE(back.empty());
      // At 24 bits there is no colour table, so rows follow at 14 + 40 = 54. Three pixels take 9
      // bytes, padded to 12, and two rows make 24.
      EXPECT_EQ(back.substr(54), std::string(reinterpret_cast<char*>(ImgPixelAddress(image, 0, 0)), 24));
      EXPECT_EQ(PixmapAsDib(Written(dib.file)), BmFile(3, 2, 24, "", rows, uint32_t(rows.size())));
    }
  }
  // A little-endian output keeps the kind it is asked about. A big-endian one answers 32 for both
  // 8 and 16, and 0 for 32 itself and for the unknown 5.
  const struct {
    int32_t littleEndian, kind, out;
  } kinds[] = {{1, 8, 8}, {1, 16, 16}, {1, 32, 32}, {0, 8, 32}, {0, 16, 32}, {0, 32, 0}, {0, 5, 0}};
  for (const auto& k : kinds) {
    Output out(k.littleEndian);
    EXPECT_EQ(BmcOutputKind(&out.state, k.kind), k.out) << k.littleEndian << " " << k.kind;
  }
  ImgFree(image);
}

TEST(ContainerWriter, HandleImagesAndContainerFiles) {
  PaletteRec* palette = PalCreate(PAL_COLORS, 16);
  for (int i = 0; i < 16; ++i) PalSetEntry(palette, i, i * 16, 3 * i, 255 - i);
  ImageHeader* picture = RandomImage(0, 7, 3, palette, 4);
  // The test does not free the picture itself after this: the handle is released at the end, and
  // the palette only after it.
  ImgHandle* handle = ImgHandleWrap(picture, 1);
  Output little(1), big(0);
  int32_t written = 0;
  ASSERT_EQ(BmcWriteHandleImage(&little.state, handle, 4096, &written), 0);
  const std::string ri = Written(little.file);
  EXPECT_EQ(ri.substr(0, 2), "RI");
  // The last two terms are the palette: 4 bytes, then 16 entries of three bytes.
  EXPECT_EQ(Le(ri, 10), 14u + 140 + 4 + 48);
  ASSERT_EQ(BmcWriteHandleImage(&big.state, handle, 16, &written), 0);
  const std::string pm = Written(big.file);
  EXPECT_EQ(written, int32_t(pm.size()));
  const std::string dib = PixmapAsDib(pm);
  // Sixteen table entries of four bytes make 64. Seven 4-bit pixels are 28 bits, so a row takes 4
  // bytes and three rows 12.
  ASSERT_EQ(dib.size(), 54u + 64 + 12);
  EXPECT_EQ(dib.substr(54 + 64), std::string(reinterpret_cast<char*>(ImgPixelAddress(picture, 0, 0)), 12));
  // Table entries are stored blue, green, red, so red sits at +2; entry 3 was set to 3 * 16 = 48.
  EXPECT_EQ(uint8_t(dib[54 + 4 * 3 + 2]), 48);  // entry 3: red 48

  // Container files by their kind; "PM" goes over as it stands, other bytes are refused.
  const struct {
    std::string bytes;
    int result;
  } files[] = {{pm, 0}, {ri, 0}, {std::string(40, 'x'), BMC_REFUSED}};
  for (const auto& f : files) {
    HMMIO file = MemoryWith(f.bytes);
    Output out(0);
    EXPECT_EQ(BmcWriteFile(&out.state, file, int32_t(f.bytes.size()), &written), f.result);
    if (f.result == 0) {
      // The "RI" input has to be converted, yet it must give the very bytes written straight from
      // the handle.
      EXPECT_EQ(Written(out.file), pm);
    }
    CloseMemory(file);
  }
  ImgHandleFree(handle);
  PalFree(palette);
}

TEST(ContainerWriter, ImageMagickReadsOurBitmaps) {
  for (int bits : {1, 4, 8, 24}) {
    const int32_t width = 13, height = 5;
    const std::string table = bits == 24 ? "" : RandomTable(1 << bits, uint32_t(bits * 3));
    const std::string rows = RandomRows(width, height, bits, uint32_t(bits));
    const std::string packed = BmFile(width, height, bits, table, rows, uint32_t(rows.size())).substr(14);
    Output out(1);
    ASSERT_EQ(BmcWriteDib(&out.state, packed.data(), int32_t(packed.size() + 14), nullptr), 0);
    const std::string path = ScratchPath("peer" + std::to_string(bits) + ".bmp");
    WriteWhole(path, Written(out.file));
    std::string info;
    ASSERT_EQ(RunTool({"identify", "-units", "PixelsPerInch", "-format", "%w %h %x", path}, &info), 0) << bits;
    EXPECT_EQ(info.substr(0, 5), "13 5 ") << info;
    // 2835 pixels per metre times 0.0254 is 72.009 per inch, hence the rounding.
    EXPECT_EQ(std::lround(std::stod(info.substr(5))), 72) << info;
    EXPECT_EQ(Le(Written(out.file), 38), 2835u);
    std::string rgb;
    ASSERT_EQ(RunTool({"convert", path, "-depth", "8", "rgb:-"}, &rgb), 0);
    ASSERT_EQ(rgb.size(), size_t(width * height * 3)) << bits;
    // Our pixels, top row first, as red, green, blue.
    const size_t row = rows.size() / height;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        // DIB rows run bottom up, so output row 0 is stored row 4. The stride includes padding: 13
        // pixels of 24 bits fill 39 bytes but take 40.
        const uint8_t* r = reinterpret_cast<const uint8_t*>(rows.data()) + size_t(height - 1 - y) * row;
        const uint8_t* bgr = nullptr;
        if (bits == 24) {
          bgr = r + 3 * x;
        } else {
          // The leftmost pixel is in the high bits. At 4 bits, x = 2 is in byte 1 with shift 4,
          // and x = 3 is in the same byte with shift 0.
          const int index = (r[x * bits / 8] >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1);
          bgr = reinterpret_cast<const uint8_t*>(table.data()) + 4 * index;
        }
        const size_t at = (size_t(y) * width + x) * 3;
        EXPECT_EQ(uint8_t(rgb[at]), bgr[2]) << bits << " " << x << "," << y;
        EXPECT_EQ(uint8_t(rgb[at + 1]), bgr[1]);
        EXPECT_EQ(uint8_t(rgb[at + 2]), bgr[0]);
      }
    std::remove(path.c_str());
  }
}

}  // namespace
