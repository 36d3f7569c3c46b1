// The colour picker's presses and drags outside palette mode: cube handles, faces and sliders,
// plane and wheel fields with their side slider, and the reference swatches. Each changes the
// colour through PickerSetColorEx (redraw and notification) and sets the tracking state.
#pragma once
#include "color/ui/picker_state.h"

// A left-button press (key flags as the button message gives them; nothing without
// MK_LBUTTON) at a client point.
void PickerPressCube(PickerState* state, HWND window, WPARAM keys, POINT point);
void PickerPressPlane(PickerState* state, HWND window, WPARAM keys, POINT point);
void PickerPressSwatch(PickerState* state, HWND window, WPARAM keys, POINT point);
// A mouse move while a tracking state is set.
void PickerDragCube(PickerState* state, HWND window, WPARAM keys, POINT point);
void PickerDragPlane(PickerState* state, HWND window, WPARAM keys, POINT point);
