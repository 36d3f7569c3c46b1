// The value slider: the program's own control for an integer in a range, a groove with a
// pentagon thumb, optional ticks and an optional buddy edit in which the value can be typed.
// Horizontal sliders grow to the right, vertical ones have their maximum at the top. Dialog
// templates place it by class name; the parent hears of changes through WM_COMMAND (code 0)
// and drives it through the dialog-item functions, which do nothing for a missing item.
#pragma once
#include "platform/base/types.h"

inline constexpr char SLIDER_CLASS[] = "LimnerSlider";

// Styles (the low word of the window style).
inline constexpr DWORD SLS_VERT = 0x1;
inline constexpr DWORD SLS_EDITEND = 0x100;    // buddy edit after the track
inline constexpr DWORD SLS_EDITSTART = 0x200;  // buddy edit before the track
inline constexpr DWORD SLS_NOLAYOUT = 0x400;   // edit and track both take the whole client
inline constexpr DWORD SLS_NOTICKS = 0x800;
inline constexpr DWORD SLS_STEPTICKS = 0x1000;  // a tick at every step

inline constexpr int SLIDER_TICK_LENGTH = 3;       // pixels of an inner tick
inline constexpr int SLIDER_MIN_TICK_SPACING = 4;  // pixels
inline constexpr int SLIDER_AUTO_TICKS = 11;       // ticks of the automatic interval
inline constexpr double SLIDER_ROUNDUP_FRACTION = 0.5;

// Step below 1 becomes 1; the value is held to the limits and shown; the tick interval becomes
// the step with SLS_STEPTICKS, else automatic. A horizontal slider with an edit lays itself out
// again when the limits need another edit width.
void SliderSetRange(HWND dialog, int id, int min, int max, int step, int value);
// The horizontal sliders `ids` of the dialog with buddy edits as wide as the widest of them
// needs for its limits, their tracks ending alike; later limits keep at least that width.
void SliderLineUpEdits(HWND dialog, const int* ids, int count);
// Shows the value, held to the limits; no notification.
void SliderSetValue(HWND dialog, int id, int value);
// The value held to the limits; 0 for a missing item.
int SliderGetValue(HWND dialog, int id);
// 0 or more: that interval. -1: (max - min) / (SLIDER_AUTO_TICKS - 1) when the range allows it.
// Other negative intervals are kept only for a small range (and draw no ticks).
void SliderSetTickInterval(HWND dialog, int id, int interval);

// The class, for the resource module and, when it differs, for `module` too; the AND of both.
BOOL SliderRegisterClass(HINSTANCE module);
void SliderUnregisterClass(HINSTANCE module);
