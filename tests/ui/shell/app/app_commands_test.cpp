// The application's own commands in the started application: full screen and back to the very
// rectangle, also across a restart; the colour-correction word and the states of its commands;
// the screen dithers by the display's kind; the mask modes one at a time; everything greyed
// while customising; the read-me file beside the program folder; the full-screen preview; print
// set-up on the program's print request; the about box of Help > About; the job list window
// of Window > Background Jobs.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "document/commands/background_job.h"
#include "document/docclass/image_document.h"
#include "foundation/install.h"
#include "framework/doc/mdi.h"
#include "framework/wnd/fw_ids.h"
#include "platform/controls/controls.h"
#include "platform/profile/profile.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "print/printer_list.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/controls/progress_list_dlg.h"
#include "ui/controls/rollup_access.h"
#include "ui/options/app_globals.h"
#include "ui/shell/app_commands.h"
#include "ui/shell/full_screen_preview.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/preferences.h"
#include "ui/shell/rollup_commands.h"

namespace {

RECT MainRect() {
  RECT r = {};
  GetWindowRect(g_hwndMain, &r);
  return r;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Where full screen puts the main window: frame, menu bar and caption off the screen.
RECT Stretched() {
  const int cxFrame = GetSystemMetrics(SM_CXFRAME), cyFrame = GetSystemMetrics(SM_CYFRAME);
  const int menu = GetSystemMetrics(SM_CYMENU), caption = GetSystemMetrics(SM_CYCAPTION);
  const int x = -cxFrame, y = -(cyFrame + menu + caption);
  return {x, y, x + GetSystemMetrics(SM_CXSCREEN) + 2 * cxFrame,
          y + GetSystemMetrics(SM_CYSCREEN) + 2 * cyFrame + menu + caption};
}

using AppCommands = DocWindowTest;

TEST_F(AppCommands, FullScreenStretchesTheWindowAndGivesItsRectangleBack) {
  MoveWindow(g_hwndMain, 30, 20, 700, 500, TRUE);
  const RECT before = MainRect();
  EXPECT_EQ(UpdatedState(ID_APP_FULL_SCREEN).checked, 0);
  SendFrameCommand(ID_APP_FULL_SCREEN);
  EXPECT_TRUE(Same(MainRect(), Stretched()));
  EXPECT_EQ(UpdatedState(ID_APP_FULL_SCREEN).checked, 1);
  SendFrameCommand(ID_APP_FULL_SCREEN);
  EXPECT_TRUE(Same(MainRect(), before));
  EXPECT_EQ(app_->m_fullScreen, 0);

  // Quit in full screen: the next start is in full screen, and leaving it gives the rectangle
  // of before.
  SendFrameCommand(ID_APP_FULL_SCREEN);
  Stop();
  app_.reset();
  g_savedWindowRect = {};
  app_ = std::make_unique<TestImageApp>();
  ASSERT_TRUE(Start());
  Pump();
  EXPECT_EQ(app_->m_fullScreen, 1);
  EXPECT_TRUE(Same(MainRect(), Stretched()));
  SendFrameCommand(ID_APP_FULL_SCREEN);
  EXPECT_TRUE(Same(MainRect(), before));
}

TEST(AppCorrection, TheWordFollowsTheCommands) {
  struct Case {
    UINT id;
    int word, next;  // -1: unchanged
  };
  const Case cases[] = {
      {ID_APP_CORRECTION_OFF, 0xF, 0},
      {ID_APP_CORRECTION_FAST, 0x2 | 0x4 | 0x8, 0x1 | 0x4 | 0x8},  // options kept, 0x2 dropped
      {ID_APP_CORRECTION_FAST, 0, 0x1},
      {ID_APP_CORRECTION_EXACT, 0x1 | 0x8, 0x2 | 0x4 | 0x8},  // turns 0x4 on, keeps 0x8
      {ID_APP_CORRECTION_EXACT, 0x1, 0x6},
      {ID_APP_CORRECTION_EXACT, 0x2, -1},
      {ID_APP_CORRECTION_SIMULATE, 0x1, 0x5},
      {ID_APP_CORRECTION_SIMULATE, 0x1 | 0x4 | 0x8, 0x1},  // off takes 0x8 with it
      {ID_APP_CORRECTION_SIMULATE, 0, -1},                 // needs a mode
      {ID_APP_CORRECTION_GAMUT, 0x1 | 0x4, 0xD},
      {ID_APP_CORRECTION_GAMUT, 0x1 | 0x4 | 0x8, 0x5},
      {ID_APP_CORRECTION_GAMUT, 0x1, -1},  // needs 0x4
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CorrectionNextWord(c.id, c.word), c.next) << c.id << " on " << c.word;
  }
}

TEST(AppCorrection, TheCommandsFollowTheScreensAbilities) {
  struct Case {
    UINT id;
    int word, caps, kind;
    bool enabled, checked;
  };
  const Case cases[] = {
      {ID_APP_CORRECTION_OFF, 0, 0, 32, false, true},
      {ID_APP_CORRECTION_OFF, 1, 3, 32, true, false},
      {ID_APP_CORRECTION_FAST, 1, 3, 32, true, true},
      {ID_APP_CORRECTION_EXACT, 1, 1, 32, false, false},
      {ID_APP_CORRECTION_SIMULATE, 0, 15, 32, false, false},  // no mode
      {ID_APP_CORRECTION_SIMULATE, 6, 15, 32, true, true},
      {ID_APP_CORRECTION_GAMUT, 0xE, 15, 32, true, true},
      {ID_APP_CORRECTION_GAMUT, 0xE, 15, 8, false, false},  // a screen of 256 colours
      {ID_APP_CORRECTION_GAMUT, 0x2, 15, 32, false, false},  // without 0x4
  };
  for (const Case& c : cases) {
    const CommandState state = CorrectionState(c.id, c.word, c.caps, c.kind);
    EXPECT_EQ(state.enabled, c.enabled) << c.id << " word " << c.word << " kind " << c.kind;
    EXPECT_EQ(state.checked, c.checked) << c.id << " word " << c.word << " kind " << c.kind;
  }
}

TEST(AppDither, TheModesFollowTheDisplaysKind) {
  const int kinds[] = {1, 4, 8, 15, 16, 24, 32};
  const bool one[] = {false, false, false, true, true, false, false};
  const bool two[] = {false, true, true, true, true, false, false};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    EXPECT_EQ(DitherEnabled(1, kinds[i]), one[i]) << kinds[i];
    EXPECT_EQ(DitherEnabled(2, kinds[i]), two[i]) << kinds[i];
    EXPECT_EQ(DitherEnabled(3, kinds[i]), two[i]) << kinds[i];
  }
}

TEST_F(AppCommands, TheMaskModesAreCheckedOneAtATime) {
  for (UINT chosen : {33277u, 33275u, 33278u}) {
    SendFrameCommand(chosen);
    EXPECT_EQ(g_maskFromObjectsMode, int(chosen));
    for (UINT id = ID_MASK_MODE_FIRST; id <= ID_MASK_MODE_LAST; ++id) {
      const NotedState state = UpdatedState(id);
      EXPECT_EQ(state.enabled, 1) << id;
      EXPECT_EQ(state.checked, id == chosen ? 1 : 0) << id << " after " << chosen;
    }
  }
  const int option = g_objectOption;
  SendFrameCommand(ID_APP_OBJECT_OPTION);
  EXPECT_EQ(g_objectOption, !option);
  EXPECT_EQ(UpdatedState(ID_APP_OBJECT_OPTION).checked, !option ? 1 : 0);
  SendFrameCommand(ID_APP_OBJECT_OPTION);
}

TEST_F(AppCommands, WhileCustomisingEveryCommandIsGreyed) {
  EXPECT_EQ(EnabledState(ID_APP_OBJECT_OPTION), 1);
  app_->m_customising = 1;
  for (UINT id = APP_COMMAND_FIRST; id <= APP_COMMAND_LAST; ++id)
    EXPECT_EQ(EnabledState(id), 0) << id;
  for (UINT id = ID_MASK_MODE_FIRST; id <= ID_MASK_MODE_LAST; ++id)
    EXPECT_EQ(EnabledState(id), 0) << id;
  EXPECT_EQ(EnabledState(ID_FILE_PRINT_SETUP), 0);
  app_->m_customising = 0;
}

TEST_F(AppCommands, BackgroundJobsOpensTheJobListOnceAndOnlyWhileJobsMayRunInTheBackground) {
  CAppPreferences* prefs = GetPreferences();
  ASSERT_NE(prefs, nullptr);
  const int background = prefs->m_backgroundJobs;
  prefs->m_backgroundJobs = 0;
  EXPECT_EQ(EnabledState(ID_APP_JOB_LIST), 0);
  prefs->m_backgroundJobs = 1;
  EXPECT_EQ(EnabledState(ID_APP_JOB_LIST), 1);
  app_->m_customising = 1;
  EXPECT_EQ(EnabledState(ID_APP_JOB_LIST), 0);
  app_->m_customising = 0;
  SendFrameCommand(ID_APP_JOB_LIST);
  EXPECT_TRUE(ProgressListIsOpen());
  EXPECT_EQ(EnabledState(ID_APP_JOB_LIST), 0) << "while the window is up";
  SendMessageA(g_jobListDialog->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(ProgressListIsOpen());
  EXPECT_EQ(EnabledState(ID_APP_JOB_LIST), 1);
  prefs->m_backgroundJobs = background;
}

// One printer that no print server has.
std::string OnePrinter() { return "[windows]\r\ndevice=nowhere,cups,lpt1\r\n[devices]\r\nnowhere=cups,lpt1\r\n"; }

TEST_F(AppCommands, PrintSetupShowsThePrintersOfTheProgramsRequest) {
  EXPECT_EQ(EnabledState(ID_FILE_PRINT_SETUP), 1);
  ProfileSetPrinterSections(OnePrinter);
  std::string caption, entry = "not shown";
  Steps({WaitFor("Print Setup"), NoteCaption(&caption), [&](HWND shown) {
           char text[128] = "";
           SendDlgItemMessageA(shown, PRN_ID_PRINTER_COMBO, CB_GETLBTEXT,
                               SendDlgItemMessageA(shown, PRN_ID_PRINTER_COMBO, CB_GETCURSEL, 0, 0),
                               LPARAM(text));
           entry = text;
           SendMessageA(shown, WM_COMMAND, IDCANCEL, 0);
         }});
  SendFrameCommand(ID_FILE_PRINT_SETUP);
  ProfileSetPrinterSections(nullptr);
  EXPECT_EQ(caption, "Print Setup");
  EXPECT_EQ(entry, "nowhere, lpt1");
}

TEST_F(AppCommands, HelpAboutShowsTheAboutBoxUntilOk) {
  std::string caption, name;
  Steps({WaitFor("About Limner"), NoteCaption(&caption), [&](HWND shown) {
           char text[128] = "";
           GetDlgItemTextA(shown, 102, text, sizeof text);
           name = text;
           SendMessageA(shown, WM_COMMAND, IDOK, 0);
         }});
  SendFrameCommand(ID_APP_ABOUT);
  EXPECT_EQ(caption, "About Limner");
  EXPECT_EQ(name, "Limner");
}

TEST_F(AppCommands, TheToolOperationsWantADocumentThatCanBeEdited) {
  const UINT ops[] = {ID_APP_TOOL_ACTION_1, ID_APP_TOOL_ACTION_1 + 1, ID_APP_TOOL_ACTION_1 + 2};
  for (UINT id : ops) EXPECT_EQ(EnabledState(id), 0) << id;
  auto* doc = static_cast<CImageDocument*>(g_app->OpenDocRecord(TestRecord()));
  ASSERT_NE(doc, nullptr);
  for (UINT id : ops) EXPECT_EQ(EnabledState(id), 1) << id;
  doc->busy = 1;
  for (UINT id : ops) EXPECT_EQ(EnabledState(id), 0) << id;
  doc->busy = 0;
  for (UINT id : ops) SendFrameCommand(id);  // the base tool offers nothing: no change
}

TEST_F(AppCommands, ThePaletteBarCommandHidesAndShowsTheBar) {
  const bool shown = PaletteBarShown();
  EXPECT_EQ(UpdatedState(ID_APP_PALETTE_BAR).checked, shown ? 1 : 0);
  SendFrameCommand(ID_APP_PALETTE_BAR);
  EXPECT_EQ(PaletteBarShown(), !shown);
  EXPECT_EQ(UpdatedState(ID_APP_PALETTE_BAR).checked, shown ? 0 : 1);
  SendFrameCommand(ID_APP_PALETTE_BAR);
  EXPECT_EQ(PaletteBarShown(), shown);
}

TEST_F(AppCommands, TheReadMeLiesInTheProgramFoldersParent) {
  char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
  ASSERT_GT(InstGetProgramDir(folder, sizeof folder), 0);
  ASSERT_TRUE(ReadMePath(path, sizeof path));
  std::filesystem::path program(folder);
  if (!program.has_filename()) program = program.parent_path();
  EXPECT_EQ(std::filesystem::path(path), program.parent_path() / "README.txt");
  char small[4];
  EXPECT_FALSE(ReadMePath(small, sizeof small));  // too long for the buffer: nothing
}


// The preview windows there are.
std::vector<HWND> PreviewWindows() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND window, LPARAM list) {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == PREVIEW_WINDOW_CLASS)
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      LPARAM(&found));
  return found;
}

// What is not black on the screen.
RECT LitBox(const Surface& s) {
  RECT box = {s.width, s.height, 0, 0};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if ((SurfaceRow(s, y)[x] & 0xFFFFFF) != 0) {
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
      }
  return box;
}

TEST(AppPreview, TheZoomFitsRoundedDownToTensAboveOneHundred) {
  struct Case {
    int w, h, sw, sh, percent;
  };
  const Case cases[] = {
      {96, 64, 1022, 766, 1060},    // 1064 % fits
      {300, 200, 1280, 1024, 420},  // 426 %
      {1000, 500, 1000, 1000, 100},
      {2000, 1000, 1280, 1024, 64},  // below 100 % it stays as it fits
      {100000, 10, 1000, 1000, 1},   // never below 1 %
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreviewZoomPercent(c.w, c.h, c.sw, c.sh), c.percent) << c.w << " x " << c.h;
}

// The preview covers the screen with the image fitted and centred on black, holds the mouse,
// opens once however often it is asked for, and goes at the first character or left button.
TEST_F(AppCommands, ThePreviewShowsTheImageOverTheScreenUntilAKeyOrAClick) {
  EXPECT_EQ(EnabledState(ID_APP_PREVIEW), 0) << "no document";
  ASSERT_NE(g_app->OpenDocRecord(TestRecord()), nullptr);
  Pump();
  EXPECT_EQ(EnabledState(ID_APP_PREVIEW), 1);
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "a key" : "a click");
    SendFrameCommand(ID_APP_PREVIEW);
    SendFrameCommand(ID_APP_PREVIEW);
    const std::vector<HWND> previews = PreviewWindows();
    ASSERT_EQ(previews.size(), 1u);
    const HWND preview = previews[0];
    EXPECT_EQ(g_previewWindowOpen, 1);
    EXPECT_TRUE(IsWindowVisible(preview));
    EXPECT_EQ(GetCapture(), preview);
    EXPECT_EQ(ShowCursor(TRUE), 0) << "the cursor is hidden";
    ShowCursor(FALSE);
    RECT r;
    GetWindowRect(preview, &r);
    EXPECT_EQ(r.right - r.left, 1024);
    EXPECT_EQ(r.bottom - r.top, 768);
    Pump();
    Surface screen;
    ASSERT_TRUE(HeadlessScreenshot(&screen));
    // 96 x 64 at 1060 % in the 1022 x 766 inside of the border.
    const RECT lit = LitBox(screen);
    EXPECT_EQ(lit.left, 1 + (1022 - 1017) / 2);
    EXPECT_EQ(lit.top, 1 + (766 - 678) / 2);
    EXPECT_EQ(lit.right - lit.left, 1017);
    EXPECT_EQ(lit.bottom - lit.top, 678);
    // The middle is image pixel (48, 31), rows counted from the bottom: the square of column 3,
    // row 1, blue 150, green 80, red 40.
    EXPECT_EQ(SurfaceRow(screen, 384)[512] & 0xFFFFFF, 0x285096u);

    if (byKey) {
      HeadlessType("x");
    } else {
      HeadlessMouseMove(500, 300);
      HeadlessButton(BB_LEFT, true);
    }
    Pump();
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_EQ(g_previewWindowOpen, 0);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(ShowCursor(FALSE), -1) << "the cursor shows again";
    ShowCursor(TRUE);
    if (!byKey) {
      HeadlessButton(BB_LEFT, false);
      Pump();
    }
  }
}

// Closed by a key, the preview hands the keyboard back to the main frame and the document
// window that was active, with the focus in its view, even with a roll-up in front of the
// frame: the view's keys and the frame's accelerators work at once.
TEST_F(AppCommands, ThePreviewGivesTheKeyboardBackToTheDocumentItShowed) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  auto* frame = static_cast<CMDIFrameWnd*>(g_app->m_pMainWnd);
  CMDIChildWnd* first = frame->MDIGetActive();
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CMDIChildWnd* second = frame->MDIGetActive();
  frame->MDIActivate(first);
  SendFrameCommand(ID_APP_TOOL_SETTINGS);
  const HWND rollup = RollupGetWindow(g_rollupHost, PANEL_TOOL_SETTINGS);
  ASSERT_TRUE(rollup && IsWindowVisible(rollup));
  ActiveImageView()->SetFocus();
  Pump();
  const HWND view = ActiveImageView()->m_hWnd;
  ASSERT_EQ(GetActiveWindow(), g_hwndMain);

  SendFrameCommand(ID_APP_PREVIEW);
  ASSERT_EQ(PreviewWindows().size(), 1u);
  HeadlessType("x");
  Pump();
  EXPECT_TRUE(PreviewWindows().empty());
  EXPECT_EQ(GetActiveWindow(), g_hwndMain);
  EXPECT_EQ(GetForegroundWindow(), g_hwndMain);
  EXPECT_EQ(frame->MDIGetActive(), first);
  EXPECT_EQ(GetFocus(), view);
  EXPECT_TRUE(IsWindowVisible(rollup)) << "the roll-up stays";
  // Ctrl+F6 goes to the next document window.
  HeadlessKey(VK_CONTROL, true);
  HeadlessPress(VK_F6);
  HeadlessKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(frame->MDIGetActive(), second);
}

}  // namespace
