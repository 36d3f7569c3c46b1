// Device-independent bitmaps: round trips at every depth and row order, the 16-bit colour
// widening, source rectangles of bottom-up images, headers that are refused, read-back forms.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas.h"
#include "tests/platform/base/dib_builder.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/region.h"

namespace {

// Builds packed DIBs in memory and passes them to the bitmap calls, then compares bytes or pixels
// with values worked out in the test. MakeDib makes the header, colour table and masks, and
// FillPixels writes a pattern that the format can hold without loss, so a byte comparison is a
// fair check. Drawing goes to a Canvas, which starts white unless a colour is given, and GetPixel
// or GetDIBits reads it back. Rows are addressed in stored order, so with a positive height the
// first stored row is the bottom of the picture.
constexpr COLORREF kWhite = RGB(255, 255, 255);

using Dib = PackedDib;

// Distinct colours at 1, 4 and 8 bits: entry i is (i * 37, 255 - i * 11, i * 5) modulo 256.
Dib MakeDib(int width, int height, int bits, DWORD compression = BI_RGB,
            const DWORD* masks = nullptr) {
  // Stays empty above 8 bits, where pixels hold colours rather than indexes. Entry 3, for example,
  // is (111, 222, 15), packed as 0x6FDE0F. The factor 37 is odd, so the red values of all 256
  // entries differ.
  std::vector<uint32_t> table;
  for (int i = 0; bits <= 8 && i < (1 << bits); ++i)
    table.push_back(static_cast<uint32_t>((i * 37 & 255) << 16 | ((255 - i * 11) & 255) << 8 |
                                          (i * 5 & 255)));
  std::vector<uint32_t> fields;
  // A bit-field DIB needs exactly three masks, so `masks` must not be null with BI_BITFIELDS.
  if (compression == BI_BITFIELDS) fields.assign(masks, masks + 3);
  return MakePackedDib(width, height, bits, table, compression, fields);
}

// Fills the rows with values the format keeps exactly; the padding stays zero.
void FillPixels(Dib& d, int width, int height, int bits, bool colours565 = false) {
  // A negative height means top-down rows; y counts stored rows either way, so the same bytes give
  // a picture flipped between the two orders.
  for (int y = 0; y < std::abs(height); ++y) {
    uint8_t* row = d.Bits() + static_cast<size_t>(y) * d.rowBytes;
    for (int x = 0; x < width; ++x) {
      const int k = y * width + x;
      if (bits <= 8) {
        const int perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits: at 4 bits x = 0 shifts by 4 and x = 1 by 0.
        // The value is OR-ed in, so the rows must be zero beforehand.
        const int shift = 8 - bits - (x % perByte) * bits;
        row[x / perByte] |= static_cast<uint8_t>(((k * 7 + 3) % (1 << bits)) << shift);
      } else if (bits == 16) {
        // With 5-5-5 colours the top bit belongs to no channel and would be lost on the way
        // through a bitmap, so it is masked off; 5-6-5 uses all 16 bits.
        const uint16_t v = static_cast<uint16_t>((k * 2741 + 17) & (colours565 ? 0xFFFF : 0x7FFF));
        row[2 * x] = v & 0xFF;
        row[2 * x + 1] = v >> 8;
      } else {
        for (int b = 0; b < bits / 8; ++b)
          row[x * bits / 8 + b] = static_cast<uint8_t>(k * 29 + b * 71 + 5);
        // The fourth byte carries no colour, and the byte comparisons expect it back as zero.
        if (bits == 32) row[4 * x + 3] = 0;
      }
    }
  }
}

TEST(Dib, RoundTripsAtEveryDepthAndRowOrder) {
  const DWORD masks565[3] = {0xF800, 0x07E0, 0x001F};
  const DWORD masksBgr[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};
  struct Case {
    int bits;
    DWORD compression;
    const DWORD* masks;
  };
  const Case cases[] = {{1, BI_RGB, nullptr},  {4, BI_RGB, nullptr},        {8, BI_RGB, nullptr},
                        {16, BI_RGB, nullptr}, {16, BI_BITFIELDS, masks565}, {24, BI_RGB, nullptr},
                        {32, BI_RGB, nullptr}, {32, BI_BITFIELDS, masksBgr}};
  // Seven pixels leave unused space at the end of the row at each depth but 32: at 24 bits they
  // take 21 of 24 bytes. The comparisons cover that padding too.
  const int width = 7;
  for (const Case& c : cases) {
    for (int height : {3, -3}) {
      SCOPED_TRACE(testing::Message() << c.bits << " bits, compression " << c.compression
                                      << ", height " << height);
      Dib in = MakeDib(width, height, c.bits, c.compression, c.masks);
      // Compares addresses, not mask values: the case table holds a pointer to this very array.
      FillPixels(in, width, height, c.bits, c.masks == masks565);
      // Through a DIB section of the same format (its own bits) and a true-colour bitmap.
      void* bits = nullptr;
      const HBITMAP section = CreateDIBSection(0, in.Info(), DIB_RGB_COLORS, &bits, 0, 0);
      ASSERT_NE(section, 0u);
      std::memcpy(bits, in.Bits(), in.bytes.size() - in.bitsAt);
      Canvas colour(width, 3);
      const HDC sectionDc = CreateCompatibleDC(0);
      const HGDIOBJ old = SelectObject(sectionDc, section);
      BitBlt(colour.dc, 0, 0, width, 3, sectionDc, 0, 0, SRCCOPY);
      // Clears the padding as well as the pixels; the white fill then changes just the pixels, so
      // the blit back has to restore them all and neither call may touch the padding.
      std::memset(bits, 0, in.bytes.size() - in.bitsAt);
      PatBlt(sectionDc, 0, 0, width, 3, WHITENESS);
      BitBlt(sectionDc, 0, 0, width, 3, colour.dc, 0, 0, SRCCOPY);
      EXPECT_EQ(std::memcmp(bits, in.Bits(), in.bytes.size() - in.bitsAt), 0) << "section";
      // GetDIBits of the section in its own format gives the same bytes back.
      Dib out = MakeDib(width, height, c.bits, c.compression, c.masks);
      EXPECT_EQ(GetDIBits(sectionDc, section, 0, 3, out.Bits(), out.Info(), DIB_RGB_COLORS), 3);
      EXPECT_EQ(std::memcmp(out.Bits(), in.Bits(), in.bytes.size() - in.bitsAt), 0) << "read back";
      // A true-colour bitmap keeps the colours of 16, 24 and 32 bits exactly.
      if (c.bits > 8) {
        // Indexed depths are left out because reading a true-colour bitmap into them replaces the
        // colour table with standard colours, as ReadBackFormsAndStandardColours shows at 4 bits.
        Dib again = MakeDib(width, height, c.bits, c.compression, c.masks);
        EXPECT_EQ(GetDIBits(colour.dc, colour.bitmap, 0, 3, again.Bits(), again.Info(),
                            DIB_RGB_COLORS),
                  3);
        EXPECT_EQ(std::memcmp(again.Bits(), in.Bits(), in.bytes.size() - in.bitsAt), 0)
            << "true colour";
      }
      // The section is taken out of the context first, so that it is no longer selected when it is
      // deleted.
      SelectObject(sectionDc, old);
      DeleteDC(sectionDc);
      DeleteObject(section);
    }
  }
}

TEST(Dib, ASectionsColourTableIsSetThroughItsContext) {
  Dib in = MakeDib(4, 2, 8);
  void* bits = nullptr;
  const HBITMAP section = CreateDIBSection(0, in.Info(), DIB_RGB_COLORS, &bits, 0, 0);
  ASSERT_NE(section, 0u);
  static_cast<uint8_t*>(bits)[1] = 3;  // pixel (1, 1) of the bottom-up rows
  const HDC sectionDc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(sectionDc, section);
  // RGBQUAD stores blue, green, red, so the first entry is red and the second green. Set from
  // index 3, the first one recolours the pixel written above, although its index was stored before
  // the table changed.
  const RGBQUAD red[2] = {{0, 0, 255, 0}, {0, 255, 0, 0}};
  EXPECT_EQ(SetDIBColorTable(sectionDc, 3, 2, red), 2u);
  EXPECT_EQ(SetDIBColorTable(sectionDc, 255, 2, red), 1u) << "cut at the table's end";
  EXPECT_EQ(SetDIBColorTable(sectionDc, 256, 1, red), 0u);
  Canvas colour(4, 2);
  BitBlt(colour.dc, 0, 0, 4, 2, sectionDc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(colour.dc, 1, 1), RGB(255, 0, 0));
  SelectObject(sectionDc, old);
  DeleteDC(sectionDc);
  DeleteObject(section);
  EXPECT_EQ(SetDIBColorTable(colour.dc, 0, 1, red), 0u) << "not a DIB section";
}

TEST(Dib, SixteenBitColoursWidenToEightBits) {
  // The starting colour matches neither expected pixel, so one that was not drawn shows up.
  Canvas c(2, 1, 32, RGB(1, 2, 3));
  Dib d = MakeDib(2, 1, 16);
  // Full 5-bit channels must widen to 255; a plain shift by 3 would stop at 248.
  const uint16_t pixels[2] = {0x7FFF, 0x0001};
  std::memcpy(d.Bits(), pixels, 4);
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 1, 0, 0, 2, 1, d.Bits(), d.Info(), DIB_RGB_COLORS,
                          SRCCOPY),
            1);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(0, 0, 8));  // 1 x 255 / 31
}

TEST(Dib, HeadersThatDisagreeAreRefused) {
  Dib good = MakeDib(4, 4, 24);
  DibLayout layout;
  EXPECT_TRUE(DibCheckPacked(good.bytes.data(), good.bytes.size(), DIB_RGB_COLORS, &layout));
  EXPECT_FALSE(DibCheckPacked(good.bytes.data(), good.bytes.size() - 1, DIB_RGB_COLORS, &layout))
      << "one byte short of its rows";
  struct Case {
    const char* what;
    void (*spoil)(BITMAPINFOHEADER*);
  };
  // Each entry spoils one field of a good 4 x 4 header at 24 bits. Its rows take 4 x 12 = 48
  // bytes, so an image size of 47 is one too few, and the huge case overflows 32-bit size
  // arithmetic.
  const Case cases[] = {
      {"image size below the rows", [](BITMAPINFOHEADER* h) { h->biSizeImage = 47; }},
      {"header size", [](BITMAPINFOHEADER* h) { h->biSize = 44; }},
      {"planes", [](BITMAPINFOHEADER* h) { h->biPlanes = 2; }},
      {"depth", [](BITMAPINFOHEADER* h) { h->biBitCount = 2; }},
      {"compression", [](BITMAPINFOHEADER* h) { h->biCompression = 1; }},
      {"bit fields at 24 bits", [](BITMAPINFOHEADER* h) { h->biCompression = BI_BITFIELDS; }},
      {"width", [](BITMAPINFOHEADER* h) { h->biWidth = 0; }},
      {"height", [](BITMAPINFOHEADER* h) { h->biHeight = 0; }},
      {"huge", [](BITMAPINFOHEADER* h) { h->biWidth = h->biHeight = 0x7FFFFFFF; }},
  };
  Canvas c(4, 4);
  for (const Case& k : cases) {
    // A new DIB for each case, so that one spoilt field does not hide the next.
    Dib d = MakeDib(4, 4, 24);
    k.spoil(&d.Info()->bmiHeader);
    EXPECT_FALSE(DibReadHeader(&d.Info()->bmiHeader, DIB_RGB_COLORS, &layout)) << k.what;
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 4, 0, 0, 4, 4, d.Bits(), d.Info(), DIB_RGB_COLORS,
                            SRCCOPY),
              0)
        << k.what;
    EXPECT_EQ(CreateDIBPatternBrushPt(d.bytes.data(), DIB_RGB_COLORS), 0u) << k.what;
  }
  // More colour entries than the depth holds, and a zero bit-field mask.
  Dib colours = MakeDib(4, 4, 4);
  // Four bits can index 16 entries, so 17 is the first count too many.
  colours.Info()->bmiHeader.biClrUsed = 17;
  EXPECT_FALSE(DibReadHeader(&colours.Info()->bmiHeader, DIB_RGB_COLORS, &layout));
  const DWORD zero[3] = {0xF800, 0, 0x1F};
  Dib fields = MakeDib(4, 4, 16, BI_BITFIELDS, zero);
  EXPECT_FALSE(DibReadHeader(&fields.Info()->bmiHeader, DIB_RGB_COLORS, &layout));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), kWhite) << "nothing was drawn";
}

TEST(Dib, BottomUpSourceRectanglesCountFromTheBottom) {
  // A 1 x 4 bottom-up DIB: stored rows (bottom first) red, green, blue, white.
  Dib d = MakeDib(1, 4, 24);
  const uint8_t rows[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
  // A row has 3 bytes of colour but is padded to 4, hence the step by rowBytes.
  for (int i = 0; i < 4; ++i) std::memcpy(d.Bits() + i * d.rowBytes, rows[i], 3);
  Canvas c(1, 2, 32, RGB(0, 0, 0));
  // Rows 1 and 2 from the bottom, upright: blue above green.
  StretchDIBits(c.dc, 0, 0, 1, 2, 0, 1, 1, 2, d.Bits(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(c.dc, 0, 1), RGB(0, 255, 0));
  // SetDIBitsToDevice with only scans 1 and 2 present draws only their rows.
  Canvas s(1, 4, 32, RGB(0, 0, 0));
  // The pointer has to address the first scan supplied, here scan 1. Counted from the bottom of
  // four rows, scan 1 lands on y = 4 - 1 - 1 = 2 and scan 2 on y = 1; the result is the number of
  // scans.
  EXPECT_EQ(SetDIBitsToDevice(s.dc, 0, 0, 1, 4, 0, 0, 1, 2, d.Bits() + d.rowBytes, d.Info(),
                              DIB_RGB_COLORS),
            2);
  EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(s.dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(s.dc, 0, 2), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(s.dc, 0, 3), RGB(0, 0, 0));
  // Stretched three times, and mirrored.
  Canvas z(3, 6);
  StretchDIBits(z.dc, 0, 0, 3, 6, 0, 2, 1, 2, d.Bits(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
  // Source rows 2 and 3 are blue and white; at three times the size white covers y 0 to 2 and blue
  // 3 to 5, so these two checks sit on either side of the seam.
  EXPECT_EQ(GetPixel(z.dc, 2, 2), kWhite);
  EXPECT_EQ(GetPixel(z.dc, 2, 3), RGB(0, 0, 255));
  // A negative height runs upwards from y = 5 to 0, which puts blue on top.
  StretchDIBits(z.dc, 0, 5, 3, -6, 0, 2, 1, 2, d.Bits(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(GetPixel(z.dc, 0, 0), RGB(0, 0, 255));
}

// One-to-one colour rows go straight to a true-colour surface: from the source rectangle's
// rows counted from the bottom, within the clip, combined with the destination by the operation.
TEST(Dib, OneToOneColourRowsKeepTheClipAndTheOperation) {
  // These masks give the 32-bit pixels the same blue, green, red byte order as 24 bits, so one
  // formula below reads both.
  const DWORD plain[3] = {0xFF0000, 0xFF00, 0xFF};
  const COLORREF back = RGB(10, 20, 30);
  for (int bits : {24, 32}) {
    for (DWORD rop : {DWORD{SRCCOPY}, DWORD{SRCINVERT}}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, operation " << rop);
      Dib d = MakeDib(6, 4, bits, bits == 32 ? BI_BITFIELDS : BI_RGB, bits == 32 ? plain : nullptr);
      FillPixels(d, 6, 4, bits);
      Canvas c(8, 6, 32, back);
      // Cuts a single pixel, (3, 2), out of the middle of the target.
      ExcludeClipRect(c.dc, 3, 2, 4, 3);
      // Source columns 1..4 and rows 1..2 from the bottom, at (2, 1).
      EXPECT_EQ(StretchDIBits(c.dc, 2, 1, 4, 2, 1, 1, 4, 2, d.Bits(), d.Info(), DIB_RGB_COLORS,
                              rop),
                2);
      // GetPixel returns CLR_INVALID outside the clip region, so the clip must go before the
      // excluded pixel can be read.
      SelectClipRgn(c.dc, 0);
      for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
          COLORREF want = back;
          if (x >= 2 && x < 6 && y >= 1 && y < 3 && !(x == 3 && y == 2)) {
            // Canvas row 1 shows the DIB's row 2 from the bottom, stored third.
            const uint8_t* p = d.Row(3 - y) + (x - 1) * bits / 8;
            want = RGB(p[2], p[1], p[0]);
            // COLORREF keeps a byte per channel, so one XOR of the whole value combines the three
            // channels.
            if (rop == SRCINVERT) want ^= back;
          }
          EXPECT_EQ(GetPixel(c.dc, x, y), want) << x << ", " << y;
        }
      }
    }
  }
}

TEST(Dib, ReadBackFormsAndStandardColours) {
  Canvas c(16, 2);
  c.Fill(0, 0, 8, 2, RGB(192, 192, 192));
  c.Fill(8, 0, 8, 2, RGB(200, 10, 10));
  BITMAPINFO header = {};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // biBitCount 0: the bitmap's own format.
  EXPECT_TRUE(GetDIBits(c.dc, c.bitmap, 0, 0, nullptr, &header, DIB_RGB_COLORS));
  EXPECT_EQ(header.bmiHeader.biWidth, 16);
  EXPECT_EQ(header.bmiHeader.biBitCount, 32);
  EXPECT_EQ(header.bmiHeader.biSizeImage, 16u * 2 * 4);
  // 4 bits top-down: the 16 standard colours and the nearest of them per pixel.
  Dib d = MakeDib(16, -2, 4);
  // Wipes the 16 four-byte colour entries behind the 40-byte header, so the colours checked below
  // can come only from GetDIBits.
  std::memset(d.bytes.data() + 40, 0, 64);
  EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, d.Bits(), d.Info(), DIB_RGB_COLORS), 2);
  const RGBQUAD* table = d.Info()->bmiColors;
  EXPECT_EQ(table[7].rgbRed, 192);
  EXPECT_EQ(table[9].rgbRed, 255);
  EXPECT_EQ(table[9].rgbGreen, 0);
  // Each byte holds two pixels: byte 0 is grey, entry 7, and byte 4 starts the right half at x =
  // 8. There (200, 10, 10) is nearer to full red, 55 away in that channel, than to dark red at
  // 128, 72 away.
  EXPECT_EQ(d.Bits()[0], 0x77);
  EXPECT_EQ(d.Bits()[4], 0x99);
}

}  // namespace
