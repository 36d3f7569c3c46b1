// The save dialog of print styles (12305): the style's name and a tree of the settings it will
// hold, in groups, each setting and each group with a check box (a group's checks or clears all
// its settings, and shows checked while they all are). OK stores the checked settings as the
// job's style mask and saves the style under the name.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_STYLE_SAVE_DIALOG = 12305;
inline constexpr int PRN_ID_STYLE_NAME = 5180;
inline constexpr int PRN_ID_STYLE_TREE = 5181;
// The tree's pictures: a closed group, an open group, a setting.
inline constexpr UINT PRN_BITMAP_STYLE_TREE = 12293;

// Runs the dialog modally over `owner` on the job; 1 when the style was saved, 2 otherwise.
INT_PTR PrnStyleSaveDialogRun(PrintJob* job, HWND owner);
INT_PTR CALLBACK SaveStyleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
