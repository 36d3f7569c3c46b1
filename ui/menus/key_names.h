// The keyboard helpers of the shortcuts: the characters each virtual key types on the keyboard
// layout, unshifted and with Shift (one table, built at start-up), the layout-free form of a
// punctuation key, the keys that can never be part of a shortcut or that need Ctrl or Alt, and
// the display name of a key from the key-name table of the resource module. GUI thread only.
#pragma once
#include "framework/core/fw_string.h"
#include "platform/base/types.h"

// A key value with this bit holds a character in its low byte instead of a virtual key.
inline constexpr UINT KEY_CHAR = 0x8000;
// The key codes of the reserved keys and of the shortcut key field: the key value with these
// bits for the modifiers.
inline constexpr uint32_t KEY_CODE_CTRL = 0x80000;
inline constexpr uint32_t KEY_CODE_SHIFT = 0x40000;
inline constexpr uint32_t KEY_CODE_ALT = 0x100000;

// The key-name table: data resource KEY_NAMES_ID of type KEY_NAMES_TYPE, u16 pairs of a key code
// and the string id of its name, ended by a zero key code.
inline constexpr UINT KEY_NAMES_TYPE = 10;
inline constexpr UINT KEY_NAMES_ID = 34470;  // ID_KEY_NAMES

// The character of each virtual key 0..254; 0 for a key that types none.
struct KeyCharTable {
  BYTE plain[255];
  BYTE shifted[255];
};
extern KeyCharTable g_keyCharTable;

// Fills the table from the layout: a dead key gives its own spacing character.
void KeyCharTableBuild();
// A key whose character (with Shift or not) differs from its code, and is no lower-case letter,
// no digit and no keypad operator (106..111), becomes KEY_CHAR plus the character.
void KeyNormalize(UINT* key, BOOL shifted);
// Whether the character is typed with Shift: the first key (keypad and function keys 96..135
// passed over) that types it unshifted says no, with Shift yes.
bool KeyIsShiftedChar(UINT character);
// Mouse buttons, Cancel, Pause, the locks, Select, Print, Execute, Print Screen, Help, the
// Windows and application keys, the keypad separator, the process key and the keys 247..253.
bool KeyIsUnassignable(UINT vk);
// False for the function keys, the keypad digits, Page Up and Down, End, Home, the arrows,
// Insert and Delete; true for every other key (and for character values).
bool KeyNeedsModifier(UINT vk);
// Appends the name of a key: its character for a character value, a letter or a digit; the
// key-name table's string otherwise (nothing for a key the table does not name).
void KeyGetName(CString* text, UINT code);
