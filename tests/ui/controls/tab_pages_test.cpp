// Tab-page sets: the pages a set makes, where it puts them, which one shows after a select
// and where the focus goes, what a broadcast answers, and inserting and removing pages.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/ui/window_data.h"
#include "platform/backend/headless/headless.h"
#include "platform/comctl/imagelist.h"
#include "platform/comctl/tab.h"
#include "platform/user/position.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/tab_pages.h"

namespace {

// Dialog 30970 holds the tab control 400; pages 30971-30973 are small child dialogs. Bitmap
// 30970 is the tool tabs' strip (51 images); bitmap 30971 is narrower than one image.
constexpr char PAGES_SCRIPT[] = R"(
dialog 30970 {
  rect 0 0 160 120
  style WS_POPUP | WS_CAPTION | WS_VISIBLE
  caption "Pages"
  font 8 "DejaVu Sans"
  control 400 "SysTabControl32" "" rect 4 4 150 100 style WS_CHILD | WS_VISIBLE
}
dialog 30971 {
  rect 0 0 60 30 style WS_CHILD | DS_CONTROL font 8 "DejaVu Sans"
  control 100 "Edit" "" rect 4 4 40 12 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
}
dialog 30972 {
  rect 0 0 60 30 style WS_CHILD | DS_CONTROL font 8 "DejaVu Sans"
  control 100 "Edit" "" rect 4 4 40 12 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
}
dialog 30973 { rect 0 0 60 30 style WS_CHILD font 8 "DejaVu Sans" }
bitmap 30970 "images/tool_tabs.bmp"
bitmap 30971 "images/effect_pan.bmp"
)";

// What each page answers a WM_COMMAND, by template; and what the pages were sent.
std::vector<LRESULT> g_answers;
int g_sent = 0;

INT_PTR PageProc(HWND page, UINT message, WPARAM, LPARAM) {
  if (message != WM_COMMAND && message != WM_TIMECHANGE && message != 0x5020)
    return message == WM_INITDIALOG;
  ++g_sent;
  const int n = GetWindowLongA(page, GWL_ID);
  SetWindowLongPtrA(page, DWLP_MSGRESULT, n < int(g_answers.size()) ? g_answers[size_t(n)] : 0);
  return TRUE;
}

// The dialog of the set: the page of a tab chosen shows.
INT_PTR HostProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE)
    TabPagesSelect(dialog);
  return message == WM_INITDIALOG;
}

class TabPages : public FieldTest {
 protected:
  TabPages() : FieldTest(PAGES_SCRIPT) {}
  void SetUp() override {
    FieldTest::SetUp();
    ASSERT_TRUE(TabRegisterClass());
    host = CreateDialogParamA(module_.handle(), MAKEINTRESOURCEA(30970), 0, HostProc, 0);
    ASSERT_NE(host, 0u);
    g_answers.clear();
    g_sent = 0;
  }
  void TearDown() override {
    TabPagesDestroy(host);
    DestroyWindow(host);
    FieldTest::TearDown();
  }
  TabPageSet* Set() { return static_cast<TabPageSet*>(WndDataLock(host)); }
  // A fresh data block with the emptied tab control, then the pages of `count` descriptions.
  int Build(int count, UINT bitmap = 0, int masked = 0) {
    while (SendMessageA(GetDlgItem(host, 400), TCM_DELETEITEM, 0, 0)) {}
    auto* set = static_cast<TabPageSet*>(WndDataAlloc(host, sizeof(TabPageSet)));
    set->tabCtrl = GetDlgItem(host, 400);
    WndDataUnlock(host);
    std::vector<TabPageDesc> descs;
    for (int i = 0; i < count; ++i) descs.push_back({uint32_t(30971 + i % 3), PageProc, uint32_t(i), ""});
    return TabPagesBuild(host, descs.data(), count, bitmap, module_.handle(), 1, masked,
                         masked ? 30970 : 0);
  }
  HWND Page(int i) { return Set()->pages[i]; }
  // The pages that are visible and enabled.
  int Shown() {
    int n = 0;
    for (int i = 0; i < Set()->pageCount; ++i)
      n += IsWindowVisible(Page(i)) && IsWindowEnabled(Page(i));
    return n;
  }
  void Select(int tab) {
    SendMessageA(GetDlgItem(host, 400), TCM_SETCURSEL, WPARAM(tab), 0);
    TabPagesSelect(host);
  }
  HWND host = 0;
};

TEST_F(TabPages, PagesLieBelowTheRowInDialogUnitsAndOneShowsAfterEverySelect) {
  ASSERT_EQ(Build(3), 1);
  ASSERT_EQ(Set()->pageCount, 3);
  const HWND tab = GetDlgItem(host, 400);
  EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 3);
  // The origin: tab left + 2 x units, tab top + the tab row + 6 y units.
  const LONG base = GetDialogBaseUnits();
  RECT t, row, page;
  GetWindowRect(tab, &t);
  SendMessageA(tab, TCM_GETITEMRECT, 0, LPARAM(&row));
  GetWindowRect(Page(1), &page);
  EXPECT_EQ(page.left - t.left, 2 * (LOWORD(base) / 4));
  EXPECT_EQ(page.top - t.top, row.bottom - row.top + 6 * (HIWORD(base) / 8));
  EXPECT_EQ(GetParent(Page(1)), host);

  EXPECT_EQ(Set()->curPage, Page(0));
  for (int tabIndex : {2, 0, 1, 1, -1, 7}) {
    Select(tabIndex);
    EXPECT_EQ(Shown(), 1) << tabIndex;
  }
  EXPECT_EQ(Set()->curPage, Page(1)) << "a selection outside the pages changes nothing";
}

// Ctrl+Tab and Ctrl+Shift+Tab from a control of the page shown turn to the next and previous
// page, wrapping round, and the keys follow: to the page's first control, or to the tabs when
// the page has none; keys on the tabs stay there.
TEST_F(TabPages, CtrlTabTurnsThePagesAndTheFocusFollows) {
  ASSERT_EQ(Build(3), 1);
  const HWND tabs = GetDlgItem(host, 400);
  ShowWindow(host, SW_SHOW);
  SetActiveWindow(host);
  SetFocus(GetDlgItem(Page(0), 100));
  struct Step {
    bool back;
    int page;
    HWND keys;
  };
  const Step steps[] = {{false, 1, GetDlgItem(Page(1), 100)}, {true, 0, GetDlgItem(Page(0), 100)},
                        {true, 2, tabs}, {false, 0, tabs}};
  for (const Step& step : steps) {
    HeadlessKey(VK_CONTROL, true);
    if (step.back) HeadlessKey(VK_SHIFT, true);
    HeadlessPress(VK_TAB);
    if (step.back) HeadlessKey(VK_SHIFT, false);
    HeadlessKey(VK_CONTROL, false);
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
      if (IsDialogMessageA(host, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), step.page);
    EXPECT_EQ(Set()->curPage, Page(step.page));
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(GetFocus(), step.keys) << step.page;
  }
}

TEST_F(TabPages, BroadcastAndsTheAnswersOfTheResultMessagesOnly) {
  struct Case { std::vector<LRESULT> answers; int pages; UINT message; LRESULT expected; };
  const Case cases[] = {
      {{1, 1, 0}, 3, WM_COMMAND, 0},
      {{1, 3, 1}, 3, WM_COMMAND, 1},  // odd answers leave the 1
      {{}, 0, WM_COMMAND, 1},         // no pages
      {{1, 1, 1}, 3, WM_TIMECHANGE, 0},  // outside the set, whatever the pages say
      {{1, 1, 1}, 3, 0x5020, 1},         // the private range has results
  };
  for (const Case& c : cases) {
    TabPagesDestroy(host);
    ASSERT_EQ(Build(c.pages), 1);
    for (int i = 0; i < c.pages; ++i) SetWindowLongA(Page(i), GWL_ID, i);
    g_answers = c.answers;
    g_sent = 0;
    EXPECT_EQ(TabPagesBroadcast(host, c.message, 0, 0), c.expected) << c.message;
    EXPECT_EQ(g_sent, c.pages) << "every page hears it";
  }
  TabPagesDestroy(host);
  EXPECT_EQ(TabPagesBroadcast(host, WM_COMMAND, 0, 0), 1) << "no set: no page called";
  EXPECT_EQ(TabPagesBroadcast(host, WM_TIMECHANGE, 0, 0), 0);
  EXPECT_TRUE(TabMsgHasResult(WM_CLOSE) && TabMsgHasResult(0x5FFF) && !TabMsgHasResult(0x6000));
  EXPECT_EQ(WndGetParentSafe(0), 0u);
}

TEST_F(TabPages, InsertAtTheCountAppendsAndRemovingTheShownPageLeavesNoneShown) {
  ASSERT_EQ(Build(2), 1);
  const TabPageDesc extra = {30973, PageProc, 0, "More"};
  EXPECT_EQ(TabPagesInsert(host, 3, &extra, module_.handle(), 0), 0) << "past the count";
  EXPECT_EQ(Set()->pageCount, 2);
  ASSERT_EQ(TabPagesInsert(host, 2, &extra, module_.handle(), 0), 1);
  ASSERT_EQ(Set()->pageCount, 3);
  EXPECT_FALSE(IsWindowVisible(Page(2)));
  EXPECT_EQ(SendMessageA(GetDlgItem(host, 400), TCM_GETITEMCOUNT, 0, 0), 3);

  Select(1);
  const HWND shown = Page(1);
  EXPECT_EQ(TabPagesRemove(host, 5), 0);
  ASSERT_EQ(TabPagesRemove(host, 1), 1);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_EQ(Set()->curPage, 0u) << "the next select must not touch the destroyed page";
  EXPECT_EQ(Set()->pageCount, 2);
  EXPECT_EQ(Shown(), 0);
  Select(1);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(TabPages, ImagesFollowTheBitmapAndTooFewMakeNoPages) {
  ASSERT_EQ(Build(3, 30970), 1);
  auto images = HIMAGELIST(SendMessageA(GetDlgItem(host, 400), TCM_GETIMAGELIST, 0, 0));
  EXPECT_EQ(ImageList_GetImageCount(images), 51);
  EXPECT_FALSE(ImageList_IsMasked(images));
  TabPagesDestroy(host);
  EXPECT_EQ(ImageList_GetImageCount(images), 0) << "the set destroys its list";
  EXPECT_EQ(WndDataLock(host), nullptr);

  ASSERT_EQ(Build(3, 30970, 1), 1);
  images = HIMAGELIST(SendMessageA(GetDlgItem(host, 400), TCM_GETIMAGELIST, 0, 0));
  EXPECT_TRUE(ImageList_IsMasked(images));
  TabPagesDestroy(host);

  EXPECT_EQ(Build(3, 30971), 0);
  EXPECT_EQ(Set()->pageCount, 0);
  EXPECT_EQ(SendMessageA(GetDlgItem(host, 400), TCM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(GetDlgItem(host, 400), TCM_GETIMAGELIST, 0, 0), 0);
}

TEST_F(TabPages, AMadeControlTakesItsDefaultsInDialogUnits) {
  const HWND tab = TabPagesCreateControl(host, 0, 401, 0, 0, 0, 0, 0);
  ASSERT_NE(tab, 0u);
  const LONG base = GetDialogBaseUnits();
  const int ux = LOWORD(base) / 4, uy = HIWORD(base) / 8;
  RECT client, r;
  GetClientRect(host, &client);
  GetWindowRect(tab, &r);
  POINT p = {r.left, r.top};
  ScreenToClient(host, &p);
  EXPECT_EQ(p.x, 2 * ux);
  EXPECT_EQ(p.y, 2 * uy);
  EXPECT_EQ(r.right - r.left, client.right - 4 * ux);
  EXPECT_EQ(r.bottom - r.top, client.bottom - 18 * uy);
  EXPECT_TRUE(GetWindowLongA(tab, GWL_STYLE) & TCS_TOOLTIPS);
}

}  // namespace
