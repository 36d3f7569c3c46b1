// Fonts and text: face mapping, metrics and extents against the drawn ink, DrawText layout,
// turned text, monochrome text, glyph outlines and the family list.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas.h"
#include "golden.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The golden text face and size.
HFONT TestFont(int height = -13, int escapement = 0, BYTE quality = DEFAULT_QUALITY,
               const char* face = "DejaVu Sans") {
  // A negative height sets the character height and a positive one the cell height. The escapement
  // also serves as the orientation, so the glyphs turn together with their line. The caller owns
  // the font and has to delete it, which FontIn does in most tests here.
  return CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                     quality, VARIABLE_PITCH | FF_SWISS, face);
}

// Selects a font for one scope and takes ownership of it. Declare it after its Canvas, so that it
// is destroyed first and the device context is still there when the previous font goes back.
struct FontIn {
  HDC dc;
  HFONT font;
  HGDIOBJ previous;
  FontIn(HDC d, HFONT f) : dc(d), font(f), previous(SelectObject(d, f)) {}
  ~FontIn() {
    // The previous object goes back first, because a font must not be deleted while a device
    // context has it selected.
    SelectObject(dc, previous);
    DeleteObject(font);
  }
};

// The bounds of every pixel that is not white; empty when there is none.
RECT Ink(const Canvas& c, int width, int height) {
  // The bounds start inside out, so the first inked pixel sets all four. Right and bottom are
  // exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}. Without ink, left stays at width and
  // right at 0, which callers can test for.
  RECT r = {width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (GetPixel(c.dc, x, y) == kWhite) continue;
      r.left = std::min<LONG>(r.left, x);
      r.top = std::min<LONG>(r.top, y);
      r.right = std::max<LONG>(r.right, x + 1);
      r.bottom = std::max<LONG>(r.bottom, y + 1);
    }
  }
  return r;
}

// Compares colours as GetPixel reports them, so canvases of different depths can be compared. Two
// blank canvases are equal as well; a test that needs ink has to check for it separately.
bool SamePixels(const Canvas& a, const Canvas& b, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (GetPixel(a.dc, x, y) != GetPixel(b.dc, x, y)) return false;
  return true;
}

TEST(Font, FaceNamesMapToInstalledFamilies) {
  Canvas c(4, 4);
  struct Case {
    const char* face;
    const char* family;
  };
  const Case cases[] = {{"Arial", "Liberation Sans"},
                        {"MS Sans Serif", "Liberation Sans"},
                        {"Times New Roman", "Liberation Serif"},
                        {"Courier New", "Liberation Mono"},
                        {"DejaVu Sans", "DejaVu Sans"}};
  for (const Case& k : cases) {
    FontIn f(c.dc, TestFont(-12, 0, DEFAULT_QUALITY, k.face));
    char face[LF_FACESIZE] = {};
    EXPECT_GT(GetTextFaceA(c.dc, LF_FACESIZE, face), 0);
    EXPECT_STREQ(face, k.family) << k.face;
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    // The comparison is true for each family but Liberation Mono, so the bit has to be set for the
    // proportional faces and clear for the fixed one.
    EXPECT_EQ(std::strcmp(k.family, "Liberation Mono") != 0,
              (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0)
        << "the bit is set for variable pitch";
  }
}

// With height 16 the whole cell, tmHeight, has to be 16. With -16 the cell may be taller, and what
// is left after taking off the internal leading has to be 16.
TEST(Font, HeightsGiveCellOrCharacterHeight) {
  Canvas c(4, 4);
  for (int height : {16, -16, 30, -30}) {
    FontIn f(c.dc, TestFont(height));
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    if (height > 0) {
      EXPECT_EQ(tm.tmHeight, height);
    } else {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
    }
    SIZE size;
    GetTextExtentPoint32A(c.dc, "x", 1, &size);
    // The extent's height is that of the cell and not of the ink: even "x", which has no ascender
    // or descender, measures a full tmHeight.
    EXPECT_EQ(size.cy, tm.tmHeight);
  }
}

TEST(Text, MeasuredWidthIsWhatIsDrawn) {
  Canvas c(160, 30);
  FontIn f(c.dc, TestFont());
  const char* text = "Held, quality";
  const int n = static_cast<int>(std::strlen(text));
  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc, text, n, &size));
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc, &tm);
  // Character widths and ABC widths add up to the extent.
  int sum = 0;
  // First and last character of each request are the same, so the calls fill exactly one int and
  // one ABC.
  for (int i = 0; i < n; ++i) {
    int width = 0;
    ABC abc;
    GetCharWidth32A(c.dc, static_cast<UINT>(text[i]), static_cast<UINT>(text[i]), &width);
    GetCharABCWidthsA(c.dc, static_cast<UINT>(text[i]), static_cast<UINT>(text[i]), &abc);
    // A and C are signed and may be negative where a glyph overhangs its cell, while B is
    // unsigned. The cast keeps the sum signed, so a negative bearing does not wrap around.
    EXPECT_EQ(abc.abcA + static_cast<int>(abc.abcB) + abc.abcC, width) << text[i];
    sum += width;
  }
  // Equality means the extent is the plain sum of the advances, with no kerning or rounding added
  // between characters.
  EXPECT_EQ(sum, size.cx);
  SetBkMode(c.dc, TRANSPARENT);
  TextOutA(c.dc, 10, 5, text, n);
  const RECT ink = Ink(c, 160, 30);
  // The ink lies inside the measured cell and reaches near both of its ends.
  EXPECT_GE(ink.left, 10);
  // Up to two pixels of blank are allowed at either end, for the side bearings of the first and
  // last glyph.
  EXPECT_LE(ink.left, 12);
  EXPECT_LE(ink.right, 10 + size.cx);
  EXPECT_GE(ink.right, 10 + size.cx - 2);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + tm.tmHeight);
  // The bottom is exclusive and the baseline lies at row 5 + tmAscent, so a larger value needs ink
  // on that row or lower.
  EXPECT_GT(ink.bottom, 5 + tm.tmAscent) << "the descenders of q and y";
  // With TA_BASELINE and TA_RIGHT the same text ends at the point and sits on its row.
  Canvas d(160, 30);
  FontIn g(d.dc, TestFont());
  SetBkMode(d.dc, TRANSPARENT);
  SetTextAlign(d.dc, TA_RIGHT | TA_BASELINE);
  // The point is the right end of the baseline. Going back size.cx columns and up tmAscent rows
  // leads to (10, 5), the cell corner of the first drawing, so each pixel has to agree.
  TextOutA(d.dc, 10 + size.cx, 5 + tm.tmAscent, text, n);
  EXPECT_TRUE(SamePixels(c, d, 160, 30));
}

TEST(Text, OpaqueClippedAndAdvances) {
  Canvas c(60, 20);
  FontIn f(c.dc, TestFont());
  // Red differs from the white that the canvas is refilled with, so a red pixel shows where the
  // background was painted.
  SetBkColor(c.dc, RGB(255, 0, 0));
  const RECT r = {0, 0, 60, 20};
  // ETO_OPAQUE fills the rectangle with the background colour, also with no text.
  ExtTextOutA(c.dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
  // Right and bottom of a rectangle are exclusive, so (59, 19) is the last pixel that the fill has
  // to reach.
  EXPECT_EQ(GetPixel(c.dc, 59, 19), RGB(255, 0, 0));
  c.Fill(0, 0, 60, 20, kWhite);
  // Opaque background mode fills each character cell.
  SIZE size;
  GetTextExtentPoint32A(c.dc, "I", 1, &size);
  TextOutA(c.dc, 0, 0, "I", 1);
  // No background mode has been set on this canvas yet, so this relies on opaque being the initial
  // one. The cell covers columns 0 to size.cx - 1; the column at size.cx is the first one that
  // must stay white.
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, size.cx, 0), kWhite);
  // Advances put the second character 30 pixels after the first; ETO_CLIPPED cuts it off.
  c.Fill(0, 0, 60, 20, kWhite);
  SetBkMode(c.dc, TRANSPARENT);
  // Each entry is the distance from its character's origin to the next one. The second "I"
  // therefore starts at x = 30, and the last entry moves nothing that is drawn.
  const INT advances[] = {30, 0};
  ExtTextOutA(c.dc, 0, 0, 0, nullptr, "II", 2, advances);
  const RECT both = Ink(c, 60, 20);
  EXPECT_GE(both.right, 30);
  c.Fill(0, 0, 60, 20, kWhite);
  const RECT left = {0, 0, 20, 20};
  // The clip rectangle ends before column 20 and the second character starts at 30, so only ink of
  // the first may remain.
  ExtTextOutA(c.dc, 0, 0, ETO_CLIPPED, &left, "II", 2, advances);
  EXPECT_LT(Ink(c, 60, 20).right, 20);
}

TEST(Text, DrawTextCentresAsComputed) {
  Canvas a(100, 40), b(100, 40);
  FontIn fa(a.dc, TestFont());
  FontIn fb(b.dc, TestFont());
  const char* text = "Centre";
  SIZE size;
  GetTextExtentPoint32A(a.dc, text, 6, &size);
  RECT r = {0, 0, 100, 40};
  const int returned = DrawTextA(a.dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Integer division decides where an odd remainder goes: a text 41 pixels wide leaves 59, so x is
  // 29 and the extra pixel falls on the right. DrawText has to round the same way for the pixels
  // to match.
  const int x = (100 - size.cx) / 2, y = (40 - size.cy) / 2;
  EXPECT_EQ(returned, y + size.cy);
  // Text drawn at the computed place gives the same pixels.
  SetBkMode(a.dc, OPAQUE);
  TextOutA(b.dc, x, y, text, 6);
  EXPECT_TRUE(SamePixels(a, b, 100, 40));
  // DT_CALCRECT measures without drawing.
  RECT calc = {5, 5, 5, 5};
  // The length -1 means the text ends at its zero. The rectangle starts empty: left and top stay,
  // while right and bottom move to enclose the text.
  EXPECT_EQ(DrawTextA(a.dc, text, -1, &calc, DT_CALCRECT | DT_SINGLELINE), size.cy);
  EXPECT_EQ(calc.right, 5 + size.cx);
  EXPECT_EQ(calc.bottom, 5 + size.cy);
}

TEST(Text, DrawTextBreaksLinesAndUnderlinesPrefixes) {
  Canvas c(200, 100);
  FontIn f(c.dc, TestFont());
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc, &tm);
  SIZE word;
  GetTextExtentPoint32A(c.dc, "aaaa bbbb", 9, &word);
  // Three words in a rectangle that holds two of them: two lines.
  RECT r = {0, 0, word.cx + 2, 100};
  EXPECT_EQ(DrawTextA(c.dc, "aaaa bbbb cccc", -1, &r, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
  // "\r\n" counts as one break, so the text has three lines and not four. Explicit breaks work
  // without DT_WORDBREAK.
  RECT lines = {0, 0, 200, 100};
  EXPECT_EQ(DrawTextA(c.dc, "one\ntwo\r\nthree", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
  // "&File" is measured as "File"; "&&" is one ampersand.
  SIZE file, amp;
  GetTextExtentPoint32A(c.dc, "File", 4, &file);
  GetTextExtentPoint32A(c.dc, "a&b", 3, &amp);
  RECT calc = {0, 0, 0, 0};
  DrawTextA(c.dc, "&File", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  // The rectangle starts at 0, so its right edge is the measured width. Counting the ampersand
  // would make it wider than "File".
  EXPECT_EQ(calc.right, file.cx);
  calc = {0, 0, 0, 0};
  DrawTextA(c.dc, "a&&b", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.right, amp.cx);
  // The prefixed character is underlined: ink below the baseline under the F only.
  RECT at = {0, 0, 200, 30};
  SetBkMode(c.dc, TRANSPARENT);
  // The line starts at y = 0, which puts its baseline at row tmAscent and the underline just below
  // it.
  DrawTextA(c.dc, "&File", -1, &at, DT_SINGLELINE);
  int under = 0;
  // Counts columns with ink in either of two rows, so the exact row of the underline is left open.
  // No letter of "File" has a descender, so the underline is what gets counted.
  for (int x = 0; x < file.cx; ++x)
    if (GetPixel(c.dc, x, tm.tmAscent + 1) != kWhite || GetPixel(c.dc, x, tm.tmAscent + 2) != kWhite)
      ++under;
  // More than three columns shows a line and not a stray pixel; less than half the width shows
  // that it stops before the rest of the word.
  EXPECT_GT(under, 3);
  EXPECT_LT(under, file.cx / 2);
}

// A word wider than the rectangle stays whole, unless DT_EDITCONTROL breaks it between
// characters into parts that each fit; the underlined character stays the same one.
TEST(Text, DrawTextBreaksAWideWordOnlyAsAnEditControl) {
  Canvas c(200, 100);
  FontIn f(c.dc, TestFont());
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc, &tm);
  SIZE four;
  // The rectangle is exactly as wide as four "x", so a fifth one cannot fit and the line counts in
  // the table follow from that.
  GetTextExtentPoint32A(c.dc, "xxxx", 4, &four);
  struct Case { const char* text; UINT format; int lines; };
  const Case cases[] = {
      {"xxxxxxxxxx", DT_WORDBREAK, 1},
      {"xxxxxxxxxx", DT_WORDBREAK | DT_EDITCONTROL, 3},      // 4 + 4 + 2
      {"ab xxxxxxxxxx", DT_WORDBREAK | DT_EDITCONTROL, 4},   // "ab", then the word broken
      {"x", DT_WORDBREAK | DT_EDITCONTROL, 1},
  };
  for (const Case& k : cases) {
    RECT r = {0, 0, four.cx, 100};
    EXPECT_EQ(DrawTextA(c.dc, k.text, -1, &r, k.format | DT_CALCRECT), k.lines * tm.tmHeight) << k.text;
    // Only the edit control cases promise to stay within the width. The ten unbroken characters of
    // the first case are wider than the rectangle.
    if (k.format & DT_EDITCONTROL) { EXPECT_LE(r.right, four.cx) << k.text; }
  }
  // A one-pixel rectangle still gets a character a line.
  RECT thin = {0, 0, 1, 100};
  // Each line takes at least one character even if it does not fit; otherwise the breaking would
  // make no progress.
  EXPECT_EQ(DrawTextA(c.dc, "xyz", -1, &thin, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT),
            3 * tm.tmHeight);
  // The prefix on the sixth character lands on the second line's second character.
  SIZE x1;
  GetTextExtentPoint32A(c.dc, "x", 1, &x1);
  RECT at = {0, 0, four.cx, 100};
  SetBkMode(c.dc, TRANSPARENT);
  // The ampersand takes no room, so nine characters break as 4 + 4 + 1. The sixth is the second
  // one of line two, whose cell covers columns x1.cx to 2 * x1.cx - 1.
  DrawTextA(c.dc, "xxxxx&xxxx", -1, &at, DT_WORDBREAK | DT_EDITCONTROL);
  int under = 0, underFirst = 0;
  // Line two has its baseline one tmHeight lower than line one. The first sum counts underline
  // columns within the expected cell, the second counts any column below the first line's
  // baseline.
  for (int x = 0; x < four.cx; ++x) {
    if (GetPixel(c.dc, x, tm.tmHeight + tm.tmAscent + 1) != kWhite ||
        GetPixel(c.dc, x, tm.tmHeight + tm.tmAscent + 2) != kWhite)
      under += x >= x1.cx && x < 2 * x1.cx;
    if (GetPixel(c.dc, x, tm.tmAscent + 1) != kWhite || GetPixel(c.dc, x, tm.tmAscent + 2) != kWhite)
      ++underFirst;
  }
  EXPECT_GT(under, 1);
  EXPECT_EQ(underFirst, 0);
}

TEST(Text, EscapementNineHundredDrawsUpwards) {
  Canvas c(60, 120);
  // Escapement is in tenths of a degree, counterclockwise, so 900 is a quarter turn and the text
  // reads from bottom to top.
  FontIn f(c.dc, TestFont(-13, 900));
  SetBkMode(c.dc, TRANSPARENT);
  SetTextAlign(c.dc, TA_LEFT | TA_BASELINE);
  SIZE size;
  GetTextExtentPoint32A(c.dc, "Upwards", 7, &size);
  TextOutA(c.dc, 30, 110, "Upwards", 7);
  const RECT ink = Ink(c, 60, 120);
  // The text runs from the point upwards, its glyphs standing left of the baseline.
  EXPECT_LE(ink.bottom, 111);
  // The turned text is size.cx pixels tall, so its top lies near 110 - size.cx. The margins leave
  // room for the side bearing of the last glyph and for rounding.
  EXPECT_LT(ink.top, 110 - size.cx + 4);
  EXPECT_GE(ink.top, 110 - size.cx - 1);
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc, &tm);
  EXPECT_LE(ink.right, 31 + tm.tmDescent) << "only the descender of p reaches right of it";
  // After the turn the ink's width is the height of the glyphs; text drawn level would be far
  // wider than this.
  EXPECT_LT(ink.right - ink.left, 16);
  EXPECT_EQ(CompareGolden(c.dc, "text_vertical"), "");
}

TEST(Text, GoldenFaceAndSize) {
  Canvas c(110, 36);
  {
    FontIn f(c.dc, TestFont());
    TextOutA(c.dc, 2, 2, "Limner 0123", 11);
  }
  {
    // Colour and background mode set here stay with the device context, so this line has to be
    // drawn after the one that uses the defaults.
    FontIn f(c.dc, TestFont(-13, 0, ANTIALIASED_QUALITY));
    SetTextColor(c.dc, RGB(0, 0, 160));
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 2, 19, "Grey edges", 10);
  }
  EXPECT_EQ(CompareGolden(c.dc, "text"), "");
}

TEST(Text, MonochromeTextInOneBitBitmaps) {
  Canvas mono(80, 20, 1), colour(80, 20);
  // The same calls run on both canvases. Their pixels can only agree if the text has no in-between
  // shades, since one bit per pixel cannot hold any.
  for (Canvas* c : {&mono, &colour}) {
    const HFONT font = TestFont(-14);
    const HGDIOBJ previous = SelectObject(c->dc, font);
    SetBkMode(c->dc, TRANSPARENT);
    TextOutA(c->dc, 1, 1, "Mono text", 9);
    SelectObject(c->dc, previous);
    DeleteObject(font);
  }
  EXPECT_TRUE(SamePixels(mono, colour, 80, 20));
  // On a blank canvas left would be 80, so this rules out that the two matched because nothing was
  // drawn.
  EXPECT_LT(Ink(mono, 80, 20).left, 80);
}

TEST(Font, GlyphOutlines) {
  Canvas c(4, 4);
  FontIn f(c.dc, TestFont(-40));
  // Each entry is a FIXED with the fraction first and the whole part second, so {0, 1} is 1.0 and
  // the matrix leaves the glyph unchanged.
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm;
  ABC abc;
  GetCharABCWidthsA(c.dc, 'O', 'O', &abc);
  ASSERT_NE(GetGlyphOutlineA(c.dc, 'O', GGO_METRICS, &gm, 0, nullptr, &identity), GDI_ERROR);
  // The black box and the B width may be rounded differently, hence the tolerance of one pixel.
  // The cell advance below has to match exactly.
  EXPECT_NEAR(static_cast<int>(gm.gmBlackBoxX), static_cast<int>(abc.abcB), 1);
  EXPECT_EQ(gm.gmCellIncX, abc.abcA + static_cast<int>(abc.abcB) + abc.abcC);
  // The bitmap: rows of whole 32-bit words.
  const DWORD bitmapBytes = GetGlyphOutlineA(c.dc, 'O', GGO_BITMAP, &gm, 0, nullptr, &identity);
  // Without a buffer the call returns the size needed. A box 33 pixels wide would take (33 + 31) /
  // 32 = 2 words, which is 8 bytes a row.
  EXPECT_EQ(bitmapBytes, (gm.gmBlackBoxX + 31) / 32 * 4 * gm.gmBlackBoxY);
  std::vector<uint8_t> bits(bitmapBytes);
  EXPECT_EQ(GetGlyphOutlineA(c.dc, 'O', GGO_BITMAP, &gm, bitmapBytes, bits.data(), &identity),
            bitmapBytes);
  // A buffer one byte short makes the call fail; it does not return a cut bitmap.
  EXPECT_EQ(GetGlyphOutlineA(c.dc, 'O', GGO_BITMAP, &gm, bitmapBytes - 1, bits.data(), &identity),
            GDI_ERROR);
  // The outline of O is two closed contours whose records fill the buffer exactly.
  for (UINT format : {GGO_NATIVE, GGO_BEZIER}) {
    const DWORD bytes = GetGlyphOutlineA(c.dc, 'O', format, &gm, 0, nullptr, &identity);
    ASSERT_NE(bytes, GDI_ERROR);
    std::vector<uint8_t> buffer(bytes);
    ASSERT_EQ(GetGlyphOutlineA(c.dc, 'O', format, &gm, bytes, buffer.data(), &identity), bytes);
    int contours = 0;
    // Walks the contours: cb counts the header and its curve records together, so adding it leads
    // to the next header. The structures are copied out because the byte offsets promise no
    // alignment.
    for (DWORD at = 0; at < bytes; ++contours) {
      TTPOLYGONHEADER header;
      std::memcpy(&header, buffer.data() + at, sizeof header);
      EXPECT_EQ(header.dwType, static_cast<DWORD>(TT_POLYGON_TYPE));
      for (DWORD k = at + sizeof header; k < at + header.cb;) {
        WORD record[2];
        std::memcpy(record, buffer.data() + k, sizeof record);
        // Native outlines use quadratic splines and Bezier ones cubic splines; straight lines may
        // occur in both.
        EXPECT_TRUE(record[0] == TT_PRIM_LINE ||
                    record[0] == (format == GGO_NATIVE ? TT_PRIM_QSPLINE : TT_PRIM_CSPLINE));
        // A record is two WORDs, type and point count, followed by the points of 8 bytes each.
        // Three points make 4 + 3 * 8 = 28 bytes.
        k += 4 + record[1] * sizeof(POINTFX);
      }
      at += header.cb;
    }
    EXPECT_EQ(contours, 2) << format;
  }
}

// The vector's address travels through the LPARAM. Returning 0 ends the listing, so at most 100
// names are collected.
int CALLBACK CollectFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(data);
  EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
  names->push_back(font->lfFaceName);
  return names->size() < 100 ? 1 : 0;
}

TEST(Font, FamiliesAreListedInNameOrder) {
  Canvas c(4, 4);
  std::vector<std::string> names;
  // The listing returns the callback's last answer, so 1 also means that it was not stopped at the
  // limit.
  EXPECT_EQ(EnumFontFamiliesA(c.dc, nullptr, CollectFamily, reinterpret_cast<LPARAM>(&names)), 1);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Sans"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Liberation Sans"), names.end());
  std::vector<std::string> styles;
  // With a family name the callback runs once for each style of that family, where a null name
  // gives the families.
  EnumFontFamiliesA(c.dc, "Liberation Sans", CollectFamily, reinterpret_cast<LPARAM>(&styles));
  EXPECT_EQ(styles.size(), 4u) << "regular, bold, italic, bold italic";
}

}  // namespace
