/*
 * Works out where pages go on a printed sheet. The caller sizes a block, then PrnImpose picks a
 * filler for the kind; the filler lets a shared step allocate the arrays and compute the cells,
 * then writes page indexes into slots that start out empty. Slot i of a side lies in block i /
 * cells, at cell i % cells, with cells numbered row by row from the top. Other functions place
 * repeated blocks on the sheet and split a path. The y axis points up, so top is greater than
 * bottom.
 */
#include "print/impose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/base/codepage.h"
#include "platform/base/types.h"

namespace {

void FreeArrays(ImposeResult* r, bool back) {
  MemFree(r->frontCells);
  MemFree(r->frontSlots);
  r->frontCells = nullptr;
  r->frontSlots = nullptr;
  if (back) {
    MemFree(r->backCells);
    MemFree(r->backSlots);
    r->backCells = nullptr;
    r->backSlots = nullptr;
  }
}

// A page index past the end becomes an empty slot but keeps its rotation.
ImposeSlot Slot(int32_t page, int32_t rotation, int32_t count) {
  return {page < count ? page : IMPOSE_EMPTY, rotation};
}

// The part every kind shares: one side of `blocks` blocks, every slot empty, the front cells.
bool Prologue(ImposeResult* r, const PrnRect* block, const ImposeParams* p, int32_t blocks,
              bool twoSided) {
  // Dropping the old arrays lets a result be filled again. It also means the result must come from
  // PrnImposeAlloc or be zeroed, or stray pointers would be freed.
  FreeArrays(r, true);
  r->cells = p->across * p->down;
  r->blocks = blocks;
  r->slots = blocks * r->cells;
  r->twoSided = twoSided;
  r->frontCells = static_cast<PrnRect*>(MemAlloc(sizeof(PrnRect) * r->cells));
  r->frontSlots = PrnImposeSlotsAlloc(r->slots);
  // Arrays already allocated stay in the result, for PrnImposeFree or the next fill to release.
  if (!r->frontCells || !r->frontSlots) return false;
  const ImposeSize inner =
      PrnImposeCellRects(r->frontCells, p->across, p->down, block, nullptr, &p->inset, 0);
  r->cellWidth = inner.width;
  r->cellHeight = inner.height;
  if (!twoSided) return true;
  r->backCells = static_cast<PrnRect*>(MemAlloc(sizeof(PrnRect) * r->cells));
  r->backSlots = PrnImposeSlotsAlloc(r->slots);
  if (!r->backCells || !r->backSlots) return false;
  // The size is not taken again: swapping the left and right insets for the back does not change
  // it.
  PrnImposeCellRects(r->backCells, p->across, p->down, block, nullptr, &p->inset, 1);
  return true;
}

// Rounds up: 5 pages in blocks of 4 cells need 2 blocks. Callers check that cells is above 0
// before dividing here.
int32_t BlocksFor(int32_t count, int32_t cells) { return (count + cells - 1) / cells; }

int FillInOrder(ImposeResult* r, const PrnRect* block, const ImposeParams* p) {
  const int32_t cells = p->across * p->down;
  if (cells <= 0 || !Prologue(r, block, p, BlocksFor(p->count, cells), false)) return 0;
  for (int32_t i = 0; i < p->count && i < r->slots; ++i) r->frontSlots[i] = {i, 0};
  return 1;
}

// Kinds 3, 4 and 5: each group of pages fills its slots in a fixed order.
int FillGroups(ImposeResult* r, const PrnRect* block, const ImposeParams* p,
               const ImposeSlot* order, int32_t group) {
  const int32_t cells = p->across * p->down;
  if (cells <= 0 || !Prologue(r, block, p, BlocksFor(p->count, cells), false)) return 0;
  // With kFourUp, 6 pages and 4 cells, the second group starts at q = 4 and fills slots 4 to 7
  // with empty, page 5, empty, page 4.
  for (int32_t q = 0; q < p->count; q += group)
    for (int32_t k = 0; k < group && q + k < r->slots; ++k)
      r->frontSlots[q + k] = Slot(q + order[k].page, order[k].rotation, p->count);
  return 1;
}

int FillTwoUp(ImposeResult* r, const PrnRect* block, ImposeParams* p) {
  const int32_t cells = p->across * p->down;
  if (cells <= 0) return 0;
  if (p->singleSided && !p->firstPageLeft) {
    // The empty first cell counts as a page.
    p->count += 1;
    // Three pages make a count of 4 and two blocks of 2 cells: empty, 0, 1, 2. The raised count
    // stays in the caller's params.
    if (!Prologue(r, block, p, BlocksFor(p->count, cells), false)) return 0;
    for (int32_t i = 1; i < r->slots && i < p->count; ++i) r->frontSlots[i] = {i - 1, 0};
    return 1;
  }
  const bool twoSided = !p->singleSided;
  int32_t blocks = BlocksFor(p->count, cells);
  // A sheet carries one block on each side, so the number of blocks halves, rounded up.
  if (twoSided) blocks = (blocks + 1) / 2;
  if (!Prologue(r, block, p, blocks, twoSided)) return 0;
  if (!twoSided) {
    for (int32_t i = 0; i < p->count && i < r->slots; ++i) r->frontSlots[i] = {i, 0};
    return 1;
  }
  // A saddle-stitched booklet: the outer pages on the first sheet.
  const int32_t last = (p->count + 3) / 4 * 4 - 1;
  // Six pages give last = 7 and two sheets of 2 cells. The first has front (empty, 0) and back (1,
  // empty), the second front (5, 2) and back (3, 4).
  for (int32_t j = 0; 2 * j + 1 < r->slots; ++j) {
    const int32_t i = last - 2 * j;
    r->frontSlots[2 * j] = Slot(i, 0, p->count);
    r->frontSlots[2 * j + 1] = Slot(2 * j, 0, p->count);
    r->backSlots[2 * j] = Slot(2 * j + 1, 0, p->count);
    r->backSlots[2 * j + 1] = Slot(i - 1, 0, p->count);
  }
  return 1;
}

// A custom order entry for the block starting at page s; page numbers below 1 are empty.
ImposeSlot OrderSlot(const ImposeSlot& entry, int32_t s, int32_t count) {
  // Order entries count pages from 1, slots from 0: entry 3 in the block starting at page 8 gives
  // index 10.
  const int32_t g = entry.page + s - 1;
  if (entry.page < 1 || g >= count) return {IMPOSE_EMPTY, 0};
  return {g, entry.rotation};
}

int FillGrid(ImposeResult* r, const PrnRect* block, const ImposeParams* p) {
  const int32_t cells = p->across * p->down;
  const bool twoSided = !p->singleSided;
  // A custom order has no default, so each printed side needs its array, with one entry per cell.
  if (cells <= 0 || !p->frontOrder || (twoSided && !p->backOrder)) return 0;
  int32_t blocks = BlocksFor(p->count, cells);
  if (twoSided) blocks = (blocks + 1) / 2;
  if (!Prologue(r, block, p, blocks, twoSided)) return 0;
  if (!twoSided) {
    for (int32_t s = 0; s < p->count; s += cells)
      for (int32_t i = 0; i < cells && s + i < r->slots; ++i)
        r->frontSlots[s + i] = OrderSlot(p->frontOrder[i], s, p->count);
    return 1;
  }
  // A sheet takes 2 * cells pages but cells slots per side, so s moves twice as fast as t. With 4
  // cells the second sheet starts at page 8 and slot 4, and entries 1 to 8 in either order reach
  // its pages.
  for (int32_t s = 0, t = 0; s < p->count && t < r->slots; s += 2 * cells, t += cells)
    for (int32_t i = 0; i < cells && t + i < r->slots; ++i) {
      r->frontSlots[t + i] = OrderSlot(p->frontOrder[i], s, p->count);
      r->backSlots[t + i] = OrderSlot(p->backOrder[i], s, p->count);
    }
  return 1;
}

// One cell across and two down, page 1 stands upside down above page 0.
const ImposeSlot kTopFold[] = {{1, 180}, {0, 0}};
// Two cells across, the upper row is upside down and the lower one upright.
const ImposeSlot kFourUp[] = {{2, 180}, {1, 180}, {3, 0}, {0, 0}};
// Two cells across, the left column is upside down and the right one upright.
const ImposeSlot kFourUpB[] = {{2, 180}, {3, 0}, {1, 180}, {0, 0}};

}  // namespace

ImposeSlot* PrnImposeSlotsAlloc(int32_t count) {
  // At least one slot is requested, so a count of 0 does not turn into a zero-byte request.
  auto* slots = static_cast<ImposeSlot*>(MemAlloc(sizeof(ImposeSlot) * size_t(std::max(count, 1))));
  if (slots)
    for (int32_t i = 0; i < count; ++i) slots[i] = {IMPOSE_EMPTY, 0};
  return slots;
}

ImposeResult* PrnImposeAlloc() {
  return static_cast<ImposeResult*>(MemCalloc(1, sizeof(ImposeResult)));
}

void PrnImposeFree(ImposeResult* result) {
  if (!result) return;
  FreeArrays(result, true);
  MemFree(result);
}

// Gutters are added once, whatever the number of cells: three pages 100 wide with a gutterX of 10
// give 310.
ImposeSize PrnImposeBlockSize(const ImposeParams* p) {
  const int32_t w = p->page.right - p->page.left;
  const int32_t h = p->page.top - p->page.bottom;
  switch (p->kind) {
    case IMPOSE_TWO_UP: return {2 * w + p->gutterX, h};
    case IMPOSE_TOP_FOLD: return {w, 2 * h + p->gutterY};
    case IMPOSE_FOUR_UP:
    case IMPOSE_FOUR_UP_B: return {2 * w + p->gutterX, 2 * h + p->gutterY};
    case IMPOSE_THREE_UP: return {3 * w + p->gutterX, h};
    case IMPOSE_GRID: return {w * p->across + p->gutterX, h * p->down + p->gutterY};
    default: return {w, h};
  }
}

// The kind does not set across and down; the caller must supply both, even for a single page.
int PrnImpose(ImposeResult* result, const PrnRect* block, ImposeParams* params) {
  switch (params->kind) {
    case IMPOSE_SINGLE:
    case IMPOSE_THREE_UP: return FillInOrder(result, block, params);
    case IMPOSE_TWO_UP: return FillTwoUp(result, block, params);
    case IMPOSE_TOP_FOLD: return FillGroups(result, block, params, kTopFold, 2);
    case IMPOSE_FOUR_UP: return FillGroups(result, block, params, kFourUp, 4);
    case IMPOSE_FOUR_UP_B: return FillGroups(result, block, params, kFourUpB, 4);
    case IMPOSE_GRID: return FillGrid(result, block, params);
    default: return 0;
  }
}

ImposeSize PrnImposeCellRects(PrnRect* rects, int32_t across, int32_t down, const PrnRect* area,
                              const PrnRect* margins, const PrnRect* inset, int backSide) {
  if (across <= 0 || down <= 0) return {0, 0};
  const PrnRect m = margins ? *margins : PrnRect{};
  const PrnRect in = inset ? *inset : PrnRect{};
  // Division drops the remainder. As rows are placed from the bottom, a height of 100 in 3 rows
  // gives cells of 33 and leaves 1 unit at the top.
  const int32_t cellHeight = (area->top - m.top - m.bottom - area->bottom) / down;
  const double x = double(area->right - m.right - m.left - area->left) / across;
  const int32_t step = int32_t(std::trunc(x));
  const int32_t innerHeight = cellHeight - in.top - in.bottom;
  const int32_t innerWidth = step - in.right - in.left;
  // The back mirrors left and right, so that margins and insets match the front when the sheet is
  // turned sideways.
  const int32_t leftMargin = backSide ? m.right : m.left;
  const int32_t leftInset = backSide ? in.right : in.left;
  if (rects) {
    for (int32_t r = 0; r < down; ++r) {
      // Row 0 is the top row, so it gets the largest offset from the bottom.
      const int32_t y0 = in.bottom + cellHeight * (down - 1 - r);
      for (int32_t c = 0; c < across; ++c) {
        PrnRect& cell = rects[r * across + c];
        cell.left = leftMargin + area->left + leftInset + c * step;
        cell.right = cell.left + innerWidth;
        cell.bottom = m.bottom + area->bottom + y0;
        cell.top = cell.bottom + innerHeight;
      }
    }
  }
  return {innerWidth, innerHeight};
}

void PrnImposeTileRects(PrnRect* rects, const PrnRect* sheet, const ImposeParams* params,
                        int32_t availableHeight, int32_t across, int32_t down,
                        const PrnRect* block, int32_t gapX, int32_t gapY, int noScaling,
                        int backSide) {
  const int32_t w = block->right - block->left;
  const int32_t h = block->top - block->bottom;
  const int32_t begin = backSide ? params->marginRight : params->marginLeft;
  // Height left beside the blocks and the gaps between them: 1000 available, 2 blocks of 400 and a
  // gap of 50 leave 150. It is negative when the blocks do not fit.
  const int32_t spare = availableHeight - (gapY * (down - 1) + down * h);
  // Without scaling, a negative spare moves the stack down, so its top stays at the available
  // height. Otherwise the stack never starts below the bottom margin.
  const int32_t base = noScaling ? spare + sheet->bottom
                                 : params->marginBottom + sheet->bottom + std::max(spare, 0);
  const int32_t stepY = int32_t(float(h + gapY));
  const int32_t stepX = int32_t(float(w + gapX));
  int k = 0;
  // Counts rows down because y grows upwards, while the rectangles are stored from the top row.
  for (int32_t r = down - 1; r >= 0; --r)
    for (int32_t c = 0; c < across; ++c) {
      PrnRect& tile = rects[k++];
      tile.left = begin + sheet->left + c * stepX;
      tile.right = tile.left + w;
      tile.bottom = base + r * stepY;
      tile.top = tile.bottom + h;
    }
}

char* PrnSplitPath(const char* path, char** nameOut) {
  static char folder[MAX_PATH];
  static char name[MAX_PATH];
  lstrcpynA(folder, path ? path : "", MAX_PATH);
  char* cut = nullptr;
  for (char* p = folder; *p; ++p)
    if (*p == '/' || *p == '\\') cut = p;
  if (!cut) {
    *nameOut = folder;
    return folder;
  }
  const char separator = *cut;
  // The name must be copied before the folder is cut: for "C:\a.txt" the terminator written to
  // folder[3] below overwrites the name's first letter.
  lstrcpynA(name, cut + 1, MAX_PATH);
  *cut = 0;
  // A drive such as "C:" keeps its separator.
  if (std::strlen(folder) == 2) {
    folder[2] = separator;
    folder[3] = 0;
  }
  *nameOut = name;
  return folder;
}
