// The blend grid of the colour picker's mode 13: rows x columns of colours mixed between four
// corner colours by the colour engine's ramps (CMYK percent for blend model 2, by hue for 6,
// directly otherwise).
#pragma once
#include "color/ui/picker_state.h"

// The blend model of a colour model: 2, 6, 9, 12 and 19 stand, any other is 5.
int PickerBlendModel(int model);

// Fills rows x columns cells, row by row: the first row the ramp from corner 1 to corner 2, the
// last from corner 3 to corner 4 (with one row the second ramp fills it), each column the ramp
// between its ends. 0 when a ramp cannot be made.
int PickerBlendCells(const PickerState* state, int rows, int columns, ColorRec* cells);
// Rebuilds the grid of the size index over the field and makes the selected cell's colour
// current (redraw, notify); the control is repainted. 0 without memory (the grid is empty).
int PickerBuildBlendGrid(PickerState* state);
// Makes a cell selected and its colour current without notification; ignored outside the grid
// and for the cell already selected (but cell 0).
void PickerSelectBlendCell(PickerState* state, int cell);
// The first cell whose model, kind and components equal the colour's; -1 when none.
int PickerFindBlendCell(const PickerState* state, const ColorRec* color);
// A corner colour in the blend model (HSB for 6, CMYK percent for 2, else RGB).
void PickerSetCorner(PickerState* state, int corner, const ColorRec* color);
// Appends each grid colour the owner's custom palette does not hold yet under an empty name to
// that palette (its kind moved to the high byte under the custom kind), under the wait cursor;
// the number appended.
int PickerAppendGridToCustom(PickerState* state);
