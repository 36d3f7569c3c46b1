// The file dialogs' texts: a filter's extension, a path shortened for the folder menu, counts
// with thousands separators and the grey ramp.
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

}  // namespace
