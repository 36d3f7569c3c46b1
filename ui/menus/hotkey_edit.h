// The key field of the keyboard shortcuts page: the user presses a new shortcut (Ctrl, Shift
// and Alt with up to four keys) and the field shows it as text, refuses keys that cannot be
// shortcuts with a beep, and tells at once which binding of the page's range the keys clash
// with (control 1018 of the page). While it has the focus, the page's buttons show their
// labels without mnemonics, since the letters go to the field. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/controls.h"
#include "ui/menus/key_binding.h"

class CommandDatabase;

// Controls of the page the field works with: the conflict text, Assign and Remove, and the
// nine whose texts become hints while the field has the focus.
inline constexpr int HOTKEY_CONFLICT_TEXT = 1018;
inline constexpr int HOTKEY_ASSIGN = 1023;
inline constexpr int HOTKEY_REMOVE = 1024;
inline constexpr int HOTKEY_HINT_COUNT = 9;
// The text shown when the keys begin a longer shortcut.
inline constexpr UINT HOTKEY_STR_BEGINS_LONGER = 21814;

class CHotKeyEdit : public CEdit {
  DECLARE_DYNAMIC(CHotKeyEdit)
 public:
  // The database whose bindings of the range `rangeType` the keys are checked against.
  void AttachDatabase(CommandDatabase* database) { m_database = database; }
  void SetRange(int rangeType) { m_rangeType = rangeType; }

  // Whether a key pressed in the field is the field's: every key but Tab, Enter and Esc in an
  // empty field while plain keys are not allowed (those move on in the dialog). The field takes
  // its keys itself, and the page hands them over where its message loop sees them first.
  bool TakesKey(UINT vk) const;
  void OnKeyDown(UINT vk);
  // No modifiers and no keys; Assign and Remove disabled, the conflict text empty.
  void Clear();
  // The modifiers (0 or 1) and the four keys (0 after the last).
  void GetKeys(int32_t* ctrl, int32_t* shift, int32_t* alt, uint16_t keys[4]) const;
  // The binding of the range the keys equal or begin (or that begins them) in the conflict
  // text; Assign disabled when the keys and a binding's are one the beginning of the other.
  void ShowConflicts();
  void ShowInfo(const char* text);
  // The keys as the menus show them ("Ctrl+K, B").
  CString KeyText() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A beep; the field changes nothing.
  void Refuse();
  void ShowText();
  void AddKey(UINT key);
  KeyBinding Keys() const;
  void EnableItem(int id, BOOL enable);
  void OnFocus(bool gained);

  int32_t m_ctrl = 0, m_shift = 0, m_alt = 0;
  uint16_t m_keys[4] = {};
  int m_full = 0;
  CommandDatabase* m_database = nullptr;
  int m_rangeType = 0;
  CString m_savedTexts[HOTKEY_HINT_COUNT];
};
