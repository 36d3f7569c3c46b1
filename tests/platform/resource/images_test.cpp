/*
 * Builds device-independent bitmaps in memory, some intact and some damaged, and checks the
 * offsets and sizes worked out for them. The ResImages tests go through a module, from
 * PictureModule to the ResGet calls, while the ResDib tests hand bytes straight to ResDibCheck.
 */
#include "platform/resource/images.h"

#include <gtest/gtest.h>

#include "platform/resource/format.h"
#include "tests/platform/rc/dib_fixture.h"
#include "tests/platform/resource/module_fixture.h"

namespace {

// The hot spot goes before the DIB as two 16-bit values, low byte first; the high bytes are fixed
// at 0, so x and y must be below 256.
std::vector<uint8_t> WithHotSpot(int x, int y, std::vector<uint8_t> dib) {
  const uint8_t hot[] = {static_cast<uint8_t>(x), 0, static_cast<uint8_t>(y), 0};
  dib.insert(dib.begin(), std::begin(hot), std::end(hot));
  return dib;
}

// Ids 1 to 3 are intact. Ids 9 to 11 are damaged yet must get through the module writer, so that
// the picture reader is what refuses them.
std::vector<uint8_t> PictureModule() {
  auto cut = MakeDib(3, 2, 4);
  cut.pop_back();
  RcScript script;
  script.resources = {
      {RT_BITMAP, 1, MakeDib(3, 2, 4), ""},
      {RT_ICON, 2, MakeDib(16, 16, 4, true), ""},
      {RT_CURSOR, 3, WithHotSpot(4, 5, MakeDib(32, 32, 1, true)), ""},
      {RT_BITMAP, 9, cut, ""},
      {RT_CURSOR, 10, {1, 0, 2}, ""},
      {RT_ICON, 11, MakeDib(16, 15, 4, false), ""},
  };
  return ModuleBytes(script);
}

TEST(ResImages, PicturesComeWithTheirLayout) {
  OpenModule module(PictureModule());
  ResImage bitmap;
  ASSERT_TRUE(ResGetBitmap(module.handle, 1, &bitmap));
  EXPECT_EQ(bitmap.layout.width, 3);
  EXPECT_EQ(bitmap.layout.height, 2);
  EXPECT_EQ(bitmap.layout.colorCount, 16u);
  // A 40-byte header and 16 colours of 4 bytes put the pixels at 104. Three 4-bit pixels take 12
  // bits, padded to a 4-byte row, so two rows end at 112.
  EXPECT_EQ(bitmap.layout.bitsOffset, 40u + 64u);
  EXPECT_EQ(bitmap.layout.rowBytes, 4u);
  EXPECT_EQ(bitmap.layout.maskBytes, 0u);
  EXPECT_EQ(bitmap.dibBytes, 40u + 64u + 8u);
  EXPECT_EQ(bitmap.dib[bitmap.layout.bitsOffset + 5], 5);  // the rows count up

  ResImage icon;
  ASSERT_TRUE(ResGetIcon(module.handle, 2, &icon));
  EXPECT_EQ(icon.layout.height, 16);
  // Sixteen 4-bit pixels make an 8-byte row, so the mask starts at 40 + 64 + 128 = 232; its 1-bit
  // rows are padded from 2 bytes to 4.
  EXPECT_EQ(icon.layout.maskOffset, 40u + 64u + 8u * 16u);
  EXPECT_EQ(icon.layout.maskBytes, 4u * 16u);

  ResImage cursor;
  ASSERT_TRUE(ResGetCursor(module.handle, 3, &cursor));
  EXPECT_EQ(cursor.hotSpot.x, 4);
  EXPECT_EQ(cursor.hotSpot.y, 5);
  EXPECT_EQ(cursor.layout.colorCount, 2u);
  // The 4 hot spot bytes are not counted: header 40, two colours 8, then picture and mask of 128
  // bytes each, 304 in total.
  EXPECT_EQ(cursor.dibBytes, 40u + 8u + 2u * 4u * 32u);
}

TEST(ResImages, MissingOrDamagedPicturesAreRefused) {
  OpenModule module(PictureModule());
  ResImage image;
  EXPECT_FALSE(ResGetBitmap(module.handle, 2, &image));   // an icon id, not a bitmap
  EXPECT_FALSE(ResGetBitmap(module.handle, 9, &image));   // rows cut short
  EXPECT_FALSE(ResGetCursor(module.handle, 10, &image));  // shorter than its hot spot
  EXPECT_FALSE(ResGetIcon(module.handle, 11, &image));    // odd height: no mask half
  EXPECT_FALSE(ResGetIcon(0, 2, &image));
}

struct DibCase {
  const char* what;
  size_t at;
  uint32_t value;
  int width;  // of the field at `at`: 2 or 4 bytes
};

TEST(ResDib, HeadersWeDoNotTakeAreRefused) {
  const DibCase cases[] = {
      {"header too small", 0, 12, 4},       {"header past the data", 0, 400, 4},
      {"zero width", 4, 0, 4},              {"negative height (top-down)", 8, 0xFFFFFFFE, 4},
      {"width too large", 4, 20000, 4},     {"two planes", 12, 2, 2},
      {"2 bits per pixel", 14, 2, 2},       {"run-length compression", 16, 2, 4},
      {"bit fields at 4 bits", 16, 3, 4},   {"more colours than 4 bits hold", 32, 17, 4},
  };
  const auto good = MakeDib(3, 2, 4);
  ResDibLayout layout;
  // The unpatched bitmap must pass first, so that a refusal below comes from the one changed
  // field.
  ASSERT_TRUE(ResDibCheck(good.data(), good.size(), false, &layout));
  for (const DibCase& c : cases) {
    auto dib = good;
    for (int i = 0; i < c.width; ++i) dib[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
    EXPECT_FALSE(ResDibCheck(dib.data(), dib.size(), false, &layout)) << c.what;
  }
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(ResDibCheck(good.data(), n, false, &layout)) << n;
  }
}

TEST(ResDib, BitFieldsAndColourCounts) {
  // 32 bits with bit fields: three masks after a 40-byte header.
  auto dib = MakeDib(2, 2, 32);
  dib[16] = 3;
  // Three masks of 4 bytes, left zero, move the pixels from 40 to 52.
  dib.insert(dib.begin() + 40, 12, 0);
  ResDibLayout layout;
  ASSERT_TRUE(ResDibCheck(dib.data(), dib.size(), false, &layout));
  EXPECT_EQ(layout.colorBytes, 12u);
  EXPECT_EQ(layout.bitsOffset, 52u);

  // 8 bits with 3 colours used.
  auto small = MakeDib(2, 2, 8);
  small[32] = 3;
  // Keeps the first 3 of 256 palette entries, 12 of 1024 bytes, to agree with the count just set
  // at offset 32.
  small.erase(small.begin() + 40 + 12, small.begin() + 40 + 1024);
  ASSERT_TRUE(ResDibCheck(small.data(), small.size(), false, &layout));
  EXPECT_EQ(layout.colorCount, 3u);
  EXPECT_EQ(layout.bitsOffset, 52u);
}

}  // namespace
