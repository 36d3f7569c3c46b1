// The dialog-item helpers: controls by id, their texts, numbers and check states.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/user/dialog_internal.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

// Finds dialog controls by id and reads or sets their text, number or check state through window
// messages and text calls. The other helpers that take an id go through GetDlgItem, which walks
// the direct children from the top of the Z order, so the first of several equal ids wins. Ids are
// compared by their low 16 bits, so -1 matches 65535. A missing control gives 0 or FALSE.
HWND GetDlgItem(HWND dialog, int id) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if ((int)(WORD)GetWindowLongA(c, GWL_ID) == (int)(WORD)id) return c;
  return 0;
}

int GetDlgCtrlID(HWND window) { return (int)GetWindowLongA(window, GWL_ID); }

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  const HWND control = GetDlgItem(dialog, id);
  return control && SetWindowTextA(control, text);
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == 0) {
    // Leaves an empty string, so a caller that ignores the return value does not read old buffer
    // contents.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return (UINT)GetWindowTextA(control, buffer, size);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned) std::snprintf(text, sizeof text, "%d", (int)value);
  else std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemTextA(dialog, id, text);
}

// A return of 0 is ambiguous without ok. Parsing in 64 bits lets the range test see overflow:
// 4294967295 passes as unsigned and fails as signed. A signed -5 comes back as 4294967291, to be
// cast to int.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned) {
  if (ok) *ok = FALSE;
  char text[64];
  if (GetDlgItemTextA(dialog, id, text, sizeof text) == 0) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == 0 || (!isSigned && *p == '-')) return 0;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(p, &end, 10);
  while (*end == ' ' || *end == '\t') ++end;
  if (end == p || *end != 0 || errno == ERANGE) return 0;
  if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)) return 0;
  if (ok) *ok = TRUE;
  return (UINT)v;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == 0) return FALSE;
  SendMessageA(control, DLG_BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  return control ? (UINT)SendMessageA(control, DLG_BM_GETCHECK, 0, 0) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  bool found = false;
  // Missing ids in the range are skipped. If the wanted button is itself missing, the others are
  // still unchecked and the answer is FALSE.
  for (int id = first; id <= last; ++id) {
    const HWND control = GetDlgItem(dialog, id);
    if (control == 0) continue;
    found = found || id == check;
    SendMessageA(control, DLG_BM_SETCHECK, id == check ? 1 : 0, 0);
  }
  return found;
}
