/*
 * Watches key-down messages ahead of their normal handling and turns a key sequence into a
 * WM_COMMAND for the main window. TranslateKey adds a key to the pending state, FindPrefix looks
 * for a binding that the sequence begins and leaves its position in cursor, and DispatchExact goes
 * on from there to send the command or let the sequence wait. Reset ends a sequence after a
 * command, a mouse press, a focus change or a key that matches nothing. AttachDatabase has to
 * succeed first, since without a database keys pass through untouched.
 */
#include "ui/menus/key_translator.h"

#include "framework/thread/thread.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "ui/menus/command_database.h"
#include "ui/menus/key_names.h"
#include "ui/menus/ui_record.h"

namespace {

// The high bit means down; the low bit is the toggle state and must not count.
bool IsDown(int vk) { return (GetKeyState(vk) & 0xFF00) != 0; }

bool IsButtonPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: return true;
    default: return false;
  }
}

}  // namespace

bool CUIMessageWnd::AttachDatabase() {
  database = UiGetCommandDatabase();
  return database != nullptr;
}

void CUIMessageWnd::Reset() {
  ctrlDown = altDown = shiftDown = 0;
  keys[0] = keys[1] = keys[2] = keys[3] = 0;
  keyCount = 0;
  m_focus = 0;
}

BOOL CUIMessageWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) return TranslateKey(*msg);
  if (IsButtonPress(msg->message)) Reset();
  return FALSE;
}

bool CUIMessageWnd::TranslateKey(const MSG& msg) {
  const UINT vk = static_cast<UINT>(msg.wParam);
  // Modifiers neither start nor break a sequence, so Shift may be pressed between two keys.
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return false;
  if (KeyIsUnassignable(vk) || database == nullptr) return false;
  // A sequence whose keys went elsewhere is over.
  if (keys[0] && ::GetFocus() != m_focus) Reset();
  UINT key = vk;
  if (keys[0] == 0) {
    const int ctrl = IsDown(VK_CONTROL), shift = IsDown(VK_SHIFT), alt = IsDown(VK_MENU);
    KeyNormalize(&key, shift);
    // Stored before the two checks below, because IsContainerKey and IsReservedFirstKey read the
    // modifiers from these members.
    ctrlDown = ctrl, shiftDown = shift, altDown = alt;
    if (inPlaceActive && inPlaceActive() && IsContainerKey(key)) return false;
    if (IsReservedFirstKey(key)) {
      Reset();
      return false;
    }
    // Keys that type characters reach the views unless Ctrl or Alt is down.
    if (KeyNeedsModifier(vk) && !ctrl && !alt && !database->plainKeysAllowed) {
      Reset();
      return false;
    }
    keys[0] = static_cast<int>(key);
    keyCount = 1;
    m_focus = ::GetFocus();
  } else {
    // The modifiers belong to the first key; the later keys take its Shift state.
    KeyNormalize(&key, shiftDown);
    // The index stays below 4: a fourth key that still matches makes the binding exact, so
    // DispatchExact sends it and resets the count.
    keys[keyCount++] = static_cast<int>(key);
  }
  if (FindPrefix()) {
    DispatchExact();
    return true;
  }
  // A first key without a binding is ordinary input and passes silently; a wrong later key beeps,
  // ends the sequence and is passed on as well.
  if (keyCount > 1) MessageBeep(0xFFFFFFFF);
  Reset();
  return false;
}

bool CUIMessageWnd::Matches(const KeyBinding& binding, unsigned count) const {
  if ((binding.ctrl != 0) != (ctrlDown != 0) || (binding.shift != 0) != (shiftDown != 0) ||
      (binding.alt != 0) != (altDown != 0))
    return false;
  // With count = keyCount this tests a beginning, with 4 the whole sequence. Unused slots are 0 on
  // both sides, so pending Ctrl+K begins Ctrl+K, B but does not equal it.
  for (unsigned i = 0; i < count; ++i)
    if (binding.keys[i] != keys[i]) return false;
  return true;
}

// The first binding of the mode's range that the pending keys begin.
bool CUIMessageWnd::FindPrefix() {
  KeyBinding probe = {};
  probe.ctrl = ctrlDown, probe.shift = shiftDown, probe.alt = altDown;
  probe.keys[0] = static_cast<uint16_t>(keys[0]);
  const int count = static_cast<int>(database->bindings.size());
  for (int p : database->PositionsOfKey(CommandDatabase::KeyCodeOf(probe)))
    if (p < count && Matches(database->bindings[p], keyCount)) {
      cursor = static_cast<unsigned>(p);
      return true;
    }
  return false;
}

// From the prefix found on, the first binding of exactly the pending keys: its command goes to
// the main window. Without one the sequence waits for its next key.
void CUIMessageWnd::DispatchExact() {
  KeyBinding probe = {};
  probe.ctrl = ctrlDown, probe.shift = shiftDown, probe.alt = altDown;
  probe.keys[0] = static_cast<uint16_t>(keys[0]);
  const int count = static_cast<int>(database->bindings.size());
  for (int p : database->PositionsOfKey(CommandDatabase::KeyCodeOf(probe))) {
    if (p < static_cast<int>(cursor) || p >= count || !Matches(database->bindings[p], 4))
      continue;
    const KeyBinding& binding = database->bindings[p];
    const UINT command = binding.commandId;
    // The id is copied and the state cleared before sending, since SendMessage returns only when
    // the command is done, and a command that runs a dialog may bring new keys through here.
    Reset();
    CWnd* main = AfxGetMainWnd();
    if (command && main && main->m_hWnd) ::SendMessageA(main->m_hWnd, WM_COMMAND, command, 0);
    return;
  }
}

bool CUIMessageWnd::IsContainerKey(UINT key) {
  KeyBinding probe = {};
  probe.ctrl = ctrlDown, probe.shift = shiftDown, probe.alt = altDown;
  probe.keys[0] = static_cast<uint16_t>(key);
  // The pending keys of a first key are none.
  keys[0] = static_cast<int>(key);
  const int count = static_cast<int>(database->bindings.size());
  for (int p : database->PositionsOfKey(CommandDatabase::KeyCodeOf(probe)))
    if (p < count && database->bindings[p].containerKey == 1 && Matches(database->bindings[p], 4)) {
      Reset();
      return true;
    }
  // The slot was only lent to Matches; TranslateKey must go on with no key pending.
  keys[0] = 0;
  return false;
}

bool CUIMessageWnd::IsReservedFirstKey(UINT key) const {
  KeyBinding probe = {};
  probe.ctrl = ctrlDown, probe.shift = shiftDown, probe.alt = altDown;
  probe.keys[0] = static_cast<uint16_t>(key);
  return database->IsReservedKey(probe);
}
