// Images and bitmaps: the image type of a bitmap and what loads from it, row orders, refused
// blocks, and bitmaps that ImageMagick writes and reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "platform/base/bytes.h"
#include "platform/base/dib.h"
#include "raster/display/dib_image.h"
#include "tests/platform/base/dib_builder.h"
#include "tests/raster/raster_test_util.h"
#include "tests/tool_run.h"

namespace {

using Dib = PackedDib;

// A bitmap of 2835 and 3780 pixels per metre.
Dib MakeDib(int width, int height, int bits, const std::vector<uint32_t>& table = {},
            DWORD compression = BI_RGB, const std::vector<uint32_t>& masks = {}) {
  // The two resolutions differ so that a swap of the axes would show in the image made from the
  // bitmap.
  Dib d = MakePackedDib(width, height, bits, table, compression, masks);
  d.Info()->bmiHeader.biXPelsPerMeter = 2835;
  d.Info()->bmiHeader.biYPelsPerMeter = 3780;
  return d;
}

// Blue, green, red of pixel (x, y) of a 24-bit image.
uint32_t Bgr(const ImageHeader* image, int x, int y) {
  // Bytes lie in memory as blue, green, red; the result reads 0x00RRGGBB, the form in which the
  // colour tables here are written, so expected values can be compared with table entries
  // directly.
  const uint8_t* p = Px(image, x, y);
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

ImagePtr Rgb(int width, int height) {
  return ImagePtr(ImgCreate(IMG_RGB24, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
}

std::vector<uint32_t> GreyRamp() {
  std::vector<uint32_t> t(256);
  // Entry i is the grey of level i, for example 200 * 0x010101 = 0xC8C8C8.
  for (uint32_t i = 0; i < 256; ++i) t[i] = i * 0x010101;
  return t;
}

TEST(DibImage, TypesAndLoadedPixelsByDepth) {
  struct Case {
    const char* what;
    Dib dib;
    int format;         // ImgDibFormat's answer
    int32_t type;       // its type when it answers 1
    int paletteCount;   // entries of the palette it hands out, 0 for none
    int32_t inverted;
    uint32_t pixel[2];  // the first two pixels loaded into a 24-bit image, 0x00RRGGBB
  };
  // Each case is a 2 x 1 bitmap with two different pixels, so a wrong bit, nibble or byte order
  // changes the expected colours.
  std::vector<Case> cases;
  {
    Dib d = MakeDib(2, 1, 1, {0x000000, 0xFFFFFF});
    d.Row(0)[0] = 0x40;  // pixel 0 entry 0, pixel 1 entry 1
    cases.push_back({"1 bit black, white", d, 1, IMG_BITS1, 0, 0, {0x000000, 0xFFFFFF}});
  }
  {
    // The same bits as before with the table turned round: the type stays 1 bit and the inverted
    // flag tells the difference, while the loaded pixels still follow the table and come out
    // white, then black.
    Dib d = MakeDib(2, 1, 1, {0xFFFFFF, 0x000000});
    d.Row(0)[0] = 0x40;
    cases.push_back({"1 bit white, black", d, 1, IMG_BITS1, 0, 1, {0xFFFFFF, 0x000000}});
  }
  {
    // One bit a pixel is not enough for the 1-bit type: with a table other than black and white
    // the answer is a paletted image with both entries.
    Dib d = MakeDib(2, 1, 1, {0xFF0000, 0x0000FF});
    d.Row(0)[0] = 0x40;
    cases.push_back({"1 bit red, blue", d, 1, IMG_PALETTED, 2, 0, {0xFF0000, 0x0000FF}});
  }
  {
    // A table that is the full grey ramp needs no palette, so the type is grey and the indices are
    // the levels themselves.
    Dib d = MakeDib(2, 1, 8, GreyRamp());
    d.Row(0)[0] = 7, d.Row(0)[1] = 200;
    cases.push_back({"8 bits of 256 greys", d, 1, IMG_GRAY8, 0, 0, {0x070707, 0xC8C8C8}});
  }
  {
    Dib d = MakeDib(2, 1, 4, {0x102030, 0x405060, 0x708090});
    // The high four bits are the left pixel: 0x21 is entry 2, then entry 1. The palette handed out
    // has the three entries of the table, not the sixteen that 4 bits could address.
    d.Row(0)[0] = 0x21;
    cases.push_back({"4 bits of 3 colours", d, 1, IMG_PALETTED, 3, 0, {0x708090, 0x405060}});
  }
  {
    Dib d = MakeDib(2, 1, 16);
    // Five bits a channel, blue lowest. A blue of 1 loads as 8 and a full 31 as 255, so the
    // widening reaches both ends of the range; a bare shift by three would stop at 248. The format
    // query answers 0 at this depth, yet the bitmap still loads.
    LePutU16(d.Row(0), 0x0001);
    LePutU16(d.Row(0) + 2, 0x7FFF);
    cases.push_back({"16 bits BI_RGB", d, 0, 0, 0, 0, {0x000008, 0xFFFFFF}});
  }
  {
    Dib d = MakeDib(2, 1, 32, {}, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF});
    // Little-endian, the first four bytes are 0x00332211, and the masks take red from 0x33, green
    // from 0x22 and blue from 0x11.
    const uint8_t bytes[8] = {0x11, 0x22, 0x33, 0x00, 0xA1, 0xB2, 0xC3, 0x00};
    std::memcpy(d.Row(0), bytes, 8);
    cases.push_back({"32 bits of bit fields", d, 1, IMG_CMYK32, 0, 0, {0x332211, 0xC3B2A1}});
  }
  {
    Dib d = MakeDib(2, 1, 24);
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(d.Row(0), bytes, 6);
    cases.push_back({"24 bits", d, 1, IMG_RGB24, 0, 0, {0x030201, 0x060504}});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t type = -1, inverted = -1;
    PaletteRec* palette = nullptr;
    EXPECT_EQ(ImgDibFormat(c.dib.bytes.data(), c.dib.bytes.size(), &type, &palette, &inverted),
              c.format);
    // The caller owns the palette handed out, so it is wrapped at once and freed even if a later
    // assertion leaves the test. It stays null when the type has none.
    PalettePtr owned(palette);
    // The type and flag are compared only after an answer of 1; the load below is tried in every
    // case.
    if (c.format) {
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(inverted, c.inverted);
      EXPECT_EQ(palette ? PalGetCount(palette) : 0, c.paletteCount);
    }
    ImagePtr image = Rgb(2, 1);
    ASSERT_EQ(ImgLoadDib(nullptr, image.get(), c.dib.bytes.data(), c.dib.bytes.size()), 1);
    EXPECT_EQ(Bgr(image.get(), 0, 0), c.pixel[0]);
    EXPECT_EQ(Bgr(image.get(), 1, 0), c.pixel[1]);
  }
}

TEST(DibImage, AnImageOverTheBitmapSharesItsPixels) {
  Dib d = MakeDib(5, 3, 8, {0x000000, 0xFF8040});
  d.Row(1)[2] = 1;
  // The image points into the vector of d, so d must live longer than the image; being declared
  // first, it is destroyed last.
  ImagePtr image(ImgFromDib(d.bytes.data(), d.bytes.size()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->type, IMG_PALETTED);
  EXPECT_EQ(image->storage, IMG_STORE_BUFFER);
  // Five pixels of one byte are padded to a multiple of four, which gives 8 bytes a row and 24 for
  // the three rows.
  EXPECT_EQ(image->rowBytes, 8);
  EXPECT_EQ(image->totalBytes, 24);
  // The image holds the header's pixels per metre times 1000.
  EXPECT_EQ(image->resolutionX, 2835000);
  EXPECT_EQ(image->resolutionY, 3780000);
  EXPECT_EQ(Px(image.get(), 2, 1), d.Row(1) + 2) << "row 1 from the bottom, in place";
  EXPECT_EQ(PalGetCount(image->palette), 2);

  // An owned bitmap goes with its image (the sanitizer build sees a leak or a double free).
  void* block = MemAlloc(d.bytes.size());
  std::memcpy(block, d.bytes.data(), d.bytes.size());
  // On success the block belongs to the image and the test must not free it itself. The storage
  // kind shows the difference: strip for an owned bitmap, buffer for a borrowed one.
  ImageHeader* owner = ImgFromDibOwned(block, d.bytes.size());
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->storage, IMG_STORE_STRIP);
  EXPECT_EQ(ImgFree(owner), 1);

  // 16 and 32 bits load through ImgLoadDib only.
  for (int bits : {16, 32}) {
    Dib deep = MakeDib(2, 2, bits);
    EXPECT_EQ(ImgFromDib(deep.bytes.data(), deep.bytes.size()), nullptr) << bits;
  }
}

TEST(DibImage, TopDownRowsLoadLikeTheirBottomUpTwin) {
  // A negative height marks a top-down bitmap. Row() counts in memory order here, so row r of one
  // is filled from row 3 - r of the other to give the same picture.
  Dib up = MakeDib(3, 4, 24), down = MakeDib(3, -4, 24);
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; i < 9; ++i) up.Row(row)[i] = uint8_t(row * 40 + i);
    std::memcpy(down.Row(3 - row), up.Row(row), 9);
  }
  ImagePtr a = Rgb(3, 4), b = Rgb(3, 4);
  ASSERT_EQ(ImgLoadDib(nullptr, a.get(), up.bytes.data(), up.bytes.size()), 1);
  ASSERT_EQ(ImgLoadDib(nullptr, b.get(), down.bytes.data(), down.bytes.size()), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Bgr(a.get(), x, y), Bgr(b.get(), x, y)) << x << "," << y;
  EXPECT_EQ(Bgr(a.get(), 0, 0), 0x020100u) << "image row 0 is the bitmap's bottom row";
  // A top-down bitmap cannot be used in place and is only loaded by copying.
  EXPECT_EQ(ImgFromDib(down.bytes.data(), down.bytes.size()), nullptr);

  // Written back into a top-down bitmap, rows keep their order.
  Dib out = MakeDib(3, -4, 24);
  ASSERT_EQ(ImgConvertToDib(nullptr, out.bytes.data(), out.bytes.size(), a.get()), 1);
  // The comparison takes whole rows, so the padding after the nine pixel bytes must match too.
  EXPECT_EQ(std::memcmp(out.Row(0), down.Row(0), 4 * down.rowBytes), 0);
}

TEST(DibImage, TheSharedPartIsConverted) {
  // A 3 x 2 bitmap of greys loads into the lower left of a 5 x 5 image.
  Dib small = MakeDib(3, 2, 8, GreyRamp());
  for (int i = 0; i < 3; ++i) small.Row(0)[i] = uint8_t(10 + i), small.Row(1)[i] = uint8_t(20 + i);
  ImagePtr image = Rgb(5, 5);
  // The fill marks pixels that the load does not reach, so the checks below can tell them from
  // converted ones.
  std::memset(ImgPixelAddress(image.get(), 0, 0), 0xEE, size_t(image->totalBytes));
  ASSERT_EQ(ImgLoadDib(nullptr, image.get(), small.bytes.data(), small.bytes.size()), 1);
  // Column 2 of bitmap row 1 holds 22, which is 0x16 in each channel.
  EXPECT_EQ(Bgr(image.get(), 2, 1), 0x161616u);
  EXPECT_EQ(Bgr(image.get(), 3, 0), 0xEEEEEEu) << "beyond the bitmap";
  EXPECT_EQ(Bgr(image.get(), 0, 2), 0xEEEEEEu);
  // Written into a bitmap of greys: each pixel's grey level, (B + 6G + 3R) / 10.
  Px(image.get(), 1, 1)[0] = 100, Px(image.get(), 1, 1)[1] = 50, Px(image.get(), 1, 1)[2] = 0;
  // The image is the larger side this time, and only its lower left 3 x 2 pixels go into the
  // bitmap.
  ASSERT_EQ(ImgConvertToDib(nullptr, small.bytes.data(), small.bytes.size(), image.get()), 1);
  // Blue 100, green 50 and red 0 give (100 + 300 + 0) / 10 = 40.
  EXPECT_EQ(small.Row(1)[1], 40);
  // The weights add up to 10, so a grey pixel keeps its level: (12 + 72 + 36) / 10 = 12.
  EXPECT_EQ(small.Row(0)[2], 12);
}

TEST(DibImage, RefusedBitmaps) {
  ImagePtr image = Rgb(4, 4);
  Dib good = MakeDib(4, 4, 24);
  // The sound bitmap must load first; otherwise the refusals below could come from the image or
  // the builder and prove nothing.
  ASSERT_EQ(ImgLoadDib(nullptr, image.get(), good.bytes.data(), good.bytes.size()), 1);
  int32_t type, inverted;
  PaletteRec* palette;
  struct Case {
    const char* what;
    Dib dib;
    size_t cut;  // bytes missing from the block
  };
  std::vector<uint32_t> many(1024, 0x808080);
  // Each case has one reason to be refused. The last two show that 16 and 32 bits must cover the
  // whole image, unlike the 8-bit bitmap above, which loads into the part it shares with a larger
  // one.
  const Case cases[] = {
      {"one byte short of its rows", good, 1},
      {"1024 colour entries", MakeDib(4, 4, 8, many), 0},
      {"a zero bit-field mask", MakeDib(4, 4, 16, {}, BI_BITFIELDS, {0xF800, 0, 0x1F}), 0},
      {"16 bits narrower than the image", MakeDib(3, 4, 16), 0},
      {"32 bits lower than the image", MakeDib(4, 3, 32), 0},
  };
  for (const Case& c : cases) {
    const size_t bytes = c.dib.bytes.size() - c.cut;
    EXPECT_EQ(ImgLoadDib(nullptr, image.get(), c.dib.bytes.data(), bytes), 0) << c.what;
    EXPECT_EQ(ImgFromDib16or32(c.dib.bytes.data(), bytes, image.get()), 0) << c.what;
    // Byte 14 of the header is the low byte of the bit count. These two calls are made only for
    // depths with a colour table, which here is the case of 1024 entries.
    if (c.dib.bytes[14] <= 8) {
      EXPECT_EQ(ImgDibFormat(c.dib.bytes.data(), bytes, &type, &palette, &inverted), 0) << c.what;
      EXPECT_EQ(ImgFromDib(const_cast<uint8_t*>(c.dib.bytes.data()), bytes), nullptr) << c.what;
    }
  }
  // A 24-bit image is the only target of 16 and 32 bits.
  ImagePtr grey(ImgCreate(IMG_GRAY8, 4, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  // The bitmap has the image's size, so the grey type is the only ground for refusing it.
  Dib deep = MakeDib(4, 4, 32);
  EXPECT_EQ(ImgFromDib16or32(deep.bytes.data(), deep.bytes.size(), grey.get()), 0);
}

// Bitmaps of another program: ImageMagick writes BMP files of each depth from one picture and
// decodes them itself; loaded through ImgLoadDib they must give its pixels.
class OutsideBitmaps : public testing::Test {
 protected:
  // An odd width makes rows need padding: 13 pixels of 24 bits are 39 bytes, stored as 40, and at
  // 1 bit they end inside a byte.
  static constexpr int kWidth = 13, kHeight = 7;

  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/limner-dib-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    // A picture of many colours, written as PPM.
    std::string ppm = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    // The three channels follow different formulas, so swapped channels, rows or columns show up.
    // In the green one the remainder is taken before the subtraction, which keeps it within
    // 0..255.
    for (int i = 0; i < kWidth * kHeight; ++i) {
      ppm += char(i * 37 % 256);
      ppm += char(255 - i * 11 % 256);
      ppm += char(i * i % 256);
    }
    WriteFile("picture.ppm", ppm);
  }
  void TearDown() override { RunTool({"rm", "-rf", folder_}); }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    FILE* f = std::fopen(Path(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string ReadFile(const std::string& name) const {
    std::string bytes;
    FILE* f = std::fopen(Path(name).c_str(), "rb");
    // A missing file reads as an empty string; callers notice by checking the size or the header,
    // since this method asserts nothing.
    if (!f) return bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
  }
  // ImageMagick's own decoding: R, G, B a pixel, rows top-down.
  std::string Decoded(const std::string& name) const {
    std::string rgb;
    // The output name rgb:- sends bare samples to standard output, where RunTool collects them.
    // The check is an EXPECT because a fatal assertion cannot stand in a function that returns a
    // value.
    EXPECT_EQ(RunTool({"convert", Path(name), "-depth", "8", "rgb:-"}, &rgb), 0) << name;
    return rgb;
  }
  // The image's pixels in the same form.
  static std::string RgbOf(const ImageHeader* image) {
    std::string rgb;
    // Image row 0 is the bottom one, so the rows are walked downwards from the top to match the
    // tool's order.
    for (int y = image->height - 1; y >= 0; --y) {
      for (int x = 0; x < image->width; ++x) {
        const uint32_t c = Bgr(image, x, y);
        rgb += char(c >> 16), rgb += char(c >> 8), rgb += char(c);
      }
    }
    return rgb;
  }

  std::string folder_;
};

TEST_F(OutsideBitmaps, LoadAsImageMagickDecodesThem) {
  struct Case {
    int bits;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {1, {"-monochrome"}},
      {4, {"-colors", "12", "-type", "Palette"}},
      {8, {"-colors", "200", "-type", "Palette"}},
      {24, {"-type", "TrueColor"}},
      {32, {"-alpha", "set", "-define", "bmp3:alpha=true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const std::string name = "depth" + std::to_string(c.bits) + ".bmp";
    std::vector<std::string> args = {"convert", Path("picture.ppm")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The options must come after the input and before the output name. The BMP3 prefix asks for
    // the version with the 40-byte header, and no compression keeps the rows plain.
    args.insert(args.end(), {"-compress", "None", "BMP3:" + Path(name)});
    ASSERT_EQ(RunTool(args), 0);
    const std::string file = ReadFile(name);
    ASSERT_GT(file.size(), 14u + 40u);
    // A file is a 14-byte file header followed by the packed bitmap, so the loader gets the
    // address and the size both moved on by 14.
    const auto* dib = reinterpret_cast<const uint8_t*>(file.data()) + 14;
    // The tool may pick another depth than the options suggest; without this check a case could
    // pass while testing the wrong one.
    ASSERT_EQ(LeGetU16(dib + 14), c.bits) << "the depth ImageMagick wrote";
    ImagePtr image = Rgb(kWidth, kHeight);
    ASSERT_EQ(ImgLoadDib(nullptr, image.get(), dib, file.size() - 14), 1);
    EXPECT_EQ(RgbOf(image.get()), Decoded(name));
  }
}

TEST_F(OutsideBitmaps, ImageMagickReadsAWrittenBitmap) {
  ImagePtr image = Rgb(kWidth, kHeight);
  const std::string ppm = ReadFile("picture.ppm");
  const std::string header = "P6\n13 7\n255\n";
  // Proves that the samples start right after this header, which the offsets in the loop rely on.
  ASSERT_EQ(ppm.compare(0, header.size(), header), 0);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // The file's rows run from the top, so sample 0 goes to y = 6 and the last row to y = 0.
    uint8_t* p = Px(image.get(), i % kWidth, kHeight - 1 - i / kWidth);
    const char* rgb = ppm.data() + header.size() + 3 * i;
    // Red, green, blue in the file become blue, green, red in the image.
    p[0] = uint8_t(rgb[2]), p[1] = uint8_t(rgb[1]), p[2] = uint8_t(rgb[0]);
  }
  Dib d = MakeDib(kWidth, kHeight, 24);
  ASSERT_EQ(ImgConvertToDib(nullptr, d.bytes.data(), d.bytes.size(), image.get()), 1);
  // The file header: "BM", the file size, two reserved words, the offset of the rows.
  std::string file(14, '\0');
  auto* h = reinterpret_cast<uint8_t*>(file.data());
  h[0] = 'B', h[1] = 'M';
  LePutU32(h + 2, uint32_t(14 + d.bytes.size()));
  // The rows' offset counts from the start of the file, so the 14 bytes of this header are added
  // to their place in the packed bitmap. The reserved words stay zero from the string's fill.
  LePutU32(h + 10, uint32_t(14 + d.bitsAt));
  file.append(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size());
  WriteFile("written.bmp", file);
  EXPECT_EQ(Decoded("written.bmp"), RgbOf(image.get()));
}

}  // namespace
