// Imposition: the page order of each kind, cell and block rectangles, and the path splitter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/impose.h"

namespace {

// A null array gives an empty vector, so a side without slots compares equal to an expected {}.
std::vector<ImposeSlot> Slots(const ImposeSlot* slots, int32_t n) {
  return slots ? std::vector<ImposeSlot>(slots, slots + n) : std::vector<ImposeSlot>();
}

// Slots are compared as text, so a failed check prints the whole order: {1, 180} becomes "1@180 ".
std::string Text(const std::vector<ImposeSlot>& slots) {
  std::string s;
  for (const ImposeSlot& slot : slots)
    s += std::to_string(slot.page) + "@" + std::to_string(slot.rotation) + " ";
  return s;
}

TEST(PrintImpose, PageOrdersCellsBlocksAndPaths) {
  const ImposeSlot E = {IMPOSE_EMPTY, 0};
  // A custom order counts pages from 1 and uses 0 for an empty slot, while the result counts from
  // 0: {0, 0} comes out as E and {1, 180} as {0, 180}.
  const ImposeSlot customFront[2] = {{0, 0}, {1, 180}};
  struct Case {
    const char* what;
    int32_t kind, across, down, singleSided, firstPageLeft, count;
    const ImposeSlot* order;
    // PrnImpose writes the page count back into its parameters. In the two-up case that starts on
    // the right, 3 becomes 4, which takes in the empty slot before page 0.
    int32_t countAfter;
    std::vector<ImposeSlot> front, back;
  };
  // The booklet's 5 pages fill two sheets of four places, numbered 0 to 7, and places 5 to 7 stay
  // empty. The two places on a side add up to 7: front 7 and 0, back 1 and 6, then front 5 and 2,
  // back 3 and 4.
  const Case cases[] = {
      {"booklet of 5", 2, 2, 1, 0, 1, 5, nullptr, 5,
       {E, {0, 0}, E, {2, 0}}, {{1, 0}, E, {3, 0}, {4, 0}}},
      {"two-up, first page right", 2, 2, 1, 1, 0, 3, nullptr, 4,
       {E, {0, 0}, {1, 0}, {2, 0}}, {}},
      {"top fold", 3, 1, 2, 1, 1, 3, nullptr, 3,
       {{1, 180}, {0, 0}, {IMPOSE_EMPTY, 180}, {2, 0}}, {}},
      {"four-up", 4, 2, 2, 1, 1, 4, nullptr, 4, {{2, 180}, {1, 180}, {3, 0}, {0, 0}}, {}},
      {"four-up, second order", 5, 2, 2, 1, 1, 4, nullptr, 4,
       {{2, 180}, {3, 0}, {1, 180}, {0, 0}}, {}},
      {"custom order naming page 0", 9, 2, 1, 1, 1, 2, customFront, 2, {E, {0, 180}}, {}},
  };
  for (const Case& c : cases) {
    ImposeParams p = {};
    p.kind = c.kind;
    p.across = c.across;
    p.down = c.down;
    p.singleSided = c.singleSided;
    p.firstPageLeft = c.firstPageLeft;
    p.count = c.count;
    // Rectangles are left, top, right, bottom with y growing upwards, so top is the larger number.
    p.page = {0, 1000, 1000, 0};
    p.frontOrder = c.order;
    const ImposeSize size = PrnImposeBlockSize(&p);
    const PrnRect block = {0, size.height, size.width, 0};
    ImposeResult* r = PrnImposeAlloc();
    ASSERT_EQ(PrnImpose(r, &block, &p), 1) << c.what;
    EXPECT_EQ(p.count, c.countAfter) << c.what;
    EXPECT_EQ(Text(Slots(r->frontSlots, r->slots)), Text(c.front)) << c.what;
    // The back is read only for a two-sided result; otherwise a length of 0 gives the empty list
    // that the one-sided cases expect.
    EXPECT_EQ(Text(Slots(r->backSlots, r->twoSided ? r->slots : 0)), Text(c.back)) << c.what;
    PrnImposeFree(r);
  }

  // Kinds without imposition fill nothing.
  ImposeParams none = {};
  none.kind = IMPOSE_NONE;
  none.across = none.down = 1;
  ImposeResult* r = PrnImposeAlloc();
  const PrnRect block = {0, 10, 10, 0};
  EXPECT_EQ(PrnImpose(r, &block, &none), 0);
  PrnImposeFree(r);

  // Cells advance by the truncated width, keeping the remainder at the right.
  PrnRect cells[3];
  const PrnRect area = {0, 100, 100, 0};
  // 100 / 3 is cut to 33, so the cells start at 0, 33 and 66, and the last ends at 99, one unit
  // short of the area.
  const ImposeSize inner = PrnImposeCellRects(cells, 3, 1, &area, nullptr, nullptr, 0);
  EXPECT_EQ(inner.width, 33);
  EXPECT_EQ(inner.height, 100);
  EXPECT_EQ(cells[1].left, 33);
  EXPECT_EQ(cells[2].left, 66);
  EXPECT_EQ(cells[2].right, 99);

  // Two rows of blocks step by the block height.
  ImposeParams tiles = {};
  const PrnRect sheet = {-5000, 5000, 5000, -5000};
  const PrnRect one = {0, 1000, 1000, 0};
  PrnRect rows[2];
  // Row 0 is the upper one: its bottom lies one block height of 1000 above that of row 1.
  PrnImposeTileRects(rows, &sheet, &tiles, 10000, 1, 2, &one, 0, 0, 0, 0);
  EXPECT_EQ(rows[0].bottom - rows[1].bottom, 1000);
  EXPECT_EQ(rows[0].top - rows[0].bottom, 1000);

  // Paths split at their last separator.
  struct PathCase {
    const char* path;
    const char* folder;
    const char* name;
  };
  // A drive root keeps its separator, other folders lose theirs, and a path without one comes back
  // whole as both folder and name.
  const PathCase paths[] = {
      {"C:\\name", "C:\\", "name"},
      {"name", "name", "name"},
      {"jobs/a.ps", "jobs", "a.ps"},
      {"/var/spool/job.ps", "/var/spool", "job.ps"},
  };
  for (const PathCase& c : paths) {
    char* name = nullptr;
    const std::string folder = PrnSplitPath(c.path, &name);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
  }
}

}  // namespace
