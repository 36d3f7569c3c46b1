// Key symbols of the X server as the layer's virtual keys (a US keyboard's codes), and key
// symbols as text where no input method gives it.
#include <X11/keysym.h>

#include "platform/backend/keys.h"
#include "platform/backend/x11/x11_internal.h"
#include "platform/base/codepage.h"

namespace {

struct SymKey {
  KeySym sym;
  UINT vk;
  bool extended;
};

// Symbols whose key does not follow from the symbol's character.
constexpr SymKey KEYS[] = {
    {XK_BackSpace, VK_BACK, false},   {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false}, {XK_Clear, VK_CLEAR, false},
    {XK_Return, VK_RETURN, false},    {XK_Pause, VK_PAUSE, false},
    {XK_Scroll_Lock, VK_SCROLL, false}, {XK_Escape, VK_ESCAPE, false},
    {XK_Delete, VK_DELETE, true},     {XK_Home, VK_HOME, true},
    {XK_Left, VK_LEFT, true},         {XK_Up, VK_UP, true},
    {XK_Right, VK_RIGHT, true},       {XK_Down, VK_DOWN, true},
    {XK_Prior, VK_PRIOR, true},       {XK_Next, VK_NEXT, true},
    {XK_End, VK_END, true},           {XK_Insert, VK_INSERT, true},
    {XK_Print, VK_SNAPSHOT, true},    {XK_Menu, VK_APPS, true},
    {XK_Help, VK_HELP, false},        {XK_Num_Lock, VK_NUMLOCK, true},
    {XK_Caps_Lock, VK_CAPITAL, false}, {XK_Shift_L, VK_SHIFT, false},
    {XK_Shift_R, VK_SHIFT, false},    {XK_Control_L, VK_CONTROL, false},
    {XK_Control_R, VK_CONTROL, true}, {XK_Alt_L, VK_MENU, false},
    {XK_Alt_R, VK_MENU, true},        {XK_Meta_L, VK_MENU, false},
    {XK_Meta_R, VK_MENU, true},       {XK_ISO_Level3_Shift, VK_MENU, true},
    {XK_Super_L, VK_LWIN, true},      {XK_Super_R, VK_RWIN, true},
    {XK_space, VK_SPACE, false},
    // The keypad: digits with Num Lock, the navigation keys without it (not extended).
    {XK_KP_Enter, VK_RETURN, true},   {XK_KP_Divide, VK_DIVIDE, true},
    {XK_KP_Multiply, VK_MULTIPLY, false}, {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Add, VK_ADD, false},       {XK_KP_Decimal, VK_DECIMAL, false},
    {XK_KP_Separator, VK_SEPARATOR, false}, {XK_KP_Delete, VK_DELETE, false},
    {XK_KP_Insert, VK_INSERT, false}, {XK_KP_Home, VK_HOME, false},
    {XK_KP_End, VK_END, false},       {XK_KP_Prior, VK_PRIOR, false},
    {XK_KP_Next, VK_NEXT, false},     {XK_KP_Left, VK_LEFT, false},
    {XK_KP_Right, VK_RIGHT, false},   {XK_KP_Up, VK_UP, false},
    {XK_KP_Down, VK_DOWN, false},     {XK_KP_Begin, VK_CLEAR, false},
    // Punctuation of the main block, shifted or not.
    {XK_semicolon, VK_OEM_1, false},  {XK_colon, VK_OEM_1, false},
    {XK_equal, VK_OEM_PLUS, false},   {XK_plus, VK_OEM_PLUS, false},
    {XK_comma, VK_OEM_COMMA, false},  {XK_less, VK_OEM_COMMA, false},
    {XK_minus, VK_OEM_MINUS, false},  {XK_underscore, VK_OEM_MINUS, false},
    {XK_period, VK_OEM_PERIOD, false}, {XK_greater, VK_OEM_PERIOD, false},
    {XK_slash, VK_OEM_2, false},      {XK_question, VK_OEM_2, false},
    {XK_grave, VK_OEM_3, false},      {XK_asciitilde, VK_OEM_3, false},
    {XK_bracketleft, VK_OEM_4, false}, {XK_braceleft, VK_OEM_4, false},
    {XK_backslash, VK_OEM_5, false},  {XK_bar, VK_OEM_5, false},
    {XK_bracketright, VK_OEM_6, false}, {XK_braceright, VK_OEM_6, false},
    {XK_apostrophe, VK_OEM_7, false}, {XK_quotedbl, VK_OEM_7, false},
};

UINT FromSymbol(KeySym sym, bool* extended) {
  *extended = false;
  if (sym >= XK_a && sym <= XK_z) return (UINT)(sym - XK_a + 'A');
  if (sym >= XK_A && sym <= XK_Z) return (UINT)(sym - XK_A + 'A');
  if (sym >= XK_0 && sym <= XK_9) return (UINT)(sym - XK_0 + '0');
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return (UINT)(sym - XK_KP_0 + VK_NUMPAD0);
  if (sym >= XK_F1 && sym <= XK_F24) return (UINT)(sym - XK_F1 + VK_F1);
  for (const SymKey& k : KEYS) {
    if (k.sym != sym) continue;
    *extended = k.extended;
    return k.vk;
  }
  return 0;
}

}  // namespace

UINT X11KeyToVk(KeySym unshifted, KeySym typed, bool* extended) {
  if (const UINT vk = FromSymbol(unshifted, extended)) return vk;
  if (const UINT vk = FromSymbol(typed, extended)) return vk;
  // A key of a character no US key has (a letter of another alphabet, or a key an input
  // tool mapped for one character): the key of a typed character.
  const KeySym sym = typed != NoSymbol ? typed : unshifted;
  if ((sym >= 0xA0 && sym <= 0xFF) || (sym & 0xFF000000) == 0x01000000) return VK_PACKET;
  return 0;
}

KeySym X11VkToKeysym(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return XK_KP_0 + (vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return XK_F1 + (vk - VK_F1);
  for (const SymKey& k : KEYS)
    if (k.vk == vk) return k.sym;
  return NoSymbol;
}

int X11KeysymToUtf8(KeySym sym, char* out, int capacity) {
  // Latin-1 symbols are their own code points; Unicode symbols carry theirs.
  uint32_t cp = 0;
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
    cp = (uint32_t)sym;
  else if ((sym & 0xFF000000) == 0x01000000)
    cp = (uint32_t)(sym & 0xFFFFFF);
  else if (sym == XK_Return || sym == XK_KP_Enter)
    cp = '\r';
  else if (sym == XK_BackSpace)
    cp = '\b';
  else if (sym == XK_Tab)
    cp = '\t';
  else if (sym == XK_Escape)
    cp = 0x1B;
  std::string text;
  if (cp == 0 || !CharAppendUtf8(cp, &text) || (int)text.size() > capacity) return 0;
  text.copy(out, text.size());
  return (int)text.size();
}
