// Tool tips for the controls of a plain dialog page inside a roll-up panel: each listed control
// gets a framework window object (its own when it has one) and a tip on the panel's tool-tip
// control. The page owns the wrappers attach made until it detaches them. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CWnd;

// For each id of the 0-terminated `controlIds`, in order, fills the next slot and adds the tip
// of the same place in `tipIds`. Nothing without a roll-up manager or a panel of `panelWindow`.
void RollUpAttachControls(HWND panelWindow, HWND page, CWnd** slots, const int* controlIds,
                          const UINT* tipIds);
// Detaches and deletes the wrappers attach made among the first `count` slots and clears them;
// objects the controls had before are left as they are.
void RollUpDetachControls(CWnd** slots, int count);
