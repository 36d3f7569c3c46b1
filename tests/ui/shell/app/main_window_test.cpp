// The main window as the headless screen shows it after a first start.
#include "platform/backend/headless/headless.h"
#include "platform/gdi/screen.h"
#include "platform/user/queue.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/app/shell_fixture.h"

namespace {

TEST_F(ShellTest, AFirstStartShowsTheEmptyMainFrame) {
  ASSERT_TRUE(GdiSetScreen(1024, 768, 32));
  ASSERT_TRUE(Start());
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  EXPECT_EQ(CompareGolden(screen, "ui/shell", "main_empty"), "");
  Stop();
  GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
}

}  // namespace
