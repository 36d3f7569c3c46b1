// The image-list grid a record keeps in its tool block: stored and read back, and a block whose
// words leave the limits read as no grid.
#include "document/doc_list_grid.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

class ListGrid : public DocTest {};

TEST_F(ListGrid, TheRecordKeepsAGridWithinItsLimits) {
  DocPtr owned = NewRecord(4, 4);
  DocRecord* record = owned.get();
  ASSERT_NE(record, nullptr);
  DocListGrid grid;
  EXPECT_FALSE(DocGetListGrid(record, &grid)) << "none kept";
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.count, 1);
  struct Case { DocListGrid stored; bool kept; } cases[] = {
      {{3, 5, 15, LIST_KIND_TURNED}, true},
      {{99, 99, 9801, LIST_KIND_PLAIN}, true},
      {{3, 5, 16, 0}, false},   // more cells than the grid holds
      {{0, 5, 1, 0}, false},
      {{3, 100, 3, 0}, false},
      {{3, 5, 0, 0}, false},
      {{-1, -1, 1, 0}, false},
  };
  for (const Case& c : cases) {
    DocSetListGrid(record, c.stored);
    EXPECT_EQ(DocGetListGrid(record, &grid), c.kept) << c.stored.rows << " " << c.stored.count;
    if (c.kept) {
      EXPECT_EQ(grid.columns, c.stored.columns);
      EXPECT_EQ(grid.count, c.stored.count);
      EXPECT_EQ(grid.kind, c.stored.kind);
    }
  }
}

}  // namespace
}  // namespace doc_test
