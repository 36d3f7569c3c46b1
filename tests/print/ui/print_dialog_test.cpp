// The print dialog run modally over a host window on the test's own CUPS server: the controls the
// request's bits show, copies and collation, print to file and its byte-4 box, the range kinds
// and the page lists they build or refuse, a change of printer, OK and Cancel, and its look.
#include "print/ui/print_dialog.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/units.h"
#include "platform/print/dev_mode.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/snapshot.h"
#include "print/ui/print_range.h"
#include "print/ui/print_setup_dialog.h"
#include "tests/caught_boxes.h"
#include "tests/platform/user/golden.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

// The page count SetUp gives both the request and the job. The range cases are written for it:
// "1-5" covers the whole document, while 8 and 9 lie outside it and are refused, so a different
// count means new expected lists.
constexpr int PAGES = 5;

class PrintDialogRunTest : public PrintDialogTest {
 protected:
  // The base fixture comes first, since the lines after it write through `request_` and `job_`.
  // The request and the job must agree on the page count. Pages count from 1 here, so the current
  // index 3 is page 3, the list the "current" range case expects.
  void SetUp() override {
    PrintDialogTest::SetUp();
    request_->pageCount = PAGES;
    request_->currentIndex = 3;
    job_->firstPage = 1;
    job_->lastPage = PAGES;
    job_->pageListCount = PAGES;
    job_->copies = 1;
  }
  // Blocks until the dialog closes, so the steps have to end it themselves, with IDCANCEL or with
  // an IDOK that is accepted. The value returned is the dialog's own result, PRN_DIALOG_PRINT or
  // PRN_DIALOG_CANCEL.
  INT_PTR Run(std::function<void(HWND)> steps) {
    return RunSteps([this] { return PrnPrintDialogRun(job_, host_); }, std::move(steps));
  }
  // Sets the field, then sends the dialog the field's committed notification by hand. SendMessageA
  // returns only once the dialog has handled it, so a test can read `job_->copies` on the next
  // line.
  static void SetCopies(HWND dialog, double copies) {
    VfSetValue(dialog, PRN_ID_COPIES, copies, UNIT_PLAIN);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PRN_ID_COPIES, VFN_COMMITTED),
                 LPARAM(GetDlgItem(dialog, PRN_ID_COPIES)));
  }
  static int Height(HWND dialog) {
    RECT r;
    GetClientRect(dialog, &r);
    return r.bottom;
  }
  // GetWindowRect answers in screen coordinates. Converting them to the dialog's client area makes
  // the result independent of where the dialog stands and comparable with Height from one run to
  // the next.
  static int Top(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT p = {r.left, r.top};
    ScreenToClient(dialog, &p);
    return p.y;
  }
  // Copies the job's list, so the result stays valid when the dialog runs again. The null check
  // matters because SetUp sets `pageListCount` without building a list; a job without one reads as
  // empty.
  std::vector<int32_t> Pages() const {
    return job_->pageList ? std::vector<int32_t>(job_->pageList, job_->pageList + job_->pageListCount)
                          : std::vector<int32_t>{};
  }
  // The dialog, its printer an office printer's, against the golden picture `name`: "" when
  // they agree, else what differs.
  std::string AgainstGolden(const char* name) {
    ProfileSetPrinterSections([] {
      return std::string("[windows]\r\ndevice=office,cups,lpt1\r\n[devices]\r\noffice=cups,lpt1\r\n");
    });
    // This text remains if the steps do not run or the snapshot fails, so a picture that was not
    // taken cannot pass for agreement, which is the empty string.
    std::string compared = "not run";
    Run([&](HWND dialog) {
      // Puts a fixed port text into the dialog before the picture is taken, so the golden picture
      // does not depend on the port of the queue in use. The update paints pending changes before
      // the snapshot.
      SetDlgItemTextA(dialog, PRN_ID_PORT, "capture:/office");
      UpdateWindow(dialog);
      Surface picture;
      if (WindowSnapshot(dialog, false, &picture)) compared = CompareGolden(picture, "print/ui", name);
      Press(dialog, IDCANCEL);
    });
    return compared;
  }
};

// One set of request bits with the controls it shows and hides, and its geometry relative to the
// full dialog measured at the start of the test.
struct VisibilityCase {
  uint32_t options;
  std::vector<int> shown, hidden;
  int lostHeight;  // dialog units
  // How far the profile box moves up, also in dialog units. It is compared only when the bits
  // include CALLER_PROFILE_BOX; in the other cases the 0 is a filler.
  int profileRise;
};

TEST_F(PrintDialogRunTest, TheRequestsBitsChooseTheControlsAndTheHeight) {
  // The full dialog: with the options row and the profile box nothing is dropped.
  int fullHeight = 0, fullTop = 0, fullProfileTop = 0, unit = 0;
  // This run has to come before the table: its height and control positions are the baseline from
  // which each case subtracts its loss.
  request_->callerOptions = CALLER_PROFILE_BOX | CALLER_OPTIONS_ROW;
  EXPECT_EQ(Run([&](HWND dialog) {
              fullHeight = Height(dialog);
              fullTop = Top(dialog, IDOK);
              fullProfileTop = Top(dialog, PRN_ID_PROFILE);
              // Maps 1000 vertical dialog units at once to keep the fraction that mapping a single
              // unit would round away. `unit` is therefore pixels per 1000 dialog units.
              RECT r = {0, 0, 0, 1000};
              MapDialogRect(dialog, &r);
              unit = r.bottom;
              Press(dialog, IDCANCEL);
            }),
            PRN_DIALOG_CANCEL);
  // The losses do not add up, so each combination needs its own row: 32 units without the options
  // row, 13 without the profile box, but 40 without both. In the last row CALLER_PREVIEW_ROW is
  // set, yet the preview stays hidden and the loss is the same 13 as with the options row alone.
  const VisibilityCase cases[] = {
      {0, {PRN_ID_RANGE_ALL, PRN_ID_RANGE_SELECTION, PRN_ID_RANGE_PAGES, PRN_ID_COPIES},
       {PRN_ID_RANGE_ALL_PAGES, PRN_ID_RANGE_LIST, PRN_ID_LIST_TEXT, PRN_ID_PREVIEW, PRN_ID_OPTIONS,
        PRN_ID_STYLE, PRN_ID_PROFILE, PRN_ID_FILE_LIST}, 40, 0},
      {CALLER_PROFILE_BOX | CALLER_OPTIONS_ROW, {PRN_ID_PROFILE, PRN_ID_OPTIONS, PRN_ID_STYLE_LABEL},
       {PRN_ID_PREVIEW}, 0, 0},
      {CALLER_PROFILE_BOX, {PRN_ID_PROFILE}, {PRN_ID_OPTIONS}, 32, 24},
      {CALLER_OPTIONS_ROW, {PRN_ID_OPTIONS}, {PRN_ID_PROFILE}, 13, 0},
      {CALLER_ALL_PAGES_RADIO | CALLER_LIST_RADIO | CALLER_PREVIEW_ROW | CALLER_OPTIONS_ROW,
       {PRN_ID_RANGE_ALL_PAGES, PRN_ID_RANGE_LIST, PRN_ID_LIST_TEXT, PRN_ID_OPTIONS},
       {PRN_ID_RANGE_ALL, PRN_ID_RANGE_SELECTION, PRN_ID_PREVIEW}, 13, 0},
  };
  for (const auto& c : cases) {
    request_->callerOptions = c.options;
    // Turns dialog units into pixels, cutting off the fraction. If 1000 units were 1625 pixels, a
    // loss of 13 would be 21125 / 1000 = 21. The checks below allow one pixel either way for this
    // rounding.
    const int lost = c.lostHeight * unit / 1000, rise = c.profileRise * unit / 1000;
    EXPECT_EQ(Run([&](HWND dialog) {
                for (int id : c.shown) EXPECT_TRUE(Visible(dialog, id)) << c.options << " " << id;
                for (int id : c.hidden) EXPECT_FALSE(Visible(dialog, id)) << c.options << " " << id;
                EXPECT_NEAR(Height(dialog), fullHeight - lost, 1) << c.options;
                EXPECT_NEAR(Top(dialog, IDOK), fullTop - lost, 1) << c.options;
                if (c.options & CALLER_PROFILE_BOX) {
                  EXPECT_NEAR(Top(dialog, PRN_ID_PROFILE), fullProfileTop - rise, 1) << c.options;
                }
                // The preview does not exist yet; the options button and the styles work.
                EXPECT_EQ(Enabled(dialog, PRN_ID_OPTIONS), Visible(dialog, PRN_ID_OPTIONS)) << c.options;
                EXPECT_EQ(Enabled(dialog, PRN_ID_STYLE), Visible(dialog, PRN_ID_STYLE)) << c.options;
                Press(dialog, IDCANCEL);
              }),
              PRN_DIALOG_CANCEL);
  }
}

TEST_F(PrintDialogRunTest, CopiesRunFromOneTo999AndCollateOnlyWithSeveralCopiesOfSeveralPages) {
  EXPECT_EQ(Run([&](HWND dialog) {
              EXPECT_EQ(VfGetValue(dialog, PRN_ID_COPIES, UNIT_PLAIN), 1);
              EXPECT_FALSE(Enabled(dialog, PRN_ID_COLLATE)) << "one copy";
              SetCopies(dialog, 3);
              EXPECT_EQ(job_->copies, 3);
              EXPECT_TRUE(Enabled(dialog, PRN_ID_COLLATE));
              Click(dialog, PRN_ID_COLLATE);
              EXPECT_TRUE(job_->outputFlags & OUT_OWN_COPIES);
              SetCopies(dialog, 999);
              EXPECT_EQ(job_->copies, 999);
              // One page in the range: nothing to collate.
              SetDlgItemTextA(dialog, PRN_ID_PAGES_TEXT, "2");
              Press(dialog, IDOK);
            }),
            PRN_DIALOG_PRINT);
  EXPECT_EQ(Pages(), std::vector<int32_t>{2});
  EXPECT_TRUE(job_->outputFlags & OUT_SAME_PAGES);

  job_->outputFlags |= OUT_TILING;
  // Four copies are set before the dialog opens with tiling on. The job holds one copy afterwards
  // although the run ends with Cancel, so this correction is not among the things Cancel takes
  // back.
  job_->copies = 4;
  job_->colorFlags &= ~COLOR_MEASURED;
  Run([&](HWND dialog) {
    EXPECT_EQ(VfGetValue(dialog, PRN_ID_COPIES, UNIT_PLAIN), 1) << "tiling prints one copy";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, PRN_ID_COPIES)));
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(job_->copies, 1);
}

TEST_F(PrintDialogRunTest, PrintToFileAndTheByte4BoxFollowThePrinter) {
  // The steps rely on starting at a PostScript printer: the box opens on one when printing to a
  // file, and the raster queue chosen later has to be seen closing it.
  ASSERT_TRUE(job_->deviceFlags & DEV_POSTSCRIPT);
  EXPECT_EQ(Run([&](HWND dialog) {
              EXPECT_EQ(Text(dialog, PRN_ID_DRIVER), "Limner Office Colour");
              EXPECT_FALSE(Enabled(dialog, PRN_ID_FILE_SPACES)) << "not printing to a file";
              Click(dialog, PRN_ID_TO_FILE);
              EXPECT_TRUE(Enabled(dialog, PRN_ID_FILE_SPACES));
              Click(dialog, PRN_ID_FILE_SPACES);
              Choose(dialog, CUPS_DRAFT_QUEUE);
              EXPECT_STREQ(job_->deviceName, CUPS_DRAFT_QUEUE);
              EXPECT_EQ(job_->targetValue, 64);
              EXPECT_EQ(Text(dialog, PRN_ID_DRIVER), "Limner Draft");
              EXPECT_EQ(Text(dialog, PRN_ID_STATUS), "Ready");
              EXPECT_FALSE(Checked(dialog, PRN_ID_FILE_SPACES)) << "a raster printer";
              EXPECT_FALSE(Enabled(dialog, PRN_ID_FILE_SPACES));
              Choose(dialog, CUPS_OFFICE_QUEUE);
              EXPECT_EQ(job_->targetValue, 128);
              EXPECT_TRUE(Enabled(dialog, PRN_ID_FILE_SPACES));
              // Clicked a second time because the raster printer took the check away and returning
              // to the office queue only enables the box again. Without this click OUT_FILE_SPACES
              // would be missing from the job at the end. Print to file needs no second click.
              Click(dialog, PRN_ID_FILE_SPACES);
              PrintToFile(dialog, [](HWND files) { Answer(files, "/tmp/dialog.ps"); });
            }),
            PRN_DIALOG_PRINT);
  EXPECT_STREQ(job_->deviceName, CUPS_OFFICE_QUEUE);
  EXPECT_TRUE(job_->outputFlags & OUT_TO_FILE);
  EXPECT_TRUE(job_->outputFlags & OUT_FILE_SPACES);
  // Two contexts are recorded for the whole run, the print dialog's and then 0; neither the
  // printer changes nor the file dialog adds another.
  EXPECT_EQ(contexts_, (std::vector<LPARAM>{PRN_HELP_PRINT, 0}));
}

// The printer chosen in the dialog comes with its own paper; an image wider than tall turns it
// as the first printer's was, after asking.
TEST_F(PrintDialogRunTest, AnotherPrinterTurnsItsPaperToTheImage) {
  // The x values span 1016000 and the y values 254000, so the image is four times as wide as it is
  // tall. Its top is the larger y value.
  job_->imageRect = {-508000, 127000, 508000, -127000};
  request_->showProgress = 1;
  // Answers the question with Yes, and has to exist before the dialog runs to catch it. The single
  // text counted afterwards shows that the whole run asked once.
  CaughtBoxes boxes(IDYES);
  Run([&](HWND dialog) {
    // The first printer's paper is still upright here, so the landscape paper found after the run
    // comes from choosing the second one. That choice and its paper stay in the job in spite of
    // Cancel.
    EXPECT_LT(job_->paperWidth, job_->paperHeight);
    Choose(dialog, CUPS_DRAFT_QUEUE);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(boxes.texts().size(), 1u);
  EXPECT_STREQ(job_->deviceName, CUPS_DRAFT_QUEUE);
  EXPECT_GT(job_->paperWidth, job_->paperHeight);
  // The paper size in the job and the orientation in the device mode are separate values and have
  // to agree. The block is locked only while it is read.
  const auto* dm = static_cast<const DEVMODEA*>(MemBlockLock(job_->deviceMode));
  EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
  MemBlockUnlock(job_->deviceMode);
}

// One way of filling in the range group and what OK makes of it. An empty `pages` means refusal,
// and such a case must name an `edit` control, because the focus is then expected there.
struct RangeCase {
  const char* name;
  uint32_t options;
  int radio;        // pressed, 0 for none
  int edit;         // typed into, 0 for none
  const char* text;
  int subset;       // chosen, -1 for none
  std::vector<int32_t> pages;  // empty: refused
  const char* message;
};

TEST_F(PrintDialogRunTest, TheRangeKindsBuildTheirPageListsOrSayWhy) {
  const RangeCase cases[] = {
      {"all", 0, PRN_ID_RANGE_ALL, 0, "", -1, {1, 2, 3, 4, 5}, nullptr},
      {"current", 0, PRN_ID_RANGE_CURRENT, 0, "", -1, {3}, nullptr},
      {"from-to", 0, 0, PRN_ID_PAGES_TEXT, "2-4", -1, {2, 3, 4}, nullptr},
      {"odd of a range", 0, 0, PRN_ID_PAGES_TEXT, "1-5", 1, {1, 3, 5}, nullptr},
      {"even of a range", 0, 0, PRN_ID_PAGES_TEXT, "1-5", 2, {2, 4}, nullptr},
      {"list", CALLER_LIST_RADIO, 0, PRN_ID_LIST_TEXT, "2-4", -1, {2, 3, 4}, nullptr},
      {"no page in range", 0, 0, PRN_ID_PAGES_TEXT, "9", -1, {},
       "The page range names no page of the document. Type the pages to print, such as 1-3, 5."},
      {"mapped sheets", CALLER_MAPPED_PAGES, 0, PRN_ID_PAGES_TEXT, "x", -1, {},
       "The range names no sheet to print. Type the sheets to print, such as 1-3, 5."},
      {"no page in list", CALLER_LIST_RADIO, 0, PRN_ID_LIST_TEXT, "8", -1, {},
       "The page list names no page of the document. Type the pages to print, such as 2-4."},
  };
  for (const auto& c : cases) {
    request_->callerOptions = c.options;
    // The cases share one job, so what an earlier one left is cleared first. The subset choice is
    // kept in `pageParity`: after "even of a range", a leftover value could thin out the list of
    // the next case.
    job_->colorFlags &= ~COLOR_MEASURED;
    job_->pageParity = 0;
    CaughtBoxes boxes;
    const INT_PTR result = Run([&](HWND dialog) {
      if (c.radio) Click(dialog, c.radio);
      // Typing alone has to select the matching radio button, which is why the cases with text
      // press none themselves.
      if (c.edit) SetDlgItemTextA(dialog, c.edit, c.text);
      if (c.edit == PRN_ID_PAGES_TEXT) {
        EXPECT_TRUE(Checked(dialog, PRN_ID_RANGE_PAGES)) << c.name;
      }
      if (c.edit == PRN_ID_LIST_TEXT) { EXPECT_TRUE(Checked(dialog, PRN_ID_RANGE_LIST)) << c.name; }
      if (c.subset >= 0) {
        // CB_SETCURSEL does not notify the parent, so the notification a user's choice would cause
        // is sent by hand. Entry 1 keeps the odd pages and entry 2 the even ones: "1-5" becomes 1,
        // 3, 5 or 2, 4.
        SendDlgItemMessageA(dialog, PRN_ID_SUBSET, CB_SETCURSEL, WPARAM(c.subset), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PRN_ID_SUBSET, CBN_SELENDOK),
                     LPARAM(GetDlgItem(dialog, PRN_ID_SUBSET)));
      }
      Press(dialog, IDOK);
      // A refused range leaves the dialog open with the focus in the field at fault, so Cancel is
      // needed to let Run return. After an accepted range the dialog has already ended and must
      // not be touched.
      if (c.pages.empty()) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.edit)) << c.name;
        Press(dialog, IDCANCEL);
      }
    });
    EXPECT_EQ(result, c.pages.empty() ? PRN_DIALOG_CANCEL : PRN_DIALOG_PRINT) << c.name;
    if (!c.pages.empty()) { EXPECT_EQ(Pages(), c.pages) << c.name; }
    EXPECT_EQ(boxes.texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.name;
  }
}

TEST_F(PrintDialogRunTest, TheRangeControlsFollowTheDocumentAndTheText) {
  // An alternate-page range picks every other page itself: no subset.
  Run([&](HWND dialog) {
    EXPECT_FALSE(Enabled(dialog, PRN_ID_RANGE_SELECTION)) << "no selection";
    SendDlgItemMessageA(dialog, PRN_ID_SUBSET, CB_SETCURSEL, 1, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PRN_ID_SUBSET, CBN_SELENDOK),
                 LPARAM(GetDlgItem(dialog, PRN_ID_SUBSET)));
    EXPECT_EQ(job_->pageParity, 1);
    // The subset chosen above is in the job as parity 1. Typing the alternate range must reset
    // both the box and the job's value, not merely grey the box, or the pages would be thinned out
    // twice.
    SetDlgItemTextA(dialog, PRN_ID_PAGES_TEXT, "1~5");
    EXPECT_FALSE(Enabled(dialog, PRN_ID_SUBSET));
    EXPECT_EQ(SendDlgItemMessageA(dialog, PRN_ID_SUBSET, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(job_->pageParity, 0);
    Press(dialog, IDCANCEL);
  });

  // The first showing with a selection chosen starts on it; a source of kind 3 cannot leave
  // for the selection.
  job_->markFlags |= MARK_PREVIEW_26;
  job_->outputFlags |= OUT_REQUEST_OPTION | OUT_DEVICE_OPTION;
  Run([&](HWND dialog) {
    EXPECT_TRUE(Checked(dialog, PRN_ID_RANGE_SELECTION));
    EXPECT_TRUE(Enabled(dialog, PRN_ID_RANGE_SELECTION));
    Press(dialog, IDCANCEL);
  });
  job_->markFlags &= ~MARK_PREVIEW_26;
  job_->sourceCode = 3;
  Run([&](HWND dialog) {
    Click(dialog, PRN_ID_RANGE_CURRENT);
    // Taken after the current page is chosen, so the comparison covers only the click on the
    // selection, which must leave every output flag as it was.
    const uint32_t flags = job_->outputFlags;
    Click(dialog, PRN_ID_RANGE_SELECTION);
    EXPECT_EQ(job_->outputFlags, flags);
    Press(dialog, IDCANCEL);
  });

  // One page: no range to type.
  request_->pageCount = 1;
  job_->lastPage = 1;
  Run([&](HWND dialog) {
    for (int id : {PRN_ID_RANGE_PAGES, PRN_ID_PAGES_TEXT, PRN_ID_SUBSET}) EXPECT_FALSE(Enabled(dialog, id)) << id;
    Press(dialog, IDCANCEL);
  });
}

TEST_F(PrintDialogRunTest, CancelLeavesTheJobAndTheSourceNamesTheRangeRadios) {
  // Allocated before the job is copied, so that both copies hold the same pointer when they are
  // compared byte by byte.
  job_->dialogState = static_cast<PrintUiState*>(MemCalloc(1, sizeof(PrintUiState)));
  request_->sourceKind = 2;
  const PrintJob before = *job_;
  EXPECT_EQ(Run([&](HWND dialog) {
              EXPECT_EQ(Text(dialog, PRN_ID_RANGE_CURRENT), "&Current frame");
              EXPECT_EQ(Text(dialog, PRN_ID_RANGE_PAGES), "&Frames:");
              EXPECT_EQ(Text(dialog, PRN_ID_PAGES_TEXT), "1-5");
              Press(dialog, IDCANCEL);
            }),
            PRN_DIALOG_CANCEL);
  PrintJob after = *job_;
  after.dialogState->currentPrinter = before.dialogState->currentPrinter;
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(PrintDialogRunTest, WithoutPrintersTheDialogSaysSoAndEndsCancelled) {
  cupsSetServer("/nonexistent/limner-cups.sock");
  CaughtBoxes boxes;
  EXPECT_EQ(Run([&](HWND dialog) { Press(dialog, IDOK); }), PRN_DIALOG_CANCEL);
  // The server setting outlives the dialog, so it is put back at once; otherwise later tests in
  // this process would find no printers either.
  cupsSetServer(getenv("CUPS_SERVER"));
  EXPECT_EQ(boxes.texts(),
            std::vector<std::string>{"No printer is installed. Add a printer to the print system first."});
  // A modal dialog disables its owner while it runs. Ending early for want of a printer must still
  // leave the host window usable.
  EXPECT_TRUE(IsWindowEnabled(host_));
}

TEST_F(PrintDialogRunTest, TheDialogLooksAsItShould) {
  request_->callerOptions = CALLER_OPTIONS_ROW | CALLER_PREVIEW_ROW;
  EXPECT_EQ(AgainstGolden("print_dialog"), "");
}

// Several documents printing together: the range group is the list of their files.
class PrintDialogFilesTest : public PrintDialogRunTest {
 protected:
  // Replaces the page set-up of the base class with one for files. Here the numbers count from 0,
  // so `currentIndex` 1 is the second file and the page list holds indices into `names_`.
  void SetUp() override {
    PrintDialogRunTest::SetUp();
    request_->callerOptions = CALLER_DOCUMENTS | CALLER_OPTIONS_ROW;
    request_->documentNames = names_;
    request_->documentCount = 3;
    request_->currentIndex = 1;
    request_->pageCount = 3;
    job_->firstPage = 0;
    job_->lastPage = 3;
  }
  // The names live in this fixture's own arrays, so the request lets go of them before the base
  // class tears down.
  void TearDown() override {
    request_->documentNames = nullptr;
    request_->documentCount = 0;
    PrintDialogRunTest::TearDown();
  }
  static HWND List(HWND dialog) { return GetDlgItem(dialog, PRN_ID_FILE_LIST); }
  static std::vector<std::string> Rows(HWND dialog) {
    std::vector<std::string> rows;
    const int count = int(SendMessageA(List(dialog), ILM_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // ILM_GETNAME is given no buffer length, so the buffer has to have the list's own name size.
      // It starts empty, so a row that fills in nothing reads as "".
      char name[ITEM_LIST_NAME_BYTES] = "";
      SendMessageA(List(dialog), ILM_GETNAME, WPARAM(i), LPARAM(name));
      rows.push_back(name);
    }
    return rows;
  }
  static std::vector<int> CheckedRows(HWND dialog) {
    std::vector<int> rows;
    const int count = int(SendMessageA(List(dialog), ILM_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
      if (SendMessageA(List(dialog), ILM_GETCELL, PRN_FILE_CHECK_COLUMN, i) == 1) rows.push_back(i);
    return rows;
  }
  // A click on the check of a row, as the mouse gives it.
  static void ClickCheck(HWND dialog, int row) {
    RECT r;
    ASSERT_NE(SendMessageA(List(dialog), ILM_GETROWRECT, WPARAM(row), LPARAM(&r)), LB_ERR);
    const LPARAM at = MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2);
    SendMessageA(List(dialog), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(List(dialog), WM_LBUTTONUP, 0, at);
  }

  // A full path, a bare name and a name with a space; the list is expected to show only the part
  // after the last slash. They are writable arrays because `names_` holds pointers to non-const
  // characters.
  char first_[32] = "/pictures/scans/north.tif", second_[32] = "south.png", third_[32] = "/pictures/east wing.psd";
  char* names_[3] = {first_, second_, third_};
};

TEST_F(PrintDialogFilesTest, TheFilesTakeThePlaceOfTheRangeWithTheCurrentOneChecked) {
  Run([&](HWND dialog) {
    EXPECT_TRUE(Visible(dialog, PRN_ID_FILE_LIST));
    for (int id : {PRN_ID_RANGE_ALL, PRN_ID_RANGE_SELECTION, PRN_ID_RANGE_CURRENT, PRN_ID_RANGE_PAGES,
                   PRN_ID_PAGES_TEXT, PRN_ID_SUBSET})
      EXPECT_FALSE(Visible(dialog, id)) << id;
    EXPECT_EQ(Text(dialog, PRN_ID_RANGE_GROUP), "Files");
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"north.tif", "south.png", "east wing.psd"}));
    EXPECT_EQ(CheckedRows(dialog), std::vector<int>{1});
    EXPECT_TRUE(Enabled(dialog, IDOK));
    EXPECT_TRUE(Enabled(dialog, PRN_ID_OPTIONS));
    Press(dialog, IDCANCEL);
  });

  // A current index outside the files checks the first.
  request_->currentIndex = 3;
  Run([&](HWND dialog) {
    EXPECT_EQ(CheckedRows(dialog), std::vector<int>{0});
    Press(dialog, IDCANCEL);
  });
}

// The list draws its rows, checked or not, through the dialog.
TEST_F(PrintDialogFilesTest, TheFileListLooksAsItShould) {
  EXPECT_EQ(AgainstGolden("print_dialog_files"), "");
}

TEST_F(PrintDialogFilesTest, PrintWaitsForACheckedFileAndPrintsTheCheckedOnes) {
  EXPECT_EQ(Run([&](HWND dialog) {
              // Takes away the only check, the one on the current file, to reach the state with
              // nothing to print.
              ClickCheck(dialog, 1);
              EXPECT_EQ(CheckedRows(dialog), std::vector<int>{});
              EXPECT_FALSE(Enabled(dialog, IDOK));
              EXPECT_FALSE(Enabled(dialog, PRN_ID_OPTIONS));
              ClickCheck(dialog, 0);
              EXPECT_TRUE(Enabled(dialog, IDOK));
              EXPECT_TRUE(Enabled(dialog, PRN_ID_OPTIONS));
              ClickCheck(dialog, 2);
              Press(dialog, IDOK);
            }),
            PRN_DIALOG_PRINT);
  EXPECT_EQ(Pages(), (std::vector<int32_t>{0, 2}));

  // Shown again (after a preview), the dialog checks the files of the job's list.
  Run([&](HWND dialog) {
    EXPECT_EQ(CheckedRows(dialog), (std::vector<int>{0, 2}));
    Press(dialog, IDCANCEL);
  });
}

}  // namespace
