#include "print/layout_grid.h"

#include "foundation/memory/memory.h"
#include "print/impose.h"
#include "print/print_job.h"

namespace {

struct BuiltInGrid {
  int32_t columns, rows;
  int32_t twoSided;
  ImposeSlot cells[4];  // row by row from the top
};

constexpr ImposeSlot kEmpty = {IMPOSE_EMPTY, 0};

// Kinds 1 to 7.
constexpr BuiltInGrid kGrids[] = {
    {1, 1, 0, {{1, 0}}},
    {2, 1, 1, {kEmpty, kEmpty}},
    {2, 1, 1, {kEmpty, kEmpty}},
    {1, 2, 0, {{2, 180}, {1, 0}}},
    {2, 2, 0, {{3, 180}, {2, 180}, {4, 0}, {1, 0}}},
    {2, 2, 0, {{3, 180}, {4, 0}, {2, 180}, {1, 0}}},
    {3, 1, 0, {{1, 0}, {2, 0}, {3, 0}}},
};

ImposeSlot* CellsOf(const BuiltInGrid& g) {
  auto* cells = static_cast<ImposeSlot*>(MemAlloc(sizeof(ImposeSlot) * size_t(g.columns * g.rows)));
  if (cells)
    for (int32_t i = 0; i < g.columns * g.rows; ++i) cells[i] = g.cells[i];
  return cells;
}

}  // namespace

int LayoutGridBuiltIn(LayoutGrid* grid, int32_t kind) {
  MemFree(grid->frontCells);
  MemFree(grid->backCells);
  grid->frontCells = grid->backCells = nullptr;
  if (kind < 1 || kind > 7) return 1;
  const BuiltInGrid& g = kGrids[kind - 1];
  grid->columns = g.columns;
  grid->rows = g.rows;
  grid->twoSided = g.twoSided;
  grid->gapX = grid->gapY = 0;
  // Only the folded kinds have backs, as empty as their fronts.
  grid->frontCells = CellsOf(g);
  if (g.twoSided) grid->backCells = CellsOf(g);
  if (grid->frontCells && (!g.twoSided || grid->backCells)) return 1;
  MemFree(grid->frontCells);
  MemFree(grid->backCells);
  grid->frontCells = grid->backCells = nullptr;
  return 0;
}
