// Raster operations by truth table, the monochrome and colour conversion of transfers, masks,
// stretching and mirroring.
#include <gtest/gtest.h>

#include "canvas.h"
#include "golden.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Pixel k of a 4 x 2 grid (k = 4y + x) carries pattern bit k >> 2, source bit (k >> 1) & 1 and
// destination bit k & 1, so one transfer shows the whole truth table.
bool Bit(int k, int which) { return (k >> which) & 1; }

void PaintGrid(Canvas& c, int which) {
  for (int k = 0; k < 8; ++k) c.Fill(k % 4, k / 4, 1, 1, Bit(k, which) ? kWhite : kBlack);
}

// A monochrome 8 x 8 pattern that repeats the grid's pattern bits.
HBITMAP PatternBits() {
  uint8_t rows[16] = {};
  for (int y = 0; y < 8; ++y) {
    uint8_t byte = 0;
    for (int x = 0; x < 8; ++x)
      if (Bit((y % 2) * 4 + x % 4, 2)) byte |= static_cast<uint8_t>(0x80 >> x);
    rows[2 * y] = byte;
  }
  return CreateBitmap(8, 8, 1, 1, rows);
}

TEST(Rop, AllTernaryOperationsFollowTheirTruthTable) {
  for (int bits : {32, 1}) {
    Canvas source(4, 2, bits), dest(4, 2, bits);
    const HBITMAP patternBits = PatternBits();
    const HBRUSH pattern = CreatePatternBrush(patternBits);
    // A monochrome pattern paints 0 in the text colour and 1 in the background colour.
    SetTextColor(dest.dc, kBlack);
    SetBkColor(dest.dc, kWhite);
    SelectObject(dest.dc, pattern);
    PaintGrid(source, 1);
    for (int code = 0; code < 256; ++code) {
      PaintGrid(dest, 0);
      ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 4, 2, source.dc, 0, 0, static_cast<DWORD>(code) << 16));
      for (int k = 0; k < 8; ++k) {
        const COLORREF expected = (code >> k) & 1 ? kWhite : kBlack;
        ASSERT_EQ(GetPixel(dest.dc, k % 4, k / 4), expected)
            << "bits " << bits << " operation 0x" << std::hex << code << " pixel " << k;
      }
    }
    SelectObject(dest.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pattern);
    DeleteObject(patternBits);
  }
}

TEST(Rop, BinaryOperationsOnPenAndDestination) {
  // R2_x - 1 holds in bit 2P + D the result for pen bit P and destination bit D.
  for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
    Canvas c(4, 1);
    c.Fill(1, 0, 1, 1, kBlack);
    c.Fill(3, 0, 1, 1, kBlack);
    SetROP2(c.dc, rop2);
    for (int pen = 0; pen < 2; ++pen) {
      const HPEN p = CreatePen(PS_SOLID, 1, pen ? kWhite : kBlack);
      SelectObject(c.dc, p);
      MoveToEx(c.dc, 2 * pen, 0, nullptr);
      LineTo(c.dc, 2 * pen + 2, 0);
      SelectObject(c.dc, GetStockObject(BLACK_PEN));
      DeleteObject(p);
    }
    for (int x = 0; x < 4; ++x) {
      const int p = x / 2, d = x % 2 == 0;  // pixels 0 and 2 start white
      const COLORREF expected = ((rop2 - 1) >> (2 * p + d)) & 1 ? kWhite : kBlack;
      EXPECT_EQ(GetPixel(c.dc, x, 0), expected) << "R2 " << rop2 << " pixel " << x;
    }
  }
}

// A 6 x 4 glyph in the button colours: face (light grey), highlight (white), ink (black and
// dark grey).
void PaintGlyph(Canvas& g) {
  const char* rows[] = {"ffhhff", "fkkkkf", "fkddkf", "ffhhff"};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      const char c = rows[y][x];
      g.Fill(x, y, 1, 1,
             c == 'f' ? RGB(192, 192, 192)
             : c == 'h' ? kWhite
             : c == 'k' ? kBlack
                        : RGB(128, 128, 128));
    }
  }
}

TEST(Rop, GlyphMaskSelectsTheBrushByMask) {
  Canvas glyph(6, 4), mask(6, 4, 1), dest(6, 4, 32, RGB(0, 0, 255));
  PaintGlyph(glyph);
  // The mask: white, then the glyph with face as background (SRCCOPY), then with highlight
  // as background (SRCPAINT): black exactly where the glyph has ink.
  PatBlt(mask.dc, 0, 0, 6, 4, WHITENESS);
  SetBkColor(glyph.dc, RGB(192, 192, 192));
  BitBlt(mask.dc, 0, 0, 6, 4, glyph.dc, 0, 0, SRCCOPY);
  SetBkColor(glyph.dc, kWhite);
  BitBlt(mask.dc, 0, 0, 6, 4, glyph.dc, 0, 0, SRCPAINT);
  EXPECT_EQ(DcPicture(mask.dc, 0, 0, 6, 4, {{kWhite, '.'}, {kBlack, '#'}}),
            "......\n"
            ".####.\n"
            ".####.\n"
            "......\n");
  // 0x00B8074A paints the brush where the mask is black and keeps the destination elsewhere;
  // 0x00E20746 the other way round.
  SetTextColor(dest.dc, kBlack);
  SetBkColor(dest.dc, kWhite);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dest.dc, red);
  BitBlt(dest.dc, 0, 0, 6, 4, mask.dc, 0, 0, 0x00B8074A);
  const std::vector<std::pair<COLORREF, char>> legend = {
      {RGB(0, 0, 255), 'b'}, {RGB(255, 0, 0), 'r'}, {RGB(0, 255, 0), 'g'}};
  EXPECT_EQ(DcPicture(dest.dc, 0, 0, 6, 4, legend), "bbbbbb\nbrrrrb\nbrrrrb\nbbbbbb\n");
  const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(dest.dc, green);
  BitBlt(dest.dc, 0, 0, 6, 4, mask.dc, 0, 0, 0x00E20746);
  EXPECT_EQ(DcPicture(dest.dc, 0, 0, 6, 4, legend), "gggggg\ngrrrrg\ngrrrrg\ngggggg\n");
  // The embossed look: highlight one pixel down and right, then shadow on top.
  dest.Fill(0, 0, 6, 4, RGB(0, 0, 255));
  SelectObject(dest.dc, green);
  BitBlt(dest.dc, 1, 1, 6, 4, mask.dc, 0, 0, 0x00B8074A);
  SelectObject(dest.dc, red);
  BitBlt(dest.dc, 0, 0, 6, 4, mask.dc, 0, 0, 0x00B8074A);
  EXPECT_EQ(DcPicture(dest.dc, 0, 0, 6, 4, legend), "bbbbbb\nbrrrrb\nbrrrrg\nbbgggg\n");
  SelectObject(dest.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  DeleteObject(green);
}

TEST(Rop, MonochromeSourceTakesTheDestinationColours) {
  Canvas mono(2, 1, 1), dest(2, 1);
  mono.Fill(0, 0, 1, 1, kBlack);  // bit 0, then bit 1
  SetTextColor(dest.dc, RGB(255, 0, 0));
  SetBkColor(dest.dc, RGB(0, 0, 255));
  BitBlt(dest.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dest.dc, 1, 0), RGB(0, 0, 255));
  // The source context's colours play no part.
  SetTextColor(mono.dc, RGB(0, 255, 0));
  BitBlt(dest.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dest.dc, 0, 0), RGB(255, 0, 0));
}

TEST(Rop, StretchModesAndMirroring) {
  // Source columns: black, white, white, white, black, white (shrunk by 2 and by 3).
  Canvas source(6, 1);
  source.Fill(0, 0, 1, 1, kBlack);
  source.Fill(4, 0, 1, 1, kBlack);
  struct Case {
    int mode;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {BLACKONWHITE, 3, "#.#"},  // AND keeps black
      {WHITEONBLACK, 3, "..."},  // OR keeps white
      {COLORONCOLOR, 2, ".#"},   // one pixel of each group (the middle one)
      {HALFTONE, 2, "??"},       // averages: grey
  };
  for (const Case& c : cases) {
    Canvas dest(c.width, 1, 32, RGB(0, 255, 0));
    SetStretchBltMode(dest.dc, c.mode);
    StretchBlt(dest.dc, 0, 0, c.width, 1, source.dc, 0, 0, 6, 1, SRCCOPY);
    EXPECT_EQ(DcPicture(dest.dc, 0, 0, c.width, 1, {{kWhite, '.'}, {kBlack, '#'}}),
              std::string(c.expected) + "\n")
        << "mode " << c.mode;
  }
  Canvas dest(6, 2);
  StretchBlt(dest.dc, 5, 0, -6, 1, source.dc, 0, 0, 6, 1, SRCCOPY);  // mirrored
  StretchBlt(dest.dc, 0, 1, 6, 1, source.dc, 0, 0, 3, 1, SRCCOPY);   // doubled
  EXPECT_EQ(DcPicture(dest.dc, 0, 0, 6, 2, {{kWhite, '.'}, {kBlack, '#'}}), ".#...#\n##....\n");
}

TEST(Rop, OverlappingTransferWithinOneBitmap) {
  Canvas c(4, 4);
  c.Fill(0, 0, 1, 4, kBlack);
  c.Fill(0, 0, 4, 1, RGB(255, 0, 0));
  BitBlt(c.dc, 1, 1, 3, 3, c.dc, 0, 0, SRCCOPY);  // moves down and right over itself
  EXPECT_EQ(DcPicture(c.dc, 0, 0, 4, 4, {{kWhite, '.'}, {kBlack, '#'}, {RGB(255, 0, 0), 'r'}}),
            "rrrr\n#rrr\n##..\n##..\n");
}

TEST(Rop, MaskBltChoosesTheOperationPerPixel) {
  Canvas source(3, 1, 32, RGB(255, 0, 0)), dest(3, 1, 32, RGB(0, 0, 255)), mask(3, 1, 1);
  mask.Fill(1, 0, 1, 1, kBlack);
  // Foreground (mask 1) copies the source, background (mask 0) keeps the destination.
  ASSERT_TRUE(MaskBlt(dest.dc, 0, 0, 3, 1, source.dc, 0, 0, mask.bitmap, 0, 0,
                      MAKEROP4(SRCCOPY, 0x00AA0029)));
  EXPECT_EQ(DcPicture(dest.dc, 0, 0, 3, 1, {{RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}}),
            "rbr\n");
  EXPECT_FALSE(MaskBlt(dest.dc, 0, 0, 3, 1, source.dc, 0, 0, source.bitmap, 0, 0, SRCCOPY))
      << "a mask must be monochrome";
}

}  // namespace

TEST(Rop, ParallelogramTakesTheSourcePixelUnderEachCentre) {
  Canvas source(4, 2);
  for (int x = 0; x < 4; ++x) SetPixel(source.dc, x, 0, RGB(60 * x, 0, 0));
  source.Fill(0, 1, 4, 1, RGB(0, 0, 255));
  // Turned a quarter: the source's x runs down the destination, its y to the left.
  Canvas dest(8, 8);
  const POINT turned[] = {{4, 0}, {4, 4}, {2, 0}};
  ASSERT_TRUE(PlgBlt(dest.dc, turned, source.dc, 0, 0, 4, 2, 0, 0, 0));
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(GetPixel(dest.dc, 3, y), RGB(60 * y, 0, 0)) << y;
    EXPECT_EQ(GetPixel(dest.dc, 2, y), RGB(0, 0, 255)) << y;
  }
  EXPECT_EQ(GetPixel(dest.dc, 4, 0), RGB(255, 255, 255));
  // The mask's 0 pixels leave the destination alone.
  Canvas masked(8, 8);
  const BYTE rows[] = {0xA0, 0, 0xA0, 0};  // columns 0 and 2 of both rows, word-aligned rows
  const HBITMAP mask = CreateBitmap(4, 2, 1, 1, rows);
  const POINT upright[] = {{0, 0}, {4, 0}, {0, 2}};
  ASSERT_TRUE(PlgBlt(masked.dc, upright, source.dc, 0, 0, 4, 2, mask, 0, 0));
  EXPECT_EQ(GetPixel(masked.dc, 2, 0), RGB(120, 0, 0));
  EXPECT_EQ(GetPixel(masked.dc, 1, 0), RGB(255, 255, 255));
  DeleteObject(mask);
}
