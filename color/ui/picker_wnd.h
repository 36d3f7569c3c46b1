// The colour picker control: its window procedure (creation, painting, mouse, the picker's
// messages) and the setting of its colour with the notification of the parent. GUI thread only.
#pragma once
#include "color/ui/picker_state.h"

inline constexpr char COLOR_PICKER_CLASS[] = "LimnerColorPicker";

// The screen point of the last button press, and the palette drag cursor (14336, loaded on
// first use), shared by all pickers.
extern POINT g_pickerPressPoint;
extern HCURSOR g_pickerDragCursor;

// The window property by which the list layout's check box knows its picker.
inline constexpr char PICKER_CHECK_BOX_PROPERTY[] = "LimnerPicker";

LRESULT CALLBACK PickerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The list layout's check box: the push button's procedure, and after a click 2031 to the
// window of its property.
LRESULT CALLBACK PickerCheckBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Gives the check box its button procedure back, removes its property and destroys it.
void PickerRemoveCheckBox(PickerState* state);

// Sets the current colour (converted to the current colour's model with the convert flag),
// redraws the markers that moved when asked and the control was painted, and notifies the
// parent when the colour changed (or always with the convert flag) and notify is 1 and
// suppress 0.
void PickerSetColorEx(PickerState* state, const ColorRec* color, int redraw, WPARAM keys,
                      int notify, int suppress);
// Posts 2024 to the parent: the control id and the key flags.
void PickerNotifyChange(PickerState* state, WPARAM keys);
// Over a custom palette entry being dragged: cursor 14336, loaded on first use.
void PickerShowPaletteDragCursor(const PickerState* state);
