// The layout page and the placement editing behind it, on a begun working job whose pages are
// measured as the print dialog's Options button leaves them: the placement's sizes, scale limits,
// refresh rules and spreading to every page; the page driven in the options dialog (typed
// values, centring, proportions, tiling, layouts, papers, units); and a typed placement moving
// the image on the printed PostScript page.
#include "print/ui/layout_page.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/res_string.h"
#include "foundation/units.h"
#include "print/layout_cells.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/paper_store.h"
#include "print/sheet_layout.h"
#include "print/ui/custom_layout_dlg.h"
#include "print/ui/layout_lists.h"
#include "print/ui/paper_editor.h"
#include "print/ui/store_name_dialog.h"
#include "print/ui/placement_edit.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/print_run.h"
#include "render/fill_desc.h"
#include "render/rp_calls.h"
#include "tests/print/postscript/ps_fixture.h"
#include "tests/print/print_fixture.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

constexpr int32_t kInch = PRN_UNITS_PER_INCH;
// The document's page: one inch wide, one and a half high, filled black.
constexpr PrnRect kPage = {-kInch / 2, 3 * kInch / 4, kInch / 2, -3 * kInch / 4};

int32_t DrawPage(COutputDevice* chain, COutputDevice*, int32_t, int32_t, PrintRequest* request) {
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color.model = CLR_CMYK_PERCENT;
  fill.uniform.color.comp[3] = 100;
  StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  const RectL bounds = {kPage.left, kPage.top, kPage.right, kPage.bottom};
  RpDrawRectangle(chain, &style, 0, 0, kInch, 3 * kInch / 2, 0, 0, &bounds, 0);
  request->imageRect = kPage;
  PrnPreparePage(request);
  return 1;
}


int32_t Width(const PrnRect& r) { return r.right - r.left; }
int32_t Height(const PrnRect& r) { return r.bottom - r.top; }
void SetTiling(PrintJob* job, bool on) {
  job->outputFlags = on ? job->outputFlags | OUT_TILING : job->outputFlags & ~OUT_TILING;
}

class LayoutPageTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    request_->ownerWindow = host_;
    request_->titleText = title_;
    request_->documentPath = path_;
    request_->drawPage = DrawPage;
    request_->imageRect = kPage;
    request_->showProgress = 0;
    Pages(1);
  }
  void TearDown() override {
    End();
    PrintDialogTest::TearDown();
  }
  void Pages(int32_t count) {
    request_->pageCount = count;
    request_->firstPage = 1;
    request_->lastPage = count;
  }
  void End() {
    if (!working_) return;
    PrnJobEnd(working_);
    PrnJobFree(working_);
    working_ = nullptr;
  }
  // A begun working copy of the request's job with its pages measured, and its placement shown
  // from the page record.
  PrintJob* Working() {
    End();
    working_ = PrnPrepareJob(request_);
    EXPECT_NE(working_, nullptr);
    if (!working_) return nullptr;
    PrnJobBuildPageList(working_);
    EXPECT_EQ(PrnPrepareLayout(working_, 1, host_, 1), 1);
    PrnLayoutRebuild(working_);
    LayoutRefreshRect(working_, 0, 0);
    return working_;
  }
  PrnRect& I() { return working_->dialogState->imageRect; }
  PrnRect& P() { return working_->dialogState->pageRect; }
  PagePlacement* Place() { return LayoutCurrentPlacement(working_); }

  // The options dialog on the working job; `steps` get its layout page.
  INT_PTR Run(std::function<void(HWND dialog, HWND page)> steps) {
    return RunSteps([this] { return PrnOptionsDialogRun(working_, host_); },
                    [steps = std::move(steps)](HWND dialog) {
                      const HWND page = PageWindowOfKind(dialog, PRN_PAGE_LAYOUT);
                      ASSERT_NE(page, 0u);
                      steps(dialog, page);
                    });
  }
  static void Commit(HWND page, int id, double value, int unit = VF_INTERNAL) {
    VfSetValue(page, id, value, unit);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, VFN_COMMITTED), LPARAM(GetDlgItem(page, id)));
  }
  static double Value(HWND page, int id, int unit = VF_INTERNAL) { return VfGetValue(page, id, unit); }
  static bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
  static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)); }
  static bool Visible(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)); }
  static void Click(HWND page, int id) {
    CheckDlgButton(page, id, Checked(page, id) ? BST_UNCHECKED : BST_CHECKED);
    Press(page, id);
  }
  static void Select(HWND page, int id, int index) {
    SendDlgItemMessageA(page, id, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(page, id)));
  }

  PrintJob* working_ = nullptr;
  char title_[PRN_PATH_BYTES] = "Layout";
  char path_[PRN_PATH_BYTES] = "/tmp/layout.img";
};

// Typed sizes: around the paper's centre when the placement centres (outside the free n-up
// layout), else from the left or top edge; the scale they give, at least the lowest, and 1 for a
// page without width.
TEST_F(LayoutPageTest, TypedSizesFollowCentring) {
  ASSERT_NE(Working(), nullptr);
  const int32_t W = working_->paperWidth, H = working_->paperHeight;
  struct Case {
    uint32_t flags;
    int32_t kind;
    int32_t width;
    int32_t left, right;
    double percent;
  };
  const Case cases[] = {
      {0, 1, kInch / 2, kInch, kInch + kInch / 2, 50},
      {PLACE_CENTRE, 1, kInch / 2, W / 2 - kInch / 4, W / 2 + kInch / 4, 50},
      {PLACE_CENTRE, 9, kInch / 2, kInch, kInch + kInch / 2, 50},
      {0, 1, 2540, kInch, kInch + 2540, PRN_SCALE_LOWEST},
  };
  for (const Case& c : cases) {
    Place()->flags = c.flags;
    working_->layoutKind = c.kind;
    I() = {kInch, kInch, 2 * kInch, 2 * kInch};
    EXPECT_DOUBLE_EQ(LayoutSetWidth(working_, c.width), c.percent) << c.flags << " " << c.kind;
    EXPECT_EQ(I().left, c.left);
    EXPECT_EQ(I().right, c.right);
  }
  Place()->flags = PLACE_CENTRE;
  working_->layoutKind = 1;
  LayoutSetHeight(working_, kInch);
  EXPECT_EQ(I().top + I().bottom, H);
  EXPECT_DOUBLE_EQ(LayoutPercent(kInch, 0), 1);
  P() = {0, 0, 0, 0};
  EXPECT_DOUBLE_EQ(LayoutSetWidth(working_, kInch), 1);
}

// The scale limits: a page reaches the placement limit at its own scale; with proportions kept
// both scales share the smaller, and the width follows the page's shape.
TEST_F(LayoutPageTest, ScaleLimits) {
  ASSERT_NE(Working(), nullptr);
  struct Case {
    PrnRect page;
    int keep;
    double maxX, maxY, widthMax;
  };
  const Case cases[] = {
      {{0, 0, kInch, 3 * kInch / 2}, 0, 180000, 120000, PRN_PLACE_LIMIT},
      {{0, 0, kInch, 3 * kInch / 2}, 1, 120000, 120000, PRN_PLACE_LIMIT * 2.0 / 3},
      {{0, 0, 2 * kInch, kInch}, 1, 90000, 180000, PRN_PLACE_LIMIT},
      {{0, 0, 2000 * kInch, 2000 * kInch}, 0, 100, 100, PRN_PLACE_LIMIT},
      {{0, 0, 0, kInch}, 0, 100.0 * PRN_PLACE_LIMIT, 180000, PRN_PLACE_LIMIT},
  };
  for (const Case& c : cases) {
    P() = c.page;
    PlacementLimits limits;
    LayoutScaleLimits(working_, c.keep, &limits);
    const int at = int(&c - cases);
    EXPECT_DOUBLE_EQ(limits.scaleMaxX, c.maxX) << at;
    EXPECT_DOUBLE_EQ(limits.scaleMaxY, c.maxY) << at;
    EXPECT_NEAR(limits.widthMax, c.widthMax, 1) << at;
    EXPECT_EQ(limits.heightMax, PRN_PLACE_LIMIT) << at;
  }
}

// Refreshing: the page record gives the page's own rectangle on the paper; an empty placement
// takes it, fitted, centred or pushed inside the printable area by its flags, and is stored.
TEST_F(LayoutPageTest, RefreshPlacesByFlags) {
  ASSERT_NE(Working(), nullptr);
  PrintJob* job = working_;
  const int32_t W = job->paperWidth, H = job->paperHeight;
  const PrnRect own = {W / 2 + kPage.left, H / 2 - kPage.top, W / 2 + kPage.right, H / 2 - kPage.bottom};
  PrnRect fitted, fittedKeep;
  PrnFitPrintableRect(job, &kPage, &fitted, 0);
  PrnFitPrintableRect(job, &kPage, &fittedKeep, 1);
  const int32_t ox = job->printableOffsetX, oy = job->printableOffsetY;
  ASSERT_GT(ox, 0);
  struct Case {
    uint32_t flags;
    bool tiling;
    PrnRect kept;  // the placement stored before, or empty
    PrnRect expected;
  };
  const Case cases[] = {
      {0, false, {}, own},
      {0, false, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {PLACE_FIT, false, {}, fitted},
      {PLACE_FIT | PLACE_KEEP_PROPORTIONS, false, {}, fittedKeep},
      {PLACE_CENTRE, false, {}, {W / 2 - kInch / 2, H / 2 - 3 * kInch / 4, W / 2 + kInch / 2, H / 2 + 3 * kInch / 4}},
      {0, true, {0, 0, kInch, kInch}, {0, 0, kInch, kInch}},
  };
  for (const Case& c : cases) {
    Place()->flags = c.flags;
    Place()->rect = c.kept;
    SetTiling(job, c.tiling);
    LayoutRefreshRect(job, 0, 0);
    const int at = int(&c - cases);
    EXPECT_EQ(P().left, own.left) << at;
    EXPECT_EQ(P().bottom, own.bottom) << at;
    EXPECT_EQ(I().left, c.expected.left) << at;
    EXPECT_EQ(I().top, c.expected.top) << at;
    EXPECT_EQ(I().right, c.expected.right) << at;
    EXPECT_EQ(I().bottom, c.expected.bottom) << at;
  }
  // While tiling, a kept rectangle left of and above the printable origin is pushed onto it.
  Place()->flags = 0;
  I() = {-kInch, -kInch, 0, kInch / 2};
  P() = I();
  LayoutRefreshRect(job, 1, 0);
  EXPECT_EQ(I().left, ox);
  EXPECT_EQ(I().top, oy);
  EXPECT_EQ(Width(I()), kInch);
  EXPECT_EQ(Height(I()), 3 * kInch / 2);
  EXPECT_EQ(Place()->rect.left, ox);
  // A placement beyond the limit is not kept.
  SetTiling(job, false);
  Place()->rect = {0, PRN_PLACE_LIMIT + 10, kInch, PRN_PLACE_LIMIT + 20};
  LayoutRefreshRect(job, 0, 0);
  EXPECT_EQ(I().top, 0);
  EXPECT_EQ(I().bottom, 0);
}

// One page's scale and position go to every page: a plain placement moves to the point with
// the new size, a centred one stays centred, a fitted one is fitted; the page's own other
// occurrences take its placement.
TEST_F(LayoutPageTest, SettingsSpreadToEveryPage) {
  Pages(3);
  ASSERT_NE(Working(), nullptr);
  PrintJob* job = working_;
  ASSERT_EQ(job->pageRecCount, 3);
  job->pageRecs[1].placements[0].flags = job->pageRecs[2].placements[0].flags = PLACE_CENTRE;
  Place()->flags = 0;
  I() = {kInch, 2 * kInch, kInch + kInch / 2, 2 * kInch + 3 * kInch / 4};  // 50 %
  LayoutStorePlacement(job);
  // Every page takes the current one's flags too.
  LayoutScaleAllPages(job);
  for (int i : {1, 2}) {
    const PagePlacement& p = job->pageRecs[i].placements[0];
    EXPECT_EQ(p.flags, 0u) << i;
    EXPECT_EQ(p.rect.left, kInch) << i;
    EXPECT_EQ(p.rect.top, 2 * kInch) << i;
    EXPECT_EQ(Width(p.rect), kInch / 2) << i;
    EXPECT_EQ(Height(p.rect), 3 * kInch / 4) << i;
  }
  // Scales alone: a centring placement stays centred, a plain one keeps its corner.
  job->pageRecs[1].placements[0].flags = PLACE_CENTRE;
  PrnPlacementsApply(job, nullptr, 200, 200, 0, 0, 0, PLACE_APPLY_SCALE_X | PLACE_APPLY_SCALE_Y);
  const int32_t W = job->paperWidth, H = job->paperHeight;
  const PrnRect& centred = job->pageRecs[1].placements[0].rect;
  EXPECT_EQ(centred.left, W / 2 - kInch);
  EXPECT_EQ(centred.top, H / 2 - 3 * kInch / 2);
  EXPECT_EQ(Width(centred), 2 * kInch);
  const PrnRect& plain = job->pageRecs[2].placements[0].rect;
  EXPECT_EQ(plain.left, kInch);
  EXPECT_EQ(Width(plain), 2 * kInch);
  EXPECT_EQ(Height(plain), 3 * kInch);

  // Only the fit bit, and only where the mask asks for it.
  PrnPlacementsApply(job, nullptr, 100, 100, 0, 1, 0, PLACE_APPLY_FIT);
  PrnRect fitted;
  PrnFitPrintableRect(job, &job->pageRecs[2].rect, &fitted, 0);
  EXPECT_EQ(job->pageRecs[2].placements[0].rect.left, fitted.left);
  EXPECT_TRUE(job->pageRecs[1].placements[0].flags & PLACE_FIT);
  EXPECT_FALSE(Place()->flags & PLACE_FIT);
}

// Reading back: the placement's flags become the job's, its scales the job's scales.
TEST_F(LayoutPageTest, ReadBackTakesFlagsAndScales) {
  ASSERT_NE(Working(), nullptr);
  Place()->flags = PLACE_CENTRE | PLACE_KEEP_PROPORTIONS;
  I() = {0, 0, Width(P()) / 4, Height(P()) / 2};
  ASSERT_EQ(LayoutPlacementToJob(working_), 1);
  EXPECT_EQ(working_->outputFlags & (OUT_CENTRE | OUT_FIT | OUT_KEEP_PROPORTIONS), OUT_CENTRE | OUT_KEEP_PROPORTIONS);
  EXPECT_DOUBLE_EQ(working_->scaleX, 25);
  EXPECT_DOUBLE_EQ(working_->scaleY, 50);
  EXPECT_EQ(Place()->rect.right, Width(P()) / 4);
}

// Typed on the page: half the page's width with proportions kept gives 50 % both ways and half
// its height; OK takes the scales and the flags into the job. The job's style, which includes
// the width (setting 14) but not proportions (18), no longer describes it.
TEST_F(LayoutPageTest, TypedWidthKeepsProportions) {
  ASSERT_NE(Working(), nullptr);
  std::memset(working_->styleMask, 0, sizeof working_->styleMask);
  working_->styleMask[14 / 8] = 1u << (14 % 8);
  working_->deviceFlags &= ~DEV_STYLE_MODIFIED;
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              EXPECT_NEAR(Value(page, LAYOUT_ID_WIDTH), kInch, 1);
              EXPECT_NEAR(Value(page, LAYOUT_ID_SCALE_X, UNIT_PLAIN), 100, 1e-9);
              if (!Checked(page, LAYOUT_ID_KEEP)) Click(page, LAYOUT_ID_KEEP);
              ASSERT_TRUE(Checked(page, LAYOUT_ID_KEEP));
              EXPECT_FALSE(Enabled(page, LAYOUT_ID_HEIGHT));
              EXPECT_FALSE(working_->deviceFlags & DEV_STYLE_MODIFIED);
              Commit(page, LAYOUT_ID_WIDTH, kInch / 2);
              EXPECT_TRUE(working_->deviceFlags & DEV_STYLE_MODIFIED);
              EXPECT_NEAR(Value(page, LAYOUT_ID_SCALE_X, UNIT_PLAIN), 50, 1e-9);
              EXPECT_NEAR(Value(page, LAYOUT_ID_SCALE_Y, UNIT_PLAIN), 50, 1e-9);
              EXPECT_NEAR(Value(page, LAYOUT_ID_HEIGHT), 3 * kInch / 4, 1);
              EXPECT_EQ(Height(Place()->rect), 3 * kInch / 4);
              // A scale typed as 0 is the lowest scale.
              Commit(page, LAYOUT_ID_SCALE_X, 0, UNIT_PLAIN);
              EXPECT_NEAR(Value(page, LAYOUT_ID_WIDTH), kInch / 100, 1);
              Commit(page, LAYOUT_ID_SCALE_X, 50, UNIT_PLAIN);
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_DOUBLE_EQ(working_->scaleX, 50);
  EXPECT_DOUBLE_EQ(working_->scaleY, 50);
  EXPECT_TRUE(working_->outputFlags & OUT_KEEP_PROPORTIONS);
  EXPECT_TRUE(working_->outputFlags & OUT_SCALED);
}

// A centred placement keeps its centre at the paper's while its width is typed, and cannot be
// moved; fitting disables the sizes too.
TEST_F(LayoutPageTest, CentredPlacementStaysCentred) {
  ASSERT_NE(Working(), nullptr);
  const int32_t W = working_->paperWidth;
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              EXPECT_TRUE(Enabled(page, LAYOUT_ID_LEFT));
              Click(page, LAYOUT_ID_CENTRE);
              EXPECT_FALSE(Enabled(page, LAYOUT_ID_LEFT));
              EXPECT_FALSE(Enabled(page, LAYOUT_ID_TOP));
              EXPECT_FALSE(Enabled(page, LAYOUT_ID_TILE));
              Commit(page, LAYOUT_ID_WIDTH, 2 * kInch);
              EXPECT_EQ(Place()->rect.left, W / 2 - kInch);
              EXPECT_EQ(Place()->rect.right, W / 2 + kInch);
              Click(page, LAYOUT_ID_FIT);
              EXPECT_FALSE(Enabled(page, LAYOUT_ID_WIDTH));
              EXPECT_FALSE(Enabled(page, LAYOUT_ID_CENTRE));
              EXPECT_TRUE(Checked(page, LAYOUT_ID_CENTRE));
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_TRUE(working_->outputFlags & OUT_FIT);
  EXPECT_TRUE(working_->outputFlags & OUT_CENTRE);
}

// Tiling keeps the bleed switch aside and shows the overlap in place of the bleed; ending it
// gives the switch back. The overlap in percent is of the printable width.
TEST_F(LayoutPageTest, TilingSwapsBleedForOverlap) {
  ASSERT_NE(Working(), nullptr);
  working_->deviceFlags |= DEV_CLIP_BLEED;
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              EXPECT_TRUE(Checked(page, LAYOUT_ID_BLEED_ON));
              EXPECT_TRUE(Visible(page, LAYOUT_ID_BLEED));
              EXPECT_FALSE(Visible(page, LAYOUT_ID_OVERLAP));
              Click(page, LAYOUT_ID_TILE);
              EXPECT_TRUE(working_->outputFlags & OUT_TILING);
              EXPECT_FALSE(working_->deviceFlags & DEV_CLIP_BLEED);
              EXPECT_FALSE(Checked(page, LAYOUT_ID_BLEED_ON));
              EXPECT_TRUE(Visible(page, LAYOUT_ID_OVERLAP));
              EXPECT_TRUE(Visible(page, LAYOUT_ID_OVERLAP_PERCENT));
              EXPECT_FALSE(Visible(page, LAYOUT_ID_BLEED));
              EXPECT_TRUE(Enabled(page, LAYOUT_ID_OVERLAP));
              EXPECT_FALSE(Enabled(page, LAYOUT_ID_CENTRE));
              EXPECT_FALSE(Enabled(page, LAYOUT_ID_FIT));
              Commit(page, LAYOUT_ID_OVERLAP_PERCENT, 10, UNIT_COUNT_WHOLE);
              EXPECT_EQ(working_->tileOverlap, working_->printableWidth / 10);
              // Shown to the inch's decimals.
              EXPECT_NEAR(Value(page, LAYOUT_ID_OVERLAP), working_->printableWidth / 10, 300);
              Click(page, LAYOUT_ID_TILE);
              EXPECT_FALSE(working_->outputFlags & OUT_TILING);
              EXPECT_TRUE(working_->deviceFlags & DEV_CLIP_BLEED);
              EXPECT_TRUE(Checked(page, LAYOUT_ID_BLEED_ON));
              EXPECT_TRUE(Visible(page, LAYOUT_ID_BLEED));
              Press(dialog, IDOK);
            }),
            IDOK);
}

// Layouts: the combo holds the built-in ones, then the stored grids; choosing 2-up ends tiling
// and disables the position fields; the free n-up layout takes at most the list's pages a
// sheet, 1000 while the one page repeats. The editors are offered except for the free n-up
// layout.
TEST_F(LayoutPageTest, LayoutChoices) {
  struct Case {
    int32_t pages;
    bool repeat;
    double most;
  };
  for (const Case c : {Case{1, true, 1000}, Case{12, false, 12}}) {
    Pages(c.pages);
    ASSERT_NE(Working(), nullptr);
    SetTiling(working_, true);
    if (c.repeat) working_->outputFlags |= OUT_SAME_PAGES;
    else working_->outputFlags &= ~OUT_SAME_PAGES;
    EXPECT_EQ(Run([&](HWND dialog, HWND page) {
                EXPECT_GE(SendDlgItemMessageA(page, LAYOUT_ID_LAYOUT, CB_GETCOUNT, 0, 0), PRN_LAYOUT_BUILT_IN);
                EXPECT_EQ(SendDlgItemMessageA(page, LAYOUT_ID_LAYOUT, CB_GETCURSEL, 0, 0), 0);
                EXPECT_TRUE(Enabled(page, LAYOUT_ID_LAYOUT_EDIT));
                EXPECT_TRUE(Enabled(page, LAYOUT_ID_PAPER_EDIT));
                Select(page, LAYOUT_ID_LAYOUT, 1);
                EXPECT_EQ(working_->layoutKind, 2);
                EXPECT_STREQ(working_->layoutName, "2-up");
                EXPECT_FALSE(working_->outputFlags & OUT_TILING);
                EXPECT_FALSE(Checked(page, LAYOUT_ID_TILE));
                EXPECT_FALSE(Enabled(page, LAYOUT_ID_LEFT));
                EXPECT_FALSE(Enabled(page, LAYOUT_ID_WIDTH));
                EXPECT_FALSE(Enabled(page, LAYOUT_ID_TILE));
                Select(page, LAYOUT_ID_LAYOUT, PRN_LAYOUT_BUILT_IN - 1);
                EXPECT_EQ(working_->layoutKind, 9);
                EXPECT_TRUE(Visible(page, LAYOUT_ID_PER_SHEET));
                EXPECT_FALSE(Visible(page, LAYOUT_ID_PAPER));
                EXPECT_FALSE(Enabled(page, LAYOUT_ID_LAYOUT_EDIT));
                EXPECT_EQ(Checked(page, LAYOUT_ID_REPEAT), c.repeat);
                EXPECT_EQ(VfFromItem(page, LAYOUT_ID_PER_SHEET)->GetMax(UNIT_COUNT_WHOLE), c.most);
                Commit(page, LAYOUT_ID_PER_SHEET, c.most, UNIT_COUNT_WHOLE);
                EXPECT_EQ(LayoutCellsPerSheet(working_->sheetLayout), int32_t(c.most)) << c.pages;
                Press(dialog, IDOK);
              }),
              IDOK);
  }
}

// The custom layout editor opened from the page starts from the chosen layout's grid; the grid
// it keeps is the job's layout, stored and listed under its name and laid out on the sheet. The
// paper editor's saved paper is listed and chosen on the page.
TEST_F(LayoutPageTest, EditorsFromThePage) {
  ASSERT_NE(Working(), nullptr);
  const auto nested = [this](std::function<void(HWND)> steps) {
    steps_ = [steps = std::move(steps)](HWND) { steps(GetActiveWindow()); };
    PostMessageA(host_, WM_STEPS, 0, 0);
  };
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              Select(page, LAYOUT_ID_LAYOUT, 6);  // 3-up
              nested([&](HWND editor) {
                EXPECT_EQ(VfGetValue(editor, GRID_ID_COLUMNS, UNIT_COUNT_WHOLE), 3);
                Commit(editor, GRID_ID_ROWS, 2, UNIT_COUNT_WHOLE);
                nested([](HWND name) {
                  SetDlgItemTextA(name, PRN_ID_STORE_NAME, "Six");
                  Press(name, IDOK);
                });
                Press(editor, GRID_ID_SAVE);
                Press(editor, IDOK);
              });
              Press(page, LAYOUT_ID_LAYOUT_EDIT);
              EXPECT_EQ(working_->layoutKind, PRN_LAYOUT_CUSTOM);
              EXPECT_EQ(working_->gridRecord.rows, 2);
              EXPECT_EQ(LayoutCellsPerSheet(working_->sheetLayout), 6);
              const HWND layouts = GetDlgItem(page, LAYOUT_ID_LAYOUT);
              EXPECT_STREQ(working_->layoutName, "Six");
              EXPECT_EQ(Shown(layouts), "Six");
              EXPECT_EQ(LayoutListEntry(int(SendMessageA(layouts, CB_GETCURSEL, 0, 0)))->id, working_->customLayoutId);

              nested([&](HWND editor) {
                Commit(editor, PAPER_ID_COLUMNS, 2, UNIT_COUNT_WHOLE);
                nested([](HWND name) {
                  SetDlgItemTextA(name, PRN_ID_STORE_NAME, "Pairs");
                  Press(name, IDOK);
                });
                Press(editor, PAPER_ID_SAVE);
                Press(editor, IDOK);
              });
              Press(page, LAYOUT_ID_PAPER_EDIT);
              EXPECT_EQ(working_->columns, 2);
              EXPECT_EQ(Shown(GetDlgItem(page, LAYOUT_ID_PAPER)), "Pairs");
              EXPECT_STREQ(working_->paperName, "Pairs");
              Press(dialog, IDOK);
            }),
            IDOK);
  WritePrintSetting((ResLoadString(PRN_STR_LAYOUT_SECTION) + std::string("Six")).c_str(), nullptr, nullptr);
  WritePrintSetting((ResLoadString(PRN_STR_PAPER_SECTION) + std::string("Pairs")).c_str(), nullptr, nullptr);
}

// A stored paper loads by name from the paper combo; the printer's own paper, first, resets it.
TEST_F(LayoutPageTest, PaperChoices) {
  const std::string section = std::string(ResLoadString(PRN_STR_PAPER_SECTION)) + "Cards";
  WritePrintSetting(section.c_str(), ResLoadString(PRN_KEY_PAPER_ROWS), "2");
  WritePrintSetting(section.c_str(), ResLoadString(PRN_KEY_PAPER_COLUMNS), "3");
  ASSERT_NE(Working(), nullptr);
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              const HWND combo = GetDlgItem(page, LAYOUT_ID_PAPER);
              EXPECT_EQ(Entries(combo), (std::vector<std::string>{"Printer's default", "Cards"}));
              EXPECT_EQ(Shown(combo), "Printer's default");
              Select(page, LAYOUT_ID_PAPER, 1);
              EXPECT_EQ(working_->rows, 2);
              EXPECT_EQ(working_->columns, 3);
              EXPECT_STREQ(working_->paperName, "Cards");
              EXPECT_EQ(working_->paperIndex, 1);
              Select(page, LAYOUT_ID_PAPER, 0);
              EXPECT_EQ(working_->rows, 1);
              EXPECT_EQ(working_->columns, 1);
              EXPECT_EQ(working_->paperIndex, 0);
              Press(dialog, IDOK);
            }),
            IDOK);
  WritePrintSetting(section.c_str(), nullptr, nullptr);
}

// The unit combo shows the lengths in the unit chosen, with its name beside them; the job's
// dialog state keeps it. Enter on the page closes the dialog, once.
TEST_F(LayoutPageTest, UnitsAndEnter) {
  ASSERT_NE(Working(), nullptr);
  EXPECT_EQ(Run([&](HWND, HWND page) {
              Select(page, LAYOUT_ID_UNITS, UNIT_MILLIMETRE - 1);
              EXPECT_EQ(working_->dialogState->unitCode, UNIT_MILLIMETRE);
              EXPECT_EQ(VfGetUnit(page, LAYOUT_ID_WIDTH), UNIT_MILLIMETRE);
              EXPECT_EQ(VfGetUnit(page, LAYOUT_ID_BLEED), UNIT_MILLIMETRE);
              EXPECT_EQ(Text(page, LAYOUT_ID_UNIT_NAME), UnitGetName(UNIT_MILLIMETRE, 2));
              EXPECT_NEAR(Value(page, LAYOUT_ID_WIDTH, UNIT_MILLIMETRE), 25.4, 1e-6);
              SendMessageA(page, WM_COMMAND, IDOK, 0);
            }),
            IDOK);
}

class LayoutPrintTest : public LayoutPageTest {
 protected:
  void SetUp() override {
    LayoutPageTest::SetUp();
    InstallPrologFiles();
    char folder[] = "/tmp/limner-layout-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    std::snprintf(outputFolder_, sizeof outputFolder_, "%s", folder);
    request_->outputFolder = outputFolder_;
    request_->outputName = outputName_;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    LayoutPageTest::TearDown();
  }
  // Prints the working job as the print dialog's Print does; the page's bounding box in
  // points, from the paper's bottom left corner.
  std::array<double, 4> Printed() {
    working_->outputFlags |= OUT_TO_FILE;
    PrnJobToRequest(request_, working_);
    PrnJobCopy(request_->job, working_);
    End();
    EXPECT_EQ(PrnRunDirect(request_), 1);
    std::ifstream in(folder_ + "/job.ps", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string out, err;
    std::array<double, 4> box{};
    EXPECT_EQ(RunGhostscript({"-sDEVICE=bbox"}, text.str(), &out, &err), 0);
    const size_t at = err.find("%%HiResBoundingBox:");
    EXPECT_NE(at, std::string::npos) << err;
    if (at != std::string::npos)
      std::sscanf(err.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]);
    return box;
  }
  std::string folder_;
  char outputFolder_[PRN_PATH_BYTES] = "";
  char outputName_[PRN_PATH_BYTES] = "job.ps";
};

// The position and width typed on the page move and size the image on the printed page: its
// top left corner one inch from the paper's left edge and two from its top, half an inch wide
// with its proportions.
TEST_F(LayoutPrintTest, TypedPlacementMovesThePrintedImage) {
  ASSERT_NE(Working(), nullptr);
  const double paperHeight = working_->paperHeight * 72.0 / kInch;
  EXPECT_EQ(Run([&](HWND dialog, HWND page) {
              if (!Checked(page, LAYOUT_ID_KEEP)) Click(page, LAYOUT_ID_KEEP);
              Commit(page, LAYOUT_ID_LEFT, kInch);
              Commit(page, LAYOUT_ID_TOP, 2 * kInch);
              Commit(page, LAYOUT_ID_WIDTH, kInch / 2);
              Press(dialog, IDOK);
            }),
            IDOK);
  const std::array<double, 4> box = Printed();
  EXPECT_NEAR(box[0], 72, 1);
  EXPECT_NEAR(box[3], paperHeight - 144, 1);
  EXPECT_NEAR(box[2] - box[0], 36, 1);
  EXPECT_NEAR(box[3] - box[1], 54, 1);
}

}  // namespace
