// What the colour picker paints over its field: the slider ramps, the cube's axes, and the
// markers of the current colour (the cube's box, the field square, the slider bracket). The
// markers are inverted (exclusive-or with white), so drawing one twice gives the pixels back.
#pragma once
#include "color/ui/picker_state.h"

// The colour correction of the owner context switched on (on) or back to `previous`; the
// state before.
int PickerSetCorrection(PickerState* state, int on, int previous);

// The box of the colour with cube components v1, v2, v3 (axes 1, 2, 3).
void CubeDrawMarker(PickerState* state, HDC dc, int v1, int v2, int v3);
// The three axes and their coloured end triangles.
void CubeDrawAxes(PickerState* state, HDC dc);
// The field square of the colour (with the wheel's spoke in modes 10 and 20); false in the
// modes without a field marker.
bool FieldDrawMarker(PickerState* state, HDC dc, const ColorRec* color);
// The slider ramp of the mode for the colour.
void SliderDrawRamp(PickerState* state, HDC dc, const ColorRec* color);
// The slider bracket of the colour, in the modes with one.
void SliderDrawMarker(PickerState* state, HDC dc, const ColorRec* color);
