// The separations page of the print options dialog and the halftone screens dialog it opens:
// the plate rows and what is enabled for the job's options, ticking plates and options into the
// job, refusing a job with no plate to print, custom screens taken back and restored, and the
// screens from the printer's defaults, a preset file and by hand.
#include "print/ui/separations_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/comctl/header.h"
#include "print/plate_list.h"
#include "print/print_settings.h"
#include "print/screen_presets.h"
#include "print/ui/plate_list_box.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/screens_dialog.h"
#include "tests/caught_boxes.h"
#include "tests/print/print_fixture.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

constexpr int kSpot = 10;

class SeparationsPageTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    ASSERT_TRUE(HeaderRegisterClass());
    request_->pageCount = 1;
    request_->callerOptions |= CALLER_SEPARATIONS;
    job_->firstPage = job_->lastPage = job_->pageListCount = 1;
    ASSERT_EQ(PrnOutputStateCreate(job_), 1);
    job_->outputState->plateList = PrnPlateListCreate();
    ColorRec spot = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
    ClrSetWord(&spot, 0, 3);
    ASSERT_EQ(PrnPlateListAddColor(job_->outputState->plateList, &spot, nullptr, nullptr), 1);
    Choose({0, 2, kSpot});
  }
  void TearDown() override {
    WritePrintSetting(PRN_SCREEN_PRESETS_SECTION, nullptr, nullptr);
    PrintDialogTest::TearDown();
  }

  PlateRec& Plate(int k) {
    auto* d = static_cast<PlateListData*>(MemBlockLock(job_->outputState->plateList));
    MemBlockUnlock(job_->outputState->plateList);
    return d->entries[k];
  }
  int PlateCount() {
    auto* d = static_cast<PlateListData*>(MemBlockLock(job_->outputState->plateList));
    MemBlockUnlock(job_->outputState->plateList);
    return int(d->count);
  }
  void Choose(const std::vector<int>& printing) {
    for (int k = 0; k < PlateCount(); ++k) Plate(k).flags &= ~PLATE_PRINT;
    for (int k : printing) Plate(k).flags |= PLATE_PRINT;
  }
  std::vector<int> Printing() {
    std::vector<int> plates;
    for (int k = 0; k < PlateCount(); ++k)
      if (Plate(k).flags & PLATE_PRINT) plates.push_back(k);
    return plates;
  }

  // Runs the options dialog with the separations page shown.
  INT_PTR Run(std::function<void(HWND dialog, HWND page)> steps) {
    return RunSteps([this] { return PrnOptionsDialogRun(job_, host_); }, [steps](HWND dialog) {
      const int tab = TabIndexOfKind(dialog, PRN_PAGE_SEPARATIONS);
      ASSERT_GE(tab, 0);
      ASSERT_EQ(ChooseTab(dialog, tab), tab);
      steps(dialog, PageWindowOfKind(dialog, PRN_PAGE_SEPARATIONS));
      // A step that failed fatally ends the dialog that is still up.
      if (::testing::Test::HasFatalFailure()) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
  }
  // The plates of the rows, and those of the selected rows.
  static std::vector<int> Rows(HWND page, int id, bool selectedOnly) {
    std::vector<int> plates;
    const HWND list = GetDlgItem(page, id);
    const int rows = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
      if (!selectedOnly || SendMessageA(list, LB_GETSEL, WPARAM(row), 0) > 0)
        plates.push_back(int(SendMessageA(list, LB_GETITEMDATA, WPARAM(row), 0)));
    return plates;
  }
  // How many boxes said `text` (the colour engine may have said something of its own first).
  static int Said(const CaughtBoxes& boxes, const char* text) {
    return int(std::count(boxes.texts().begin(), boxes.texts().end(), std::string(text)));
  }
  static void SelectRows(HWND page, const std::vector<int>& rows) {
    const HWND list = GetDlgItem(page, SEP_ID_PLATES);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (int row : rows) SendMessageA(list, LB_SETSEL, TRUE, row);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(SEP_ID_PLATES, LBN_SELCHANGE), LPARAM(list));
  }
};

// The rows follow the job's plate options, selected where the plate prints; what can be
// changed follows separations, six-colour separation and the PostScript printer.
TEST_F(SeparationsPageTest, RowsAndEnablingFollowTheJob) {
  struct Case {
    const char* name;
    uint32_t output, mark;
    std::vector<int> printing, rows, selected;
    bool plates, spotsAsProcess, screens, sixOutput;
  };
  const Case cases[] = {
      {"off", 0, 0, {0, 2, kSpot}, {0, 1, 2, 3, kSpot}, {0, 2, kSpot}, false, false, false, false},
      {"on", OUT_SEPARATIONS, 0, {0, 2, kSpot}, {0, 1, 2, 3, kSpot}, {0, 2, kSpot}, true, true, true, false},
      {"six", OUT_SEPARATIONS, MARK_SIX_COLOUR, {4, 9}, {4, 5, 6, 7, 8, 9}, {4, 9}, true, false, true, true},
      {"process", OUT_SEPARATIONS | OUT_PROCESS_PLATES, 0, {1, kSpot}, {0, 1, 2, 3}, {1}, true, true, true, false},
      {"spots", OUT_SEPARATIONS, 0, {kSpot}, {kSpot}, {kSpot}, true, true, true, false},
  };
  ASSERT_TRUE(job_->deviceFlags & DEV_POSTSCRIPT);
  for (const Case& c : cases) {
    job_->outputFlags = (job_->outputFlags & ~(OUT_SEPARATIONS | OUT_PROCESS_PLATES)) | c.output;
    job_->markFlags = (job_->markFlags & ~MARK_SIX_COLOUR) | c.mark;
    Choose(c.printing);
    EXPECT_EQ(Run([&](HWND dialog, HWND page) {
                ASSERT_NE(page, 0u);
                EXPECT_EQ(Rows(page, SEP_ID_PLATES, false), c.rows) << c.name;
                EXPECT_EQ(Rows(page, SEP_ID_PLATES, true), c.selected) << c.name;
                EXPECT_EQ(Enabled(page, SEP_ID_PLATES), c.plates) << c.name;
                EXPECT_EQ(Enabled(page, SEP_ID_SPOTS_AS_PROCESS), c.spotsAsProcess) << c.name;
                EXPECT_EQ(Enabled(page, SEP_ID_SCREENS), c.screens) << c.name;
                EXPECT_EQ(Enabled(page, SEP_ID_SIX_COLOUR_OUTPUT), c.sixOutput) << c.name;
                EXPECT_TRUE(Enabled(page, SEP_ID_SEPARATIONS)) << c.name;
                Press(dialog, IDCANCEL);
              }),
              IDCANCEL);
  }
}

// Ticked rows and boxes reach the job; six-colour separation lists the ink plates and gives the
// plate choice back when it goes off.
TEST_F(SeparationsPageTest, ControlsGoIntoTheJob) {
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              Click(page, SEP_ID_SEPARATIONS);
              EXPECT_TRUE(job_->outputFlags & OUT_SEPARATIONS);
              EXPECT_TRUE(Enabled(page, SEP_ID_PLATES));
              SelectRows(page, {0, 3, 4});  // cyan, black and the spot plate
              EXPECT_EQ(Printing(), (std::vector<int>{0, 3, kSpot}));
              EXPECT_EQ(job_->plateCount, 3);
              Click(page, SEP_ID_SIX_COLOUR);
              EXPECT_EQ(Rows(page, SEP_ID_PLATES, false), (std::vector<int>{4, 5, 6, 7, 8, 9}));
              EXPECT_FALSE(Enabled(page, SEP_ID_SPOTS_AS_PROCESS));
              EXPECT_TRUE(Enabled(page, SEP_ID_SIX_COLOUR_OUTPUT));
              Click(page, SEP_ID_SIX_COLOUR);
              EXPECT_EQ(Rows(page, SEP_ID_PLATES, true), (std::vector<int>{0, 3, kSpot}));
              Click(page, SEP_ID_EVERY_PLATE);
              Click(page, SEP_ID_TRAPPING);
              EXPECT_TRUE(Enabled(page, SEP_ID_TRAP_WIDTH));
              VfSetValue(page, SEP_ID_TRAP_WIDTH, 2, UNIT_POINT);
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_EQ(Printing(), (std::vector<int>{0, 3, kSpot}));
  EXPECT_TRUE(job_->outputFlags & OUT_EVERY_PLATE);
  EXPECT_FALSE(job_->markFlags & MARK_SIX_COLOUR);
  EXPECT_TRUE(job_->markFlags & MARK_TRAPPING);
  EXPECT_NEAR(job_->trapWidth, 2 * 254000.0 / 72, 1);
}

// A job that prints separations with no plate chosen keeps the dialog open.
TEST_F(SeparationsPageTest, NoPlateToPrintIsRefused) {
  job_->outputFlags |= OUT_SEPARATIONS;
  CaughtBoxes boxes;
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              SelectRows(page, {});
              Press(dialog, IDOK);
              EXPECT_EQ(Said(boxes, ResLoadString(12455)), 1);
              EXPECT_TRUE(IsWindow(dialog));
              SelectRows(page, {1});
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_EQ(Printing(), (std::vector<int>{1}));
}

// Clearing custom screens resets every plate's screen and its marks; ticking the box again
// brings back the screens the page began with.
TEST_F(SeparationsPageTest, CustomScreensGoAndComeBack) {
  job_->outputFlags |= OUT_SEPARATIONS | OUT_KEEP_SCREENS;
  job_->screenFrequency = 90;
  Plate(0).screenAngle = 22;
  Plate(0).flags |= PLATE_OVERPRINT_A;
  Plate(kSpot).screenAngle = 30;
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              ASSERT_TRUE(Checked(page, SEP_ID_CUSTOM_SCREENS));
              Click(page, SEP_ID_CUSTOM_SCREENS);
              EXPECT_FALSE(job_->outputFlags & OUT_KEEP_SCREENS);
              const double angles[] = {15, 75, 0, 45};
              for (int k = 0; k < 4; ++k) EXPECT_EQ(Plate(k).screenAngle, angles[k]) << k;
              EXPECT_EQ(Plate(kSpot).screenAngle, 45);
              EXPECT_EQ(Plate(kSpot).screenFrequency, 90);
              EXPECT_FALSE(Plate(0).flags & PLATE_OVERPRINT_A);
              Click(page, SEP_ID_CUSTOM_SCREENS);
              EXPECT_EQ(Plate(0).screenAngle, 22);
              EXPECT_EQ(Plate(kSpot).screenAngle, 30);
              EXPECT_TRUE(Plate(0).flags & PLATE_OVERPRINT_A);
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_TRUE(job_->outputFlags & OUT_KEEP_SCREENS);
}

class ScreensDialogTest : public SeparationsPageTest {
 protected:
  void SetUp() override {
    SeparationsPageTest::SetUp();
    job_->outputFlags |= OUT_SEPARATIONS;
    char folder[MAX_PATH];
    ASSERT_GT(InstGetSharedDir(folder, sizeof folder), 0);
    file_ = std::string(folder) + "press.scr";
    std::ofstream(file_) << "[" << job_->dpiX << "]\n100 lpi=10,20,30,40.5,100,101,102,103.5\n"
                         << "[9999]\n50 lpi=1,2,3,4,50,50,50,50\n";
    WritePrintSetting(PRN_SCREEN_PRESETS_SECTION, "press.scr", "Press");
  }
  void TearDown() override {
    std::filesystem::remove(file_);
    SeparationsPageTest::TearDown();
  }
  // Opens the screens dialog from the page; `steps` run in it.
  void Screens(HWND page, std::function<void(HWND)> steps) {
    steps_ = [steps = std::move(steps)](HWND) {
      const HWND screens = GetActiveWindow();
      steps(screens);
      if (::testing::Test::HasFatalFailure()) PostMessageA(screens, WM_COMMAND, IDCANCEL, 0);
    };
    Press(page, SEP_ID_SCREENS);
  }
  static void Select(HWND dialog, int id, int index) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
  }
  static void SelectPlateRow(HWND dialog, int row) {
    const HWND list = GetDlgItem(dialog, PRN_ID_SCREEN_PLATES);
    SendMessageA(list, LB_SETCURSEL, WPARAM(row), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PRN_ID_SCREEN_PLATES, LBN_SELCHANGE), LPARAM(list));
  }
  static int Count(HWND dialog, int id) { return int(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0)); }
  std::vector<double> Screen(int k) { return {Plate(k).screenAngle, Plate(k).screenFrequency}; }

  std::string file_;
};

// The printer's default preset gives the default angles and the job's frequency; a preset line
// feeds the process plates, and the spot plate takes the black plate's values rounded down.
TEST_F(ScreensDialogTest, PresetsSetThePlatesScreens) {
  job_->screenFrequency = 70;
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              Screens(page, [&](HWND screens) {
                EXPECT_EQ(Count(screens, SCR_ID_PRESET), 2);
                Select(screens, SCR_ID_PRESET, 1);
                EXPECT_EQ(Screen(0), (std::vector<double>{10, 100}));
                EXPECT_EQ(Screen(3), (std::vector<double>{40.5, 103.5}));
                EXPECT_EQ(Screen(kSpot), (std::vector<double>{40, 103}));
                Select(screens, SCR_ID_PRESET, 0);
                EXPECT_EQ(Screen(0), (std::vector<double>{15, 70}));
                EXPECT_EQ(Screen(1), (std::vector<double>{75, 70}));
                EXPECT_EQ(Screen(kSpot), (std::vector<double>{45, 70}));
                Select(screens, SCR_ID_PRESET, 1);
                Press(screens, IDOK);
              });
              EXPECT_TRUE(Checked(page, SEP_ID_CUSTOM_SCREENS));
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_EQ(job_->screenPreset, 1);
  EXPECT_EQ(job_->screenAngle2, 45000000);
  EXPECT_TRUE(job_->outputFlags & OUT_KEEP_SCREENS);
  EXPECT_EQ(Screen(1), (std::vector<double>{20, 101}));
}

// A hand edit followed by another plate switches the presets to the custom entry, once; Cancel
// puts every plate's screen back, those the preset changed too.
TEST_F(ScreensDialogTest, HandEditsAreCustomAndCancelRestores) {
  const std::vector<double> cyan = Screen(0), black = Screen(3);
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              Screens(page, [&](HWND screens) {
                Select(screens, SCR_ID_PRESET, 1);
                SetDlgItemTextA(screens, SCR_ID_ANGLE, "33.5");
                EXPECT_EQ(Screen(0)[0], 33.5);
                SelectPlateRow(screens, 1);
                EXPECT_EQ(Count(screens, SCR_ID_PRESET), 3);
                EXPECT_EQ(SendDlgItemMessageA(screens, SCR_ID_PRESET, CB_GETCURSEL, 0, 0), 2);
                SetDlgItemTextA(screens, SCR_ID_ANGLE, "12");
                SelectPlateRow(screens, 2);
                EXPECT_EQ(Count(screens, SCR_ID_PRESET), 3);
                // An angle out of range keeps the plate selected.
                CaughtBoxes boxes;
                SetDlgItemTextA(screens, SCR_ID_ANGLE, "400");
                SelectPlateRow(screens, 0);
                EXPECT_EQ(Said(boxes, ResLoadString(12463)), 1);
                EXPECT_EQ(SendDlgItemMessageA(screens, PRN_ID_SCREEN_PLATES, LB_GETCURSEL, 0, 0), 2);
                Press(screens, IDCANCEL);
              });
              EXPECT_EQ(Screen(0), cyan);
              EXPECT_EQ(Screen(3), black);
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_EQ(job_->screenPreset, 0);
}

// A preset file that is not there is said and leaves the resolutions empty.
TEST_F(ScreensDialogTest, MissingPresetFileIsSaid) {
  std::filesystem::remove(file_);
  CaughtBoxes boxes;
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              Screens(page, [&](HWND screens) {
                Select(screens, SCR_ID_PRESET, 1);
                EXPECT_EQ(Count(screens, SCR_ID_RESOLUTION), 0);
                std::string text(ResLoadString(12451));
                text.replace(text.find("%s"), 2, "press.scr");
                EXPECT_EQ(Said(boxes, text.c_str()), 1);
                Press(screens, IDCANCEL);
              });
              Press(dialog, IDCANCEL);
            }),
            IDCANCEL);
}

}  // namespace
