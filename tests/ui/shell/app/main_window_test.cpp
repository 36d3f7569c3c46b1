// The main window as the headless screen shows it after a first start, its answer to a new
// palette on an 8-bit and a true-colour screen, and its context menu.
#include "color/ui/cms_ui.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/screen.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "tools/tool_state.h"
#include "ui/shell/image_app.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/palette_kind.h"
#include "ui/shell/accessors.h"
#include "ui/shell/status_bar.h"

namespace {

// The start clears the current tool before it builds the bars: the frame looks the same
// whatever tool an earlier run in the process left current.
TEST_F(ShellTest, AFirstStartShowsTheEmptyMainFrame) {
  ASSERT_TRUE(GdiSetScreen(1024, 768, 32));
  g_currentToolId = 34502;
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

// A palette screen takes the screen palette anew: the status bar's colours and the views are
// drawn again; a true-colour screen takes nothing and nothing is drawn.
TEST_F(ShellTest, ANewPaletteIsRealisedAndTheViewsDrawnAgainOnAPaletteScreen) {
  for (int bits : {8, 32}) {
    SCOPED_TRACE(bits);
    ASSERT_TRUE(GdiSetScreen(1024, 768, bits));
    ASSERT_TRUE(Start());
    CmsUiStartup();
    ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
    Pump();
    CImageView* view = ActiveImageView();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(GetUpdateRect(view->m_hWnd, nullptr, FALSE));
    ClearSwatchBits();
    const LRESULT answer = g_app->m_pMainWnd->SendMessage(WM_QUERYNEWPALETTE, 0, 0);
    EXPECT_EQ(answer, bits == 8 ? TRUE : FALSE);
    EXPECT_EQ(GetUpdateRect(view->m_hWnd, nullptr, FALSE) != 0, bits == 8);
    EXPECT_EQ(DirtySwatchBits(), bits == 8 ? 7 : 0);
    CmsUiShutdown();
    Stop();
  }
  GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
}

// A right click on the workspace behind the documents offers the frame's menu: Esc closes it with
// nothing done, its items do what the View menu's do.
TEST_F(DocWindowTest, ARightClickOnTheWorkspaceOffersTheFramesMenu) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  auto* frame = static_cast<CMainFrame*>(g_app->m_pMainWnd);
  RECT workspace;
  ::GetWindowRect(frame->m_hWndMDIClient, &workspace);
  const POINT at = {workspace.right - 40, workspace.bottom - 40};
  ASSERT_EQ(::WindowFromPoint(at), frame->m_hWndMDIClient);
  auto choose = [&](POINT where, UINT key) {
    HeadlessClick(where.x, where.y, BB_RIGHT);
    HeadlessPress(key);
    Pump();
  };
  ASSERT_TRUE(IsStatusBarVisible());
  ASSERT_TRUE(PaletteBarShown());
  choose(at, VK_ESCAPE);
  EXPECT_TRUE(IsStatusBarVisible());
  EXPECT_TRUE(PaletteBarShown());
  choose(at, 'S');
  EXPECT_FALSE(IsStatusBarVisible());
  choose(at, 'N');
  EXPECT_FALSE(PaletteBarShown());
  choose(at, 'C');
  EXPECT_TRUE(PaletteBarShown());
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_DEFAULT);
}

}  // namespace
