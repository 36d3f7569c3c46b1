// The three-marker slider: three values 0..255 (low, middle, high) kept in order, shown as
// markers on a horizontal strip and dragged with the mouse. The dialog owns the three int32
// values and puts a pointer to them at window-long index 8; after every mouse event of a drag
// the control posts WM_COMMAND (its id, lParam 0) to its parent.
#pragma once
#include "platform/base/types.h"

inline constexpr char TRI_MARKER_CLASS[] = "LimnerTriMarker";
inline constexpr int TRI_MARKER_VALUES_INDEX = 8;
inline constexpr UINT TRI_MARKER_BMP = 2927;

// Registers the class for `instance`; 1 when registered.
BOOL TriMarkerRegister(HINSTANCE instance);

// The value of a pointer x in a control of `width` pixels, and the x of a value.
int TriMarkerValueAt(int x, int width);
int TriMarkerXOf(int value, int width);
