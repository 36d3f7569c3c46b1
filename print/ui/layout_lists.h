// The lists of the layout page: the layouts (the built-in kinds, then the stored custom grids)
// with the module-wide table of their names and ids, and the stored papers.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "print/layout_grid.h"

struct PrintJob;

inline constexpr int PRN_LAYOUT_NAME_BYTES = 30;

struct LayoutEntry {
  char name[PRN_LAYOUT_NAME_BYTES];
  int32_t id;  // the layout kind, or 4096 + the custom layout's place in the store
};

// Fills the combo with the layouts and makes the table again; the number of entries.
int LayoutListFill(PrintJob* job, HWND combo);
// The table's entry `index`; null past its end.
const LayoutEntry* LayoutListEntry(int index);
// Adds every stored paper's name to combo `comboId` of the dialog.
int PaperListFill(PrintJob* job, HWND dialog, int comboId);
