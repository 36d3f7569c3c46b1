// The current tool's side of the drawing view's input: presses, moves and releases turned into
// the tool's operations with the mouse capture, double clicks, the right button, keys turned
// into action codes and into pointer nudges while dragging, the view's own shortcuts, input
// while a background job runs, scrolling the view while a drag reaches its edge, and the tool's
// read-out of the point under the pointer in the status bar's text pane.
#include <atomic>

#include "document/commands/background_job.h"
#include "document/commands/command.h"
#include "document/docclass/image_document.h"
#include "document/tool_ids.h"
#include "foundation/ui/wait_cursor.h"
#include "platform/backend/keys.h"
#include "platform/user/cursor.h"
#include "platform/user/scroll.h"
#include "tests/document/docclass/rect_paint_command.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/hand_tool.h"
#include "tools/tool_shell.h"
#include "ui/shell/accessors.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_items.h"
#include "ui/shell/status_readouts.h"

namespace {

using Log = std::vector<std::string>;

const ColorRec kGrey = ClrPlain(CLR_RGB, 128, 128, 128, 0);

TEST_F(ToolRoad, PressMovesAndReleaseReachTheToolInOrder) {
  Open(96, 64, kGrey, 4, 1);
  CNotingTool* tool = InstallNotingTool();
  MoveTo(40, 30);
  tool->log.clear();
  Button(BB_LEFT, true);
  EXPECT_EQ(tool->log, (Log{"track", "feedback 1", "action 1", "start"}));
  EXPECT_TRUE(Captured());
  tool->log.clear();
  MoveTo(48, 36);
  EXPECT_EQ(tool->log, (Log{"track", "action 3", "move", "feedback 3"}));
  EXPECT_EQ(tool->GetCurrentImagePoint().x - tool->GetStartImagePoint().x, 2) << "at 400 %";
  tool->log.clear();
  Button(BB_LEFT, false);
  EXPECT_EQ(tool->log, (Log{"action 2", "end"}));
  EXPECT_FALSE(Captured());
  // Without the capture a move is a hover, shown in the status bar.
  tool->log.clear();
  MoveTo(50, 36);
  EXPECT_EQ(tool->log, (Log{"feedback 3"}));
}

TEST_F(ToolRoad, PressesThatTheToolDoesNotTake) {
  Open(96, 64, kGrey, 4, 1);
  CNotingTool* tool = InstallNotingTool();
  // A press outside the client area (as a captured press of another view sees it) keeps no
  // capture and shows the default prompt.
  ::SendMessageA(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-20, -20));
  EXPECT_FALSE(Captured());
  const char* prompt = GetStatusText();
  EXPECT_TRUE(prompt == nullptr || *prompt == 0);
  ::SendMessageA(view_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(-20, -20));
  // A tool stepping through image points takes no double click.
  MoveTo(30, 30);
  tool->codes.clear();
  Button(BB_LEFT, true);
  Button(BB_LEFT, false);
  Button(BB_LEFT, true);
  Button(BB_LEFT, false);
  EXPECT_EQ(tool->codes, (std::vector<int>{1, 2})) << "the second press came as a double click";
  // The right button, for a tool that does not take it: nothing. (Each part away from the
  // last presses, which would make a double click.)
  MoveTo(60, 40);
  tool->log.clear();
  Button(BB_RIGHT, true);
  Button(BB_RIGHT, false);
  EXPECT_TRUE(tool->log.empty());
  EXPECT_FALSE(Captured());
  // For one that does, a left press during the right-button press is left alone.
  tool->m_rightButton = 1;
  MoveTo(80, 20);
  tool->codes.clear();
  Button(BB_RIGHT, true);
  Button(BB_LEFT, true);
  Button(BB_LEFT, false);
  Button(BB_RIGHT, false);
  EXPECT_EQ(tool->codes, (std::vector<int>{1, 2}));
  // A Shift key-up clears Shift from the modifiers even when the view never saw it go down.
  tool->m_modifiers |= TOOL_MOD_SHIFT;
  HeadlessKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(tool->m_modifiers & TOOL_MOD_SHIFT, 0);
  EXPECT_EQ(tool->codes.back(), TOOL_SHIFT_UP);
}

TEST_F(ToolRoad, KeysBecomeActionCodes) {
  Open(96, 64, kGrey);
  CNotingTool* tool = InstallNotingTool();
  tool->handles = 1;  // the view's own keys stay out of it
  struct KeyCase {
    UINT vk;
    int down;
    int up;
  };
  const KeyCase cases[] = {
      {VK_BACK, 31, 27},   {VK_TAB, 12, 27},    {VK_RETURN, 16, 27},  {VK_SHIFT, 23, 24},
      {VK_CONTROL, 29, 30}, {VK_ESCAPE, 15, 27}, {VK_PRIOR, 26, 27},   {VK_NEXT, 25, 27},
      {VK_END, 9, 27},     {VK_HOME, 8, 27},    {VK_LEFT, 6, 27},     {VK_UP, 10, 27},
      {VK_RIGHT, 7, 27},   {VK_DOWN, 11, 27},   {VK_DELETE, 5, 27},   {'S', 22, 27},
      {VK_ADD, 13, 27},    {VK_SUBTRACT, 14, 27},
  };
  for (const KeyCase& c : cases) {
    tool->codes.clear();
    Key(c.vk, true);
    Key(c.vk, false);
    EXPECT_EQ(tool->codes, (std::vector<int>{c.down, c.up})) << "key " << c.vk;
  }
  tool->codes.clear();
  Key('Q', true);
  EXPECT_TRUE(tool->codes.empty()) << "a key without a code";
  Key('Q', false);
}

TEST_F(ToolRoad, ArrowsNudgeThePointerWhileTheLeftButtonIsDown) {
  Open(96, 64, kGrey, 4, 1);
  CNotingTool* tool = InstallNotingTool();
  app_->m_preferences->m_option2639 = 3;
  MoveTo(40, 30);
  Button(BB_LEFT, true);
  tool->codes.clear();
  const POINT before = HeadlessPointer();
  Key(VK_RIGHT, true);
  ASSERT_FALSE(tool->codes.empty());
  for (int code : tool->codes) EXPECT_EQ(code, TOOL_MOVED) << "a captured move, not code 7";
  EXPECT_EQ(tool->GetCurrentDevicePoint().x, 43);
  EXPECT_EQ(HeadlessPointer().x, before.x + 3);
  Key(VK_RIGHT, false);
  Button(BB_LEFT, false);
  tool->codes.clear();
  Key(VK_RIGHT, true);
  EXPECT_EQ(tool->codes, (std::vector<int>{TOOL_KEY_RIGHT}));
  Key(VK_RIGHT, false);
}

// The view's shortcuts select tools through the frame, with the stand-in tools in place.
TEST_F(ToolRoad, ShortcutsOfTheView) {
  Open(96, 64, kGrey);
  app_->SelectTool(34516);
  struct ShortcutCase {
    UINT vk;
    int whileDown;  // the current tool while the key is down
    int afterUp;
  };
  const ShortcutCase cases[] = {
      {'E', 34514, 34516}, {'H', 34513, 34516}, {'Z', 34511, 34516},
      {VK_F5, 34526, 34526}, {VK_F6, 34521, 34521}, {VK_F7, 34522, 34522},
  };
  for (const ShortcutCase& c : cases) {
    Key(c.vk, true);
    EXPECT_EQ(g_currentToolId, c.whileDown) << c.vk;
    Key(c.vk, false);
    EXPECT_EQ(g_currentToolId, c.afterUp) << c.vk;
    app_->SelectTool(34516);
  }
  // L returns from a momentary tool too.
  Key('E', true);
  HeadlessKey('L', false);
  Pump();
  EXPECT_EQ(g_currentToolId, 34516);
  HeadlessKey('E', false);
  Pump();
  // A momentary tool chosen from the menu by its mnemonic stays when the key is let go here.
  SendFrameCommand(34511);
  HeadlessKey('Z', false);
  Pump();
  EXPECT_EQ(g_currentToolId, 34511);
  app_->SelectTool(34516);
  // Space toggles with the pick tool; Delete goes to the frame.
  Key(VK_SPACE, true);
  Key(VK_SPACE, false);
  EXPECT_EQ(g_currentToolId, 34501);
  Key(VK_SPACE, true);
  Key(VK_SPACE, false);
  EXPECT_EQ(g_currentToolId, 34516);
  {
    FrameCommandNotes notes(app_->m_pMainWnd->m_hWnd);
    Key(VK_DELETE, true);
    Key(VK_DELETE, false);
    // From the shortcut of the menu's Delete or from the view itself.
    ASSERT_EQ(notes.commands.size(), 1u);
    EXPECT_EQ(LOWORD(notes.commands[0]), 33057);
  }
  // Nothing on an auto-repeat, with Ctrl or while the view holds the mouse.
  ::SendMessageA(view_->m_hWnd, WM_KEYDOWN, 'E', 1 | (1 << 30));
  EXPECT_EQ(g_currentToolId, 34516);
  Key(VK_CONTROL, true);
  Key('Z', true);
  Key('Z', false);
  Key('E', true);
  Key('E', false);
  Key(VK_CONTROL, false);
  EXPECT_EQ(g_currentToolId, 34516) << "Ctrl+Z and Ctrl+E select nothing";
  ::SetCapture(view_->m_hWnd);
  Key('H', true);
  Key('H', false);
  ::ReleaseCapture();
  EXPECT_EQ(g_currentToolId, 34516);
  // The text tool takes the first keys for its text; F8 selects it once.
  Key(VK_F8, true);
  Key(VK_F8, false);
  EXPECT_EQ(g_currentToolId, 34524);
  FrameCommandNotes notes(app_->m_pMainWnd->m_hWnd);
  for (UINT vk : {(UINT)VK_SPACE, (UINT)VK_DELETE, (UINT)'E', (UINT)'H', (UINT)'Z'}) {
    Key(vk, true);
    Key(vk, false);
    EXPECT_EQ(g_currentToolId, 34524) << vk;
  }
  EXPECT_TRUE(notes.commands.empty());
}

// A job that reports until it is asked to stop, noting that it was.
class CSpinCommand : public CDocCommand {
 public:
  using CDocCommand::CDocCommand;
  int Do() override {
    CBackgroundJob* job = ProgressFindThread(document->jobBlock);
    while (ProgressReport(job, 1, 0)) Sleep(1);
    stopped = 1;
    return 1;
  }
  static inline std::atomic<int> stopped{0};
};

TEST_F(ToolRoad, ABusyDocumentKeepsInputFromTheToolAndEscCancelsItsJob) {
  Open(96, 64, kGrey, 4, 1);
  CNotingTool* tool = InstallNotingTool();
  CImageDocument* doc = view_->GetImageDocument();
  CSpinCommand::stopped = 0;
  auto* command = new CSpinCommand(doc);
  ASSERT_EQ(command->Run(RUN_BACKGROUND), 1);
  ASSERT_TRUE(doc->IsBusy());
  tool->log.clear();
  MoveTo(40, 30);
  // The system's wait cursor, or a frame of the animated one once the job's progress shows.
  const UINT cursor = HeadlessCursorId();
  EXPECT_TRUE(cursor == 32514u || (cursor == 0 && WaitCursorDepth() > 0)) << cursor;
  Button(BB_LEFT, true);
  Button(BB_LEFT, false);
  Key('S', true);
  Key('S', false);
  EXPECT_TRUE(tool->log.empty());
  EXPECT_FALSE(Captured());
  HeadlessKey(VK_ESCAPE, true);
  HeadlessKey(VK_ESCAPE, false);
  MSG msg;
  while (doc->IsBusy() && GetMessageA(&msg, 0, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(CSpinCommand::stopped, 1) << "the job ended because it was cancelled";
}

TEST_F(ToolRoad, ADragAtTheEdgeScrollsTheViewUntilTheRelease) {
  Open(400, 300, kGrey, 8, 1);
  ASSERT_TRUE(view_->m_hScrollShown);
  CNotingTool* tool = InstallNotingTool();
  HeadlessClockStart(1000);
  const RECT client = Client();
  const int y = client.bottom / 2;
  MoveTo(client.right / 2, y);
  Button(BB_LEFT, true);
  const int start = view_->GetBarPos(SB_HORZ);
  // Two pixels from the right edge: the overshoot beyond the 5-pixel margin is 4.
  MoveTo(client.right - 2, y);
  EXPECT_EQ(view_->GetBarPos(SB_HORZ), start + 4);
  // Beyond the edge the pointer rests: each 50 ms the same step again.
  MoveTo(client.right + 10, y);
  const int step = client.right + 10 - (client.right - 1 - 5);
  const int beyond = view_->GetBarPos(SB_HORZ);
  EXPECT_EQ(beyond, start + 4 + step);
  HeadlessClockAdvance(50);
  Pump();
  EXPECT_EQ(view_->GetBarPos(SB_HORZ), beyond + step);
  HeadlessClockAdvance(50);
  Pump();
  EXPECT_EQ(view_->GetBarPos(SB_HORZ), beyond + 2 * step);
  EXPECT_TRUE(tool->m_scrolled);
  Button(BB_LEFT, false);
  const int released = view_->GetBarPos(SB_HORZ);
  HeadlessClockAdvance(200);
  Pump();
  EXPECT_EQ(view_->GetBarPos(SB_HORZ), released) << "the release stops the repeat";
  HeadlessClockStop();
}

}  // namespace

namespace {

// The paint tools' points are 1/256 image pixels through a context that follows the view's
// scale and origins, also after a zoom.
TEST_F(ToolRoad, APaintToolWorksInSubPixelsThatFollowTheZoom) {
  Open(96, 64, kGrey, 2, 1);
  auto* tool = InstallTool(new CPaintToolBase);
  int32_t dx, dy, ix, iy;
  CtxGetScale(tool->m_paintCtx, &dx, &dy, &ix, &iy);
  EXPECT_EQ(dx, 2);
  EXPECT_EQ(ix, 256);
  EXPECT_EQ(iy, -256);
  POINT origin;
  CtxGetImageOrigin(&origin, tool->m_paintCtx);
  EXPECT_EQ(origin.y, 64 * 256) << "the image's top edge";
  // A press: the start point is the pixel grid's, in sub-pixels a whole pixel's multiple.
  MoveTo(41, 31);
  Button(BB_LEFT, true);
  const POINT start = tool->GetStartImagePoint(), pixel = PixelUnder(41, 31);
  EXPECT_EQ(CPaintToolBase::RectFromSubPixel({start.x, start.y, start.x, start.y}).x0, pixel.x);
  EXPECT_EQ(CPaintToolBase::RectFromSubPixel({start.x, start.y, start.x, start.y}).top, pixel.y);
  Button(BB_LEFT, false);
  SetZoom(view_, 4, 1, nullptr);
  CtxGetScale(tool->m_paintCtx, &dx, &dy, &ix, &iy);
  EXPECT_EQ(dx, 4) << "the zoom refreshes the tool";
  EXPECT_EQ(CPaintToolBase::RectFromSubPixel({-1, 767, 256, -257}).x0, -1);
  EXPECT_EQ(CPaintToolBase::RectFromSubPixel({-1, 767, 256, -257}).top, 2);
  EXPECT_EQ(CPaintToolBase::RectFromSubPixel({-1, 767, 256, -257}).x1, 1);
  EXPECT_EQ(CPaintToolBase::RectFromSubPixel({-1, 767, 256, -257}).bottom, -2);
}

// Over the view the tool reads out the image point under the pointer (at 2 : 1, not the view's
// point), and the status bar's text pane shows it at once, following the pointer.
TEST_F(ToolRoad, TheToolsReadOutOfThePointShowsInTheStatusBarsTextPane) {
  Open(96, 64, kGrey, 2, 1);
  InstallNotingTool();
  CWideButtonItem* pane = nullptr;
  static_cast<CMainFrame*>(app_->m_pMainWnd)->m_statusBar.ForEachItem([&](int, CBarItem* item) {
    if (item->commandId == ID_PANE_STATUS_TEXT) pane = static_cast<CWideButtonItem*>(item);
  });
  ASSERT_NE(pane, nullptr);
  for (POINT at : {POINT{60, 40}, POINT{80, 50}}) {
    MoveTo(at.x, at.y);
    char expected[64] = "";
    StatusFormatPoint(expected, sizeof expected, PixelUnder(at.x, at.y), 0);
    CString shown;
    pane->GetText(shown);
    EXPECT_EQ(std::string(shown), expected);
  }
}

// A repaint of the view takes a stale read-out from the status text, and the tool's prompt for
// the point under the pointer stays or comes back, as after a move.
TEST_F(ToolRoad, TheToolsPromptOutlastsARepaintOfTheView) {
  Open(96, 64, kGrey, 4, 1);
  app_->SelectTool(TOOL_HAND);
  Pump();
  MoveTo(50, 36);
  const std::string prompt = GetStatusText();
  ASSERT_NE(prompt, "");
  for (const char* before : {"", "40, 40 - 180, 180"}) {
    if (before[0]) SetStatusText(before);
    view_->Invalidate(FALSE);
    view_->UpdateWindow();
    EXPECT_EQ(std::string(GetStatusText()), prompt) << before;
  }
}

// The hand tool with its pop-up, noting the points its context menu is asked for.
class CMenuNotingTool : public CHandTool {
 public:
  int OnContextMenu(HWND window, LPARAM point) override {
    points.push_back({GET_X_LPARAM(point), GET_Y_LPARAM(point)});
    return CHandTool::OnContextMenu(window, point);
  }
  std::vector<POINT> points;
};

// The menu key and Shift+F10 ask for the context menu with no point: the tool's pop-up opens
// over the middle of the view, and its items work as from a right click.
TEST_F(ToolRoad, TheKeyboardsContextMenuOpensTheToolsPopupOverTheView) {
  Open(96, 64, kGrey, 4, 1);
  auto* tool = InstallTool(new CMenuNotingTool);
  MoveTo(10, 10);
  RECT r;
  view_->GetWindowRect(&r);
  const POINT middle = {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
  CImageDocument* doc = view_->GetImageDocument();
  for (bool shiftF10 : {false, true}) {
    auto* fill = new CRectPaintCommand(doc, {10, 50, 40, 10}, ClrPlain(CLR_RGB, 40, 30, 220, 0));
    ASSERT_EQ(fill->Run(RUN_COMMIT), 1);
    tool->points.clear();
    FrameCommandNotes notes(ToolShell().activeFrame());
    if (shiftF10) {
      HeadlessKey(VK_SHIFT, true);
      HeadlessKey(VK_F10, true);
      HeadlessKey(VK_SHIFT, false);
      HeadlessKey(VK_F10, false);
    } else {
      HeadlessPress(VK_APPS);
    }
    // The first item, Undo.
    HeadlessPress(VK_DOWN);
    HeadlessPress(VK_RETURN);
    Pump();
    ASSERT_EQ(tool->points.size(), 1u) << shiftF10;
    EXPECT_EQ(tool->points[0].x, middle.x) << shiftF10;
    EXPECT_EQ(tool->points[0].y, middle.y) << shiftF10;
    EXPECT_EQ(notes.commands, (std::vector<WPARAM>{33050})) << shiftF10;
    EXPECT_EQ(doc->GetUndoTop(), nullptr) << shiftF10;
  }
}

}  // namespace
