/*
 * Translates between virtual keys, characters and scan codes without any state of its own. Letters
 * are computed from their codes, as are the characters of the keypad digits; other character keys
 * are looked up in KEYS, and scan codes in SCANS in both directions. The searches are linear, and
 * a key or character that is not found comes back as 0, FALSE or null.
 */
#include "platform/backend/keys.h"

namespace {

// Keys whose characters do not follow from their codes: plain and shifted character.
struct KeyChars {
  UINT vk;
  char plain;
  char shifted;
};

// '*', '+', '-', '.' and '/' appear twice, on a main key and on the keypad, and KeymapKeyOf has to
// choose between them.
constexpr KeyChars KEYS[] = {
    {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},   {VK_TAB, '\t', '\t'},
    {VK_BACK, '\b', '\b'},     {VK_ESCAPE, 0x1B, 0x1B},   {'0', '0', ')'},
    {'1', '1', '!'},           {'2', '2', '@'},           {'3', '3', '#'},
    {'4', '4', '$'},           {'5', '5', '%'},           {'6', '6', '^'},
    {'7', '7', '&'},           {'8', '8', '*'},           {'9', '9', '('},
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},      {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};

// Scan codes of the first set, by key.
struct KeyScan {
  UINT vk;
  UINT scan;
  bool extended;
};

// Two keys can share a scan code and differ only in the extended flag: 0x35 is VK_OEM_2 without it
// and VK_DIVIDE with it.
constexpr KeyScan SCANS[] = {
    {VK_ESCAPE, 0x01, false}, {'1', 0x02, false},  {'2', 0x03, false},
    {'3', 0x04, false},       {'4', 0x05, false},  {'5', 0x06, false},
    {'6', 0x07, false},       {'7', 0x08, false},  {'8', 0x09, false},
    {'9', 0x0A, false},       {'0', 0x0B, false},  {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false}, {VK_BACK, 0x0E, false}, {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},       {'W', 0x11, false},  {'E', 0x12, false},
    {'R', 0x13, false},       {'T', 0x14, false},  {'Y', 0x15, false},
    {'U', 0x16, false},       {'I', 0x17, false},  {'O', 0x18, false},
    {'P', 0x19, false},       {VK_OEM_4, 0x1A, false}, {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false}, {VK_CONTROL, 0x1D, false}, {'A', 0x1E, false},
    {'S', 0x1F, false},       {'D', 0x20, false},  {'F', 0x21, false},
    {'G', 0x22, false},       {'H', 0x23, false},  {'J', 0x24, false},
    {'K', 0x25, false},       {'L', 0x26, false},  {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},  {VK_OEM_3, 0x29, false}, {VK_SHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},  {'Z', 0x2C, false},  {'X', 0x2D, false},
    {'C', 0x2E, false},       {'V', 0x2F, false},  {'B', 0x30, false},
    {'N', 0x31, false},       {'M', 0x32, false},  {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false}, {VK_MULTIPLY, 0x37, false},
    {VK_MENU, 0x38, false},   {VK_SPACE, 0x39, false}, {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false},     {VK_F10, 0x44, false}, {VK_NUMLOCK, 0x45, false},
    {VK_SCROLL, 0x46, false}, {VK_SUBTRACT, 0x4A, false}, {VK_ADD, 0x4E, false},
    {VK_F12, 0x58, false},    {VK_HOME, 0x47, true}, {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},   {VK_LEFT, 0x4B, true}, {VK_RIGHT, 0x4D, true},
    {VK_END, 0x4F, true},     {VK_DOWN, 0x50, true}, {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},  {VK_DELETE, 0x53, true}, {VK_DIVIDE, 0x35, true},
    {VK_RCONTROL, 0x1D, true}, {VK_RMENU, 0x38, true}, {VK_APPS, 0x5D, true},
};

const KeyScan* FindScan(UINT vk) {
  for (const KeyScan& k : SCANS)
    if (k.vk == vk) return &k;
  return nullptr;
}

}  // namespace

BYTE KeymapCharOf(UINT vk, bool shift, bool control, bool capsLock) {
  // Expects a key code, not a character: 'a' is 0x61, which is also the code of keypad 1, and
  // would give '1'.
  if (vk >= 'A' && vk <= 'Z') {
    // Tested before Shift, so Ctrl+C and Ctrl+Shift+C both give 0x43 - 0x41 + 1 = 3.
    if (control) return (BYTE)(vk - 'A' + 1);
    // Shift and Caps Lock cancel out: either one alone gives a capital, both together a small
    // letter.
    return (BYTE)((shift != capsLock) ? vk : vk - 'A' + 'a');
  }
  // Shift and Num Lock have no influence here: 0x67 gives '7' either way.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return control ? 0 : (BYTE)('0' + vk - VK_NUMPAD0);
  for (const KeyChars& k : KEYS) {
    if (k.vk != vk) continue;
    if (control) {
      // Ctrl keeps the keys that stand for control codes of their own.
      return (vk == VK_RETURN || vk == VK_TAB || vk == VK_BACK || vk == VK_ESCAPE) ? (BYTE)k.plain
                                                                                  : 0;
    }
    return (BYTE)(shift ? k.shifted : k.plain);
  }
  return 0;
}

// On FALSE neither output is written, so callers must test the result first. Control codes of
// letters are not turned back: Ctrl+A types 1, but 1 finds no key.
BOOL KeymapKeyOf(BYTE c, UINT* vk, bool* shift) {
  if (c >= 'a' && c <= 'z') {
    *vk = c - 'a' + 'A';
    *shift = false;
    return TRUE;
  }
  if (c >= 'A' && c <= 'Z') {
    *vk = c;
    *shift = true;
    return TRUE;
  }
  for (const KeyChars& k : KEYS) {
    // Passing over the keypad operators makes '*' come out as '8' with Shift.
    if (k.vk >= VK_MULTIPLY && k.vk <= VK_DIVIDE) continue;  // the main keys come first
    // The plain character is preferred, so a key with the same character in both states, such as
    // Space, is reported without Shift.
    if ((BYTE)k.plain == c || (BYTE)k.shifted == c) {
      *vk = k.vk;
      *shift = (BYTE)k.plain != c;
      return TRUE;
    }
  }
  return FALSE;
}

UINT KeymapScanCode(UINT vk) {
  const KeyScan* k = FindScan(vk);
  return k ? k->scan : 0;
}

UINT KeymapKeyOfScan(UINT scanCode) {
  // Plain keys are searched before extended ones, so 0x1D gives VK_CONTROL, not VK_RCONTROL. The
  // second pass finds codes that only an extended key has, such as 0x48 for VK_UP.
  for (const KeyScan& k : SCANS)
    if (k.scan == scanCode && !k.extended) return k.vk;
  for (const KeyScan& k : SCANS)
    if (k.scan == scanCode) return k.vk;
  return 0;
}

// A key without a row also gives false, so false alone does not show that the key has a scan code.
bool KeymapIsExtended(UINT vk) {
  const KeyScan* k = FindScan(vk);
  return k && k->extended;
}
