/*
 * Turns a print job into imposition parameters, imposes its pages and keeps the outcome as flat
 * slot arrays that are walked sheet by sheet and cell by cell. PrnLayoutBuild drives this: it
 * gathers the parameters, picks the layout kind, and has PrnSheetLayoutBuild count the sheets and
 * fill each side. The walk's position lives in the SheetLayout itself, so two walks cannot share
 * one layout, and after a build PrnSheetNext or PrnGoToPageSheet must choose a sheet before
 * PrnCellNext yields a slot. Sheet coordinates start at the middle of the paper with y up. The
 * remaining functions measure, centre and fit content from the same job and layout.
 */
#include "print/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/memory.h"
#include "print/block_copy.h"
#include "print/print_job.h"
#include "print/page_list.h"
#include "print/print_settings.h"

namespace {

// Marks other than crop marks that lie outside the image: registration, colour bars, density
// patches, and file labels unless they are kept inside.
bool OtherMarksOutside(uint32_t m) {
  return (m & (MARK_REGISTRATION | MARK_COLOR_BARS | MARK_DENSITY_PATCHES)) ||
         ((m & MARK_FILE_INFO) && !(m & MARK_LABELS_INSIDE));
}

// The pointers are cleared as well as freed, because build, copy and free all come through here
// and may meet the same layout again.
void FreeArrays(SheetLayout* L) {
  MemFree(L->frontRects);
  MemFree(L->backRects);
  MemFree(L->frontSlots);
  MemFree(L->backSlots);
  L->frontRects = L->backRects = nullptr;
  L->frontSlots = L->backSlots = nullptr;
}

// One side of the layout from the imposition: rectangles of the block mark slots, the cells
// and the sheet slot, and the page codes of every sheet.
bool BuildSide(SheetLayout* L, const ImposeParams& P, const ImposeResult& res,
               const PrnRect& block, int32_t availableHeight, bool back) {
  // A sheet's slots run: the cells of block 0, of block 1 and so on, then one mark slot per block,
  // then the sheet slot. Two blocks of 4 cells give 11 slots: cells 0 to 7, block marks 8 and 9,
  // sheet 10.
  const int32_t sps = L->slotsPerSheet, first = L->firstMarkSlot;
  const int32_t blocks = sps - 1 - first, cells = res.cells;
  PrnRect* rects = static_cast<PrnRect*>(MemCalloc(size_t(sps), sizeof(PrnRect)));
  ImposeSlot* slots = PrnImposeSlotsAlloc(L->totalSlots);
  // The layout takes ownership after both allocations succeed, so a failure here releases them
  // locally and leaves no half-built side in the layout.
  if (!rects || !slots) {
    MemFree(rects);
    MemFree(slots);
    return false;
  }
  (back ? L->backRects : L->frontRects) = rects;
  (back ? L->backSlots : L->frontSlots) = slots;
  // The backs are placed with the front's margins.
  PrnImposeTileRects(rects + first, &P.sheet, &P, availableHeight, P.repeatsAcross,
                     P.repeatsDown, &block, P.repeatGapX, P.repeatGapY, P.noScaling, 0);
  const PrnRect* cellRects = back ? res.backCells : res.frontCells;
  for (int32_t b = 0; b < blocks; ++b)
    for (int32_t k = 0; k < cells; ++k) {
      // Imposed cells are measured from the block's bottom left corner, so they shift by the left
      // and bottom of the block's place on the sheet. A cell {0, 100, 50, 0} in a block at left
      // 200, bottom -300 becomes {200, -200, 250, -300}.
      PrnRect r = cellRects[k];
      const int32_t dx = rects[first + b].left, dy = rects[first + b].bottom;
      rects[b * cells + k] = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
  // The sheet slot spans from the first cell's top left corner to the bottom right corner of the
  // last block, whose rectangle sits in slot sps - 2. The tile rectangles must therefore be filled
  // in before this.
  rects[sps - 1] = {rects[0].left, rects[0].top, rects[sps - 2].right, rects[sps - 2].bottom};
  L->contentRect = rects[sps - 1];
  const ImposeSlot* source = back ? res.backSlots : res.frontSlots;
  const bool same = L->layoutFlags & SHEET_SAME_PAGES;
  for (int32_t s = 0; s < L->sheetCount; ++s) {
    ImposeSlot* sheet = slots + s * sps;
    for (int32_t b = 0; b < blocks; ++b) sheet[first + b] = {IMPOSE_BLOCK_MARKS, 0};
    sheet[sps - 1] = {IMPOSE_SHEET_MARKS, 0};
    for (int32_t j = 0; j < first; ++j) {
      // With the same pages in each block, the blocks of a sheet all read one run of cells. With 2
      // cells per block and 8 per sheet, slot 5 of sheet 1 reads entry 1 * 2 + 5 % 2 = 3;
      // otherwise it reads 1 * 8 + 5 = 13.
      const int32_t from = same ? s * cells + j % cells : s * first + j;
      // The last sheet may have more cells than there are imposed slots left; the surplus is
      // marked empty rather than read past the end.
      sheet[j] = from < res.slots ? source[from] : ImposeSlot{IMPOSE_EMPTY, 0};
    }
  }
  return true;
}

// The last slot of a sheet is excluded: it belongs to the sheet, not to a block.
bool IsMarkSlot(const SheetLayout* L, int32_t index) {
  return index >= L->firstMarkSlot && index < L->slotsPerSheet - 1;
}

}  // namespace

// Zeroed memory matters here: the first build frees the arrays before it sets them, so their
// pointers must start as null.
SheetLayout* PrnSheetLayoutAlloc() {
  return static_cast<SheetLayout*>(MemCalloc(1, sizeof(SheetLayout)));
}

void PrnSheetLayoutFree(SheetLayout* layout) {
  if (!layout) return;
  FreeArrays(layout);
  MemFree(layout);
}

// The target must be an initialised layout other than the source, since its arrays are freed
// before the source is read.
int PrnSheetLayoutCopy(SheetLayout* target, const SheetLayout* source) {
  FreeArrays(target);
  *target = *source;
  // The struct assignment has just made these point at the source's arrays. They are cleared so
  // that the cleanup after a failed duplication cannot free memory the source still owns.
  target->frontRects = target->backRects = nullptr;
  target->frontSlots = target->backSlots = nullptr;
  if (PrnDupAllocated(&target->frontRects, source->frontRects) &&
      PrnDupAllocated(&target->backRects, source->backRects) &&
      PrnDupAllocated(&target->frontSlots, source->frontSlots) &&
      PrnDupAllocated(&target->backSlots, source->backSlots))
    return 1;
  FreeArrays(target);
  return 0;
}

// Fills the parameters for a single page per block with no repeats, which PrnImposeKindFromLayout
// then refines. It also changes the job: centring rewrites the margins, and they are raised to at
// least half the printable offset.
int PrnImposeParamsFromJob(ImposeParams* P, PrintJob* job) {
  std::memset(P, 0, sizeof *P);
  P->firstPageLeft = job->request ? job->request->firstPageLeft : 1;
  P->optionLayout = (job->deviceFlags & DEV_LAYOUT_OPTION) ? 1 : 0;
  P->optionCentre = (job->deviceFlags & DEV_CENTRE) ? 1 : 0;
  // Centring must come before the margins are copied, because it computes them anew.
  if (P->optionCentre) PrnCentreContent(job);
  P->marginLeft = job->marginLeft;
  P->marginTop = job->marginTop;
  P->marginRight = job->marginRight;
  P->marginBottom = job->marginBottom;
  // The parameters already hold the margins as they stood; from here on just the job's own values
  // are raised.
  job->marginLeft = std::max(job->marginLeft, job->printableOffsetX / 2);
  job->marginRight = std::max(job->marginRight, job->printableOffsetX / 2);
  job->marginTop = std::max(job->marginTop, job->printableOffsetY / 2);
  job->marginBottom = std::max(job->marginBottom, job->printableOffsetY / 2);
  // The sheet is centred on the origin. The halves are whole numbers, so a paper width of 1001
  // gives -500 to 500.
  P->sheet = {-job->paperWidth / 2, job->paperHeight / 2, job->paperWidth / 2,
              -job->paperHeight / 2};
  P->page = job->imageRect;
  P->repeatGapX = job->gapX;
  P->repeatGapY = job->gapY;
  P->repeatsAcross = P->repeatsDown = 1;
  P->count = job->pageListCount;
  P->samePages = (job->outputFlags & OUT_SAME_PAGES) ? 1 : 0;
  P->printerDuplex = (job->deviceFlags & DEV_DUPLEX) ? 1 : 0;
  const bool ownCopies = job->outputFlags & OUT_OWN_COPIES;
  // Copies are repeated in the sheet walk unless the device makes them itself. For 3 copies on a
  // device with DEV_COPIES the layout holds 1; with OUT_OWN_COPIES it holds 3, collated; with
  // neither flag it holds 3, uncollated.
  if (job->copies < 2 || ((job->deviceFlags & DEV_COPIES) && !ownCopies)) {
    P->copies = 1;
    P->collate = 0;
  } else {
    P->copies = job->copies;
    P->collate = ownCopies ? 1 : 0;
  }
  P->tiling = (job->outputFlags & OUT_TILING) ? 1 : 0;
  P->noScaling = (job->deviceFlags & DEV_NO_SHRINK) ? 1 : 0;
  P->kind = IMPOSE_SINGLE;
  P->across = P->down = 1;
  return 1;
}

int PrnImposeKindFromLayout(ImposeParams* P, int32_t layoutKind, int32_t rows, int32_t columns) {
  P->repeatsAcross = std::max(columns, 1);
  P->repeatsDown = std::max(rows, 1);
  struct Row { int32_t layout, kind, across, down, singleSided; };
  // Each row gives the job's layout number, the kind, the cells across and down in a block, and
  // whether it is single sided. Layouts 2 and 3 differ in that last value alone. The 1 by 1 of
  // 4096 is a placeholder that PrnLayoutBuild replaces from the job's grid record.
  static const Row kRows[] = {
      {1, IMPOSE_SINGLE, 1, 1, 1},   {2, IMPOSE_TWO_UP, 2, 1, 1},   {3, IMPOSE_TWO_UP, 2, 1, 0},
      {4, IMPOSE_TOP_FOLD, 1, 2, 1}, {5, IMPOSE_FOUR_UP, 2, 2, 1},  {6, IMPOSE_FOUR_UP_B, 2, 2, 1},
      {7, IMPOSE_THREE_UP, 3, 1, 1}, {9, IMPOSE_KEPT, 1, 1, 1},     {4096, IMPOSE_GRID, 1, 1, 1},
  };
  // Tiling overrides the layout kind, and the whole sheet stands in for the page. The repeats set
  // above stay in force.
  if (P->tiling) {
    P->kind = IMPOSE_SINGLE;
    P->across = P->down = 1;
    P->page = P->sheet;
    return IMPOSE_SINGLE;
  }
  for (const Row& r : kRows)
    if (r.layout == layoutKind) {
      P->kind = r.kind;
      P->across = r.across;
      P->down = r.down;
      P->singleSided = r.singleSided;
      P->gutterX = P->gutterY = 0;
      return r.kind;
    }
  P->kind = 0;
  return 0;
}

int PrnSheetLayoutBuild(SheetLayout* L, ImposeParams* P) {
  // A kept layout is not imposed again: its arrays and counts stay, and just the walk goes back to
  // before the first sheet.
  if (P->kind == IMPOSE_KEPT) {
    L->currentSheet = -1;
    L->copyIndex = 0;
    return 1;
  }
  L->pageCount = P->count;
  L->sheetRect = P->sheet;
  L->layoutFlags = (P->samePages ? SHEET_SAME_PAGES : 0) |
                   (P->printerDuplex ? SHEET_PRINTER_DUPLEX : 0) | (P->collate ? SHEET_COLLATE : 0);
  L->copies = P->copies;
  // Without scaling, the right and bottom margins no longer limit the block. This changes the
  // caller's parameters too.
  if (P->noScaling) P->marginRight = P->marginBottom = 0;

  // The block, shrunk to fit the sheet unless scaling is off.
  const int32_t availableWidth = P->sheet.right - P->sheet.left - P->marginLeft - P->marginRight;
  const int32_t availableHeight = P->sheet.top - P->sheet.bottom - P->marginTop - P->marginBottom;
  ImposeSize size = PrnImposeBlockSize(P);
  if (!P->noScaling && size.width > 0 && size.height > 0) {
    // The gaps keep their size and the blocks alone shrink. With 1000 available, 2 repeats, a gap
    // of 100 and a block 600 wide, the factor is 900 / 1200 = 0.75, so two blocks of 450 and the
    // gap fill the 1000.
    const float sx = float(availableWidth - (P->repeatsAcross - 1) * P->repeatGapX) /
                     float(size.width * P->repeatsAcross);
    const float sy = float(availableHeight - (P->repeatsDown - 1) * P->repeatGapY) /
                     float(size.height * P->repeatsDown);
    // One factor for both directions keeps the block's proportions. It is applied below 1 only, so
    // a block is never enlarged.
    const float s = std::min(sx, sy);
    if (s < 1) {
      size.width = int32_t(size.width * s);
      size.height = int32_t(size.height * s);
    }
  }
  ImposeResult* res = PrnImposeAlloc();
  const PrnRect block = {0, size.height, size.width, 0};
  if (!res || !PrnImpose(res, &block, P)) {
    PrnImposeFree(res);
    return 0;
  }
  L->cellWidth = res->cellWidth;
  L->cellHeight = res->cellHeight;
  const int32_t blocks = P->repeatsAcross * P->repeatsDown;
  L->slotsPerSheet = blocks * (res->cells + 1) + 1;
  L->firstMarkSlot = blocks * res->cells;
  // When blocks repeat the same pages, a sheet uses up one block's worth. Ten pages on 2 blocks of
  // 4 cells need (10 + 7) / 8 = 2 sides, or (10 + 3) / 4 = 3 with the same pages in each block.
  const int32_t perSheet = (L->layoutFlags & SHEET_SAME_PAGES) ? res->cells : L->firstMarkSlot;
  L->sheetCount = perSheet > 0 ? (P->count + perSheet - 1) / perSheet : 0;
  // Up to here sheetCount counted sides; two sides share a sheet, rounded up, so 3 sides take 2
  // sheets.
  if (res->twoSided) L->sheetCount = (L->sheetCount + 1) / 2;
  L->twoSided = res->twoSided;
  L->totalSlots = L->slotsPerSheet * L->sheetCount;
  // The old arrays go only now, once the imposition has succeeded and the new counts are known.
  FreeArrays(L);
  const bool built = BuildSide(L, *P, *res, block, availableHeight, false) &&
                     (!res->twoSided || BuildSide(L, *P, *res, block, availableHeight, true));
  PrnImposeFree(res);
  if (!built) {
    FreeArrays(L);
    return 0;
  }
  // Building the back, which comes second, has overwritten this field.
  if (L->twoSided) {
    // The content rectangle is the front's.
    L->contentRect = L->frontRects[L->slotsPerSheet - 1];
  }
  L->currentSheet = -1;
  L->copyIndex = 0;
  // For printer duplex the walk starts as if a back had just been printed, so the first
  // PrnSheetNext flips to the front and moves from sheet -1 to 0.
  L->side = (L->layoutFlags & SHEET_PRINTER_DUPLEX) ? 1 : 0;
  return 1;
}

int PrnLayoutBuild(PrintJob* job) {
  ImposeParams P;
  PrnImposeParamsFromJob(&P, job);
  PrnImposeKindFromLayout(&P, job->layoutKind, job->rows, job->columns);
  // The grid's values must be set after PrnImposeKindFromLayout, which writes its own cells,
  // gutters and sidedness.
  if (job->layoutKind == 4096) {
    const LayoutGrid& g = job->gridRecord;
    P.across = g.columns;
    P.down = g.rows;
    P.gutterX = g.gapX;
    P.gutterY = g.gapY;
    P.singleSided = !g.twoSided;
    P.frontOrder = g.frontCells;
    P.backOrder = g.backCells;
  }
  // An existing layout is reused, so pointers to it stay valid across a rebuild, though pointers
  // to its arrays do not.
  SheetLayout* L = job->sheetLayout ? job->sheetLayout : PrnSheetLayoutAlloc();
  if (!L) return 0;
  job->sheetLayout = L;
  if (!PrnSheetLayoutBuild(L, &P)) return 0;
  // A sheet rectangle already set on the job outlives the rebuild by replacing the one just
  // computed.
  if (!RectIsZero(&job->sheetRect)) PrnSetSheetRect(job, &job->sheetRect);
  return 1;
}

void PrnLayoutRebuild(PrintJob* job) {
  if (job->layoutKind == 9 && job->sheetLayout) return;
  if (!PrnLayoutBuild(job)) return;
  SheetLayout* L = job->sheetLayout;
  if (!job->sheetCursor)
    job->sheetCursor = static_cast<SheetCursor*>(MemCalloc(1, sizeof(SheetCursor)));
  if (job->sheetCursor) PrnSheetNext(L, job->sheetCursor);
}

// Advances by one printed side and returns 0 once past the last. For two sheets with two sides,
// printer duplex gives front 0, back 0, front 1, back 1; otherwise the order is front 0, front 1,
// back 0, back 1. For two single-sided sheets in 2 copies, the order is 0, 0, 1, 1 uncollated and
// 0, 1, 0, 1 collated.
int PrnSheetNext(SheetLayout* L, SheetCursor* C) {
  const int32_t n = L->copies;
  const bool collate = L->layoutFlags & SHEET_COLLATE;
  const bool duplex = L->layoutFlags & SHEET_PRINTER_DUPLEX;
  // The sheet or side moves on when there is nothing to repeat, when copies are collated, when the
  // last uncollated copy is done, or at the very start. In the remaining case the same side is
  // shown again as the next copy.
  if (n < 2 || collate || L->copyIndex >= n - 1 || L->currentSheet == -1) {
    if (duplex && L->twoSided) {
      if (L->side == 1) {
        L->side = 0;
        L->currentSheet += 1;
      } else {
        L->side = 1;
      }
    } else {
      L->currentSheet += 1;
      // All fronts first, then all backs.
      if (L->twoSided && L->side == 0 && L->currentSheet >= L->sheetCount) {
        L->currentSheet = 0;
        L->side = 1;
      }
    }
    if (n > 1 && !collate) L->copyIndex = 0;
  } else {
    L->copyIndex += 1;
  }
  // A collated set has run out while copies remain, so the walk goes back to the first sheet.
  // Without printer duplex the side is still the back here and must be reset; with it, the flip
  // above has already returned to the front.
  if (collate && L->copyIndex < n - 1 && L->currentSheet >= L->sheetCount) {
    L->currentSheet = 0;
    L->copyIndex += 1;
    if (L->twoSided && !duplex) L->side = 0;
  }
  // In a collated job just the final set can hold the last sheet. Uncollated copies of the last
  // side each report isLast.
  if (collate && L->copyIndex < n - 1)
    C->isLast = 0;
  else
    C->isLast = L->sheetCount == L->currentSheet + 1 && !(L->twoSided && L->side == 0);
  C->isFirst = L->currentSheet == 0 && (!L->twoSided || L->side == 0);
  C->sheet = L->currentSheet;
  C->sheetRect = L->sheetRect;
  L->cellIndex = 0;
  return L->currentSheet < L->sheetCount;
}

// Steps back one side, ignoring copies. The result has the opposite sense to PrnSheetNext: it is 1
// when the sheet reached is the first or lies before it.
int PrnSheetPrev(SheetLayout* L, SheetCursor* C) {
  const bool duplex = L->layoutFlags & SHEET_PRINTER_DUPLEX;
  if (duplex && L->twoSided) {
    if (L->side == 1) {
      L->side = 0;
    } else {
      L->side = 1;
      L->currentSheet -= 1;
    }
    C->isFirst = L->currentSheet == 0 && L->side == 0;
  } else {
    L->currentSheet -= 1;
    // Stepping back from sheet 0 without printer duplex lands on the last front, which is what
    // precedes the first back in that order.
    if (L->currentSheet < 0) {
      L->currentSheet = L->sheetCount - 1;
      L->side = 0;
    }
    C->isFirst = L->currentSheet == 0 && !(L->twoSided && L->side == 1);
  }
  C->isLast = L->sheetCount == 1 && !L->twoSided;
  L->copyIndex = 0;
  L->cellIndex = 0;
  C->sheet = L->currentSheet;
  C->sheetRect = L->sheetRect;
  return L->currentSheet < 1;
}

// Yields the current sheet's slots in order, marks included. At the end it returns 0 and rewinds,
// so another call starts the same sheet again.
int PrnCellNext(SheetLayout* L, CellCursor* C) {
  if (L->cellIndex >= L->slotsPerSheet) {
    L->cellIndex = 0;
    return 0;
  }
  const int32_t g = L->cellIndex + L->slotsPerSheet * L->currentSheet;
  if (L->currentSheet < 0 || g >= L->totalSlots) {
    L->cellIndex = 0;
    return 0;
  }
  const bool back = L->twoSided && L->side == 1;
  const ImposeSlot* slots = back ? L->backSlots : L->frontSlots;
  const PrnRect* rects = back ? L->backRects : L->frontRects;
  // The sign carries the side: front slot 4 stays 4 and back slot 4 becomes -5. The extra 1 keeps
  // back slot 0 distinct from front slot 0.
  C->slot = back ? -g - 1 : g;
  C->page = slots[g].page;
  C->rotation = slots[g].rotation;
  C->rect = rects[(!back && L->rectsPerSlot) ? g : L->cellIndex];
  // Upside-down cells are told apart by swapped edges, so a reader of the rectangle must not
  // assume that left is less than right.
  if (C->rotation == 180) {
    std::swap(C->rect.left, C->rect.right);
    std::swap(C->rect.top, C->rect.bottom);
  }
  // A block mark slot names the page of its own block's first cell.
  if (IsMarkSlot(L, L->cellIndex)) {
    const int32_t blocks = L->slotsPerSheet - 1 - L->firstMarkSlot;
    const int32_t cells = blocks > 0 ? L->firstMarkSlot / blocks : 0;
    const int32_t b = L->cellIndex - L->firstMarkSlot;
    // g - cellIndex is the sheet's first slot. With 2 blocks of 4 cells, mark slot 9 is block 1
    // and takes its page from the sheet's slot 4. For other slots markPage is not written.
    C->markPage = slots[g - L->cellIndex + b * cells].page;
  }
  L->cellIndex += 1;
  return 1;
}

int32_t PrnMarkSlotEdges(const SheetLayout* L, int32_t rows, int32_t columns) {
  // PrnCellNext has already moved past the slot it returned, so this asks about that one and must
  // be called before the next step.
  const int32_t index = L->cellIndex - 1;
  if (!IsMarkSlot(L, index) || rows < 1 || columns < 1) return 0;
  const int32_t k = index - L->firstMarkSlot;
  // Blocks are numbered row by row. With 2 rows and 3 columns, block 3 is row 1, column 0, giving
  // bottom and left: 512 + 1024 = 1536. A single row gets both top and bottom.
  const int32_t row = k / columns, column = k % columns;
  int32_t flags = 0;
  if (row == 0) flags |= MARK_EDGE_TOP;
  if (row == rows - 1) flags |= MARK_EDGE_BOTTOM;
  if (column == 0) flags |= MARK_EDGE_LEFT;
  if (column == columns - 1) flags |= MARK_EDGE_RIGHT;
  return flags;
}

int PrnGoToPageSheet(PrintJob* job, int32_t page) {
  SheetLayout* L = job->sheetLayout;
  if (!L || !L->frontSlots || L->slotsPerSheet <= 0) return 0;
  // The page number counts from 1 while slots hold indexes from 0. The first front slot with the
  // page decides the sheet; backs are not searched.
  for (int32_t i = 0; i < L->totalSlots; ++i)
    if (L->frontSlots[i].page + 1 == page) {
      L->currentSheet = i / L->slotsPerSheet;
      if (job->sheetCursor) job->sheetCursor->sheet = L->currentSheet;
      return 1;
    }
  return 0;
}

void PrnSetLayoutSheetRect(SheetLayout* L, const PrnRect* rect) {
  if (!L->frontRects) return;
  const int32_t last = L->slotsPerSheet - 1;
  L->contentRect = *rect;
  L->frontRects[last] = *rect;
  if (L->twoSided && L->backRects) L->backRects[last] = *rect;
  // Three slots mean one block with one cell, so the block's marks share the sheet's outline and
  // must follow it. The cell in slot 0 keeps its own rectangle.
  if (L->slotsPerSheet == 3) {
    L->frontRects[1] = *rect;
    if (L->twoSided && L->backRects) L->backRects[1] = *rect;
  }
}

void PrnSetSheetRect(PrintJob* job, const PrnRect* rect) {
  // Copied first, because the pointer may refer to the job or layout fields written below, as it
  // does when PrnLayoutBuild calls.
  const PrnRect r = *rect;
  if (job->sheetLayout) PrnSetLayoutSheetRect(job->sheetLayout, &r);
  job->sheetRect = r;
}

// Measures one block before repeats by rows and columns. In layout 2, an image 500 wide with a gap
// of 20 gives 2 * 500 + 20 = 1020.
ImposeSize PrnContentSize(const PrintJob* job) {
  int32_t w = job->imageRect.right - job->imageRect.left;
  int32_t h = job->imageRect.top - job->imageRect.bottom;
  switch (job->layoutKind) {
    case 2: case 3: w = 2 * w + job->gapX; break;
    case 4: h = 2 * h + job->gapY; break;
    case 5: case 6: w = 2 * w + job->gapX; h = 2 * h + job->gapY; break;
    case 7: w = 3 * w + job->gapX; break;
    case 4096:
      w = w * job->gridRecord.columns + job->gapX;
      h = h * job->gridRecord.rows + job->gapY;
      break;
    default: break;
  }
  return {w, h};
}

ImposeSize PrnContentFitted(const PrintJob* job, int32_t width, int32_t height) {
  // Content that does not fit shrinks; content that fits keeps its size.
  const float kFitLimit = 1.0f;
  ImposeSize size = PrnContentSize(job);
  const int32_t columns = std::max(job->columns, 1), rows = std::max(job->rows, 1);
  // An empty size is returned as it is, which also avoids dividing by zero. The gaps between
  // repeats are not counted here; PrnCentreContent takes them off the space it passes in.
  if (size.width > 0 && size.height > 0) {
    const float fx = float(width) / float(size.width * columns);
    const float fy = float(height) / float(size.height * rows);
    const float f = std::min(fx, fy);
    if (f < kFitLimit && !(job->deviceFlags & DEV_NO_SHRINK)) {
      size.width = int32_t(size.width * f);
      size.height = int32_t(size.height * f);
    }
  }
  return size;
}

// Splits the space left over equally between opposite margins. Paper 1000 wide with 2 columns of
// 300 and a gap of 100 leaves 300, so each side gets 150. Content too large for the paper gets 0
// rather than a negative margin.
void PrnCentreContent(PrintJob* job) {
  const int32_t columns = std::max(job->columns, 1), rows = std::max(job->rows, 1);
  const int32_t gapsX = job->gapX * (columns - 1), gapsY = job->gapY * (rows - 1);
  const ImposeSize size = PrnContentFitted(job, job->paperWidth - gapsX, job->paperHeight - gapsY);
  job->marginLeft = job->marginRight =
      std::max(0, (job->paperWidth - gapsX - size.width * columns) / 2);
  job->marginTop = job->marginBottom =
      std::max(0, (job->paperHeight - gapsY - size.height * rows) / 2);
}

int32_t PrnEvenGap(int32_t gap, int32_t count, int32_t size, int32_t total) {
  // Shares the free space among the gaps: 3 items of 300 in 1000 leave 100 for 2 gaps, 50 each. A
  // single item keeps the gap passed in, and items that overfill the total give 0.
  if (count > 1) gap = int32_t(std::lround(double(total - count * size) / (count - 1)));
  return std::max(gap, 0);
}

int PrnFitPrintableRect(const PrintJob* job, const PrnRect* pageRect, PrnRect* out,
                        int keepAspect) {
  // Taking the larger of the two opposite margins centres the area on the paper. Paper 1000 wide,
  // printable 900 at offset 30, has margins 30 and 70, so the area runs from 70 to 930.
  const int32_t mx = std::max(job->printableOffsetX,
                              job->paperWidth - job->printableWidth - job->printableOffsetX);
  const int32_t my = std::max(job->printableOffsetY,
                              job->paperHeight - job->printableHeight - job->printableOffsetY);
  PrnRect r = {mx, my, job->paperWidth - mx, job->paperHeight - my};
  // The page has y up and the result has y down, hence the opposite subtractions for the heights.
  // The 64-bit type keeps the products below from overflowing.
  const int64_t pw = pageRect->right - pageRect->left, ph = pageRect->top - pageRect->bottom;
  const int64_t w = r.right - r.left, h = r.bottom - r.top;
  if (keepAspect && pw > 0 && ph > 0 && w > 0 && h > 0) {
    // Compares the two aspect ratios by cross-multiplying, without rounding. For an area of 800 by
    // 400 and a square page, the height limits, and the fitted width is 400 around the same
    // centre.
    if (w * ph > h * pw) {
      const int32_t fitted = int32_t(h * pw / ph);
      const int32_t centre = (r.left + r.right) / 2;
      r.left = centre - fitted / 2;
      r.right = r.left + fitted;
    } else {
      const int32_t fitted = int32_t(w * ph / pw);
      const int32_t centre = (r.top + r.bottom) / 2;
      r.top = centre - fitted / 2;
      r.bottom = r.top + fitted;
    }
  }
  *out = r;
  return 1;
}

// The offset is taken off before scaling: 300 with offset 100 and scale 0.5 becomes 100. Fractions
// are cut towards zero.
void PrnTransformRect(PrnRect* rect, double scale, const int32_t offset[2]) {
  rect->left = int32_t((rect->left - offset[0]) * scale);
  rect->right = int32_t((rect->right - offset[0]) * scale);
  rect->top = int32_t((rect->top - offset[1]) * scale);
  rect->bottom = int32_t((rect->bottom - offset[1]) * scale);
}

void PrnSheetSize(const PrintJob* job, ImposeSize* out) {
  if (!(job->outputFlags & OUT_TILING)) {
    *out = {job->paperWidth, job->paperHeight};
    return;
  }
  const int32_t across = std::max(job->tilesAcross, 1);
  const int32_t down = std::max(job->tileCount / across, 1);
  // Neighbouring tiles are a paper width less the overlap apart, or one printable width when there
  // is no overlap. Three tiles across on paper 1000 with overlap 100 measure 900 * 2 + 1000 =
  // 2800.
  const int32_t stepX = job->tileOverlap ? job->paperWidth - job->tileOverlap : job->printableWidth;
  const int32_t stepY = job->tileOverlap ? job->paperHeight - job->tileOverlap : job->printableHeight;
  *out = {stepX * (across - 1) + job->paperWidth, stepY * (down - 1) + job->paperHeight};
}

int32_t PrnTileImageInset(const PrintJob* job) {
  const uint32_t m = job->markFlags;
  const bool marksOutside = (m & MARK_CROP) || OtherMarksOutside(m);
  return PRN_TILE_INSET + (marksOutside ? PRN_TILE_MARK_MARGIN : 0);
}

PrnRect PrnPosterImageRect(const PrintJob* job, int64_t width, int64_t height) {
  ImposeSize poster;
  PrnSheetSize(job, &poster);
  const int32_t inset = PrnTileImageInset(job);
  const int32_t left = job->printableOffsetX + inset - poster.width / 2;
  const int32_t top = poster.height / 2 - job->printableOffsetY - inset;
  // The far edges are summed in 64 bits and clamped, so a huge image cannot wrap round. Width and
  // height may arrive negative, depending on the caller's y direction, so their magnitudes are
  // used.
  const auto held = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {left, top, held(left + std::abs(width)), held(top - std::abs(height))};
}

int PrnLayoutCellSize(const PrintJob* job, ImposeSize* out) {
  if (job->sheetLayout) *out = {job->sheetLayout->cellWidth, job->sheetLayout->cellHeight};
  return 1;
}

void PrnSheetBounds(const PrintJob* job, PrnRect* out) {
  *out = {};
  const SheetLayout* L = job->sheetLayout;
  // Before the first sheet, after the last or without a layout, the result stays the zero
  // rectangle, which PrnSheetFitScale takes as nothing to fit.
  if (!L || !L->frontRects || L->currentSheet < 0 || L->currentSheet >= L->sheetCount) return;
  const bool back = L->twoSided && L->side == 1;
  const ImposeSlot* slots = (back ? L->backSlots : L->frontSlots) + L->currentSheet * L->slotsPerSheet;
  const PrnRect* rects = back ? L->backRects : L->frontRects;
  const uint32_t m = job->markFlags;
  // Labels kept inside the printable area need no room around the block.
  const bool otherMarks = OtherMarksOutside(m);
  const bool labelsInside = (m & MARK_FILE_INFO) && (m & MARK_LABELS_INSIDE);
  const int32_t half = PRN_UNITS_PER_INCH / 2;
  // The first rectangle replaces the zero one instead of joining it; a union would pull the origin
  // into the bounds.
  bool any = false;
  auto add = [&](PrnRect r, int32_t grow) {
    r = {r.left - grow, r.top + grow, r.right + grow, r.bottom - grow};
    if (any)
      PrnRectUnion(out, r);
    else
      *out = r;
    any = true;
  };
  for (int32_t s = 0; s < L->slotsPerSheet; ++s) {
    const PrnRect& r = rects[s];
    if (IsMarkSlot(L, s)) {
      if (otherMarks)
        add(r, half);
      else if (labelsInside)
        add(r, 0);
    } else if (slots[s].page == IMPOSE_SHEET_MARKS) {
      // The sheet slot counts only when crop marks are drawn around it. Empty slots have negative
      // page codes and add nothing.
      if (m & MARK_CROP) add(r, half);
    } else if (slots[s].page >= 0) {
      add(r, 0);
    }
  }
}

void PrnSheetFitScale(const PrintJob* job, double* scaleOut, int32_t offsetOut[2]) {
  PrnRect bounds;
  PrnSheetBounds(job, &bounds);
  const double a = std::abs(bounds.right - bounds.left), b = std::abs(bounds.top - bounds.bottom);
  // With empty bounds neither output is written, so the caller must have set a scale and offset
  // beforehand.
  if (a == 0 || b == 0) return;
  *scaleOut = std::min(job->printableWidth / a, job->printableHeight / b);
  const PrnRect& p = job->printableRect;
  // The offset is the distance between the two centres, in sheet units before scaling.
  offsetOut[0] = (bounds.left + bounds.right) / 2 - (p.left + p.right) / 2;
  offsetOut[1] = (bounds.top + bounds.bottom) / 2 - (p.top + p.bottom) / 2;
}

void PrnCropRect(PrintJob* job, PrnRect* out) {
  const bool ownRects = job->request && (job->request->callerOptions & CALLER_OWN_RECTS) &&
                        job->layoutKind != 9;
  const bool tiles = (job->outputFlags & OUT_TILING) && job->tileCount > 1;
  const PrintPageRec* page = PrnCurrentPageRec(job);
  // Placement rectangles are used only while no sheet rectangle has been set on the job; otherwise
  // the layout's content rectangle, which follows that setting, is returned.
  if ((ownRects || PrnGetIntSetting(PRN_SET_PLACE_BY_RECT, 0) || tiles) &&
      RectIsZero(&job->sheetRect) && page && page->placementCount > 0) {
    const PrnRect& r = page->placements[0].rect;
    if (tiles) {
      // The tiles print the image at their own corner, not at the placement's.
      const PrnRect& size = RectIsZero(&r) ? page->rect : r;
      *out = PrnPosterImageRect(job, int64_t(size.right) - size.left, int64_t(size.bottom) - size.top);
      return;
    }
    // Converts from the poster's top left corner with y down to its centre with y up. On a poster
    // of 1000 by 800, a corner at 100, 50 becomes -400, 350.
    ImposeSize poster;
    PrnSheetSize(job, &poster);
    *out = {r.left - poster.width / 2, poster.height / 2 - r.top, r.right - poster.width / 2,
            poster.height / 2 - r.bottom};
    return;
  }
  *out = job->sheetLayout ? job->sheetLayout->contentRect : PrnRect{};
}
