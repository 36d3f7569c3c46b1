/*
 * Turns key messages into a pending shortcut held in m_ctrl, m_shift, m_alt and m_keys, and writes
 * the edit text from that state. WindowProc passes the keys that TakesKey accepts to OnKeyDown,
 * which filters them before AddKey stores one and ShowConflicts checks the result against the
 * database range and switches Assign. KeyNormalize reads g_keyCharTable, so that table has to be
 * built before the first key arrives.
 */
#include "ui/menus/hotkey_edit.h"

#include <cstring>

#include "foundation/res_string.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"
#include "ui/menus/command_database.h"
#include "ui/menus/key_names.h"

IMPLEMENT_DYNAMIC(CHotKeyEdit, CEdit)

namespace {

// The page's controls whose texts give way to hints while the field has the focus, with the
// hints' strings.
constexpr struct {
  int control;
  UINT hint;
} HINTS[HOTKEY_HINT_COUNT] = {{1023, 21805}, {1024, 21804}, {1025, 21806},
                              {1026, 21807}, {1027, 21808}, {1019, 21809},
                              {1013, 21810}, {1015, 21812}, {1020, 21811}};
constexpr int HINT_MAX = 49;

// Counts up to the first zero; four stored keys leave no terminator, hence the bound.
int KeyCount(const uint16_t* keys) {
  int n = 0;
  while (n < 4 && keys[n]) ++n;
  return n;
}

}  // namespace

KeyBinding CHotKeyEdit::Keys() const {
  KeyBinding keys = {};
  keys.ctrl = m_ctrl;
  keys.shift = m_shift;
  keys.alt = m_alt;
  std::memcpy(keys.keys, m_keys, sizeof keys.keys);
  return keys;
}

CString CHotKeyEdit::KeyText() const {
  CString text;
  CommandDatabase::FormatKeyText(Keys(), &text);
  return text;
}

void CHotKeyEdit::GetKeys(int32_t* ctrl, int32_t* shift, int32_t* alt, uint16_t keys[4]) const {
  *ctrl = m_ctrl;
  *shift = m_shift;
  *alt = m_alt;
  std::memcpy(keys, m_keys, sizeof m_keys);
}

void CHotKeyEdit::Refuse() { MessageBeep(UINT(-1)); }

void CHotKeyEdit::ShowText() {
  const CString text = KeyText();
  SetWindowText(text);
  SetSel(text.GetLength(), text.GetLength());
}

void CHotKeyEdit::OnKeyDown(UINT vk) {
  const bool modifier = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
  // Modifiers latch: no key-up is handled, so Ctrl pressed and let go still counts until Clear.
  // Once a first key is stored, later modifier presses change nothing.
  if (m_keys[0] == 0 && modifier) {
    if (vk == VK_SHIFT) m_shift = 1;
    if (vk == VK_CONTROL) m_ctrl = 1;
    if (vk == VK_MENU) m_alt = 1;
    ShowText();
    return;
  }
  if (KeyIsUnassignable(vk) || modifier) return;
  if (m_shift && vk >= 0x60 && vk <= 0x6F) return Refuse();
  UINT key = vk;
  KeyNormalize(&key, m_shift);
  if (m_full) return Refuse();
  // On a US layout the ';' key 0xBA is KEY_CHAR + 0x3B by now and passes; a high code that types
  // no character is refused.
  if (!(key & KEY_CHAR) && key > 0x91) return Refuse();
  if (key == VK_BACK && !m_ctrl && !m_shift && !m_alt) return Clear();
  // Only the first key needs Ctrl or Alt, so B may follow Ctrl+K. Unless the database allows plain
  // keys, Shift alone is not enough: Shift+A is refused and Clear drops the latched Shift, while
  // Shift+F5 is taken. A character value goes in as 0, which counts as needing a modifier.
  if (m_keys[0] == 0 && KeyNeedsModifier((key & KEY_CHAR) ? 0 : key) && !m_ctrl && !m_alt &&
      !(m_database && m_database->plainKeysAllowed)) {
    Refuse();
    return Clear();
  }
  AddKey(key);
  ShowText();
}

void CHotKeyEdit::AddKey(UINT key) {
  const int n = KeyCount(m_keys);
  if (n == 4) return Refuse();
  m_keys[n] = uint16_t(key);
  if (n == 3) m_full = 1;
  ShowConflicts();
}

void CHotKeyEdit::Clear() {
  m_ctrl = m_shift = m_alt = 0;
  std::memset(m_keys, 0, sizeof m_keys);
  m_full = 0;
  if (m_hWnd) SetWindowText("");
  EnableItem(HOTKEY_REMOVE, FALSE);
  EnableItem(HOTKEY_ASSIGN, FALSE);
  ShowInfo("");
}

void CHotKeyEdit::EnableItem(int id, BOOL enable) {
  const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : 0;
  if (const HWND item = parent ? ::GetDlgItem(parent, id) : 0) ::EnableWindow(item, enable);
}

void CHotKeyEdit::ShowInfo(const char* text) {
  const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : 0;
  if (const HWND info = parent ? ::GetDlgItem(parent, HOTKEY_CONFLICT_TEXT) : 0) {
    ::ShowWindow(info, SW_SHOW);
    ::SetWindowTextA(info, text);
  }
}

void CHotKeyEdit::ShowConflicts() {
  ShowInfo("");
  EnableItem(HOTKEY_ASSIGN, TRUE);
  const int n = KeyCount(m_keys);
  if (n == 0 || m_database == nullptr) return;
  int first = 0, end = 0;
  m_database->GetRange(m_rangeType, &first, &end);
  for (int p = first; p < end; ++p) {
    const KeyBinding& b = m_database->bindings[size_t(p)];
    if (b.ctrl != m_ctrl || b.alt != m_alt || b.shift != m_shift) continue;
    const int bn = KeyCount(b.keys);
    const int shared = n < bn ? n : bn;
    // A binding without keys must be skipped here, since comparing zero bytes would count as a
    // match.
    if (shared == 0 || std::memcmp(b.keys, m_keys, sizeof(uint16_t) * size_t(shared)) != 0)
      continue;
    // Pending Ctrl+K against a bound Ctrl+K, B gives n = 1 and bn = 2 and switches Assign off. The
    // reverse does too, because CUIMessageWnd sends the shorter shortcut at once and the longer
    // one could not be completed. Equal keys show the name and leave Assign as it is. The loop
    // goes on, so the last overlap sets the text.
    if (bn == n) {
      ShowInfo(b.itemName);
    } else if (n < bn) {
      ShowInfo(ResLoadString(HOTKEY_STR_BEGINS_LONGER));
      EnableItem(HOTKEY_ASSIGN, FALSE);
    } else {
      ShowInfo(b.itemName);
      EnableItem(HOTKEY_ASSIGN, FALSE);
    }
  }
}

void CHotKeyEdit::OnFocus(bool gained) {
  const HWND parent = ::GetParent(m_hWnd);
  if (gained) {
    EnableItem(HOTKEY_REMOVE, FALSE);
    const HWND info = ::GetDlgItem(parent, HOTKEY_CONFLICT_TEXT);
    // While a conflict text is still shown, the keys pressed before stay; otherwise the field
    // starts afresh.
    if (info == 0 || ::GetWindowTextLengthA(info) == 0) Clear();
  }
  for (int i = 0; i < HOTKEY_HINT_COUNT; ++i) {
    const HWND item = ::GetDlgItem(parent, HINTS[i].control);
    if (item == 0) continue;
    if (gained) {
      char text[HINT_MAX + 1] = "";
      ::GetWindowTextA(item, text, sizeof text);
      m_savedTexts[i] = text;
      const CString hint = CString(ResLoadString(HINTS[i].hint)).Left(HINT_MAX);
      ::SetWindowTextA(item, hint);
    } else {
      ::SetWindowTextA(item, m_savedTexts[i]);
    }
  }
}

bool CHotKeyEdit::TakesKey(UINT vk) const {
  const bool navigation = vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE;
  return !(navigation && GetWindowTextLength() == 0 &&
           !(m_database && m_database->plainKeysAllowed));
}

LRESULT CHotKeyEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Its keys and every character stay with the field rather than the dialog's navigation
      // and mnemonics.
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      const LRESULT code = CEdit::WindowProc(message, wParam, lParam);
      // For a key the field leaves alone, the edit's own code goes back, so Tab can still move the
      // focus.
      if (msg && msg->message == WM_KEYDOWN && !TakesKey(UINT(msg->wParam))) return code;
      return code | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!TakesKey(UINT(wParam))) break;
      // Alt combinations come as WM_SYSKEYDOWN; returning 0 keeps them from the default handling,
      // so Alt+F4 is recorded rather than closing the dialog.
      OnKeyDown(UINT(wParam));
      return 0;
    // Typed characters never reach the text.
    case WM_CHAR:
    case WM_SYSCHAR: return 0;
    default: break;
  }
  const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
  if (message == WM_SETFOCUS) OnFocus(true);
  if (message == WM_KILLFOCUS) OnFocus(false);
  return result;
}
