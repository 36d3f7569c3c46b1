// The main frame's bars on the headless screen: the status bar's progress protocol, its prompts
// and status text, the zoom box, the palette bar's swatches and clicks, and goldens of each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "foundation/report.h"
#include "foundation/units.h"
#include "document/doc_record.h"
#include "document/edit_modes.h"
#include "document/image_like.h"
#include "framework/wnd/fw_ids.h"
#include "framework/thread/thread.h"
#include "platform/comctl/progress.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/snapshot.h"
#include "raster/fill.h"
#include "raster/palettes/palette.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/status_strip.h"
#include "tools/settings/fill_settings.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/frame/pane_bar.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/palette_kind.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/zoom_box.h"

namespace {

class BarsTest : public DocWindowTest {
 protected:
  CMainFrame* Frame() { return static_cast<CMainFrame*>(g_app->m_pMainWnd); }
  CAppStatusBar& Bar() { return Frame()->m_statusBar; }
  CZoomBox* ZoomBox() { return Bar().m_zoomBox; }
  // A left click on the palette bar's swatch n (false when it is not shown), then a pump.
  bool ClickCell(int n) {
    CAppPaletteBar& bar = Frame()->m_paletteBar;
    RECT cell;
    if (!bar.GetCellRect(n, &cell)) return false;
    POINT at = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    bar.ClientToScreen(&at);
    HeadlessClick(at.x, at.y);
    Pump();
    return true;
  }
  // Esc as the user presses it, queued for the next step's pump.
  void QueueKey(UINT vk) { HeadlessPress(vk); }
  // The item of the bar's context menu with the key, queued before the menu opens.
  void ChooseFromMenu(UINT key) {
    HeadlessPress(key);
    CRect r;
    Bar().GetWindowRect(r);
    Bar().SendMessage(WM_CONTEXTMENU, (WPARAM)Bar().m_hWnd, MAKELPARAM(r.left + 40, r.top + 5));
    Pump();
  }
  // Empty when the bar's left end, the strip's width along its whole height, matches the golden.
  std::string CompareBarStrip(const char* golden) {
    CRect r;
    Bar().GetWindowRect(r);
    Surface screen;
    if (!HeadlessScreenshot(&screen)) return "no screenshot";
    const Surface strip =
        SurfaceCrop(screen, {r.left, r.top, r.left + STATUS_STRIP_WIDTH, r.bottom});
    return CompareGolden(strip, "ui/shell", golden);
  }
};

TEST_F(BarsTest, EscStopsAProgressOfKindOneAndIsOnlyNotedInKindTwo) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(StatusProgressBegin(kind), 1);
    ASSERT_NE(Bar().m_progressPane, nullptr);
    EXPECT_TRUE(Bar().PaneFillsBar());
    EXPECT_EQ(StatusProgressStep(10), 1);
    EXPECT_EQ(Bar().m_progressPane->GetPos(), 10);
    QueueKey(VK_ESCAPE);
    QueueKey('A');  // any other key is lost
    EXPECT_EQ(StatusProgressStep(20), kind == 1 ? 0 : 1);
    EXPECT_EQ(StatusProgressStep(30), kind == 1 ? 0 : 1) << "until the progress ends";
    EXPECT_EQ(StatusProgressCancelled(), 1);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(StatusProgressEnd(), 1);
    EXPECT_EQ(StatusProgressActive(), 0);
    EXPECT_EQ(StatusProgressCancelled(), 0);
    EXPECT_EQ(Bar().PaneWindowCount(), 0);
  }
  // A step of -1 with no progress stops and leaves the bar idle.
  EXPECT_EQ(StatusProgressStep(-1), 0);
  EXPECT_EQ(StatusProgressActive(), 0);
}

// Work in the foreground holds up the message loop: its steps paint the main window and drop
// what the user does meanwhile, so that none of it runs once the work is done. A background
// job's step leaves the mouse to the message loop, which runs beside the job.
TEST_F(BarsTest, AStepInTheForegroundDropsTheUsersInputAndPaintsTheFrame) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CRect frame;
  Frame()->GetWindowRect(frame);
  const POINT menuFile = {frame.left + 12, frame.top + 30};
  const POINT workspace = {frame.right - 40, frame.bottom - 80};
  auto queued = [](UINT first, UINT last) {
    MSG msg;
    return PeekMessageA(&msg, 0, first, last, PM_NOREMOVE) != 0;
  };
  ASSERT_EQ(StatusProgressBegin(1), 1);
  HeadlessClick(menuFile.x, menuFile.y);
  HeadlessClick(workspace.x, workspace.y);
  HeadlessKey(VK_CONTROL, true);
  HeadlessPress('O');
  HeadlessKey(VK_CONTROL, false);
  Frame()->Invalidate(FALSE);
  EXPECT_EQ(StatusProgressStep(10), 1);
  EXPECT_FALSE(queued(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK)) << "the click on the menu";
  EXPECT_FALSE(queued(WM_MOUSEFIRST, WM_MOUSEHWHEEL));
  EXPECT_FALSE(queued(WM_KEYFIRST, WM_KEYLAST));
  EXPECT_FALSE(GetUpdateRect(Frame()->m_hWnd, nullptr, FALSE)) << "painted";
  HeadlessClick(workspace.x, workspace.y);
  EXPECT_EQ(StatusProgressStepOfJob(20), 1);
  EXPECT_TRUE(queued(WM_MOUSEFIRST, WM_MOUSEHWHEEL)) << "a job's step leaves the mouse";
  StatusProgressEnd();
  Pump();
}

TEST_F(BarsTest, AFirstStepBeginsAtZeroAndAHiddenBarNeitherShowsNorStops) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  EXPECT_EQ(StatusProgressStep(50), 1);
  EXPECT_EQ(StatusProgressActive(), 1);
  ASSERT_NE(Bar().m_progressPane, nullptr);
  EXPECT_EQ(Bar().m_progressPane->GetPos(), 0) << "the first step's percent is not shown";
  // Hidden during the progress: ending it leaves the bar idle.
  ShowStatusBar(0);
  EXPECT_EQ(IsStatusBarVisible(), 0);
  StatusProgressEnd();
  EXPECT_EQ(StatusProgressActive(), 0);
  // Begun while hidden: no pane, and Esc is not seen.
  EXPECT_EQ(StatusProgressBegin(1), 1);
  EXPECT_EQ(Bar().PaneWindowCount(), 0);
  QueueKey(VK_ESCAPE);
  EXPECT_EQ(StatusProgressStep(10), 1);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, 0, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) << "nothing pumped";
  StatusProgressEnd();
  Pump();
  ShowStatusBar(1);
  EXPECT_EQ(IsStatusBarVisible(), 1);
}

// Counts the positions the progress control is given.
int g_positionsSet = 0;
WNDPROC g_progressProc = nullptr;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PBM_SETPOS) ++g_positionsSet;
  return CallWindowProcA(g_progressProc, window, message, wParam, lParam);
}

TEST_F(BarsTest, OnlyAChangedPercentReachesTheControl) {
  ASSERT_EQ(StatusProgressBegin(1), 1);
  ASSERT_NE(Bar().m_progressPane, nullptr);
  CWnd* control = Bar().m_progressPane->GetDlgItem(PROGRESS_CONTROL_ID);
  ASSERT_NE(control, nullptr);
  g_positionsSet = 0;
  g_progressProc = (WNDPROC)SetWindowLongPtrA(control->m_hWnd, GWLP_WNDPROC, (LONG_PTR)CountingProc);
  const struct {
    int percent, set;
  } steps[] = {{10, 1}, {10, 1}, {10, 1}, {20, 2}, {20, 2}, {0, 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.percent);
    EXPECT_EQ(StatusProgressStep(step.percent), 1);
    EXPECT_EQ(g_positionsSet, step.set);
    EXPECT_EQ(Bar().m_lastPercent, step.percent);
  }
  // Begun again while it shows: the same pane.
  CProgressPaneWnd* pane = Bar().m_progressPane;
  EXPECT_EQ(StatusProgressBegin(2), 1);
  EXPECT_EQ(Bar().m_progressPane, pane);
  EXPECT_EQ(Bar().PaneWindowCount(), 1);
  EXPECT_STREQ(pane->m_percent, "") << "the range set again";
  EXPECT_EQ(StatusProgressEnd(), 1);
  EXPECT_EQ(Bar().m_progressPane, nullptr);
  EXPECT_EQ(Bar().m_lastPercent, 0);
}

// A long run as a command makes it: Esc, pressed while it runs, ends it before its last step.
TEST_F(BarsTest, EscEndsAThousandStepRunBeforeItsLastStep) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  constexpr int STEPS = 1000, ESC_AT = 400;
  ASSERT_EQ(StatusProgressBegin(1), 1);
  int step = 0;
  for (; step < STEPS; ++step) {
    if (step == ESC_AT) QueueKey(VK_ESCAPE);
    if (!StatusProgressStep(step * 100 / STEPS)) break;
  }
  EXPECT_EQ(step, ESC_AT);
  StatusProgressEnd();
  Pump();
  EXPECT_EQ(StatusProgressActive(), 0);
  EXPECT_EQ(Bar().PaneWindowCount(), 0);
  EXPECT_FALSE(Bar().PaneFillsBar());
  EXPECT_TRUE(Bar().SetMessageText("prompts show again"));
}

TEST_F(BarsTest, MenuItemsPromptInTheBarExceptWhileAProgressShows) {
  CString prompt;
  prompt.LoadString(ID_FILE_OPEN);
  const CString expected = prompt.Left(prompt.Find('\n'));
  Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_OPEN, MF_STRING), 1);
  EXPECT_EQ(Bar().m_messageShown, 1);
  EXPECT_STREQ(Bar().m_message, expected);
  // The menu closes: the idle prompt.
  Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  Pump();
  EXPECT_EQ(Bar().m_messageShown, 0);
  CString idle;
  idle.LoadString(AFX_IDS_IDLEMESSAGE);
  EXPECT_STREQ(Bar().m_message, idle);
  StatusProgressBegin(1);
  EXPECT_FALSE(Bar().SetMessageText("a prompt"));
  EXPECT_EQ(Bar().m_messageShown, 0);
  StatusProgressEnd();
  // The status text: by id, id 0 keeps it, null empties it.
  SetStatusTextId(ID_FILE_NEW);
  CString text;
  text.LoadString(ID_FILE_NEW);
  EXPECT_STREQ(GetStatusText(), text);
  SetStatusTextId(0);
  EXPECT_STREQ(GetStatusText(), text);
  SetStatusText(nullptr);
  EXPECT_STREQ(GetStatusText(), "");
}

TEST_F(BarsTest, GoldenTheBarShowsAPromptThenAProgress) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_SAVE, MF_STRING), 1);
  EXPECT_EQ(Screen("frame_status_prompt"), "");
  Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  StatusProgressBegin(1);
  StatusProgressStep(0);
  StatusProgressStep(40);
  EXPECT_EQ(Screen("frame_status_progress"), "");
  EXPECT_EQ(CompareBarStrip("status_bar_progress"), "") << "the strip the X11 run reads back";
  StatusProgressEnd();
}

// The strip the X11 run compares with the same golden.
TEST_F(BarsTest, GoldenTheStatusBarStandsAtTheFramesBottom) {
  CRect frame, bar;
  Frame()->GetWindowRect(frame);
  Bar().GetWindowRect(bar);
  ASSERT_EQ(bar.left - frame.left, STATUS_STRIP_LEFT);
  ASSERT_EQ(frame.bottom - bar.top, STATUS_STRIP_UP);
  Pump();
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  const int x = frame.left + STATUS_STRIP_LEFT, y = frame.bottom - STATUS_STRIP_UP;
  const Surface strip =
      SurfaceCrop(screen, {x, y, x + STATUS_STRIP_WIDTH, y + STATUS_STRIP_HEIGHT});
  EXPECT_EQ(CompareGolden(strip, "ui/shell", "status_bar_idle"), "");
}

// Two rows chosen from the bar's menu; the X11 run reads the same strip back.
TEST_F(BarsTest, GoldenTheBarTwoRowsHigh) {
  CAppStatusBar& bar = Bar();
  ChooseFromMenu('W');
  ASSERT_EQ(bar.m_rows, 2);
  CRect frame, r;
  Frame()->GetWindowRect(frame);
  bar.GetWindowRect(r);
  ASSERT_EQ(r.left - frame.left, STATUS_STRIP_LEFT);
  ASSERT_EQ(frame.bottom - r.top, STATUS_TWO_ROWS_UP);
  ASSERT_EQ(r.Height(), STATUS_TWO_ROWS_HEIGHT);
  EXPECT_EQ(CompareBarStrip("status_bar_two_rows"), "");
}

// A greyed item is passed over, so its key chooses nothing.
TEST_F(BarsTest, TheBarsMenuGreysWhatAHostedPaneForbidsAndNoneOpensOverAFillingPane) {
  CAppStatusBar& bar = Bar();
  CRect r;
  bar.GetWindowRect(r);
  const int height = r.Height();
  ChooseFromMenu('O');  // one row while one row
  bar.GetWindowRect(r);
  EXPECT_EQ(r.Height(), height);
  // A pane that does not fill: the rows stay as they are; moving still works.
  const PaneCreateParams side = {PROGRESS_LABEL, 0, 0, 0};
  CBarPaneWnd* pane = bar.AddPaneWindow(RUNTIME_CLASS(CProgressPaneWnd), &side);
  ASSERT_NE(pane, nullptr);
  ChooseFromMenu('W');
  EXPECT_EQ(bar.m_rows, 1);
  ChooseFromMenu('T');
  EXPECT_TRUE(bar.AtTop());
  ASSERT_TRUE(bar.RemovePaneWindow(pane));
  // The progress fills the bar: no menu at all, so the key waits in the queue.
  StatusProgressBegin(1);
  HeadlessPress('B');
  bar.SendMessage(WM_CONTEXTMENU, (WPARAM)bar.m_hWnd, MAKELPARAM(r.left + 40, r.top + 5));
  EXPECT_TRUE(bar.AtTop());
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, 0, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  StatusProgressEnd();
  Pump();
}

TEST_F(BarsTest, GoldenATextSetWhileTheBarIsHiddenShowsOnceItIsShown) {
  ShowStatusBar(0);
  SetStatusText("Set while hidden");
  ShowStatusBar(1);
  Pump();
  EXPECT_EQ(CompareBarStrip("status_bar_text"), "");
  SetStatusText(nullptr);
}

TEST_F(BarsTest, GoldenTheBarAtTheTop) {
  CAppStatusBar& bar = Bar();
  bar.TogglePosition();
  Pump();
  ASSERT_TRUE(bar.AtTop());
  EXPECT_EQ(CompareBarStrip("status_bar_top"), "");
}

TEST_F(BarsTest, TheZoomBoxListsTheChoicesAndShowsTheViewsZoom) {
  CZoomBox* box = ZoomBox();
  ASSERT_NE(box, nullptr);
  // No view: the fit and actual-size texts, nine percentages, entry 4 chosen.
  const char* entries[] = {"Fit", "Actual Size", "25%", "33%",  "50%",  "100%",
                           "200%", "300%",       "400%", "600%", "1600%"};
  FillZoomCombo(box);
  ASSERT_EQ(box->GetCount(), 11);
  for (int i = 0; i < 11; ++i) {
    CString text;
    box->GetLBText(i, text);
    EXPECT_STREQ(text, entries[i]) << i;
  }
  EXPECT_EQ(box->GetCurSel(), 4);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  EXPECT_STREQ(ZoomBoxGetText(), "100%");
  EXPECT_EQ(box->GetCurSel(), 5);
  // A zoom that is no entry is added and shown.
  SetZoom(ActiveImageView(), 3, 2, nullptr);
  RefreshZoomBox();
  EXPECT_EQ(box->GetCount(), 12);
  EXPECT_STREQ(ZoomBoxGetText(), "150%");
}

TEST_F(BarsTest, TheZoomBoxShowsItsStartWhenTheLastDocumentCloses) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  SetZoom(ActiveImageView(), 3, 1, nullptr);
  RefreshZoomBox();
  ASSERT_STREQ(ZoomBoxGetText(), "300%");
  // One window left: its zoom is shown.
  SendFrameCommand(ID_FILE_CLOSE);
  Pump();
  EXPECT_STREQ(ZoomBoxGetText(), "100%");
  SetZoom(ActiveImageView(), 2, 1, nullptr);
  RefreshZoomBox();
  // None left: entry 4, as before the first document opened.
  SendFrameCommand(ID_FILE_CLOSE);
  Pump();
  ASSERT_EQ(GetActiveDocument(), nullptr);
  EXPECT_STREQ(ZoomBoxGetText(), "50%");
  EXPECT_EQ(ZoomBox()->GetCurSel(), 4);
}

TEST_F(BarsTest, TheZoomBoxZoomsToTheTypedTextAndToTheChoice) {
  // The box's caret blinks only on the clock the case moves: the screen has it drawn.
  const VirtualClock clock;
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  CZoomBox* box = ZoomBox();
  // Typed, then Enter: the view zooms and takes the focus back.
  box->SetFocus();
  box->SetWindowText("");
  HeadlessType("250");
  PressKey(VK_RETURN);
  EXPECT_EQ(ZoomPercent(view->GetRatio()), 250);
  EXPECT_STREQ(ZoomBoxGetText(), "250%");
  EXPECT_EQ(::GetFocus(), view->m_hWnd);
  // Dropped with F4, two entries up (from 250 %, the last, to 1600 % and 600 %), Enter.
  box->SetFocus();
  PressKey(VK_F4);
  PressKey(VK_UP);
  PressKey(VK_UP);
  EXPECT_EQ(Screen("frame_zoom_box"), "");
  PressKey(VK_RETURN);
  EXPECT_EQ(view->GetRatio().device, 6);
  EXPECT_EQ(view->GetRatio().image, 1);
  // Esc shows the view's zoom again.
  box->SetFocus();
  box->SetWindowText("77");
  PressKey(VK_ESCAPE);
  EXPECT_STREQ(ZoomBoxGetText(), "600%");
}

// A paletted document of 100 colours, more than the palette bar shows at once.
DocRecord* PalettedRecord() {
  constexpr int COUNT = 100;
  PaletteRec* palette = PalCreate(2, COUNT);
  uint8_t* bgr = PalEntries(palette);
  for (int i = 0; i < COUNT; ++i) {
    bgr[3 * i] = uint8_t(i * 255 / COUNT);
    bgr[3 * i + 1] = uint8_t(200 - i * 2);
    bgr[3 * i + 2] = uint8_t(i % 2 ? 220 : 40);
  }
  ImageHeader* image = ImgCreatePaletted(palette, 48, 32, 8, 1, RES_96DPI, RES_96DPI, 2, nullptr, nullptr);
  DocRecord* record = DocFromBitmap(image);
  if (record) DocSetFileName(record, "paletted.png");
  return record;
}

TEST_F(BarsTest, ThePaletteBarShowsTheDocumentsPaletteAndAClickPicksAColour) {
  DocRecord* record = PalettedRecord();
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->palette, nullptr);
  ASSERT_EQ(OpenDocWindow(record), 1);
  Pump();
  SendFrameCommand(PALETTE_CMD_DOCUMENT);
  Pump();
  CAppPaletteBar& bar = Frame()->m_paletteBar;
  ASSERT_TRUE(bar.IsWindowVisible());
  EXPECT_EQ(bar.GetCellCount(), 100);
  EXPECT_FALSE(bar.ArrowRect(1).IsRectEmpty()) << "more swatches than fit";
  EXPECT_EQ(g_colorContext->currentKind, 4);
  // A click on swatch 3: the paint colour; with Ctrl, swatch 5: the paper colour.
  ASSERT_TRUE(ClickCell(3));
  ColorRec paint, entry;
  ASSERT_TRUE(bar.EntryColor(3, &entry));
  GetCurrentColor(1, &paint);
  EXPECT_EQ(memcmp(paint.comp, entry.comp, 3), 0);
  RECT cell;
  HeadlessKey(VK_CONTROL, true);
  ASSERT_TRUE(ClickCell(5));
  HeadlessKey(VK_CONTROL, false);
  ASSERT_TRUE(bar.GetCellRect(5, &cell));
  ColorRec paper;
  ASSERT_TRUE(bar.EntryColor(5, &entry));
  GetCurrentColor(0, &paper);
  EXPECT_EQ(memcmp(paper.comp, entry.comp, 3), 0);
  // With Shift, swatch 7, and the right button, swatch 9: the fill colour, uniform.
  HeadlessKey(VK_SHIFT, true);
  ASSERT_TRUE(ClickCell(7));
  HeadlessKey(VK_SHIFT, false);
  ASSERT_TRUE(bar.EntryColor(7, &entry));
  ASSERT_NE(GetCurrentFill(), nullptr);
  EXPECT_EQ(GetCurrentFill()->kind, uint32_t(FILL_UNIFORM));
  EXPECT_EQ(memcmp(CurrentFillSettings().Color().comp, entry.comp, 3), 0);
  // A right click: the fill colour, the paint colour kept.
  ASSERT_TRUE(bar.GetCellRect(9, &cell));
  POINT at = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  bar.ClientToScreen(&at);
  HeadlessClick(at.x, at.y, BB_RIGHT);
  Pump();
  ASSERT_TRUE(bar.EntryColor(9, &entry));
  EXPECT_EQ(memcmp(CurrentFillSettings().Color().comp, entry.comp, 3), 0);
  GetCurrentColor(1, &paint);
  ASSERT_TRUE(bar.EntryColor(3, &entry));
  EXPECT_EQ(memcmp(paint.comp, entry.comp, 3), 0) << "the paint colour stays";
  // By keys: Enter takes the current swatch as the paint colour, Shift+Enter as the fill.
  CCellListCtrl& cells = *bar.m_cellList;
  cells.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(bar.CurrentCell(), 10);
  cells.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(bar.EntryColor(10, &entry));
  GetCurrentColor(1, &paint);
  EXPECT_EQ(memcmp(paint.comp, entry.comp, 3), 0);
  cells.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  HeadlessKey(VK_SHIFT, true);
  Pump();
  cells.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  HeadlessKey(VK_SHIFT, false);
  Pump();
  ASSERT_TRUE(bar.EntryColor(11, &entry));
  EXPECT_EQ(memcmp(CurrentFillSettings().Color().comp, entry.comp, 3), 0);
  GetCurrentColor(1, &paint);
  ASSERT_TRUE(bar.EntryColor(10, &entry));
  EXPECT_EQ(memcmp(paint.comp, entry.comp, 3), 0) << "Shift+Enter leaves the paint colour";
  // The grid chooses in the 3D frame mode with the right button, no empty choice; the mode's
  // bit 4 answers.
  EXPECT_EQ(cells.style & 0x1207, 0x205u);
  EXPECT_TRUE(PaletteBarModeBit4());
  // Beside the swatches nothing changes.
  ColorRec before, after;
  GetCurrentColor(1, &before);
  POINT past = {cell.left + 2, 1};
  bar.ClientToScreen(&past);
  HeadlessClick(past.x, past.y);
  Pump();
  GetCurrentColor(1, &after);
  EXPECT_EQ(memcmp(after.comp, before.comp, 4), 0);
  EXPECT_EQ(Screen("frame_palette_bar"), "");
  // No palette hides the bar.
  SendFrameCommand(PALETTE_CMD_NONE);
  Pump();
  EXPECT_FALSE(bar.IsWindowVisible());
}

// The document's swatches two columns deep along the left side, then floating ten by four.
TEST_F(BarsTest, GoldenThePaletteBarAtTheLeftAndFloating) {
  ASSERT_EQ(OpenDocWindow(PalettedRecord()), 1);
  SendFrameCommand(PALETTE_CMD_DOCUMENT);
  Pump();
  CAppPaletteBar& bar = Frame()->m_paletteBar;
  bar.SetDepth(2);
  bar.SetDockSide(CELL_SIDE_LEFT);
  Pump();
  CRect client;
  bar.GetClientRect(client);
  EXPECT_EQ(client.Width(), 2 * 16 + 8);
  EXPECT_EQ(Screen("palette_bar_left"), "");
  bar.m_floatColumns = 10;
  bar.m_floatRows = 4;
  bar.m_floatPos = CPoint(300, 200);
  bar.SetDockSide(CELL_SIDE_FLOAT);
  Pump();
  ASSERT_NE(bar.m_floatFrame, nullptr);
  CString caption;
  bar.m_floatFrame->GetWindowText(caption);
  EXPECT_STREQ(caption, PalKindName(g_colorContext, 4));
  EXPECT_EQ(Screen("palette_bar_floating"), "");
  bar.ToggleDocking();
  EXPECT_EQ(bar.m_dockSide, CELL_SIDE_LEFT);
}

// In a document of colour mode 6 swatch n shows and gives grey level n, whatever the kind.
TEST_F(BarsTest, AGreyDocumentsSwatchesAreItsLevels) {
  DocRecord* record =
      DocFromBitmap(ImgCreate(IMG_GRAY8, 48, 32, RES_96DPI, RES_96DPI, 2, nullptr, nullptr));
  ASSERT_NE(record, nullptr);
  record->colorMode = DOC_MODE_INKS;
  record->editMode = DOC_EDIT_IMAGE;
  DocSetFileName(record, "inks.png");
  ASSERT_EQ(OpenDocWindow(record), 1);
  SendFrameCommand(33394);
  Pump();
  CAppPaletteBar& bar = Frame()->m_paletteBar;
  ASSERT_TRUE(bar.IsWindowVisible());
  ASSERT_TRUE(ClickCell(17));
  ColorRec paint;
  GetCurrentColor(1, &paint);
  EXPECT_EQ(paint.model, CLR_GRAY);
  EXPECT_EQ(paint.comp[0], 17);
  ColorRec rgb;
  ClrConvert(&rgb, CLR_RGB, &paint);
  RECT cell;
  ASSERT_TRUE(bar.GetCellRect(17, &cell));
  Surface pixels;
  ASSERT_TRUE(WindowSnapshot(bar.m_hWnd, true, &pixels));
  const uint32_t shown = SurfaceRow(pixels, (cell.top + cell.bottom) / 2)[(cell.left + cell.right) / 2];
  EXPECT_EQ(shown & 0xFFFFFF, uint32_t(rgb.comp[2]) << 16 | rgb.comp[1] << 8 | rgb.comp[0]);
}

TEST_F(BarsTest, ThePaletteFollowsTheActiveDocumentAndAHiddenBarStaysHidden) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_DEFAULT);
  EXPECT_EQ(EnabledState(PALETTE_CMD_DOCUMENT), 0);
  EXPECT_EQ(UpdatedState(PALETTE_CMD_DEFAULT).checked, 1);
  // A paletted document shows its own palette, and the other kinds are greyed.
  ASSERT_EQ(OpenDocWindow(PalettedRecord()), 1);
  Pump();
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_DOCUMENT);
  EXPECT_EQ(Frame()->m_paletteBar.GetCellCount(), 100);
  EXPECT_EQ(EnabledState(PALETTE_CMD_DOCUMENT), 1);
  EXPECT_EQ(EnabledState(PALETTE_CMD_DEFAULT), 0);
  // Back in the RGB document: the palette chosen last.
  HeadlessKey(VK_CONTROL, true);
  HeadlessPress(VK_F6);
  HeadlessKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_DEFAULT);
  // View, Palette, None hides the bar; activating documents then changes nothing.
  HeadlessKey(VK_MENU, true);
  HeadlessPress('V');
  HeadlessKey(VK_MENU, false);
  HeadlessPress('P');
  HeadlessPress('N');
  Pump();
  EXPECT_FALSE(Frame()->m_paletteBar.IsWindowVisible());
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_NONE);
  HeadlessKey(VK_CONTROL, true);
  HeadlessPress(VK_F6);
  HeadlessKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_NONE);
  EXPECT_EQ(UpdatedState(PALETTE_CMD_NONE).checked, 1);
  // A bar hidden behind the commands' back makes no palette the command at the next update.
  SendFrameCommand(PALETTE_CMD_DOCUMENT);
  ASSERT_EQ(g_paletteCommand, PALETTE_CMD_DOCUMENT);
  PaletteBarShow(false);
  EXPECT_EQ(UpdatedState(PALETTE_CMD_NONE).checked, 1);
  EXPECT_EQ(g_paletteCommand, PALETTE_CMD_NONE);
}

// The bar's context menu, driven by keys queued before it opens.
TEST_F(BarsTest, TheBarsMenuMovesItMakesItTwoRowsHighAndHidesIt) {
  CAppStatusBar& bar = Bar();
  auto menuKey = [&](UINT key) { ChooseFromMenu(key); };
  CRect client, r;
  ::GetWindowRect(Frame()->m_hWndMDIClient, client);
  const int height = [&] { bar.GetWindowRect(r); return r.Height(); }();
  menuKey('T');
  EXPECT_TRUE(bar.AtTop());
  bar.GetWindowRect(r);
  EXPECT_LE(r.bottom, client.top) << "above the document area";
  EXPECT_EQ(r.top, [&] { CRect f; Frame()->GetClientRect(f); Frame()->ClientToScreen(f); return f.top; }())
      << "at the top of the frame, above the toolbars";
  menuKey('W');
  bar.GetWindowRect(r);
  EXPECT_EQ(r.Height(), 2 * height) << "one row h + 1 high, two rows 2h + 2";
  menuKey('R');
  bar.GetWindowRect(r);
  EXPECT_FALSE(bar.AtTop());
  EXPECT_EQ(r.Height(), height);
  EXPECT_EQ(r.bottom, [&] { CRect f; Frame()->GetClientRect(f); Frame()->ClientToScreen(f); return f.bottom; }());
  menuKey('H');
  EXPECT_EQ(IsStatusBarVisible(), 0);
  // View, Status Bar brings it back.
  EXPECT_EQ(UpdatedState(ID_VIEW_STATUS_BAR).checked, 0);
  HeadlessKey(VK_MENU, true);
  HeadlessPress('V');
  HeadlessKey(VK_MENU, false);
  HeadlessPress('S');
  Pump();
  EXPECT_EQ(IsStatusBarVisible(), 1);
  EXPECT_EQ(UpdatedState(ID_VIEW_STATUS_BAR).checked, 1);
  // Over the progress the menu does not open.
  StatusProgressBegin(1);
  menuKey('T');
  EXPECT_FALSE(bar.AtTop());
  StatusProgressEnd();
}

// Without a main frame every function answers its neutral value and keeps nothing.
TEST(StatusBarWithoutFrame, EveryFunctionAnswersItsNeutralValue) {
  ASSERT_EQ(AfxGetMainWnd(), nullptr);
  const std::string before = GetStatusText();
  EXPECT_EQ(StatusProgressBegin(1), 0);
  EXPECT_EQ(StatusProgressStep(50), 1);
  EXPECT_EQ(StatusProgressActive(), 0);
  EXPECT_EQ(StatusProgressCancelled(), 0);
  EXPECT_EQ(StatusProgressEnd(), 0);
  EXPECT_EQ(IsStatusBarVisible(), 0);
  SetStatusText("not kept");
  SetStatusTextId(ID_FILE_NEW);
  EXPECT_EQ(GetStatusText(), before);
  // The swatch flags are kept all the same.
  ClearSwatchBits();
  StatusBarInvalidate(2 | 4);
  EXPECT_EQ(DirtySwatchBits(), 6);
}

// The answer of the next boxes, and their texts.
int g_boxAnswer = IDNO;
std::vector<std::string> g_askedBoxes;
int AnswerBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_askedBoxes.emplace_back(text ? text : "");
  return g_boxAnswer;
}

TEST_F(BarsTest, TheEntryCommandsTakeTheSwatchClickedLastAndTheFileOnesWantTheCustomPalette) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  // Another palette shows: the colour and scroll commands only.
  SendFrameCommand(33394);
  Pump();
  for (UINT id = ID_PALBAR_FIRST; id <= ID_PALBAR_LAST; ++id) {
    const bool customOnly = id >= ID_PALBAR_DELETE_ENTRY && id <= ID_PALBAR_SAVE_CUSTOM_AS;
    EXPECT_EQ(EnabledState(id), customOnly ? 0 : 1) << id;
  }
  EXPECT_EQ(EnabledState(ID_PALBAR_EDIT_ENTRY), 0);
  // The custom palette with three entries; a click on the second, then its colour as paper.
  SendFrameCommand(PALETTE_CMD_DEFAULT);
  PalKindClear(g_colorContext, 5);
  const char* names[] = {"Sky", "Sea", "Sand"};
  for (int i = 0; i < 3; ++i) {
    const ColorRec c = ClrPlain(CLR_RGB, 40 * i, 100, 200 - 30 * i, 0);
    ASSERT_EQ(PalCustomAppend(g_colorContext, &c, names[i]), i);
  }
  PaletteBarRefresh();
  Pump();
  CAppPaletteBar& bar = Frame()->m_paletteBar;
  ASSERT_EQ(bar.GetCellCount(), 3);
  EXPECT_EQ(EnabledState(ID_PALBAR_SAVE_CUSTOM), 1);
  EXPECT_EQ(bar.CurrentCell(), -1);
  ASSERT_TRUE(ClickCell(1));
  EXPECT_EQ(bar.CurrentCell(), 1);
  SendFrameCommand(ID_PALBAR_TO_PAPER);
  ColorRec paper, entry;
  ASSERT_TRUE(bar.EntryColor(1, &entry));
  GetCurrentColor(0, &paper);
  EXPECT_EQ(memcmp(paper.comp, entry.comp, 3), 0);
  // Editing the entry in the colour dialog: Cancel keeps it, OK writes the colour typed, and
  // the entry keeps its name.
  EXPECT_EQ(EnabledState(ID_PALBAR_EDIT_ENTRY), 1);
  for (UINT answer : {IDCANCEL, IDOK}) {
    Steps({[answer](HWND dialog) {
      // Red, green and blue of the dialog's RGB view.
      const int fields[3] = {20, 22, 24}, typed[3] = {200, 30, 40};
      for (int i = 0; i < 3; ++i) {
        VfSetValue(dialog, fields[i], typed[i], UNIT_PLAIN);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(fields[i], VFN_COMMITTED),
                     LPARAM(GetDlgItem(dialog, fields[i])));
      }
      SendMessageA(dialog, WM_COMMAND, answer, 0);
    }});
    SendFrameCommand(ID_PALBAR_EDIT_ENTRY);
    Pump();
    char edited[32] = {};
    ASSERT_TRUE(PalKindEntry(g_colorContext, 5, 1, &entry, edited));
    EXPECT_STREQ(edited, "Sea");
    const ColorRec expected = answer == IDOK ? ClrPlain(CLR_RGB, 40, 30, 200, 0)
                                             : ClrPlain(CLR_RGB, 40, 100, 170, 0);
    EXPECT_EQ(memcmp(entry.comp, expected.comp, 3), 0) << answer;
  }
  // Deleting asks about the entry by name: No keeps it, Yes removes it.
  const ReportMessageBoxProc previous = ReportSetMessageBox(AnswerBox);
  g_askedBoxes.clear();
  for (int answer : {IDNO, IDYES}) {
    g_boxAnswer = answer;
    SendFrameCommand(ID_PALBAR_DELETE_ENTRY);
    Pump();
  }
  ReportSetMessageBox(previous);
  ASSERT_EQ(g_askedBoxes.size(), 2u);
  EXPECT_EQ(g_askedBoxes[0], "Delete the colour Sea from the custom palette?");
  EXPECT_EQ(bar.GetCellCount(), 2);
  char name[32] = {};
  ASSERT_TRUE(PalKindEntry(g_colorContext, 5, 1, &entry, name));
  EXPECT_STREQ(name, "Sand");
  PalKindClear(g_colorContext, 5);
}

}  // namespace
