// Sheet layouts: sheets and slots from the imposition, the walk over sheets with copies and
// backs, rotated cells, block marks and the gap and fit helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "tests/print/print_fixture.h"

namespace {

// The first two fields have no defaults, so {3, 2} means three pages in layout kind 2, and
// everything left out prints one plain copy on a 1 x 1 grid.
struct JobShape {
  int32_t pages;
  int32_t layoutKind;
  int32_t copies = 1;
  bool collate = false;
  bool duplex = false;
  int32_t rows = 1, columns = 1;
  // The order is left, top, right, bottom with y growing upwards, at 254000 units to the inch.
  PrnRect image = {-254000, 127000, 254000, -127000};  // 2 x 1 inches
  bool noShrink = false;
};

// A request with a job laid out as the shape says; its layout is built, not yet walked.
PrintRequest* LaidOut(const JobShape& s) {
  PrintRequest* r = PrnRequestCreate();
  r->pageCount = s.pages;
  r->firstPage = 1;
  r->lastPage = s.pages;
  r->layoutKind = s.layoutKind;
  r->rows = s.rows;
  r->columns = s.columns;
  r->imageRect = s.image;
  PrintJob* j = r->job;
  // The request's fields must be filled before this call, which carries them into the job. Copies
  // and flags are then set on the job itself, in time for the imposition parameters taken from it
  // below.
  PrnRequestToJob(j, r);
  j->copies = s.copies;
  if (s.collate) j->outputFlags |= OUT_OWN_COPIES;
  if (s.duplex) j->deviceFlags |= DEV_DUPLEX;
  if (s.noShrink) j->deviceFlags |= DEV_NO_SHRINK;
  ImposeParams p;
  PrnImposeParamsFromJob(&p, j);
  PrnImposeKindFromLayout(&p, j->layoutKind, j->rows, j->columns);
  j->sheetLayout = PrnSheetLayoutAlloc();
  // An ASSERT macro returns without a value and so cannot stand in a function that returns a
  // pointer; a failed build is reported and the test goes on.
  EXPECT_EQ(PrnSheetLayoutBuild(j->sheetLayout, &p), 1);
  return r;
}

// Writes one word for each sheet side that PrnSheetNext stops at, starting from a zeroed cursor.
// Sheets count from 0, and the letter for front or back appears only in a two-sided layout, so a
// one-sided job gives "0 1 ".
std::string Walk(SheetLayout* L) {
  SheetCursor cursor = {};
  std::string order;
  while (PrnSheetNext(L, &cursor))
    order += (L->twoSided ? (L->side ? "b" : "f") : "") + std::to_string(cursor.sheet) + " ";
  return order;
}

TEST(PrintSheets, SheetsSlotsAndTheirWalk) {
  {
    PrintRequest* r = LaidOut({3, 2});
    const SheetLayout* L = r->job->sheetLayout;
    EXPECT_EQ(L->sheetCount, 2);
    EXPECT_EQ(L->slotsPerSheet, 4);
    // Each sheet has two page slots followed by one slot for block marks and one for sheet marks.
    // Pages 1 and 2 fill the first sheet and page 3 begins the second, so index 4 + 1 is the
    // unused half of that second sheet.
    EXPECT_EQ(L->frontSlots[L->slotsPerSheet + 1].page, IMPOSE_EMPTY);
    EXPECT_EQ(L->frontSlots[2].page, IMPOSE_BLOCK_MARKS);
    EXPECT_EQ(L->frontSlots[3].page, IMPOSE_SHEET_MARKS);
    PrnRequestFree(r);
  }
  struct WalkCase {
    const char* what;
    JobShape shape;
    const char* order;
  };
  JobShape collated{2, 1};
  collated.copies = 2;
  collated.collate = true;
  JobShape uncollated{2, 1};
  uncollated.copies = 2;
  JobShape duplex{5, 3};
  duplex.duplex = true;
  // Five pages need two folded sheets of four. Without duplex all fronts come before all backs, so
  // the stack can be turned over once; with duplex each back follows its own front. Collated
  // copies repeat the whole run, uncollated ones repeat each sheet.
  const WalkCase walks[] = {
      {"booklet without duplex", {5, 3}, "f0 f1 b0 b1 "},
      {"booklet with duplex", duplex, "f0 b0 f1 b1 "},
      {"collated copies", collated, "0 1 0 1 "},
      {"uncollated copies", uncollated, "0 0 1 1 "},
  };
  for (const WalkCase& c : walks) {
    PrintRequest* r = LaidOut(c.shape);
    EXPECT_EQ(Walk(r->job->sheetLayout), c.order) << c.what;
    PrnRequestFree(r);
  }

  // A cell turned by 180 degrees has its edges exchanged.
  {
    PrintRequest* r = LaidOut({2, 4});
    SheetLayout* L = r->job->sheetLayout;
    SheetCursor sheet = {};
    // PrnCellNext gets no sheet cursor, so the layout itself has to stand on a sheet before its
    // cells can be walked.
    ASSERT_EQ(PrnSheetNext(L, &sheet), 1);
    CellCursor cell = {};
    ASSERT_EQ(PrnCellNext(L, &cell), 1);
    EXPECT_EQ(cell.rotation, 180);
    // Width taken as right minus left is negative for such a cell, and so is height taken as top
    // minus bottom.
    EXPECT_GT(cell.rect.left, cell.rect.right);
    EXPECT_GT(cell.rect.bottom, cell.rect.top);
    PrnRequestFree(r);
  }

  // Without scaling a block larger than the sheet keeps its size.
  JobShape large{1, 1};
  // The block is 20 inches square, 5080000 units, against a limit of 2159000 units, or 8.5 inches,
  // when it may shrink.
  large.image = {-2540000, 2540000, 2540000, -2540000};
  for (bool noShrink : {false, true}) {
    large.noShrink = noShrink;
    PrintRequest* r = LaidOut(large);
    if (noShrink)
      EXPECT_EQ(r->job->sheetLayout->cellWidth, 5080000);
    else
      EXPECT_LE(r->job->sheetLayout->cellWidth, 2159000) << "shrunk to the paper";
    PrnRequestFree(r);
  }

  // Repeated two-up blocks: each block's mark slot names its own first page.
  JobShape blocks{8, 2};
  // Four blocks of two pages put all eight pages on one sheet.
  blocks.rows = blocks.columns = 2;
  {
    PrintRequest* r = LaidOut(blocks);
    SheetLayout* L = r->job->sheetLayout;
    SheetCursor sheet = {};
    ASSERT_EQ(PrnSheetNext(L, &sheet), 1);
    CellCursor cell = {};
    std::vector<int32_t> marks;
    std::vector<int32_t> edges;
    while (PrnCellNext(L, &cell))
      if (cell.page == IMPOSE_BLOCK_MARKS) {
        // The edges are asked for while the walk stands on the mark slot, because PrnMarkSlotEdges
        // is told only the layout and the grid's size, not the cell.
        marks.push_back(cell.markPage);
        edges.push_back(PrnMarkSlotEdges(L, 2, 2));
      }
    // Mark pages count from 0 and blocks run from top left to bottom right, so the first touches
    // the top and left edges and the last the bottom and right ones.
    EXPECT_EQ(marks, (std::vector<int32_t>{0, 2, 4, 6}));
    EXPECT_EQ(edges[0], MARK_EDGE_TOP | MARK_EDGE_LEFT);
    EXPECT_EQ(edges[3], MARK_EDGE_BOTTOM | MARK_EDGE_RIGHT);
    PrnRequestFree(r);
  }

  // What a sheet covers: its cells, and half an inch more for the sheet's marks.
  {
    PrintRequest* r = LaidOut({1, 1});
    PrintJob* j = r->job;
    SheetCursor sheet = {};
    ASSERT_EQ(PrnSheetNext(j->sheetLayout, &sheet), 1);
    PrnRect bounds;
    PrnSheetBounds(j, &bounds);
    const PrnRect cell = j->sheetLayout->frontRects[0];
    EXPECT_EQ(bounds.left, cell.left);
    EXPECT_EQ(bounds.top, cell.top);
    // The bounds follow the job's mark flags at each call, so the layout need not be built again.
    // With y upwards, growing at the bottom means subtracting.
    j->markFlags |= MARK_CROP;
    PrnSheetBounds(j, &bounds);
    EXPECT_EQ(bounds.left, cell.left - 127000);
    EXPECT_EQ(bounds.bottom, cell.bottom - 127000);
    double scale = 0;
    int32_t offset[2] = {};
    PrnSheetFitScale(j, &scale, offset);
    // The smaller of the two ratios is taken, so that neither dimension overruns the printable
    // area.
    EXPECT_DOUBLE_EQ(scale, std::min(double(j->printableWidth) / (bounds.right - bounds.left),
                                     double(j->printableHeight) / (bounds.top - bounds.bottom)));
    PrnRequestFree(r);
  }

  struct GapCase {
    int32_t gap, count, size, total, expected;
  };
  // Three items of 100 in 500 leave 200, shared by the two gaps between them: 100 each. A single
  // item has no gap to spread, so the given 7 stays and -3 is raised to 0. Three items of 300
  // overrun 500 and get 0.
  const GapCase gaps[] = {
      {7, 3, 100, 500, 100}, {7, 1, 100, 500, 7}, {-3, 1, 100, 500, 0}, {0, 3, 300, 500, 0}};
  for (const GapCase& g : gaps)
    EXPECT_EQ(PrnEvenGap(g.gap, g.count, g.size, g.total), g.expected) << g.gap << " " << g.count;
}

}  // namespace
