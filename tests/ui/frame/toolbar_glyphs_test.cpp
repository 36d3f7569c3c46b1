// The glyph renderer: every button look at the three button sizes against goldens, the second
// glyph set, the mask and the halftone, user glyphs read from the strips, and the strips again
// after the system colours changed.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/glyph_renderer.h"

namespace {

const std::string FOLDER = "ui/frame";

using Glyphs = ToolbarTest;

// The sizes are compared first because the row loop uses the width and height of `a` for both
// pictures. The rows are then compared as raw memory, four bytes a pixel, so a difference in the
// byte that `At` ignores also counts.
bool SamePictures(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(SurfaceRow(a, y), SurfaceRow(b, y), size_t(a.width) * 4) != 0) return false;
  return true;
}

// Turns a surface pixel, with red in bits 16 to 23 and blue lowest, into a COLORREF, which has red
// lowest: 0x00FF0000 becomes RGB(255, 0, 0). The coordinates are not checked.
COLORREF At(const Surface& s, int x, int y) {
  const uint32_t p = SurfaceRow(s, y)[x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// One row a look, one column a glyph (the open command, a mask tool, the text tool).
TEST_F(Glyphs, GoldenEveryLookAtEveryButtonSize) {
  // The order fixes the rows of the goldens, and the count is repeated as 9 in the picture height
  // and the loop below.
  const UINT flags[] = {0, 1, 2, 4, 5, 8, 12, 0x40, 0x1000};
  // A POINT serves only as a pair here: x is passed as the strip row and y as the glyph's place in
  // that row.
  const POINT glyphs[] = {{0, 1}, {1, 2}, {1, 23}};
  struct Size { int w, h; const char* name; };
  for (const Size& size : {Size{24, 22, "glyph_24x22"}, Size{32, 30, "glyph_32x30"},
                           Size{40, 38, "glyph_40x38"}}) {
    // The two extra pixels leave a white line round each button. At 24 x 22 a cell is 26 x 24, the
    // picture is 78 x 216, and the second button runs from x 27 up to 51.
    const int cellW = size.w + 2, cellH = size.h + 2;
    const Surface picture = DrawnPicture(3 * cellW, 9 * cellH, [&](HDC dc) {
      PatBlt(dc, 0, 0, 3 * cellW, 9 * cellH, WHITENESS);
      for (int f = 0; f < 9; ++f)
        for (int g = 0; g < 3; ++g) {
          const RECT r = {g * cellW + 1, f * cellH + 1, g * cellW + 1 + size.w, f * cellH + 1 + size.h};
          g_glyphRenderer->DrawGlyph(dc, r, UINT(glyphs[g].x), int(glyphs[g].y), flags[f],
                                     size.w != 32);
        }
    });
    EXPECT_EQ(CompareGolden(picture, FOLDER, size.name), "");
  }
}

// Row 1022 given to the renderer must draw what row 22 of `smallStrip2` draws. The comparison with
// a glyph of the first strip shows that the two sets can be told apart.
TEST_F(Glyphs, RowsFromAThousandAreTheSecondSet) {
  const RECT r = {0, 0, 24, 22};
  const Surface viaRenderer =
      DrawnPicture(24, 22, [&](HDC dc) { g_glyphRenderer->DrawGlyph(dc, r, 1022, 3, 0, true); });
  const Surface viaStrip =
      DrawnPicture(24, 22, [&](HDC dc) { g_glyphRenderer->smallStrip2.DrawCell(dc, r, 22, 3, 0); });
  const Surface firstSet =
      DrawnPicture(24, 22, [&](HDC dc) { g_glyphRenderer->smallStrip.DrawCell(dc, r, 0, 3, 0); });
  EXPECT_TRUE(SamePictures(viaRenderer, viaStrip));
  EXPECT_FALSE(SamePictures(viaRenderer, firstSet));
}

// Face and highlight are background; every other colour is ink.
TEST_F(Glyphs, TheMaskHoldsInkOnlyAndTheHalftoneIsACheckerboard) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF colours[4] = {face, light, GetSysColor(COLOR_BTNSHADOW), RGB(255, 0, 0)};
  const HDC screen = GetDC(0);
  // Made from the screen DC, since a new memory DC holds a monochrome bitmap and one compatible
  // with it would lose the colours.
  const HBITMAP source = CreateCompatibleBitmap(screen, 4, 1);
  CGlyphBitmap glyph;
  glyph.handle = source;
  {
    const HDC dc = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(dc, source);
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, 0, colours[x]);
    // A bitmap can be selected into only one DC at a time, so it is let go before GlyphDraw is
    // given it.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  ReleaseDC(0, screen);
  // A disabled look paints shadow where the mask is black, and nothing else.
  const Surface disabled = DrawnPicture(4, 1, [&](HDC dc) {
    PatBlt(dc, 0, 0, 4, 1, WHITENESS);
    GlyphDraw(&glyph, dc, {0, 0, 4, 1}, {0, 0, 4, 1}, GLYPH_INDETERMINATE, 1, 1);
  });
  const COLORREF white = RGB(255, 255, 255), shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(At(disabled, 0, 0), white) << "face is background";
  EXPECT_EQ(At(disabled, 1, 0), white) << "highlight is background";
  EXPECT_EQ(At(disabled, 2, 0), shadow);
  EXPECT_EQ(At(disabled, 3, 0), shadow);
  // The halftone alternates face and highlight pixel by pixel.
  const HBRUSH halftone = GlyphMakeHalftoneBrush();
  const Surface pattern = DrawnPicture(8, 8, [&](HDC dc) {
    const HGDIOBJ old = SelectObject(dc, halftone);
    PatBlt(dc, 0, 0, 8, 8, PATCOPY);
    SelectObject(dc, old);
  });
  // The parity fixes the phase as well as the alternation: (0,0) is face, (1,0) and (0,1) are
  // highlight, and a pattern shifted by one pixel fails.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(At(pattern, x, y), ((x + y) % 2) ? light : face) << x << "," << y;
}

TEST_F(Glyphs, AUserGlyphReadFromTheStripsDrawsAsTheStripsGlyph) {
  uint8_t first[USER_GLYPH_BYTES], second[USER_GLYPH_BYTES];
  g_glyphRenderer->ExtractUserGlyph(first, USER_GLYPH_BYTES, 1, 23);  // the text tool, in black
  int textPixels = 0;
  // A glyph is 16 x 16 pixels at 4 bits each: 256 indexes in 128 bytes.
  for (int i = 0; i < 256; ++i) {
    const int index = GlyphGetPixel4(i, first);
    EXPECT_NE(index, 0) << "button text is index 15, never black 0";
    textPixels += index == 15;
  }
  // Without this count a glyph of nothing but background would pass the loop above.
  EXPECT_GT(textPixels, 10);
  const RECT r = {0, 0, 24, 22};
  const Surface drawn = DrawnPicture(24, 22, [&](HDC dc) {
    g_glyphRenderer->DrawUserGlyph(dc, r, first, USER_GLYPH_BYTES, 0, true);
  });
  const Surface strip =
      DrawnPicture(24, 22, [&](HDC dc) { g_glyphRenderer->DrawGlyph(dc, r, 1, 23, 0, true); });
  EXPECT_TRUE(SamePictures(drawn, strip));
  // Drawn into a strip cell and read back, the glyph keeps its 128 bytes.
  CGlyphStrip& small = g_glyphRenderer->smallStrip;
  const HDC screen = GetDC(0);
  const HDC dc = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(dc, small.handle);
  CGlyphBitmap user;
  // CBM_INIT fills the new bitmap from the glyph's bytes, and the colour table in `userGlyphInfo`
  // turns each 4-bit index into a screen colour. Reading the cell back has to undo that conversion
  // exactly.
  user.handle = CreateDIBitmap(screen, &g_glyphRenderer->userGlyphInfo->bmiHeader, CBM_INIT, first,
                               g_glyphRenderer->userGlyphInfo, DIB_RGB_COLORS);
  const HDC from = CreateCompatibleDC(screen);
  const HGDIOBJ oldFrom = SelectObject(from, user.handle);
  // Cells are 16 pixels square, so (0, 16) is row 1, place 0, the cell that ExtractUserGlyph reads
  // below. This overwrites the renderer's loaded strip.
  BitBlt(dc, 0, 16, 16, 16, from, 0, 0, SRCCOPY);
  SelectObject(from, oldFrom);
  DeleteDC(from);
  // The strip has to leave this DC before ExtractUserGlyph reads it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(0, screen);
  g_glyphRenderer->ExtractUserGlyph(second, USER_GLYPH_BYTES, 1, 0);
  EXPECT_EQ(std::memcmp(first, second, USER_GLYPH_BYTES), 0);
}

TEST_F(Glyphs, AGlyphReadsTheSameAfterADrawWhileOtherContextsAreOpen) {
  // The running program keeps memory contexts of its own open; a draw from the strip must let
  // it go again, or the strip cannot be read and comes back as solid button text.
  uint8_t alone[USER_GLYPH_BYTES], later[USER_GLYPH_BYTES];
  g_glyphRenderer->ExtractUserGlyph(alone, USER_GLYPH_BYTES, 1, 23);
  // Stays open across both the draw and the second read, to stand for the program's own contexts.
  const HDC held = CreateCompatibleDC(0);
  const RECT r = {0, 0, 24, 22};
  // The picture is dropped; the draw matters only for the state in which it leaves the strip.
  DrawnPicture(24, 22, [&](HDC dc) { g_glyphRenderer->DrawGlyph(dc, r, 1, 23, 0, true); });
  g_glyphRenderer->ExtractUserGlyph(later, USER_GLYPH_BYTES, 1, 23);
  DeleteDC(held);
  EXPECT_EQ(std::memcmp(alone, later, USER_GLYPH_BYTES), 0);
}

TEST_F(Glyphs, AfterTheSystemColoursChangeEveryStripShowsTheNewOnes) {
  const INT elements[4] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
  COLORREF before[4], after[4] = {RGB(10, 200, 30), RGB(200, 0, 100), RGB(5, 5, 90),
                                  RGB(250, 240, 10)};
  // System colours outlive the test, so the old ones are saved before the change and put back at
  // the end.
  for (int i = 0; i < 4; ++i) before[i] = GetSysColor(elements[i]);
  ASSERT_TRUE(SetSysColors(4, elements, after));
  g_glyphRenderer->ReloadAll();
  CGlyphBitmap* strips[5] = {&g_glyphRenderer->largeStrip, &g_glyphRenderer->smallStrip,
                             &g_glyphRenderer->largeStrip2, &g_glyphRenderer->smallStrip2,
                             &g_glyphRenderer->imageStrip};
  for (CGlyphBitmap* strip : strips) {
    const Surface corner = DrawnPicture(4, 4, [&](HDC dc) {
      GlyphDraw(strip, dc, {0, 0, 4, 4}, {0, 0, 4, 4}, 0, 1, 1);
    });
    // A failed EXPECT lets the loop go on, so a wrong strip does not keep the old colours from
    // being restored.
    EXPECT_EQ(At(corner, 0, 0), after[0]) << "the face of strip " << strip->resourceId;
  }
  // Among the new colours only the face has a green of 200, so this shows that entry 14 of the
  // user glyphs' colour table follows the face.
  EXPECT_EQ(g_glyphRenderer->userGlyphInfo->bmiColors[14].rgbGreen, 200);
  ASSERT_TRUE(SetSysColors(4, elements, before));
  // Loaded again so that the strips match the restored colours.
  g_glyphRenderer->ReloadAll();
}

}  // namespace
