// Milliseconds since an arbitrary start as a 32-bit count that wraps after 49.7 days. Tests
// can replace the clock by a virtual one that only moves when told to.
#pragma once
#include "platform/base/types.h"

DWORD GetTickCount();
ULONGLONG GetTickCount64();

// Switches to the virtual clock, standing at `now` (any value, also one below the last).
void TickSetVirtual(DWORD now);
// Moves the virtual clock on by `ms`.
void TickAdvance(DWORD ms);
// Back to the system's monotonic clock.
void TickUseRealClock();
