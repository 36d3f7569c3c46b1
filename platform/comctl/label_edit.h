// The in-place label editor of the list and tree views: an edit control over an item's label,
// made hidden so that the parent may attach to it while it is asked, ended by Return (the text
// kept), Esc (dropped) or the focus leaving it (kept); it takes the keys while it is open, but
// for Ctrl and Alt keys that are not its own (EditCodeTakingKeys). The control ends the edit
// itself when the editor sends it LABEL_EDIT_END (wParam 1 when dropped, lParam the editor).
#pragma once
#include <string>

#include "platform/base/types.h"
#include "platform/user/window.h"

inline constexpr UINT LABEL_EDIT_END = WM_USER + 0x3F0;

// A hidden editor of `text` over `at` (the control's client coordinates) in `font`; 0 when it
// cannot be made.
HWND LabelEditCreate(HWND control, const std::string& text, const RECT& at, HFONT font);
// Shows the editor with its text selected and the keyboard in it.
void LabelEditShow(HWND edit);
// The editor's text; the editor is gone after.
std::string LabelEditTake(HWND edit);
