// The geometry of the colour picker's palette view (mode 4) and of its blend grid (mode 13):
// the cell counts a set-up record asks for, the cell sizes and scroll strip over the field,
// the scroll maximum, the first visible line of the selection, and the entry, cell or strip
// value under a point. Arithmetic on the state; the scroll bar is the only window it touches.
#pragma once
#include "color/ui/picker_state.h"

inline constexpr int PAL_VIEW_MAX_CELLS = 80;

// The record's cell counts held to 1..80; 0 takes the palette kind's default (list layout: one
// column of the kind's rows).
void PalViewCounts(PickerState* state, const PickerSetup* setup);
// With measure: the cell sizes (list layout: one column whose cells are at least the UI font's
// height + 7 high, and as many rows as fit) and the strip rectangle from the field's size.
// The view's size into `size` when given.
void PalViewMeasure(PickerState* state, const PickerSetup* setup, SIZE* size, int measure);
// The highest first line (0 when every line fits); a system scroll bar takes it as its range,
// disabled when everything fits.
int PalViewScrollMax(PickerState* state);
// The first visible line for the selection (centred when asked), held to the maximum and in
// list layout snapped to whole pages; the thumb value, stored with it.
int PalViewFirstFromSelection(PickerState* state, int centre);
// The entry under a client point, or -1 outside the cells or past the entries.
int PalViewHitCell(const PickerState* state, int x, int y);
// The blend-grid cell under a client point: -1 above, left of or right of the grid; below its
// last row the last cell.
int BlendGridHitCell(const PickerState* state, int x, int y);
// The entry that a point on the scroll strip stands for (the point held to the strip).
int PalViewStripValue(const PickerState* state, int x, int y);

// Whether the palette has more entries than the view shows at once.
bool PickerPaletteScrolls(const PickerState* state);
// The place along the strip of the thumb value `thumb`: from the far end (right or bottom) for
// the whole count to the near end for none.
int PalViewThumbAt(const PickerState* state, int thumb);
// The strip's thumb (7 pixels along, 2 wider than the strip each side), its pointer beside the
// strip (11 pixels along, 2 to 9 pixels out on the strip's outer side) and its back and forward
// arrow buttons.
RECT PalViewThumbRect(const PickerState* state);
RECT PalViewPointerRect(const PickerState* state, int thumb);
RECT PickerStripArrow(const PickerState* state, int forward);
