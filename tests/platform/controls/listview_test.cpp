// The list view's report: items inserted and deleted in place, the states set on one or all
// items with the focus on one only, the walk over the selected, texts the parent gives when
// asked, clicks and keys selecting, the label edit's end by Enter, Esc and a begin the
// parent refuses, state images and sorted insertion.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/comctl/listview.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/controls/label_edit_cases.h"

namespace {

// Drives one report list view purely by messages sent to `list` and reads the outcome back the
// same way. Tests fill it with Insert, change it with SetState, Click or keys, and compare Texts
// and Selected. Listen puts a handler on the host's log that records the list's notices, so it has
// to run before the step whose notices are checked. A test that needs another style destroys
// `list` and stores the new window in the same member, because the helpers read that member at
// each call; the replacement has no column.
class ListView : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    ASSERT_TRUE(ListViewRegisterClass());
    list = Make(WC_LISTVIEWA, "", LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS, 10, 10, 200,
                150, 100);
    ASSERT_NE(list, 0u);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 150;
    column.pszText = const_cast<LPSTR>("Name");
    // The message answers the new column's index, so 0 means the first column went in.
    ASSERT_EQ(Send(LVM_INSERTCOLUMNA, 0, LPARAM(&column)), 0);
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(list, message, wParam, lParam);
  }
  // Returns the index the list answers. The default position, 1000, lies past the end of the lists
  // built here, so the item is appended. A zero `state` leaves LVIF_STATE out of the mask.
  int Insert(const char* text, int at = 1000, UINT state = 0) {
    LVITEMA in = {};
    in.mask = LVIF_TEXT | LVIF_PARAM | (state ? LVIF_STATE : 0);
    in.iItem = at;
    in.pszText = const_cast<LPSTR>(text);
    // LPSTR_TEXTCALLBACKA is a marker value and no readable address, so it must be compared before
    // text[0] is touched.
    in.lParam = LPARAM(text == LPSTR_TEXTCALLBACKA ? 0 : text[0]);
    in.state = in.stateMask = state;
    return int(Send(LVM_INSERTITEMA, 0, LPARAM(&in)));
  }
  // `room` is passed as the buffer size and counts the ending zero: 4 gives "fol" from "folder 1".
  // It must not exceed the 64 bytes of `buffer`, which starts zeroed so that a message left
  // unanswered reads as an empty string.
  std::string Text(int index, int room = 64) {
    char buffer[64] = {};
    LVITEMA get = {};
    get.pszText = buffer;
    get.cchTextMax = room;
    Send(LVM_GETITEMTEXTA, WPARAM(index), LPARAM(&get));
    return buffer;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (int i = 0; i < int(Send(LVM_GETITEMCOUNT)); ++i) out.push_back(Text(i));
    return out;
  }
  // LVM_GETNEXTITEM searches after the index it is given, so -1 includes item 0 and feeding each
  // hit back moves on. The walk stops at the first negative answer, and the indices come out
  // ascending.
  std::vector<int> Selected() {
    std::vector<int> out;
    for (int i = int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); i >= 0;
         i = int(Send(LVM_GETNEXTITEM, WPARAM(i), LVNI_SELECTED)))
      out.push_back(i);
    return out;
  }
  // Only the bits in `mask` change; the others keep their value. Index -1 addresses all items at
  // once.
  void SetState(int index, UINT state, UINT mask) {
    LVITEMA set = {};
    set.state = state;
    set.stateMask = mask;
    EXPECT_TRUE(Send(LVM_SETITEMSTATE, WPARAM(index), LPARAM(&set)));
  }
  // Keeps the list's notices; `answer` gives the host's answer to each.
  void Listen(std::function<LRESULT(const NMHDR*)> answer) {
    notices.clear();
    // The handler outlives this call, so `answer` is captured by copy. A further Listen replaces
    // the handler and empties `notices`, but leaves `edited` as it was.
    log.handler = [this, answer](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      // The message is tested first because lParam points to an NMHDR only for WM_NOTIFY.
      // Returning false leaves everything else to the host's usual handling.
      if (message != WM_NOTIFY || hdr->hwndFrom != list) return false;
      notices.push_back(hdr->code);
      if (hdr->code == LVN_ENDLABELEDITA) {
        const auto* nm = reinterpret_cast<const NMLVDISPINFOA*>(lParam);
        // A cancelled edit reports a null text, from which no std::string can be built, so it is
        // noted as "<null>".
        edited.push_back(nm->item.pszText ? nm->item.pszText : "<null>");
      }
      *result = answer(hdr);
      return true;
    };
  }
  void Click(int index, bool control = false) {
    // LVM_GETITEMRECT reads the wanted part from `left` before it overwrites the rectangle, so
    // this field has to be set before each request.
    RECT r = {LVIR_LABEL, 0, 0, 0};
    ASSERT_TRUE(Send(LVM_GETITEMRECT, WPARAM(index), LPARAM(&r)));
    // Ctrl is told through the wParam flags, not the keyboard state. Only the press is sent, with
    // no release, and it lands 3 pixels inside the label at half the row's height.
    Send(WM_LBUTTONDOWN, control ? MK_CONTROL | MK_LBUTTON : MK_LBUTTON,
         MAKELPARAM(r.left + 3, (r.top + r.bottom) / 2));
  }
  HWND list = 0;
  std::vector<UINT> notices;
  std::vector<std::string> edited;
};

TEST_F(ListView, ItemsGoWhereAskedAndTheStatesAreTheirsWithOneFocus) {
  for (const char* t : {"b", "d"}) Insert(t);
  EXPECT_EQ(Insert("a", 0), 0);
  // The list is a, b, d by now, so index 2 puts "c" between "b" and "d".
  EXPECT_EQ(Insert("c", 2), 2);
  EXPECT_EQ(Insert("e", 99), 4) << "past the end: at the end";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  LVITEMA bad = {};
  bad.iItem = -1;
  EXPECT_EQ(Send(LVM_INSERTITEMA, 0, LPARAM(&bad)), -1);

  // Listening starts after the insertions, so `notices` holds only what the state changes below
  // cause.
  Listen([](const NMHDR*) { return LRESULT(0); });
  SetState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  // 0x7 is the focused, selected and cut bits together (1, 2 and 4).
  SetState(3, LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT, 0x7);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 3) << "the focus moved";
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 3, 0x7), 0x7);
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 1, 0x7), LVIS_SELECTED);
  // The first call gives one notice. The second gives two: item 1 loses the focus and item 3 takes
  // its new states.
  EXPECT_EQ(notices, (std::vector<UINT>{LVN_ITEMCHANGED, LVN_ITEMCHANGED, LVN_ITEMCHANGED}));
  SetState(3, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(notices.size(), 3u) << "no change, no notice";

  // Deleting while selected items remain walks down the list.
  while (true) {
    // The search restarts from -1 each round because a deletion shifts the later items: once "b"
    // at 1 is gone, "d" moves from 3 to 2 and is found there.
    const int first = int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    if (first < 0) break;
    EXPECT_TRUE(Send(LVM_DELETEITEM, WPARAM(first)));
  }
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_FALSE(Send(LVM_DELETEITEM, 3));
  SetState(-1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(Send(LVM_DELETEALLITEMS));
  EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);
  EXPECT_EQ(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_ALL), -1);
}

TEST_F(ListView, ACallbackTextIsAskedOfTheParentAndCutToTheRoom) {
  std::vector<int> asked;
  Listen([&](const NMHDR* hdr) {
    if (hdr->code != LVN_GETDISPINFOA) return LRESULT(0);
    auto* nm = const_cast<NMLVDISPINFOA*>(reinterpret_cast<const NMLVDISPINFOA*>(hdr));
    asked.push_back(nm->item.iItem);
    // The text is written into the buffer the list supplies, and snprintf cuts it to the size the
    // list states, ending zero included.
    std::snprintf(nm->item.pszText, size_t(nm->item.cchTextMax), "folder %d", nm->item.iItem);
    return LRESULT(0);
  });
  Insert("plain");
  Insert(LPSTR_TEXTCALLBACKA);
  EXPECT_EQ(Text(0), "plain");
  EXPECT_EQ(Text(1), "folder 1");
  EXPECT_EQ(Text(1, 4), "fol");
  // Two reads of item 1 make two requests, so the answer is not kept from one read to the next.
  // Item 0 has its own text and is not asked for.
  EXPECT_EQ(asked, (std::vector<int>{1, 1}));
  // Drawing asks for the texts shown.
  asked.clear();
  InvalidateRect(list, nullptr, TRUE);
  // Paints at once, without a message loop, so the requests have arrived before the check.
  UpdateWindow(list);
  EXPECT_EQ(asked, (std::vector<int>{1}));
}

TEST_F(ListView, ClicksAndKeysSelectOneOrWithCtrlSeveral) {
  for (const char* t : {"a", "b", "c"}) Insert(t);
  Click(1);
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
  Click(2, true);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
  // Ctrl on an item already selected takes it out and leaves the other one alone.
  Click(1, true);
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  Click(0);
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  // Down starts from the item the last click focused, 0, and the selection moves along with the
  // focus.
  Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
  Send(WM_KEYDOWN, VK_END);
  // Both flags must hold for the same item, so this shows that End moved focus and selection
  // together.
  EXPECT_EQ(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED | LVNI_SELECTED), 2);
  // Below the last row there is no item; a click there clears the selection.
  LVHITTESTINFO hit = {{5, 140}, 0, 0, 0};
  EXPECT_EQ(Send(LVM_HITTEST, 0, LPARAM(&hit)), -1);
  EXPECT_EQ(hit.flags, UINT(LVHT_NOWHERE));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 140));
  EXPECT_TRUE(Selected().empty());
}

TEST_F(ListView, ALabelEditEndsWithItsTextByEnterNoneByEscAndNotAtAllWhenRefused) {
  Insert("Old");
  for (const LabelEditCase& c : LABEL_EDIT_CASES) {
    // Listen does not empty this list, so texts from the case before would otherwise remain. The
    // item itself is inserted once, which means each case starts from the label the previous one
    // left.
    edited.clear();
    // Answering 0 to the begin notice lets the edit open; only the end notice gets the case's own
    // answer.
    Listen([&](const NMHDR* hdr) { return hdr->code == LVN_ENDLABELEDITA ? c.take : 0; });
    const HWND edit = HWND(Send(LVM_EDITLABELA, 0));
    ASSERT_NE(edit, 0u);
    EXPECT_EQ(HWND(Send(LVM_GETEDITCONTROL)), edit);
    SetWindowTextA(edit, LabelEditTyped(c));
    SendMessageA(edit, WM_KEYDOWN, c.key, 0);
    EXPECT_FALSE(IsWindow(edit)) << c.told;
    EXPECT_EQ(edited, (std::vector<std::string>{c.told}));
    EXPECT_EQ(Text(0), c.after);
  }
  // F2 edits the focused item; deleting it drops the edit.
  SetState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  Listen([](const NMHDR*) { return LRESULT(0); });
  Send(WM_KEYDOWN, VK_F2);
  const HWND edit = HWND(Send(LVM_GETEDITCONTROL));
  ASSERT_NE(edit, 0u);
  EXPECT_TRUE(Send(LVM_DELETEITEM, 0));
  EXPECT_FALSE(IsWindow(edit));
  Insert("Again");
  // A nonzero answer to the begin notice refuses the edit. No edit control appears and no end
  // notice follows.
  Listen([](const NMHDR* hdr) { return LRESULT(hdr->code == LVN_BEGINLABELEDITA); });
  EXPECT_EQ(Send(LVM_EDITLABELA, 0), 0);
  EXPECT_EQ(Send(LVM_GETEDITCONTROL), 0);
  EXPECT_EQ(notices, (std::vector<UINT>{LVN_BEGINLABELEDITA}));
}

}  // namespace

TEST_F(ListView, StateImagesStandLeftOfTheLabelAndChangeWithTheirNotice) {
  const HIMAGELIST states = ImageList_Create(16, 16, ILC_COLOR24, 3, 0);
  ASSERT_NE(states, HIMAGELIST(0));
  const HDC screen = GetDC(0);
  // 48 by 16 pixels hold three images of 16 by 16 side by side.
  const HBITMAP strip = CreateCompatibleBitmap(screen, 48, 16);
  ReleaseDC(0, screen);
  ImageList_Add(states, strip, 0);
  // ImageList_Add copies the pixels, so the strip can go straight away.
  DeleteObject(strip);
  // The answer is the list set before, here none.
  EXPECT_EQ(Send(LVM_SETIMAGELIST, LVSIL_STATE, LPARAM(states)), 0);
  EXPECT_EQ(HIMAGELIST(Send(LVM_GETIMAGELIST, LVSIL_STATE)), states);
  Insert("a", 0, INDEXTOSTATEIMAGEMASK(1));
  Insert("b", 1, INDEXTOSTATEIMAGEMASK(2));
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), LRESULT(INDEXTOSTATEIMAGEMASK(2)));

  RECT row = {LVIR_BOUNDS, 0, 0, 0}, label = {LVIR_LABEL, 0, 0, 0};
  Send(LVM_GETITEMRECT, 0, LPARAM(&row));
  Send(LVM_GETITEMRECT, 0, LPARAM(&label));
  EXPECT_EQ(label.left, 16) << "the state image's room";
  struct Hit {
    int x;
    // The state image covers x 0 to 15 and the label starts at 16, so 2 and 15 hit the image and
    // 17 the label.
    UINT flags;
  } hits[] = {{2, LVHT_ONITEMSTATEICON}, {15, LVHT_ONITEMSTATEICON}, {17, LVHT_ONITEMLABEL}};
  for (const Hit& h : hits) {
    LVHITTESTINFO hit = {{h.x, (row.top + row.bottom) / 2}, 0, -1, 0};
    EXPECT_EQ(Send(LVM_HITTEST, 0, LPARAM(&hit)), 0) << h.x;
    EXPECT_EQ(hit.flags, h.flags) << h.x;
  }
  Listen([](const NMHDR*) { return LRESULT(0); });
  SetState(0, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
  EXPECT_EQ(notices, (std::vector<UINT>{LVN_ITEMCHANGED}));
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK | LVIS_SELECTED),
            LRESULT(INDEXTOSTATEIMAGEMASK(2)));
  // The window outlives the test body, so the image list is taken from it before being destroyed.
  Send(LVM_SETIMAGELIST, LVSIL_STATE, 0);
  ImageList_Destroy(states);
}

TEST_F(ListView, ASortedListPlacesEachItemByItsLabelWithoutRegardToCase) {
  DestroyWindow(list);
  list = Make(WC_LISTVIEWA, "", LVS_REPORT | LVS_SORTASCENDING, 10, 10, 200, 150, 100);
  // Each item asks for index 0. Were that obeyed, the order would be Avi, gif, BMP, tif; the sort
  // style overrides the index.
  for (const char* t : {"tif", "BMP", "gif", "Avi"}) Insert(t, 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Avi", "BMP", "gif", "tif"}));
}

TEST_F(ListView, StateImageNDrawsImageNMinusOneOfTheStateList) {
  // Two images: red, then green; state image 2 is the green one.
  const HIMAGELIST states = ImageList_Create(16, 16, ILC_COLOR24, 2, 0);
  const HDC screen = GetDC(0);
  const HDC mem = CreateCompatibleDC(screen);
  const HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);
  ReleaseDC(0, screen);
  const HGDIOBJ old = SelectObject(mem, strip);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), green = CreateSolidBrush(RGB(0, 255, 0));
  const RECT first = {0, 0, 16, 16}, second = {16, 0, 32, 16};
  FillRect(mem, &first, red);
  FillRect(mem, &second, green);
  // The strip must leave the memory DC before ImageList_Add can use it, since a bitmap selected
  // into a DC is not available to other calls.
  SelectObject(mem, old);
  DeleteDC(mem);
  ImageList_Add(states, strip, 0);
  DeleteObject(strip);
  DeleteObject(red);
  DeleteObject(green);
  Send(LVM_SETIMAGELIST, LVSIL_STATE, LPARAM(states));
  Insert("checked", 0, INDEXTOSTATEIMAGEMASK(2));
  Insert("none", 1);
  // The rows must be on the window before GetPixel reads them back.
  UpdateWindow(list);
  RECT row0 = {LVIR_BOUNDS, 0, 0, 0}, row1 = {LVIR_BOUNDS, 0, 0, 0};
  Send(LVM_GETITEMRECT, 0, LPARAM(&row0));
  Send(LVM_GETITEMRECT, 1, LPARAM(&row1));
  const HDC dc = GetDC(list);
  // x 8 is the middle of the 16 pixel state image. State image 2 is index 1 in the list, the green
  // one.
  EXPECT_EQ(GetPixel(dc, 8, (row0.top + row0.bottom) / 2), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 8, (row1.top + row1.bottom) / 2), GetSysColor(COLOR_WINDOW))
      << "state 0: no image";
  ReleaseDC(list, dc);
  Send(LVM_SETIMAGELIST, LVSIL_STATE, 0);
  ImageList_Destroy(states);
}

TEST_F(ListView, RowsThatDoNotFitScrollToTheOneAskedForAndClicksAreTold) {
  DestroyWindow(list);
  list = Make(WC_LISTVIEWA, "", LVS_REPORT | WS_VSCROLL, 10, 10, 200, 150, 100);
  Insert("one");
  EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) << "no bar while all rows fit";
  Send(LVM_DELETEALLITEMS);
  for (int i = 0; i < 30; ++i) Insert(("row " + std::to_string(i)).c_str());
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) << "the bar came";
  const int fit = int(Send(LVM_GETCOUNTPERPAGE));
  ASSERT_GT(fit, 1);
  ASSERT_LT(fit, 30);
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 0);
  EXPECT_TRUE(Send(LVM_ENSUREVISIBLE, 29));
  // With 8 rows to a page, for example, the top becomes 22 and rows 22 to 29 show.
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 30 - fit) << "the least scroll that shows the last row";
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 30 - fit);
  // This index equals 30 - fit, the row now at the top, so it tests the upper edge of the visible
  // range.
  EXPECT_TRUE(Send(LVM_ENSUREVISIBLE, 29 - fit + 1));
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 30 - fit) << "already shown: no scroll";
  EXPECT_FALSE(Send(LVM_ENSUREVISIBLE, 30));

  // The first row on the screen is the top one, for the hit test and for the click's notice.
  RECT r = {LVIR_LABEL, 0, 0, 0};
  ASSERT_TRUE(Send(LVM_GETITEMRECT, WPARAM(30 - fit), LPARAM(&r)));
  // -2 is neither an item nor the -1 that stands for no item, so a notice that never came would
  // show.
  int clicked = -2;
  POINT at = {0, 0};
  Listen([&](const NMHDR* hdr) {
    if (hdr->code == NM_CLICK) {
      clicked = reinterpret_cast<const NMITEMACTIVATE*>(hdr)->iItem;
      at = reinterpret_cast<const NMITEMACTIVATE*>(hdr)->ptAction;
    }
    return LRESULT(0);
  });
  Click(30 - fit);
  EXPECT_EQ(clicked, 30 - fit);
  EXPECT_EQ(at.x, r.left + 3);
  EXPECT_EQ(Selected(), (std::vector<int>{30 - fit}));

  Send(WM_KEYDOWN, VK_HOME);
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 0) << "the key's item is brought into view";
  Send(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 30 - fit);
  for (int i = 0; i < 10; ++i) Send(LVM_DELETEITEM, 0);
  // Twenty rows remain, so the old top of 30 - fit would leave blank space. With 8 to a page it
  // falls from 22 to 12, and to 0 when all rows fit.
  EXPECT_EQ(Send(LVM_GETTOPINDEX), std::max(0, 20 - fit)) << "no room below the last row";
}

TEST_F(ListView, ColumnWidthAndTheWidthOfAText) {
  EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 150);
  EXPECT_TRUE(Send(LVM_SETCOLUMNWIDTH, 0, 80));
  EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 80);
  EXPECT_FALSE(Send(LVM_SETCOLUMNWIDTH, 1, 80)) << "no second column";
  const LRESULT one = Send(LVM_GETSTRINGWIDTHA, 0, LPARAM("W"));
  EXPECT_GT(one, 0);
  // Four letters must measure more than three times one; an exact multiple is not demanded.
  EXPECT_GT(Send(LVM_GETSTRINGWIDTHA, 0, LPARAM("WWWW")), 3 * one);
  EXPECT_EQ(Send(LVM_GETSTRINGWIDTHA, 0, LPARAM("")), 0);
}

TEST_F(ListView, ASingleSelectionListKeepsOneItemSelected) {
  DestroyWindow(list);
  list = Make(WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL, 10, 10, 200, 150, 100);
  for (const char* t : {"a", "b", "c"}) Insert(t);
  SetState(0, LVIS_SELECTED, LVIS_SELECTED);
  // Selecting item 2 drops item 0 without a separate call to clear it. In a list without
  // LVS_SINGLESEL both would stay selected.
  SetState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
}
