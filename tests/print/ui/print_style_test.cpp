// Print styles in the print dialog's combo: the styles listed and the job's chosen, a style
// picked and applied (the dialog showing what it changed), the save dialog with its groups of
// settings, a name refused, the limit of styles, replacing and deleting with the user's say.
#include "print/ui/print_style_combo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/backend/keys.h"
#include "platform/comctl/treeview.h"
#include "platform/profile/profile.h"
#include "print/print_settings.h"
#include "print/print_style.h"
#include "print/sheet_layout.h"
#include "print/ui/style_save_dialog.h"
#include "tests/caught_boxes.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

constexpr int kFit = 17, kTiling = 19, kFrequency = 39, kSeparations = 24, kTrapping = 31;

class PrintStyleTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    request_->pageCount = 1;
    job_->firstPage = job_->lastPage = job_->pageListCount = 1;
    request_->callerOptions = CALLER_OPTIONS_ROW;
    std::strcpy(job_->title, "Styles");
  }
  void TearDown() override {
    for (const std::string& name : stored_) PrintStyleRemove(job_, name.c_str());
    PrintDialogTest::TearDown();
  }
  // Stores style `name` holding `settings` with the values `change` gives a new job.
  void Store(const char* name, std::vector<int> settings, void (*change)(PrintJob*)) {
    PrintJob* job = PrnJobCreate();
    change(job);
    for (int s : settings) PrintStyleInclude(job, s, 1);
    ASSERT_EQ(PrintStyleWrite(job, name), 1);
    PrnJobFree(job);
    stored_.push_back(name);
  }
  INT_PTR Run(std::function<void(HWND)> steps) {
    return RunSteps([this] { return PrnPrintDialogRun(job_, host_); }, std::move(steps));
  }
  static void Pick(HWND dialog, const char* name) {
    const HWND combo = GetDlgItem(dialog, PRN_ID_STYLE);
    const LRESULT i = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
    ASSERT_NE(i, CB_ERR) << name;
    SendMessageA(combo, CB_SETCURSEL, WPARAM(i), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PRN_ID_STYLE, CBN_SELCHANGE), LPARAM(combo));
  }
  // Opens the save dialog over the print dialog, as the preview's command does; `steps` get it.
  INT_PTR SaveDialog(HWND printDialog, std::function<void(HWND)> steps) {
    steps_ = [steps = std::move(steps)](HWND) { steps(GetActiveWindow()); };
    PostMessageA(host_, WM_STEPS, 0, 0);
    return PrnStyleSaveDialogRun(job_, printDialog);
  }
  // The items of the save dialog's tree: the groups' data, and each setting's item.
  static std::vector<LPARAM> Groups(HWND tree) {
    std::vector<LPARAM> groups;
    for (HTREEITEM g = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); g;
         g = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(g))))
      groups.push_back(Data(tree, g) & 0xFF);
    return groups;
  }
  // An item's box: 1 clear, 2 checked.
  static UINT Check(HWND tree, HTREEITEM item) {
    TVITEMA get = {};
    get.mask = TVIF_STATE;
    get.hItem = item;
    get.stateMask = TVIS_STATEIMAGEMASK;
    SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&get));
    return get.state >> 12;
  }
  static LPARAM Data(HWND tree, HTREEITEM item) {
    TVITEMA get = {};
    get.mask = TVIF_PARAM;
    get.hItem = item;
    SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&get));
    return get.lParam;
  }
  // Sets the check of the settings' items: checked for those in `settings`, clear for the rest.
  static void CheckOnly(HWND tree, const std::vector<int>& settings) {
    for (HTREEITEM g = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); g;
         g = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(g))))
      for (HTREEITEM i = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(g))); i;
           i = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(i)))) {
        const bool on = std::find(settings.begin(), settings.end(), int(Data(tree, i))) != settings.end();
        TVITEMA set = {};
        set.mask = TVIF_STATE;
        set.hItem = i;
        set.state = INDEXTOSTATEIMAGEMASK(on ? 2 : 1);
        set.stateMask = TVIS_STATEIMAGEMASK;
        SendMessageA(tree, TVM_SETITEMA, 0, LPARAM(&set));
      }
  }
  static std::string Keys(const char* name) {
    const std::string section = std::string(ResLoadString(PRN_STR_STYLE_SECTION)) + name;
    char list[4096] = "";
    const DWORD n = GetPrivateProfileSectionA(section.c_str(), list, sizeof list, PrnSettingsPath());
    std::string keys;
    for (const char* at = list; at < list + n && *at; at += std::strlen(at) + 1)
      keys += std::string(at).substr(0, std::string(at).find('=')) + ";";
    return keys;
  }
  std::vector<std::string> stored_;
};

// The combo lists the stored styles and shows the job's; picking one gives the job its
// settings, and the copies field shows what the style's tiling allows.
TEST_F(PrintStyleTest, PickingAStyleAppliesIt) {
  Store("Poster", {kTiling}, [](PrintJob* j) { j->outputFlags |= OUT_TILING; });
  Store("Proof", {kFrequency}, [](PrintJob* j) { j->screenFrequency = 150; });
  std::strcpy(job_->styleName, "Proof");
  job_->copies = 3;
  EXPECT_EQ(Run([&](HWND dialog) {
              const HWND combo = GetDlgItem(dialog, PRN_ID_STYLE);
              EXPECT_TRUE(IsWindowEnabled(combo));
              EXPECT_TRUE(Visible(dialog, PRN_ID_STYLE_LABEL));
              EXPECT_EQ(Entries(combo), (std::vector<std::string>{"Poster", "Proof"}));
              EXPECT_EQ(Shown(combo), "Proof");
              EXPECT_TRUE(Enabled(dialog, PRN_ID_COPIES));
              Pick(dialog, "Poster");
              EXPECT_TRUE(job_->outputFlags & OUT_TILING);
              EXPECT_STREQ(job_->styleName, "Poster");
              EXPECT_EQ(VfGetValue(dialog, PRN_ID_COPIES, UNIT_PLAIN), 1.0);
              EXPECT_FALSE(Enabled(dialog, PRN_ID_COPIES));
              // A style gone from the store meanwhile is not applied, and the user hears so.
              PrintStyleRemove(job_, "Proof");
              CaughtBoxes boxes;
              Pick(dialog, "Proof");
              EXPECT_EQ(boxes.texts(), std::vector<std::string>{ResLoadString(12682)});
              EXPECT_STREQ(job_->styleName, "Poster");
              // The list closed with no style shown leaves the job and says nothing.
              SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0);
              SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PRN_ID_STYLE, CBN_CLOSEUP), LPARAM(combo));
              EXPECT_EQ(boxes.texts().size(), 1u);
              EXPECT_STREQ(job_->styleName, "Poster");
              Press(dialog, IDCANCEL);
            }),
            PRN_DIALOG_CANCEL);
  EXPECT_EQ(job_->styleCombo, 0u);
}

// The save dialog shows the job's name and mask, in the groups the request has; OK saves the
// checked settings under the name typed, and the combo lists and shows it.
TEST_F(PrintStyleTest, SavingWritesTheCheckedSettings) {
  std::strcpy(job_->styleName, "Mine");
  PrintStyleInclude(job_, kFit, 1);
  job_->screenFrequency = 120;
  stored_.push_back("Halftone");
  EXPECT_EQ(Run([&](HWND dialog) {
              EXPECT_EQ(SaveDialog(dialog, [&](HWND save) {
                          char name[64] = "";
                          GetDlgItemTextA(save, PRN_ID_STYLE_NAME, name, sizeof name);
                          EXPECT_STREQ(name, "Mine");
                          const HWND tree = GetDlgItem(save, PRN_ID_STYLE_TREE);
                          // Without separations: layout, marks, output and options only.
                          EXPECT_EQ(Groups(tree), (std::vector<LPARAM>{1, 3, 4, 5}));
                          CheckOnly(tree, {kFit, kFrequency});
                          SetDlgItemTextA(save, PRN_ID_STYLE_NAME, "Halftone");
                          Press(save, IDOK);
                        }),
                        1);
              EXPECT_EQ(Keys("Halftone"), "FitToPage;ScreenFrequency;");
              EXPECT_EQ(Shown(GetDlgItem(dialog, PRN_ID_STYLE)), "Halftone");
              EXPECT_STREQ(job_->styleName, "Halftone");
              Press(dialog, IDCANCEL);
            }),
            PRN_DIALOG_CANCEL);
  PrintJob* fresh = PrnJobCreate();
  ASSERT_EQ(PrintStyleRead(fresh, "Halftone"), 1);
  EXPECT_EQ(fresh->screenFrequency, 120);
  PrnJobFree(fresh);

  // With separations the separations and trapping groups are there too, and their settings
  // can be held.
  request_->callerOptions |= CALLER_SEPARATIONS;
  job_->outputFlags |= OUT_SEPARATIONS;
  Run([&](HWND dialog) {
    SaveDialog(dialog, [&](HWND save) {
      const HWND tree = GetDlgItem(save, PRN_ID_STYLE_TREE);
      EXPECT_EQ(Groups(tree), (std::vector<LPARAM>{0, 1, 2, 3, 4, 5}));
      CheckOnly(tree, {kSeparations, kTrapping});
      CaughtBoxes yes(IDYES);
      Press(save, IDOK);
      EXPECT_EQ(yes.texts(), std::vector<std::string>{"A print style named Halftone exists. Replace it?"});
    });
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(Keys("Halftone"), "Separations;Trapping;");
}

// Each group has a box of its own, checked while all its settings are: the space bar on a
// group checks or clears every setting in it, and a setting turned over shows in its group's
// box. The style holds the settings checked.
TEST_F(PrintStyleTest, AGroupsBoxTakesItsSettingsAlong) {
  constexpr int kLayout = 1, kOutput = 4;
  std::memset(job_->styleMask, 0, sizeof job_->styleMask);
  for (int s : {0, 1, 35, 36, 37, 38, 39}) PrintStyleInclude(job_, s, 1);  // all of the output group
  PrintStyleInclude(job_, kFit, 1);
  stored_.push_back("Layout");
  Run([&](HWND dialog) {
    SaveDialog(dialog, [&](HWND save) {
      const HWND tree = GetDlgItem(save, PRN_ID_STYLE_TREE);
      std::vector<HTREEITEM> groups;
      for (HTREEITEM g = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); g;
           g = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(g))))
        groups.push_back(g);
      ASSERT_EQ(Groups(tree), (std::vector<LPARAM>{kLayout, 3, kOutput, 5}));
      EXPECT_EQ(Check(tree, groups[0]), 1u) << "the layout group has only some of its settings";
      EXPECT_EQ(Check(tree, groups[2]), 2u) << "the output group has all of its settings";
      const auto space = [&](HTREEITEM item) {
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(item));
        SendMessageA(tree, WM_KEYDOWN, VK_SPACE, 0);
      };
      space(groups[0]);
      EXPECT_EQ(Check(tree, groups[0]), 2u);
      space(groups[2]);
      EXPECT_EQ(Check(tree, groups[2]), 1u);
      HTREEITEM tiling = nullptr;
      for (HTREEITEM i = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(groups[0]))); i;
           i = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(i))))
        if (Data(tree, i) == kTiling) tiling = i;
      ASSERT_NE(tiling, nullptr);
      space(tiling);
      EXPECT_EQ(Check(tree, groups[0]), 1u) << "tiling left out";
      SetDlgItemTextA(save, PRN_ID_STYLE_NAME, "Layout");
      Press(save, IDOK);
    });
    Press(dialog, IDCANCEL);
  });
  std::vector<int> held;
  for (int s = 0; s < PRN_STYLE_SETTINGS; ++s)
    if (PrintStyleIncludes(job_, s)) held.push_back(s);
  EXPECT_EQ(held, (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23}));
}

// Names with brackets or none are refused before anything is written; with 800 styles a new
// name is refused and an old one can still be replaced, after the user says yes.
TEST_F(PrintStyleTest, SavingRefusesBadNamesAndMoreThan800Styles) {
  Store("Kept", {kFrequency}, [](PrintJob* j) { j->screenFrequency = 60; });
  job_->screenFrequency = 90;
  PrintStyleInclude(job_, kFrequency, 1);
  Run([&](HWND dialog) {
    const HWND combo = GetDlgItem(dialog, PRN_ID_STYLE);
    for (const char* bad : {"", "[draft", "final]"}) {
      CaughtBoxes boxes;
      EXPECT_EQ(PrintStyleSave(job_, dialog, bad), 0) << bad;
      EXPECT_EQ(boxes.texts(), std::vector<std::string>{ResLoadString(12679)}) << bad;
      EXPECT_EQ(PrintStyleExists(job_, bad), 0) << bad;
    }
    {
      // No keeps the old style.
      CaughtBoxes no(IDNO);
      EXPECT_EQ(PrintStyleSave(job_, dialog, "Kept"), 0);
      EXPECT_EQ(no.texts().size(), 1u);
    }
    for (LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0); n < PRN_STYLE_MAX; ++n)
      SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(("Filler " + std::to_string(n)).c_str()));
    {
      CaughtBoxes boxes;
      EXPECT_EQ(PrintStyleSave(job_, dialog, "New"), 0);
      EXPECT_EQ(boxes.texts(), std::vector<std::string>{ResLoadString(12673)});
      EXPECT_EQ(PrintStyleExists(job_, "New"), 0);
    }
    CaughtBoxes yes(IDYES);
    EXPECT_EQ(PrintStyleSave(job_, dialog, "Kept"), 1);
    EXPECT_EQ(Shown(combo), "Kept");
    Press(dialog, IDCANCEL);
  });
  PrintJob* fresh = PrnJobCreate();
  ASSERT_EQ(PrintStyleRead(fresh, "Kept"), 1);
  EXPECT_EQ(fresh->screenFrequency, 90);
  PrnJobFree(fresh);
}

// Deleting the style the combo shows asks first; yes takes it from the store and the combo.
TEST_F(PrintStyleTest, DeletingAsksAndTakesTheStyleAway) {
  Store("Old", {kFit}, [](PrintJob* j) { j->outputFlags |= OUT_FIT; });
  std::strcpy(job_->styleName, "Old");
  Run([&](HWND dialog) {
    const HWND combo = GetDlgItem(dialog, PRN_ID_STYLE);
    {
      CaughtBoxes no(IDNO);
      PrintStyleDelete(job_, dialog);
      EXPECT_EQ(no.texts(), std::vector<std::string>{"Delete the print style Old?"});
      EXPECT_EQ(PrintStyleExists(job_, "Old"), 1);
    }
    CaughtBoxes yes(IDYES);
    PrintStyleDelete(job_, dialog);
    EXPECT_EQ(PrintStyleExists(job_, "Old"), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // Nothing shown: nothing to delete.
    PrintStyleDelete(job_, dialog);
    EXPECT_EQ(yes.texts().back(), "There is no print style named .");
    Press(dialog, IDCANCEL);
  });
}

// Applying a listed style gives the job its settings and lays its sheets out again.
TEST_F(PrintStyleTest, ApplyingTakesTheStyleAndItsLayout) {
  Store("Fitted", {kFit}, [](PrintJob* j) { j->outputFlags |= OUT_FIT; });
  Run([&](HWND dialog) {
    EXPECT_EQ(PrintStyleApply(job_, dialog, "Elsewhere"), 0);
    EXPECT_EQ(PrintStyleApply(job_, dialog, "Fitted"), 1);
    EXPECT_TRUE(job_->outputFlags & OUT_FIT);
    EXPECT_EQ(Shown(GetDlgItem(dialog, PRN_ID_STYLE)), "Fitted");
    ASSERT_NE(job_->sheetLayout, nullptr);
    EXPECT_GT(job_->sheetLayout->slotsPerSheet, 0);
    Press(dialog, IDCANCEL);
  });
}

}  // namespace
