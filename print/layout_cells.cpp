/*
 * Edits the cells of an existing sheet layout and rebuilds its arrays when the number of cells or
 * the way pages fill them changes. A rebuilt sheet side has 2n + 1 slots: n page cells, n block
 * marks that share the cells' rectangles, and one sheet mark that covers the page cells. Changing
 * one rectangle updates its mark and then the content rectangle. A rebuild makes and fills new
 * arrays first, and then swaps them in and recomputes the content.
 */
#include "print/layout_cells.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "print/sheet_layout.h"

namespace {

inline constexpr int32_t kNewCellStep = 127000;  // half an inch right and down

// The complement undoes the back's numbering: -1 is slot 0. When rectangles are kept for one
// sheet, the slot is reduced to it: with 9 slots per sheet, slot 13 and back slot -14 both give 4.
int32_t SideSlot(const SheetLayout* L, int32_t slot) {
  const int32_t s = slot < 0 ? ~slot : slot;
  return L->rectsPerSlot || L->slotsPerSheet <= 0 ? s : s % L->slotsPerSheet;
}

// The new side's rectangles: the old cells while there are, then each a step from the one
// before; every mark slot its cell's; the sheet slot the old one's.
void CopyCellRects(PrnRect* out, const PrnRect* old, int32_t oldCells, int32_t oldSlots,
                   const ImposeSlot* oldCodes, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (old && i < oldCells) {
      out[i] = old[i];
    } else if (i > 0) {
      const PrnRect& p = out[i - 1];
      // Keeps the size of the cell before and shifts it. Going from 2 cells to 4, cell 2 lies one
      // step from cell 1, and cell 3 two steps.
      out[i] = {p.left + kNewCellStep, p.top - kNewCellStep, p.right + kNewCellStep,
                p.bottom - kNewCellStep};
    }
    out[n + i] = out[i];
  }
  if (!old) return;
  for (int32_t s = 0; s < oldSlots; ++s)
    if (oldCodes && oldCodes[s].page == IMPOSE_SHEET_MARKS) out[2 * n] = old[s];
}

// The counter runs on across sides and sheets. With 5 pages and 2 cells on two sides, the sides
// get (0, 1), (2, 3), (4, empty) and (empty, empty).
void FillSide(ImposeSlot* side, int32_t n, int32_t pageCount, bool same, int32_t* counter) {
  for (int32_t i = 0; i < n; ++i) {
    side[i] = {*counter < pageCount ? *counter : IMPOSE_EMPTY, 0};
    if (!same) ++*counter;
  }
  for (int32_t i = 0; i < n; ++i) side[n + i] = {IMPOSE_BLOCK_MARKS, 0};
  side[2 * n] = {IMPOSE_SHEET_MARKS, 0};
  // With one page in every cell, the side as a whole uses up one page.
  if (same) ++*counter;
}

}  // namespace

PrnRect* LayoutSlotRect(SheetLayout* L, int32_t slot, PrnRect** markOut, int* frontOut) {
  const bool front = slot >= 0;
  PrnRect* rects = front ? L->frontRects : L->backRects;
  if (frontOut) *frontOut = front;
  if (!rects) return nullptr;
  const int32_t s = SideSlot(L, slot);
  // The offset reaches the mark when the slot is a page cell, that is, below firstMarkSlot.
  if (markOut) *markOut = &rects[s + L->firstMarkSlot];
  return &rects[s];
}

void LayoutCellGetRect(const SheetLayout* L, int32_t slot, PrnRect* out) {
  // The cast lets the lookup be shared; nothing is written through it. `out` keeps its old value
  // when the side does not exist.
  if (PrnRect* r = LayoutSlotRect(const_cast<SheetLayout*>(L), slot, nullptr, nullptr)) *out = *r;
}

void LayoutCellSetRect(SheetLayout* L, int32_t slot, const PrnRect* rect) {
  PrnRect* mark = nullptr;
  int front = 1;
  PrnRect* r = LayoutSlotRect(L, slot, &mark, &front);
  if (!r) return;
  *r = *rect;
  *mark = *rect;
  LayoutContentRect(L, front);
}

// Joins the first sheet's page cells on one side; empty and mark slots have codes below 0 and do
// not count. With no page the result is a zero rectangle.
void LayoutContentRect(SheetLayout* L, int front) {
  PrnRect* rects = front ? L->frontRects : L->backRects;
  const ImposeSlot* codes = front ? L->frontSlots : L->backSlots;
  if (!rects || !codes) return;
  PrnRect content = {};
  bool any = false;
  for (int32_t s = 0; s < L->slotsPerSheet; ++s) {
    if (codes[s].page < 0) continue;
    if (!any)
      content = rects[s];
    else
      PrnRectUnion(&content, rects[s]);
    any = true;
  }
  // A second loop, since the union must be complete before it goes into the sheet mark.
  for (int32_t s = 0; s < L->slotsPerSheet; ++s)
    if (codes[s].page == IMPOSE_SHEET_MARKS) rects[s] = content;
  L->contentRect = content;
}

// Cells come first in a sheet's slots, so the first mark's index is also their number.
int32_t LayoutCellsPerSheet(const SheetLayout* L) { return L->firstMarkSlot; }

void LayoutSetCellsPerSheet(SheetLayout* L, int32_t cells) {
  if (cells != L->firstMarkSlot)
    LayoutRebuildCells(L, cells, L->layoutFlags & SHEET_SAME_PAGES, L->twoSided);
}

void LayoutSetSamePages(SheetLayout* L, int samePages) {
  // Both sides are reduced to yes or no, because the masked flag need not equal 1.
  if ((samePages != 0) != ((L->layoutFlags & SHEET_SAME_PAGES) != 0))
    LayoutRebuildCells(L, L->firstMarkSlot, samePages, L->twoSided);
}

int LayoutRebuildCells(SheetLayout* L, int32_t n, int samePages, int twoSided) {
  // Cells that no page could fill are dropped: 4 cells for 3 pages become 3.
  if (!samePages) n = std::min(n, L->pageCount);
  if (n < 1) return 0;
  int32_t sheets = samePages ? L->pageCount : (L->pageCount + n - 1) / n;
  if (twoSided) sheets = (sheets + 1) / 2;
  const int32_t d = 2 * n + 1;
  auto* frontRects = static_cast<PrnRect*>(MemCalloc(size_t(d), sizeof(PrnRect)));
  // Room for one sheet even when there are none, because LayoutContentRect reads the first sheet's
  // codes.
  auto* frontSlots = static_cast<ImposeSlot*>(MemCalloc(size_t(d) * std::max(sheets, 1), sizeof(ImposeSlot)));
  PrnRect* backRects = nullptr;
  ImposeSlot* backSlots = nullptr;
  if (twoSided) {
    backRects = static_cast<PrnRect*>(MemCalloc(size_t(d), sizeof(PrnRect)));
    backSlots = static_cast<ImposeSlot*>(MemCalloc(size_t(d) * std::max(sheets, 1), sizeof(ImposeSlot)));
  }
  if (!frontRects || !frontSlots || (twoSided && (!backRects || !backSlots))) {
    MemFree(frontRects);
    MemFree(frontSlots);
    MemFree(backRects);
    MemFree(backSlots);
    return 0;
  }
  const int32_t oldCells = L->firstMarkSlot;
  // Reads the old arrays, so this must come before they are freed. A new back without an old one
  // starts from the front's rectangles.
  CopyCellRects(frontRects, L->frontRects, oldCells, L->slotsPerSheet, L->frontSlots, n);
  if (twoSided)
    CopyCellRects(backRects, L->backRects ? L->backRects : L->frontRects, oldCells,
                  L->slotsPerSheet, L->backSlots ? L->backSlots : L->frontSlots, n);
  int32_t counter = 0;
  for (int32_t s = 0; s < sheets; ++s) {
    FillSide(frontSlots + s * d, n, L->pageCount, samePages, &counter);
    if (twoSided) FillSide(backSlots + s * d, n, L->pageCount, samePages, &counter);
  }
  MemFree(L->frontRects);
  MemFree(L->frontSlots);
  MemFree(L->backRects);
  MemFree(L->backSlots);
  L->frontRects = frontRects;
  L->frontSlots = frontSlots;
  L->backRects = backRects;
  L->backSlots = backSlots;
  L->twoSided = twoSided ? 1 : 0;
  L->firstMarkSlot = n;
  L->sheetCount = sheets;
  L->layoutFlags = (L->layoutFlags & ~SHEET_SAME_PAGES) | (samePages ? SHEET_SAME_PAGES : 0);
  L->slotsPerSheet = d;
  L->totalSlots = d * sheets;
  // Fewer sheets may remain: index 4 becomes 1 when 2 sheets are left.
  L->currentSheet = std::min(L->currentSheet, sheets - 1);
  LayoutContentRect(L, 1);
  // Each call overwrites contentRect, so on a two-sided layout the back's remains.
  if (twoSided) LayoutContentRect(L, 0);
  return 1;
}
