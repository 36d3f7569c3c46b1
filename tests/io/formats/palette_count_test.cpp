// Paletted files keep the number of their palette's entries: a file of fewer entries than its
// depth can index opens with that many and is written back with that many (as ImageMagick
// counts them), in its own format and in another; a file whose pixels index past its palette
// keeps them black.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "raster/palettes/palette.h"
#include "tests/io/formats/format_test.h"

namespace {

constexpr int32_t PNG = 0x322, GIF = 0x305, BMP = 0x301;

using PaletteCount = FormatTest;

// The colour map's entries ImageMagick finds in the file; -1 for none.
int MagickColormap(const std::string& path) {
  const std::string said = RunProgram({"identify", "-verbose", path});
  const std::string key = "Colormap entries: ";
  const size_t at = said.find(key);
  return at == std::string::npos ? -1 : std::stoi(said.substr(at + key.size()));
}

TEST_F(PaletteCount, AFilesPaletteKeepsItsEntriesThroughOpenAndSave) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // ImageMagick's, to make the file
    const char* type;               // its output type
    int32_t saveAs;
  };
  const std::vector<std::string> png8 = {"-colors", "16", "-define", "png:bit-depth=8", "-define", "png:color-type=3"};
  const Case cases[] = {{"PNG of 16 entries at 8 bits", png8, "PNG", PNG},
                        {"PNG of 16 entries at 8 bits, as BMP", png8, "PNG", BMP},
                        {"GIF of 32 entries", {"-colors", "32"}, "GIF", GIF},
                        {"GIF of 8 entries", {"-colors", "8"}, "GIF", GIF}};
  for (const Case& c : cases) {
    const std::string file = IoScratchFolder() + "few." + c.type;
    std::vector<std::string> args = {SourcePicture(45, 31)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(std::string(c.type) + ":" + file);
    ASSERT_TRUE(MagickMake(args, file)) << c.what;
    const int entries = MagickColormap(file);
    ASSERT_GT(entries, 0) << c.what;
    LoadedPage page = LoadFile(file);
    ASSERT_NE(page.image, nullptr) << c.what << " " << page.text;
    ASSERT_EQ(page.image->type, IMG_PALETTED) << c.what;
    EXPECT_EQ(PalGetCount(page.image->palette), entries) << c.what;
    const std::string written = IoScratchFolder() + "written.out";
    ASSERT_EQ(SaveFile(written, c.saveAs, {{page.image, FPK_IMAGE, ""}}), 0u) << c.what;
    EXPECT_EQ(MagickColormap(written), entries) << c.what;
    EXPECT_EQ(Difference(MagickPixels(written, "RGB"), MagickPixels(file, "RGB")), "") << c.what;
  }
}

// A PNG chunk: length, type, data and the CRC of type and data.
std::string Chunk(const char* type, const std::string& data) {
  std::string out;
  const uint32_t length = uint32_t(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) out += char(length >> shift);
  const std::string body = std::string(type, 4) + data;
  out += body;
  const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
  for (int shift = 24; shift >= 0; shift -= 8) out += char(crc >> shift);
  return out;
}

TEST_F(PaletteCount, PixelsPastAPngsPaletteReadBlack) {
  // Three pixels at 8 bits over a palette of two entries (red, green): indices 0, 1 and 5.
  const std::string header("\x00\x00\x00\x03\x00\x00\x00\x01\x08\x03\x00\x00\x00", 13);
  const std::string palette("\xff\x00\x00\x00\xff\x00", 6);
  const std::string row("\x00\x00\x01\x05", 4);
  std::string packed(compressBound(uLong(row.size())), '\0');
  uLongf packedBytes = uLongf(packed.size());
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedBytes,
                     reinterpret_cast<const Bytef*>(row.data()), uLong(row.size())), Z_OK);
  packed.resize(packedBytes);
  const std::string bytes = std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("PLTE", palette) +
                            Chunk("IDAT", packed) + Chunk("IEND", "");
  LoadedPage page = LoadFile(IoWriteFile("past.png", bytes));
  ASSERT_NE(page.image, nullptr) << page.text;
  EXPECT_EQ(PalGetCount(page.image->palette), 256);
  const std::vector<uint8_t> rgb = RgbOf(page.image);
  EXPECT_EQ(std::string(rgb.begin(), rgb.end()), std::string("\xff\x00\x00\x00\xff\x00\x00\x00\x00", 9));
}

}  // namespace
