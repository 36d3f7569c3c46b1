// The brush name dialog (12040): asks for the name of a named brush, kept to the characters a
// name has in the brush settings file. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr int DLG_BRUSH_NAME = 12040;
inline constexpr int BRUSH_NAME_EDIT = 101;
inline constexpr int BRUSH_NAME_CHARS = 24;
// Asked with the kept name when the edit holds a longer one.
inline constexpr UINT STR_BRUSH_NAME_CUT = 1325;

// Shows string `textId`, formatted with `name` (may be null), in a box of `style` under the
// program's name; the button chosen.
int BrushNameBox(HWND owner, UINT textId, const char* name, UINT style);

// The dialog's procedure; its parameter is the name buffer (BRUSH_NAME_CHARS + 1 bytes), which
// proposes the name and receives the chosen one.
INT_PTR BrushNameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog over `parent` proposing `name`: 1 with a non-empty name in `name`, 0 when
// cancelled.
int BrushNameDialog(HWND parent, char* name);
