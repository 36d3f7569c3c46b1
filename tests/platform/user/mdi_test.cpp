// The MDI client: children made and numbered through it, activation with its messages,
// maximising, tiling and cascading, and children that go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/dialog.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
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
    CLIENTCREATESTRUCT ccs = {0, 0xFF00};
    client_ = CreateWindowExA(0, MDICLIENT_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame_,
                              (HMENU)1, 0, &ccs);
    ASSERT_NE(client_, 0u);
    g_activations.clear();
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
  for (const char* title : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
    children.push_back(Make(title));
  SendMessageA(client_, WM_MDIACTIVATE, (WPARAM)children[1], 0);
  const std::vector<std::string> listed = {"&1 a", "*&2 b", "&3 c", "&4 d", "&5 e",
                                           "&6 f", "&7 g",  "&8 h", "&9 i", "10 j"};
  std::vector<std::string> expected = {"&Tile", "-"};
  expected.insert(expected.end(), listed.begin(), listed.end());
  EXPECT_EQ(Items(firstWindow), expected) << "after a separator, the active child checked";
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

}  // namespace
