// Resource strings by id. Each load lands in a ring of recent strings that belongs to the
// calling thread: every string takes at most RES_STRING_MAX bytes at the running offset, which
// then moves past it and its terminator and returns to 0 once it passes RES_RING_LAST_SLOT.
// A returned text stays valid until the thread's ring comes round to it (at least the ten
// latest loads); a caller that keeps a text longer copies it.
#pragma once
#include <string>

#include "platform/base/types.h"

inline constexpr int RES_RING_BYTES = 2560;
inline constexpr int RES_RING_LAST_SLOT = 2304;
inline constexpr int RES_STRING_MAX = 256;  // the terminator included

// String `id` of the resource module, in the ring; a missing or empty string gives "" (and
// moves the offset by 1), never null.
LPSTR ResLoadString(UINT id);
// String `id` with `text` put in for its one %s (the string as it stands when it cannot be
// formatted).
std::string ResFormatString(UINT id, const char* text);
