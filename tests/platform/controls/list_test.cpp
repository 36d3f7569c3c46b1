// List boxes and combo boxes: sorting, searching, selection by mouse and keys with their
// notifications, the dropped state and the notifications of a drop-down list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "platform/backend/headless/headless.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/scroll.h"
#include "platform/user/snapshot.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

class Lists : public ControlHost {
 protected:
  void Fill(HWND w, UINT add, std::initializer_list<const char*> items) {
    for (const char* i : items) SendMessageA(w, add, 0, (LPARAM)i);
  }
  std::string Item(HWND w, UINT get, int i) {
    char text[64] = {};
    SendMessageA(w, get, (WPARAM)i, (LPARAM)text);
    return text;
  }
};

TEST_F(Lists, SortingAndSearching) {
  const HWND list = Make(WC_LISTBOXA, "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL, 10, 10, 100, 80, 50);
  Fill(list, LB_ADDSTRING, {"pear", "Apple", "banana", "apricot"});
  EXPECT_EQ(Item(list, LB_GETTEXT, 0), "Apple");
  EXPECT_EQ(Item(list, LB_GETTEXT, 1), "apricot");
  EXPECT_EQ(Item(list, LB_GETTEXT, 3), "pear");
  struct Case {
    int start;
    const char* text;
    LRESULT found;
  };
  const Case cases[] = {
      {-1, "ap", 0},     // from the top
      {0, "ap", 1},      // the search begins after the start index
      {1, "ap", 0},      // and wraps around
      {-1, "APPLE", 0},  // without regard to case
      {-1, "kiwi", LB_ERR},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, (WPARAM)c.start, (LPARAM)c.text), c.found) << c.text;
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"ap"), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 7, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), -1);
}

TEST_F(Lists, ClicksAndKeysChangeTheSelectionAndTellTheParent) {
  const HWND list = Make(WC_LISTBOXA, "", LBS_NOTIFY, 10, 10, 100, 80, 51);
  Fill(list, LB_ADDSTRING, {"one", "two", "three"});
  PumpIdle();
  RECT item;
  SendMessageA(list, LB_GETITEMRECT, 1, (LPARAM)&item);
  POINT p = {item.left + 5, item.top + 2};
  ClientToScreen(list, &p);
  log.Clear();
  HeadlessClick(p.x, p.y);
  PumpIdle();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Codes(51), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));
  log.Clear();
  HeadlessPress(VK_DOWN);
  HeadlessPress(VK_DOWN);  // already the last item: no change
  PumpIdle();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(51), std::vector<UINT>{LBN_SELCHANGE});
  log.Clear();
  HeadlessType("o");  // the next item starting with o
  PumpIdle();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  SendMessageA(list, LB_SETCURSEL, 2, 0);
  EXPECT_EQ(Codes(51), std::vector<UINT>{LBN_SELCHANGE}) << "only the user's changes are told";
}

// Owner-drawn items are measured, drawn and deleted by the parent of the list, or of the combo
// box the list belongs to, which it hears of by that control's id and type.
TEST_F(Lists, OwnerDrawnItemsGoToTheOwnerByTheControlsIdAndType) {
  struct Seen {
    UINT message, type, id, item;
    HWND control;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  log.handler = [&seen, this](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT* result) {
    if (h != host) return false;
    if (m == WM_MEASUREITEM) {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      seen.push_back({m, mi->CtlType, mi->CtlID, mi->itemID, 0});
      mi->itemHeight = 20 + mi->itemID;
    } else if (m == WM_DRAWITEM) {
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      seen.push_back({m, di->CtlType, di->CtlID, di->itemID, di->hwndItem});
    } else if (m == WM_DELETEITEM) {
      const auto* di = reinterpret_cast<const DELETEITEMSTRUCT*>(lp);
      seen.push_back({m, di->CtlType, di->CtlID, di->itemID, di->hwndItem});
    } else {
      return false;
    }
    *result = TRUE;
    return true;
  };
  auto saw = [&seen](const Seen& wanted) {
    return std::find(seen.begin(), seen.end(), wanted) != seen.end();
  };
  const HWND list =
      Make(WC_LISTBOXA, "", LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT, 10, 10, 100, 80, 52);
  SendMessageA(list, LB_ADDSTRING, 0, 7);
  SendMessageA(list, LB_ADDSTRING, 0, 8);
  EXPECT_TRUE(saw({WM_MEASUREITEM, ODT_LISTBOX, 52, 1, 0}));
  EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 1, 0), 21) << "the owner's height of the item";
  PumpIdle();
  EXPECT_TRUE(saw({WM_DRAWITEM, ODT_LISTBOX, 52, 1, list}));
  SendMessageA(list, LB_DELETESTRING, 0, 0);
  EXPECT_TRUE(saw({WM_DELETEITEM, ODT_LISTBOX, 52, 0, list}));

  const HWND combo =
      Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 120, 10, 100, 80, 53);
  EXPECT_TRUE(saw({WM_MEASUREITEM, ODT_COMBOBOX, 53, 0, 0})) << "the list's fixed height";
  SendMessageA(combo, CB_ADDSTRING, 0, 9);
  SendMessageA(combo, CB_DELETESTRING, 0, 0);
  EXPECT_TRUE(saw({WM_DELETEITEM, ODT_COMBOBOX, 53, 0, combo}));
}

// A list with the focus shows its caret on the chosen item, or on the first one while none is.
TEST_F(Lists, TheFocusCaretIsOnTheChosenItemOrTheFirst) {
  std::vector<UINT> focused;  // the items last drawn with the focus
  log.handler = [&focused, this](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT* result) {
    if (h != host || m != WM_DRAWITEM) return false;
    const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    if (di->itemState & ODS_FOCUS) focused.push_back(di->itemID);
    *result = TRUE;
    return true;
  };
  const HWND list = Make(WC_LISTBOXA, "", LBS_OWNERDRAWFIXED | LBS_NOTIFY, 10, 10, 100, 80, 54);
  for (LPARAM data : {7, 8, 9}) SendMessageA(list, LB_ADDSTRING, 0, data);
  const struct {
    WPARAM chosen;  // -1: none
    std::vector<UINT> focused;
  } cases[] = {{WPARAM(-1), {0}}, {2, {2}}, {WPARAM(-1), {0}}};
  SetFocus(list);
  for (const auto& c : cases) {
    SendMessageA(list, LB_SETCURSEL, c.chosen, 0);
    focused.clear();
    InvalidateRect(list, nullptr, TRUE);
    PumpIdle();
    EXPECT_EQ(focused, c.focused) << int(c.chosen);
  }
  SetFocus(host);
  focused.clear();
  InvalidateRect(list, nullptr, TRUE);
  PumpIdle();
  EXPECT_TRUE(focused.empty()) << "no caret without the focus";
}

// An item chosen out of sight scrolls to the nearer edge, each item counted at its own height.
TEST_F(Lists, ChosenItemScrollsIntoView) {
  const HWND fixed = Make(WC_LISTBOXA, "", LBS_NOINTEGRALHEIGHT, 10, 10, 100, 80, 54);
  const HWND variable =
      Make(WC_LISTBOXA, "", LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE, 120, 10, 100, 80, 55);
  for (int i = 0; i < 20; ++i) {
    SendMessageA(fixed, LB_ADDSTRING, 0, (LPARAM)"item");
    SendMessageA(variable, LB_ADDSTRING, 0, i);
    SendMessageA(variable, LB_SETITEMHEIGHT, (WPARAM)i, i == 11 ? 30 : 10);
  }
  SendMessageA(fixed, LB_SETITEMHEIGHT, 0, 10);
  RECT client;
  GetClientRect(fixed, &client);
  ASSERT_EQ(client.bottom, 80) << "eight items of 10 fit";
  struct Case {
    HWND list;
    int chosen, top;
  };
  const Case cases[] = {
      {fixed, 12, 5},      // below: it becomes the last one shown
      {fixed, 2, 2},       // above: it becomes the first
      {fixed, 19, 12},
      {variable, 12, 7},   // the tall item 11 takes three rows' room
      {variable, 19, 12},
      {variable, 11, 11},
  };
  for (const Case& c : cases) {
    SendMessageA(c.list, LB_SETCURSEL, (WPARAM)c.chosen, 0);
    EXPECT_EQ(SendMessageA(c.list, LB_GETTOPINDEX, 0, 0), c.top) << c.chosen;
  }
}

TEST_F(Lists, ATopIndexNeverLeavesRoomBelowTheLastItem) {
  const HWND many = Make(WC_LISTBOXA, "", LBS_NOINTEGRALHEIGHT, 10, 10, 100, 80, 56);
  const HWND few = Make(WC_LISTBOXA, "", LBS_NOINTEGRALHEIGHT, 120, 10, 100, 80, 57);
  for (int i = 0; i < 20; ++i) SendMessageA(many, LB_ADDSTRING, 0, (LPARAM)"item");
  for (int i = 0; i < 3; ++i) SendMessageA(few, LB_ADDSTRING, 0, (LPARAM)"item");
  SendMessageA(many, LB_SETITEMHEIGHT, 0, 10);
  SendMessageA(few, LB_SETITEMHEIGHT, 0, 10);
  struct Case {
    HWND list;
    int asked, top;
  };
  const Case cases[] = {
      {many, 5, 5},
      {many, 18, 12},  // eight of 10 fit: the last eight show
      {few, 2, 0},     // every item fits: no scroll at all
  };
  for (const Case& c : cases) {
    SendMessageA(c.list, LB_SETTOPINDEX, (WPARAM)c.asked, 0);
    EXPECT_EQ(SendMessageA(c.list, LB_GETTOPINDEX, 0, 0), c.top) << c.asked;
  }
}

// The scroll bar styles of a list are its own; a combo box's go to its list, never to itself.
TEST_F(Lists, AHorizontalBarShowsOnlyWhileTheExtentPassesTheWidth) {
  const HWND list = Make(WC_LISTBOXA, "", LBS_NOINTEGRALHEIGHT | WS_HSCROLL, 10, 10, 100, 80, 58);
  SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)"item");
  const auto shown = [&] { return (GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) != 0; };
  const auto drawnAt = [&] {
    RECT r = {};
    SendMessageA(list, LB_GETITEMRECT, 0, (LPARAM)&r);
    return r.left;
  };
  EXPECT_FALSE(shown()) << "no extent: no bar";
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 300, 0);
  EXPECT_TRUE(shown());
  SendMessageA(list, WM_HSCROLL, SB_PAGERIGHT, 0);
  RECT client;
  GetClientRect(list, &client);
  EXPECT_EQ(drawnAt(), -client.right);
  SendMessageA(list, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(drawnAt(), client.right - 300) << "no further than the extent";
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 50, 0);
  EXPECT_FALSE(shown());
  EXPECT_EQ(drawnAt(), 0);

  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_HSCROLL, 120, 10, 100, 90, 59);
  EXPECT_EQ(GetWindowLongA(combo, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  RECT window, inside;
  GetWindowRect(combo, &window);
  GetClientRect(combo, &inside);
  EXPECT_EQ(inside.right, window.right - window.left) << "no room taken by a bar";
}

// Tab stops count in units of the list's own font, as its owner measures the columns, not in
// those of the system font.
TEST_F(Lists, TabStopsFollowTheListsFont) {
  const HWND list = Make(WC_LISTBOXA, "", LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 0, 0, 400, 40, 60);
  const int stop = 100;
  SendMessageA(list, LB_SETTABSTOPS, 1, (LPARAM)&stop);
  SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)"\tI");
  UpdateWindow(list);
  Surface picture;
  ASSERT_TRUE(WindowSnapshot(list, true, &picture));
  // Inside the item, clear of a focus frame round it; the text begins after the tab.
  RECT item = {};
  SendMessageA(list, LB_GETITEMRECT, 0, (LPARAM)&item);
  const uint32_t background = SurfaceRow(picture, item.top + 2)[2];
  int first = -1;
  for (int x = 2; x < picture.width - 2 && first < 0; ++x)
    for (int y = item.top + 2; y < item.bottom - 2 && first < 0; ++y)
      if (SurfaceRow(picture, y)[x] != background) first = x;
  const int at = 2 + stop * int(DlgFontUnits(font).cx) / 4;
  ASSERT_NE(LOWORD(GetDialogBaseUnits()), DlgFontUnits(font).cx) << "the fonts must differ";
  EXPECT_GE(first, at - 1);
  EXPECT_LE(first, at + 3);
}

TEST_F(Lists, DropDownListTellsWhenTheSelectionIsFinal) {
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 100, 90, 52);
  Fill(combo, CB_ADDSTRING, {"red", "green", "blue"});
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  RECT field;
  GetWindowRect(combo, &field);
  RECT dropped;
  SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&dropped);
  EXPECT_EQ(dropped.bottom - dropped.top, 90) << "the height in the template is the dropped height";
  EXPECT_LT(field.bottom - field.top, 90) << "the field alone stays";

  // Each notification with the dropped state the parent sees while it handles it.
  std::vector<std::pair<UINT, LRESULT>> seen;
  log.handler = [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
    if (h == host && m == WM_COMMAND && LOWORD(wp) == 52)
      seen.emplace_back(HIWORD(wp), SendMessageA((HWND)lp, CB_GETDROPPEDSTATE, 0, 0));
    return false;
  };
  SetFocus(combo);
  PumpIdle();
  seen.clear();
  HeadlessPress(VK_F4);
  HeadlessPress(VK_DOWN);
  HeadlessPress(VK_RETURN);
  PumpIdle();
  const std::vector<std::pair<UINT, LRESULT>> expected = {
      {CBN_DROPDOWN, FALSE}, {CBN_SELCHANGE, TRUE}, {CBN_SELENDOK, FALSE}, {CBN_CLOSEUP, FALSE}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  char text[32];
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "green");

  // With the list closed, the arrows change the selection at once.
  seen.clear();
  HeadlessPress(VK_DOWN);
  PumpIdle();
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, LRESULT>>{{CBN_SELCHANGE, FALSE}}));

  // A click on an item of the dropped list chooses it; Esc would have kept the old one.
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  HeadlessPress(VK_ESCAPE);
  PumpIdle();
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
}

// The dropped list is as tall as its items, up to the height the combo box was given and cut
// to whole items; a list without items drops all of that height. With CBS_NOINTEGRALHEIGHT the
// list keeps the height given, with few items and with many.
TEST_F(Lists, TheDroppedListFitsItsItemsUpToTheGivenHeight) {
  constexpr int GIVEN = 200;
  for (DWORD style : {DWORD(0), DWORD(CBS_NOINTEGRALHEIGHT)})
    for (int items : {0, 1, 5, 40}) {
      const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | style, 10, 10, 100, GIVEN, 60);
      for (int i = 0; i < items; ++i)
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)std::to_string(i).c_str());
      RECT field;
      GetWindowRect(combo, &field);
      SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
      PumpIdle();
      const HWND list = WindowFromPoint({field.left + 5, field.bottom + 2});
      ASSERT_NE(list, host) << items;
      RECT outer, inner;
      GetWindowRect(list, &outer);
      GetClientRect(list, &inner);
      EXPECT_EQ(outer.top, field.bottom) << items;
      const int item = (int)SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0);
      const int given = GIVEN - (field.bottom - field.top);
      const int height = outer.bottom - outer.top;
      const int frame = height - inner.bottom;
      if (items == 0 || style) {
        EXPECT_EQ(height, given) << "the height given " << items << " " << style;
      } else if (items * item + frame > given) {
        EXPECT_EQ(inner.bottom, (given - frame) / item * item) << "whole items only " << items;
      } else {
        EXPECT_EQ(inner.bottom, items * item) << items;
        EXPECT_LT(height, given) << items;
      }
      RECT dropped;
      SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&dropped);
      EXPECT_EQ(dropped.bottom - dropped.top, GIVEN) << "the height asked stays " << items;
      SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
      DestroyWindow(combo);
    }
}

// The dropped list is as wide as asked where that is wider than the field, and moves left to
// stay on the screen; a simple combo box has no dropped width.
TEST_F(Lists, TheDroppedListTakesTheWidthAskedWithinTheScreen) {
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  struct Case {
    int x;      // of the field in the host
    int asked;
    int width;  // of the list dropped
  };
  const Case cases[] = {
      {10, 0, 100},                  // the field's width
      {10, 60, 100},                 // narrower than the field: the field's
      {10, 250, 250},
      {screen - 120, 250, 250},      // moved left to the screen's edge
      {10, screen + 50, screen},     // no wider than the screen
  };
  for (const Case& c : cases) {
    const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL, c.x, 10, 100, 200, 60);
    for (const char* item : {"one", "two"}) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)item);
    EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, WPARAM(c.asked), 0), std::max(c.asked, 100)) << c.asked;
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), std::max(c.asked, 100)) << c.asked;
    RECT field;
    GetWindowRect(combo, &field);
    // Below the field, unless that would pass the screen's right edge.
    const int left = field.left + c.width <= screen ? field.left : screen - c.width;
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    PumpIdle();
    const HWND list = WindowFromPoint({left + 2, field.bottom + 2});
    ASSERT_NE(list, host) << c.asked;
    RECT outer;
    GetWindowRect(list, &outer);
    EXPECT_EQ(outer.left, left) << c.asked;
    EXPECT_EQ(outer.right - outer.left, c.width) << c.asked;
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(combo);
  }
  const HWND simple = Make(WC_COMBOBOXA, "", CBS_SIMPLE, 10, 10, 100, 200, 61);
  EXPECT_EQ(SendMessageA(simple, CB_SETDROPPEDWIDTH, 200, 0), CB_ERR);
  DestroyWindow(simple);
}

// The list drops with its first item at the top while the selection shows there, else with the
// selection at the top as far as the list scrolls.
TEST_F(Lists, TheDroppedListShowsItsFirstItemUnlessTheSelectionWouldBeOutOfSight) {
  constexpr int COUNT = 20;
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 100, 100, 62);
  for (int i = 0; i < COUNT; ++i) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)"item");
  SendMessageA(combo, CB_SETITEMHEIGHT, 0, 10);
  RECT field;
  GetWindowRect(combo, &field);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  const HWND list = WindowFromPoint({field.left + 5, field.bottom + 2});
  ASSERT_NE(list, host);
  RECT inner;
  GetClientRect(list, &inner);
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  const int shown = inner.bottom / 10;  // whole items in the dropped list
  ASSERT_GT(shown, 2);
  ASSERT_LT(shown, COUNT / 2);
  struct Case {
    int selected, top;
  };
  const Case cases[] = {
      {-1, 0},
      {0, 0},
      {shown - 1, 0},              // the last that shows below the first item
      {shown, shown},              // out of sight: at the top
      {COUNT - 1, COUNT - shown},  // as far as the list scrolls
  };
  for (const Case& c : cases) {
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)c.selected, 0);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), c.top) << c.selected;
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  }
}

// A click on the dropped list's scroll arrows scrolls it and leaves it down, still following
// the mouse: a click on an item then chooses that item.
TEST_F(Lists, AClickOnTheDroppedListsScrollBarScrollsIt) {
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 100, 100, 63);
  for (int i = 0; i < 20; ++i) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)std::to_string(i).c_str());
  SendMessageA(combo, CB_SETITEMHEIGHT, 0, 10);
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  RECT field;
  GetWindowRect(combo, &field);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  PumpIdle();
  const HWND list = WindowFromPoint({field.left + 5, field.bottom + 2});
  ASSERT_NE(list, host);
  RECT inner;
  GetClientRect(list, &inner);
  MapWindowPoints(list, 0, (LPPOINT)&inner, 2);
  const int barX = inner.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  log.Clear();
  const auto click = [&](int x, int y) {
    HeadlessClick(x, y);
    PumpIdle();
  };
  click(barX, inner.bottom - arrow / 2);
  click(barX, inner.bottom - arrow / 2);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 2);
  click(barX, inner.top + arrow / 2);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0) << "scrolling chooses nothing";
  EXPECT_TRUE(Codes(63).empty());

  click(inner.left + 5, inner.top + 5);  // the first item shown, item 1
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Codes(63), (std::vector<UINT>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(Lists, DropDownComboEditsAndFollowsTheList) {
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWN | CBS_AUTOHSCROLL, 10, 10, 100, 90, 53);
  Fill(combo, CB_ADDSTRING, {"alpha", "beta"});
  SetFocus(combo);
  PumpIdle();
  log.Clear();
  HeadlessType("x");
  PumpIdle();
  std::vector<UINT> codes = Codes(53);
  EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)CBN_EDITCHANGE), codes.end());
  char text[32];
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "x");
  HeadlessPress(VK_DOWN);  // through the edit to the combo box
  PumpIdle();
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "alpha");
  EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"b"), 1);
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "beta");
}

// Text the program sets, or the list's choice puts into the field, is no edit of the user's.
TEST_F(Lists, ComboTellsEditChangesOnlyForTyping) {
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWN | CBS_AUTOHSCROLL, 10, 10, 100, 90, 54);
  Fill(combo, CB_ADDSTRING, {"alpha", "beta"});
  SetFocus(combo);
  PumpIdle();
  const std::function<void()> steps[] = {
      [&] { SetWindowTextA(combo, "typed by the program"); },
      [&] { SendMessageA(combo, CB_SETCURSEL, 1, 0); },
      [&] { SendMessageA(combo, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"a"); },
      [&] { HeadlessPress(VK_DOWN); },
      [&] { SendMessageA(combo, CB_RESETCONTENT, 0, 0); },
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    log.Clear();
    steps[i]();
    PumpIdle();
    const std::vector<UINT> codes = Codes(54);
    for (UINT code : {(UINT)CBN_EDITCHANGE, (UINT)CBN_EDITUPDATE})
      EXPECT_EQ(std::find(codes.begin(), codes.end(), code), codes.end()) << "step " << i << " code " << code;
  }
  log.Clear();
  HeadlessType("y");
  PumpIdle();
  const std::vector<UINT> codes = Codes(54);
  EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)CBN_EDITUPDATE), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)CBN_EDITCHANGE), codes.end());
}

// A press anywhere on a drop-down combo box's field takes the keyboard there, also on the edge
// around its edit: what is typed next goes to the combo box, not to the field that had the
// focus before. A press on the button drops the list.
TEST_F(Lists, APressOnTheDropDownFieldGivesItTheKeyboard) {
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWN | CBS_AUTOHSCROLL, 10, 10, 100, 90, 55);
  const HWND other = Make(WC_EDITA, "", ES_AUTOHSCROLL, 10, 100, 100, 20, 56);
  Fill(combo, CB_ADDSTRING, {"8", "24"});
  RECT field;
  GetWindowRect(combo, &field);
  const int midY = (field.top + field.bottom) / 2;
  const int button = field.right - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  const POINT presses[] = {
      {field.left + 20, midY},              // on the edit
      {field.left, midY},                   // the edge left of the edit
      {field.left + 20, field.top},         // above it
      {field.left + 20, field.bottom - 1},  // below it
      {button, midY},                       // the button
  };
  for (const POINT& at : presses) {
    SetWindowTextA(combo, "");
    SetWindowTextA(other, "");
    SetFocus(other);
    PumpIdle();
    HeadlessClick(at.x, at.y);
    PumpIdle();
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    HeadlessType("7");
    PumpIdle();
    char text[32] = {};
    GetWindowTextA(combo, text, sizeof text);
    EXPECT_STREQ(text, "7") << at.x - field.left << "," << at.y - field.top;
    GetWindowTextA(other, text, sizeof text);
    EXPECT_STREQ(text, "") << at.x - field.left << "," << at.y - field.top;
  }
}

}  // namespace
