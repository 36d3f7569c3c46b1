// Brushes for colours on a palette screen and a true-colour one, the size of the system
// palette, a context's screen palette, and the palette notification sent to the owner.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "color/cms_context.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/ui/cms_ui.h"
#include "color/ui/color_brush.h"
#include "color/ui/context_palette.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/screen.h"
#include "platform/user/window.h"
#include "tests/color/color_test_util.h"
#include "tests/color/ui/color_screen.h"

namespace {

// Collects each brush it makes and deletes them at teardown, so a test can hold several brush
// objects at once without cleaning up.
class Brushes : public ColorScreen {
 protected:
  void TearDown() override {
    for (HBRUSH b : made) DeleteObject(b);
    ColorScreen::TearDown();
  }
  // Returns the object behind the handle, or null when no brush was made. The pointer is borrowed:
  // it is good until TearDown deletes the handle.
  BrushObject* Make(const ColorRec& colour, int mode) {
    const HBRUSH b = CmsCreateBrush(nullptr, dc, &colour, mode);
    if (b == 0) return nullptr;
    made.push_back(b);
    return GdiGet<BrushObject>(b, HK_BRUSH);
  }
  // How many of the 64 cells show each palette entry.
  static std::map<int, int> Cells(const BrushObject* brush) {
    std::map<int, int> cells;
    for (uint16_t i : brush->palIndex) ++cells[i];
    return cells;
  }
  std::vector<HBRUSH> made;
};

TEST_F(Brushes, OnAPaletteScreenBetweenColoursAreDithered) {
  Use(8);
  int levels = 0, greys = 0;
  // 6 levels per component make a cube of 216 entries, so the 20 greys start at entry 216. The
  // entry numbers expected below rest on this.
  ASSERT_EQ(CmsDitherCubeSize(dc, 0, &levels, &greys), 1);
  EXPECT_EQ(levels, 6);
  EXPECT_EQ(greys, 20);

  const ColorRec mid = Rgb(128, 128, 128);
  EXPECT_EQ(CmsCreateBrush(nullptr, dc, &mid, CMS_BRUSH_NONE), 0u);
  // The second colour is black only through its K of 100; its other inks must not turn it into a
  // dither.
  for (const ColorRec& c : {Rgb(0, 0, 0), Rec(CLR_CMYK_PERCENT, 30, 20, 10, 100)}) {
    const BrushObject* black = Make(c, CMS_BRUSH_DITHERED);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->style, UINT(BS_SOLID));
    EXPECT_EQ(black->color, 0u);
  }
  for (const ColorRec& c : {Rgb(255, 255, 255), Rgb(255, 0, 255)}) {
    const BrushObject* solid = Make(c, CMS_BRUSH_DITHERED);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->style, UINT(BS_SOLID)) << "each component 0 or 255";
  }
  // The same grey is dithered below, so here it is the mode that decides for a solid brush.
  const BrushObject* relative = Make(Rgb(128, 128, 128), CMS_BRUSH_PALETTE_SOLID);
  ASSERT_NE(relative, nullptr);
  EXPECT_EQ(relative->style, UINT(BS_SOLID));

  // Grey 128: lo 9, n 36 of the greys after the 216-entry cube.
  const BrushObject* grey = Make(Rgb(128, 128, 128), CMS_BRUSH_DITHERED);
  ASSERT_NE(grey, nullptr);
  ASSERT_EQ(grey->palIndex.size(), 64u);
  // Entries 225 and 226 are greys 9 and 10. Taking these as 9 * 255 / 19 = 120 and 10 * 255 / 19 =
  // 134, 128 lies 8 of 14 steps up, and 8 * 64 / 14 gives 36 cells of the upper grey.
  EXPECT_EQ(Cells(grey), (std::map<int, int>{{225, 28}, {226, 36}}));
  // Red 255, green 128, blue 0: green splits 32 of 64 onto level 3.
  const BrushObject* orange = Make(Rgb(255, 128, 0), CMS_BRUSH_DITHERED);
  ASSERT_NE(orange, nullptr);
  // A cube entry is 36 * red + 6 * green + blue: 36 * 5 + 6 * 2 = 192 and 36 * 5 + 6 * 3 = 198.
  // Red and blue lie exactly on a level, so only green is split.
  EXPECT_EQ(Cells(orange), (std::map<int, int>{{192, 32}, {198, 32}}));
}

TEST_F(Brushes, TheDitherCellsFollowTheRanks) {
  Use(8);
  // Ranks below n show the upper level: grey 128's 36 cells of entry 226 are those ranks.
  const BrushObject* grey = Make(Rgb(128, 128, 128), CMS_BRUSH_DITHERED);
  ASSERT_NE(grey, nullptr);
  // 121 is one step above 120, and 1 * 64 / 14 gives 4 cells, between the same two greys as 128.
  const BrushObject* light = Make(Rgb(121, 121, 121), CMS_BRUSH_DITHERED);  // n = 4
  ASSERT_NE(light, nullptr);
  int both = 0;
  // The cells are nested: raising n adds cells of the upper level without moving those already
  // there.
  for (size_t i = 0; i < 64; ++i) {
    if (light->palIndex[i] == 226) {
      EXPECT_EQ(grey->palIndex[i], 226) << "the first cells of a level are the first of the next";
      ++both;
    }
  }
  EXPECT_EQ(both, 4);
}

TEST_F(Brushes, OnATrueColourScreenEveryBrushIsSolid) {
  Use(32);
  EXPECT_EQ(CmsScreenPaletteSize(dc), 0);
  // Without a palette the call returns 0, and the outputs may be null.
  EXPECT_EQ(CmsDitherCubeSize(dc, 0, nullptr, nullptr), 0);
  for (const ColorRec& c : {Rgb(128, 128, 128), Rgb(255, 128, 0), Rgb(3, 200, 90)}) {
    const BrushObject* b = Make(c, CMS_BRUSH_DITHERED);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->style, UINT(BS_SOLID));
  }
}

TEST(PaletteSizeRule, ByRasterCapsAndSizePalette) {
  struct Case {
    // The palette bit is required, sizes below 32 give 0, and from 15999 up the result is held at
    // 16000. The pair 15998 and 15999 marks that edge.
    int caps, size, expected;
  } cases[] = {{RC_PALETTE, 256, 256},     {0, 256, 0},
               {RC_PALETTE, 15998, 15998}, {RC_PALETTE, 15999, 16000},
               {RC_PALETTE, 70000, 16000}, {RC_PALETTE, 32, 32},
               {RC_PALETTE, 31, 0},        {RC_PALETTE | RC_BITBLT, 16, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CmsPaletteSizeRule(c.caps, c.size), c.expected) << c.caps << " " << c.size;
}

TEST(ScreenPalette, AttachDetachPrepare) {
  ColorContext context = {};
  // An invented handle: these calls only store, return and compare it, so no real palette is
  // needed.
  const HPALETTE p = HPALETTE(77);
  struct Case {
    HPALETTE palette;
    // The palette is in force when inForce is set, even with no palette, or when fromPalette is
    // set and there is a palette.
    int inForce, fromPalette;
    bool expected;
  } cases[] = {{p, 0, 1, true}, {0, 0, 1, false}, {p, 1, 0, true}, {0, 1, 1, true},
               {p, 0, 0, false}};
  for (const Case& c : cases) {
    // Starts from the opposite of the expected value, so a call that left the flag alone would
    // fail.
    context.screenPaletteInForce = !c.expected;
    CmsAttachScreenPalette(&context, c.palette, c.inForce, c.fromPalette);
    EXPECT_EQ(context.screenPaletteInForce, c.expected)
        << c.palette << " " << c.inForce << " " << c.fromPalette;
    EXPECT_TRUE(context.screenPalettePrepared);
  }
  CmsAttachScreenPalette(&context, p, 0, 0);
  EXPECT_EQ(CmsGetScreenPalette(&context), p);
  EXPECT_EQ(CmsAttachScreenPalette(&context, 0, 0, 0), p) << "the previous one";
  // Prepared without a palette: preparing realises nothing.
  EXPECT_EQ(CmsPrepareScreenPalette(&context, 0), 0);
  CmsAttachScreenPalette(&context, p, 1, 0);
  // Detaching hands the palette back and clears both flags; a second detach has nothing left and
  // returns 0.
  EXPECT_EQ(CmsDetachScreenPalette(&context), p);
  EXPECT_EQ(CmsGetScreenPalette(&context), 0u);
  EXPECT_FALSE(context.screenPalettePrepared);
  EXPECT_FALSE(context.screenPaletteInForce);
  EXPECT_EQ(CmsDetachScreenPalette(&context), 0u);
  EXPECT_EQ(CmsAttachScreenPalette(nullptr, p, 1, 1), 0u);
  EXPECT_EQ(CmsPrepareScreenPalette(nullptr, 0), 0);
}

// Global because the window procedure is a plain function and can't reach a test's locals.
std::vector<std::pair<UINT, WPARAM>> g_messages;
LRESULT CALLBACK Owner(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // Only the notification is recorded. The rest goes to the default procedure, which window
  // creation relies on, and 55 is a reply that can be recognised in the sender's result.
  if (m == 0x4803) {
    g_messages.push_back({m, wp});
    return 55;
  }
  return DefWindowProcA(w, m, wp, lp);
}

TEST(PaletteNotification, TheCurrentKindIsSentToTheOwner) {
  CmsUiStartup();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = Owner;
  wc.lpszClassName = "PaletteOwner";
  RegisterClassA(&wc);
  ColorContext context = {};
  context.owner = CreateWindowExA(0, "PaletteOwner", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(context.owner, 0u);
  // Empties the list after the window exists, so the count below covers only what the kind change
  // sends.
  g_messages.clear();
  EXPECT_EQ(PalSetCurrentKind(&context, 12), 55) << "the owner's reply";
  EXPECT_EQ(context.currentKind, 12);
  EXPECT_EQ(context.sharedList.kind, 0) << "kind 12 loads nothing";
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].second, 1026u);
  PalKindReload(&context, 12);
  EXPECT_EQ(g_messages.size(), 1u) << "a reload tells nobody";
  const ColorRec reference = RecWord(CLR_TINT_ENTRY, 3, 100, 0);
  PalCustomNew(&context, nullptr);
  // The reference carries its index, 3, in its first word, and that number comes back without a
  // search of the list.
  EXPECT_EQ(PalKindFind(&context, 5, &reference, nullptr), 3) << "its index, nothing compared";
  // The context is a plain local, so the custom list made above has to be released by hand.
  PalKindFree(&context.customList);
  DestroyWindow(context.owner);
  UnregisterClassA("PaletteOwner", 0);
  CmsUiShutdown();
}

}  // namespace
