// Steps of the dialog tests: the focused field typed anew, a combo box's entry chosen as a click
// chooses it.
#pragma once
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "tests/platform/user/key_steps.h"

// The focused field emptied, then the text typed.
inline KeyStep Retype(const char* text) {
  return [text](HWND) {
    HeadlessPress(VK_END);
    for (int i = 0; i < 8; ++i) HeadlessPress(VK_BACK);
    HeadlessType(text);
  };
}

inline KeyStep Choose(int id, int index) {
  return [id, index](HWND dialog) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
  };
}
