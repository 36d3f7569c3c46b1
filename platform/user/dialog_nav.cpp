// Keyboard navigation in dialogs: tab stops, groups, the default button, Esc and mnemonics.
#include <strings.h>

#include <cstring>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

bool Usable(HWND c) {
  const LONG style = GetWindowLongA(c, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// A child dialog of DS_CONTROL style, or a window marked as a control parent, is no stop of
// its own: its controls take their turn in its place.
bool IsControlParent(HWND c) {
  if (GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) return true;
  DialogState s;
  return (GetWindowLongA(c, GWL_STYLE) & DS_CONTROL) && DlgGet(c, &s);
}

void AddChildren(HWND parent, std::vector<HWND>* list) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsControlParent(c))
      list->push_back(c);
    else if (Usable(c))
      AddChildren(c, list);
  }
}

// The dialog's controls in order, those of the control parents in it in their place.
std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> list;
  AddChildren(dialog, &list);
  return list;
}

UINT CodeOf(HWND c, MSG* msg) {
  return (UINT)SendMessageA(c, WM_GETDLGCODE, msg ? msg->wParam : 0, (LPARAM)msg);
}

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The control of the dialog's list (below) that is or holds `w`.
HWND ChildOf(HWND dialog, HWND w) {
  const std::vector<HWND> list = Children(dialog);
  for (; w && w != dialog; w = GetParent(w)) {
    for (HWND c : list)
      if (c == w) return w;
    if (!(GetWindowLongA(w, GWL_STYLE) & WS_CHILD)) return 0;
  }
  return 0;
}

// The mnemonic character of a text: the one after a single '&', lower-cased; 0 for none.
int MnemonicOf(const char* text) {
  for (const char* p = text; *p; ++p) {
    if (*p != '&') continue;
    if (p[1] == '&') {
      ++p;
      continue;
    }
    return (BYTE)CharFoldCase(p[1]);
  }
  return 0;
}

bool IsStaticWithoutPrefixes(HWND c, LONG style) {
  char name[16];
  return (style & DLG_SS_NOPREFIX) && GetClassNameA(c, name, sizeof name) &&
         strcasecmp(name, DLG_STATIC_CLASS) == 0;
}

// Focuses (and presses, for buttons) the control whose mnemonic is `c`; a static or a group
// box passes it to the next tab stop after it. The text of a control that takes characters
// (an edit, a list, a combo box) is what the user typed or chose, and a static without
// prefixes shows its '&' as it is: neither names a mnemonic. False when no control has it.
bool Mnemonic(HWND dialog, int c) {
  const std::vector<HWND> list = Children(dialog);
  for (size_t i = 0; i < list.size(); ++i) {
    char text[256];
    GetWindowTextA(list[i], text, sizeof text);
    if (MnemonicOf(text) != (BYTE)CharFoldCase((char)c) || !Usable(list[i])) continue;
    const UINT code = CodeOf(list[i], nullptr);
    const LONG style = GetWindowLongA(list[i], GWL_STYLE);
    if ((code & DLGC_WANTCHARS) || IsStaticWithoutPrefixes(list[i], style)) continue;
    if ((code & DLGC_STATIC) || ((code & DLGC_BUTTON) && (style & DLG_BS_TYPEMASK) == DLG_BS_GROUPBOX)) {
      for (size_t j = i + 1; j < list.size(); ++j) {
        if (!Usable(list[j]) || (CodeOf(list[j], nullptr) & DLGC_STATIC)) continue;
        DlgSetFocus(dialog, list[j]);
        return true;
      }
      return false;
    }
    DlgSetFocus(dialog, list[i]);
    if (code & DLGC_BUTTON) SendMessageA(list[i], DLG_BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

// The row of page tabs the keys from `from` turn: a usable tab control among the children of
// the nearest dialog round `from` that has one; 0 when none has.
HWND PageTabsOf(HWND from) {
  for (HWND w = from; w; w = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : 0) {
    DialogState s;
    if (!DlgGet(w, &s)) continue;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char name[32];
      if (Usable(c) && GetClassNameA(c, name, sizeof name) && strcmp(name, DLG_TAB_CLASS) == 0)
        return c;
    }
  }
  return 0;
}

// The bounds of the group of list[at]: from the nearest WS_GROUP at or before it to the
// control before the next WS_GROUP.
void GroupOf(const std::vector<HWND>& list, int at, int* first, int* last) {
  *first = at;
  while (*first > 0 && !(GetWindowLongA(list[(size_t)*first], GWL_STYLE) & WS_GROUP)) --*first;
  *last = at;
  while (*last + 1 < (int)list.size() && !(GetWindowLongA(list[(size_t)*last + 1], GWL_STYLE) & WS_GROUP))
    ++*last;
}

bool IsRadio(HWND c) { return (CodeOf(c, nullptr) & DLGC_RADIOBUTTON) != 0; }

// The usable radio button of list[at]'s group that is checked; 0 when none is.
HWND CheckedRadioOf(const std::vector<HWND>& list, int at) {
  int first, last;
  GroupOf(list, at, &first, &last);
  for (int i = first; i <= last; ++i) {
    const HWND c = list[(size_t)i];
    if (Usable(c) && IsRadio(c) && SendMessageA(c, DLG_BM_GETCHECK, 0, 0) == DLG_BST_CHECKED) return c;
  }
  return 0;
}

}  // namespace

HWND DlgGroupStop(HWND dialog, HWND control) {
  const std::vector<HWND> list = Children(dialog);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] != control) continue;
    const HWND checked = IsRadio(control) ? CheckedRadioOf(list, (int)i) : 0;
    return checked ? checked : control;
  }
  return control;
}

bool DlgIsPageKey(WPARAM key) {
  return GetKeyState(VK_CONTROL) < 0 && (key == VK_TAB || key == VK_NEXT || key == VK_PRIOR);
}

BOOL DlgTurnPage(HWND from, WPARAM key, LPARAM keyData) {
  if (!DlgIsPageKey(key)) return FALSE;
  const HWND tabs = PageTabsOf(from);
  if (tabs == 0) return FALSE;
  SendMessageA(tabs, WM_KEYDOWN, key, keyData);
  return TRUE;
}

void DlgPressButton(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, DLG_BN_CLICKED), (LPARAM)button);
}

void DlgSetFocus(HWND dialog, HWND control) {
  if (control == 0) return;
  const UINT code = CodeOf(control, nullptr);
  DialogState s;
  if (DlgGet(dialog, &s)) {
    // The default look goes to a push button that takes the focus and returns to the
    // dialog's default button otherwise.
    const HWND def = s.defId ? GetDlgItem(dialog, s.defId) : 0;
    const HWND look = IsPushButton(code) ? control : def;
    for (HWND c : Children(dialog)) {
      const UINT childCode = CodeOf(c, nullptr);
      if (!IsPushButton(childCode)) continue;
      const bool isDefault = (childCode & DLGC_DEFPUSHBUTTON) != 0;
      if (c == look && !isDefault) SendMessageA(c, DLG_BM_SETSTYLE, DLG_BS_DEFPUSHBUTTON, TRUE);
      if (c != look && isDefault) SendMessageA(c, DLG_BM_SETSTYLE, DLG_BS_PUSHBUTTON, TRUE);
    }
  }
  SetFocus(control);
  if (code & DLGC_HASSETSEL) SendMessageA(control, DLG_EM_SETSEL, 0, -1);
}

// A group of radio buttons is one stop, held by its checked button: the focus that enters the
// group lands on that button, and leaves the group on the next key.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> list = Children(dialog);
  if (list.empty()) return 0;
  const HWND start = ChildOf(dialog, control);
  int at = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == start) at = (int)i;
  int startFirst = -1, startLast = -1;
  if (at >= 0 && IsRadio(start)) GroupOf(list, at, &startFirst, &startLast);
  const int n = (int)list.size();
  for (int step = 1; step <= n; ++step) {
    int i = at < 0 ? (previous ? n - step : step - 1) : (previous ? at - step : at + step);
    i = ((i % n) + n) % n;
    const HWND c = list[(size_t)i];
    if (!Usable(c)) continue;
    const bool tabStop = (GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP) != 0;
    if (!IsRadio(c)) {
      if (tabStop) return c;
      continue;
    }
    if (i >= startFirst && i <= startLast) continue;
    const HWND checked = CheckedRadioOf(list, i);
    if (checked && (c == checked || tabStop)) return checked;
    if (!checked && tabStop) return c;
  }
  return start;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> list = Children(dialog);
  const HWND start = ChildOf(dialog, control);
  int at = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == start) at = (int)i;
  if (at < 0) return 0;
  int first, last;
  GroupOf(list, at, &first, &last);
  const int n = last - first + 1;
  for (int step = 1; step < n; ++step) {
    int i = previous ? at - step : at + step;
    i = first + (((i - first) % n) + n) % n;
    if (Usable(list[(size_t)i])) return list[(size_t)i];
  }
  return start;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (msg == nullptr || msg->hwnd == 0 || dialog == 0) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  const UINT code = (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) ? CodeOf(msg->hwnd, msg) : 0;
  switch (msg->message) {
    case WM_KEYDOWN: {
      if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
      if (DlgTurnPage(msg->hwnd, msg->wParam, msg->lParam)) return TRUE;
      const HWND focus = GetFocus();
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          DlgSetFocus(dialog, GetNextDlgTabItem(dialog, focus, (GetKeyState(VK_SHIFT) & 0x8000) != 0));
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          const HWND next = GetNextDlgGroupItem(dialog, focus, back);
          if (next && next != focus) {
            DlgSetFocus(dialog, next);
            if (CodeOf(next, nullptr) & DLGC_RADIOBUTTON) SendMessageA(next, DLG_BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        case VK_RETURN: {
          int id = IDOK;
          if (focus && IsPushButton(code)) {
            id = (int)GetWindowLongA(focus, GWL_ID);
          } else if (const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                     HIWORD(def) == DC_HASDEFID) {
            id = LOWORD(def);
          }
          DlgPressButton(dialog, id);
          return TRUE;
        }
        case VK_ESCAPE: DlgPressButton(dialog, IDCANCEL); return TRUE;
        default: break;
      }
      break;
    }
    case WM_CHAR:
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
      if (msg->wParam == '\t' && !(code & DLGC_WANTTAB)) return TRUE;
      if (msg->wParam > ' ' && Mnemonic(dialog, (int)msg->wParam)) return TRUE;
      break;
    case WM_SYSCHAR:
      if (Mnemonic(dialog, (int)msg->wParam)) return TRUE;
      break;
    default: break;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
