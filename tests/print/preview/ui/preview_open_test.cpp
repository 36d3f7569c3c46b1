// The preview run as the print dialog runs it: the frame in the main window's place with its
// menu, bars and dialog bar, the main window and its owned windows back where the frame was
// when it closes, the loop's end, printing from the dialog's preview into a print file, and
// the bars back where the last preview left them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/memory/mem_block.h"
#include "framework/doc/frame.h"
#include "platform/comctl/tooltip.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/position.h"
#include "print/preview/ui/preview_bars.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/placed_items.h"
#include "print/preview/preview_items.h"
#include "print/preview/ui/client_wnd.h"
#include "print/preview/ui/preview_status_bar.h"
#include "print/plate_list.h"
#include "print/print_style.h"
#include "print/ui/layout_page.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/print_run.h"
#include "tests/print/preview/ui/preview_fixture.h"

namespace {

class PreviewOpenTest : public PreviewFixture {
 protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    SetWindowPos(host_, 0, 40, 30, 640, 480, SWP_NOZORDER);
    owned_ = scope_.Add(CreateWindowExA(0, "PrintDialogHost", "", WS_POPUP | WS_VISIBLE, 700, 10, 80, 60,
                                        host_, 0, 0, nullptr));
  }
  static RECT Rect(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
  }
  static bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  // The question for a tip window about the tool `id` of `bar`.
  static TOOLINFO Tool(HWND bar, UINT flags, UINT_PTR id) {
    TOOLINFO info = {};
    info.cbSize = sizeof info;
    info.uFlags = flags;
    info.hwnd = bar;
    info.uId = id;
    return info;
  }

  HWND owned_ = 0;
};

// Open: the frame takes the main window's place and title, the main window and its owned
// window are hidden, the menu offers the request's features, the bars and the dialog bar are
// there. Close: the main window comes back at the frame's last place, its owned window too.
TEST_F(PreviewOpenTest, FrameTakesTheMainWindowsPlaceAndGivesItBack) {
  const RECT mainPlace = Rect(host_);
  RECT framePlace = {}, moved = {};
  bool hidden = false, ownedHidden = false, framed = false, barHidden = false;
  std::string title;
  UINT menuState = 0;
  int statusParts = 0;
  bool optionBar = true;
  const int32_t answer = RunPreview([&](CPrintPreview* preview) {
    ASSERT_NE(preview, nullptr);
    const HWND frame = preview->FrameWindow();
    framePlace = Rect(frame);
    framed = IsWindowVisible(frame);
    hidden = !IsWindowVisible(host_);
    ownedHidden = !IsWindowVisible(owned_);
    char text[256] = "";
    GetWindowTextA(frame, text, sizeof text);
    title = text;
    barHidden = preview->DialogBar() && !IsWindowVisible(preview->DialogBar());
    menuState = GetMenuState(GetMenu(frame), PRV_CMD_CLOSE, MF_BYCOMMAND);
    statusParts = preview->statusBar->PartCount();
    optionBar = preview->optionBar->m_hWnd != 0;
    SetWindowPos(frame, 0, 100, 90, 500, 400, SWP_NOZORDER);
    moved = Rect(frame);
    PostMessageA(frame, WM_COMMAND, PRV_CMD_CLOSE, 0);
  });
  EXPECT_EQ(answer, PRV_RESULT_CLOSED);
  EXPECT_TRUE(Same(framePlace, mainPlace));
  EXPECT_TRUE(framed);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(ownedHidden);
  EXPECT_EQ(title, std::string("Main window") + ResLoadString(13563));
  EXPECT_TRUE(barHidden);
  EXPECT_EQ(menuState & MF_GRAYED, 0u);
  // Without separations: two status parts and no option bar.
  EXPECT_EQ(statusParts, 2);
  EXPECT_FALSE(optionBar);
  EXPECT_TRUE(Same(Rect(host_), moved));
  EXPECT_TRUE(IsWindowVisible(host_));
  EXPECT_TRUE(IsWindowVisible(owned_));
  EXPECT_EQ(working_->preview, nullptr);
  EXPECT_EQ(working_->previewFrame, 0u);
  EXPECT_EQ(working_->previewWindow, 0u);
  EXPECT_FALSE(working_->markFlags & MARK_PREVIEW_RUNNING);
}

// The end message of another window does not end the preview; the preview's own Print does,
// with its answer.
TEST_F(PreviewOpenTest, OnlyThePreviewsOwnEndMessageEndsIt) {
  bool stillOpen = false;
  const int32_t answer = RunPreview([&](CPrintPreview* preview) {
    PostMessageA(host_, PRV_MSG_END, PRV_RESULT_CLOSED, 0);
    PostMessageA(owned_, PRV_MSG_END, PRV_RESULT_CLOSED, 0);
    steps_ = [&, preview](HWND) {
      stillOpen = working_->preview == preview && IsWindowVisible(preview->FrameWindow());
      preview->ExecuteCommand(PRV_CMD_PRINT);
    };
    PostMessageA(host_, WM_STEPS, 0, 0);
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(answer, PRV_RESULT_PRINT);
}

// The commands reach the menu and the bars: the rulers' item is checked and unchecked, the
// status bar hides, the dialog bar shows on the options page, third with separations.
TEST_F(PreviewOpenTest, CommandStatesReachTheMenuAndBars) {
  request_->callerOptions |= CALLER_SEPARATIONS;
  working_->request->callerOptions |= CALLER_SEPARATIONS;
  bool mirrorButton = false;
  UINT rulersBefore = 0, rulersAfter = 0;
  bool statusHidden = false, barShown = false;
  int tab = -1;
  RunPreview([&](CPrintPreview* preview) {
    const HMENU menu = GetMenu(preview->FrameWindow());
    rulersBefore = GetMenuState(menu, PRV_CMD_RULERS, MF_BYCOMMAND);
    preview->ExecuteCommand(PRV_CMD_RULERS);
    rulersAfter = GetMenuState(menu, PRV_CMD_RULERS, MF_BYCOMMAND);
    preview->ExecuteCommand(PRV_CMD_STATUS_BAR);
    statusHidden = !IsWindowVisible(preview->statusBar->m_hWnd);
    preview->ExecuteCommand(PRV_CMD_MIRROR);
    mirrorButton = preview->optionBar->Button(PRV_CMD_MIRROR)->Checked();
    preview->ExecuteCommand(PRV_CMD_MIRROR);
    preview->ExecuteCommand(PRV_CMD_OPTIONS_PAGE);
    barShown = IsWindowVisible(preview->DialogBar());
    tab = int(SendDlgItemMessageA(preview->DialogBar(), PRN_ID_OPTION_TABS, TCM_GETCURSEL, 0, 0));
    // Put the settings back for the other cases.
    preview->ExecuteCommand(PRV_CMD_RULERS);
    preview->ExecuteCommand(PRV_CMD_STATUS_BAR);
    ShowWindow(preview->DialogBar(), SW_HIDE);
    preview->ExecuteCommand(PRV_CMD_CLOSE);
  });
  EXPECT_TRUE(rulersBefore & MF_CHECKED);
  EXPECT_FALSE(rulersAfter & MF_CHECKED);
  EXPECT_TRUE(statusHidden);
  EXPECT_TRUE(barShown);
  EXPECT_EQ(tab, 2);
  EXPECT_TRUE(mirrorButton);
}

// Saving the settings as a style makes that style the one File > Delete Style deletes at once.
TEST_F(PreviewOpenTest, DeleteStyleFollowsTheStyleJustSaved) {
  std::snprintf(working_->styleName, sizeof working_->styleName, "Walk style");
  working_->deviceFlags &= ~DEV_STYLE_MODIFIED;
  UINT before = 0, after = 0;
  RunPreview([&](CPrintPreview* preview) {
    const HMENU menu = GetMenu(preview->FrameWindow());
    before = GetMenuState(menu, PRV_CMD_DELETE_STYLE, MF_BYCOMMAND);
    preview->ExecuteCommand(PRV_CMD_SAVE_STYLE);
    after = GetMenuState(menu, PRV_CMD_DELETE_STYLE, MF_BYCOMMAND);
    preview->ExecuteCommand(PRV_CMD_CLOSE);
  });
  EXPECT_TRUE(PrintStyleRemove(working_, "Walk style"));
  EXPECT_TRUE(before & MF_GRAYED);
  EXPECT_FALSE(after & MF_GRAYED);
}

// From the print dialog: Preview opens the preview on the dialog's job; Close there brings
// the dialog back; Print there asks for the print file and prints into it.
TEST_F(PreviewOpenTest, PrintDialogPreviewClosesBackAndPrintsToFile) {
  PrnSetPreviewRunner(PrnPreviewFromDialog);
  request_->callerOptions |= CALLER_PREVIEW_ROW | CALLER_SEPARATIONS;
  const std::string chosen = folder_ + "/from_preview.ps";
  int previews = 0, dialogs = 0;
  bool previewButton = false;
  std::function<void(HWND)> dialogSteps;
  std::function<void(HWND)> previewSteps = [&](HWND) {
    auto* preview = static_cast<CPrintPreview*>(request_->job->preview);
    ASSERT_NE(preview, nullptr);
    ++previews;
    if (previews == 1) {
      // Close: back to the dialog, which runs the next steps.
      steps_ = dialogSteps;
      preview->ExecuteCommand(PRV_CMD_CLOSE);
      return;
    }
    // Print: the print file's question comes next.
    preview->ExecuteCommand(PRV_CMD_PRINT);
    steps_ = [&](HWND) { Answer(GetActiveWindow(), chosen); };
    PostMessageA(host_, WM_STEPS, 0, 0);
  };
  dialogSteps = [&](HWND dialog) {
    ++dialogs;
    previewButton = IsWindowVisible(GetDlgItem(dialog, PRN_ID_PREVIEW));
    CheckDlgButton(dialog, PRN_ID_TO_FILE, BST_CHECKED);
    Press(dialog, PRN_ID_TO_FILE);
    steps_ = previewSteps;
    PostMessageA(host_, WM_STEPS, 0, 0);
    Press(dialog, PRN_ID_PREVIEW);
  };
  const int32_t printed = int32_t(RunSteps([&] { return INT_PTR(PrnRunWithDialog(request_)); }, dialogSteps));
  PrnSetPreviewRunner(nullptr);
  EXPECT_EQ(previews, 2);
  EXPECT_EQ(dialogs, 2);
  EXPECT_TRUE(previewButton);
  EXPECT_EQ(printed, 1);
  ASSERT_TRUE(std::filesystem::exists(chosen));
  EXPECT_GT(std::filesystem::file_size(chosen), 0u);
  EXPECT_EQ(g_printed.size(), 2u);
}

// The dialog bar works on the open preview: ticking "Fit to the page" on the layout page puts
// the sheet's image where the job now places it at once; OK stores the pages and hides the
// bar, the preview stays. After the layout the zoom box names the zoom; the navigator holds
// the sheets after the entry lists are rebuilt and marks the sheet gone to.
TEST_F(PreviewOpenTest, TheSheetAndItsBarsFollowTheJob) {
  PrnRect before = {}, after = {}, placed = {};
  bool barHidden = false, stillOpen = false, fitStored = false;
  int tabs = 0, current = -1;
  char zoom[64] = "";
  RunPreview([&](CPrintPreview* preview) {
    const HWND view = preview->ClientWindow();
    UpdateWindow(view);
    const PreviewEditState* state = working_->previewEdit;
    ASSERT_GT(state->count, 0);
    before = state->items[0].layoutRect;
    preview->ShowDialogBarPage(1);
    const HWND page = PageWindowOfKind(preview->DialogBar(), PRN_PAGE_LAYOUT);
    ASSERT_NE(page, 0u);
    CheckDlgButton(page, LAYOUT_ID_FIT, BST_CHECKED);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(LAYOUT_ID_FIT, BN_CLICKED), LPARAM(GetDlgItem(page, LAYOUT_ID_FIT)));
    UpdateWindow(view);
    after = state->items[0].layoutRect;
    placed = PreviewPagePlacement(working_, 0);
    SendMessageA(preview->DialogBar(), WM_COMMAND, IDOK, 0);
    barHidden = !IsWindowVisible(preview->DialogBar());
    stillOpen = working_->preview == preview;
    fitStored = working_->outputFlags & OUT_FIT;
    GetWindowTextA(preview->toolBar->ZoomBox(), zoom, sizeof zoom);
    // The entry lists rebuilt, then the next sheet: the navigator follows each.
    PageNavigator* nav = preview->client->split.navigator;
    ASSERT_NE(nav, nullptr);
    preview->RefreshItems();
    tabs = nav->Count();
    preview->GoToSheet(working_->sheetLayout->currentSheet + 1, working_->sheetLayout->side);
    current = nav->current;
    preview->ExecuteCommand(PRV_CMD_CLOSE);
  });
  EXPECT_FALSE(before.left == after.left && before.right == after.right && before.top == after.top);
  EXPECT_EQ(after.left, placed.left);
  EXPECT_EQ(after.right, placed.right);
  EXPECT_EQ(after.top, placed.top);
  EXPECT_EQ(after.bottom, placed.bottom);
  EXPECT_TRUE(barHidden);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(fitStored);
  EXPECT_STREQ(zoom, ResLoadString(13557));
  EXPECT_EQ(tabs, 2);
  EXPECT_EQ(current, 1);
}

// A job that prints separations opens on its printing plates: the pages are cyan, so each of
// the two sheets has its cyan plate, listed and counted, and the plate still prints after the
// preview chose its plates; the colour-output flag follows the separations choice.
TEST_F(PreviewOpenTest, SeparationsOpenOnThePrintingPlates) {
  request_->callerOptions |= CALLER_SEPARATIONS;
  working_->request->callerOptions |= CALLER_SEPARATIONS;
  working_->outputFlags |= OUT_SEPARATIONS;
  working_->outputFlags &= ~OUT_COLOR_OPTION;
  working_->markFlags |= MARK_IN_COLOR;
  INT_PTR entries = -1, plates = -1;
  int32_t noItems = -1, counted = -1;
  uint32_t cyanFlags = 0;
  bool inColour = true;
  RunPreview([&](CPrintPreview* preview) {
    entries = preview->navList->GetSize();
    plates = preview->auxList->GetSize();
    noItems = preview->noItems;
    counted = preview->auxList->PlateCount(0, 0);
    const auto* list = static_cast<const PlateListData*>(MemBlockLock(working_->outputState->plateList));
    cyanFlags = list->entries[PLATE_CYAN].flags;
    MemBlockUnlock(working_->outputState->plateList);
    inColour = working_->markFlags & MARK_IN_COLOR;
    preview->ExecuteCommand(PRV_CMD_CLOSE);
  });
  EXPECT_EQ(entries, 2) << "one cyan plate a sheet";
  EXPECT_EQ(plates, 2);
  EXPECT_EQ(noItems, 0);
  EXPECT_EQ(counted, 1);
  EXPECT_TRUE(cyanFlags & PLATE_PRINT);
  EXPECT_FALSE(inColour) << "separations not printed in colour";
}

}  // namespace

// The bars come back where they were left: the option bar first floats beside the frame's top
// left corner, then where the user moved its frame, then on the side it was docked on with the
// main bar on its own; a missing or damaged stored place gives the first place again.
TEST_F(PreviewOpenTest, TheBarsComeBackWhereTheyWereLeft) {
  request_->callerOptions |= CALLER_SEPARATIONS;
  working_->request->callerOptions |= CALLER_SEPARATIONS;
  const char* sections[] = {"Print Preview-Bar5015", "Print Preview-Bar5016"};
  auto forget = [&] {
    for (const char* section : sections) WritePrivateProfileStringA(section, nullptr, nullptr, IniGetPath());
  };
  forget();
  struct Seen {
    bool floating = false;
    POINT at = {};  // of the floating frame, from the preview frame's top left
    UINT mainSide = 0, optionSide = 0;
  };
  // Opens the preview, notes where the bars are, runs `change` and closes.
  auto open = [&](const std::function<void(CPrintPreview*)>& change) {
    Seen seen;
    RunPreview([&](CPrintPreview* preview) {
      const RECT frame = Rect(preview->FrameWindow());
      CPreviewToolBar5016* bar = preview->optionBar;
      seen.floating = bar->IsFloating();
      seen.optionSide = bar->m_pDockBar ? UINT(bar->m_pDockBar->GetDlgCtrlID()) : 0;
      seen.mainSide = preview->toolBar->m_pDockBar ? UINT(preview->toolBar->m_pDockBar->GetDlgCtrlID()) : 0;
      if (seen.floating) {
        const RECT floating = Rect(bar->GetParentFrame()->m_hWnd);
        seen.at = {floating.left - frame.left, floating.top - frame.top};
      }
      change(preview);
      preview->ExecuteCommand(PRV_CMD_CLOSE);
    });
    return seen;
  };
  const POINT first = {50, 105};
  Seen seen = open([&](CPrintPreview* preview) {
    const RECT frame = Rect(preview->FrameWindow());
    SetWindowPos(preview->optionBar->GetParentFrame()->m_hWnd, 0, frame.left + 200, frame.top + 150, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  });
  EXPECT_TRUE(seen.floating);
  EXPECT_EQ(seen.at.x, first.x);
  EXPECT_EQ(seen.at.y, first.y);
  EXPECT_EQ(seen.mainSide, UINT(AFX_IDW_DOCKBAR_TOP));
  seen = open([&](CPrintPreview* preview) {
    preview->frame->DockControlBar(preview->optionBar, AFX_IDW_DOCKBAR_LEFT);
    preview->frame->DockControlBar(preview->toolBar, AFX_IDW_DOCKBAR_BOTTOM);
  });
  EXPECT_TRUE(seen.floating);
  EXPECT_EQ(seen.at.x, 200) << "where its frame was moved";
  EXPECT_EQ(seen.at.y, 150);
  seen = open([](CPrintPreview*) {});
  EXPECT_FALSE(seen.floating);
  EXPECT_EQ(seen.optionSide, UINT(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(seen.mainSide, UINT(AFX_IDW_DOCKBAR_BOTTOM));

  // Damaged, then missing: the first place.
  WritePrivateProfileStringA(sections[1], "DockBar", "7", IniGetPath());
  for (int run = 0; run < 2; ++run) {
    seen = open([](CPrintPreview*) {});
    EXPECT_TRUE(seen.floating) << run;
    EXPECT_EQ(seen.at.x, first.x) << run;
    EXPECT_EQ(seen.at.y, first.y) << run;
    forget();
  }
}

// The bars' buttons show their commands' images of bitmap 12306, each with its tip; a checked
// button is drawn pushed in; the state window is a tool too; the style list is drawn by the
// print styles' drawing and is the job's style combo.
TEST_F(PreviewOpenTest, BarsShowImagesAndTips) {
  request_->callerOptions |= CALLER_SEPARATIONS;
  working_->request->callerOptions |= CALLER_SEPARATIONS;
  struct Case { UINT id; int image; };
  const Case cases[] = {{PRV_CMD_PRINT, 0},       {PRV_CMD_PREV, 3},          {PRV_CMD_NEXT, 4},
                        {PRV_CMD_ZOOM_TOOL, 5},   {PRV_CMD_PICK, 6},          {PRV_CMD_COMPOSITE, 16},
                        {PRV_CMD_ALL_PLATES, 17}, {PRV_CMD_PLATES_SHOWN, 18}, {PRV_CMD_PLATES_MIXED, 19},
                        {PRV_CMD_PLATES_OFF, 20}, {PRV_CMD_AUTO_PLATES, 23},  {PRV_CMD_NEGATIVE, 25},
                        {PRV_CMD_MIRROR, 24}};
  std::vector<int> images;
  std::vector<bool> tips;
  COLORREF raised = 0, sunk = 0;
  bool stateTip = false, ownerDrawn = false, isJobCombo = false;
  RunPreview([&](CPrintPreview* preview) {
    for (const Case& c : cases) {
      CPreviewBar* bar = preview->toolBar->Button(c.id) ? static_cast<CPreviewBar*>(preview->toolBar)
                                                        : static_cast<CPreviewBar*>(preview->optionBar);
      CPreviewBarButton* button = bar->Button(c.id);
      images.push_back(button ? button->Image() : -2);
      TOOLINFO info = Tool(bar->m_hWnd, TTF_IDISHWND, UINT_PTR(button ? button->m_hWnd : 0));
      tips.push_back(SendMessageA(bar->Tooltips(), TTM_GETTOOLINFOA, 0, LPARAM(&info)) != 0);
    }
    // The mirror button's face, plain and checked.
    CPreviewBarButton* mirror = preview->optionBar->Button(PRV_CMD_MIRROR);
    const HDC screen = GetDC(0);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bits = CreateCompatibleBitmap(screen, 23, 22);
    SelectObject(dc, bits);
    DRAWITEMSTRUCT item = {ODT_BUTTON, PRV_CMD_MIRROR, 0, ODA_DRAWENTIRE, 0, mirror->m_hWnd, dc, {0, 0, 23, 22}, 0};
    for (auto [checked, pixel] : {std::pair{false, &raised}, std::pair{true, &sunk}}) {
      mirror->SetChecked(checked);
      mirror->DrawItem(&item);
      *pixel = GetPixel(dc, 0, 0);
    }
    mirror->SetChecked(false);
    DeleteDC(dc);
    DeleteObject(bits);
    ReleaseDC(0, screen);
    // The state window registers its tip once painted.
    const HWND state = GetDlgItem(preview->optionBar->m_hWnd, 5010);
    UpdateWindow(state);
    TOOLINFO info = Tool(preview->optionBar->m_hWnd, TTF_IDISHWND, UINT_PTR(state));
    stateTip = SendMessageA(preview->optionBar->Tooltips(), TTM_GETTOOLINFOA, 0, LPARAM(&info)) != 0;
    const HWND styles = preview->toolBar->StyleList();
    ownerDrawn = GetWindowLongA(styles, GWL_STYLE) & CBS_OWNERDRAWFIXED;
    isJobCombo = working_->styleCombo == styles;
    preview->ExecuteCommand(PRV_CMD_CLOSE);
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(images[i], cases[i].image) << cases[i].id;
    EXPECT_TRUE(tips[i]) << cases[i].id;
  }
  EXPECT_NE(raised, sunk);
  EXPECT_TRUE(stateTip);
  EXPECT_TRUE(ownerDrawn);
  EXPECT_TRUE(isJobCombo);
}

// The status bar names the item the layout made current (the page that shows its handles),
// and nothing once Esc deselects it.
TEST_F(PreviewOpenTest, StatusBarFollowsTheSelection) {
  std::string laidOut, deselected;
  RunPreview([&](CPrintPreview* preview) {
    UpdateWindow(preview->ClientWindow());
    laidOut = preview->statusBar->PartText(0);
    SendMessageA(preview->ClientWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    deselected = preview->statusBar->PartText(0);
    preview->ExecuteCommand(PRV_CMD_CLOSE);
  });
  const std::string nothing = std::string(ResLoadString(13597)) + ResLoadString(13598);
  EXPECT_NE(laidOut.find("Page 1"), std::string::npos) << laidOut;
  EXPECT_EQ(deselected, nothing);
}

// The status bar's tools follow its parts: resting the pointer on the printer's colour icon of
// the output part shows that tool's tip below the pointer; on the printer's name, its tip
// centred below the name's area.
TEST_F(PreviewOpenTest, StatusBarPartsHaveTips) {
  request_->callerOptions |= CALLER_SEPARATIONS;
  working_->request->callerOptions |= CALLER_SEPARATIONS;
  struct Hover { UINT id; RECT area, tip; bool before, shown; };
  Hover hovers[] = {{13592, {}, {}, true, false}, {13590, {}, {}, true, false}};
  RECT selection = {};
  HeadlessClockStart(1000);
  RunPreview([&](CPrintPreview* preview) {
    CPreviewStatusBar* bar = preview->statusBar;
    const HWND tips = bar->Tooltips();
    TOOLINFO info = Tool(bar->m_hWnd, 0, 13618);
    if (SendMessageA(tips, TTM_GETTOOLINFOA, 0, LPARAM(&info))) selection = info.rect;
    for (Hover& h : hovers) {
      info = Tool(bar->m_hWnd, 0, h.id);
      if (!SendMessageA(tips, TTM_GETTOOLINFOA, 0, LPARAM(&info))) continue;
      h.area = info.rect;
      MapWindowPoints(bar->m_hWnd, 0, reinterpret_cast<POINT*>(&h.area), 2);
      const POINT at = {(info.rect.left + info.rect.right) / 2, (info.rect.top + info.rect.bottom) / 2};
      bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
      PumpIdle();
      h.before = IsWindowVisible(tips);
      HeadlessClockAdvance(TOOLTIP_SHOW_MS);
      PumpIdle();
      h.shown = IsWindowVisible(tips);
      GetWindowRect(tips, &h.tip);
    }
    preview->ExecuteCommand(PRV_CMD_CLOSE);
  });
  HeadlessClockStop();
  EXPECT_EQ(selection.left, 0);
  EXPECT_GT(selection.right, 0);
  const Hover& colour = hovers[0];
  const Hover& printer = hovers[1];
  EXPECT_EQ(colour.area.right - colour.area.left, 16);
  EXPECT_EQ(printer.area.right - printer.area.left, 186);
  EXPECT_EQ(colour.area.left, printer.area.left + 208);
  for (const Hover& h : hovers) {
    EXPECT_GT(h.area.bottom, h.area.top) << h.id;
    EXPECT_FALSE(h.before) << h.id;
    EXPECT_TRUE(h.shown) << h.id;
  }
  // The plain tip below the pointer, the centred one below its area's middle.
  EXPECT_EQ(colour.tip.top, (colour.area.top + colour.area.bottom) / 2 + 20);
  EXPECT_EQ(printer.tip.top, printer.area.bottom);
  EXPECT_LE(std::abs((printer.tip.left + printer.tip.right) - (printer.area.left + printer.area.right)), 1);
}
