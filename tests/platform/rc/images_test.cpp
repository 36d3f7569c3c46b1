/*
 * Feeds pictures built in memory by the DIB fixture to the BMP and the icon or cursor converters
 * and compares the output with the DIB that went in. Damaged variants must make the converters
 * return false. The last test writes such files to a temporary folder and names them in a script,
 * which covers the way from a statement to its resource bytes and to an error with file and line.
 */
#include "platform/rc/images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/rc/script.h"
#include "platform/resource/format.h"
#include "tests/platform/rc/dib_fixture.h"

namespace {

constexpr size_t INFO = 40;

TEST(RcImages, BmpGivesItsPackedDibWithoutTheGapBeforeTheRows) {
  for (int bits : {1, 4, 8, 24, 32}) {
    const auto dib = MakeDib(3, 2, bits);
    // Four bytes for each of the 2^bits colours: 4u << 4 is 64, so 4-bit rows start at 104. Above
    // 8 bits there is no table and they start at 40.
    const size_t rowsAt = INFO + (bits <= 8 ? 4u << bits : 0);
    std::vector<uint8_t> out;
    std::string error;
    // The six gap bytes are 0xEE, so the result equals the DIB only if the rows are taken from the
    // file header's pixel offset, not from the end of the table.
    ASSERT_TRUE(RcBitmapFromBmp(MakeBmpFile(dib, rowsAt, 6), &out, &error)) << bits << error;
    EXPECT_EQ(out, dib) << bits;
  }
}

TEST(RcImages, UnsupportedOrBrokenBmpsAreRefused) {
  const auto dib = MakeDib(3, 2, 4);
  const size_t rowsAt = INFO + 64;
  const auto good = MakeBmpFile(dib, rowsAt);
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> value;  // bytes written at `at`; empty: cut the file there
  };
  // Offsets from 14 on lie in the DIB header, after the 14-byte file header; 10 is the pixel
  // offset field. The good file has 126 bytes and its table ends at 118, so 54 points into the
  // table and 0xFFFF past the end.
  const Case cases[] = {
      {"not a BMP", 0, {'X'}},
      {"run-length compressed", 14 + 16, {2}},
      {"top-down", 14 + 8, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"two planes", 14 + 12, {2}},
      {"pixel offset inside the colour table", 10, {14 + 40, 0, 0, 0}},
      {"pixel offset past the end", 10, {0xFF, 0xFF, 0, 0}},
      {"rows cut short", good.size() - 1, {}},
      {"header cut short", 14 + 20, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = good;
    if (c.value.empty()) {
      file.resize(c.at);
    } else {
      std::copy(c.value.begin(), c.value.end(), file.begin() + c.at);
    }
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(RcBitmapFromBmp(file, &out, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(RcImages, CursorKeepsItsHotSpotAndIconItsDib) {
  const auto dib = MakeDib(32, 32, 1, true);
  std::vector<uint8_t> out;
  std::string error;
  ASSERT_TRUE(RcIconFromFile(MakeIconFile(dib, 2, 32, 32, 5, 7), true, &out, &error)) << error;
  // The hot spot goes before the DIB as two little-endian 16-bit numbers, x first.
  std::vector<uint8_t> expected = {5, 0, 7, 0};
  expected.insert(expected.end(), dib.begin(), dib.end());
  EXPECT_EQ(out, expected);

  ASSERT_TRUE(RcIconFromFile(MakeIconFile(dib, 1, 32, 32), false, &out, &error)) << error;
  EXPECT_EQ(out, dib);
}

TEST(RcImages, BadIconAndCursorFilesAreRefused) {
  const auto dib = MakeDib(16, 16, 4, true);
  auto png = MakeIconFile(dib, 1, 16, 16);
  // The picture starts at 22, after a 6-byte header and one 16-byte directory entry. Overwriting
  // in place leaves the size in the directory true.
  std::copy_n("\x89PNG", 4, png.begin() + 22);
  auto cut = MakeIconFile(dib, 1, 16, 16);
  cut.pop_back();
  // The flag beside each file asks for a cursor. Columns of a 16-pixel picture run from 0 to 15,
  // so a hot spot at 16 is just outside.
  const std::pair<const char*, std::pair<std::vector<uint8_t>, bool>> cases[] = {
      {"an icon read as a cursor", {MakeIconFile(dib, 1, 16, 16), true}},
      {"a cursor read as an icon", {MakeIconFile(dib, 2, 16, 16), false}},
      {"hot spot outside", {MakeIconFile(dib, 2, 16, 16, 16, 0), true}},
      {"PNG picture", {png, false}},
      {"picture cut short", {cut, false}},
      {"odd height: no mask half", {MakeIconFile(MakeDib(16, 15, 4, false), 1, 16, 15), false}},
  };
  for (const auto& [what, input] : cases) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(RcIconFromFile(input.first, input.second, &out, &error)) << what;
  }
}

TEST(RcImages, ScriptsReferToPictureFiles) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("limner-rc-pictures-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the parser reads it.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const auto dib = MakeDib(3, 2, 8);
  const auto icon = MakeDib(16, 16, 4, true);
  write("p.bmp", MakeBmpFile(dib, INFO + 1024));
  write("i.ico", MakeIconFile(icon, 1, 16, 16));
  write("c.cur", MakeIconFile(icon, 2, 16, 16, 1, 2));
  write("bad.bmp", {'B', 'M'});

  RcScript script;
  std::string error;
  ASSERT_TRUE(RcParseText("bitmap 5 \"p.bmp\"\nicon 6 \"i.ico\"\ncursor 7 \"c.cur\"\n", "t.lrc",
                          dir.string(), &script, &error))
      << error;
  ASSERT_EQ(script.resources.size(), 3u);
  EXPECT_EQ(script.resources[0].type, RT_BITMAP);
  EXPECT_EQ(script.resources[0].bytes, dib);
  EXPECT_EQ(script.resources[1].type, RT_ICON);
  EXPECT_EQ(script.resources[1].bytes, icon);
  EXPECT_EQ(script.resources[2].type, RT_CURSOR);
  EXPECT_EQ(script.resources[2].bytes.size(), icon.size() + 4);

  EXPECT_FALSE(RcParseText("\nbitmap 5 \"bad.bmp\"\n", "t.lrc", dir.string(), &script, &error));
  EXPECT_EQ(error, "t.lrc:2: bad.bmp: not a BMP file");
  fs::remove_all(dir);
}

}  // namespace
