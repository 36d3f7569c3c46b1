// The owner-drawn menu: its items' size, where the icon and the text go, the selection filled
// across the item, and a tracked pop-up of such items, measured and drawn through the owner
// window's routing, against its golden.
#include "ui/menus/owner_draw_menu.h"

#include <algorithm>
#include <vector>

#include "foundation/ui/ui_resources.h"
#include "framework/wnd/wnd.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/menus/menus_fixture.h"

namespace {

class OwnerDrawMenuTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    UiCreateFonts();
    // The icon is a stock one, loaded with no instance. Such icons are shared and never destroyed
    // by their user, so the case has no clean-up for it.
    icon_ = LoadIconA(0, IDI_APPLICATION);
    ASSERT_NE(icon_, HICON(0));
  }
  HICON icon_ = 0;
};

// An item drawn alone into a 120 x 20 bitmap filled with `paper` first; its pixels.
std::vector<COLORREF> DrawnItem(COwnerDrawMenu& menu, OwnerDrawMenuItem& data, UINT state,
                                COLORREF paper) {
  const HDC screen = GetDC(0);
  const HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen's DC because a memory DC starts with a one-pixel monochrome
  // bitmap. One made compatible with `dc` would be monochrome too, and the colour comparisons
  // would mean nothing.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 20);
  ReleaseDC(0, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all = {0, 0, 120, 20};
  const HBRUSH brush = CreateSolidBrush(paper);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // With the paper as the DC's background colour, text drawn opaquely on an unselected item leaves
  // the paper's colour around its glyphs, so the scan finds only the glyphs.
  SetBkColor(dc, paper);
  SetTextColor(dc, RGB(0, 0, 0));
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_MENU;
  item.itemID = 1;
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = state;
  item.hDC = dc;
  item.rcItem = all;
  // The item's data is the address of the caller's record, the same form in which the tracked menu
  // below hands over its items. The record must live until DrawItem returns.
  item.itemData = ULONG_PTR(&data);
  menu.DrawItem(&item);
  // Pixels go in row by row, so (x, y) lands at y * 120 + x. The case below relies on that: index
  // 19 * 120 is the bottom left corner.
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 120; ++x) pixels.push_back(GetPixel(dc, x, y));
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

TEST_F(OwnerDrawMenuTest, ItemsTakeTheIconColumnAndTheSelectionFillsAcross) {
  // The bounds below hold for a small icon of 16: columns 8 to 23 and rows 2 to 17 are exactly 16
  // each, which leaves 2 rows above and below in an item of 20.
  ASSERT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
  COwnerDrawMenu menu;
  menu.m_itemWidth = 120;
  // Width and height start at 0, so the 20 and 120 expected below can only come from MeasureItem.
  // The width is the one set in m_itemWidth.
  MEASUREITEMSTRUCT measure = {ODT_MENU, 0, 1, 0, 0, 0};
  menu.MeasureItem(&measure);
  EXPECT_EQ(measure.itemHeight, 20u);
  EXPECT_EQ(measure.itemWidth, 120u);

  const COLORREF paper = RGB(255, 255, 255), highlight = GetSysColor(COLOR_HIGHLIGHT);
  OwnerDrawMenuItem withIcon = {"&Alpha", "/bin/alpha", icon_};
  OwnerDrawMenuItem bare = {"Beta", "", 0};
  struct Case {
    OwnerDrawMenuItem* data;
    UINT state;
    COLORREF background;
    bool icon;
  };
  // Icon or none is crossed with selected or not. The bitmap is filled with the paper each time,
  // so a highlight found in the selected cases was painted by the item itself.
  for (const Case& c : {Case{&withIcon, 0, paper, true}, Case{&bare, 0, paper, false},
                        Case{&withIcon, ODS_SELECTED, highlight, true},
                        Case{&bare, ODS_SELECTED, highlight, false}}) {
    const std::vector<COLORREF> pixels = DrawnItem(menu, *c.data, c.state, paper);
    // The bounds start out empty, the low ones past the item and the high ones at -1. The first
    // drawn pixel replaces them through min and max, and an iconRight still at -1 means that
    // nothing was drawn in the column.
    int iconLeft = 120, iconRight = -1, iconTop = 20, iconBottom = -1, textLeft = 120;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x) {
        if (pixels[size_t(y * 120 + x)] == c.background) continue;
        // The column is 32 wide, the icon's 16 with 8 on either side. A glyph that strays left of
        // 32 is counted as icon and shows as an iconRight above 23, or other than -1 for the bare
        // item.
        if (x < 32) {
          iconLeft = std::min(iconLeft, x), iconRight = std::max(iconRight, x);
          iconTop = std::min(iconTop, y), iconBottom = std::max(iconBottom, y);
        } else {
          textLeft = std::min(textLeft, x);
        }
      }
    const std::string what = std::string(c.data->text) + (c.state ? " selected" : "");
    EXPECT_GE(textLeft, 32) << what;
    EXPECT_LT(textLeft, 40) << what << ": the text begins after the icon column";
    if (c.icon) {
      EXPECT_GE(iconLeft, 8) << what;
      EXPECT_LE(iconRight, 23) << what;
      EXPECT_GE(iconTop, 2) << what;
      EXPECT_LE(iconBottom, 17) << what;
    } else {
      EXPECT_EQ(iconRight, -1) << what << ": the icon column stays empty";
    }
    // The corners belong to neither icon nor text: the background, across the whole item.
    for (int at : {0, 119, 19 * 120, 19 * 120 + 119}) EXPECT_EQ(pixels[size_t(at)], c.background) << what;
  }
}

// The owner of the tracked menu: once the pop-up waits with its first item selected, its
// picture is kept and the menu closed.
class CMenuOwner : public CWnd {
 public:
  Surface shown;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The menu's own loop sends WM_ENTERIDLE when it has no more input, with the pop-up's window
    // in lParam. By then the queued Down key has been handled. A width of 0 means no picture is
    // kept yet, so later idles change nothing.
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && shown.width == 0) {
      RECT popup;
      ::GetWindowRect(HWND(lParam), &popup);
      Surface screen;
      if (HeadlessScreenshot(&screen)) shown = SurfaceCrop(screen, popup);
      // Escape is pressed even when the screenshot failed. Otherwise the menu's loop would wait
      // for ever and the case would hang instead of failing on the empty picture.
      HeadlessPress(VK_ESCAPE);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(OwnerDrawMenuTest, ATrackedMenuIsMeasuredAndDrawnByItsObject) {
  CMenuOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0));
  // An owner-drawn item keeps only the pointer given to AppendMenu, so this array has to outlive
  // the tracking.
  OwnerDrawMenuItem items[] = {{"&Alpha", "/bin/alpha", icon_}, {"Beta", "", 0},
                               {"&Gamma", "/bin/gamma", icon_}};
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  // Commands count from 1, since TPM_RETURNCMD gives 0 for a menu closed without a choice, which
  // is what Escape leads to here.
  for (UINT i = 0; i < 3; ++i)
    menu.AppendMenu(MF_OWNERDRAW, i + 1, reinterpret_cast<LPCSTR>(&items[i]));
  menu.m_itemWidth = 120;
  // The key is queued beforehand because TrackPopupMenu does not return until the menu closes. Its
  // loop takes the key from the queue.
  HeadlessPress(VK_DOWN);  // the first item selected
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 40, 40, &owner), 0);
  ASSERT_GT(owner.shown.width, 0) << "the menu waited for input";
  // The frame takes 3 above and 3 below, so the picture is 66 high: 3 * 20 + 6.
  EXPECT_EQ(owner.shown.height - 6, 3 * 20) << "three items of 20 in the pop-up's frame";
  EXPECT_EQ(CompareGolden(owner.shown, "ui/menus", "menu_owner_draw"), "");
}

}  // namespace
