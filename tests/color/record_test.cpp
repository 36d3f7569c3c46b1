/*
 * Checks the plain handling of a colour record: its stored bytes, the repair of values out of
 * range and the preset colours. The validation and preset tests are tables in which a record is
 * changed in place and compared whole, so a field that should have stayed alone is noticed too.
 * The storage test writes a record, alters the bytes and reads them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "color/presets.h"
#include "color/validate.h"
#include "tests/color/color_test_util.h"

namespace {

TEST(ColorRecord, StoredFormIsTwelveBytesWithAnEmptyNameField) {
  const ColorRec color = {CLR_TINT_ENTRY, -2, "Ocean", {0x34, 0x12, 50, 0xFF}};
  // One byte more than a record, so a write past the twelfth byte would change the last 0xCC.
  std::vector<uint8_t> bytes(CLR_RECORD_BYTES + 1, 0xCC);
  ClrRecordWrite(color, bytes.data());
  // Model and kind come first as 16-bit values, low byte first, so kind -2 is FE FF. Four zero
  // bytes stand for the name, and the four components follow.
  const std::vector<uint8_t> expected = {22, 0, 0xFE, 0xFF, 0, 0, 0, 0, 0x34, 0x12, 50, 0xFF, 0xCC};
  EXPECT_EQ(bytes, expected);

  // Whatever a file holds in the name field, the record read back has no name.
  bytes[4] = 0x78;
  bytes[7] = 0x12;
  EXPECT_COLOR(ClrRecordRead(bytes.data()),
               (ColorRec{CLR_TINT_ENTRY, -2, nullptr, {0x34, 0x12, 50, 0xFF}}));
}

TEST(ClrValidate, BringsRecordsIntoRange) {
  struct Case {
    const char* what;
    ColorRec color;
    int usable;
    ColorRec expected;
  };
  // Some models read their components as wider numbers. Black and white is one 32-bit value, so
  // bytes 0 1 0 0 are 256 and become 1, while FD FF FF FF is -3 and becomes 0. A spot tint is a
  // word: 2C 01 is 300 and becomes 100. The kind is judged by its low byte, so 0x0700 has none and
  // becomes 5. A record that is not usable is still corrected.
  const Case cases[] = {
      {"percent above 100", Rec(CLR_CMYK_PERCENT, 150, 100, 0, 255), 1,
       Rec(CLR_CMYK_PERCENT, 100, 100, 0, 100)},
      {"hue above 360", RecWord(CLR_HSB, 400, 1, 2), 1, RecWord(CLR_HSB, 360, 1, 2)},
      {"negative hue", RecWord(CLR_HLS, -5, 1, 2), 1, RecWord(CLR_HLS, 0, 1, 2)},
      {"hue in range", RecWord(CLR_HLS, 359, 1, 2), 1, RecWord(CLR_HLS, 359, 1, 2)},
      {"black and white above 1", Rec(CLR_BW, 0, 1, 0, 0), 1, Rec(CLR_BW, 1)},
      {"negative black and white", Rec(CLR_BW, 0xFD, 0xFF, 0xFF, 0xFF), 1, Rec(CLR_BW, 0)},
      {"catalogue number 0 with a tint above 100", RecWord(CLR_CATALOG, 0, 250, 0), 1,
       Rec(CLR_CATALOG, 0, 0, 100, 0, CLR_KIND_CATALOG)},
      {"absent catalogue entry", RecWord(CLR_CATALOG, 5, 100, 0), 0,
       Rec(CLR_CATALOG, 5, 0, 100, 0, CLR_KIND_CATALOG)},
      {"catalogue number out of range", RecWord(CLR_CATALOG, 1000, 100, 0), 0,
       Rec(CLR_CATALOG, 0xE8, 3, 100, 0, CLR_KIND_CATALOG)},
      {"spot tint above 100", RecWord(CLR_SPOT_LAB, 7, 0x2C, 1), 1,
       RecWord(CLR_SPOT_LAB, 7, 100, 0)},
      {"tinted RGB above 100", Rec(CLR_RGB_TINT, 1, 2, 3, 200), 1, Rec(CLR_RGB_TINT, 1, 2, 3, 100)},
      {"tint entry above 100", Rec(CLR_TINT_ENTRY, 1, 0, 101, 9), 1,
       Rec(CLR_TINT_ENTRY, 1, 0, 100, 9)},
      {"no palette kind", Rec(CLR_RGB, 1, 2, 3, 0, 0x0700), 1, Rec(CLR_RGB, 1, 2, 3, 0, 5)},
      {"a kind with a sub-kind stays", Rec(CLR_RGB, 1, 2, 3, 0, 0x0705), 1,
       Rec(CLR_RGB, 1, 2, 3, 0, 0x0705)},
  };
  for (const auto& c : cases) {
    // Validation works in place, so the row's own colour is copied first.
    ColorRec color = c.color;
    EXPECT_EQ(ClrValidate(&color), c.usable) << c.what;
    EXPECT_COLOR(color, c.expected) << c.what;
  }
}

TEST(ClrPresets, SetTheWholeRecord) {
  struct Case {
    ColorRec* (*set)(ColorRec*);
    ColorRec expected;
  };
  const Case cases[] = {
      {ClrSetCmykCyan, Rec(CLR_CMYK_PERCENT, 100, 0, 0, 0)},
      {ClrSetCmykMagenta, Rec(CLR_CMYK_PERCENT, 0, 100, 0, 0)},
      {ClrSetCmykYellow, Rec(CLR_CMYK_PERCENT, 0, 0, 100, 0)},
      {ClrSetCmykBlack, Rec(CLR_CMYK_PERCENT, 0, 0, 0, 100)},
      {ClrSetCmykWhite, Rec(CLR_CMYK_PERCENT, 0, 0, 0, 0)},
      // The RGB presets keep the unused fourth byte.
      {ClrSetRgbBlack, Rec(CLR_RGB, 0, 0, 0, 0x44)},
      {ClrSetWhite, Rec(CLR_RGB, 255, 255, 255, 0x44)},
  };
  for (const auto& c : cases) {
    // Each field starts with a value no preset wants, which shows up if a preset leaves it unset.
    ColorRec color = {CLR_HSB, 9, "old", {0x11, 0x22, 0x33, 0x44}};
    EXPECT_EQ(c.set(&color), &color);
    EXPECT_COLOR(color, c.expected);
  }
}

}  // namespace
