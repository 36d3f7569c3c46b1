// Owner-drawn menu items: their sizes in the UI font, their pictures, items naming no
// registered menu, and the counted check marks.
#include "foundation/ui/menu_check.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/res_module.h"
#include "foundation/ui/ui_resources.h"
#include "platform/user/paint.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/menu.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

// Checks the owner-drawn copy of a popup menu without ever popping one up. The fixture builds a
// five-item source menu and registers its copy under index 3; the tests then fill in measure and
// draw structures by hand and pass them to the handlers, naming an item by the data MenuItemData
// makes from index and position. Drawing goes into a small bitmap whose pixels are read back. The
// check marks are counted state shared by the tests, so the one that drops them has to take them
// up again.
constexpr int CHECK = 12;  // the check marks are 12 x 12
// In an item 20 high the check area starts at x 2, y 4: a pixel black in the plain check only,
// and one black in the own check only.
constexpr POINT PLAIN_AT = {2 + 5, 4 + 7};
// This is (7, 9), two rows above PLAIN_AT at (7, 11). The 4 is (20 - 12) / 2, the mark centred in
// the item's height.
constexpr POINT OWN_AT = {2 + 5, 4 + 5};

class MenuItems : public UiHost {
 protected:
  void SetUp() override {
    UiHost::SetUp();
    source = CreatePopupMenu();
    // The tests address these items by position: 0 is checked, 1 the separator, 2 has no command,
    // 3 is grey and 4 gets its own check bitmap.
    AppendMenuA(source, MF_STRING | MF_CHECKED, 100, "Open");
    AppendMenuA(source, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(source, MF_STRING, 0, "Heading");
    AppendMenuA(source, MF_STRING | MF_GRAYED, 101, "Grey");
    AppendMenuA(source, MF_STRING | MF_CHECKED, 102, "Own");
    own = LoadBitmapA(g_resModule, MENU_CHECK_BMP);
    // One bitmap serves for both the unchecked and the checked state. Without MF_BYPOSITION the 4
    // would be taken as a command id, which no item here has.
    SetMenuItemBitmaps(source, 4, MF_BYPOSITION, own, own);
    shown = MenuMakeOwnerDrawn(3, source);
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_NE(shown, HMENU(0));
  }
  void TearDown() override {
    DestroyMenu(shown);
    DestroyMenu(source);
    // A menu does not own the bitmaps set on its items, so this one is deleted separately, after
    // the menus that refer to it.
    DeleteObject(own);
    UiHost::TearDown();
  }
  // Measures in the UI font itself, so the expected sizes follow whichever font is in use instead
  // of being fixed numbers.
  static SIZE TextSize(const char* text) {
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, UiGetFont());
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
  }
  // The 777s show whether the handler wrote a size at all. The itemID field is borrowed to carry
  // the handler's answer back, so a -1 has to be read as int again.
  static MEASUREITEMSTRUCT Measure(ULONG_PTR data) {
    MEASUREITEMSTRUCT mi = {};
    mi.CtlType = ODT_MENU;
    mi.itemData = data;
    mi.itemHeight = 777;
    mi.itemWidth = 777;
    mi.itemID = UINT(MenuItemMeasure(0, &mi));
    return mi;
  }
  // The item at `position` drawn 80 x 20 into a bitmap; `sample` reads its pixels.
  template <class Sample>
  void Draw(int position, UINT state, Sample sample, UINT action = ODA_DRAWENTIRE) {
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
    // one compatible with that would lose the colours.
    const HDC screen = GetDC(0);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 80, 20);
    ReleaseDC(0, screen);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const RECT all = {0, 0, 80, 20};
    // Starting from white means that a grey or black pixel found later was put there by the item's
    // drawing.
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DRAWITEMSTRUCT di = {};
    di.CtlType = ODT_MENU;
    di.itemAction = action;
    di.itemState = state;
    di.hDC = dc;
    di.rcItem = all;
    di.itemData = MenuItemData(3, position);
    const HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
    EXPECT_EQ(MenuItemDraw(0, &di), LRESULT(before)) << "the font it had is answered";
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before) << "and put back";
    // Sampling has to happen while the bitmap is still selected; the lines after it take the
    // bitmap out, since a selected one cannot be deleted.
    sample(dc);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HMENU source = 0, shown = 0;
  HBITMAP own = 0;
};

TEST_F(MenuItems, TheCopyStandsInForTheRegisteredMenu) {
  EXPECT_EQ(MenuFromIndex(3), source);
  EXPECT_EQ(MenuFromIndex(10), HMENU(0));
  ASSERT_EQ(GetMenuItemCount(shown), 5);
  EXPECT_EQ(GetMenuItemID(shown, 0), 100u);
  EXPECT_EQ(GetMenuState(shown, 0, MF_BYPOSITION) & (MF_OWNERDRAW | MF_CHECKED),
            UINT(MF_OWNERDRAW | MF_CHECKED));
  EXPECT_EQ(GetMenuState(shown, 3, MF_BYPOSITION) & MF_GRAYED, UINT(MF_GRAYED));
  // Making the copy leaves the source's own check bitmap in place.
  EXPECT_EQ(GetMenuState(source, 4, MF_BYPOSITION) & MF_USECHECKBITMAPS, UINT(MF_USECHECKBITMAPS));
  EXPECT_EQ(MenuMakeOwnerDrawn(10, source), HMENU(0)) << "past the table";
  const HMENU outer = CreatePopupMenu();
  // The outer menu owns this sub-menu, so destroying the outer one frees both.
  AppendMenuA(outer, MF_POPUP, (UINT_PTR)CreatePopupMenu(), "Sub");
  EXPECT_EQ(MenuMakeOwnerDrawn(4, outer), HMENU(0)) << "sub-menus are not copied";
  // The refused call must not leave index 4 registered.
  EXPECT_EQ(MenuFromIndex(4), HMENU(0));
  DestroyMenu(outer);
}

TEST_F(MenuItems, SizesFollowTheTextTheCheckAreaAndTheCommand) {
  const SIZE open = TextSize("Open"), heading = TextSize("Heading");
  struct Case {
    ULONG_PTR data;
    int width, height;
  } cases[] = {
      {MenuItemData(3, 0), open.cx + 2 * CHECK + 8, std::max<int>(open.cy, CHECK) + 4},
      {MenuItemData(3, 1), 9, 9},  // the separator
      {MenuItemData(3, 2), heading.cx + 4, std::max<int>(heading.cy, CHECK) + 4},  // no command
      {MenuItemData(10, 0), 777, 777},  // no table entry
      {MenuItemData(5, 0), 777, 777},   // nothing registered there
      {MenuItemData(3, 9), 777, 777},   // no item there
  };
  for (const Case& c : cases) {
    const MEASUREITEMSTRUCT mi = Measure(c.data);
    EXPECT_EQ(int(mi.itemWidth), c.width) << c.data;
    EXPECT_EQ(int(mi.itemHeight), c.height) << c.data;
    EXPECT_EQ(int(mi.itemID), c.width == 777 ? -1 : c.height) << "the answer is the height";
  }
  DRAWITEMSTRUCT di = {};
  di.itemData = MenuItemData(11, 0);
  EXPECT_EQ(MenuItemDraw(0, &di), -1);
}

TEST_F(MenuItems, ItemsDrawInTheButtonFaceLookWithTheirCheckMarks) {
  // Fixed colours make exact comparison possible. Shadow and grey text are deliberately equal,
  // which sets up the clash between text and selected background tested at the end.
  SchemeScope scheme({{COLOR_BTNFACE, RGB(192, 192, 192)}, {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_BTNTEXT, RGB(0, 0, 0)},
                      {COLOR_GRAYTEXT, RGB(128, 128, 128)}});
  Draw(0, ODS_CHECKED, [](HDC dc) {
    EXPECT_EQ(GetPixel(dc, 0, 10), RGB(255, 255, 255)) << "highlight edge";
    EXPECT_EQ(GetPixel(dc, 79, 10), RGB(128, 128, 128)) << "shadow edge";
    EXPECT_EQ(GetPixel(dc, 40, 1), RGB(192, 192, 192)) << "face";
    EXPECT_EQ(GetPixel(dc, PLAIN_AT.x, PLAIN_AT.y), RGB(0, 0, 0)) << "the check";
    EXPECT_EQ(GetPixel(dc, OWN_AT.x, OWN_AT.y), RGB(255, 255, 255));
  });
  // The source item is still marked MF_CHECKED; the missing mark shows that the state passed in
  // the draw structure decides.
  Draw(0, 0, [](HDC dc) { EXPECT_EQ(GetPixel(dc, PLAIN_AT.x, PLAIN_AT.y), RGB(192, 192, 192)); });
  Draw(4, ODS_CHECKED, [](HDC dc) {
    EXPECT_EQ(GetPixel(dc, OWN_AT.x, OWN_AT.y), RGB(0, 0, 0)) << "the own check";
  });
  Draw(0, ODS_SELECTED, [](HDC dc) { EXPECT_EQ(GetPixel(dc, 40, 1), RGB(128, 128, 128)); });
  Draw(1, 0, [](HDC dc) {
    EXPECT_EQ(GetPixel(dc, 40, 9), RGB(128, 128, 128)) << "shadow line across the middle";
    EXPECT_EQ(GetPixel(dc, 40, 10), RGB(255, 255, 255)) << "highlight under it";
    EXPECT_EQ(GetPixel(dc, 40, 3), RGB(192, 192, 192));
  });
  // Text colours: the darkest pixel of the text is its colour.
  auto darkest = [](HDC dc, COLORREF* out) {
    // Three channels add up to at most 765, so the first pixel always beats 1000 and sets the
    // colour. The scanned columns start at 16, right of the check area, which ends at 13.
    int best = 1000;
    for (int y = 2; y < 18; ++y)
      for (int x = 16; x < 70; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
        if (sum < best) best = sum, *out = c;
      }
  };
  COLORREF text = 0;
  Draw(3, ODS_GRAYED, [&](HDC dc) { darkest(dc, &text); });
  EXPECT_EQ(text, RGB(128, 128, 128)) << "grey text on the face";
  Draw(3, ODS_GRAYED | ODS_SELECTED, [&](HDC dc) { darkest(dc, &text); });
  EXPECT_EQ(text, RGB(0, 0, 0)) << "grey equals the selected background: black";
  // Nothing is sampled for a focus action; what is checked is the font answered and put back
  // inside Draw.
  Draw(0, ODS_CHECKED, [](HDC) {}, ODA_FOCUS);
}

TEST_F(MenuItems, TheCheckMarksStayWhileAnyUserRemains) {
  // The library's start-up is one user; one more comes and goes.
  ASSERT_EQ(MenuCheckInit(), 1);
  MenuCheckFree();
  Draw(0, ODS_CHECKED, [](HDC dc) { EXPECT_EQ(GetPixel(dc, PLAIN_AT.x, PLAIN_AT.y), RGB(0, 0, 0)); });
  MenuCheckFree();
  Draw(0, ODS_CHECKED, [](HDC dc) {
    EXPECT_NE(GetPixel(dc, PLAIN_AT.x, PLAIN_AT.y), RGB(0, 0, 0)) << "gone with the last user";
  });
  // Brings the count back to the one user that start-up had left.
  ASSERT_EQ(MenuCheckInit(), 1) << "for the library's stop";
}

}  // namespace
