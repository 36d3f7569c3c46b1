// Drawing one printed page (one plate of a sheet): the printer's mapping, its bands, and in
// each band the sheet's page cells, each drawn by the request's page callback into the job's
// device chain under its placement mappings and clip, and the printer marks of its mark slots.
// Also the printer target's data.
#pragma once
#include <cstdint>

#include "print/print_rect.h"

struct PrintJob;

// 0 when the job is cancelled or a band step fails.
int PrnDrawSheet(PrintJob* job, int32_t plate, int32_t isLastSheet);
int PrnDrawCells(PrintJob* job, const PrnRect* band, int32_t plate);
// Scales the printer's view (percent; a negative scale flips that axis about the paper's
// centre); 0 where the output mode has no such view.
int PrnMirrorView(PrintJob* job, int32_t x, int32_t y, int32_t scaleX, int32_t scaleY);
// The marks of a sheet slot (once a plate pass) and of a block mark slot, each only when the
// job asks for them and prints on a printer; nothing once the job is cancelled.
void PrnOutSheetMarks(PrintJob* job, int32_t plate);
void PrnOutCropMarks(PrintJob* job);
void PrnOutPageNumber(PrintJob* job);
// What the marks of a single-page sheet go around, for the sheet slot's cell: the job's sheet
// rectangle, the tiled image (on the poster, for the preview), the paper, the current page's
// placement or the cell itself.
PrnRect PrnSinglePageMarkRect(PrintJob* job, const PrnRect& cell);
// True on the last tile of the last page of a tiled job.
int PrnIsLastTile(const PrintJob* job);
// Fills the printer target's data from the job (output mode 0 only).
void PrnSetupTargetData(PrintJob* job);
