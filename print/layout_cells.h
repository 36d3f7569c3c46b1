// Editing a sheet layout's cells directly: the rectangle of one cell (its block mark slot moves
// with it), the number of cells a sheet holds, and one page per cell or one page in every cell.
// The slot arrays, the sheet count and the content rectangle stay consistent.
#pragma once
#include <cstdint>

#include "print/print_rect.h"

struct SheetLayout;

// A slot of 0 or more is on the front; -(s + 1) is slot s of the back.
void LayoutCellGetRect(const SheetLayout* layout, int32_t slot, PrnRect* out);
void LayoutCellSetRect(SheetLayout* layout, int32_t slot, const PrnRect* rect);
// The slot's rectangle; `markOut` the address of its block mark slot's rectangle, `frontOut`
// whether it is on the front (either may be null). Null for a side the layout does not have.
PrnRect* LayoutSlotRect(SheetLayout* layout, int32_t slot, PrnRect** markOut, int* frontOut);
void LayoutContentRect(SheetLayout* layout, int front);
int32_t LayoutCellsPerSheet(const SheetLayout* layout);
void LayoutSetCellsPerSheet(SheetLayout* layout, int32_t cells);
void LayoutSetSamePages(SheetLayout* layout, int samePages);
// 1 when rebuilt; 0, with the layout unchanged, when memory runs out.
int LayoutRebuildCells(SheetLayout* layout, int32_t cells, int samePages, int twoSided);
