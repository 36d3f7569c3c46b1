// Jobs for the marks' tests: a 2 x 1 inch cell on US letter paper, with the cursors and the
// output state's default plate list that the marks read.
#pragma once
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

inline constexpr PrnRect kMarksCell = {-254000, 127000, 254000, -127000};

// Gives a job (with its output state) the cursors, the cell, the paper and the plates.
inline void PrepareMarksJob(PrintJob* job) {
  job->sheetCursor = static_cast<SheetCursor*>(MemCalloc(1, sizeof(SheetCursor)));
  job->cellCursor = static_cast<CellCursor*>(MemCalloc(1, sizeof(CellCursor)));
  job->cellCursor->rect = kMarksCell;
  job->columns = job->rows = 1;
  job->paperWidth = job->printableWidth = PRN_LETTER_WIDTH;
  job->paperHeight = job->printableHeight = PRN_LETTER_HEIGHT;
  job->outputState->plateList = PrnPlateListCreate();
}

// Marks the first `count` plates, and only them, for printing.
inline void PrintFirstPlates(PrintJob* job, uint32_t count) {
  auto* d = static_cast<PlateListData*>(MemBlockLock(job->outputState->plateList));
  for (uint32_t k = 0; k < d->count; ++k)
    d->entries[k].flags = k < count ? (d->entries[k].flags | PLATE_PRINT) : (d->entries[k].flags & ~PLATE_PRINT);
  MemBlockUnlock(job->outputState->plateList);
}
