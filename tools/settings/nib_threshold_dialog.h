// The nib threshold dialog (12057): slider 101 (1..255) sets the level from which the brush
// previews count a nib's pixels; well 103 shows the tool state's brush as it is, well 104 in
// the threshold form, following the slider. OK keeps the threshold in the settings, Cancel
// puts the old one back. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;

inline constexpr int DLG_NIB_THRESHOLD = 12057;
inline constexpr int NIB_THRESHOLD_SLIDER = 101, NIB_THRESHOLD_FULL = 103,
                     NIB_THRESHOLD_FORM = 104;

// The procedure; its parameter is the tool state whose brush the wells show.
INT_PTR NibThresholdDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog over `parent`: 1 after OK, 0 after Cancel.
int NibThresholdDialog(HWND parent, ToolState* state);
