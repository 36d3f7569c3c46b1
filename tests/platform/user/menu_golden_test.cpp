// Golden images of menus in the classic scheme: a frame's menu bar, and the bar with a pop-up
// open on it (check mark, shortcut column, separator, a grey item, the sub-menu arrow, the
// selection).
#include <gtest/gtest.h>

#include <functional>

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

}  // namespace
