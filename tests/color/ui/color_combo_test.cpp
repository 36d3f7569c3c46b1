// The colour drop-down: the item form's answers to the item-list window's notifications, and
// the list form's items drawn into a memory surface, each swatch showing its colour with red
// and blue where they belong, whatever the colour's model.
#include "color/ui/color_combo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "color/cms_context.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "foundation/res_module.h"
#include "foundation/ui/ui_resources.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/color/install_fixture.h"
#include "tests/color/ui/color_combo_popup.h"
#include "tests/color/ui/picker_fixture.h"
#include "tests/platform/user/golden.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/item_wnd.h"

namespace {

// Puts the drop-down's two forms through their messages on a host window: an item window that is
// sent command codes, and an owner-drawn combo box that paints into a bitmap. Each test creates
// its own control under the one id below, attaches a colour to it, and detaches before it ends.
// The dialog behind the "more" item is called through a function pointer, which the first test
// swaps for a counting fake and puts back.
constexpr int COMBO_ID = 91;

class ColorComboTest : public PickerTest {};

// Reset once before the table of cases and not between rows, so a row's expected runs is a running
// total: 0 until the last row, then 1.
int g_dialogRuns = 0;
bool FakeDialog(ColorContext*, HWND, const char*, ColorRec* colour, uint32_t flags) {
  ++g_dialogRuns;
  // The caller passes 0x80000001, so the drop-down has to clear the top bit before it hands the
  // flags on.
  EXPECT_EQ(flags & 0x80000000u, 0u);
  *colour = ClrPlain(CLR_RGB, 1, 2, 3, 0);
  return true;
}

// Kind and name are left out, so a colour taken from the palette matches its entry by model and
// components alone.
bool SameColour(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && a.comp[0] == b.comp[0] && a.comp[1] == b.comp[1] &&
         a.comp[2] == b.comp[2] && a.comp[3] == b.comp[3];
}

TEST_F(ColorComboTest, TheItemFormAnswersTheItemListNotifications) {
  ASSERT_TRUE(ItemWndRegisterClass());
  const HWND item = scope_.Add(CreateWindowExA(0, ITEM_WND_CLASS, "", WS_CHILD | WS_VISIBLE, 10,
                                               10, 120, 22, host_, HMENU(UINT_PTR(COMBO_ID)),
                                               resources_, nullptr));
  ASSERT_NE(item, 0u);
  context_->currentKind = PAL_KIND_CUSTOM;
  for (int i = 0; i < 4; ++i) {
    // The first component runs 0, 10, 20, 30, so entry 2 is (20, 20, 30) and cannot be taken for a
    // neighbour.
    const ColorRec c = ClrPlain(CLR_RGB, 10 * i, 20, 30, 0);
    ASSERT_EQ(PalCustomAppend(context_, &c, "c"), i);
  }
  ColorRec entry2 = {}, first = {};
  ASSERT_TRUE(PalKindEntry(context_, PAL_KIND_CUSTOM, 2, &entry2, nullptr));
  ASSERT_TRUE(PalKindEntry(context_, PAL_KIND_CUSTOM, 0, &first, nullptr));
  first.name = entry2.name = nullptr;
  // The own colour shows as item -3 even when the palette holds it.
  ASSERT_NE(ColorComboAttach(context_, host_, COMBO_ID, &first, 0, 1), nullptr);
  EXPECT_EQ(ItemWndGetValue(item), ITEM_MORE);
  auto* const realDialog = g_colorComboDialog;
  g_colorComboDialog = FakeDialog;
  g_dialogRuns = 0;
  const ColorRec start = ClrPlain(CLR_RGB, 9, 9, 9, 0), dialogs = ClrPlain(CLR_RGB, 1, 2, 3, 0);
  // The colour goes back to start before each row, so after shows what that one command did:
  // answer 1 goes with a changed colour, answer 0 with start left alone.
  struct Case {
    const char* name;
    int value;  // the item's current value
    UINT code;
    int answer;
    ColorRec after;
    int runs;
  };
  const Case cases[] = {
      {"code 0", 2, 0, 0, start, 0},
      {"code 12", 2, ITEM_WND_COMMAND, 0, start, 0},
      {"select an entry", 2, ITEM_WND_SELECT, 1, entry2, 0},
      {"pick an entry", 2, ITEM_WND_PICK, 1, entry2, 0},
      {"select no entry", ITEM_NONE, ITEM_WND_SELECT, 0, start, 0},
      {"the button on an entry", 2, ITEM_WND_MORE, 0, start, 0},
      {"the button on the own colour", ITEM_MORE, ITEM_WND_MORE, 1, dialogs, 1},
  };
  for (const Case& c : cases) {
    // The answer depends on the current value as well as on the code: the button code runs the
    // dialog on ITEM_MORE, but answers 0 on entry 2.
    ItemWndSetCurrent(item, c.value);
    ColorRec colour = start;
    EXPECT_EQ(ColorComboOnCommand(context_, host_, MAKEWPARAM(COMBO_ID, c.code), LPARAM(item),
                                  nullptr, &colour, nullptr, 0x80000001u),
              c.answer)
        << c.name;
    EXPECT_TRUE(SameColour(colour, c.after)) << c.name;
    EXPECT_EQ(g_dialogRuns, c.runs) << c.name;
  }
  // Code 5: the count of the palette as it is now.
  const ColorRec more = ClrPlain(CLR_RGB, 1, 1, 1, 0);
  // The control was attached over four entries. The fifth, at index 4, must reach its item count
  // through the command below, although that command answers 0.
  ASSERT_EQ(PalCustomAppend(context_, &more, "more"), 4);
  ColorRec colour = start;
  EXPECT_EQ(ColorComboOnCommand(context_, host_, MAKEWPARAM(COMBO_ID, ITEM_WND_BEFORE_POPUP),
                                LPARAM(item), nullptr, &colour, nullptr, 0),
            0);
  EXPECT_EQ(ItemWndFromHandle(item)->m_desc->itemCount, 5);
  EXPECT_EQ(ColorComboSetColor(host_, COMBO_ID, &entry2), 1);
  EXPECT_EQ(ItemWndGetValue(item), ITEM_MORE);
  ColorComboDetach(host_, COMBO_ID);
  EXPECT_EQ(ColorComboSetColor(host_, COMBO_ID, &entry2), 0);  // no block
  g_colorComboDialog = realDialog;
}

// The grid of the New Image dialog's paper drop-down over the greys on white paper, as the
// program shows it on an X server too; entry 5 where that run clicks it.
TEST_F(ColorComboTest, TheGridOfTheItemFormShowsThePaletteSwatches) {
  ASSERT_TRUE(ItemWndRegisterClass());
  const HWND item = scope_.Add(CreateWindowExA(0, ITEM_WND_CLASS, "Other...",
                                               WS_CHILD | WS_VISIBLE, 10, 10, 120, 22, host_,
                                               HMENU(UINT_PTR(COMBO_ID)), resources_, nullptr));
  ASSERT_NE(item, 0u);
  // The greys the installation comes with.
  std::ifstream file(std::string(LIMNER_SHARE_FOLDER) + "/grey101.pal", std::ios::binary);
  const std::string greys{std::istreambuf_iterator<char>(file), {}};
  InstallFixtureWrite("grey101.pal", &greys);
  PalSetCurrentKind(context_, COMBO_POPUP_KIND);
  // The program's own font for the push button.
  const HMODULE strings = g_resModule;
  // The fonts are made from the module this global names, so it points to the test's resources
  // until UiFreeResources has run, and gets its old value back after that.
  g_resModule = resources_;
  UiCreateFonts();
  ASSERT_GT(PalKindCount(context_, COMBO_POPUP_KIND), 40) << "the greys";
  const ColorRec paper = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  CItemListWnd* wnd = ColorComboAttach(context_, host_, COMBO_ID, &paper, 1, 1);
  ASSERT_NE(wnd, nullptr);
  wnd->OpenPopup();
  CItemPopupWnd* popup = ItemPopupCurrent();
  ASSERT_NE(popup, nullptr);
  PumpIdle();
  EXPECT_EQ(popup->m_panel->m_rows, 8) << "at most 8 rows, then a scroll bar";
  EXPECT_EQ(CompareWindowGolden(popup->m_hWnd, "color/ui", "color_combo_popup"), "");
  // The two constants count from the popup's top left corner, so the middle of the cell goes from
  // panel to screen coordinates and the frame's corner is then taken off.
  RECT cell, frame;
  popup->m_panel->GetCellRect(5, &cell);
  POINT centre = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  ClientToScreen(popup->m_panel->m_hWnd, &centre);
  popup->GetWindowRect(&frame);
  EXPECT_EQ(centre.x - frame.left, COMBO_POPUP_ENTRY_5_X);
  EXPECT_EQ(centre.y - frame.top, COMBO_POPUP_ENTRY_5_Y);
  wnd->ClosePopup();
  ColorComboDetach(host_, COMBO_ID);
  InstallFixtureWrite("grey101.pal", nullptr);
  UiFreeResources();
  g_resModule = strings;
}

TEST_F(ColorComboTest, SwatchesShowTheirColoursUnswapped) {
  const HWND combo = scope_.Add(CreateWindowExA(
      0, WC_COMBOBOXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10,
      120, 200, host_, HMENU(UINT_PTR(COMBO_ID)), resources_, nullptr));
  ASSERT_NE(combo, 0u);
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP bitmap = CreateBitmap(40, 20, 1, 32, nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  // ClrPlain takes blue, green, red, while RGB() takes red first. Orange is therefore (0, 128,
  // 255) in the record and RGB(255, 128, 0) on the surface; a swatch that copied the bytes
  // straight across would come out bluish.
  struct Case {
    const char* name;
    ColorRec colour;
    COLORREF shown;
  };
  const Case cases[] = {
      {"RGB red (blue, green, red)", ClrPlain(CLR_RGB, 0, 0, 255, 0), RGB(255, 0, 0)},
      {"RGB blue", ClrPlain(CLR_RGB, 255, 0, 0, 0), RGB(0, 0, 255)},
      {"RGB orange", ClrPlain(CLR_RGB, 0, 128, 255, 0), RGB(255, 128, 0)},
      {"CMYK yellow", ClrPlain(CLR_CMYK, 0, 0, 255, 0), RGB(255, 255, 0)},
  };
  for (const Case& c : cases) {
    // Attaching again under the same id gives the combo box the next row's colour, so one detach
    // after the loop is enough.
    ASSERT_EQ(ColorComboAttach(context_, host_, COMBO_ID, &c.colour), 1);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = COMBO_ID;
    item.itemID = 0;
    item.hwndItem = combo;
    item.hDC = dc;
    item.rcItem = {0, 0, 40, 20};
    ASSERT_TRUE(ColorComboDrawItem(&item));
    EXPECT_EQ(GetPixel(dc, 20, 10), c.shown) << c.name;
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0)) << c.name << ": the swatch's frame";
  }
  ColorComboDetach(host_, COMBO_ID);
  // A bitmap cannot be deleted while it is selected into a device context, so the old object goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
