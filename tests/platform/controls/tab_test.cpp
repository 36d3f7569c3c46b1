// The tab control and image lists: the row's geometry, selection by click with the parent's
// say, the items' messages, and what an image list keeps and draws.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/comctl/imagelist.h"
#include "platform/comctl/tab.h"
#include "platform/comctl/tooltip.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

// A 32-bit bitmap of `count` cx x cy cells, cell n filled with colours[n].
HBITMAP Strip(int cx, int cy, const std::vector<COLORREF>& colours) {
  const HDC screen = GetDC(0);
  // The bitmap is made from the screen DC, not from the memory DC, because a fresh memory DC holds
  // a monochrome bitmap and one compatible with it would lose the colours.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, cx * int(colours.size()), cy);
  const HDC dc = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  for (size_t n = 0; n < colours.size(); ++n) {
    // The right edge is exclusive, so neighbouring cells meet without overlap: with cx 23, cell 2
    // covers columns 46 to 68.
    RECT r = {int(n) * cx, 0, int(n + 1) * cx, cy};
    const HBRUSH brush = CreateSolidBrush(colours[n]);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  // The bitmap has to leave the DC before the DC goes, since a bitmap can be selected into only
  // one DC at a time. The caller owns it and deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(0, screen);
  return bitmap;
}

// A monochrome mask of one cx x cy cell: its left half transparent (1 bits).
HBITMAP LeftHalfMask(int cx, int cy) {
  // CreateBitmap takes rows padded to 16 bits: 23 pixels give (23 + 15) / 16 * 2 = 4 bytes.
  const int rowBytes = (cx + 15) / 16 * 2;
  std::vector<uint8_t> bits(size_t(rowBytes * cy), 0);
  // The leftmost pixel is the highest bit of its byte. For cx 23 the loop sets columns 0 to 10, so
  // each row reads FF E0 00 00.
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx / 2; ++x) bits[size_t(y * rowBytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
  return CreateBitmap(cx, cy, 1, 1, bits.data());
}

// Draws one image at the origin of a 32 x 32 target filled with `background`, and returns the
// pixel at column `x` of row 5. As the image starts at 0, `x` is also the column within its cell.
COLORREF PixelAfterDraw(HIMAGELIST list, int index, int x, COLORREF background) {
  const HDC screen = GetDC(0);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP target = CreateCompatibleBitmap(screen, 32, 32);
  const HGDIOBJ old = SelectObject(dc, target);
  RECT all = {0, 0, 32, 32};
  const HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // An ASSERT_ macro cannot stand here, because it returns without a value. EXPECT_ also lets the
  // clean-up below run after a failure.
  EXPECT_TRUE(ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL));
  const COLORREF c = GetPixel(dc, x, 5);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  ReleaseDC(0, screen);
  return c;
}

TEST(ImageList, AddsWholeCellsKeepsItsDepthAndDrawsThroughItsMask) {
  const HBITMAP three = Strip(23, 23, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(13, 77, 133)});
  // `kept` is what the third colour reads back as. At five bits a channel, 77 keeps its top bits
  // as 72, and the top three of those refill the low end: 72 | 2 = 74. The whole colour becomes
  // RGB(8, 74, 132).
  struct Case { UINT flags; COLORREF kept; } cases[] = {
      {ILC_COLOR24, RGB(13, 77, 133)},
      {ILC_COLOR, RGB(13, 77, 133)},
      {ILC_COLOR16, RGB(8 | 8 >> 5, 72 | 72 >> 5, 128 | 128 >> 5)},  // five bits a channel
  };
  for (const Case& c : cases) {
    const HIMAGELIST list = ImageList_Create(23, 23, c.flags, 2, 1);
    ASSERT_NE(list, 0u);
    // The strip is 69 pixels wide, so each call adds three cells and returns the index of the
    // first. Three already exceed the initial room of two.
    EXPECT_EQ(ImageList_Add(list, three, 0), 0);
    EXPECT_EQ(ImageList_Add(list, three, 0), 3) << "past its initial room it grows";
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    EXPECT_EQ(PixelAfterDraw(list, 2, 5, RGB(0, 0, 0)), c.kept) << c.flags;
    EXPECT_FALSE(ImageList_Draw(list, 6, 0, 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0) << "a dead list holds nothing";
  }
  // A bitmap narrower than a cell adds nothing.
  const HIMAGELIST wide = ImageList_Create(100, 23, ILC_COLOR24, 1, 1);
  // 69 / 100 leaves no whole cell, hence -1 instead of an index.
  EXPECT_EQ(ImageList_Add(wide, three, 0), -1);
  EXPECT_EQ(ImageList_GetImageCount(wide), 0);
  ImageList_Destroy(wide);
  EXPECT_EQ(ImageList_Create(0, 23, ILC_COLOR24, 1, 1), 0u);

  // A masked list shows the background through the mask's 1 bits; an unmasked one ignores it.
  const HBITMAP one = Strip(23, 23, {RGB(0, 0, 255)});
  const HBITMAP mask = LeftHalfMask(23, 23);
  const HIMAGELIST masked = ImageList_Create(23, 23, ILC_COLOR24 | ILC_MASK, 1, 1);
  const HIMAGELIST plain = ImageList_Create(23, 23, ILC_COLOR24, 1, 1);
  ASSERT_EQ(ImageList_Add(masked, one, mask), 0);
  ASSERT_EQ(ImageList_Add(plain, one, mask), 0);
  EXPECT_TRUE(ImageList_IsMasked(masked));
  // The mask's 1 bits cover columns 0 to 10: column 2 shows the grey background and column 20 the
  // blue image.
  EXPECT_EQ(PixelAfterDraw(masked, 0, 2, RGB(200, 200, 200)), RGB(200, 200, 200));
  EXPECT_EQ(PixelAfterDraw(masked, 0, 20, RGB(200, 200, 200)), RGB(0, 0, 255));
  EXPECT_EQ(PixelAfterDraw(plain, 0, 2, RGB(200, 200, 200)), RGB(0, 0, 255));
  ImageList_Destroy(masked);
  ImageList_Destroy(plain);
  // ImageList_Add copies the pixels, so the bitmaps stay the test's own to delete.
  for (HBITMAP b : {three, one, mask}) DeleteObject(b);
}

// Gives each test a fresh, empty tab control in the host window. Messages go to it synchronously
// through Send, so its notices are already recorded when Send returns.
class TabControl : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    // The class must exist before Make can create the control. A fatal failure in SetUp keeps the
    // test body from running with no tab.
    ASSERT_TRUE(TabRegisterClass());
    tab = Make(WC_TABCONTROLA, "", TCS_TOOLTIPS, 10, 10, 200, 150, 400);
    ASSERT_NE(tab, 0u);
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(tab, message, wParam, lParam);
  }
  // Only the image index is marked valid in the mask. Returns the index the tab really got, which
  // can differ from `at`.
  LRESULT InsertImage(int at, int image) {
    TCITEMA item = {};
    item.mask = TCIF_IMAGE;
    item.iImage = image;
    return Send(TCM_INSERTITEMA, WPARAM(at), LPARAM(&item));
  }
  RECT ItemRect(int n) {
    RECT r = {};
    Send(TCM_GETITEMRECT, WPARAM(n), LPARAM(&r));
    return r;
  }
  // Keeps the codes of the tab's notices to the host; `refuse` answers TCN_SELCHANGING with 1.
  void Listen(bool refuse) {
    notices.clear();
    log.handler = [this, refuse](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
      // lParam is a pointer only for WM_NOTIFY, so the message is tested before `hdr` is read.
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (message != WM_NOTIFY || hdr->hwndFrom != tab) return false;
      notices.push_back(hdr->code);
      *result = refuse && hdr->code == TCN_SELCHANGING;
      return true;
    };
  }
  HWND tab = 0;
  // Codes in order of arrival. They add up until the next Listen clears them.
  std::vector<UINT> notices;
};

TEST_F(TabControl, ImageTabsAre29SquareAroundTheirImagesAndTheDisplayAreaLiesBelowTheRow) {
  const HIMAGELIST list = ImageList_Create(23, 23, ILC_COLOR24, 4, 4);
  const HBITMAP strip = Strip(23, 23, {RGB(1, 2, 3), RGB(4, 5, 6)});
  ImageList_Add(list, strip, 0);
  // The answer is the previous image list, 0 as there was none.
  EXPECT_EQ(Send(TCM_SETIMAGELIST, 0, LPARAM(list)), 0);
  EXPECT_EQ(HIMAGELIST(Send(TCM_GETIMAGELIST)), list);
  Send(TCM_SETPADDING, 0, MAKELONG(0, 2));
  EXPECT_EQ(InsertImage(0, 0), 0);
  EXPECT_EQ(InsertImage(5, 1), 1) << "past the end appends";
  const RECT first = ItemRect(0), second = ItemRect(1);
  EXPECT_EQ(first.right - first.left, 29);
  EXPECT_EQ(first.bottom - first.top, 29);
  EXPECT_EQ(second.left, first.right);
  // Out of range: FALSE, with the row's height.
  RECT none = {};
  EXPECT_FALSE(Send(TCM_GETITEMRECT, 7, LPARAM(&none)));
  EXPECT_EQ(none.bottom - none.top, 29);

  RECT r = {0, 0, 200, 150};
  Send(TCM_ADJUSTRECT, FALSE, LPARAM(&r));
  EXPECT_EQ(r.top, first.bottom + TAB_PANEL_INSET);
  EXPECT_EQ(r.left, TAB_PANEL_INSET);
  Send(TCM_ADJUSTRECT, TRUE, LPARAM(&r));
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 150) << "the two directions undo each other";
  EXPECT_NE(Send(TCM_GETTOOLTIPS), 0) << "TCS_TOOLTIPS makes a tooltip";
  // The control lets go of the list before it is destroyed, so it never holds a dead handle.
  Send(TCM_SETIMAGELIST, 0, 0);
  ImageList_Destroy(list);
  DeleteObject(strip);
}

TEST_F(TabControl, SelectionByMessageIsSilentAndByClickAsksTheParent) {
  for (int n = 0; n < 3; ++n) InsertImage(n, n);
  EXPECT_EQ(Send(TCM_GETCURSEL), -1);
  // TCM_SETCURSEL answers with the previous selection, -1 while no tab is chosen.
  EXPECT_EQ(Send(TCM_SETCURSEL, 1), -1);
  EXPECT_EQ(Send(TCM_SETCURSEL, 3), -1) << "a bad index changes nothing";
  EXPECT_EQ(Send(TCM_GETCURSEL), 1);
  Listen(false);

  // The button messages go straight to the control in its client coordinates, without moving the
  // pointer. The point is mid-tab, 3 pixels above the bottom edge.
  auto click = [&](int n) {
    const RECT r = ItemRect(n);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG((r.left + r.right) / 2, r.bottom - 3));
    Send(WM_LBUTTONUP, 0, MAKELONG((r.left + r.right) / 2, r.bottom - 3));
  };
  EXPECT_EQ(Send(TCM_SETCURSEL, 0), 1);
  EXPECT_TRUE(notices.empty()) << "TCM_SETCURSEL tells nobody";
  click(2);
  EXPECT_EQ(Send(TCM_GETCURSEL), 2);
  EXPECT_EQ(notices, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(TCN_SELCHANGE, UINT(-551));
  // A parent that answers TCN_SELCHANGING with nonzero keeps the selection.
  Listen(true);
  click(0);
  EXPECT_EQ(Send(TCM_GETCURSEL), 2);
  EXPECT_EQ(notices, (std::vector<UINT>{TCN_SELCHANGING}));
  log.handler = nullptr;

  // Deleting before the selection moves it; deleting the selected tab leaves none.
  EXPECT_TRUE(Send(TCM_DELETEITEM, 0));
  // The selected tab was index 2 of three; with tab 0 gone the same tab is index 1.
  EXPECT_EQ(Send(TCM_GETCURSEL), 1);
  EXPECT_FALSE(Send(TCM_DELETEITEM, 5));
  EXPECT_TRUE(Send(TCM_DELETEITEM, 1));
  EXPECT_EQ(Send(TCM_GETCURSEL), -1);
  EXPECT_EQ(Send(TCM_GETITEMCOUNT), 1);
}

TEST_F(TabControl, LeftAndRightChooseTheNeighbouringTabAndAskTheParent) {
  for (int n = 0; n < 3; ++n) InsertImage(n, n);
  EXPECT_EQ(Send(WM_GETDLGCODE) & DLGC_WANTARROWS, DLGC_WANTARROWS) << "arrows are the tab's";
  Send(TCM_SETCURSEL, 1);
  Listen(false);
  // `notices` is the running total since Listen: a move adds two, TCN_SELCHANGING and
  // TCN_SELCHANGE, so the totals go 2, 2, 4, 6, 6.
  const struct {
    WPARAM key;
    int selected;
    size_t notices;
  } steps[] = {{VK_RIGHT, 2, 2}, {VK_RIGHT, 2, 2}, {VK_LEFT, 1, 4}, {VK_LEFT, 0, 6},
               {VK_LEFT, 0, 6}};  // at either end the key changes nothing and tells nobody
  for (const auto& step : steps) {
    Send(WM_KEYDOWN, step.key);
    EXPECT_EQ(Send(TCM_GETCURSEL), step.selected) << step.key;
    EXPECT_EQ(notices.size(), step.notices) << step.key;
  }
  Listen(true);
  Send(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(Send(TCM_GETCURSEL), 0) << "a parent that refuses keeps the selection";
  log.handler = nullptr;
}

TEST_F(TabControl, ItsTooltipHasATabAToolAndAsksTheParentForTheText) {
  InsertImage(0, 0);
  InsertImage(1, 1);
  const auto tip = HWND(Send(TCM_GETTOOLTIPS));
  ASSERT_NE(tip, 0u);
  TOOLINFO info = {};
  info.cbSize = sizeof info;
  info.hwnd = tab;
  // A tool is found by its window and id together, and the id is the tab's zero-based index. With
  // two tabs, 1 is the last that exists.
  info.uId = 1;
  ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, LPARAM(&info)));
  const RECT second = ItemRect(1);
  EXPECT_EQ(info.rect.left, second.left);
  EXPECT_EQ(info.rect.right, second.right);
  // The callback value stands in place of a text: the tooltip asks for the words with TTN_NEEDTEXT
  // when it needs them.
  EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKA);
  info.uId = 2;
  EXPECT_FALSE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, LPARAM(&info))) << "one tool a tab";

  // The tip's question reaches the parent with the tab's index.
  std::vector<UINT_PTR> asked;
  // Listen would not do here, as it keeps only notices from the tab; this one still names the
  // tooltip as its sender when the host gets it.
  log.handler = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && hdr->hwndFrom == tip && hdr->code == TTN_NEEDTEXTA)
      asked.push_back(hdr->idFrom);
    return false;
  };
  NMTTDISPINFOA need = {};
  need.hdr = {tip, 1, TTN_NEEDTEXTA};
  // Plays the tooltip's part by sending its question to the tab, which has to pass it on to the
  // host with idFrom unchanged.
  Send(WM_NOTIFY, 1, LPARAM(&need));
  log.handler = nullptr;
  EXPECT_EQ(asked, (std::vector<UINT_PTR>{1}));
}

}  // namespace
