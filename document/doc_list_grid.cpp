/*
 * Keeps an image-list grid as seven 32-bit words at fixed offsets in the record's tool block.
 * DocSetListGrid stores the values unchecked, and DocGetListGrid checks them before it hands them
 * out.
 */
#include "document/doc_list_grid.h"

#include "document/doc_types.h"
#include "platform/base/bytes.h"

namespace {

// The words lie 4 bytes apart and the last starts at 24, so the grid takes 28 bytes of the block.
constexpr int AT_ROWS = 0, AT_COLUMNS = 4, AT_COUNT = 8, AT_KIND = 12, AT_WORD = 16,
              AT_COUNT_COPY = 20, AT_SET = 24;

int32_t Word(const DocRecord* record, int at) {
  return int32_t(LeGetU32(record->toolBlock + at));
}

void Put(DocRecord* record, int at, int32_t value) {
  LePutU32(record->toolBlock + at, uint32_t(value));
}

}  // namespace

bool DocGetListGrid(const DocRecord* record, DocListGrid* out) {
  *out = {1, 1, 1, LIST_KIND_PLAIN};
  if (record == nullptr || Word(record, AT_SET) == 0) return false;
  const DocListGrid grid = {Word(record, AT_ROWS), Word(record, AT_COLUMNS),
                            Word(record, AT_COUNT), Word(record, AT_KIND)};
  // The sides are bounded before they are multiplied, so the product is at most 99 x 99 = 9801 and
  // cannot overflow. A 2 x 3 grid with a count of 7 is refused.
  if (grid.rows < 1 || grid.rows > LIST_GRID_MAX || grid.columns < 1 ||
      grid.columns > LIST_GRID_MAX || grid.count < 1 || grid.count > grid.rows * grid.columns)
    return false;
  *out = grid;
  // An unknown kind does not refuse the grid; it is read as plain.
  if (out->kind != LIST_KIND_TURNED) out->kind = LIST_KIND_PLAIN;
  return true;
}

void DocSetListGrid(DocRecord* record, const DocListGrid& grid) {
  Put(record, AT_ROWS, grid.rows);
  Put(record, AT_COLUMNS, grid.columns);
  Put(record, AT_COUNT, grid.count);
  Put(record, AT_KIND, grid.kind);
  Put(record, AT_WORD, 1);
  Put(record, AT_COUNT_COPY, grid.count);
  Put(record, AT_SET, 1);
}
