// The image-list grid a document keeps in its tool block, so that a list made from it can be
// made again: rows, columns, the cells used, the kind (2 for turned copies, else 0), a further
// word, the count again and the flag that says the block is set, little-endian words in that
// order. The block travels with the document's native file, so a grid read back is checked.
#pragma once
#include <cstdint>

struct DocRecord;

inline constexpr int32_t LIST_GRID_MAX = 99;  // rows and columns each
inline constexpr int32_t LIST_KIND_PLAIN = 0, LIST_KIND_TURNED = 2;

struct DocListGrid {
  int32_t rows;
  int32_t columns;
  int32_t count;  // 1 to rows x columns
  int32_t kind;
};

// The record's grid: true when its block is set and holds rows and columns of 1 to 99 and a
// count of 1 to rows x columns; otherwise false and `out` is 1, 1, 1, plain.
bool DocGetListGrid(const DocRecord* record, DocListGrid* out);
// Stores the grid and sets the block.
void DocSetListGrid(DocRecord* record, const DocListGrid& grid);
