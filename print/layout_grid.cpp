/*
 * Keeps a job's layout grid, kind and name together: built-in layouts come from a constant table,
 * custom ones from sections of the print settings file. Selecting by name goes through the
 * built-in names first and only then tries to load a stored layout. Loading and resizing build
 * complete new cell arrays before they free the grid's old ones, so a failure leaves the grid as
 * it was, while setting a built-in kind frees first. Front and back are separate allocations owned
 * by the grid, each with columns x rows cells.
 */
#include "print/layout_grid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "print/impose.h"
#include "print/print_job.h"
#include "platform/base/codepage.h"
#include "print/print_settings.h"

namespace {

// The cells array has room for four, so columns x rows of a table entry must not exceed 4; CellsOf
// copies exactly that many.
struct BuiltInGrid {
  int32_t columns, rows;
  int32_t twoSided;
  ImposeSlot cells[4];  // row by row from the top
};

// Not the same as a zeroed cell, whose page is 0: code that wants empty cells has to store this
// value.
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

// The copy belongs to the caller and is freed with MemFree; null when the allocation fails.
ImposeSlot* CellsOf(const BuiltInGrid& g) {
  auto* cells = static_cast<ImposeSlot*>(MemAlloc(sizeof(ImposeSlot) * size_t(g.columns * g.rows)));
  if (cells)
    for (int32_t i = 0; i < g.columns * g.rows; ++i) cells[i] = g.cells[i];
  return cells;
}

// Their names are ID_STR_LAYOUT_SINGLE ... ID_STR_LAYOUT_FREE.
constexpr BuiltInLayout kBuiltIn[PRN_LAYOUT_BUILT_IN] = {
    {35290, 1}, {35291, 2}, {35292, 3}, {35293, 4}, {35294, 5}, {35295, 6}, {35296, 7}, {35297, 9},
};

// Written after each number, the last one included, so a list text ends with it.
constexpr char kDelimiter = ',';

std::string SectionOf(const char* name) {
  return std::string(ResLoadString(PRN_STR_LAYOUT_SECTION)) + name;
}

// One list text of the cells' page numbers or rotations; numbers that would not fit are left
// out.
void WriteList(const char* section, UINT key, const ImposeSlot* cells, int32_t count,
               bool rotations) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    char number[16];
    // The longest int32_t takes 11 characters, so the number, delimiter and terminator fit in 16.
    const int n = std::snprintf(number, sizeof number, "%d%c",
                                rotations ? cells[i].rotation : cells[i].page, kDelimiter);
    // Stops at the first number that does not fit, so the written numbers still belong to the
    // first cells in order. An empty cell's "-5," takes 3 characters: 166 of them make 498, and
    // the next would pass 499. The pages and rotations of one side can therefore end at different
    // cells.
    if (text.size() + size_t(n) > size_t(PRN_GRID_LIST_CHARS)) break;
    text += number;
  }
  PrnStyleSetString(PrnSettingsPath(), section, key, text.c_str());
}

// The numbers of a list text into the cells, in order; cells without a number keep 0. Page
// numbers count within a block of both sides' cells and are held to it.
void ReadList(const char* section, UINT key, ImposeSlot* cells, int32_t count, bool rotations) {
  // One more than WriteList's limit, for the terminator.
  char text[PRN_GRID_LIST_CHARS + 1];
  if (!PrnStyleGetString(PrnSettingsPath(), section, key, text, sizeof text)) return;
  const char* at = text;
  for (int32_t i = 0; i < count && *at; ++i) {
    char* end = nullptr;
    const long value = std::strtol(at, &end, 10);
    // Text that does not start with a number ends the list: "4,,2" fills one cell and leaves the
    // rest at 0.
    if (end == at) break;
    // Pages are limited so that a file edited by hand cannot name one beyond the block: with 4
    // cells a side, 9 becomes 8.
    if (rotations) cells[i].rotation = int32_t(value);
    else cells[i].page = int32_t(std::clamp<long>(value, IMPOSE_SHEET_MARKS, 2L * count));
    // After the final delimiter this points at the terminator, which ends the loop.
    at = *end == kDelimiter ? end + 1 : end;
  }
}

// Pages and rotations start at 0, which is what cells beyond the end of a short list keep.
ImposeSlot* ZeroedCells(int32_t count) {
  return static_cast<ImposeSlot*>(MemCalloc(size_t(count), sizeof(ImposeSlot)));
}

}  // namespace

// The pointer carries no length; the array has PRN_LAYOUT_BUILT_IN entries.
const BuiltInLayout* LayoutBuiltIns() { return kBuiltIn; }

int CustomLayoutEnum(PrintJob*, void* context, CustomLayoutProc proc) {
  return PrnStyleEnumSections(PrnSettingsPath(), ResLoadString(PRN_STR_LAYOUT_SECTION), context,
                              proc);
}

int CustomLayoutExists(PrintJob*, const char* name) {
  return PrnStyleSectionExists(PrnSettingsPath(), ResLoadString(PRN_STR_LAYOUT_SECTION), name);
}

// Works on local values and new arrays until nothing more can fail, and only then changes the
// job's grid.
int CustomLayoutLoad(PrintJob* job, const char* name) {
  if (!CustomLayoutExists(job, name)) return 0;
  const std::string section = SectionOf(name);
  const char* file = PrnSettingsPath();
  LayoutGrid& g = job->gridRecord;
  // Starting from the grid's present values lets a key missing from the section leave them in
  // force.
  int32_t columns = g.columns, rows = g.rows, twoSided = g.twoSided;
  PrnStyleGetInt(file, section.c_str(), PRN_KEY_GRID_COLUMNS, &columns);
  PrnStyleGetInt(file, section.c_str(), PRN_KEY_GRID_ROWS, &rows);
  PrnStyleGetInt(file, section.c_str(), PRN_KEY_GRID_TWO_SIDED, &twoSided);
  // The file's columns and rows size the cell arrays: only a grid that can print is taken.
  if (columns < 1 || rows < 1 || columns > PRN_GRID_MAX_SIDE || rows > PRN_GRID_MAX_SIDE) return 0;
  const int32_t count = columns * rows;
  ImposeSlot* front = ZeroedCells(count);
  // Stays null for a one-sided layout, which also clears the grid's back below.
  ImposeSlot* back = twoSided ? ZeroedCells(count) : nullptr;
  if (!front || (twoSided && !back)) {
    MemFree(front);
    MemFree(back);
    return 0;
  }
  // Pages and rotations go into different fields of the same cells, so the second read does not
  // disturb the first.
  ReadList(section.c_str(), PRN_KEY_GRID_FRONT_PAGES, front, count, false);
  ReadList(section.c_str(), PRN_KEY_GRID_FRONT_ROTATIONS, front, count, true);
  if (back) {
    ReadList(section.c_str(), PRN_KEY_GRID_BACK_PAGES, back, count, false);
    ReadList(section.c_str(), PRN_KEY_GRID_BACK_ROTATIONS, back, count, true);
  }
  // From here on there is no failure return, so the old arrays can go.
  MemFree(g.frontCells);
  MemFree(g.backCells);
  g.frontCells = front;
  g.backCells = back;
  g.columns = columns;
  g.rows = rows;
  // Any nonzero number in the file counts as two-sided.
  g.twoSided = twoSided ? 1 : 0;
  PrnStyleGetInt(file, section.c_str(), PRN_KEY_GRID_GAP_X, &g.gapX);
  PrnStyleGetInt(file, section.c_str(), PRN_KEY_GRID_GAP_Y, &g.gapY);
  return 1;
}

// A one-sided grid writes no back lists; CustomLayoutLoad looks for them only when the two-sided
// value is set.
int CustomLayoutSave(PrintJob* job, const char* name) {
  const std::string section = SectionOf(name);
  const char* file = PrnSettingsPath();
  const LayoutGrid& g = job->gridRecord;
  PrnStyleSetUInt(file, section.c_str(), PRN_KEY_GRID_COLUMNS, uint32_t(g.columns));
  PrnStyleSetUInt(file, section.c_str(), PRN_KEY_GRID_ROWS, uint32_t(g.rows));
  PrnStyleSetUInt(file, section.c_str(), PRN_KEY_GRID_GAP_X, uint32_t(g.gapX));
  PrnStyleSetUInt(file, section.c_str(), PRN_KEY_GRID_GAP_Y, uint32_t(g.gapY));
  PrnStyleSetUInt(file, section.c_str(), PRN_KEY_GRID_TWO_SIDED, g.twoSided ? 1 : 0);
  const int32_t count = g.columns * g.rows;
  if (g.frontCells) {
    WriteList(section.c_str(), PRN_KEY_GRID_FRONT_PAGES, g.frontCells, count, false);
    WriteList(section.c_str(), PRN_KEY_GRID_FRONT_ROTATIONS, g.frontCells, count, true);
  }
  if (g.twoSided && g.backCells) {
    WriteList(section.c_str(), PRN_KEY_GRID_BACK_PAGES, g.backCells, count, false);
    WriteList(section.c_str(), PRN_KEY_GRID_BACK_ROTATIONS, g.backCells, count, true);
  }
  return 1;
}

int CustomLayoutDelete(PrintJob*, const char* name) {
  return PrnStyleDeleteSection(PrnSettingsPath(), SectionOf(name).c_str()) ? 1 : 0;
}

int LayoutGridBuiltIn(LayoutGrid* grid, int32_t kind) {
  MemFree(grid->frontCells);
  MemFree(grid->backCells);
  // Cleared at once, because the early return below and a later free must not meet the freed
  // arrays.
  grid->frontCells = grid->backCells = nullptr;
  // Kinds without a table entry succeed with no cells and keep the old columns and rows; the
  // built-in list's kind 9 goes this way.
  if (kind < 1 || kind > 7) return 1;
  const BuiltInGrid& g = kGrids[kind - 1];
  grid->columns = g.columns;
  grid->rows = g.rows;
  grid->twoSided = g.twoSided;
  grid->gapX = grid->gapY = 0;
  // Only the folded kinds have backs, as empty as their fronts.
  grid->frontCells = CellsOf(g);
  // A second copy rather than a shared pointer, since front and back are freed separately.
  if (g.twoSided) grid->backCells = CellsOf(g);
  if (grid->frontCells && (!g.twoSided || grid->backCells)) return 1;
  // One side may have been made; both go, so that no two-sided grid is left with half its cells.
  MemFree(grid->frontCells);
  MemFree(grid->backCells);
  grid->frontCells = grid->backCells = nullptr;
  return 0;
}

namespace {

// A columns x rows array of empty cells with the old cells that overlap it, their pages held to
// `most`.
ImposeSlot* RefitCells(const ImposeSlot* old, int32_t oldColumns, int32_t oldRows, int32_t columns,
                       int32_t rows, int32_t most) {
  ImposeSlot* cells = ZeroedCells(columns * rows);
  if (!cells) return nullptr;
  // The zeroed pages would read as page 0, not as empty.
  for (int32_t i = 0; i < columns * rows; ++i) cells[i] = kEmpty;
  if (!old) return cells;
  for (int32_t r = 0; r < std::min(rows, oldRows); ++r)
    for (int32_t c = 0; c < std::min(columns, oldColumns); ++c) {
      // Read with the old row width and written with the new one: going from 2 x 2 to 3 x 2, the
      // first cell of the second row moves from index 2 to index 3.
      ImposeSlot cell = old[r * oldColumns + c];
      // Shrinking from 3 x 3 to 2 x 2 turns a front page 9 into 4, so several cells can end up
      // with the same page. Negative marks such as the empty one lie below the limit and pass
      // unchanged.
      cell.page = std::min(cell.page, most);
      cells[r * columns + c] = cell;
    }
  return cells;
}

}  // namespace

int LayoutGridResize(LayoutGrid* grid, int32_t columns, int32_t rows) {
  if (columns < 1 || rows < 1 || columns > PRN_GRID_MAX_SIDE || rows > PRN_GRID_MAX_SIDE) return 0;
  const int32_t count = columns * rows;
  // The front may use pages up to one side's count, the back up to both sides' together.
  ImposeSlot* front = RefitCells(grid->frontCells, grid->columns, grid->rows, columns, rows, count);
  ImposeSlot* back = nullptr;
  if (front && grid->twoSided) {
    if (grid->backCells) {
      back = RefitCells(grid->backCells, grid->columns, grid->rows, columns, rows, 2 * count);
    } else if ((back = ZeroedCells(count))) {
      // A 2 x 1 front with pages 1 and 2 gives a back with 3 and 4; negative marks are copied
      // without the shift, so empty cells stay empty.
      for (int32_t i = 0; i < count; ++i) {
        back[i] = front[i];
        if (back[i].page >= 0) back[i].page += count;
      }
    }
  }
  if (!front || (grid->twoSided && !back)) {
    MemFree(front);
    MemFree(back);
    return 0;
  }
  // RefitCells has read the old arrays by now, so they are freed only here.
  MemFree(grid->frontCells);
  MemFree(grid->backCells);
  grid->frontCells = front;
  grid->backCells = back;
  grid->columns = columns;
  grid->rows = rows;
  return 1;
}

// A built-in name wins over a stored layout of the same name, since the store is tried last.
int LayoutSelectByName(PrintJob* job, const char* name) {
  if (!name || !name[0]) return 0;
  for (const BuiltInLayout& b : kBuiltIn)
    if (std::strcmp(ResLoadString(b.name), name) == 0) {
      job->layoutKind = b.kind;
      LayoutGridBuiltIn(&job->gridRecord, b.kind);
      // Cuts a longer name to the buffer and still terminates it.
      lstrcpynA(job->layoutName, name, sizeof job->layoutName);
      return 1;
    }
  if (!CustomLayoutLoad(job, name)) return 0;
  // Its id is the one the layout list gives it: 4096 on, in the store's order.
  struct Place {
    const char* name;
    // The index counts the names seen so far; found is the first match's index, or -1.
    int32_t index, found;
  } place = {name, 0, -1};
  // The function captures nothing, so that it converts to a plain CustomLayoutProc; its state
  // travels through the context pointer.
  CustomLayoutEnum(job, &place, [](void* context, const char* stored) {
    auto* p = static_cast<Place*>(context);
    if (p->found < 0 && std::strcmp(stored, p->name) == 0) p->found = p->index;
    ++p->index;
    return 1;
  });
  job->layoutKind = PRN_LAYOUT_CUSTOM;
  // The third stored name has index 2 and gets id 4098; a name the enumeration did not hand over
  // falls back to the first id.
  job->customLayoutId = PRN_LAYOUT_CUSTOM + (place.found < 0 ? 0 : place.found);
  lstrcpynA(job->layoutName, name, sizeof job->layoutName);
  return 1;
}
