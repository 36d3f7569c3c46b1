// The hue ramp dialog item: a colour ramp of the hue band inside an item window of its own,
// which takes the ramp's scroll codes and moves it. Each change of the value is told to the
// dialog as WM_NOTIFY whose code field is the new value (360 as 0); a release of the mouse
// button or of a key sends WM_COMMAND with the item's id. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr char HUE_RAMP_ITEM_CLASS[] = "LimnerHueRamp";

// The class for the resource module and, when it differs, the program's; 1 when both are.
BOOL RampItemRegister();
void RampItemUnregister();

// The maximum held to 360, the step to at least 1, the value to the range; nothing for a
// missing item. Keys move the value by the step (Page Up and Page Down by ten steps).
void RampSetRange(HWND dialog, int id, int minimum, int maximum, int step, int value);
// The value, 360 as 0; 0 for a missing item.
int RampGetValue(HWND dialog, int id);
