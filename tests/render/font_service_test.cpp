/*
 * Checks the font service, which turns a face name into an id, an id and a size into a font, and a
 * font into advances and glyph outlines, and the lookup of a face's Type 1 files. Read() reduces
 * an outline block to counts and a bounding box, so the cases compare shapes by measure instead of
 * point by point. They need DejaVu Sans, Liberation Serif and Nimbus Sans to be installed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/memory/mem_block.h"
#include "render/fonts/font_files.h"
#include "render/fonts/font_service.h"
#include "render/output_device.h"

namespace {

// What Read() found in one outline: its points, how many carry each mark, and the box around them.
// It stays at zeros when there is no data.
struct Outline {
  int count = 0;
  int closed = 0, groups = 0, moves = 0;
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Takes over the block and frees it after reading. The layout is a two-byte count n, n points of
// two 32-bit values, then n type bytes: 2 + 9n in all. For 3 points that is 29 bytes, with the
// types starting at 26.
Outline Read(MemBlock* block) {
  Outline o;
  const auto* data = static_cast<const uint8_t*>(MemBlockLock(block));
  if (!data) return o;
  uint16_t n;
  std::memcpy(&n, data, 2);
  EXPECT_EQ(MemBlockSize(block), 2 + size_t(n) * 9);
  o.count = n;
  for (int i = 0; i < n; ++i) {
    int32_t x, y;
    // Copied out bytewise because the points start at offset 2, where a 32-bit read would be
    // misaligned.
    std::memcpy(&x, data + 2 + i * 8, 4);
    std::memcpy(&y, data + 6 + i * 8, 4);
    // The first point seeds the box; starting from 0 would draw the origin into outlines that lie
    // away from it.
    o.minX = i ? std::min(o.minX, x) : x;
    o.maxX = i ? std::max(o.maxX, x) : x;
    o.minY = i ? std::min(o.minY, y) : y;
    o.maxY = i ? std::max(o.maxY, y) : y;
    const uint8_t type = data[2 + n * 8 + i];
    o.closed += (type & NODE_CLOSED) != 0;
    o.groups += (type & NODE_GROUP) != 0;
    // The move type is a value within the NODE_CONTROL bits, so it is compared after masking,
    // unlike the two flags above.
    o.moves += (type & NODE_CONTROL) == NODE_MOVE;
  }
  MemBlockFree(block);
  return o;
}

}  // namespace

TEST(FontService, FacesAreKnownByTheirIds) {
  const int32_t sans = FsFaceId("DejaVu Sans");
  EXPECT_GT(sans, 0);
  EXPECT_EQ(FsFaceId("DejaVu Sans"), sans);
  EXPECT_NE(FsFaceId("Liberation Serif"), sans);
  EXPECT_EQ(FsFaceId(""), 0);
  // Forty characters are too long for a face name and get the same 0 as an empty one.
  EXPECT_EQ(FsFaceId(std::string(40, 'x').c_str()), 0);
  EXPECT_EQ(FsCreateFont(0, 0, 1000), nullptr);
  EXPECT_EQ(FsCreateFont(9999, 0, 1000), nullptr);
  EXPECT_EQ(FsCreateFont(sans, 0, 0), nullptr);

  FsFont* font = FsCreateFont(sans, 0, 1000);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(FsIsOutlineFont(font), 1);
  char face[FS_FACE_NAME_BYTES];
  EXPECT_EQ(FsGetFaceName(font, face, sizeof face), 11);
  EXPECT_STREQ(face, "DejaVu Sans");
  // The answer is the length without the terminator, so room for 7 bytes yields 6 characters.
  EXPECT_EQ(FsGetFaceName(font, face, 7), 6);
  EXPECT_STREQ(face, "DejaVu");
  FsReleaseFont(font);
}

// Outlines are in drawing units at the font's size, y up from the baseline, every contour
// closed and only the first marked as the start of the group.
TEST(FontService, OutlinesAndAdvancesScaleWithTheSize) {
  const int32_t sans = FsFaceId("DejaVu Sans");
  FsFont* small = FsCreateFont(sans, 0, 100000);
  FsFont* large = FsCreateFont(sans, 0, 200000);
  ASSERT_TRUE(small && large);
  int32_t a = 0, b = 0;
  ASSERT_EQ(FsCharAdvance(small, 'A', &a), 1);
  ASSERT_EQ(FsCharAdvance(large, 'A', &b), 1);
  EXPECT_GT(a, 50000);
  EXPECT_LT(a, 80000);
  // The tolerance of 100 units leaves room for rounding at both sizes.
  EXPECT_NEAR(b, 2 * a, 100);

  const Outline o = Read(FsGlyphOutline(small, 'o'));
  // The letter has an outer and an inner contour, hence two moves and two closed ends in one
  // group.
  EXPECT_EQ(o.closed, 2);
  EXPECT_EQ(o.moves, 2);
  EXPECT_EQ(o.groups, 1);
  EXPECT_GT(o.minY, -3000);  // sits on the baseline
  EXPECT_GT(o.maxY, 40000);
  EXPECT_LT(o.maxY, 60000);
  const Outline big = Read(FsGlyphOutline(large, 'o'));
  EXPECT_NEAR(big.maxY, 2 * o.maxY, 100);
  EXPECT_NEAR(big.maxX, 2 * o.maxX, 100);

  const Outline p = Read(FsGlyphOutline(small, 'p'));
  EXPECT_LT(p.minY, -15000);  // the descender goes below the baseline
  EXPECT_EQ(FsGlyphOutline(small, ' '), nullptr);  // a space has advance but no outline
  EXPECT_EQ(FsCharAdvance(small, ' ', &a), 1);
  EXPECT_GT(a, 0);
  FsReleaseFont(small);
  FsReleaseFont(large);
}

// The Type 1 files of a face, one per style; faces without one, and names too long for the
// lookup, are unknown.
TEST(FontFiles, EachStyleHasItsOwnFile) {
  struct Case {
    const char* face;
    int style;
    int result;
    const char* name;
  };
  const Case cases[] = {
      {"Nimbus Sans", FS_FILE_REGULAR, 1, "NimbusSans-Regular"},
      {"Nimbus Sans", FS_FILE_ITALIC, 1, "NimbusSans-Italic"},
      {"Nimbus Sans", FS_FILE_BOLD, 1, "NimbusSans-Bold"},
      {"Nimbus Sans", FS_FILE_BOLD_ITALIC, 1, "NimbusSans-BoldItalic"},
      {"DejaVu Sans", FS_FILE_REGULAR, FS_ERR_UNKNOWN_FONT, ""},
      {"Nimbus Sans", 4, FS_ERR_UNKNOWN_FONT, ""},
      {"Nimbus Sans Nimbus Sans Nimbus Sans", FS_FILE_REGULAR, FS_ERR_UNKNOWN_FONT, ""},
  };
  for (const Case& c : cases) {
    // The filler shows that a failed lookup empties the name and does not leave the buffer as it
    // was.
    char name[FS_FILE_PS_NAME_BYTES] = "x";
    char path[1024] = "x";
    EXPECT_EQ(FsFontFileName(c.face, c.style, name, sizeof name), c.result) << c.face << c.style;
    EXPECT_STREQ(name, c.name) << c.face << c.style;
    EXPECT_EQ(FsFontFilePath(c.face, c.style, path, sizeof path), c.result) << c.face << c.style;
    if (c.result == 1) {
      // The folder depends on the installation, so the path is just searched for the file's name.
      EXPECT_NE(std::strstr(path, c.name), nullptr) << path;
    }
  }
  // An index's name is cut to the room given.
  char shortName[7];
  // Six characters and the terminator fit; the cut still counts as success.
  EXPECT_EQ(FsFontFileName("Nimbus Sans", FS_FILE_REGULAR, shortName, sizeof shortName), 1);
  EXPECT_STREQ(shortName, "Nimbus");
}
