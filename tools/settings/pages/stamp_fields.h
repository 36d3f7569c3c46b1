// The fields of the stamps a nib lays down, alike on the brush families' page 12062 and the
// image stamp's page 12122: the number (276, 1-25; a stored 0 is shown as 1), the spacing
// (134, 1-999), the spread (278, 0-999) and the fade (126, 0-100). GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;

inline constexpr int PAGE_STAMP_NUMBER = 276, PAGE_STAMP_SPACING = 134, PAGE_STAMP_SPREAD = 278,
                     PAGE_STAMP_FADE = 126;

// The page's four fields made value fields with their limits, showing the state's values.
void StampFieldsAttach(HWND page, const ToolState* state);
// Each field shows the state's value.
void StampFieldsRead(HWND page, const ToolState* state);
// A WM_COMMAND of one of the four: a committed value is stored. True when the control is one
// of them; `*stored` tells whether the state was written.
bool StampFieldsCommand(HWND page, WPARAM wParam, ToolState* state, bool* stored);
