// The angle dial: a dial face with a needle for a direction in whole degrees (0 right, 90 up,
// 180 left, 270 down; 360 is kept as 0), a full, half or quarter circle, with an optional buddy
// edit, dragging around the centre and keyboard steps. The parent hears of every change through
// WM_NOTIFY (the new angle in the code field) and of key and button releases and edit entries
// through WM_COMMAND (code 0).
#pragma once
#include "platform/base/types.h"

inline constexpr char DIAL_CLASS[] = "LimnerDial";

inline constexpr DWORD DLS_EDITEND = 0x100;    // buddy edit at the right
inline constexpr DWORD DLS_EDITSTART = 0x200;  // buddy edit at the left
inline constexpr DWORD DLS_ALTKNOB = 0x1000;   // the second knob icon

inline constexpr UINT DIAL_BMP_FULL = 20608;
inline constexpr UINT DIAL_BMP_HALF = 20609;
inline constexpr UINT DIAL_BMP_QUARTER = 20610;
inline constexpr UINT DIAL_ICON_KNOB = 20496;
inline constexpr UINT DIAL_ICON_ALTKNOB = 20497;
inline constexpr UINT_PTR DIAL_EDIT_TIMER = 2000;
inline constexpr UINT DIAL_EDIT_DELAY_MS = 1000;

// Step 0 becomes 1; max above 359 becomes 360, below 1 becomes 0; the angle is held to 0..max
// and, when it is no multiple of the step, becomes the step (at most max). No notification.
void DialSetRange(HWND dialog, int id, int ignored, int max, int step, int angle);
// The stored angle; 0 for a missing item.
int DialGetValue(HWND dialog, int id);

// The class, for the resource module and, when it differs, for `module`; the AND of both.
BOOL DialRegister(HINSTANCE module);
void DialUnregister(HINSTANCE module);

// Whole-degree trigonometry on a table of cosines scaled by 10000.
int DialCos(int degrees);
int DialSin(int degrees);
// The angle 0..180 whose cosine is nearest to `cosine` (-10000..10000).
int DialArcCos(int cosine);
// The integer nearest to the length of (100x, 100y).
int DialIsqrt(int x, int y);
