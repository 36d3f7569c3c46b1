// The colour picker's palette mode at the window level: the messages that edit and scroll the
// shown palette, the strip arrows' auto-repeat on timer 920, dragging the strip's thumb and a
// custom palette entry, and colours dropped on the view.
#pragma once
#include "color/ui/picker_state.h"

// A message of palette mode: true when handled, its answer in *result.
bool PalViewOnMessage(PickerState* state, UINT message, WPARAM wParam, LPARAM lParam,
                      LRESULT* result);
// Mouse moves and the release in palette mode.
void PalViewOnMove(PickerState* state, POINT client);
void PalViewOnRelease(PickerState* state, POINT client);

// Palette scrolling by a scroll code; the drop-down palette window's rules: a page is the
// visible lines less one both ways and the thumb position is taken as it is.
void PalViewScroll(PickerState* state, int code, int position, bool dropDownRules);

// A strip arrow pressed: the repeat delay reset and the first repeat at once.
void PickerStartRepeat(PickerState* state);
// The strip's thumb follows the pointer.
void PickerDragThumb(PickerState* state, int x, int y);
// The selected custom palette entry moved to the cell under the client point (past the last
// entry: the end).
void PickerMoveEntry(PickerState* state, int x, int y);
// The parent's colour dropped at a screen point: inserted at the cell there, appended past the
// last one; a colour the palette holds under its name moves there instead.
void PickerDropColor(PickerState* state, int screenX, int screenY);
