// The MDI client: children made and numbered through it, activation with its messages,
// maximising, minimising, tiling and cascading, children that go, and the scroll bars that
// reach children out of the area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/user/dialog.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/menu_internal.h"
#include "platform/user/metrics.h"
#include "platform/user/scroll.h"
#include "platform/user/snapshot.h"
#include "tests/platform/user/user_fixture.h"

namespace {

std::vector<std::pair<HWND, LPARAM>> g_activations;  // child told, the one activated

LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MDIACTIVATE) g_activations.push_back({hwnd, lParam});
  return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

class MdiClient : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MdiClientRegisterClass());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = "MdiTestChild";
    UnregisterClassA(wc.lpszClassName, 0);
    RegisterClassA(&wc);
    RegisterLoggingClass("MdiTestFrame");
    frame_ = scope_.Add(CreateWindowExA(0, "MdiTestFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                        300, 0, 0, 0, nullptr));
    MakeClient(0);
    ASSERT_NE(client_, 0u);
    g_activations.clear();
  }
  // A 400 x 300 client in place of the one before, with `style` besides WS_CHILD | WS_VISIBLE.
  void MakeClient(DWORD style) {
    if (client_) DestroyWindow(client_);
    CLIENTCREATESTRUCT ccs = {0, 0xFF00};
    client_ = CreateWindowExA(0, MDICLIENT_CLASS, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 400,
                              300, frame_, (HMENU)1, 0, &ccs);
  }
  HWND Make(const char* title) {
    MDICREATESTRUCTA mcs = {"MdiTestChild", title,         0,
                            CW_USEDEFAULT,  CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT,  WS_VISIBLE,    0};
    return (HWND)SendMessageA(client_, WM_MDICREATE, 0, (LPARAM)&mcs);
  }
  HWND Active(BOOL* maximized = nullptr) {
    return (HWND)SendMessageA(client_, WM_MDIGETACTIVE, 0, (LPARAM)maximized);
  }
  RECT Rect(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(0, client_, (LPPOINT)&r, 2);
    return r;
  }

  WindowScope scope_;
  HWND frame_ = 0;
  HWND client_ = 0;
};

TEST_F(MdiClient, ChildrenAreNumberedAndTheNewestIsActive) {
  const HWND a = Make("a"), b = Make("b"), c = Make("c");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(GetDlgCtrlID(a), 0xFF00);
  EXPECT_EQ(GetDlgCtrlID(c), 0xFF02);
  EXPECT_EQ(Active(), c);
  // The one deactivated is told before the one activated.
  ASSERT_GE(g_activations.size(), 2u);
  EXPECT_EQ(g_activations[g_activations.size() - 2], std::make_pair(b, (LPARAM)c));
  EXPECT_EQ(g_activations.back(), std::make_pair(c, (LPARAM)c));

  SendMessageA(client_, WM_MDIACTIVATE, (WPARAM)a, 0);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetWindow(client_, GW_CHILD), a) << "the active child is on top";
  SendMessageA(client_, WM_MDINEXT, 0, 0);
  SendMessageA(client_, WM_MDINEXT, 0, 0);
  SendMessageA(client_, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(), a) << "forward steps go round all children";
  SendMessageA(client_, WM_MDINEXT, 0, 1);
  EXPECT_NE(Active(), a);

  // A child that goes, through the client or not, gives its number to the last one.
  SendMessageA(client_, WM_MDIDESTROY, (WPARAM)b, 0);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(GetDlgCtrlID(c), 0xFF01);
  DestroyWindow(a);
  EXPECT_EQ(GetDlgCtrlID(c), 0xFF00);
  EXPECT_EQ(Active(), c);
  DestroyWindow(c);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(MdiClient, MaximiseTileAndCascade) {
  const HWND a = Make("a"), b = Make("b");
  SendMessageA(client_, WM_MDIMAXIMIZE, (WPARAM)b, 0);
  BOOL maximized = FALSE;
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_TRUE(maximized);
  RECT client;
  GetClientRect(b, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);

  SendMessageA(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
  EXPECT_FALSE(IsZoomed(b));
  const RECT ra = Rect(a), rb = Rect(b);
  EXPECT_EQ(ra.right - ra.left, 200);
  EXPECT_EQ(rb.right - rb.left, 200);
  EXPECT_EQ(std::min(ra.left, rb.left), 0);
  EXPECT_EQ(std::max(ra.left, rb.left), 200) << "side by side";
  EXPECT_EQ(ra.bottom - ra.top, 300);

  SendMessageA(client_, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  EXPECT_EQ(std::max(Rect(a).top, Rect(b).top), 150) << "one above the other";

  SendMessageA(client_, WM_MDICASCADE, 0, 0);
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  EXPECT_EQ(Rect(Active()).left, step) << "the active child ends on top, one step in";
  EXPECT_EQ(GetWindow(client_, GW_CHILD), Active());
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

TEST_F(MdiClient, MinimisedChildrenLineUpAtTheBottomAndPassTheActivationOn) {
  const HWND a = Make("a"), b = Make("b"), c = Make("c");
  SendMessageA(c, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(c));
  EXPECT_EQ(Active(), b) << "the next child that is not minimised";
  SendMessageA(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(Text(Rect(c)), "0,276,160,300");
  EXPECT_EQ(Text(Rect(b)), "160,276,320,300") << "beside the first, not over it";

  SendMessageA(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
  EXPECT_EQ(Text(Rect(a)), "0,0,400,276") << "tiling leaves the minimised children's row free";
  SendMessageA(client_, WM_MDICASCADE, 0, 0);
  EXPECT_LE(Rect(a).bottom, 276);

  SendMessageA(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(Active(), a) << "with none left open the minimised child stays active";
  EXPECT_EQ(Text(Rect(a)), "0,252,160,276") << "a full row starts the next one above";

  // A double click on a minimised child's caption restores it, to where it was.
  SendMessageA(client_, WM_MDIACTIVATE, (WPARAM)b, 0);
  SendMessageA(b, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_FALSE(IsIconic(b));
  EXPECT_FALSE(IsZoomed(b));
}

// A minimised child chosen from the window list comes back as it becomes active: restored, or
// maximised in the place of a maximised child.
TEST_F(MdiClient, AMinimisedChildChosenFromTheWindowListIsRestored) {
  const HWND a = Make("a"), b = Make("b"), c = Make("c");
  for (const bool maximised : {false, true}) {
    if (maximised) SendMessageA(client_, WM_MDIMAXIMIZE, (WPARAM)a, 0);
    SendMessageA(c, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(IsIconic(c));
    ASSERT_NE(Active(), c);
    DefFrameProcA(frame_, client_, WM_COMMAND, GetDlgCtrlID(c), 0);
    EXPECT_EQ(Active(), c) << maximised;
    EXPECT_FALSE(IsIconic(c)) << maximised;
    EXPECT_EQ(IsZoomed(c) != 0, maximised);
  }
  EXPECT_FALSE(IsIconic(b));
}

TEST_F(MdiClient, ScrollBarsReachTheChildrenOutOfTheArea) {
  auto bars = [this] { return (DWORD)GetWindowLongA(client_, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
  // A client made without scroll bars never shows them.
  MoveWindow(Make("plain"), 300, 200, 200, 150, TRUE);
  EXPECT_EQ(bars(), 0u);

  MakeClient(WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN);
  EXPECT_EQ(bars(), 0u) << "none while no child reaches out";
  const HWND a = Make("a");
  MoveWindow(a, 250, 0, 200, 100, TRUE);
  EXPECT_EQ(bars(), (DWORD)WS_HSCROLL);
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(client_, SB_HORZ, &info);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 449);
  EXPECT_EQ(info.nPage, 400u);
  EXPECT_EQ(info.nPos, 0) << "the area starts at the bar's position";

  SendMessageA(client_, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(Rect(a).left, 250 - GetSystemMetrics(SM_CXHSCROLL)) << "scrolling moves the children";
  SendMessageA(client_, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(Rect(a).right, 400);
  EXPECT_EQ(bars(), 0u) << "the bar goes once every child is in the area";

  MoveWindow(a, -50, 250, 200, 100, TRUE);
  EXPECT_EQ(bars(), (DWORD)(WS_HSCROLL | WS_VSCROLL));
  SendMessageA(client_, WM_HSCROLL, SB_LEFT, 0);
  EXPECT_EQ(Rect(a).left, 0);
  EXPECT_EQ(bars(), (DWORD)WS_VSCROLL);
  SendMessageA(client_, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(Rect(a).bottom, 300) << "no further than the last child's edge";

  // A maximised child fills the whole area, without bars.
  MoveWindow(a, 0, 250, 200, 100, TRUE);
  SendMessageA(client_, WM_MDIMAXIMIZE, (WPARAM)a, 0);
  EXPECT_EQ(bars(), 0u);
  RECT client;
  GetClientRect(a, &client);
  EXPECT_EQ(Text(client), "0,0,400,300");
  SendMessageA(client_, WM_MDIRESTORE, (WPARAM)a, 0);
  EXPECT_EQ(bars(), (DWORD)WS_VSCROLL);

  // An area made narrower than a child shows the bar that reaches it.
  MoveWindow(client_, 0, 0, 150, 300, TRUE);
  EXPECT_EQ(bars(), (DWORD)(WS_HSCROLL | WS_VSCROLL));
  // The bars are drawn over the part of the child beyond the area: the down arrow's face.
  PumpIdle();
  Surface picture;
  ASSERT_TRUE(WindowSnapshot(client_, false, &picture));
  EXPECT_EQ(SurfaceRow(picture, 271)[138] & 0xFFFFFF, 0xC0C0C0u);
}

// The texts of `popup`'s items, "*" before a checked one.
std::vector<std::string> Items(HMENU popup) {
  std::vector<std::string> out;
  for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i) {
    char text[64] = "";
    GetMenuStringA(popup, (UINT)i, text, sizeof text, MF_BYPOSITION);
    const UINT state = GetMenuState(popup, (UINT)i, MF_BYPOSITION);
    out.push_back(state & MF_SEPARATOR ? "-" : std::string(state & MF_CHECKED ? "*" : "") + text);
  }
  return out;
}

TEST_F(MdiClient, TheWindowMenuListsTheChildrenOfWhicheverMenuIsSet) {
  const HMENU first = CreateMenu(), firstWindow = CreatePopupMenu();
  AppendMenuA(firstWindow, MF_STRING, 10, "&Tile");
  AppendMenuA(first, MF_POPUP, (UINT_PTR)firstWindow, "&Window");
  const HMENU second = CreateMenu(), secondWindow = CreatePopupMenu();
  AppendMenuA(second, MF_POPUP, (UINT_PTR)secondWindow, "&Window");
  SetMenu(frame_, first);
  EXPECT_EQ((HMENU)SendMessageA(client_, WM_MDISETMENU, 0, (LPARAM)firstWindow), first);

  std::vector<HWND> children;
  for (const char* title : {"a", "b", "R&D", "d", "e", "f", "g", "h", "i", "j"})
    children.push_back(Make(title));
  SendMessageA(client_, WM_MDIACTIVATE, (WPARAM)children[1], 0);
  const std::vector<std::string> listed = {"&1 a", "*&2 b", "&3 R&&D", "&4 d", "&5 e",
                                           "&6 f", "&7 g",  "&8 h", "&9 i", "10 j"};
  std::vector<std::string> expected = {"&Tile", "-"};
  expected.insert(expected.end(), listed.begin(), listed.end());
  EXPECT_EQ(Items(firstWindow), expected)
      << "after a separator, the active child checked, a title's ampersand shown as one";
  EXPECT_EQ(GetMenuItemID(firstWindow, 2), 0xFF00u);

  // Another menu takes the list; the old one is as it was, and comes back as the answer.
  EXPECT_EQ((HMENU)SendMessageA(client_, WM_MDISETMENU, (WPARAM)second, (LPARAM)secondWindow),
            first);
  EXPECT_EQ(GetMenu(frame_), second);
  EXPECT_EQ(Items(firstWindow), (std::vector<std::string>{"&Tile"}));
  EXPECT_EQ(Items(secondWindow), listed) << "an empty window menu gets no separator";
  for (HWND child : children) SendMessageA(client_, WM_MDIDESTROY, (WPARAM)child, 0);
  EXPECT_TRUE(Items(secondWindow).empty());
  SetMenu(frame_, 0);
  DestroyMenu(first);
  DestroyMenu(second);
}

// A maximised child puts its system menu first in the frame's bar, as its small icon, which
// Alt+- names; the menu is an MDI child's, with Ctrl+F4 and Next, and Next reaches the child.
TEST_F(MdiClient, AMaximisedChildsSystemMenuStandsFirstInTheBarAsItsIcon) {
  const HMENU bar = CreateMenu(), window = CreatePopupMenu();
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)window, "&Window");
  SetMenu(frame_, bar);
  SendMessageA(client_, WM_MDISETMENU, 0, (LPARAM)window);
  const HWND a = Make("a"), b = Make("b");
  SendMessageA(client_, WM_MDIMAXIMIZE, (WPARAM)b, 0);
  ASSERT_EQ(GetMenuItemCount(bar), 5) << "the system menu, Window, and three buttons";
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & (MF_POPUP | MF_BITMAP), UINT(MF_POPUP | MF_BITMAP));
  EXPECT_EQ(GetMenuStringA(bar, 0, nullptr, 0, MF_BYPOSITION), 0) << "no text, its picture";
  const HMENU system = GetSubMenu(bar, 0);
  EXPECT_EQ(Items(system), (std::vector<std::string>{"&Restore", "&Move", "&Size", "Mi&nimize",
                                                     "Ma&ximize", "-", "&Close\tCtrl+F4", "-",
                                                     "Nex&t\tCtrl+F6"}));
  std::vector<MenuItem> items;
  ASSERT_TRUE(MenuCopyItems(bar, &items));
  EXPECT_EQ(items[0].bitmap, HBMMENU_SYSTEM);
  EXPECT_EQ(HWND(items[0].data), b) << "the picture is the child's";
  EXPECT_EQ(MenuMnemonicItem(items, '-', -1), 0);
  // The frame passes the copy's commands to the child: Next activates the other one.
  DefFrameProcA(frame_, client_, WM_COMMAND, SC_NEXTWINDOW, 0);
  EXPECT_EQ(Active(), a);
  SetMenu(frame_, 0);
  DestroyMenu(bar);
}

// Alt+minus opens the active child's system menu, which sends the child its commands; with a
// frame that passes system commands to DefFrameProc, as the program's frame does.
HWND g_keysClient = 0;
LRESULT KeysFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(hwnd, g_keysClient, message, wParam, lParam);
}

TEST_F(MdiClient, AltMinusOpensTheActiveChildsSystemMenu) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = KeysFrameProc;
  wc.lpszClassName = "MdiKeysFrame";
  UnregisterClassA(wc.lpszClassName, 0);
  RegisterClassA(&wc);
  frame_ = scope_.Add(CreateWindowExA(0, "MdiKeysFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                      300, 0, 0, 0, nullptr));
  MakeClient(0);
  g_keysClient = client_;
  Make("a");
  const HWND b = Make("b");
  SetFocus(b);
  HeadlessKey(VK_MENU, true);
  HeadlessPress(VK_OEM_MINUS);
  HeadlessKey(VK_MENU, false);
  HeadlessPress('N');  // Minimize
  PumpIdle();
  EXPECT_TRUE(IsIconic(b));
  g_keysClient = 0;
}

}  // namespace
