// Layout grids: the cells of the built-in layout kinds as a job's grid record (page numbers
// within a block from 1, -5 for an empty cell, with their rotations), and the custom grids the
// user stores by name in the print settings file. The grid's cell arrays belong to the grid's
// job and are freed with MemFree.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct LayoutGrid;
struct PrintJob;

// The store's section prefix and keys (string ids).
inline constexpr UINT PRN_STR_LAYOUT_SECTION = 12848;
enum : UINT {
  PRN_KEY_GRID_COLUMNS = 12849,
  PRN_KEY_GRID_ROWS = 12850,
  PRN_KEY_GRID_FRONT_PAGES = 12851,
  PRN_KEY_GRID_FRONT_ROTATIONS = 12852,
  PRN_KEY_GRID_BACK_PAGES = 12853,
  PRN_KEY_GRID_BACK_ROTATIONS = 12854,
  PRN_KEY_GRID_GAP_X = 12855,
  PRN_KEY_GRID_GAP_Y = 12856,
  PRN_KEY_GRID_TWO_SIDED = 12857,
};
// The most columns and rows a stored grid may have.
inline constexpr int32_t PRN_GRID_MAX_SIDE = 100;
// The longest list text of a stored grid.
inline constexpr int PRN_GRID_LIST_CHARS = 499;

// The built-in layouts of the layout list, in its order: their names (string ids) and kinds.
// Entries below PRN_LAYOUT_BUILT_IN are the built-in layouts; the custom ones follow with ids
// from PRN_LAYOUT_CUSTOM, the layout kind of a custom grid.
inline constexpr int PRN_LAYOUT_BUILT_IN = 8;
inline constexpr int32_t PRN_LAYOUT_CUSTOM = 4096;
struct BuiltInLayout {
  UINT name;
  int32_t kind;
};
const BuiltInLayout* LayoutBuiltIns();

// Frees the grid's cells and, for kinds 1 to 7, sets the kind's cells, sides and gaps; other
// kinds keep the rest of the grid. 0 when the cells cannot be made (the grid then has none).
int LayoutGridBuiltIn(LayoutGrid* grid, int32_t kind);

// Makes the grid `columns` x `rows`, keeping the cells that still fit (their pages held to the
// new count, doubled on the back) and emptying the new ones; a two-sided grid without a back
// gets the front's, numbered on after it. 0 when the cells cannot be made (the grid then as it
// was).
int LayoutGridResize(LayoutGrid* grid, int32_t columns, int32_t rows);

// Reads the stored layout `name` into the job's grid; 0 when there is none or its columns or
// rows lie outside 1..PRN_GRID_MAX_SIDE (the grid then as it was). Missing values keep theirs.
int CustomLayoutLoad(PrintJob* job, const char* name);
// Writes the job's grid as layout `name`; 1.
int CustomLayoutSave(PrintJob* job, const char* name);
int CustomLayoutDelete(PrintJob* job, const char* name);
// Names compare exactly.
int CustomLayoutExists(PrintJob* job, const char* name);
typedef int (*CustomLayoutProc)(void* context, const char* name);
// Makes the built-in layout of that name, or else the stored one, the job's layout (its kind,
// grid and name); 0 for an empty or unknown name, the layout then as it was.
int LayoutSelectByName(PrintJob* job, const char* name);
// Hands every stored layout's name to `proc`; 0 when the store cannot be read whole.
int CustomLayoutEnum(PrintJob* job, void* context, CustomLayoutProc proc);
