// The paper editor and the custom layout editor on a job: options switching each other and
// giving back what they kept, papers and layouts saved under a name (refused, cut, replaced only
// when the user agrees), loaded and deleted, a grid resized, turned two-sided and its cells
// picked and turned in the grid control, Cancel putting the job back, and a custom layout kept
// by the layout page.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "print/layout_grid.h"
#include "print/paper_store.h"
#include "print/print_settings.h"
#include "print/ui/custom_layout_dlg.h"
#include "print/ui/paper_editor.h"
#include "print/ui/store_name_dialog.h"
#include "tests/platform/user/golden.h"
#include "tests/print/print_fixture.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

constexpr int32_t kInch = PRN_UNITS_PER_INCH;

// Message boxes answered from a queue (yes when it runs dry), their texts kept.
struct Boxes {
  static inline std::vector<std::string> texts;
  static inline std::deque<int> answers;
  static int Answer(HWND, LPCSTR text, LPCSTR, UINT) {
    texts.push_back(text ? text : "");
    if (answers.empty()) return IDYES;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class LayoutEditorsTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    previousBox_ = ReportSetMessageBox(Boxes::Answer);
    Boxes::texts.clear();
    Boxes::answers.clear();
    job_->paperWidth = PRN_LETTER_WIDTH;
    job_->paperHeight = PRN_LETTER_HEIGHT;
    job_->imageRect = {-kInch, kInch, kInch, -kInch};  // 2 x 2 inches
    job_->rows = job_->columns = 2;
    lstrcpynA(job_->title, "Editors", sizeof job_->title);
  }
  void TearDown() override {
    ReportSetMessageBox(previousBox_);
    for (const char* name : {"Cards", "Labels", "Twelve characters+"}) {
      WritePrintSetting((ResLoadString(PRN_STR_PAPER_SECTION) + std::string(name)).c_str(), nullptr, nullptr);
      WritePrintSetting((ResLoadString(PRN_STR_LAYOUT_SECTION) + std::string(name)).c_str(), nullptr, nullptr);
    }
    PrintDialogTest::TearDown();
  }
  // Runs `open`, its dialog handed to `steps` once it is up.
  INT_PTR Open(const std::function<INT_PTR()>& open, std::function<void(HWND)> steps) {
    steps_ = [steps = std::move(steps)](HWND) { steps(GetActiveWindow()); };
    PostMessageA(host_, WM_STEPS, 0, 0);
    return open();
  }
  INT_PTR Paper(std::function<void(HWND)> steps) {
    return Open([this] { return PrnPaperEditorRun(host_, job_); }, std::move(steps));
  }
  INT_PTR Layout(std::function<void(HWND)> steps) {
    return Open([this] { return PrnCustomLayoutRun(host_, job_); }, std::move(steps));
  }
  // Presses `id` of `dialog`, whose modal name dialog gets `name` typed and OK (Cancel for null).
  void SaveAs(HWND dialog, int id, const char* name, std::string* started = nullptr) {
    steps_ = [name, started](HWND) {
      const HWND box = GetActiveWindow();
      if (started) *started = Text(box, PRN_ID_STORE_NAME);
      if (!name) {
        Press(box, IDCANCEL);
        return;
      }
      SetDlgItemTextA(box, PRN_ID_STORE_NAME, name);
      Press(box, IDOK);
      // An empty name keeps the dialog up.
      if (IsWindow(box) && IsWindowVisible(box)) Press(box, IDCANCEL);
    };
    PostMessageA(host_, WM_STEPS, 0, 0);
    Press(dialog, id);
  }
  static void Commit(HWND dialog, int id, double value, int unit = VF_INTERNAL) {
    VfSetValue(dialog, id, value, unit);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), LPARAM(GetDlgItem(dialog, id)));
  }
  static void Count(HWND dialog, int id, int value) { Commit(dialog, id, value, UNIT_COUNT_WHOLE); }
  static void Select(HWND dialog, int id, const char* text) {
    const HWND combo = GetDlgItem(dialog, id);
    SendMessageA(combo, CB_SETCURSEL, WPARAM(SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text))), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(combo));
  }
  static void ClickAt(HWND window, int x, int y) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  }
  std::vector<int32_t> Pages(const ImposeSlot* cells) const {
    std::vector<int32_t> pages;
    for (int32_t i = 0; cells && i < job_->gridRecord.columns * job_->gridRecord.rows; ++i) pages.push_back(cells[i].page);
    return pages;
  }

  ReportMessageBoxProc previousBox_ = nullptr;
};

// One cell: centring goes on, no-shrink off, and the margins, gaps and options are not offered;
// every change leaves the paper list with nothing chosen.
TEST_F(LayoutEditorsTest, PaperWithOneCellCentres) {
  job_->deviceFlags |= DEV_NO_SHRINK;
  PaperSave(job_, "Cards");
  job_->paperIndex = 1;
  EXPECT_EQ(Paper([&](HWND dialog) {
              EXPECT_EQ(Shown(GetDlgItem(dialog, PAPER_ID_PAPERS)), "Cards");
              EXPECT_TRUE(Enabled(dialog, PAPER_ID_DELETE));
              // Counts beyond 1 to 32 are held to them.
              for (auto [typed, held] : {std::pair{40, 32}, {0, 1}}) {
                Count(dialog, PAPER_ID_ROWS, typed);
                EXPECT_EQ(job_->rows, held) << typed;
              }
              Count(dialog, PAPER_ID_ROWS, 1);
              EXPECT_EQ(Shown(GetDlgItem(dialog, PAPER_ID_PAPERS)), "");
              EXPECT_FALSE(Enabled(dialog, PAPER_ID_DELETE));
              EXPECT_TRUE(Enabled(dialog, PAPER_ID_LEFT));
              Count(dialog, PAPER_ID_COLUMNS, 1);
              EXPECT_TRUE(Checked(dialog, PAPER_ID_CENTRE));
              EXPECT_FALSE(Checked(dialog, PAPER_ID_NO_SHRINK));
              for (int id : {PAPER_ID_LEFT, PAPER_ID_TOP, PAPER_ID_RIGHT, PAPER_ID_BOTTOM, PAPER_ID_GAP_X,
                             PAPER_ID_GAP_Y, PAPER_ID_EQUAL_MARGINS, PAPER_ID_EVEN_GAPS, PAPER_ID_CENTRE,
                             PAPER_ID_SAME_PAGES, PAPER_ID_NO_SHRINK})
                EXPECT_FALSE(Enabled(dialog, id)) << id;
              Press(dialog, IDOK);
            }),
            1);
  EXPECT_TRUE(job_->deviceFlags & DEV_CENTRE);
  EXPECT_FALSE(job_->deviceFlags & DEV_NO_SHRINK);
  // Centred: the margins share what the 2-inch content leaves of the paper.
  EXPECT_EQ(job_->marginLeft, (PRN_LETTER_WIDTH - 2 * kInch) / 2);
  EXPECT_STREQ(job_->paperName, "");  // changed after the paper was chosen
}

// An option switched off gives back what it kept when it went on in this run, 0 the first time;
// Cancel puts back every value the editor changed.
TEST_F(LayoutEditorsTest, PaperOptionsGiveBackWhatTheyKept) {
  job_->deviceFlags |= DEV_EQUAL_MARGINS;
  job_->marginLeft = job_->marginRight = 1000;
  job_->marginTop = job_->marginBottom = 2000;
  job_->gapX = 5080;
  EXPECT_EQ(Paper([&](HWND dialog) {
              EXPECT_FALSE(Enabled(dialog, PAPER_ID_RIGHT));
              Click(dialog, PAPER_ID_EQUAL_MARGINS);  // on when opened: nothing was kept
              EXPECT_EQ(job_->marginRight, 0);
              EXPECT_EQ(job_->marginBottom, 0);
              Commit(dialog, PAPER_ID_RIGHT, 12700);
              Click(dialog, PAPER_ID_EQUAL_MARGINS);
              EXPECT_EQ(job_->marginRight, 1000);
              Commit(dialog, PAPER_ID_LEFT, 7620);
              EXPECT_EQ(job_->marginRight, 7620);  // follows the left margin
              Click(dialog, PAPER_ID_EQUAL_MARGINS);
              EXPECT_EQ(job_->marginRight, 12700);

              Click(dialog, PAPER_ID_EVEN_GAPS);
              EXPECT_EQ(job_->gapX, PRN_LETTER_WIDTH - 7620 - 12700 - 2 * 2 * kInch);
              EXPECT_FALSE(Enabled(dialog, PAPER_ID_GAP_X));
              // Spread again over new margins; switched off, the gaps from before come back.
              Commit(dialog, PAPER_ID_LEFT, 12700);
              EXPECT_EQ(job_->gapX, PRN_LETTER_WIDTH - 12700 - 12700 - 2 * 2 * kInch);
              Click(dialog, PAPER_ID_EVEN_GAPS);
              EXPECT_EQ(job_->gapX, 5080);
              EXPECT_NEAR(VfGetValue(dialog, PAPER_ID_GAP_X, VF_INTERNAL), 5080, 0.01);
              Press(dialog, IDCANCEL);
            }),
            2);
  EXPECT_EQ(job_->marginLeft, 1000);
  EXPECT_EQ(job_->marginRight, 1000);
  EXPECT_EQ(job_->marginBottom, 2000);
  EXPECT_EQ(job_->gapX, 5080);
  EXPECT_TRUE(job_->deviceFlags & DEV_EQUAL_MARGINS);
  EXPECT_FALSE(job_->deviceFlags & DEV_LAYOUT_OPTION);
}

// Saving: an empty name is refused, a long one is cut to 18 characters, a stored one is replaced
// only on yes but becomes the job's paper either way; a paper chosen loads; one deleted goes.
TEST_F(LayoutEditorsTest, PapersSavedLoadedAndDeleted) {
  job_->rows = 3;
  PaperSave(job_, "Labels");
  job_->rows = 2;
  EXPECT_EQ(Paper([&](HWND dialog) {
              EXPECT_EQ(Entries(GetDlgItem(dialog, PAPER_ID_PAPERS)), std::vector<std::string>{"Labels"});
              SaveAs(dialog, PAPER_ID_SAVE, "");
              ASSERT_EQ(Boxes::texts.size(), 1u);
              EXPECT_EQ(Boxes::texts[0], ResLoadString(13008));
              EXPECT_EQ(Entries(GetDlgItem(dialog, PAPER_ID_PAPERS)).size(), 1u);

              SaveAs(dialog, PAPER_ID_SAVE, "Twelve characters+ and more");
              EXPECT_STREQ(job_->paperName, "Twelve characters+");
              EXPECT_EQ(Shown(GetDlgItem(dialog, PAPER_ID_PAPERS)), "Twelve characters+");
              EXPECT_TRUE(PaperExists(job_, "Twelve characters+"));

              Count(dialog, PAPER_ID_COLUMNS, 4);
              Boxes::answers = {IDNO};
              SaveAs(dialog, PAPER_ID_SAVE, "Labels");
              EXPECT_NE(Boxes::texts.back().find("Labels"), std::string::npos);
              EXPECT_STREQ(job_->paperName, "Labels");
              PrintJob* stored = PrnJobCreate();
              PaperLoad(stored, "Labels");
              EXPECT_EQ(stored->rows, 3);  // not replaced
              PrnJobFree(stored);

              Select(dialog, PAPER_ID_PAPERS, "Labels");
              EXPECT_EQ(job_->rows, 3);
              EXPECT_EQ(VfGetValue(dialog, PAPER_ID_ROWS, UNIT_COUNT_WHOLE), 3);

              Boxes::answers = {IDNO};
              Press(dialog, PAPER_ID_DELETE);
              EXPECT_TRUE(PaperExists(job_, "Labels"));
              Press(dialog, PAPER_ID_DELETE);
              EXPECT_FALSE(PaperExists(job_, "Labels"));
              EXPECT_EQ(Entries(GetDlgItem(dialog, PAPER_ID_PAPERS)),
                        std::vector<std::string>{"Twelve characters+"});
              Select(dialog, PAPER_ID_PAPERS, "Twelve characters+");
              Press(dialog, IDOK);
            }),
            1);
  EXPECT_STREQ(job_->paperName, "Twelve characters+");
}

// Turning a 2 x 2 grid two-sided numbers the back 5 to 8; shrinking 3 x 3 to 2 x 2 keeps the
// top-left cells with their pages held to 4; a page of 0 empties the cell.
TEST_F(LayoutEditorsTest, GridResizedAndPaged) {
  LayoutGridResize(&job_->gridRecord, 3, 3);
  for (int32_t i = 0; i < 9; ++i) job_->gridRecord.frontCells[i].page = i + 1;
  EXPECT_EQ(Layout([&](HWND dialog) {
              Count(dialog, GRID_ID_COLUMNS, 2);
              Count(dialog, GRID_ID_ROWS, 40);
              EXPECT_EQ(job_->gridRecord.rows, 32);
              Count(dialog, GRID_ID_ROWS, 2);
              EXPECT_EQ(Pages(job_->gridRecord.frontCells), (std::vector<int32_t>{1, 2, 4, 4}));
              EXPECT_FALSE(Enabled(dialog, GRID_ID_BACK));
              Click(dialog, GRID_ID_TWO_SIDED);
              EXPECT_EQ(Pages(job_->gridRecord.backCells), (std::vector<int32_t>{5, 6, 8, 8}));
              EXPECT_TRUE(Enabled(dialog, GRID_ID_BACK));

              const HWND grid = GetDlgItem(dialog, GRID_ID_CONTROL);
              RECT client;
              GetClientRect(grid, &client);
              const GridGeometry g = GridGeometryOf(job_, client.right, client.bottom);
              EXPECT_FALSE(Enabled(dialog, GRID_ID_PAGE));
              ClickAt(grid, g.left + g.cellWidth + g.gapX + 3, g.top + g.cellHeight / 2);  // cell (1, 0)
              EXPECT_TRUE(Enabled(dialog, GRID_ID_PAGE));
              EXPECT_EQ(VfGetValue(dialog, GRID_ID_PAGE, UNIT_COUNT_WHOLE), 2);
              Count(dialog, GRID_ID_PAGE, 0);
              EXPECT_EQ(job_->gridRecord.frontCells[1].page, IMPOSE_EMPTY);
              ClickAt(grid, 1, 1);  // outside every cell
              EXPECT_FALSE(Enabled(dialog, GRID_ID_PAGE));
              Press(dialog, IDOK);
            }),
            1);
  EXPECT_EQ(job_->layoutKind, PRN_LAYOUT_CUSTOM);
  EXPECT_EQ(job_->gridRecord.columns, 2);
  EXPECT_TRUE(job_->gridRecord.twoSided);
}

// The turn glyph of a cell turns it and the turn list follows; Cancel gives the grid back.
TEST_F(LayoutEditorsTest, GlyphTurnsCellAndCancelUndoes) {
  LayoutGridBuiltIn(&job_->gridRecord, 5);  // 2 x 2: 3@180, 2@180, 4, 1
  EXPECT_EQ(Layout([&](HWND dialog) {
              const HWND grid = GetDlgItem(dialog, GRID_ID_CONTROL);
              RECT client;
              GetClientRect(grid, &client);
              const GridGeometry g = GridGeometryOf(job_, client.right, client.bottom);
              const int x = g.left + g.cellWidth - 10, y = g.top + g.cellHeight + g.gapY + 8;  // cell (0, 1)
              ASSERT_TRUE(GridHitTest(job_, g, x, y).onGlyph);
              ClickAt(grid, x, y);
              EXPECT_EQ(job_->gridRecord.frontCells[2].rotation, 180);
              EXPECT_EQ(SendDlgItemMessageA(dialog, GRID_ID_ROTATION, CB_GETCURSEL, 0, 0), 1);
              ClickAt(grid, x, y);
              EXPECT_EQ(job_->gridRecord.frontCells[2].rotation, 0);
              ClickAt(grid, x, y);
              SendDlgItemMessageA(dialog, GRID_ID_ROTATION, CB_SETCURSEL, 0, 0);
              SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GRID_ID_ROTATION, CBN_SELCHANGE), 0);
              EXPECT_EQ(job_->gridRecord.frontCells[2].rotation, 0);
              ClickAt(grid, x, y);
              Count(dialog, GRID_ID_COLUMNS, 3);
              Press(dialog, IDCANCEL);
            }),
            2);
  const LayoutGrid& g = job_->gridRecord;
  EXPECT_EQ(g.columns, 2);
  EXPECT_EQ(Pages(g.frontCells), (std::vector<int32_t>{3, 2, 4, 1}));
  EXPECT_EQ(g.frontCells[2].rotation, 0);
  EXPECT_EQ(g.frontCells[0].rotation, 180);
}

// Layouts saved under a name, chosen to load, and a damaged stored one leaving the grid alone.
TEST_F(LayoutEditorsTest, LayoutsSavedAndLoaded) {
  LayoutGridResize(&job_->gridRecord, 3, 1);
  CustomLayoutSave(job_, "Labels");
  // Columns no grid can have.
  WritePrintSetting((ResLoadString(PRN_STR_LAYOUT_SECTION) + std::string("Cards")).c_str(),
                    ResLoadString(PRN_KEY_GRID_COLUMNS), "100000");
  LayoutGridResize(&job_->gridRecord, 2, 2);
  EXPECT_EQ(Layout([&](HWND dialog) {
              EXPECT_EQ(Entries(GetDlgItem(dialog, GRID_ID_LAYOUTS)), (std::vector<std::string>{"Labels", "Cards"}));
              Select(dialog, GRID_ID_LAYOUTS, "Cards");
              EXPECT_EQ(job_->gridRecord.columns, 2);
              Select(dialog, GRID_ID_LAYOUTS, "Labels");
              EXPECT_EQ(job_->gridRecord.columns, 3);
              EXPECT_EQ(VfGetValue(dialog, GRID_ID_COLUMNS, UNIT_COUNT_WHOLE), 3);
              Count(dialog, GRID_ID_ROWS, 2);
              EXPECT_EQ(Shown(GetDlgItem(dialog, GRID_ID_LAYOUTS)), "");
              std::string started;
              Select(dialog, GRID_ID_LAYOUTS, "Labels");
              Count(dialog, GRID_ID_ROWS, 2);
              SaveAs(dialog, GRID_ID_SAVE, "Twelve characters+ and more", &started);
              EXPECT_EQ(started, "");
              EXPECT_EQ(Shown(GetDlgItem(dialog, GRID_ID_LAYOUTS)), "Twelve characters+");
              Press(dialog, IDOK);
            }),
            1);
  EXPECT_STREQ(job_->layoutName, "Twelve characters+");

  // Opened again on that layout it shows it; changed and kept, the grid has no name and the
  // next opening leaves it as it is.
  job_->customLayoutId = PRN_LAYOUT_CUSTOM + 2;  // its place in the store
  EXPECT_EQ(Layout([&](HWND dialog) {
              EXPECT_EQ(Shown(GetDlgItem(dialog, GRID_ID_LAYOUTS)), "Twelve characters+");
              Count(dialog, GRID_ID_COLUMNS, 5);
              Press(dialog, IDOK);
            }),
            1);
  EXPECT_STREQ(job_->layoutName, "");
  EXPECT_EQ(Layout([&](HWND dialog) {
              EXPECT_EQ(Shown(GetDlgItem(dialog, GRID_ID_LAYOUTS)), "");
              Press(dialog, IDOK);
            }),
            1);
  EXPECT_EQ(job_->gridRecord.columns, 5);
  PrintJob* stored = PrnJobCreate();
  ASSERT_EQ(CustomLayoutLoad(stored, "Twelve characters+"), 1);
  EXPECT_EQ(stored->gridRecord.columns, 3);
  EXPECT_EQ(stored->gridRecord.rows, 2);
  PrnJobFree(stored);
}

// What the editors look like: a paper of 2 x 3 cells with margins and gaps, and a two-sided
// 2 x 2 layout with a cell selected and one turned.
TEST_F(LayoutEditorsTest, Goldens) {
  job_->rows = 3;
  job_->columns = 2;
  job_->marginLeft = job_->marginRight = job_->marginTop = job_->marginBottom = kInch / 2;
  job_->gapX = job_->gapY = kInch / 4;
  job_->imageRect = {-kInch, kInch + kInch / 2, kInch, -kInch - kInch / 2};
  PaperSave(job_, "Cards");
  job_->paperIndex = 1;
  std::string compared = "not run";
  Paper([&](HWND dialog) {
    UpdateWindow(dialog);
    Surface picture;
    if (WindowSnapshot(dialog, false, &picture)) compared = CompareGolden(picture, "print/ui", "paper_editor");
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(compared, "");

  LayoutGridBuiltIn(&job_->gridRecord, 5);
  job_->gridRecord.gapX = job_->gridRecord.gapY = kInch / 4;
  compared = "not run";
  Layout([&](HWND dialog) {
    Click(dialog, GRID_ID_TWO_SIDED);
    const HWND grid = GetDlgItem(dialog, GRID_ID_CONTROL);
    RECT client;
    GetClientRect(grid, &client);
    const GridGeometry g = GridGeometryOf(job_, client.right, client.bottom);
    ClickAt(grid, g.left + g.cellWidth / 2, g.top + g.cellHeight + g.gapY + g.cellHeight / 2);
    UpdateWindow(dialog);
    Surface picture;
    if (WindowSnapshot(dialog, false, &picture)) compared = CompareGolden(picture, "print/ui", "custom_layout");
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(compared, "");
}

}  // namespace
