// The arrow push button: a 3D button of dialog templates that shows an arrow (up, down, left or
// right), or its text with a small arrow, drawn by the drawing kit. It tells its parent of a
// click with WM_COMMAND (code 0): on release inside it, or on the press with PBS_FIREONPRESS.
#pragma once
#include "platform/base/types.h"

inline constexpr char PUSH_BUTTON_CLASS[] = "LimnerArrowButton";

// The state word (window word 0): the direction in the low 3 bits, then two flags.
inline constexpr DWORD PBS_UP = 1;
inline constexpr DWORD PBS_DOWN = 2;
inline constexpr DWORD PBS_LEFT = 3;
inline constexpr DWORD PBS_RIGHT = 4;
inline constexpr DWORD PBS_DIRECTION = 0x7;
inline constexpr DWORD PBS_FIREONPRESS = 0x10;
inline constexpr DWORD PBS_TEXT = 0x20;  // the window text (79 bytes at most) and a small arrow

// Stores the state word and repaints at once; nothing for a missing item.
void DlgSetButtonState(HWND dialog, int id, DWORD state);
// Reverses the arrow (up and down, left and right; no direction becomes up), other bits kept.
void DlgCycleButtonState(HWND dialog, int id);

// The class, for the resource module and, when it differs, for `module`; the AND of both.
BOOL PushButtonRegister(HINSTANCE module);
void PushButtonUnregister(HINSTANCE module);
