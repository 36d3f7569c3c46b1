/*
 * Writes colour records as text and reads text back into records, then compares both ways. The
 * first test fixes the exact words and the next sends many records through both directions. The
 * reading tests cover odd spacing, numbers out of range and text that cannot be read, where the
 * answer is either the caller's default or white. Parsing ends with validation, so a default can
 * itself be corrected or replaced. The number reader used for such text is tested last, by itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "color/color_text.h"
#include "tests/color/color_test_util.h"

namespace {

// The colour texts are the resource module of every colour test (tests/color/test_install.h).
class ColorText : public ::testing::Test {
 protected:
  // Takes the record by value because formatting can change its model.
  static std::string Format(ColorRec color) {
    char out[CLR_TEXT_BYTES];
    // Filled with letters, so the text is right only if the formatter ends it itself, also where
    // the expected text is empty.
    std::memset(out, 'Z', sizeof out);
    ClrFormatText(&color, out);
    return out;
  }

  // Parses text over the default; the result of the parser goes to *result.
  static ColorRec Parse(const std::string& text, ColorRec color, int* result = nullptr) {
    // The text is copied into a buffer of the size the formatter uses, and longer text would be
    // cut.
    char buffer[CLR_TEXT_BYTES];
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    const int r = ClrParseText(&color, buffer);
    if (result) *result = r;
    return color;
  }
};

// Differs from WHITE in every field, so a result shows at once which of the two was returned.
const ColorRec DEFAULT = {CLR_GRAY, 9, "default", {99, 0, 0, 0}};
const ColorRec WHITE = {CLR_RGB, 5, nullptr, {255, 255, 255, 0}};

TEST_F(ColorText, WrittenForm) {
  struct Case {
    ColorRec color;
    const char* text;
  };
  // RGB is written red first although the record holds blue first. A kind of 7 * 256 + 5 is the
  // plain kind with sub-kind 7, giving two words. Several models ignore the record's kind: CMYK255
  // writes CUSTOM even for kind 9, and SPOT takes its last word from the model. Components are
  // shown by their real width and sign, so 0xEC in Lab is -20 and the bytes 34 12 are 4660.
  const Case cases[] = {
      {Rec(CLR_RGB, 1, 2, 3, 0, 9), "RGB 3 2 1 PALETTE9"},
      {Rec(CLR_RGB, 1, 2, 3, 0, 7 * 256 + 5), "RGB 3 2 1 CUSTOM PALETTE7"},
      {Rec(CLR_RGB, 1, 2, 3, 0, 5), "RGB 3 2 1 CUSTOM CUSTOM"},
      {Rec(CLR_RGB, 1, 2, 3, 0, 40), "RGB 3 2 1 CUSTOM"},
      {Rec(CLR_CMYK_PERCENT, 0, 0, 0, 100, 12), "CMYK 0 0 0 100 SPOTLAB"},
      {Rec(CLR_CMYK, 1, 2, 3, 4, 9), "CMYK255 1 2 3 4 CUSTOM"},
      {Rec(CLR_LAB, 50, 0xEC, 35), "LAB 50 -20 35 CUSTOM"},
      {RecWord(CLR_HSB, -1, 7, 8), "HSB -1 7 8 CUSTOM"},
      {Rec(CLR_BW, 0xFF, 0xFF, 0xFF, 0xFF), "BW -1 CUSTOM"},
      {Rec(CLR_CATALOG, 0x34, 0x12, 50, 0, 9), "SPOT 4660 50 CATALOG"},
      {Rec(CLR_SPOT_LAB, 0xE7, 0x07, 50, 0), "SPOT 2023 50 SPOTLAB"},
      {Rec(CLR_LAB_OFFSET, 1, 2, 3), "LABOFFSET 1 2 3 CUSTOM"},
      {Rec(10, 1, 2, 3), ""},
      {Rec(CLR_PALETTE_INDEX, 1, 2, 3), ""},
      {Rec(CLR_XYZ, 1, 2, 3), ""},
      {Rec(CLR_RGB_TINT, 1, 2, 3, 50), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.color), c.text) << Show(c.color);

  // Model 0 is written as CMYK in percent, and the caller's record becomes that model.
  ColorRec none = Rec(CLR_NONE, 1, 2, 3, 4);
  char out[CLR_TEXT_BYTES];
  ClrFormatText(&none, out);
  EXPECT_STREQ(out, "CMYK 1 2 3 4 CUSTOM CUSTOM");
  EXPECT_EQ(none.model, CLR_CMYK_PERCENT);
}

TEST_F(ColorText, EveryModelKindAndSubKindRoundTrips) {
  // All values here are already in range, since reading would correct any other and the records
  // would differ.
  std::vector<ColorRec> colors = {
      Rec(CLR_CATALOG, 0, 0, 50, 0, CLR_KIND_CATALOG),
      Rec(CLR_SPOT_LAB, 0xE7, 0x07, 100, 0, CLR_KIND_SPOT_LAB),
      Rec(CLR_CMYK, 0, 1, 254, 255),
      Rec(CLR_CMYK_ALT, 255, 0, 7, 9),
      Rec(CLR_CMY, 1, 2, 3),
      RecWord(CLR_HSB, 359, 7, 255),
      RecWord(CLR_HLS, 360, 255, 0),
      Rec(CLR_BW, 1),
      Rec(CLR_BW, 0),
      Rec(CLR_GRAY, 200),
      Rec(CLR_YIQ, 1, 128, 255),
      Rec(CLR_LAB, 50, 0xEC, 35),
      Rec(CLR_LAB, 255, 0x80, 0x7F),
      Rec(CLR_LAB_OFFSET, 0, 128, 255),
  };
  // CMYK in percent and RGB carry any palette kind, and the plain kind a sub-kind.
  for (int kind = 1; kind <= 16; ++kind) {
    colors.push_back(Rec(CLR_CMYK_PERCENT, 0, 10, 99, 100, kind));
    colors.push_back(Rgb(0, 128, 255));
    colors.back().kind = static_cast<int16_t>(kind);
    // The plain kind cannot be its own sub-kind in text: "CUSTOM CUSTOM" already stands for plain
    // with no sub-kind, so 5 * 256 + 5 would come back as 5.
    if (kind != CLR_KIND_PLAIN) {
      colors.push_back(Rec(CLR_CMYK_PERCENT, 1, 2, 3, 4, kind * 256 + 5));
      colors.push_back(Rec(CLR_RGB, 1, 2, 3, 0, kind * 256 + 5));
    }
  }
  for (const ColorRec& color : colors) {
    const std::string text = Format(color);
    int result = 0;
    // The default is a named grey, so a parser that skipped the text could not pass.
    EXPECT_COLOR(Parse(text, DEFAULT, &result), color) << text;
    EXPECT_EQ(result, 1) << text;
  }
}

TEST_F(ColorText, Reading) {
  struct Case {
    const char* text;
    ColorRec expected;
    int result;
  };
  // Numbers are cut to the width of their field: 300 becomes 300 - 256 = 44, and 4294967297, one
  // more than 32 bits hold, becomes 1. A minus sign counts only where the part is signed, so -2 in
  // RGB reads as 2 while Lab a and b keep theirs. Letters before a number are skipped. A second
  // palette word is read only after CUSTOM. A first token with an 'x' picks the model by the
  // number after it, as 9 does for grey.
  const Case cases[] = {
      {"RGB 1 2 3 CUSTOM PALETTE7", Rec(CLR_RGB, 3, 2, 1, 0, 7 * 256 + 5), 1},
      {"RGB 1 2 3 CUSTOM CUSTOM", Rgb(1, 2, 3), 1},
      {"RGB 1 2 3 CUSTOM BOGUS", Rgb(1, 2, 3), 1},
      {"RGB 1 2 3 BOGUS", Rgb(1, 2, 3), 1},
      {"RGB 1 2 3 PALETTE9 PALETTE7", Rec(CLR_RGB, 3, 2, 1, 0, 9), 1},
      {"HSB 1 2 3 PALETTE9", Rec(CLR_HSB, 1, 0, 2, 3, 9), 1},
      {"  RGB   1  2 3  ", Rgb(1, 2, 3), 1},
      {"RGB 1", Rgb(1, 0, 0), 1},
      {"RGB 300 -2 x3", Rgb(44, 2, 3), 1},
      {"LAB 50 -20 35", Rec(CLR_LAB, 50, 0xEC, 35), 1},
      {"LAB -50 a-20 -35", Rec(CLR_LAB, 50, 0xEC, 0xDD), 1},
      {"GRAY 4294967297", Rec(CLR_GRAY, 1), 1},
      {"SPOT 3 50 SPOTLAB", Rec(CLR_SPOT_LAB, 3, 0, 50, 0, CLR_KIND_SPOT_LAB), 1},
      {"SPOT 0 50 CATALOG", Rec(CLR_CATALOG, 0, 0, 50, 0, CLR_KIND_CATALOG), 1},
      {"SPOT 0 50", Rec(CLR_CATALOG, 0, 0, 50, 0, CLR_KIND_CATALOG), 1},
      {"x5 1 2 3 PALETTE9", Rgb(1, 2, 3), 1},
      {"0x9 7", Rec(CLR_GRAY, 7), 1},
      // The text keeps numbers unchecked; they are brought into range as they are read.
      {"CMYK 150 0 0 255 CUSTOM", Rec(CLR_CMYK_PERCENT, 100, 0, 0, 100), 1},
      {"SPOT 3 250 SPOTLAB", Rec(CLR_SPOT_LAB, 3, 0, 100, 0, CLR_KIND_SPOT_LAB), 1},
      {"SPOT 0 65535 CATALOG", Rec(CLR_CATALOG, 0, 0, 100, 0, CLR_KIND_CATALOG), 1},
      {"HSB 400 1 2", RecWord(CLR_HSB, 360, 1, 2), 1},
      {"HLS 65535 1 2", RecWord(CLR_HLS, 0, 1, 2), 1},
      {"BW 7", Rec(CLR_BW, 1), 1},
      // What cannot be read gives white.
      {"RGB", WHITE, 0},
      {"Bogus 1 2 3", WHITE, 0},
      {"x10 1 2", WHITE, 0},
      {"x 1 2", WHITE, 0},
      {"SPOT 5 50 CATALOG", WHITE, 0},
      // A first token that is neither a keyword nor holds an 'x' keeps the default.
      {"12 34", DEFAULT, 1},
      {"", DEFAULT, 1},
      {"    ", DEFAULT, 1},
  };
  for (const auto& c : cases) {
    int result = -1;
    EXPECT_COLOR(Parse(c.text, DEFAULT, &result), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(result, c.result) << '"' << c.text << '"';
  }
}

TEST_F(ColorText, DefaultIsValidatedOrReplaced) {
  // The default is kept, brought into range.
  int result = 0;
  ColorRec kept = Parse("", Rec(CLR_CMYK_PERCENT, 200, 1, 2, 3, 0), &result);
  // Two repairs are made: 200 percent becomes 100, and kind 0 becomes the plain kind 5.
  EXPECT_COLOR(kept, Rec(CLR_CMYK_PERCENT, 100, 1, 2, 3, 5));
  EXPECT_EQ(result, 1);
  // A default that names an absent catalogue entry is not usable.
  EXPECT_COLOR(Parse("", RecWord(CLR_CATALOG, 5, 100, 0), &result), WHITE);
  EXPECT_EQ(result, 0);
  // "17" is not a keyword, so the default is taken as for empty text, and it fails validation in
  // the same way.
  EXPECT_COLOR(Parse("17", RecWord(CLR_CATALOG, 5, 100, 0), &result), WHITE);
}

TEST(ClrReadNumber, ReadsSignAndDigits) {
  struct Case {
    const char* text;
    int32_t value;
    int length;
  };
  // The reader moves the caller's pointer past what it used. A lone minus is used up and gives 0,
  // while a letter is left in place. Digits past 32 bits wrap but are all consumed, 10 of them for
  // 4294967297. The smallest 32-bit number must come out exact, though its positive counterpart
  // does not fit.
  const Case cases[] = {
      {"123abc", 123, 3}, {"-45", -45, 3}, {"x", 0, 0},           {"-", 0, 1},
      {"", 0, 0},         {"007", 7, 3},   {"4294967297", 1, 10}, {"-2147483648", INT32_MIN, 11},
  };
  for (const auto& c : cases) {
    const char* p = c.text;
    EXPECT_EQ(ClrReadNumber(&p), c.value) << c.text;
    EXPECT_EQ(p - c.text, c.length) << c.text;
  }
}

}  // namespace
