// The drawing kit: bitmaps mapped to the system colours and cached until the colours change,
// grey reduction, 3D faces and arrows, and glyphs in every button state.
#include "foundation/ui/ui_kit.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/ui/owner_button.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "tests/foundation/ui/ui_fixture.h"
#include "tests/platform/user/script_module.h"

namespace {

constexpr UINT GLYPH = 1;  // 12 x 12 in the four greys and red
constexpr UINT STRIP = 2;  // two rows of a 10 x 10 glyph on dark magenta
constexpr UINT OTHER = 3;

const std::string GLYPHS = std::string("bitmap 1 \"") + LIMNER_TEST_DATA + "/foundation/ui/glyph.bmp\"\n" +
                           "bitmap 2 \"" + LIMNER_TEST_DATA + "/foundation/ui/strip.bmp\"\n" +
                           "bitmap 3 \"" + LIMNER_TEST_DATA + "/foundation/ui/glyph.bmp\"\n";

class Kit : public UiHost {
 protected:
  void SetUp() override {
    UiHost::SetUp();
    kit = UiKitCreate(glyphs.handle());
    ASSERT_NE(kit, nullptr);
  }
  void TearDown() override {
    UiKitDestroy(kit);
    UiHost::TearDown();
  }
  // The colour of bitmap pixel (x, y).
  static COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
  }
  ScriptModule glyphs{GLYPHS};
  UiKit* kit = nullptr;
};

TEST_F(Kit, BitmapsAreReloadedOnceAfterAColourChange) {
  const HBITMAP a = UiKitGetBitmap(kit, GLYPH, g_uiKitSysColorMap, UI_KIT_SYS_MAP_COUNT, 0, 0);
  ASSERT_EQ(UiKitLoadBitmap(kit, OTHER), 1);
  const HBITMAP b = UiKitGetBitmap(kit, OTHER, g_uiKitSysColorMap, UI_KIT_SYS_MAP_COUNT, 0, 0);
  const HBRUSH halftone = UiKitHalftoneBrush();
  ASSERT_NE(a, 0u);
  EXPECT_EQ(BitmapPixel(a, 0, 0), GetSysColor(COLOR_BTNFACE)) << "light grey is the face";
  EXPECT_EQ(BitmapPixel(a, 3, 6), RGB(255, 0, 0)) << "the program keeps the bitmaps' colours";
  // Drawing without a change loads nothing.
  RECT r = {10, 10, 40, 40};
  const HDC dc = GetDC(host);
  UiKitDrawButton(kit, dc, &r, GLYPH, 0, 0, 0, 0, 0);
  EXPECT_EQ(UiKitGetBitmap(kit, GLYPH, g_uiKitSysColorMap, UI_KIT_SYS_MAP_COUNT, 0, 0), a);
  EXPECT_EQ(UiKitHalftoneBrush(), halftone);
  {
    SchemeScope scheme({{COLOR_BTNFACE, RGB(200, 180, 160)}});
    UiKitDrawButton(kit, dc, &r, GLYPH, 0, 0, 0, 0, 0);
    const HBITMAP a2 = UiKitGetBitmap(kit, GLYPH, g_uiKitSysColorMap, UI_KIT_SYS_MAP_COUNT, 0, 0);
    const HBITMAP b2 = UiKitGetBitmap(kit, OTHER, g_uiKitSysColorMap, UI_KIT_SYS_MAP_COUNT, 0, 0);
    EXPECT_NE(a2, a);
    EXPECT_NE(b2, b);
    EXPECT_EQ(GetObjectType(a), 0u) << "the old bitmap is gone";
    EXPECT_NE(UiKitHalftoneBrush(), halftone) << "the halftone brush is made anew";
    EXPECT_EQ(BitmapPixel(a2, 0, 0), RGB(200, 180, 160));
    UiKitDrawButton(kit, dc, &r, GLYPH, 0, 0, 0, 0, 0);
    EXPECT_EQ(UiKitGetBitmap(kit, GLYPH, g_uiKitSysColorMap, UI_KIT_SYS_MAP_COUNT, 0, 0), a2)
        << "reloaded once";
  }
  ReleaseDC(host, dc);
}

TEST_F(Kit, OneIdWithTwoMapsGivesTheFirstBitmap) {
  UiColorMapEntry red[] = {{0xFF0000, 0, COLOR_HIGHLIGHT}};
  UiColorMapEntry none[] = {{0x123456, 0, COLOR_WINDOW}};
  const HBITMAP first = UiKitGetBitmap(kit, GLYPH, red, 1, 0, 0);
  EXPECT_EQ(UiKitGetBitmap(kit, GLYPH, none, 1, 0, 0), first);
  EXPECT_EQ(BitmapPixel(first, 3, 6), GetSysColor(COLOR_HIGHLIGHT));
  // A literal map takes its colour as it stands; a purge drops the cached one.
  UiKitFreeBitmap(kit, GLYPH);
  UiColorMapEntry literal[] = {{0xFF0000, 0, RGB(1, 2, 3)}};
  EXPECT_EQ(BitmapPixel(UiKitGetBitmap(kit, GLYPH, literal, 1, 0, 1), 3, 6), RGB(1, 2, 3));
}

TEST_F(Kit, ReductionModeReducesTheTablesAndPurges) {
  const HBITMAP kept = UiKitGetBitmap(kit, GLYPH, g_uiKitSysColorMap, UI_KIT_SYS_MAP_COUNT, 0, 0);
  g_uiKitMapMode = UI_KIT_REDUCE_GREYS;
  const HBITMAP reduced = UiKitGetBitmap(kit, GLYPH, g_uiKitSysColorMap, UI_KIT_SYS_MAP_COUNT, 0, 0);
  g_uiKitMapMode = UI_KIT_KEEP_COLORS;
  EXPECT_NE(reduced, kept);
  EXPECT_EQ(BitmapPixel(reduced, 3, 6), GetSysColor(COLOR_BTNSHADOW)) << "red is a dark grey";
}

TEST(KitReduction, GreysFromTheWeightedSum) {
  struct Case {
    uint32_t colour;  // 0x00RRGGBB
    UINT flags;
    uint32_t grey;
  } cases[] = {
      {0x643204, 0, 0x000000},  // (100, 50, 4): s = 204
      {0xC86464, 0, 0x808080},  // (200, 100, 100): s = 500
      {0xC8C864, 0, 0xFFFFFF},  // (200, 200, 100): s = 700
      {0xC0C0C0, 0, 0xC0C0C0},  // the four greys stay
      {0x7F7F7F, 0, 0x808080},  // s = 508: light grey is never made
      {0x800000, UIB_KEEPDARK, 0x800000},
      {0x800080, UIB_KEEPDARK, 0x800080},
      {0x800080, 0, 0x808080},  // s = 256
  };
  for (const Case& c : cases) EXPECT_EQ(UiReduceToGreys(c.colour, c.flags), c.grey) << std::hex << c.colour;
}

// Paints a host of buttons through `paint`, each in a box of its own.
class KitPaint : public Kit {
 protected:
  void Paint(const std::function<void(HDC)>& paint) {
    const HDC dc = GetDC(host);
    paint(dc);
    ReleaseDC(host, dc);
  }
  COLORREF At(int x, int y) { return PixelOf(host, x, y); }
};

TEST_F(KitPaint, ButtonStatesOfTheKit) {
  const UINT states[] = {0, UIB_PUSHED, UIB_LATCHED, UIB_LATCHED | UIB_PLAINFACE, UIB_DISABLED,
                         UIB_DISABLED | UIB_LATCHED, UIB_GREYGLYPH, UIB_GREYGLYPH | UIB_LATCHED,
                         UIB_DEFAULT, UIB_DEFAULT | UIB_SQUARE, UIB_GLYPH_CORNER};
  Paint([&](HDC dc) {
    int x = 4;
    for (UINT state : states) {
      const RECT r = {x, 4, x + 24, 28};
      UiKitDrawButton(kit, dc, &r, GLYPH, 0, 0, 0, 0, state);
      x += 28;
    }
    // Insides of twice the glyph and of one pixel less.
    const RECT twice = {4, 36, 32, 64}, less = {36, 36, 63, 63};
    UiKitDrawButton(kit, dc, &twice, GLYPH, 0, 0, 0, 0, 0);
    UiKitDrawButton(kit, dc, &less, GLYPH, 0, 0, 0, 0, 0);
    const RECT centred = {70, 36, 110, 76};
    UiKitDrawGlyphCentered(kit, dc, &centred, STRIP, 0, 0, 10, 10, 1);
    const RECT second = {114, 36, 126, 48};
    UiKitDrawGlyphCentered(kit, dc, &second, STRIP, 0, 0, 10, 10, 0);
    UiKitBlit(kit, dc, 134, 36, 12, 12, GLYPH, 0, 0, 0xFF0000, COLOR_HIGHLIGHT);
  });
  EXPECT_EQ(UiGolden(host, "kit_buttons"), "");
}

TEST_F(KitPaint, ADisabledLatchedButtonIsSunkenWithTheFaceAndEmbossed) {
  Paint([&](HDC dc) {
    const RECT r = {10, 10, 34, 34};
    UiKitDrawButton(kit, dc, &r, GLYPH, 0, 0, 0, 0, UIB_DISABLED | UIB_LATCHED);
  });
  EXPECT_EQ(At(10, 10), GetSysColor(COLOR_WINDOWFRAME)) << "sunken: the dark edge at the top left";
  EXPECT_EQ(At(33, 33), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(14, 14), GetSysColor(COLOR_BTNFACE)) << "the face colour, not the dark latch";
  // The glyph's ink (its outline at column 1) in the shadow colour, its highlight copy one
  // pixel down and right. The inside is 20 x 20 from (13, 13); the glyph sits at (4, 4) in it.
  EXPECT_EQ(At(17 + 1, 17 + 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(At(17 + 2, 17 + 6), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(KitPaint, ALatchedButtonWithoutADarkShadowKeepsTheFaceAndDithers) {
  SchemeScope scheme({{COLOR_BTNSHADOW, RGB(0, 0, 0)}});
  Paint([&](HDC dc) {
    const RECT r = {10, 10, 40, 40};
    UiKitDrawButton(kit, dc, &r, GLYPH, 0, 0, 0, 0, UIB_LATCHED);
  });
  // The glyph's background (its light grey, magnified from (14, 14)) and its white become a
  // checkerboard of the face and the highlight; its ink stays.
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF a = At(14, 14), b = At(15, 14), c = At(14, 15);
  EXPECT_TRUE((a == face && b == light) || (a == light && b == face)) << std::hex << a << " " << b;
  EXPECT_EQ(b, c) << "a checkerboard";
  EXPECT_EQ(At(16, 16), RGB(0, 0, 0)) << "the glyph's ink";
  EXPECT_EQ(At(10, 10), GetSysColor(COLOR_WINDOWFRAME)) << "sunken";
}

// The focus rectangle of an owner-drawn button shows on every face: inverted dots on the face
// colour, highlight dots on the shadow colour of a latched one, where inverting does not show.
TEST_F(KitPaint, AnOwnerDrawnButtonsFocusDotsShowOnItsFaceLatchedOrNot) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
  const struct {
    int mode;
    UINT itemState;
    COLORREF under, dot;
  } cases[] = {
      {0, ODS_FOCUS, face, face ^ 0xFFFFFF},
      {0, ODS_FOCUS | ODS_SELECTED, face, face ^ 0xFFFFFF},
      {1, ODS_FOCUS, shadow, GetSysColor(COLOR_BTNHIGHLIGHT)},
  };
  for (const auto& c : cases) {
    DRAWITEMSTRUCT item = {};
    item.rcItem = {10, 10, 34, 34};
    item.itemState = c.itemState;
    Paint([&](HDC dc) {
      item.hDC = dc;
      EXPECT_EQ(DrawOwnerButton(kit, &item, GLYPH, 0, 0, 0, 0, c.mode), 1);
    });
    // The top of the focus rectangle, 3 pixels inside, runs over the face beside the glyph:
    // every other pixel a dot.
    const COLORREF a = At(14, 13), b = At(15, 13);
    EXPECT_TRUE((a == c.dot && b == c.under) || (a == c.under && b == c.dot))
        << c.mode << " " << c.itemState << ": " << std::hex << a << " " << b;
  }
}

TEST_F(KitPaint, GlyphsAreMagnifiedFromTwiceTheirSize) {
  // Insides of 24 and 23 pixels (buttons of 28 and 27): twice the 12-pixel glyph, and one less.
  Paint([&](HDC dc) {
    const RECT big = {10, 10, 38, 38}, small = {50, 10, 77, 37};
    UiKitDrawButton(kit, dc, &big, GLYPH, 0, 0, 0, 0, 0);
    UiKitDrawButton(kit, dc, &small, GLYPH, 0, 0, 0, 0, 0);
  });
  // The big glyph's corner pixel of ink (1, 1) covers 2 x 2 pixels.
  const int bx = 12, by = 12;  // the inside's top left; the glyph fills it
  for (int d : {0, 1}) EXPECT_EQ(At(bx + 2 + d, by + 2 + d), RGB(0, 0, 0)) << d;
  EXPECT_EQ(At(bx + 4, by + 4), RGB(255, 255, 255)) << "the white inside";
  // The small one at 1:1, centred in its inside: its ink at (1, 1) of the glyph is one pixel.
  const int sx = 52 + (23 - 12) / 2, sy = 12 + (23 - 12) / 2;
  EXPECT_EQ(At(sx + 1, sy + 1), RGB(0, 0, 0));
  EXPECT_EQ(At(sx + 2, sy + 2), RGB(255, 255, 255));
}

TEST_F(KitPaint, ADisabledDownArrowWithABarDrawsBothCopiesTwoBelowTheirTips) {
  const RECT r = {10, 10, 30, 26};
  Paint([&](HDC dc) { UiDrawButtonGlyph(dc, &r, UIB_GLYPH_DOWN | UIB_GLYPH_BAR | UIB_DISABLED); });
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // The tip: the lowest shadow pixel of the centre column above the bar.
  const int cx = r.left + (r.right - r.left + 1) / 2 - 1;
  int tip = -1;
  for (int y = r.top; y < r.bottom; ++y)
    if (At(cx, y) == shadow && At(cx, y + 1) != shadow) {
      tip = y;
      break;
    }
  ASSERT_GE(tip, 0);
  EXPECT_NE(At(cx, tip + 1), shadow) << "a gap row";
  EXPECT_EQ(At(cx - 2, tip + 2), shadow) << "the shadow bar two below the shadow tip";
  EXPECT_EQ(At(cx + 2, tip + 2), shadow);
  EXPECT_EQ(At(cx + 3, tip + 3), light) << "the highlight bar one lower and further right";
  EXPECT_EQ(At(cx + 1, tip + 1), light) << "the highlight tip";
}

TEST_F(KitPaint, PlainFacesAndArrows) {
  Paint([&](HDC dc) {
    // A row of arrows for each state.
    int y = 4;
    for (UINT state : {0u, UIB_PUSHED, UIB_LATCHED, UIB_DISABLED, UIB_DEFAULT}) {
      int x = 4;
      for (UINT glyph : {UIB_GLYPH_RIGHT, UIB_GLYPH_DOWN, UIB_GLYPH_LEFT, UIB_GLYPH_UP | UIB_GLYPH_BAR}) {
        const RECT r = {x, y, x + 16, y + 16};
        UiDrawButton(dc, &r, state | glyph);
        x += 18;
      }
      y += 18;
    }
    const RECT text = {90, 4, 190, 26};
    UiDrawTextButton(dc, &text, UIB_GLYPH_DOWN, "Options");
    int x = 90;
    for (UINT glyph : {UIB_GLYPH_RIGHT, UIB_GLYPH_DOWN, UIB_GLYPH_LEFT, UIB_GLYPH_UP, UIB_GLYPH_CORNER}) {
      const RECT r = {x, 34, x + 24, 58};
      UiDrawButtonFace(dc, &r, nullptr, 0);
      UiDrawArrowGlyph(dc, &r, glyph);
      x += 28;
    }
  });
  EXPECT_EQ(UiGolden(host, "kit_faces"), "");
}

}  // namespace
