// Golden images of menus in the classic scheme: a frame's menu bar, the bar with a pop-up open
// on it (check mark, shortcut column, separator, a grey item, the sub-menu arrow, the
// selection), and the bar of a frame whose document window is maximised (its system menu and
// its minimise, restore and close buttons), with a minimised window (restore, maximise, close)
// before it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/user/mdi.h"
#include "platform/user/cursor.h"
#include "platform/user/menu.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/menu_fixture.h"

namespace {

constexpr char FOLDER[] = "platform/user/menus";

HMENU MakeBar() {
  const HMENU bar = CreateMenu();
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 101, "&New\tCtrl+N");
  const HMENU edit = CreatePopupMenu();
  AppendMenuA(edit, MF_STRING | MF_CHECKED, 201, "&Undo\tCtrl+Z");
  AppendMenuA(edit, MF_STRING, 202, "Cu&t\tShift+Del");
  AppendMenuA(edit, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(edit, MF_STRING, 203, "&Copy");
  const HMENU more = CreatePopupMenu();
  AppendMenuA(more, MF_STRING, 211, "&First");
  AppendMenuA(edit, MF_POPUP, (UINT_PTR)more, "&More");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "&File");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)edit, "&Edit");
  AppendMenuA(bar, MF_STRING | MF_GRAYED, 301, "&View");
  AppendMenuA(bar, MF_STRING | MF_HELP, 302, "&Help");
  return bar;
}

class MenuGolden : public MenuFrameTest {
 protected:
  void SetUp() override {
    MenuFrameTest::SetUp();
    Frame(MakeBar(), {0, 0, 260, 140}, "Menus");
  }
};

TEST_F(MenuGolden, MenuBar) { EXPECT_EQ(CompareWindowGolden(frame, FOLDER, "menu_bar"), ""); }

TEST_F(MenuGolden, OpenPopup) {
  // Copy is disabled as its pop-up opens; once the loop waits, the screen is taken.
  Surface screen;
  log.handler = [&screen](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message == WM_INITMENUPOPUP) EnableMenuItem((HMENU)wParam, 203, MF_BYCOMMAND | MF_GRAYED);
    if (message == WM_ENTERIDLE && screen.width == 0) {
      HeadlessScreenshot(&screen);
      EndMenu();
    }
    return false;
  };
  HeadlessPress(VK_MENU);
  HeadlessPress(VK_RIGHT);
  HeadlessPress(VK_DOWN);
  HeadlessPress(VK_DOWN);
  PumpIdle();
  ASSERT_GT(screen.width, 0);
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, {0, 0, 260, 140}), FOLDER, "open_popup"), "");
}

LRESULT MdiChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

// An MDI client filling the frame, whose children are of a class with `icon` (0: none).
HWND MakeClient(HWND frame, HICON icon) {
  if (!MdiClientRegisterClass()) return 0;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MdiChildProc;
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.hIcon = icon;
  wc.lpszClassName = "MenuGoldenChild";
  UnregisterClassA(wc.lpszClassName, 0);
  RegisterClassA(&wc);
  RECT area;
  GetClientRect(frame, &area);
  CLIENTCREATESTRUCT ccs = {0, 0xFF00};
  return CreateWindowExA(0, MDICLIENT_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, area.right,
                         area.bottom, frame, (HMENU)1, 0, &ccs);
}

HWND MakeChild(HWND client, const char* title) {
  MDICREATESTRUCTA mcs = {"MenuGoldenChild", title, 0, 10, 10, 200, 60, WS_VISIBLE, 0};
  return (HWND)SendMessageA(client, WM_MDICREATE, 0, (LPARAM)&mcs);
}

// Without an icon of its own the system menu shows as a small window.
TEST_F(MenuGolden, MaximisedAndMinimisedDocumentWindows) {
  const HWND client = MakeClient(frame, 0);
  ASSERT_NE(client, 0u);
  auto make = [client](const char* title) { return MakeChild(client, title); };
  const HWND minimised = make("Minimised"), maximised = make("Maximised");
  SendMessageA(minimised, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  PumpIdle();
  EXPECT_EQ(CompareWindowGolden(frame, FOLDER, "mdi_minimised"), "");
  SendMessageA(client, WM_MDIMAXIMIZE, (WPARAM)maximised, 0);
  PumpIdle();
  EXPECT_EQ(CompareWindowGolden(frame, FOLDER, "mdi_maximised"), "");
  DestroyWindow(client);
}

TEST_F(MenuGolden, AMaximisedDocumentWindowsIcon) {
  const HWND client = MakeClient(frame, LoadIconA(0, IDI_APPLICATION));
  ASSERT_NE(client, 0u);
  SendMessageA(client, WM_MDIMAXIMIZE, (WPARAM)MakeChild(client, "Maximised"), 0);
  PumpIdle();
  EXPECT_EQ(CompareWindowGolden(frame, FOLDER, "mdi_maximised_icon"), "");
  DestroyWindow(client);
}

}  // namespace
