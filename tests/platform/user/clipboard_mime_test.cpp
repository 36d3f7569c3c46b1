// The clipboard's conversions towards other programs: DIBs as PNG and BMP files both ways,
// damaged files refused, and text from outside made well-formed UTF-8.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/dib.h"
#include "platform/gdi/png.h"
#include "platform/user/clipboard_mime.h"

namespace {

// A packed bottom-up DIB of `bits` bits with `colours` table entries and its rows as given
// (rows top-down, each already padded).
std::vector<uint8_t> Dib(int width, int height, int bits, const std::vector<uint32_t>& colours,
                         const std::vector<std::vector<uint8_t>>& rows) {
  // Zeroing the header leaves biCompression at 0, which is BI_RGB, so the rows are plain pixels.
  // The positive height marks the DIB as bottom-up.
  BITMAPINFOHEADER h = {};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = (WORD)bits;
  h.biClrUsed = (DWORD)colours.size();
  std::vector<uint8_t> out(40);
  std::memcpy(out.data(), &h, 40);
  // A colour is written 0xRRGGBB in the tests and goes out low byte first, the blue, green, red,
  // reserved order of an RGBQUAD: 0xFF0000 becomes 00 00 FF 00.
  for (uint32_t c : colours)
    out.insert(out.end(), {(uint8_t)c, (uint8_t)(c >> 8), (uint8_t)(c >> 16), 0});
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    out.insert(out.end(), it->begin(), it->end());
  return out;
}

// Gives one 0xRRGGBB value per pixel, top row first. A PNG that can't be decoded gives an empty
// vector, so the comparison with the expected colours fails by itself.
std::vector<uint32_t> DecodedPng(const std::vector<uint8_t>& png, std::vector<uint8_t>* alpha) {
  Surface s;
  std::vector<uint32_t> out;
  if (!PngDecode(png.data(), png.size(), &s, alpha)) return out;
  for (int y = 0; y < s.height; ++y)
    out.insert(out.end(), SurfaceRow(s, y), SurfaceRow(s, y) + s.width);
  return out;
}

TEST(ClipboardMime, DibsOfEveryDepthBecomePngsOfTheirColours) {
  // The indices read red, green over blue, blue. The expected list is top-down too, so a
  // conversion that forgot to turn the rows over would show blue first.
  const std::vector<uint8_t> paletted =
      Dib(2, 2, 8, {0xFF0000, 0x00FF00, 0x0000FF}, {{0, 1, 0, 0}, {2, 2, 0, 0}});
  // The bytes 10 20 30 are blue, green and red, hence 0x302010 below. Two pixels take 6 bytes and
  // the row is padded to 8.
  const std::vector<uint8_t> direct =
      Dib(2, 1, 24, {}, {{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0}});
  const std::vector<uint8_t> withAlpha =
      Dib(2, 1, 32, {}, {{0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0xFF}});
  std::vector<uint8_t> png, alpha;
  ASSERT_TRUE(ClipDibToPng(paletted.data(), paletted.size(), &png));
  EXPECT_EQ(DecodedPng(png, &alpha),
            (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF}));
  ASSERT_TRUE(ClipDibToPng(direct.data(), direct.size(), &png));
  EXPECT_EQ(DecodedPng(png, &alpha), (std::vector<uint32_t>{0x302010, 0x605040}));
  EXPECT_TRUE(alpha.empty());
  ASSERT_TRUE(ClipDibToPng(withAlpha.data(), withAlpha.size(), &png));
  EXPECT_EQ(DecodedPng(png, &alpha), (std::vector<uint32_t>{0x302010, 0x605040}));
  EXPECT_EQ(alpha, (std::vector<uint8_t>{0x80, 0xFF})) << "the fourth bytes carry the alpha";
  // Only the last padding byte is missing, 47 bytes instead of 48, so the length is checked
  // against whole padded rows and not just their pixels.
  EXPECT_FALSE(ClipDibToPng(direct.data(), direct.size() - 1, &png)) << "rows cut short";

  // And back: an opaque PNG gives a 24-bit DIB, a transparent one a 32-bit DIB.
  for (const auto* source : {&direct, &withAlpha}) {
    ASSERT_TRUE(ClipDibToPng(source->data(), source->size(), &png));
    std::vector<uint8_t> dib;
    ASSERT_TRUE(ClipPngToDib(png.data(), png.size(), &dib));
    DibLayout made, was;
    ASSERT_TRUE(DibCheckPacked(dib.data(), dib.size(), DIB_RGB_COLORS, &made));
    ASSERT_TRUE(DibCheckPacked(source->data(), source->size(), DIB_RGB_COLORS, &was));
    EXPECT_EQ(made.bits, was.bits);
    EXPECT_EQ(made.width, was.width);
    EXPECT_EQ(made.height, was.height);
    // Both sources are one row high, so the byte comparison below can't tell a top-down DIB from a
    // bottom-up one; the direction is checked on its own.
    EXPECT_FALSE(made.topDown);
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 40, dib.end()),
              std::vector<uint8_t>(source->begin() + 40, source->end()));
  }
}

TEST(ClipboardMime, BmpFilesCarryTheirDibAndDamagedOnesAreRefused) {
  // Each byte holds two pixels, the high half first: 0x01, 0x00 is 0, 1, 0 and an unused half.
  // With two table entries the DIB is 40 + 8 + 8 = 56 bytes.
  const std::vector<uint8_t> dib =
      Dib(3, 2, 4, {0x000000, 0xFFFFFF}, {{0x01, 0x00, 0, 0}, {0x10, 0x10, 0, 0}});
  std::vector<uint8_t> bmp, back;
  ASSERT_TRUE(ClipDibToBmp(dib.data(), dib.size(), &bmp));
  EXPECT_EQ(bmp.size(), dib.size() + 14);
  ASSERT_TRUE(ClipBmpToDib(bmp.data(), bmp.size(), &back));
  EXPECT_EQ(back, dib);

  // Rows that stand apart from the header where the offset says.
  std::vector<uint8_t> gap = bmp;
  const size_t rowsAt = 14 + 40 + 8;
  gap.insert(gap.begin() + rowsAt, 6, 0xEE);
  // The offset of the rows is a little-endian number at byte 10. The new value, 62 + 6 = 68, fits
  // its lowest byte. The result must equal the DIB without the six filler bytes.
  gap[10] = (uint8_t)(rowsAt + 6);
  ASSERT_TRUE(ClipBmpToDib(gap.data(), gap.size(), &back));
  EXPECT_EQ(back, dib);

  struct Damage {
    const char* what;
    size_t at;
    uint8_t value;
  };
  const Damage damages[] = {{"not BM", 0, 'X'},
                            {"rows beyond the end", 10, 0xF0},
                            {"offset inside the header", 10, 20},
                            {"header size", 14, 13},
                            {"bit count", 14 + 14, 7}};
  for (const Damage& d : damages) {
    // Each round damages a fresh copy in one byte, so a refusal can only come from the field
    // named. An offset of 0xF0, for one, is 240 in a file of 70 bytes.
    std::vector<uint8_t> bad = bmp;
    bad[d.at] = d.value;
    EXPECT_FALSE(ClipBmpToDib(bad.data(), bad.size(), &back)) << d.what;
  }
  EXPECT_FALSE(ClipBmpToDib(bmp.data(), bmp.size() - 1, &back)) << "cut short";
  // The buffer is still whole, so the size argument alone must stop the reading: 20 bytes hold the
  // file header and 6 of the 40 bytes after it.
  EXPECT_FALSE(ClipBmpToDib(bmp.data(), 20, &back)) << "a header cut short";
}

TEST(ClipboardMime, TextFromOutsideBecomesWellFormedUtf8) {
  struct Case {
    std::string in;
    std::string out;
  };
  // EF BF BD is U+FFFD, the replacement character. "a\xFF" stands apart from "b" because a hex
  // escape takes in all the hex digits that follow it, and b is one.
  const Case cases[] = {
      {"\xC3\xA9\xE4\xB8\xAD", "\xC3\xA9\xE4\xB8\xAD"},  // é中 as they are
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                                     // a stray byte
      {"\xE4\xB8", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a cut sequence, byte by byte
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {std::string("ab\0cd", 5), "ab"},                          // up to the first 0
      {"a\nb\r\nc\n", "a\r\nb\r\nc\r\n"},                        // lines end with CR LF
  };
  for (const Case& c : cases) EXPECT_EQ(ClipTextFromUtf8(c.in.data(), c.in.size()), c.out);
  // The length 11 runs past the zero into "ta", so it is the conversion that must stop at the
  // zero. The lone CR between b and c is no line end and stays.
  const std::string ours("a\r\nb\rc\r\n\0tail", 11);
  EXPECT_EQ(ClipTextToUtf8(ours.data(), ours.size()), "a\nb\rc\n") << "and with LF outside";
}

}  // namespace
