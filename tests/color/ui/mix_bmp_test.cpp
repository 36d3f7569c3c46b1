// The mixing images' bitmap files: files ImageMagick writes read as ImageMagick reads them, the
// white-first 1-bit table, the refused and damaged files with their codes, and the 24-bit files
// we write, padded rows and all, read back by us and by ImageMagick.
#include "color/ui/mix_bmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/pixel.h"
#include "raster/transfer.h"

namespace {

namespace fs = std::filesystem;

// The path helper puts the files a case makes under dir_, which is removed both before and after
// the test.
class MixBmp : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder a test: ctest runs the cases side by side.
    dir_ = fs::path(testing::TempDir()) /
           ("mix-bmp-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that died before TearDown leaves its folder behind, and an old file there could stand
    // in for one that this run failed to write.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Gives what the command prints on standard output, or an empty string when it cannot be started
// or ends with a failure.
std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    // pclose waits for the command and gives its exit status. Output from a failed command is
    // dropped, so half a listing is not compared as if it were whole.
    if (pclose(p) != 0) out.clear();
  }
  return out;
}

// The pixels ImageMagick reads from a file, 0xRRGGBB, rows from the top.
std::vector<uint32_t> MagickPixels(const std::string& path, int width, int height) {
  // The filler is one above 0xFFFFFF, so a pixel that the listing leaves out cannot equal a real
  // colour, not even black. If convert fails, the whole result stays at this value and the
  // comparison fails.
  std::vector<uint32_t> pixels(size_t(width) * height, 0x1000000);
  std::istringstream lines(Run("convert '" + path + "' -depth 8 txt:-"));
  std::string line;
  while (std::getline(lines, line)) {
    int x, y;
    // The txt: listing opens with a line starting with '#'. The others look like "3,1: (255,0,0)
    // #FF0000 red", and sscanf has to find both coordinates before the line counts.
    if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%d,%d:", &x, &y) != 2) continue;
    const size_t hash = line.find('#');
    if (hash == std::string::npos || x >= width || y >= height) continue;
    // Six digits are taken because -depth 8 gives two to a channel; digits after them, such as an
    // alpha channel, are left out. In an image 5 wide, "3,1:" lands at 1 * 5 + 3 = 8.
    pixels[size_t(y) * width + x] = uint32_t(std::stoul(line.substr(hash + 1, 6), nullptr, 16));
  }
  return pixels;
}

// The pixels of an RGB image, rows from the top.
std::vector<uint32_t> ImagePixels(const ImageHeader* image) {
  std::vector<uint32_t> pixels;
  // Row 0 of an image is its bottom row, so the walk starts at height - 1 to give the same order
  // as ImageMagick's listing.
  for (int y = image->height - 1; y >= 0; --y)
    for (int x = 0; x < image->width; ++x) {
      ColorRec c;
      ImgGetPixelRgb(&c, image, x, y);
      // Component 2 goes to the red byte and component 0 to the blue one, which makes the values
      // comparable with 0xRRGGBB table entries.
      pixels.push_back(uint32_t(c.comp[2]) << 16 | uint32_t(c.comp[1]) << 8 | c.comp[0]);
    }
  return pixels;
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the bytes
// are on disk before a reader opens the path. A file already there is replaced.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened gives an empty string, so check that it exists or has a size
  // before indexing the result.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A bitmap file of our own making: an information header, the table's entries (blue, green,
// red), then `pixels` as given (already padded rows).
struct Handmade {
  int32_t width = 2, height = 1;
  int bits = 1;
  // With `used` at 0 the format takes the table to be full for its depth: 2 entries at 1 bit, 256
  // at 8 bits. A shorter table has to state its length here.
  uint32_t compression = 0, used = 0;
  std::vector<uint32_t> table;  // 0xRRGGBB
  std::string pixels;
  int64_t offset = -1;  // the table's end by default
};

// Writes the fields as they stand and checks none of them, which is what lets a case build a
// header that contradicts its own data.
std::string Bytes(const Handmade& h) {
  std::string tableBytes;
  // An entry takes four bytes, the last one zero: 0x112233 is stored as 33 22 11 00.
  for (uint32_t c : h.table) tableBytes += {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16), 0};
  // A three-entry table puts the pixels at 54 + 12 = 66. An explicit offset changes only this
  // field; the pixels still follow the table directly.
  const uint32_t offset = h.offset >= 0 ? uint32_t(h.offset) : uint32_t(54 + tableBytes.size());
  uint8_t header[54] = {};
  // 19778 is 0x4D42, which in little-endian order gives the letters "BM" that open a bitmap file.
  LePutU16(header, 19778);
  LePutU32(header + 2, uint32_t(54 + tableBytes.size() + h.pixels.size()));
  LePutU32(header + 10, offset);
  LePutU32(header + 14, 40);
  LePutU32(header + 18, uint32_t(h.width));
  // The cast keeps the sign bits, so a height of -1 is stored as 0xFFFFFFFF, the format's mark for
  // rows stored from the top.
  LePutU32(header + 22, uint32_t(h.height));
  LePutU16(header + 26, 1);
  LePutU16(header + 28, uint16_t(h.bits));
  LePutU32(header + 30, h.compression);
  LePutU32(header + 46, h.used);
  return std::string(reinterpret_cast<char*>(header), 54) + tableBytes + h.pixels;
}

TEST_F(MixBmp, FilesOfImageMagickReadAsItReadsThem) {
  struct Case {
    const char* name;
    const char* make;  // what convert draws
    int width, height, bits;
  };
  // Three of the widths leave padding in a row: 5 pixels take 1 byte at 1 bit or 3 bytes at 4
  // bits, both padded to 4, and 7 pixels at 24 bits take 21 bytes padded to 24. The forty-pixel
  // gradient is there to need more than the 16 colours of a 4-bit table.
  const Case cases[] = {
      {"b1.bmp", "-size 5x3 xc:white -fill black -draw 'point 1,1' -draw 'point 4,2' -type bilevel", 5, 3, 1},
      {"b4.bmp", "-size 5x3 xc:red -fill blue -draw 'point 1,1' -fill lime -draw 'point 4,2' -type palette", 5, 3, 4},
      {"b8.bmp", "-size 3x40 gradient:red-blue -rotate 90 -type palette", 40, 3, 8},
      {"b24.bmp", "-size 3x7 gradient:yellow-navy -rotate 90 -type truecolor", 7, 3, 24},
  };
  for (const Case& c : cases) {
    const std::string path = Path(c.name);
    ASSERT_EQ(std::system(("convert " + std::string(c.make) + " -compress none BMP3:'" + path + "'").c_str()), 0);
    // Byte 28 holds the low half of the bits per pixel. Without this check a different choice by
    // convert would leave one of the reader's depths untested while the case still passed.
    ASSERT_EQ(uint8_t(ReadBytes(path)[28]), c.bits) << c.name << ": ImageMagick chose the depth";
    ImageHeader* image = nullptr;
    ASSERT_EQ(BmpFileRead(path.c_str(), &image), BMP_OK) << c.name;
    EXPECT_EQ(ImagePixels(image), MagickPixels(path, c.width, c.height)) << c.name;
    ImgFree(image);
  }
}

TEST_F(MixBmp, AWhiteFirstOneBitTableIsWhiteForClearBits) {
  Handmade h;
  h.table = {0xFFFFFF, 0x000000};
  // 0x40 is 01000000, so the left pixel has index 0 and the right one index 1. The length is given
  // because the literal contains zero bytes, which would otherwise end the string.
  h.pixels = std::string("\x40\0\0\0", 4);  // bits 0, 1
  WriteBytes(Path("white-first.bmp"), Bytes(h));
  ImageHeader* image = nullptr;
  ASSERT_EQ(BmpFileRead(Path("white-first.bmp").c_str(), &image), BMP_OK);
  EXPECT_EQ(ImagePixels(image), (std::vector<uint32_t>{0xFFFFFF, 0x000000}));
  ImgFree(image);
}

TEST_F(MixBmp, RefusedAndDamagedFiles) {
  const std::string row8 = std::string("\x01\x02\0\0", 4);
  Handmade good;
  good.bits = 8;
  good.table = {0x112233, 0x445566, 0x778899};
  // States that the table has 3 entries; left at 0, it would claim 256.
  good.used = 3;
  good.pixels = row8;
  struct Case {
    const char* what;
    std::string bytes;
    int code;
  };
  std::vector<Case> cases;
  // Each call changes a fresh copy of the good file, so a case differs from it only by its own
  // change.
  auto with = [&](auto change) {
    Handmade h = good;
    change(h);
    return Bytes(h);
  };
  cases.push_back({"the good file", Bytes(good), BMP_OK});
  cases.push_back({"run-length coded", with([](Handmade& h) { h.compression = 1; }), BMP_UNSUPPORTED});
  cases.push_back({"16 bits", with([](Handmade& h) { h.bits = 16, h.table.clear(), h.used = 0; }), BMP_UNSUPPORTED});
  // Two pixels at 32 bits need 8 bytes and the file holds 4, yet the expected code is
  // BMP_UNSUPPORTED: the depth has to be judged before the length of the rows.
  cases.push_back({"32 bits", with([](Handmade& h) { h.bits = 32, h.table.clear(), h.used = 0; }), BMP_UNSUPPORTED});
  cases.push_back({"top-down", with([](Handmade& h) { h.height = -1; }), BMP_UNSUPPORTED});
  // The two bytes cut off are only padding. Both pixel indexes are still there, but a row without
  // its full padding counts as damaged.
  cases.push_back({"truncated rows", Bytes(good).substr(0, Bytes(good).size() - 2), BMP_INVALID});
  cases.push_back({"truncated header", Bytes(good).substr(0, 30), BMP_INVALID});
  std::string badType = Bytes(good);
  badType[0] = 'X';
  cases.push_back({"bad type", badType, BMP_INVALID});
  cases.push_back({"300 colours", with([](Handmade& h) { h.used = 300; }), BMP_INVALID});
  cases.push_back({"height 0", with([](Handmade& h) { h.height = 0; }), BMP_INVALID});
  cases.push_back({"width 30001", with([](Handmade& h) { h.width = 30001; }), BMP_INVALID});
  // The whole good file is 54 + 12 + 4 = 70 bytes long.
  cases.push_back({"offset past the end", with([](Handmade& h) { h.offset = 4000; }), BMP_INVALID});
  cases.push_back({"3 bits", with([](Handmade& h) { h.bits = 3; }), BMP_INVALID});
  for (const Case& c : cases) {
    WriteBytes(Path("case.bmp"), c.bytes);
    ImageHeader* image = nullptr;
    EXPECT_EQ(BmpFileRead(Path("case.bmp").c_str(), &image), c.code) << c.what;
    // A refused file must leave the caller's pointer null, so there is nothing to release after a
    // failure.
    EXPECT_EQ(image != nullptr, c.code == BMP_OK) << c.what;
    ImgFree(image);
  }
  ImageHeader* image = nullptr;
  EXPECT_EQ(BmpFileRead(Path("missing.bmp").c_str(), &image), BMP_NO_FILE);

  // An index past a short table takes its last colour.
  Handmade shortTable = good;
  // Index 9 is beyond the three entries and gives the last, 0x778899; index 0 still gives the
  // first.
  shortTable.pixels = std::string("\x09\x00\0\0", 4);
  WriteBytes(Path("short.bmp"), Bytes(shortTable));
  ASSERT_EQ(BmpFileRead(Path("short.bmp").c_str(), &image), BMP_OK);
  EXPECT_EQ(ImagePixels(image), (std::vector<uint32_t>{0x778899, 0x112233}));
  ImgFree(image);
}

TEST_F(MixBmp, OurFilesArePaddedAndReadBackByUsAndByImageMagick) {
  // Widths 1 to 5 need 1, 2, 3, 0 and 1 bytes of padding, so each possible amount occurs.
  for (int width = 1; width <= 5; ++width) {
    ImageHeader* image = ImgCreate(IMG_RGB24, width, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    ASSERT_NE(image, nullptr);
    std::vector<uint8_t> row(size_t((width * 3 + 3) & ~3));
    for (int y = 0; y < 2; ++y) {
      // The values differ between channels, columns and rows, so a swap of any of these shows. The
      // largest is 160 + 100 + 14 = 274, which wraps to 18 in a byte.
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + c] = uint8_t(40 * x + 100 * y + 7 * c);
      ASSERT_TRUE(ImgWriteRect(image, 0, y, width, 1, int32_t(row.size()), row.data(), 0));
    }
    const std::string path = Path("ours.bmp");
    // The path is already taken, so the write has to replace a file and not merely create one.
    WriteBytes(path, "the old file");
    ASSERT_EQ(BmpFileWrite(image, path.c_str()), BMP_OK) << width;
    const std::string bytes = ReadBytes(path);
    const size_t padded = size_t((width * 3 + 3) & ~3);
    EXPECT_EQ(LeGetU16(reinterpret_cast<const uint8_t*>(bytes.data())), 19778);
    EXPECT_EQ(LeGetU32(reinterpret_cast<const uint8_t*>(bytes.data()) + 10), 54u);
    EXPECT_EQ(uint8_t(bytes[28]), 24);
    EXPECT_EQ(bytes.size(), 54 + 2 * padded) << width;
    EXPECT_EQ(LeGetU32(reinterpret_cast<const uint8_t*>(bytes.data()) + 2), bytes.size());
    // Nothing may stay behind under the ".new" name once the write has succeeded.
    EXPECT_FALSE(fs::exists(path + ".new"));
    ImageHeader* back = nullptr;
    ASSERT_EQ(BmpFileRead(path.c_str(), &back), BMP_OK);
    EXPECT_EQ(ImagePixels(back), ImagePixels(image)) << width;
    // Our reader could share a mistake with our writer and still agree with it; ImageMagick reads
    // the file independently.
    EXPECT_EQ(MagickPixels(path, width, 2), ImagePixels(image)) << width;
    ImgFree(back);
    ImgFree(image);
  }
}

}  // namespace
