// The header control: items inserted, read and set back; their boxes side by side; a click
// with the buttons style, a right click, a divider dragged to a new width and every change of
// an item, each told to the parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comctl/header.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

// Drives a header control by messages and records the notifications its parent gets. Create makes
// the control, hooks the parent's log and inserts items 50, 60 and 70 wide, so their boxes run 0
// to 50, 50 to 110 and 110 to 180; the tests' coordinates rest on this. Create doesn't empty the
// recorded notices, so a test clears them where its count must start afresh.
struct Notice {
  UINT code;
  int item, width;
};

class Header : public ControlHost {
 protected:
  void Create(DWORD style) {
    ASSERT_TRUE(HeaderRegisterClass());
    header = Make(WC_HEADERA, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 300, 18, 2001);
    ASSERT_NE(header, HWND(0));
    log.handler = [this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
      const auto* n = reinterpret_cast<const NMHEADERA*>(lParam);
      // lParam points to a notification only for WM_NOTIFY, so the message is tested before n is
      // read.
      if (message != WM_NOTIFY || n->hdr.hwndFrom != header) return false;
      // A width of -1 marks a notification that came without item data.
      notices.push_back({n->hdr.code, n->iItem, n->pitem ? n->pitem->cxy : -1});
      *result = 0;
      return true;
    };
    for (int i = 0; i < 3; ++i) {
      // The title lives for one pass only, while the tests read the texts back later, so the
      // header has to hold its own copy.
      const std::string title = "Item " + std::to_string(i);
      HDITEMA item = {HDI_WIDTH | HDI_TEXT | HDI_FORMAT, 50 + 10 * i,
                      const_cast<LPSTR>(title.c_str()), 0, HDF_CENTER, 0};
      EXPECT_EQ(Send(HDM_INSERTITEMA, 99, LPARAM(&item)), i) << "past the end appends";
    }
  }
  void TearDown() override {
    // The handler captures this fixture, so it is dropped before the base class tears down.
    log.handler = nullptr;
    ControlHost::TearDown();
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(header, message, wParam, lParam);
  }
  HWND header = 0;
  std::vector<Notice> notices;
};

TEST_F(Header, ItemsLieSideBySideAndKeepTheirTexts) {
  Create(0);
  EXPECT_EQ(Send(HDM_GETITEMCOUNT), 3);
  RECT r = {};
  ASSERT_TRUE(Send(HDM_GETITEMRECT, 2, LPARAM(&r)));
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.right, 180);
  EXPECT_EQ(r.bottom, 18);
  EXPECT_FALSE(Send(HDM_GETITEMRECT, 3, LPARAM(&r)));
  // Room for four characters and the terminator, so "Item 1" comes back as "Item".
  char text[5] = {};
  HDITEMA item = {HDI_TEXT | HDI_WIDTH | HDI_FORMAT, 0, text, int(sizeof text), 0, 0};
  ASSERT_TRUE(Send(HDM_GETITEMA, 1, LPARAM(&item)));
  EXPECT_STREQ(text, "Item") << "cut to the buffer";
  EXPECT_EQ(item.cxy, 60);
  EXPECT_EQ(item.fmt, HDF_CENTER);
  HDITEMA wider = {HDI_WIDTH, 90, nullptr, 0, 0, 0};
  notices.clear();
  ASSERT_TRUE(Send(HDM_SETITEMA, 0, LPARAM(&wider)));
  ASSERT_TRUE(Send(HDM_GETITEMRECT, 1, LPARAM(&r)));
  EXPECT_EQ(r.left, 90);
  EXPECT_FALSE(Send(HDM_SETITEMA, 5, LPARAM(&wider)));
  ASSERT_EQ(notices.size(), 1u) << "the change told once, the refused one not";
  EXPECT_EQ(notices[0].code, HDN_ITEMCHANGEDA);
  EXPECT_EQ(notices[0].item, 0);
  EXPECT_TRUE(Send(HDM_DELETEITEM, 0));
  EXPECT_EQ(Send(HDM_GETITEMCOUNT), 2);
}

TEST_F(Header, ClicksAndDividerDragsAreToldToTheParent) {
  Create(HDS_BUTTONS);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(75, 8));  // inside item 1
  Send(WM_LBUTTONUP, 0, MAKELONG(75, 8));
  Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELONG(150, 8));
  // Item 0's right divider at 50, taken 2 pixels off and let go at 80.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(52, 8));
  // The new width is the mouse position less the item's left edge, 70 and later 80; the 2 pixels
  // by which the press missed the divider are not taken off.
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(70, 8));
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(70, 8));  // no change: nothing told
  Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(80, 8));
  Send(WM_LBUTTONUP, 0, MAKELONG(80, 8));
  // The exact count also shows that inserting the items and pressing on the divider tell nothing.
  ASSERT_EQ(notices.size(), 5u);
  EXPECT_EQ(notices[0].code, HDN_ITEMCLICKA);
  EXPECT_EQ(notices[0].item, 1);
  EXPECT_EQ(notices[1].code, NM_RCLICK);
  EXPECT_EQ(notices[1].item, 2);
  for (int step : {2, 3}) {
    EXPECT_EQ(notices[size_t(step)].code, HDN_ITEMCHANGEDA);
    EXPECT_EQ(notices[size_t(step)].item, 0);
  }
  EXPECT_EQ(notices[4].code, HDN_ENDTRACKA);
  EXPECT_EQ(notices[4].item, 0);
  EXPECT_EQ(notices[4].width, 80);
  RECT r = {};
  Send(HDM_GETITEMRECT, 1, LPARAM(&r));
  EXPECT_EQ(r.left, 80);

  // Without the buttons style a click tells nothing.
  log.handler = nullptr;
  // Create overwrites the handle, so the old control is destroyed first.
  DestroyWindow(header);
  notices.clear();
  Create(0);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(75, 8));
  Send(WM_LBUTTONUP, 0, MAKELONG(75, 8));
  EXPECT_TRUE(notices.empty());
}

}  // namespace
