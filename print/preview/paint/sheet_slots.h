// The slot loop of the preview's sheet: every slot of the job's current sheet as its layout
// places it (the sheet's marks plate by plate, the block marks, the pages), drawn on the
// painter's device with the job's own mark and page drawing, or, as the layout pass, only
// collected as placed items.
#pragma once

#include "print/preview/paint/sheet_paint.h"

inline constexpr int PREVIEW_PASS_LAYOUT = 0;
inline constexpr int PREVIEW_PASS_PAINT = 1;

// The job's printer fields are lent to the painter's device for the loop and given back.
void PreviewPaintSheetSlots(PreviewPainter* painter, int pass);
