// The nib size dialog (12017): the size of a nib made from a picture, in value field 102
// (1..999, whole numbers). GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr int DLG_NIB_SIZE = 12017;
inline constexpr int NIB_SIZE_FIELD = 102;

// The procedure; its parameter points to the size, which it offers (held to 999) and, after
// OK, receives.
INT_PTR NibSizeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog over `owner` (a window handle in `owner`) offering `offered`: the size, or 0
// when cancelled. Fits NibSizeAskProc.
int NibSizeDialog(void* owner, int offered);
