// Helpers of the plain dialog procedures: a dialog without an initialisation parameter,
// placing a dialog over its parent, and a size in kilobytes written into an item.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/user/dialog.h"

// RunDialog without a parameter (the procedure receives 0).
INT_PTR RunDialogPlain(int templateId, HWND parent, DLGPROC proc);
// Over the parent (the screen without one): centred; below the main frame's top edge by 8
// dialog units and two captions; 16 x 16 dialog units inside the corner of a parent smaller
// than the window; centred on the screen where it would cross the screen's right or bottom
// edge. Size and z-order are kept.
void CenterWindowOnParent(HWND window);
// The item's text "%d KB" (flag 0) or "%d K" (flag 1), the value in 64 bits.
void DlgSetItemNumber(HWND dialog, int id, int64_t value, int flag);
