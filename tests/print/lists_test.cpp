// The font usage list and the file-name list.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/memory/mem_block.h"
#include "print/font_list.h"

namespace {

const FontUsageData* Fonts(MemBlock* list) {
  return static_cast<const FontUsageData*>(MemBlockLock(list));
}

TEST(PrintLists, FontsAndFiles) {
  MemBlock* fonts = PrnFontListCreate();
  ASSERT_NE(fonts, nullptr);
  const PsFontKey a = {1, 12, 0x1};
  EXPECT_EQ(PrnFontListAddChar(fonts, &a, 'A', 0, 0, nullptr), 1);
  EXPECT_EQ(PrnFontListAddChar(fonts, &a, 'A', 1, 0, nullptr), 1);
  EXPECT_EQ(Fonts(fonts)->count, 1u);
  EXPECT_EQ(Fonts(fonts)->entries[0].charCount, 1);
  EXPECT_EQ(Fonts(fonts)->entries[0].bitmapCandidate, 1);
  // Style bits above bit 17 do not make another font.
  const PsFontKey high = {1, 12, 0x1 | (1u << 18)};
  PrnFontListAddChar(fonts, &high, 'B', 0, 0, nullptr);
  EXPECT_EQ(Fonts(fonts)->count, 1u);
  EXPECT_EQ(Fonts(fonts)->entries[0].charCount, 2);

  // A space alone marks the font used but not printable.
  const PsFontKey spaced = {2, 8, 0};
  PrnFontListAddChar(fonts, &spaced, 32, 0, 0, nullptr);
  uint32_t k = 0;
  ASSERT_EQ(PrnFontListFind(Fonts(fonts), &spaced, &k), 1);
  EXPECT_EQ(Fonts(fonts)->entries[k].flags & (FONT_FLAG_USED | FONT_FLAG_PRINTABLE), FONT_FLAG_USED);

  // The 26th font grows the list to 50; entries stay sorted by size, then face.
  for (int i = 0; i < 24; ++i) {
    const PsFontKey f = {100 - i, 40 - i, 0};
    PrnFontListAddChar(fonts, &f, 'x', 0, 0, nullptr);
  }
  EXPECT_EQ(Fonts(fonts)->count, 26u);
  EXPECT_EQ(Fonts(fonts)->capacity, 50u);
  const FontUsageData* d = Fonts(fonts);
  EXPECT_TRUE(std::is_sorted(d->entries, d->entries + d->count,
                             [](const PsFontEntry& x, const PsFontEntry& y) {
                               return x.size != y.size ? x.size < y.size : x.face < y.face;
                             }));

  // A 257th code is not stored and sends the font as outlines.
  const PsFontKey many = {3, 10, 0};
  for (int code = 0; code < 257; ++code)
    EXPECT_EQ(PrnFontListAddChar(fonts, &many, uint16_t(code), 0, 0, nullptr), 1);
  ASSERT_EQ(PrnFontListFind(Fonts(fonts), &many, &k), 1);
  const PsFontEntry& full = Fonts(fonts)->entries[k];
  EXPECT_EQ(full.charCount, 256);
  EXPECT_EQ(full.chars[255], 255);
  EXPECT_TRUE(full.flags & FONT_FLAG_OUTLINES);
  MemBlockFree(fonts);

  // File names: case counts, and the sixth grows the list by five slots.
  MemBlock* files = PrnFileListCreate();
  ASSERT_NE(files, nullptr);
  const char* names[] = {"a.tif", "b.tif", "c.tif", "d.tif", "e.tif", "f.tif"};
  for (const char* name : names) EXPECT_EQ(PrnFileListAdd(files, name), 1) << name;
  auto* data = static_cast<FileNameData*>(MemBlockLock(files));
  EXPECT_EQ(data->used, 6u);
  EXPECT_EQ(data->free, 4u);
  EXPECT_EQ(PrnFileListAdd(files, "a.tif"), 0);
  EXPECT_EQ(PrnFileListAdd(files, "A.TIF"), 1);
  MemBlock* copy = PrnFileListCopy(files);
  ASSERT_NE(copy, nullptr);
  auto* copied = static_cast<FileNameData*>(MemBlockLock(copy));
  EXPECT_EQ(copied->used, 7u);
  EXPECT_EQ(PrnFileListContains(copied, "f.tif"), 1);
  PrnFileListFree(copy);
  PrnFileListFree(files);
}

}  // namespace
