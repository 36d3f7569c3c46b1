/*
 * Maps virtual keys to the characters they type, and from there to key values that do not depend
 * on the layout. KeyCharTableBuild fills g_keyCharTable through ToAscii, and KeyNormalize and
 * KeyIsShiftedChar read it; until then its entries are zero and KeyNormalize changes no key. The
 * key tests work on fixed ranges of codes, and KeyGetName looks names up in a resource.
 */
#include "ui/menus/key_names.h"

#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "platform/resource/resource.h"
#include "platform/user/input.h"

KeyCharTable g_keyCharTable;

namespace {

// The character a key types under `state`; a dead key is struck again with the space key, which
// gives its own character and clears it.
BYTE CharOf(UINT vk, const BYTE* state, UINT spaceScan) {
  WORD chars = 0;
  const UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  int n = ToAscii(vk, scan, state, &chars, 0);
  // Left pending, the accent would merge with the next key the table loop tries.
  if (n < 0) n = ToAscii(VK_SPACE, spaceScan, state, &chars, 0);
  return n > 0 ? static_cast<BYTE>(chars & 0xFF) : 0;
}

}  // namespace

void KeyCharTableBuild() {
  // The translation works on a copy of the keyboard state, so the state itself never changes.
  BYTE state[256];
  if (!GetKeyboardState(state)) std::memset(state, 0, sizeof state);
  // With Ctrl down, letters would give control characters: Ctrl+A types 1.
  state[VK_CONTROL] = state[VK_MENU] = 0;
  const UINT spaceScan = MapVirtualKeyA(VK_SPACE, MAPVK_VK_TO_VSC);
  for (UINT vk = 0; vk < 255; ++vk) {
    state[VK_SHIFT] = 0;
    g_keyCharTable.plain[vk] = CharOf(vk, state, spaceScan);
    state[VK_SHIFT] = 0x80;
    g_keyCharTable.shifted[vk] = CharOf(vk, state, spaceScan);
  }
}

void KeyNormalize(UINT* key, BOOL shifted) {
  const UINT code = *key;
  if (code >= 255) return;
  const UINT c = shifted ? g_keyCharTable.shifted[code] : g_keyCharTable.plain[code];
  const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  const bool keypadOperator = code >= 106 && code <= 111;
  // On a US layout Shift+1 has code 0x31 and types '!' (0x21), so it becomes 0x8021. The A key
  // types 'a' and keeps 0x41. Keypad operators keep their codes, so keypad plus stays distinct
  // from the plus of the main keys.
  if (c != 0 && c != code && !letterOrDigit && !keypadOperator) *key = KEY_CHAR + c;
}

bool KeyIsShiftedChar(UINT character) {
  for (UINT vk = 0; vk < 255; ++vk) {
    // Keypad plus (107) types '+' unshifted and would answer before the main key that needs Shift
    // for it.
    if (vk >= 96 && vk <= 135) continue;
    if (g_keyCharTable.plain[vk] == character) return false;
    if (g_keyCharTable.shifted[vk] == character) return true;
  }
  return false;
}

bool KeyIsUnassignable(UINT vk) {
  return (vk >= 1 && vk <= 4) || vk == 19 || vk == 20 || (vk >= 41 && vk <= 44) || vk == 47 ||
         (vk >= 91 && vk <= 93) || vk == 108 || vk == 144 || vk == 145 || vk == 229 ||
         (vk >= 247 && vk <= 253);
}

bool KeyNeedsModifier(UINT vk) {
  const bool navigation = (vk >= 33 && vk <= 40) || vk == 45 || vk == 46;
  return !(navigation || (vk >= 96 && vk <= 105) || (vk >= 112 && vk <= 135));
}

void KeyGetName(CString* text, UINT code) {
  if ((code & KEY_CHAR) || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
    *text += static_cast<char>(code & 0xFF);
    return;
  }
  const HMODULE module = AppGetResourceModule();
  const HRSRC found = FindResourceA(module, KEY_NAMES_ID, KEY_NAMES_TYPE);
  const auto* table = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  const DWORD bytes = found ? SizeofResource(module, found) : 0;
  for (DWORD at = 0; table && at + 4 <= bytes; at += 4) {
    const UINT key = table[at] | (table[at + 1] << 8);
    if (key == 0) break;
    if (key == code) {
      *text += ResLoadString(table[at + 2] | (table[at + 3] << 8));
      return;
    }
  }
}
