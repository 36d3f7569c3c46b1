// The file dialogs' texts: a filter's extension, a path shortened for the folder menu, counts
// with thousands separators, the grey ramp and the depth texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/filter/dialog_texts.h"

namespace {

TEST(DialogTexts, FilterExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"*.TIF;*.TIFF", ".tif"}, {"*.TIFF", ".tif"}, {"*.ab;*.cd", ".ab"},
      {"*.abc", ".abc"},        {"*.*", ""},         {"picture.abc", ""}, {"*", ""}};
  for (const auto& [pattern, extension] : cases) EXPECT_EQ(FilterExtension(pattern), extension) << pattern;
}

TEST(DialogTexts, PathFolderOf) {
  EXPECT_EQ(PathFolderOf("/img/a.tif"), "/img");
  EXPECT_EQ(PathFolderOf("/a.tif"), "/");
  EXPECT_EQ(PathFolderOf("a.tif"), "");
}

TEST(DialogTexts, PathCompactDropsTheFoldersBehindTheEllipsisOneAtATime) {
  const std::string path = "/one/two/three/four/file.txt";  // 28 characters
  const std::pair<size_t, const char*> cases[] = {
      {28, "/one/two/three/four/file.txt"},
      {27, "/one/.../four/file.txt"},  // without two the text is as long as before
      {22, "/one/.../four/file.txt"},
      {21, "/one/.../file.txt"},
      {3, "/one/.../file.txt"},  // the file name always stays
  };
  for (const auto& [width, compact] : cases) EXPECT_EQ(PathCompact(path, width), compact) << width;
  EXPECT_EQ(PathCompact("/file.txt", 3), "/file.txt");
  EXPECT_EQ(PathCompact("/one/file.txt", 3), "/one/file.txt");  // nothing behind the ellipsis
}

TEST(DialogTexts, FormatThousands) {
  const std::pair<uint64_t, const char*> cases[] = {
      {1234567, "1,234,567"}, {999, "999"}, {1000, "1,000"}, {0, "0"}, {100000, "100,000"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatThousands(value), text) << value;
}

TEST(DialogTexts, PaletteIsGreyRamp) {
  std::vector<uint8_t> ramp(768);
  for (int i = 0; i < 768; ++i) ramp[size_t(i)] = uint8_t(i / 3);
  EXPECT_TRUE(PaletteIsGreyRamp(ramp.data(), 256));
  EXPECT_FALSE(PaletteIsGreyRamp(ramp.data(), 255));
  std::vector<uint8_t> other = ramp;
  other[3 * 7 + 1] = 9;  // entry 7 not grey
  EXPECT_FALSE(PaletteIsGreyRamp(other.data(), 256));
  other = ramp;
  std::swap(other[30], other[33]);  // greys out of order
  std::swap(other[31], other[34]);
  std::swap(other[32], other[35]);
  EXPECT_FALSE(PaletteIsGreyRamp(other.data(), 256));
  EXPECT_FALSE(PaletteIsGreyRamp(nullptr, 256));
}

// One bit a pixel is black and white only with a palette of black and white; two other colours
// (a one-colour picture's green, a light and a dark red) are told as such.
TEST(DialogTexts, DepthTextId) {
  const uint8_t blackWhite[] = {0, 0, 0, 255, 255, 255}, whiteBlack[] = {255, 255, 255, 0, 0, 0},
                green[] = {0, 128, 0}, reds[] = {64, 32, 192, 255, 255, 255};
  std::vector<uint8_t> ramp(768), colours(768, 40);
  for (int i = 0; i < 768; ++i) ramp[size_t(i)] = uint8_t(i / 3);
  struct Case { int bits; const uint8_t* bgr; int count; unsigned id; };
  const Case cases[] = {
      {1, nullptr, 0, 24924}, {1, blackWhite, 2, 24924}, {1, whiteBlack, 2, 24924},
      {1, green, 1, 35343},   {1, reds, 2, 35343},       {4, nullptr, 0, 24925},
      {8, ramp.data(), 256, 24926}, {8, colours.data(), 256, 24927}, {8, nullptr, 0, 0},
      {16, nullptr, 0, 24928}, {24, nullptr, 0, 24928}, {32, nullptr, 0, 24929}, {2, nullptr, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DepthTextId(c.bits, c.bgr, c.count), c.id) << c.bits << " bits, " << c.count;
}

}  // namespace
