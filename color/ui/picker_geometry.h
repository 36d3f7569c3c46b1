// The colour picker's geometry: the layout pass that turns the layout rectangle into field,
// sliders and cube, the mapping between field points and colours both ways, the slider values,
// and the hit test of the draggable parts. Plain arithmetic on the state; no drawing.
#pragma once
#include "color/ui/picker_state.h"

// Converts a colour record to a model through the context (the colour-management conversion
// without one), the models it does not take by the plain conversion; 1 when converted, else
// out is unchanged or model 0.
int PickerConvertColor(const ColorContext* context, ColorRec* out, int model,
                       const ColorRec* src);

// The geometry of the layout rectangle. A rectangle too small for a field still gives a half
// width and a field height of at least 1 over the margins, so that nothing divides by zero.
void PickerLayout(PickerState* state);

// The point at value / (last - first) of the way from (x0, y0) to (x1, y1); the start for an
// empty range.
POINT PointOnSegment(int x0, int y0, int x1, int y1, int value, int first, int last);
// first + (last - first) x the fraction of the way along the segment at (x, y), along its longer
// axis (its height when they are equal); first on a segment of one point.
int ValueOnSegment(int x0, int y0, int x1, int y1, int x, int y, int first, int last);

// The field's value of a column and of a row: 0..255, rising to the right and upwards, the point
// held to the field.
int PickerFieldU(const PickerState* state, int x);
int PickerFieldV(const PickerState* state, int y);

// The colour at a field point, from the current colour's components that the field leaves.
void PickerPointToColor(const PickerState* state, POINT point, ColorRec* out,
                        const ColorRec* current);
// The field point of a colour (where its marker goes).
POINT PickerColorToPoint(const PickerState* state, const ColorRec* color);

// The side or grey slider of the mode, and the scale of its value (359 for the hue of mode 3).
const RECT& PickerSliderRect(const PickerState* state);
int PickerSliderScale(const PickerState* state);
// The slider value of a colour, and the row of its marker.
int PickerSliderValue(const PickerState* state, const ColorRec* color);
int PickerSliderMarkerY(const PickerState* state, int value);
// The value of a slider row, the row held to the slider.
int PickerSliderValueAt(const PickerState* state, int y);

// The cube component carried by axis 1..3 in the colour's bytes (R, G, B for mode 1; C, M, Y
// for modes 2 and 5).
int PickerCubeByte(const PickerState* state, int axis);
// The handle of axis 1..3 for the current colour.
POINT PickerCubeHandle(const PickerState* state, int axis);
// The two components of face (i, j) at a point, each 0 at P0 and 255 at the axis end; false
// outside the face.
bool PickerCubeFace(const PickerState* state, int i, int j, int x, int y, int* a, int* b);

// Whether the client point lies on part 1..4 of the mode (axis handles and slider marker of the
// cube modes, field and slider marker of the plane modes).
bool PickerHitTest(const PickerState* state, int part, int x, int y);
