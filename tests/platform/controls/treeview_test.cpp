// The tree view: the order of inserted items and the walk over them, deleting a subtree,
// selection with the parent's say, hits on buttons and labels, and the label edit's end by
// Enter, Esc and a begin the parent refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/comctl/treeview.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/controls/label_edit_cases.h"
#include "tests/platform/controls/taking_keys_cases.h"

namespace {

class TreeView : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    ASSERT_TRUE(TreeViewRegisterClass());
    tree = Make(WC_TREEVIEWA, "", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS, 10, 10, 200,
                150, 100);
    ASSERT_NE(tree, 0u);
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(tree, message, wParam, lParam);
  }
  HTREEITEM Insert(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCTA in = {};
    in.hParent = parent;
    in.hInsertAfter = after;
    in.item.mask = TVIF_TEXT | TVIF_PARAM;
    in.item.pszText = const_cast<LPSTR>(text);
    in.item.lParam = LPARAM(text[0]);
    return HTREEITEM(Send(TVM_INSERTITEMA, 0, LPARAM(&in)));
  }
  std::string Text(HTREEITEM item) {
    char buffer[64] = {};
    TVITEMA get = {};
    get.mask = TVIF_TEXT;
    get.hItem = item;
    get.pszText = buffer;
    get.cchTextMax = sizeof buffer;
    return Send(TVM_GETITEMA, 0, LPARAM(&get)) ? buffer : "<none>";
  }
  HTREEITEM Next(UINT code, HTREEITEM from = nullptr) {
    return HTREEITEM(Send(TVM_GETNEXTITEM, code, LPARAM(from)));
  }
  // The texts of the children of `parent` (the top level for null), in order.
  std::vector<std::string> Kids(HTREEITEM parent) {
    std::vector<std::string> out;
    for (HTREEITEM i = parent ? Next(TVGN_CHILD, parent) : Next(TVGN_ROOT); i; i = Next(TVGN_NEXT, i))
      out.push_back(Text(i));
    return out;
  }
  RECT TextRect(HTREEITEM item) {
    RECT r = {};
    std::memcpy(&r, &item, sizeof item);  // the item goes in the rectangle's first bytes
    EXPECT_TRUE(Send(TVM_GETITEMRECT, TRUE, LPARAM(&r)));
    return r;
  }
  // Keeps the tree's notices; `answer` gives the host's answer to each.
  void Listen(std::function<LRESULT(const NMHDR*)> answer) {
    notices.clear();
    log.handler = [this, answer](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (message != WM_NOTIFY || hdr->hwndFrom != tree) return false;
      notices.push_back(hdr->code);
      if (hdr->code == TVN_ENDLABELEDITA) {
        const auto* nm = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
        edited.push_back(nm->item.pszText ? nm->item.pszText : "<null>");
      }
      *result = answer(hdr);
      return true;
    };
  }
  HWND tree = 0;
  std::vector<UINT> notices;
  std::vector<std::string> edited;
};

TEST_F(TreeView, ItemsGoWhereAskedSortedWithoutCaseAndGoWithTheirSubtrees) {
  const HTREEITEM root = Insert("Root");
  for (const char* t : {"beta", "Alpha", "gamma", "alpha2"}) Insert(t, root, TVI_SORT);
  EXPECT_EQ(Kids(root), (std::vector<std::string>{"Alpha", "alpha2", "beta", "gamma"}));
  const HTREEITEM first = Insert("first", root, TVI_FIRST);
  Insert("after first", root, first);
  EXPECT_EQ(Kids(root)[1], "after first");
  // Sorting children afterwards puts them in the same order, a subtree only on request.
  const HTREEITEM sorted = Insert("Sorted");
  for (const char* t : {"beta", "Late", "Alpha", "alpha2"}) Insert(t, sorted);
  const HTREEITEM late = Next(TVGN_NEXT, Next(TVGN_CHILD, sorted));
  Insert("z", late);
  Insert("y", late);
  EXPECT_TRUE(Send(TVM_SORTCHILDREN, 0, LPARAM(sorted)));
  EXPECT_EQ(Kids(sorted), (std::vector<std::string>{"Alpha", "alpha2", "beta", "Late"}));
  EXPECT_EQ(Kids(late), (std::vector<std::string>{"z", "y"}));
  EXPECT_TRUE(Send(TVM_SORTCHILDREN, 1, LPARAM(sorted)));
  EXPECT_EQ(Kids(late), (std::vector<std::string>{"y", "z"}));
  EXPECT_FALSE(Send(TVM_SORTCHILDREN, 0, LPARAM(uintptr_t(999)))) << "no such parent";
  EXPECT_TRUE(Send(TVM_DELETEITEM, 0, LPARAM(sorted)));
  EXPECT_EQ(Next(TVGN_PARENT, first), root);
  EXPECT_EQ(Insert("x", HTREEITEM(uintptr_t(999))), nullptr) << "no such parent";

  // Collapsed, the children are not shown: the next visible item skips them.
  const HTREEITEM second = Insert("Second");
  Insert("hidden", second);
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, root), second);
  EXPECT_TRUE(Send(TVM_EXPAND, TVE_EXPAND, LPARAM(root)));
  EXPECT_EQ(Text(Next(TVGN_NEXTVISIBLE, root)), "first");

  EXPECT_EQ(Send(TVM_GETCOUNT), 9);
  EXPECT_TRUE(Send(TVM_DELETEITEM, 0, LPARAM(root)));
  EXPECT_EQ(Send(TVM_GETCOUNT), 2);
  EXPECT_EQ(Text(first), "<none>") << "the subtree went";
  EXPECT_EQ(Kids(nullptr), (std::vector<std::string>{"Second"}));
  EXPECT_TRUE(Send(TVM_DELETEITEM, 0, LPARAM(TVI_ROOT)));
  EXPECT_EQ(Send(TVM_GETCOUNT), 0);
}

TEST_F(TreeView, ClicksSelectWithTheParentsSayAndTheButtonToggles) {
  const HTREEITEM a = Insert("A");
  const HTREEITEM b = Insert("B");
  Insert("B1", b);
  Listen([](const NMHDR* hdr) { return LRESULT(hdr->code == TVN_SELCHANGINGA); });
  const RECT rb = TextRect(b);
  // A click: the press waits for the release to tell a click from a drag.
  auto click = [&](int x, int y) {
    POINT p = {x, y};
    ClientToScreen(tree, &p);
    HeadlessClick(p.x, p.y);
    PumpIdle();
  };
  click(rb.left + 3, (rb.top + rb.bottom) / 2);
  EXPECT_EQ(Next(TVGN_CARET), nullptr) << "refused";
  Listen([](const NMHDR*) { return LRESULT(0); });
  click(rb.left + 3, (rb.top + rb.bottom) / 2);
  EXPECT_EQ(Next(TVGN_CARET), b);
  EXPECT_EQ(notices, (std::vector<UINT>{TVN_SELCHANGINGA, TVN_SELCHANGEDA}));

  // The button left of B's image and text toggles it; the hit test names each part.
  TVHITTESTINFO hit = {{rb.left - TREE_DEFAULT_INDENT / 2, (rb.top + rb.bottom) / 2}, 0, nullptr};
  EXPECT_EQ(HTREEITEM(Send(TVM_HITTEST, 0, LPARAM(&hit))), b);
  EXPECT_EQ(hit.flags, UINT(TVHT_ONITEMBUTTON));
  click(hit.pt.x, hit.pt.y);
  TVITEMA state = {};
  state.mask = TVIF_STATE;
  state.hItem = b;
  state.stateMask = TVIS_EXPANDED;
  Send(TVM_GETITEMA, 0, LPARAM(&state));
  EXPECT_EQ(state.state, UINT(TVIS_EXPANDED));
  hit.pt = {rb.left + 1, rb.bottom + 200};
  EXPECT_EQ(Send(TVM_HITTEST, 0, LPARAM(&hit)), 0);
  EXPECT_EQ(hit.flags, UINT(TVHT_NOWHERE));
  // Keys walk the shown items.
  Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(Text(Next(TVGN_CARET)), "B1");
  Send(WM_KEYDOWN, VK_HOME);
  EXPECT_EQ(Next(TVGN_CARET), a);
}

TEST_F(TreeView, ALabelEditEndsWithItsTextByEnterNoneByEscAndNotAtAllWhenRefused) {
  const HTREEITEM a = Insert("Old");
  for (const LabelEditCase& c : LABEL_EDIT_CASES) {
    edited.clear();
    Listen([&](const NMHDR* hdr) { return hdr->code == TVN_ENDLABELEDITA ? c.take : 0; });
    const HWND edit = HWND(Send(TVM_EDITLABELA, 0, LPARAM(a)));
    ASSERT_NE(edit, 0u);
    EXPECT_EQ(HWND(Send(TVM_GETEDITCONTROL)), edit);
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    SetWindowTextA(edit, LabelEditTyped(c));
    SendMessageA(edit, WM_KEYDOWN, c.key, 0);
    EXPECT_FALSE(IsWindow(edit)) << c.told;
    EXPECT_EQ(edited, (std::vector<std::string>{c.told}));
    EXPECT_EQ(Text(a), c.after);
  }
  Listen([](const NMHDR* hdr) { return LRESULT(hdr->code == TVN_BEGINLABELEDITA); });
  EXPECT_EQ(Send(TVM_EDITLABELA, 0, LPARAM(a)), 0);
  EXPECT_EQ(Send(TVM_GETEDITCONTROL), 0);
  EXPECT_EQ(notices, (std::vector<UINT>{TVN_BEGINLABELEDITA}));
}

}  // namespace

// Enter and Esc are the editor's, Ctrl+Z and Alt+W are the accelerators of the window's owner.
TEST_F(TreeView, ALabelEditTakesTheKeysButTheCtrlAndAltOnesThatAreNotItsOwn) {
  const HWND edit = HWND(Send(TVM_EDITLABELA, 0, LPARAM(Insert("Old"))));
  ASSERT_NE(edit, 0u);
  ExpectTakesItsKeys(edit);
}

TEST_F(TreeView, TheParentHearsOfExpandingOfDoubleClicksAndWhichItemARightClickHit) {
  const HTREEITEM a = Insert("A");
  Insert("A1", a);
  const HTREEITEM b = Insert("B");
  std::vector<std::pair<UINT, HTREEITEM>> expanded;
  HTREEITEM litAtRightClick = nullptr;
  LRESULT dblclkAnswer = 0;
  Listen([&](const NMHDR* hdr) {
    const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(hdr);
    if (hdr->code == TVN_ITEMEXPANDEDA) expanded.push_back({nm->action, nm->itemNew.hItem});
    if (hdr->code == NM_RCLICK) litAtRightClick = Next(TVGN_DROPHILITE);
    return hdr->code == NM_DBLCLK ? dblclkAnswer : hdr->code == NM_RCLICK ? 1 : 0;
  });
  Send(TVM_EXPAND, TVE_EXPAND, LPARAM(a));
  Send(TVM_EXPAND, TVE_EXPAND, LPARAM(a));  // no change, no notice
  Send(TVM_EXPAND, TVE_COLLAPSE, LPARAM(a));
  EXPECT_EQ(expanded, (std::vector<std::pair<UINT, HTREEITEM>>{{TVE_EXPAND, a}, {TVE_COLLAPSE, a}}));

  // A double click the parent answers keeps the item as it is; one it lets pass toggles it.
  const RECT ra = TextRect(a);
  const LPARAM onA = MAKELPARAM(ra.left + 3, (ra.top + ra.bottom) / 2);
  dblclkAnswer = 1;
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, onA);
  EXPECT_EQ(expanded.size(), 2u);
  dblclkAnswer = 0;
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, onA);
  EXPECT_EQ(expanded.back(), (std::pair<UINT, HTREEITEM>{TVE_EXPAND, a}));

  // The item under a right click is lit while the parent hears of it, and only then.
  const RECT rb = TextRect(b);
  Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(rb.left + 3, (rb.top + rb.bottom) / 2));
  EXPECT_EQ(litAtRightClick, b);
  EXPECT_EQ(Next(TVGN_DROPHILITE), nullptr);
}

namespace {

// With check boxes every item starts clear; a click on its box or the space bar on the
// selected item turns it over and tells the parent the item and its new and old boxes, and the
// state image can be set (untold) and read: 0 takes the box away.
TEST_F(TreeView, CheckBoxesTurnOverByClickAndSpace) {
  SetWindowLongA(tree, GWL_STYLE, GetWindowLongA(tree, GWL_STYLE) | TVS_CHECKBOXES);
  const HTREEITEM a = Insert("A");
  const HTREEITEM b = Insert("B");
  struct Turned {
    HTREEITEM item;
    UINT now, before;
    LPARAM data;
    bool operator==(const Turned&) const = default;
  };
  std::vector<Turned> turned;
  Listen([&](const NMHDR* hdr) {
    if (hdr->code == TVN_ITEMCHANGEDA) {
      const auto* nm = reinterpret_cast<const NMTVITEMCHANGE*>(hdr);
      turned.push_back({nm->hItem, (nm->uStateNew & TVIS_STATEIMAGEMASK) >> 12,
                        (nm->uStateOld & TVIS_STATEIMAGEMASK) >> 12, nm->lParam});
    }
    return LRESULT(0);
  });
  auto check = [&](HTREEITEM item) {
    TVITEMA state = {};
    state.mask = TVIF_STATE;
    state.hItem = item;
    state.stateMask = TVIS_STATEIMAGEMASK;
    Send(TVM_GETITEMA, 0, LPARAM(&state));
    return state.state >> 12;
  };
  EXPECT_EQ(check(a), 1u);
  TVITEMA set = {};
  set.mask = TVIF_STATE;
  set.hItem = b;
  set.state = INDEXTOSTATEIMAGEMASK(2);
  set.stateMask = TVIS_STATEIMAGEMASK;
  EXPECT_TRUE(Send(TVM_SETITEMA, 0, LPARAM(&set)));
  EXPECT_EQ(check(b), 2u);

  // The box lies left of the text; a click there turns it over without selecting the item.
  const RECT ra = TextRect(a);
  TVHITTESTINFO hit = {{ra.left - 6, (ra.top + ra.bottom) / 2}, 0, nullptr};
  EXPECT_EQ(HTREEITEM(Send(TVM_HITTEST, 0, LPARAM(&hit))), a);
  EXPECT_EQ(hit.flags, UINT(TVHT_ONITEMSTATEICON));
  POINT p = hit.pt;
  ClientToScreen(tree, &p);
  HeadlessClick(p.x, p.y);
  PumpIdle();
  EXPECT_EQ(check(a), 2u);
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
  Send(TVM_SELECTITEM, TVGN_CARET, LPARAM(b));
  Send(WM_KEYDOWN, VK_SPACE);
  EXPECT_EQ(check(b), 1u);
  EXPECT_EQ(check(a), 2u);
  EXPECT_EQ(turned, (std::vector<Turned>{{a, 2, 1, 'A'}, {b, 1, 2, 'B'}}));

  set.hItem = a;
  set.state = INDEXTOSTATEIMAGEMASK(0);
  EXPECT_TRUE(Send(TVM_SETITEMA, 0, LPARAM(&set)));
  EXPECT_EQ(HTREEITEM(Send(TVM_HITTEST, 0, LPARAM(&hit))), a);
  EXPECT_EQ(hit.flags, UINT(TVHT_ONITEMINDENT));
  Send(TVM_SELECTITEM, TVGN_CARET, LPARAM(a));
  Send(WM_KEYDOWN, VK_SPACE);
  EXPECT_EQ(check(a), 0u);
}

}  // namespace
