// The frame-sequence commands' dialogs, run modal on the active window. Each writes its values
// only on OK. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr int DLG_FRAME_GOTO = 12047;

// A frame number of the sequence whose numbers run first .. last (field 121, four digits),
// starting at *number; 1 for OK with the number stored, 0 for Cancel.
int FrameGotoDialog(int32_t first, int32_t last, int32_t* number);
