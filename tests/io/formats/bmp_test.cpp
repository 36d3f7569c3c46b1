// BMP: 1-, 4-, 8- and 24-bit images written come back and are read by ImageMagick; its files of
// every depth, top-down, run-length coded and with the core header read as it decodes them, as
// do hand-made RLE4 and RLE8 files with deltas, line ends and padded runs and 1-bit files of
// either table order; damaged, cut and
// refused forms fail with the module's code and text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/formats/module_kit.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "tests/io/formats/format_test.h"

namespace {

constexpr int32_t BMP = 0x301;
constexpr int32_t OS2_BMP = 0x318;
constexpr int32_t RES_72DPI = 2834646;

using Bmp = FormatTest;

TEST_F(Bmp, WrittenModesComeBackAndPassImageMagick) {
  struct Case {
    const char* what;
    int32_t type, bits;
  };
  const Case cases[] = {{"1 bit", IMG_BITS1, 0}, {"grey", IMG_GRAY8, 0}, {"paletted 1", IMG_PALETTED, 1},
                        {"paletted 4", IMG_PALETTED, 4}, {"paletted 8", IMG_PALETTED, 8}, {"RGB", IMG_RGB24, 0}};
  for (const Case& c : cases) {
    ImageHeader* image = PatternImage(c.type, 53, 29, c.bits, 8, RES_72DPI);
    const std::string path = IoScratchFolder() + "ours";
    ASSERT_EQ(SaveFile(path, BMP, {{image, FPK_IMAGE, ""}}), 0u) << c.what;
    LoadedPage page = LoadFile(path);
    ASSERT_NE(page.image, nullptr) << c.what << " " << page.text;
    EXPECT_EQ(page.formatId, BMP) << c.what;
    EXPECT_TRUE(RgbOf(page.image) == RgbOf(image)) << c.what;
    EXPECT_EQ(std::lround(ModDpiFromRes(page.xResolution)), 72) << c.what;
    EXPECT_EQ(Difference(RgbOf(image), MagickPixels(path, "RGB")), "") << c.what;
    ImgFree(image);
  }
}

// A bitmap file around a packed bitmap of `header` (the rows after the table).
std::string BmpFile(const std::vector<uint8_t>& dib, uint32_t tableBytes) {
  std::string f(14, '\0');
  f[0] = 'B', f[1] = 'M';
  LePutU32(reinterpret_cast<uint8_t*>(f.data()) + 2, uint32_t(14 + dib.size()));
  LePutU32(reinterpret_cast<uint8_t*>(f.data()) + 10, 14 + LeGetU32(dib.data()) + tableBytes);
  return f + std::string(dib.begin(), dib.end());
}

// A 40-byte run-length bitmap of a grey table. ImageMagick refuses a file holding fewer bytes
// after the table than the bitmap has pixels: `padded` fills the code out after its end mark.
std::string RleFile(int width, int height, int bits, const std::vector<uint8_t>& code, bool padded = false) {
  std::vector<uint8_t> dib(40, 0);
  LePutU32(dib.data(), 40);
  LePutU32(dib.data() + 4, uint32_t(width));
  LePutU32(dib.data() + 8, uint32_t(height));
  LePutU16(dib.data() + 12, 1);
  LePutU16(dib.data() + 14, uint32_t(bits));
  LePutU32(dib.data() + 16, bits == 8 ? 1 : 2);
  const int entries = 1 << bits;
  for (int i = 0; i < entries; ++i) {
    const uint8_t v = uint8_t(i * 255 / (entries - 1));
    dib.insert(dib.end(), {v, v, v, 0});
  }
  dib.insert(dib.end(), code.begin(), code.end());
  if (padded && code.size() < size_t(width) * height) dib.resize(dib.size() + size_t(width) * height - code.size(), 0);
  return BmpFile(dib, uint32_t(4 * entries));
}

// A 1-bit bitmap of a checker of 4-pixel squares over the table's two entries (B, G, R each).
std::string OneBitFile(int width, int height, uint8_t first, uint8_t second, uint32_t headerBytes = 40) {
  std::vector<uint8_t> dib(headerBytes, 0);
  LePutU32(dib.data(), headerBytes);
  LePutU32(dib.data() + 4, uint32_t(width));
  LePutU32(dib.data() + 8, uint32_t(height));
  LePutU16(dib.data() + 12, 1);
  LePutU16(dib.data() + 14, 1);
  dib.insert(dib.end(), {first, first, first, 0, second, second, second, 0});
  const size_t rowBytes = size_t((width + 31) / 32) * 4;
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < width; ++x)
      if ((x / 4 + y / 4) % 2) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    dib.insert(dib.end(), row.begin(), row.end());
  }
  return BmpFile(dib, 8);
}

TEST_F(Bmp, FilesOfImageMagickAndHandMadeRunLengthsRead) {
  const std::string source = SourcePicture(43, 27);
  struct Case {
    const char* what;
    std::vector<std::string> args;  // ImageMagick's, or none for a hand-made file
    std::string bytes;
    int32_t id;
  };
  const std::vector<uint8_t> rle8 = {3, 200, 0, 2, 1, 1, 0, 3, 10, 20, 30, 0, 5, 99, 0, 0, 2, 255, 0, 1};
  const std::vector<uint8_t> rle4 = {5, 0x1F, 0, 0, 0, 5, 0x23, 0x45, 0x60, 0, 0, 2, 2, 0, 2, 0xEE, 0, 1};
  const Case cases[] = {
      {"1 bit", {"-monochrome", "BMP3:@"}, "", BMP},
      {"4 bits", {"-colors", "16", "-type", "Palette", "-define", "bmp:format=bmp3", "BMP3:@"}, "", BMP},
      {"8 bits", {"-colors", "200", "-type", "Palette", "BMP3:@"}, "", BMP},
      {"RLE8", {"-colors", "200", "-type", "Palette", "-compress", "RLE", "BMP3:@"}, "", BMP},
      {"16 bits", {"-define", "bmp:subtype=RGB565", "BMP:@"}, "", BMP},
      {"24 bits", {"BMP3:@"}, "", BMP},
      {"32 bits", {"-alpha", "set", "-define", "bmp:format=bmp4", "BMP:@"}, "", BMP},
      {"the core header", {"-type", "TrueColor", "BMP2:@"}, "", OS2_BMP},
      {"hand-made RLE8", {}, RleFile(12, 4, 8, rle8, true), BMP},
      {"hand-made RLE4", {}, RleFile(9, 3, 4, rle4, true), BMP},
      // A 1-bit table of white then black, as most programs write it, and black then white.
      {"white-first 1 bit", {}, OneBitFile(21, 9, 255, 0), BMP},
      {"white-first 1 bit, later header", {}, OneBitFile(21, 9, 255, 0, 108), BMP},
      {"black-first 1 bit", {}, OneBitFile(21, 9, 0, 255), BMP},
  };
  for (const Case& c : cases) {
    std::string file = IoScratchFolder() + "peer.bmp";
    std::remove(file.c_str());
    if (c.args.empty()) {
      IoWriteFile("peer.bmp", c.bytes);
    } else {
      std::vector<std::string> args = {source};
      for (const std::string& a : c.args) args.push_back(a.back() == '@' ? a.substr(0, a.size() - 1) + file : a);
      ASSERT_TRUE(MagickMake(args, file)) << c.what;
    }
    LoadedPage page = LoadFile(file);
    ASSERT_NE(page.image, nullptr) << c.what << " " << page.text;
    EXPECT_EQ(page.formatId, c.id) << c.what;
    EXPECT_EQ(Difference(RgbOf(page.image), MagickPixels(file, "RGB")), "") << c.what;
  }
}

// A 32-bit bitmap whose V4 or V5 header gives an alpha mask has its alpha as a mask page, as
// ImageMagick decodes it; one whose alpha bits are all zero, or that has no alpha mask, has none.
TEST_F(Bmp, TheAlphaOfLaterHeadersIsAMaskPage) {
  const std::string source = SourcePicture(37, 23);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool alpha;
  };
  const Case cases[] = {
      {"V4, alpha", {"-alpha", "copy", "-define", "bmp:format=bmp4", "BMP:@"}, true},
      {"V5, alpha", {"-alpha", "copy", "BMP:@"}, true},
      {"V5, alpha all zero", {"-alpha", "set", "-channel", "A", "-evaluate", "set", "0", "+channel",
                              "BMP:@"}, false},
      {"V3, no alpha", {"-alpha", "off", "BMP3:@"}, false},
  };
  for (const Case& c : cases) {
    const std::string file = IoScratchFolder() + "alpha.bmp";
    std::remove(file.c_str());
    std::vector<std::string> args = {source};
    for (const std::string& a : c.args) args.push_back(a.back() == '@' ? a.substr(0, a.size() - 1) + file : a);
    ASSERT_TRUE(MagickMake(args, file)) << c.what;
    std::vector<LoadedPage> pages = LoadAll(file);
    ASSERT_EQ(pages.size(), c.alpha ? 2u : 1u) << c.what;
    ASSERT_NE(pages[0].image, nullptr) << c.what << " " << pages[0].text;
    EXPECT_EQ(Difference(RgbOf(pages[0].image), MagickPixels(file, "RGB")), "") << c.what;
    if (!c.alpha) continue;
    ASSERT_NE(pages[1].image, nullptr) << c.what << " " << pages[1].text;
    EXPECT_EQ(pages[1].kind, FPK_CHANNEL) << c.what;
    EXPECT_EQ(Difference(PixelsOf(pages[1].image), MagickPixels(file, "A")), "") << c.what;
  }
}

TEST_F(Bmp, DamagedAndRefusedFilesFailWithTheirText) {
  ImageHeader* image = PatternImage(IMG_PALETTED, 30, 20, 8, 3);
  const std::string path = IoScratchFolder() + "whole.bmp";
  ASSERT_EQ(SaveFile(path, BMP, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  const std::string file = IoReadFile(path);
  auto huge = [&](int32_t w, int32_t h) {
    std::string f = file;
    LePutU32(reinterpret_cast<uint8_t*>(f.data()) + 18, uint32_t(w));
    LePutU32(reinterpret_cast<uint8_t*>(f.data()) + 22, uint32_t(h));
    return f;
  };
  auto compression = [&](uint32_t size, uint32_t code) {
    std::string f = file;
    f.insert(54, std::string(size - 40, '\0'));
    LePutU32(reinterpret_cast<uint8_t*>(f.data()) + 14, size);
    LePutU32(reinterpret_cast<uint8_t*>(f.data()) + 30, code);
    LePutU32(reinterpret_cast<uint8_t*>(f.data()) + 10, LeGetU32(reinterpret_cast<const uint8_t*>(f.data()) + 10) + size - 40);
    return f;
  };
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t code;
  };
  const Case cases[] = {
      {"cut in the header", file.substr(0, 30), MOD_ERR_DAMAGED},
      {"cut in the table", file.substr(0, 54 + 500), MOD_ERR_DAMAGED},
      {"cut in the rows", file.substr(0, file.size() - 10), MOD_ERR_DAMAGED},
      {"2^31 - 1 pixels each way", huge(INT32_MAX, INT32_MAX), MOD_ERR_DAMAGED},
      {"2^31 - 1 pixels wide", huge(INT32_MAX, 20), MOD_ERR_DAMAGED},
      {"OS/2 Huffman", compression(64, 3), MOD_ERR_UNSUPPORTED},
      {"OS/2 RLE24", compression(64, 4), MOD_ERR_UNSUPPORTED},
      {"an RLE8 code cut off", RleFile(4, 2, 8, {2, 7, 0, 4, 1}), MOD_ERR_DAMAGED},
      {"an RLE4 delta cut off", RleFile(4, 2, 4, {2, 0x77, 0, 2, 1}), MOD_ERR_DAMAGED},
      {"RLE8 rows that end before the last row", RleFile(4, 3, 8, {4, 7, 0, 0, 4, 8}), MOD_ERR_DAMAGED},
  };
  for (const Case& c : cases) {
    LoadedPage page = LoadFile(IoWriteFile("bad.bmp", c.bytes));
    EXPECT_EQ(page.image, nullptr) << c.what;
    EXPECT_EQ(page.code, c.code) << c.what;
    EXPECT_FALSE(page.text.empty()) << c.what;
  }
}

}  // namespace
