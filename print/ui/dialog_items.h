// The print dialogs' and pages' small calls on their items by id: check boxes read and set,
// items enabled and shown.
#pragma once
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"

inline bool ItemChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
inline void CheckItem(HWND dialog, int id, bool on) {
  CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}
inline void EnableItem(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on); }
inline void ShowItem(HWND dialog, int id, bool on) { ShowWindow(GetDlgItem(dialog, id), on ? SW_SHOW : SW_HIDE); }
