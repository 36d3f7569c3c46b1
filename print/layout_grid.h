// Layout grids: the cells of the built-in layout kinds as a job's grid record (page numbers
// within a block from 1, -5 for an empty cell, with their rotations). The grid's cell arrays
// belong to the grid's job and are freed with MemFree.
#pragma once
#include <cstdint>

struct LayoutGrid;

// Frees the grid's cells and, for kinds 1 to 7, sets the kind's cells, sides and gaps; other
// kinds keep the rest of the grid. 0 when the cells cannot be made (the grid then has none).
int LayoutGridBuiltIn(LayoutGrid* grid, int32_t kind);
