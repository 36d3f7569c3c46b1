// The print options dialog run modally over a host window, and from the print dialog's Options
// button: its pages on their tabs and the registry that finds them, the options page loading
// from the job, refusing what it cannot take, storing on OK, and Cancel leaving the job as it
// was.
#include "print/ui/print_options_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "foundation/units.h"
#include "platform/comctl/tab.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/print_settings.h"
#include "print/print_style.h"
#include "print/ui/options_page.h"
#include "tests/caught_boxes.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

class PrintOptionsTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    request_->pageCount = 1;
    job_->firstPage = job_->lastPage = job_->pageListCount = 1;
    job_->copies = 1;
    // The plates of a begun job.
    ASSERT_EQ(PrnOutputStateCreate(job_), 1);
    job_->outputState->plateList = PrnPlateListCreate();
    ASSERT_NE(job_->outputState->plateList, nullptr);
  }
  INT_PTR Run(std::function<void(HWND)> steps) {
    return RunSteps([this] { return PrnOptionsDialogRun(job_, host_); }, std::move(steps));
  }
  static HWND Page(HWND dialog) { return PageWindowOfKind(dialog, PRN_PAGE_OPTIONS); }
  // The options page brought up, as its tab's click does.
  static HWND Shown(HWND dialog) {
    EXPECT_EQ(ChooseTab(dialog, TabIndexOfKind(dialog, PRN_PAGE_OPTIONS)), TabIndexOfKind(dialog, PRN_PAGE_OPTIONS));
    return Page(dialog);
  }
  static void Radio(HWND page, int id) {
    CheckRadioButton(page, OPT_ID_BLACK_AND_WHITE, OPT_ID_COLOUR, id);
    Press(page, id);
  }
  static void Select(HWND page, int id, int index) {
    SendDlgItemMessageA(page, id, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(page, id)));
  }
  static void SelectText(HWND page, int id, const char* text) {
    const LRESULT i = SendDlgItemMessageA(page, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
    ASSERT_NE(i, CB_ERR) << text;
    Select(page, id, int(i));
  }
  static void Type(HWND page, int id, const char* text) { SetDlgItemTextA(page, id, text); }
  std::vector<int> Kinds(HWND dialog) const {
    std::vector<int> kinds;
    const int tabs = int(SendDlgItemMessageA(dialog, PRN_ID_OPTION_TABS, TCM_GETITEMCOUNT, 0, 0));
    for (int tab = 0; tab < tabs; ++tab) {
      kinds.push_back(PageKindAt(dialog, tab));
      EXPECT_NE(PageWindowAt(dialog, tab), 0u) << tab;
    }
    return kinds;
  }
};

// The pages sit on the tabs in the order of their kinds; the registry answers for each kind,
// for the last slot, and nothing for windows, tabs and kinds that are not there.
TEST_F(PrintOptionsTest, PagesSitOnTabsByKind) {
  struct Case {
    uint32_t options;
    std::vector<int> kinds;
    LPARAM firstContext;
  };
  const Case cases[] = {
      {0, {PRN_PAGE_LAYOUT, PRN_PAGE_OPTIONS}, PRN_HELP_LAYOUT_PAGE},
      {CALLER_SEPARATIONS, {PRN_PAGE_LAYOUT, PRN_PAGE_SEPARATIONS, PRN_PAGE_OPTIONS}, PRN_HELP_LAYOUT_PAGE},
  };
  for (const Case& c : cases) {
    request_->callerOptions = c.options;
    contexts_.clear();
    EXPECT_EQ(Run([&](HWND dialog) {
                EXPECT_EQ(Kinds(dialog), c.kinds) << c.options;
                for (size_t tab = 0; tab < c.kinds.size(); ++tab) {
                  EXPECT_EQ(TabIndexOfKind(dialog, c.kinds[tab]), int(tab));
                  EXPECT_EQ(PageWindowOfKind(dialog, c.kinds[tab]), PageWindowAt(dialog, int(tab)));
                  EXPECT_EQ(PrnOptionsJob(PageWindowAt(dialog, int(tab))), job_);
                }
                EXPECT_EQ(PrnOptionsJob(dialog), job_);
                EXPECT_EQ(PageWindowAt(dialog, -1), 0u);
                EXPECT_EQ(PageWindowAt(dialog, int(c.kinds.size())), 0u);
                EXPECT_EQ(TabIndexOfKind(dialog, 4), -1);
                EXPECT_EQ(SetPageKind(dialog, 4, PRN_PAGE_SLOTS - 1), 1);
                EXPECT_EQ(TabIndexOfKind(dialog, 4), PRN_PAGE_SLOTS - 1);
                EXPECT_EQ(PageKindAt(dialog, PRN_PAGE_SLOTS - 1), 4);
                EXPECT_EQ(SetPageKind(dialog, 4, PRN_PAGE_SLOTS), 0);
                EXPECT_EQ(PageKindAt(dialog, PRN_PAGE_SLOTS), 0);
                Press(dialog, IDCANCEL);
              }),
              IDCANCEL);
    ASSERT_FALSE(contexts_.empty());
    EXPECT_EQ(contexts_.front(), c.firstContext);
    EXPECT_EQ(contexts_.back(), 0);
  }
  // Windows that are no options dialog.
  EXPECT_EQ(PrnOptionsJob(host_), nullptr);
  EXPECT_EQ(TabIndexOfKind(host_, PRN_PAGE_OPTIONS), -1);
  EXPECT_EQ(PageKindAt(host_, 0), 0);
  EXPECT_EQ(PageWindowAt(host_, 0), 0u);
  EXPECT_EQ(SetPageKind(host_, PRN_PAGE_OPTIONS, 0), 0);
  EXPECT_EQ(ValidatePage(host_, 0, job_), 1);
}

// A tab change stores the page left; a page that refuses keeps its tab. The page shown catches
// up with the job and its help context goes to the owner.
TEST_F(PrintOptionsTest, PagesThatRefuseKeepTheirTab) {
  request_->callerOptions = CALLER_SEPARATIONS;
  job_->deviceFlags |= DEV_POSTSCRIPT;
  CaughtBoxes boxes;
  EXPECT_EQ(Run([&](HWND dialog) {
              const int options = TabIndexOfKind(dialog, PRN_PAGE_OPTIONS);
              const int separations = TabIndexOfKind(dialog, PRN_PAGE_SEPARATIONS);
              const HWND page = Page(dialog);
              contexts_.clear();
              ASSERT_EQ(ChooseTab(dialog, options), options);
              EXPECT_TRUE(IsWindowVisible(page));
              EXPECT_EQ(contexts_, std::vector<LPARAM>{PRN_HELP_OPTIONS_PAGE});
              Type(page, OPT_ID_FREQUENCY, "eighty");
              EXPECT_EQ(ChooseTab(dialog, separations), options);
              EXPECT_TRUE(IsWindowVisible(page));
              Type(page, OPT_ID_FREQUENCY, "90");
              EXPECT_EQ(ChooseTab(dialog, separations), separations);
              EXPECT_FALSE(IsWindowVisible(page));
              EXPECT_EQ(job_->screenFrequency, 90);
              // Coming back shows the job's frequency, whatever the field held.
              job_->screenFrequency = 75;
              EXPECT_EQ(ChooseTab(dialog, options), options);
              EXPECT_EQ(Text(page, OPT_ID_FREQUENCY), "75");
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(job_->screenFrequency, 75);
}

// What the page shows of the job: the fountain steps brought into the printer's range, the
// colour output forced to colour while separations print, the layout lock off while tiling.
TEST_F(PrintOptionsTest, OptionsPageShowsTheJob) {
  struct Case {
    bool postscript;
    int32_t steps;
    uint32_t outputFlags, colorFlags, markFlags;
    int stepsShown;
    int radio;
    bool greyEnabled, lockEnabled, lockChecked, textInBlackEnabled;
  };
  const Case cases[] = {
      {true, 0, 0, 0, 0, 128, OPT_ID_COLOUR, true, true, false, true},
      {false, 0, 0, COLOR_GREY, 0, 64, OPT_ID_GREY, true, true, false, true},
      {false, 900, 0, COLOR_ALL_BLACK | COLOR_HIDE_TEXT, 0, 250, OPT_ID_BLACK_AND_WHITE, true, true, false, false},
      {true, 900, OUT_SEPARATIONS, COLOR_GREY, MARK_LAYOUT_LOCK, 900, OPT_ID_COLOUR, false, true, true, true},
      {true, 40, OUT_TILING, 0, MARK_LAYOUT_LOCK, 40, OPT_ID_COLOUR, true, false, false, true},
  };
  for (const Case& c : cases) {
    job_->deviceFlags = c.postscript ? job_->deviceFlags | DEV_POSTSCRIPT : job_->deviceFlags & ~DEV_POSTSCRIPT;
    job_->fountainSteps = c.steps;
    job_->outputFlags = c.outputFlags;
    job_->colorFlags = c.colorFlags;
    job_->markFlags = c.markFlags;
    const int at = int(&c - cases);
    Run([&](HWND dialog) {
      const HWND page = Shown(dialog);
      EXPECT_EQ(VfGetValue(page, OPT_ID_FOUNTAIN_STEPS, UNIT_PLAIN), c.stepsShown) << at;
      EXPECT_TRUE(Checked(page, c.radio)) << at;
      EXPECT_EQ(Enabled(page, OPT_ID_GREY), c.greyEnabled) << at;
      EXPECT_EQ(Enabled(page, OPT_ID_BLACK_AND_WHITE), c.greyEnabled) << at;
      EXPECT_EQ(Enabled(page, OPT_ID_LAYOUT_LOCK), c.lockEnabled) << at;
      EXPECT_EQ(Checked(page, OPT_ID_LAYOUT_LOCK), c.lockChecked) << at;
      EXPECT_EQ(Enabled(page, OPT_ID_TEXT_IN_BLACK), c.textInBlackEnabled) << at;
      EXPECT_EQ(Enabled(page, OPT_ID_FREQUENCY), c.postscript) << at;
      EXPECT_EQ(Text(page, OPT_ID_FREQUENCY), "Printer's default") << at;
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(job_->fountainSteps, c.stepsShown) << at;
    EXPECT_EQ(bool(job_->markFlags & MARK_LAYOUT_LOCK), c.lockChecked) << at;
  }
}

// A page that cannot take its values keeps the dialog open, and says why for the fountain
// steps; once they are right, OK ends the dialog.
TEST_F(PrintOptionsTest, OkWaitsForValuesThePageTakes) {
  struct Case {
    bool postscript;
    int steps;
    const char* frequency;
    std::vector<std::string> boxes;
    int stepsAfter;
  };
  const Case cases[] = {
      {false, 300, "Printer's default", {"Type a number of fountain steps of at most 250."}, 250},
      {true, 2001, "85", {"Type a number of fountain steps of at most 2000."}, 2000},
      {true, 300, "eighty", {}, 300},
      {true, 300, "Custom screens", {}, 300},
      {true, 300, "-5", {}, 300},
  };
  for (const Case& c : cases) {
    job_->deviceFlags = c.postscript ? job_->deviceFlags | DEV_POSTSCRIPT : job_->deviceFlags & ~DEV_POSTSCRIPT;
    CaughtBoxes boxes;
    EXPECT_EQ(Run([&](HWND dialog) {
                const HWND page = Shown(dialog);
                VfSetValue(page, OPT_ID_FOUNTAIN_STEPS, c.steps, UNIT_PLAIN);
                Type(page, OPT_ID_FREQUENCY, c.frequency);
                Press(dialog, IDOK);
                ASSERT_TRUE(IsWindow(dialog)) << c.steps << " " << c.frequency;
                EXPECT_EQ(boxes.texts(), c.boxes);
                EXPECT_EQ(VfGetValue(page, OPT_ID_FOUNTAIN_STEPS, UNIT_PLAIN), c.stepsAfter);
                // Enter on the page acts on the dialog, once the values are right.
                Type(page, OPT_ID_FREQUENCY, "Printer's default");
                VfSetValue(page, OPT_ID_FOUNTAIN_STEPS, 200, UNIT_PLAIN);
                SendMessageA(page, WM_COMMAND, IDOK, 0);
              }),
              IDOK);
    EXPECT_EQ(job_->fountainSteps, 200);
    EXPECT_EQ(job_->screenFrequency, 0);
  }
}

// OK stores every control into the job and the further settings into the print settings.
TEST_F(PrintOptionsTest, OkStoresThePage) {
  job_->deviceFlags |= DEV_POSTSCRIPT;
  job_->colorFlags = COLOR_HIDE_TEXT;
  ASSERT_EQ(PrnSetIntSetting(PRN_SET_MARK_OPTIONS, 1), 1);
  ASSERT_EQ(PrnSetIntSetting(PRN_SET_SPOT_PLATES, 2), 1);
  EXPECT_EQ(Run([&](HWND dialog) {
              const HWND page = Shown(dialog);
              SelectText(page, OPT_ID_FREQUENCY, "85");
              Click(page, OPT_ID_SHOW_IMAGES);
              Click(page, OPT_ID_SHOW_TEXT);
              EXPECT_TRUE(Enabled(page, OPT_ID_TEXT_IN_BLACK));
              Click(page, OPT_ID_TEXT_IN_BLACK);
              Radio(page, OPT_ID_GREY);
              Click(page, OPT_ID_LAYOUT_LOCK);
              // A choice, then a number: the second choice shows the first's value kept.
              Select(page, OPT_ID_SETTING, OPT_SETTING_PAGE_PICTURES);
              EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, OPT_ID_SETTING_CHOICE)));
              EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, OPT_ID_SETTING_VALUE)));
              EXPECT_EQ(SendDlgItemMessageA(page, OPT_ID_SETTING_CHOICE, CB_GETCURSEL, 0, 0), 1);
              Select(page, OPT_ID_SETTING_CHOICE, 2);
              Select(page, OPT_ID_SETTING, 5);
              EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, OPT_ID_SETTING_VALUE)));
              EXPECT_EQ(VfGetValue(page, OPT_ID_SETTING_VALUE, UNIT_PLAIN), 2);
              VfSetValue(page, OPT_ID_SETTING_VALUE, 7, UNIT_PLAIN);
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_EQ(job_->screenFrequency, 85);
  EXPECT_EQ(job_->colorFlags & (COLOR_HIDE_IMAGES | COLOR_HIDE_GRAPHICS | COLOR_HIDE_TEXT | COLOR_TEXT_IN_BLACK |
                                COLOR_GREY | COLOR_ALL_BLACK),
            COLOR_HIDE_IMAGES | COLOR_TEXT_IN_BLACK | COLOR_GREY);
  EXPECT_TRUE(job_->markFlags & MARK_LAYOUT_LOCK);
  EXPECT_TRUE(job_->markFlags & MARK_SETTING_21);
  EXPECT_TRUE(job_->markFlags & MARK_SETTING_22);
  EXPECT_EQ(job_->optionValues[OPT_SETTING_PAGE_PICTURES], 2);
  EXPECT_EQ(PrnGetIntSetting(PRN_SET_MARK_OPTIONS, 1), 2);
  EXPECT_EQ(PrnGetIntSetting(PRN_SET_SPOT_PLATES, 2), 7);
}

// Separations print only spot plates when no process plate prints and neither process option
// is on; OK keeps the layout page's unit for the next print.
TEST_F(PrintOptionsTest, TheDialogNotesSpotPlatesOnlyAndKeepsTheUnit) {
  auto* plates = static_cast<PlateListData*>(MemBlockLock(job_->outputState->plateList));
  ASSERT_NE(plates, nullptr);
  ASSERT_GE(plates->count, uint32_t(PLATE_FIRST_INK));
  const struct {
    uint32_t processPrint;  // bit i: process plate i prints
    uint32_t outputFlags, markFlags;
    bool spotsOnly;
  } cases[] = {
      {0, 0, 0, true},
      {1u << PLATE_BLACK, 0, 0, false},
      {0, OUT_PROCESS_PLATES, 0, false},
      {0, 0, MARK_SIX_COLOUR, false},
  };
  ASSERT_EQ(PrnSetIntSetting(PRN_SET_UNIT, 1), 1);
  if (!job_->dialogState) job_->dialogState = static_cast<PrintUiState*>(MemCalloc(1, sizeof(PrintUiState)));
  ASSERT_NE(job_->dialogState, nullptr);
  const int32_t* units = PrnAllowedUnits();
  ASSERT_NE(units[1], -1);
  job_->dialogState->unitCode = uint8_t(units[1]);
  for (const auto& c : cases) {
    for (int i = 0; i < PLATE_FIRST_INK; ++i)
      plates->entries[i].flags = c.processPrint & (1u << i) ? plates->entries[i].flags | PLATE_PRINT
                                                            : plates->entries[i].flags & ~PLATE_PRINT;
    job_->outputFlags = c.outputFlags;
    job_->markFlags = c.markFlags;
    Run([&](HWND dialog) { Press(dialog, IDOK); });
    EXPECT_EQ(bool(job_->deviceFlags & (1u << 2)), c.spotsOnly) << int(&c - cases);
  }
  MemBlockUnlock(job_->outputState->plateList);
  EXPECT_EQ(PrnGetIntSetting(PRN_SET_UNIT, 1), units[1]);
}

// A change notes the job's style modified when the style includes that setting.
TEST_F(PrintOptionsTest, ChangesMarkTheStyleModified) {
  job_->deviceFlags |= DEV_POSTSCRIPT;
  const struct {
    int setting;
    bool modified;
  } cases[] = {{39, true}, {44, true}, {45, false}};
  for (const auto& c : cases) {
    std::memset(job_->styleMask, 0, sizeof job_->styleMask);
    job_->styleMask[c.setting / 8] = uint8_t(1u << (c.setting % 8));
    job_->deviceFlags &= ~DEV_STYLE_MODIFIED;
    Run([&](HWND dialog) {
      const HWND page = Shown(dialog);
      SelectText(page, OPT_ID_FREQUENCY, "85");
      Radio(page, OPT_ID_GREY);
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(bool(job_->deviceFlags & DEV_STYLE_MODIFIED), c.modified) << c.setting;
  }
}

// Opening the page, moving the focus over its controls and double-clicking a box change no
// setting: the style the job was made from still describes it.
TEST_F(PrintOptionsTest, LookingAtThePageChangesNoSetting) {
  job_->deviceFlags |= DEV_POSTSCRIPT;
  job_->screenFrequency = 75;
  std::memset(job_->styleMask, 0xFF, sizeof job_->styleMask);
  job_->deviceFlags &= ~DEV_STYLE_MODIFIED;
  Run([&](HWND dialog) {
    const HWND page = Shown(dialog);
    for (int id : {OPT_ID_FREQUENCY, OPT_ID_SHOW_IMAGES, OPT_ID_GREY, OPT_ID_LAYOUT_LOCK, OPT_ID_FREQUENCY})
      SetFocus(GetDlgItem(page, id));
    for (UINT code : {UINT(CBN_SETFOCUS), UINT(CBN_KILLFOCUS), UINT(CBN_DROPDOWN), UINT(CBN_CLOSEUP)})
      SendMessageA(page, WM_COMMAND, MAKEWPARAM(OPT_ID_FREQUENCY, code), LPARAM(GetDlgItem(page, OPT_ID_FREQUENCY)));
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(OPT_ID_GREY, BN_DBLCLK), LPARAM(GetDlgItem(page, OPT_ID_GREY)));
    EXPECT_EQ(Text(page, OPT_ID_FREQUENCY), "75");
    EXPECT_FALSE(job_->deviceFlags & DEV_STYLE_MODIFIED);
    // A frequency typed into the field is a change.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(OPT_ID_FREQUENCY, CBN_EDITCHANGE), LPARAM(GetDlgItem(page, OPT_ID_FREQUENCY)));
    EXPECT_TRUE(job_->deviceFlags & DEV_STYLE_MODIFIED);
    Press(dialog, IDCANCEL);
  });
}

class PrintOptionsFromPrintDialogTest : public PrintOptionsTest {
 protected:
  void SetUp() override {
    PrintOptionsTest::SetUp();
    // Options measures the pages first, as a begun job does.
    ASSERT_EQ(PrnPageTableAlloc(job_), 1);
  }
  // Opens the options dialog from the print dialog's button; `steps` get it once it is up.
  void Options(HWND printDialog, std::function<void(HWND)> steps) {
    steps_ = [steps = std::move(steps)](HWND) { steps(GetActiveWindow()); };
    Press(printDialog, PRN_ID_OPTIONS);
  }
  // Black and white at 85 lines, then `button`.
  static void BlackAt85(HWND dialog, int button) {
    const HWND page = Shown(dialog);
    SelectText(page, OPT_ID_FREQUENCY, "85");
    Radio(page, OPT_ID_BLACK_AND_WHITE);
    Press(dialog, button);
  }
};

// Cancel in the options dialog leaves the job as it was; OK takes the changes over, and the
// next options dialog shows them.
TEST_F(PrintOptionsFromPrintDialogTest, CancelDropsOkKeeps) {
  job_->copies = 3;
  EXPECT_EQ(RunSteps([this] { return PrnPrintDialogRun(job_, host_); },
                     [&](HWND printDialog) {
                       Options(printDialog, [&](HWND dialog) {
                         EXPECT_EQ(job_->copies, 1);
                         BlackAt85(dialog, IDCANCEL);
                       });
                       EXPECT_EQ(job_->screenFrequency, 0);
                       EXPECT_FALSE(job_->colorFlags & COLOR_ALL_BLACK);
                       EXPECT_EQ(job_->copies, 3);
                       Options(printDialog, [&](HWND dialog) { BlackAt85(dialog, IDOK); });
                       EXPECT_EQ(job_->screenFrequency, 85);
                       EXPECT_TRUE(job_->colorFlags & COLOR_ALL_BLACK);
                       EXPECT_EQ(job_->copies, 3);
                       Options(printDialog, [&](HWND dialog) {
                         EXPECT_EQ(Text(Page(dialog), OPT_ID_FREQUENCY), "85");
                         EXPECT_TRUE(Checked(Page(dialog), OPT_ID_BLACK_AND_WHITE));
                         Press(dialog, IDCANCEL);
                       });
                       Press(printDialog, IDCANCEL);
                     }),
            PRN_DIALOG_CANCEL);
  EXPECT_EQ(job_->screenFrequency, 85);
}

// A change the job's style holds, taken over by OK, leaves the print dialog's style combo with
// no style shown; one it does not hold keeps the style shown.
TEST_F(PrintOptionsFromPrintDialogTest, AChangedStyleShowsNoneInTheCombo) {
  request_->callerOptions = CALLER_OPTIONS_ROW;
  PrintJob* style = PrnJobCreate();
  PrintStyleInclude(style, 45, 1);  // the layout lock: not changed below
  ASSERT_EQ(PrintStyleWrite(style, "Locked"), 1);
  PrintStyleInclude(style, 39, 1);  // the screen frequency: changed below
  ASSERT_EQ(PrintStyleWrite(style, "Screened"), 1);
  PrnJobFree(style);
  for (const char* name : {"Locked", "Screened"}) {
    ASSERT_EQ(PrintStyleRead(job_, name), 1);
    RunSteps([this] { return PrnPrintDialogRun(job_, host_); }, [&](HWND printDialog) {
      const HWND combo = GetDlgItem(printDialog, PRN_ID_STYLE);
      EXPECT_EQ(PrintDialogTest::Shown(combo), name);
      Options(printDialog, [&](HWND dialog) { BlackAt85(dialog, IDOK); });
      const bool held = std::strcmp(name, "Screened") == 0;
      EXPECT_EQ(bool(job_->deviceFlags & DEV_STYLE_MODIFIED), held) << name;
      EXPECT_EQ(PrintDialogTest::Shown(combo), held ? "" : name);
      Press(printDialog, IDCANCEL);
    });
    PrintStyleRemove(job_, name);
  }
}

}  // namespace
