// Where the printer marks go, on jobs without a window: crop marks of single cells and grids
// and of the outer edges only, registration marks by kind, the page number and the label block
// with its texts, the colour bars of composites and separations, the density strip, the patch
// colours on each plate and the star targets' wedges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/kernel/date_format.h"
#include "platform/kernel/locale.h"
#include "print/marks/mark_geometry.h"
#include "print/marks/mark_strips.h"
#include "print/marks/ps_marks.h"
#include "tests/print/marks/marks_fixture.h"
#include "tests/print/print_fixture.h"

namespace {

constexpr PrnRect kCell = kMarksCell;

// A job of its own with the marks' cell.
class MarksJob {
 public:
  MarksJob() : job_(PrnJobCreate()) {
    PrnOutputStateCreate(job_);
    PrepareMarksJob(job_);
  }
  ~MarksJob() { PrnJobFree(job_); }
  MarksJob(const MarksJob&) = delete;
  MarksJob& operator=(const MarksJob&) = delete;
  PrintJob* operator->() const { return job_; }
  PrintJob* get() const { return job_; }

 private:
  PrintJob* job_;
};

using Line = std::tuple<int32_t, int32_t, int32_t>;

std::vector<Line> CropLines(const PrintJob* job) {
  MarkCropLine lines[8];
  const int n = PrnCropMarkLines(job, lines);
  std::vector<Line> out;
  for (int i = 0; i < n; ++i) out.emplace_back(lines[i].x, lines[i].y, lines[i].direction);
  return out;
}

// A single cell gets long marks 0.15 inch away, a grid short ones 0.05 inch away, each line
// running away from its corner.
TEST(PrintMarks, CropMarksAtEachCellCorner) {
  struct Case {
    int32_t columns, rows, gap, length;
  };
  const Case cases[] = {{1, 1, 38100, 254000 / 3}, {2, 1, 12700, 254000 / 9}, {1, 3, 12700, 254000 / 9}};
  for (const Case& c : cases) {
    MarksJob job;
    job->columns = c.columns;
    job->rows = c.rows;
    const int32_t g = c.gap, l = kCell.left, t = kCell.top, r = kCell.right, b = kCell.bottom;
    EXPECT_EQ(PrnCropMarkGap(job.get()), g);
    EXPECT_EQ(PrnCropMarkLength(job.get()), c.length);
    const std::vector<Line> expected = {
        {l, b - g, MARK_DOWN},  {r, b - g, MARK_DOWN},  {l - g, b, MARK_LEFT}, {l - g, t, MARK_LEFT},
        {r + g, t, MARK_RIGHT}, {r + g, b, MARK_RIGHT}, {l, t + g, MARK_UP},   {r, t + g, MARK_UP}};
    EXPECT_EQ(CropLines(job.get()), expected) << c.columns << " x " << c.rows;
  }
}

// On the outer edges only, the top-left block of a 2 x 2 grid has its two top verticals and
// two left horizontals, the bottom-right one its bottom verticals and right horizontals.
TEST(PrintMarks, CropMarksOnTheOuterEdgesOnly) {
  PrintRequest* request = PrnRequestCreate();
  request->pageCount = 8;
  request->firstPage = 1;
  request->lastPage = 8;
  request->layoutKind = 2;
  request->rows = request->columns = 2;
  PrintJob* job = request->job;
  PrnRequestToJob(job, request);
  job->markFlags |= MARK_OUTER_EDGES_ONLY;
  ASSERT_EQ(PrnLayoutBuild(job), 1);
  job->sheetCursor = static_cast<SheetCursor*>(MemCalloc(1, sizeof(SheetCursor)));
  job->cellCursor = static_cast<CellCursor*>(MemCalloc(1, sizeof(CellCursor)));
  ASSERT_EQ(PrnSheetNext(job->sheetLayout, job->sheetCursor), 1);
  std::vector<std::vector<int32_t>> directions;
  while (PrnCellNext(job->sheetLayout, job->cellCursor)) {
    if (job->cellCursor->page != IMPOSE_BLOCK_MARKS) continue;
    std::vector<int32_t> d;
    for (const Line& line : CropLines(job)) d.push_back(std::get<2>(line));
    directions.push_back(d);
  }
  ASSERT_EQ(directions.size(), 4u);
  EXPECT_EQ(directions[0], (std::vector<int32_t>{MARK_LEFT, MARK_LEFT, MARK_UP, MARK_UP}));
  EXPECT_EQ(directions[3], (std::vector<int32_t>{MARK_DOWN, MARK_DOWN, MARK_RIGHT, MARK_RIGHT}));
  PrnRequestFree(request);
}

// Kind 3 marks the four side centres; every other kind (the default of kinds 0 and 5 to 31
// among them) the eight corner points, four positive and four negative; mirroring marks them
// all.
TEST(PrintMarks, RegistrationMarksByKind) {
  const int32_t d = 50800, l = kCell.left, t = kCell.top, r = kCell.right, b = kCell.bottom;
  struct Case {
    uint32_t kind;
    const char* proc;
    bool centre;
  };
  const Case cases[] = {{0, "Mr0", false}, {1, "Mr1", false}, {2, "Mr2", false}, {3, "Mr3", true},
                        {4, "Mr4", false}, {5, "Mr0", false}, {31, "Mr0", false}};
  for (const Case& c : cases) {
    for (bool mirror : {false, true}) {
      MarksJob job;
      job->markFlags = (job->markFlags & ~MARK_REG_KIND_MASK) | (c.kind << MARK_REG_KIND_SHIFT);
      if (mirror) job->outputFlags |= OUT_MIRROR;
      char proc[MARK_PROC_NAME_BYTES];
      EXPECT_EQ(PrnRegMarkProc(job.get(), proc), c.centre ? 1 : 0) << c.kind;
      EXPECT_STREQ(proc, c.proc);
      MarkRegPoint points[8];
      const int n = PrnRegMarkPoints(job.get(), points);
      std::vector<Line> got;
      for (int i = 0; i < n; ++i) got.emplace_back(points[i].x, points[i].y, int32_t(points[i].style));
      const int32_t m = mirror ? MARK_STYLE_MIRRORED : 0, side = MARK_STYLE_SIDE | m;
      const int32_t neg = MARK_STYLE_NEGATIVE | m;
      const std::vector<Line> expected =
          c.centre ? std::vector<Line>{{0, t + d, m}, {0, b - d, m}, {l - d, 0, side}, {r + d, 0, side}}
                   : std::vector<Line>{{l - d, b - d, m},   {l - d, t + d, m},   {r + d, t + d, m},
                                       {r + d, b - d, m},   {l - d, b + d, neg}, {l - d, t - d, neg},
                                       {r + d, t - d, neg}, {r + d, b + d, neg}};
      EXPECT_EQ(got, expected) << c.kind << " " << mirror;
    }
  }
}

// The page number starts in the middle, 0.1 inch under the cell; the label block's lines, by
// rendering, with the labels kept inside the printable area, and the plate labels of four
// passes at four points.
TEST(PrintMarks, PageNumberAndLabelBlock) {
  MarksJob job;
  int32_t x, y;
  PrnPageNumberPoint(job.get(), &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, kCell.bottom - 25400);

  MarkLabelLine lines[MARK_FILE_INFO_LINES];
  const int32_t x0 = kCell.left + 38100, y1 = kCell.top + 50800;
  ASSERT_EQ(PrnFileInfoLines(job.get(), 0, MARK_LABEL_BELOW_PS, lines), 3) << "name, date, plate";
  EXPECT_EQ(std::make_pair(lines[0].x, lines[0].y), std::make_pair(x0, kCell.bottom - 71120));
  EXPECT_EQ(lines[1].y, kCell.bottom - 71120 - 25400);
  char date[80];
  ASSERT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, date, sizeof date), 0);
  EXPECT_EQ(std::string(lines[1].text).rfind(std::string(date) + " - ", 0), 0u)
      << "the user's long date, then the time: " << lines[1].text;
  EXPECT_STREQ(lines[2].text, "Composite");
  ASSERT_EQ(PrnFileInfoLines(job.get(), 0, MARK_LABEL_BELOW_GDI, lines), 3);
  EXPECT_EQ(lines[0].y, kCell.bottom - 50880);

  // The plate labels of passes 0 to 3, and the plate count line with separations.
  job->outputFlags |= OUT_SEPARATIONS;
  job->plateCount = 4;
  job->outputState->plateColor = ClrPlain(CLR_CMYK_PERCENT, 0, 100, 0, 0);
  const int32_t half = (kCell.right - kCell.left) / 2;
  const std::pair<int32_t, int32_t> at[4] = {
      {x0, y1 + 25400}, {x0, y1}, {x0 + half, y1 + 25400}, {x0 + half, y1}};
  for (int pass = 0; pass < 4; ++pass) {
    ASSERT_EQ(PrnFileInfoLines(job.get(), pass, MARK_LABEL_BELOW_PS, lines), 4);
    EXPECT_EQ(std::make_pair(lines[3].x, lines[3].y), at[pass]) << pass;
    EXPECT_EQ(lines[2].text, "Plate " + std::to_string(pass + 1) + " of 4");
    EXPECT_STREQ(lines[3].text, "Magenta");
  }

  // Inside the printable area: the block moves in from a cell that reaches past it.
  MarksJob inside;
  inside->markFlags |= MARK_LABELS_INSIDE;
  inside->printableOffsetX = 127000;
  inside->printableOffsetY = 127000;
  inside->printableWidth = PRN_LETTER_WIDTH - 254000;
  inside->printableHeight = PRN_LETTER_HEIGHT - 254000;
  const PrnRect wide = {-PRN_LETTER_WIDTH / 2, PRN_LETTER_HEIGHT / 2, PRN_LETTER_WIDTH / 2, -PRN_LETTER_HEIGHT / 2};
  inside->cellCursor->rect = wide;
  ASSERT_EQ(PrnFileInfoLines(inside.get(), 0, MARK_LABEL_BELOW_PS, lines), 3);
  const int32_t printLeft = 127000 - PRN_LETTER_WIDTH / 2, printTop = PRN_LETTER_HEIGHT / 2 - 127000;
  EXPECT_EQ(lines[0].x, printLeft + 38100);
  EXPECT_EQ(lines[0].y, printTop - inside->printableHeight + 76200);
  EXPECT_EQ(lines[2].y, printTop - 76200 + 25400);
}

// Each label line may run to half an inch right of the cell, or to the printable area's right
// edge when that comes first or the labels stay inside it.
TEST(PrintMarks, LabelLinesEndWhereTheyStillPrint) {
  struct Case {
    const char* what;
    int32_t printableRight;  // from the paper's centre
    bool inside;
    int32_t end;
  };
  const int32_t half = PRN_UNITS_PER_INCH / 2;
  const Case cases[] = {{"beside the cell", PRN_LETTER_WIDTH / 2, false, kCell.right + half},
                        {"printable edge first", kCell.right + 100000, false, kCell.right + 100000},
                        {"inside", PRN_LETTER_WIDTH / 2 - 25400, true, PRN_LETTER_WIDTH / 2 - 25400},
                        {"edge left of the lines", kCell.left, false, kCell.left}};
  for (const Case& c : cases) {
    MarksJob job;
    job->printableWidth = c.printableRight + PRN_LETTER_WIDTH / 2;
    if (c.inside) job->markFlags |= MARK_LABELS_INSIDE;
    MarkLabelLine lines[MARK_FILE_INFO_LINES];
    const int n = PrnFileInfoLines(job.get(), 2, MARK_LABEL_BELOW_PS, lines);
    ASSERT_EQ(n, 3) << c.what;
    // A line starting past its end has no room.
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(lines[i].x + lines[i].room, std::max(lines[i].x, c.end)) << c.what << " " << i;
  }
}

// A line that fits is drawn as it is; a longer one narrowed into its room, down to half its
// width, and beyond that cut to the characters that fit at half width.
TEST(PrintMarks, LongLabelLinesAreNarrowedThenCut) {
  struct Case {
    int count;
    int32_t room;
    double narrowed;
    int shown;
  };
  const Case cases[] = {{10, 100, 1.0, 10}, {10, 99, 0.99, 10}, {10, 50, 0.5, 10},
                        {10, 49, 0.5, 9},   {10, 5, 0.5, 1},    {10, 4, 0.5, 0}, {0, 0, 1.0, 0}};
  for (const Case& c : cases) {
    double narrowed = 0;
    const int shown = PrnLabelFit(c.count, int64_t(c.count) * 10, c.room, [](int) { return 10; }, &narrowed);
    EXPECT_DOUBLE_EQ(narrowed, c.narrowed) << c.count << " " << c.room;
    EXPECT_EQ(shown, c.shown) << c.count << " " << c.room;
  }
}

// The plate label names the screen on a PostScript printer.
TEST(PrintMarks, PlateLabelWithTheScreen) {
  struct Case {
    bool postscript;
    uint16_t frequency;
    const char* text;
  };
  const Case cases[] = {{false, 133, "Composite"},
                        {true, 0, "Composite - Printer's screen"},
                        {true, 133, "Composite - 133 lpi at 45 degrees"}};
  for (const Case& c : cases) {
    MarksJob job;
    if (c.postscript) job->deviceFlags |= DEV_POSTSCRIPT;
    job->screenFrequency = c.frequency;
    char text[MARK_PLATE_LABEL_BYTES];
    PrnPlateLabelText(job.get(), text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
}

// A composite has four bars, plates 0 to 3 in their inks; separations one, of the pass's
// printed plate, its ink read from the plate's colour only with the ink option.
TEST(PrintMarks, ColourBarsOfCompositesAndSeparations) {
  MarksJob job;
  MarkBar bars[4];
  ASSERT_EQ(PrnColorBars(job.get(), 0, 1, bars), 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(std::make_pair(bars[k].plate, bars[k].ink), std::make_pair(k, k));

  job->outputFlags |= OUT_SEPARATIONS;
  PrintFirstPlates(job.get(), 3);
  struct Case {
    ColorRec color;
    bool option;
    int printer;
    int32_t ink;
  };
  const ColorRec spot = {CLR_CATALOG, 0, nullptr, {1, 0, 0, 0}};
  const Case cases[] = {
      {ClrPlain(CLR_CMYK_PERCENT, 0, 100, 0, 0), true, 1, MARK_INK_MAGENTA},
      {ClrPlain(CLR_CMYK_PERCENT, 0, 0, 100, 0), true, 0, MARK_INK_YELLOW},
      {ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100), true, 1, MARK_INK_BLACK},
      {spot, true, 1, MARK_INK_NONE},
      {spot, true, 0, MARK_INK_BLACK},
      {ClrPlain(CLR_CMYK_PERCENT, 0, 100, 0, 0), false, 1, MARK_INK_BLACK},
  };
  for (const Case& c : cases) {
    job->outputState->plateColor = c.color;
    job->outputFlags = c.option ? (job->outputFlags | OUT_COLOR_OPTION) : (job->outputFlags & ~OUT_COLOR_OPTION);
    ASSERT_EQ(PrnColorBars(job.get(), 2, c.printer, bars), 1);
    EXPECT_EQ(bars[0].plate, 2);
    EXPECT_EQ(bars[0].ink, c.ink) << c.color.model << " " << c.option << " " << c.printer;
  }
  // A pass past the printed plates falls back to plate 0.
  ASSERT_EQ(PrnColorBars(job.get(), 5, 1, bars), 1);
  EXPECT_EQ(bars[0].plate, 0);
}

// The strip: seven patches ending 0.2 inch left of the cell's right edge, four star targets
// before them after a small gap, all from 0.2 inch below the cell.
TEST(PrintMarks, DensityStripUnderTheCell) {
  MarksJob job;
  int32_t px, py, sx, sy;
  PrnDensityPatchOrigin(job.get(), &px, &py);
  PrnDensityStarOrigin(job.get(), &sx, &sy);
  EXPECT_EQ(px + 7 * MARK_STRIP_STEP, kCell.right - 50800);
  EXPECT_EQ(py, kCell.bottom - 50800);
  EXPECT_EQ(py - MARK_STRIP_STEP, kCell.bottom - 121412);
  EXPECT_EQ(sy, py);
  EXPECT_EQ(sx + 4 * MARK_STRIP_STEP + 10160, px);
}

// A patch or target colour on each plate filter, in colour or not.
TEST(PrintMarks, PatchColoursByPlate) {
  constexpr COLORREF white = RGB(255, 255, 255), black = 0, cyan = RGB(0, 255, 255);
  constexpr COLORREF magenta = RGB(255, 0, 255), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  struct Case {
    int32_t filter;
    bool inColor;
    COLORREF rgb;
    int patch;
    COLORREF expected;
  };
  const Case cases[] = {
      {3, false, black, 0, black},     // a black target stays black on the black plate
      {3, false, cyan, 1, white},      // a coloured patch turns white there
      {1, false, black, 0, white},     // a black target is white on the magenta plate
      {1, false, black, 1, black},     // a black patch is not
      {0, false, cyan, 1, black},      // the cyan plate prints cyan
      {0, false, blue, 1, black},      // and the cyan in blue
      {0, false, magenta, 1, white},   // not magenta
      {0, true, blue, 1, cyan},        // in colour: the plate's share of it
      {11, true, red, 1, red},         // all plates in colour: as it is
      {10, false, cyan, 1, white},
  };
  for (const Case& c : cases) {
    MarksJob job;
    job->deviceFlags = (job->deviceFlags & ~DEV_PLATE_FILTER_MASK) | (uint32_t(c.filter) << DEV_PLATE_FILTER_SHIFT);
    job->markFlags = c.inColor ? (job->markFlags | MARK_IN_COLOR) : (job->markFlags & ~MARK_IN_COLOR);
    EXPECT_EQ(PrnPatchColor(job.get(), c.rgb, c.patch), c.expected)
        << c.filter << " " << c.inColor << " " << std::hex << c.rgb;
  }
  // All plates, not in colour: a grey of equal components.
  MarksJob job;
  job->markFlags &= ~MARK_IN_COLOR;
  const COLORREF grey = PrnPatchColor(job.get(), red, 1);
  EXPECT_EQ(GetRValue(grey), GetGValue(grey));
  EXPECT_EQ(GetGValue(grey), GetBValue(grey));
  EXPECT_LT(GetRValue(grey), 255);
}

// 36 wedges from the centre, nine to a side, each 5 degrees wide with a gap as wide after it,
// their outer ends on the square's edges.
TEST(PrintMarks, StarTargetWedges) {
  const int32_t x = 1000, y = 80000, w = 70612, h = 70612;
  PointL wedges[MARK_STAR_WEDGES][3];
  PrnStarTargetWedges(x, y, w, h, wedges);
  std::set<std::pair<int32_t, int32_t>> ends;
  double covered = 0;
  for (const auto& wedge : wedges) {
    EXPECT_EQ(wedge[0].x, x + w / 2);
    EXPECT_EQ(wedge[0].y, y - h / 2);
    for (int k = 1; k < 3; ++k) {
      const bool onEdge = wedge[k].x == x || wedge[k].x == x + w || wedge[k].y == y || wedge[k].y == y - h;
      EXPECT_TRUE(onEdge) << wedge[k].x << " " << wedge[k].y;
      ends.insert({wedge[k].x, wedge[k].y});
    }
    const double a1 = std::atan2(wedge[1].y - wedge[0].y, wedge[1].x - wedge[0].x);
    const double a2 = std::atan2(wedge[2].y - wedge[0].y, wedge[2].x - wedge[0].x);
    const double span = std::abs(std::remainder(a1 - a2, 2 * M_PI)) * 180 / M_PI;
    EXPECT_NEAR(span, 5, 0.1);
    covered += span;
  }
  EXPECT_EQ(ends.size(), 72u);
  EXPECT_NEAR(covered, 180, 1);
  EXPECT_EQ(wedges[0][1].x, x);
  EXPECT_EQ(wedges[0][1].y, y - h) << "the first starts at the lower-left corner";
}

}  // namespace
