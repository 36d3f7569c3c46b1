// The progress control: a sunken box that fills with blocks in the highlight colour from its
// left edge as its position moves through its range. The range is 0 to 100 until set; the
// position is held to the range and kept in 16 bits, as the messages answer it.
#pragma once
#include "platform/base/types.h"
#include "platform/user/messages.h"

#define PROGRESS_CLASSA "msctls_progress32"

#define PBM_SETRANGE (WM_USER + 1)  // lParam: low end in the low word, high end in the high
                                    // word; answers the previous range in the same form
#define PBM_SETPOS (WM_USER + 2)    // wParam: the position; answers the previous one
#define PBM_DELTAPOS (WM_USER + 3)  // wParam: added to the position; answers the previous one
#define PBM_GETPOS (WM_USER + 8)

// Registers the class once.
BOOL ProgressRegisterClass();
