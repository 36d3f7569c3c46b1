// Contexts and objects: saved states, the selected-object rules, logical records, device
// capabilities of the true-colour and the palette screen, palettes, brushes and bitmaps from
// the resource module.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas.h"
#include "golden.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/screen.h"
#include "platform/resource/format.h"
#include "platform/resource/resource.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Level 1 saves the defaults, level 2 the first colour with the XOR mode, level 3 the second
// colour with the pen. Each SaveDC answers with the level it made.
TEST(Dc, SaveAndRestoreLevels) {
  Canvas c(4, 4);
  EXPECT_EQ(SaveDC(c.dc), 1);
  SetTextColor(c.dc, RGB(1, 2, 3));
  SetROP2(c.dc, R2_XORPEN);
  EXPECT_EQ(SaveDC(c.dc), 2);
  SetTextColor(c.dc, RGB(4, 5, 6));
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(c.dc, pen);
  EXPECT_EQ(SaveDC(c.dc), 3);
  // With three levels saved, 4 names none and -4 reaches below the first. A refused restore must
  // leave the levels alone, or the next ones would fail.
  EXPECT_FALSE(RestoreDC(c.dc, 4));
  EXPECT_FALSE(RestoreDC(c.dc, -4));
  EXPECT_TRUE(RestoreDC(c.dc, -1));  // back to level 3: the pen stays
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen);
  EXPECT_TRUE(RestoreDC(c.dc, 1));  // levels 2 and 1 go at once
  EXPECT_EQ(GetTextColor(c.dc), kBlack);
  EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
  EXPECT_NE(GetCurrentObject(c.dc, OBJ_PEN), pen);
  EXPECT_FALSE(RestoreDC(c.dc, -1)) << "nothing saved any more";
  // Neither the context nor a saved level holds the pen now, so it can be deleted.
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(Dc, SelectedObjectsAreNotDeleted) {
  Canvas c(4, 4);
  const HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  const HGDIOBJ previous = SelectObject(c.dc, brush);
  EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(brush));
  // A saved state still holds it after it is replaced.
  SaveDC(c.dc);
  SelectObject(c.dc, previous);
  EXPECT_FALSE(DeleteObject(brush));
  // Restoring selects the brush once more, so the old one has to be put back a second time before
  // the delete can succeed.
  RestoreDC(c.dc, -1);
  SelectObject(c.dc, previous);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush)) << "stale handle";
  // Stock objects are never deleted.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  // The delete above reports success, yet the stock pen's handle still names a pen.
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
  // A bitmap lives in one context at a time, and only in a format it can take.
  const HDC other = CreateCompatibleDC(0);
  // c.dc still holds this bitmap, so a second memory context is refused it; the display context
  // below is refused it as well.
  EXPECT_EQ(SelectObject(other, c.bitmap), 0u);
  const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(SelectObject(screen, c.bitmap), 0u);
  DeleteDC(screen);
  // The default bitmap, which every new memory context starts with, goes back into any of
  // them, so that a bitmap selected for a while is let go again.
  const HDC later = CreateCompatibleDC(0);
  const HBITMAP own = CreateBitmap(2, 2, 1, 1, nullptr);
  // What comes back is the default bitmap, which `later` holds at the same moment. The rule of one
  // context at a time must not apply to it, or the select below would fail and `own` would stay
  // held.
  const HGDIOBJ original = SelectObject(other, own);
  ASSERT_NE(original, 0u);
  EXPECT_EQ(SelectObject(other, original), own);
  EXPECT_TRUE(DeleteObject(own)) << "no longer selected";
  DeleteDC(later);
  DeleteDC(other);
}

TEST(Dc, LogicalRecords) {
  const HPEN pen = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
  LOGPEN lp;
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  // Zeroed first, because the comparison below covers all 60 bytes, those after the end of the
  // face name included.
  LOGFONTA in = {};
  in.lfHeight = -11;
  in.lfEscapement = 900;
  in.lfWeight = FW_BOLD;
  std::strcpy(in.lfFaceName, "MS Shell Dlg");
  const HFONT font = CreateFontIndirectA(&in);
  LOGFONTA out;
  EXPECT_EQ(GetObjectA(font, 60, &out), 60);
  EXPECT_EQ(std::memcmp(&in, &out, 60), 0);
  // Without a buffer the call answers with the size the record needs.
  EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
  const HBITMAP bitmap = CreateBitmap(13, 2, 1, 1, nullptr);
  BITMAP bm;
  EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidthBytes, 2);  // rows of whole 16-bit words
  EXPECT_EQ(bm.bmBitsPixel, 1);
  BITMAPINFO info = {};
  // The negative height means the top row comes first, and the record has to keep the sign. Five
  // pixels of 3 bytes are 15, rounded up to a row of 16 because DIB rows fill whole 32-bit units.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 5, -5, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP section = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
  DIBSECTION ds;
  EXPECT_EQ(GetObjectA(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 16);
  EXPECT_EQ(ds.dsBmih.biHeight, -5);
  LOGPALETTE palette = {0x300, 1, {{1, 2, 3, 0}}};
  const HPALETTE p = CreatePalette(&palette);
  // A palette's record is just its number of entries, in one 16-bit word.
  WORD count = 0;
  EXPECT_EQ(GetObjectA(p, sizeof count, &count), 2);
  EXPECT_EQ(count, 1);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), font, bitmap, section, p}) EXPECT_TRUE(DeleteObject(o));
}

TEST(Dc, CompatibleBitmapsFollowTheSelectedFormat) {
  const HDC memory = CreateCompatibleDC(0);
  BITMAP bm;
  // A new memory context holds a monochrome bitmap, so its compatible bitmaps are monochrome.
  const HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
  GetObjectA(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  const HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
  GetObjectA(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // A width of 0 is no failure: the answer is a monochrome bitmap one pixel wide, even for the
  // colour screen.
  const HBITMAP empty = CreateCompatibleBitmap(screen, 0, 5);
  GetObjectA(empty, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_EQ(GetObjectType(screen), static_cast<DWORD>(OBJ_DC));
  for (HBITMAP b : {mono, colour, empty}) DeleteObject(b);
  DeleteDC(screen);
  DeleteDC(memory);
}

TEST(Dc, DeviceCapsOfTheTrueColourAndThePaletteScreen) {
  struct Expect {
    int bits;
    int bitsPixel;
    bool palette;
    int sizePalette;
  };
  // Runs the same checks on both kinds of screen. A memory context made from the screen has to
  // report the same values as the screen itself.
  for (const Expect& e : {Expect{32, 32, false, 0}, Expect{8, 8, true, 256}}) {
    ASSERT_TRUE(GdiSetScreen(800, 600, e.bits));
    const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    for (HDC dc : {screen, memory}) {
      EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
      EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), e.bitsPixel);
      EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
      EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
      EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
      EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
      EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
      EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, e.palette);
      EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), e.sizePalette);
    }
    EXPECT_FALSE(GdiSetScreen(640, 480, 32)) << "not while a display context is open";
    // Both contexts are closed before the next round, since GdiSetScreen refuses to change the
    // screen while a display context is open.
    DeleteDC(memory);
    DeleteDC(screen);
  }
  // No context is open any more, so it is the depth of 16 bits that is refused here.
  EXPECT_FALSE(GdiSetScreen(640, 480, 16));
  // Puts the default screen back for the tests that run after this one.
  ASSERT_TRUE(GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32));
}

TEST(Palette, PaletteScreenRealisesEntries) {
  ASSERT_TRUE(GdiSetScreen(320, 200, 8));
  const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // LOGPALETTE declares room for a single entry, so this struct repeats its layout with three and
  // is cast where a LOGPALETTE is wanted.
  struct {
    WORD version, count;
    PALETTEENTRY entries[3];
  } logical = {0x300, 3, {{10, 20, 30, 0}, {0, 0, 0, PC_NOCOLLAPSE}, {255, 255, 255, 0}}};
  const HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  SelectPalette(screen, palette, FALSE);
  // A new colour takes a free entry; black (no-collapse) takes one of its own; white is
  // shared with the static white.
  EXPECT_EQ(RealizePalette(screen), 2u);
  PALETTEENTRY system[256];
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, system), 256u);
  // The low ten system entries hold static colours, so the first free one is 10.
  EXPECT_EQ(system[10].peRed, 10);
  EXPECT_EQ(system[10].peBlue, 30);
  EXPECT_EQ(system[255].peGreen, 255);
  // Palette-relative colours draw the realised entries; plain colours the nearest static one.
  EXPECT_EQ(GetNearestColor(screen, PALETTEINDEX(0)), RGB(10, 20, 30));
  EXPECT_EQ(GetNearestColor(screen, PALETTERGB(12, 20, 30)), RGB(10, 20, 30));
  // The same colour given plainly ignores the realised entry close to it and falls to the static
  // black.
  EXPECT_EQ(GetNearestColor(screen, RGB(12, 20, 30)), kBlack);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 1);
  SelectObject(memory, bitmap);
  SelectPalette(memory, palette, FALSE);
  // The palette was not realised in this context; the index finds the entry that the screen's
  // realisation gave it.
  SetPixel(memory, 0, 0, PALETTEINDEX(0));
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(10, 20, 30));
  SelectPalette(memory, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  // The bitmap is still selected here, so the context goes first; deleting the bitmap before it
  // would be refused.
  DeleteDC(memory);
  DeleteObject(bitmap);
  SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteDC(screen);
  EXPECT_TRUE(DeleteObject(palette));
  // This works because the display context is closed by now; the rest of the test needs the
  // true-colour screen.
  ASSERT_TRUE(GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32));
  // On true colour palettes only name colours.
  Canvas c(1, 1);
  const HPALETTE again = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  SelectPalette(c.dc, again, FALSE);
  EXPECT_EQ(RealizePalette(c.dc), 0u);
  EXPECT_EQ(GetNearestColor(c.dc, PALETTEINDEX(0)), RGB(10, 20, 30));
  EXPECT_EQ(GetNearestColor(c.dc, RGB(12, 20, 30)), RGB(12, 20, 30));
  EXPECT_EQ(GetNearestPaletteIndex(again, RGB(250, 250, 250)), 2u);
  SelectPalette(c.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(again);
  Canvas mono(1, 1, 1);
  // One bit leaves black and white to choose from: the light grey goes to white, the blue to
  // black.
  EXPECT_EQ(GetNearestColor(mono.dc, RGB(200, 200, 200)), kWhite);
  EXPECT_EQ(GetNearestColor(mono.dc, RGB(0, 0, 200)), kBlack);
}

TEST(Brush, HatchAndDibPatterns) {
  Canvas c(8, 2);
  SetBkColor(c.dc, RGB(0, 0, 255));
  // The vertical hatch inks column 0 of its 8-pixel cell, so pixel 1 lies in a gap and shows what
  // the background mode does.
  const HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(255, 0, 0));
  const RECT r = {0, 0, 8, 1};
  FillRect(c.dc, &r, hatch);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(0, 0, 255)) << "opaque: the background colour";
  SetBkMode(c.dc, TRANSPARENT);
  // The second row still has the canvas's white, so a gap that is left alone can be told from one
  // filled with blue.
  const RECT r2 = {0, 1, 8, 2};
  FillRect(c.dc, &r2, hatch);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), kWhite) << "transparent: left alone";
  DeleteObject(hatch);
  // A packed 2 x 1 DIB of 8 bits with its colours by palette index.
  struct {
    BITMAPINFOHEADER header;
    WORD indices[2];
    uint8_t row[4];
  } dib = {{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {1, 0}, {0, 1, 0, 0}};
  struct {
    WORD version, count;
    PALETTEENTRY entries[2];
  } logical = {0x300, 2, {{0, 200, 0, 0}, {200, 0, 200, 0}}};
  const HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  SelectPalette(c.dc, palette, FALSE);
  const HBRUSH pattern = CreateDIBPatternBrushPt(&dib, DIB_PAL_COLORS);
  ASSERT_NE(pattern, 0u);
  FillRect(c.dc, &r, pattern);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(200, 0, 200));  // index 0 -> palette entry 1
  EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(0, 200, 0));
  // The palette is deselected before it is deleted, as an object still in use would not go.
  SelectPalette(c.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(pattern);
  DeleteObject(palette);
}

// A resource module holding bitmap resources, laid out as the module file format says.
std::vector<uint8_t> ModuleWithBitmaps(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& bitmaps) {
  // Header and entry table are reserved at the front and filled in as the bitmaps are appended.
  // put32 takes an offset and not a pointer, because growing the vector can move its bytes.
  std::vector<uint8_t> out(RES_HEADER_BYTES + RES_ENTRY_BYTES * bitmaps.size(), 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  std::memcpy(out.data(), RES_MAGIC, 4);
  const uint16_t version = RES_VERSION, headerBytes = RES_HEADER_BYTES;
  std::memcpy(out.data() + 4, &version, 2);
  std::memcpy(out.data() + 6, &headerBytes, 2);
  put32(12, static_cast<uint32_t>(bitmaps.size()));
  put32(16, RES_HEADER_BYTES);
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    while (out.size() % RES_ALIGN) out.push_back(0);
    const size_t entry = RES_HEADER_BYTES + RES_ENTRY_BYTES * i;
    put32(entry, RT_BITMAP);
    put32(entry + 4, bitmaps[i].first);
    // Taken after the padding loop, so the offset points at the aligned start of this bitmap's
    // data.
    put32(entry + 8, static_cast<uint32_t>(out.size()));
    put32(entry + 12, static_cast<uint32_t>(bitmaps[i].second.size()));
    out.insert(out.end(), bitmaps[i].second.begin(), bitmaps[i].second.end());
  }
  // The total size goes in last, when all the data is in place.
  put32(8, static_cast<uint32_t>(out.size()));
  return out;
}

std::vector<uint8_t> PackedDib(int width, int height, int bits, const std::vector<uint32_t>& table,
                               const std::vector<uint8_t>& rows) {
  // Header, colour table and rows follow each other without gaps. The header's count of used
  // colours stays 0, which stands for the full table, so `table` must hold 2 colours for 1 bit and
  // 16 for 4 bits. Callers pad each row to 4 bytes themselves.
  std::vector<uint8_t> dib(40, 0);
  const BITMAPINFOHEADER h = {40, width, height, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0, 0};
  std::memcpy(dib.data(), &h, 40);
  for (uint32_t c : table)
    for (int b = 0; b < 4; ++b) dib.push_back(static_cast<uint8_t>(c >> (8 * b)));
  dib.insert(dib.end(), rows.begin(), rows.end());
  return dib;
}

TEST(Bitmap, LoadsBitmapResources) {
  // A 4-bit 2 x 2 picture (16 colours, bottom row first) and a 1-bit black and white one.
  std::vector<uint32_t> sixteen(16, 0);
  sixteen[1] = 0x00FF0000;  // red (B, G, R, 0 little-endian as 0x00RRGGBB)
  sixteen[2] = 0x000000FF;  // blue
  // The high four bits are the left pixel: 0x12 makes the bottom row red, blue and 0x21 the top
  // row blue, red.
  const auto four = PackedDib(2, 2, 4, sixteen, {0x12, 0, 0, 0, 0x21, 0, 0, 0});
  // 0xA0 is 1010 0000 in binary, so the three pixels are white, black, white.
  const auto one = PackedDib(3, 1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0});
  auto damaged = four;
  // The two bytes cut off are mere padding of the last row, but data shorter than the header calls
  // for must still be refused.
  damaged.resize(damaged.size() - 2);
  const std::vector<uint8_t> module = ModuleWithBitmaps({{100, four}, {101, one}, {102, damaged}});
  const HMODULE m = ResModuleOpenMemory(module.data(), module.size());
  ASSERT_NE(m, 0u);
  const HBITMAP colour = LoadBitmapA(m, 100);
  ASSERT_NE(colour, 0u);
  Canvas c(2, 2);
  const HDC source = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(source, colour);
  BitBlt(c.dc, 0, 0, 2, 2, source, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 255));  // top row: 2, 1
  EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 0, 1), RGB(255, 0, 0));
  SelectObject(source, old);
  const HBITMAP mono = LoadBitmapA(m, 101);
  BITMAP bm;
  GetObjectA(mono, sizeof bm, &bm);
  // The black and white picture becomes a monochrome bitmap, not one in the screen's format.
  EXPECT_EQ(bm.bmBitsPixel, 1);
  old = SelectObject(source, mono);
  EXPECT_EQ(GetPixel(source, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(source, 1, 0), kBlack);
  SelectObject(source, old);
  EXPECT_EQ(LoadBitmapA(m, 102), 0u) << "damaged";
  EXPECT_EQ(LoadBitmapA(m, 103), 0u) << "missing";
  DeleteDC(source);
  DeleteObject(colour);
  DeleteObject(mono);
  ResModuleClose(m);
}

}  // namespace

namespace {

TEST(Dc, SurfaceContextsDrawAtTheirOriginInsideTheirVisiblePart) {
  // The window layer's contexts: device (0, 0) at an origin on a shared surface, limited to
  // the window's visible part.
  Surface surface;
  ASSERT_TRUE(SurfaceInit(&surface, 8, 6, 32));
  PixelRegion visible;
  // The region is in surface coordinates with right and bottom excluded: columns 2 to 5 and rows 1
  // to 3.
  RgnSetRect(&visible, {2, 1, 6, 4});
  const HDC dc = GdiCreateSurfaceDC(&surface, {2, 1}, &visible);
  // Far larger than the visible part, so the clipping alone decides where the fill ends.
  const RECT all = {0, 0, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Checks the first and last visible pixels, (2, 1) and (5, 3), then neighbours just above, below
  // and to the right, which keep the 0 they had before the fill.
  EXPECT_EQ(SurfaceRow(surface, 1)[2], 0xFFFFFFu);
  EXPECT_EQ(SurfaceRow(surface, 3)[5], 0xFFFFFFu);
  EXPECT_EQ(SurfaceRow(surface, 0)[2], 0u);
  EXPECT_EQ(SurfaceRow(surface, 4)[5], 0u);
  EXPECT_EQ(SurfaceRow(surface, 1)[6], 0u);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "device (0, 0) is surface (2, 1)";
  // Device x 4 is surface x 6, the first column outside the visible part, so there is no pixel to
  // read.
  EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID);
  DeleteDC(dc);
}

}  // namespace
