// One keyboard binding: a key, or a sequence of up to four keys, with Ctrl, Alt and Shift on
// the first, and the command it sends. The shortcut file holds each as the same 108 bytes
// (little-endian); its record 0 is the file's header.
#pragma once
#include <cstdint>

inline constexpr int KEY_BINDING_BYTES = 108;
inline constexpr int KEY_BINDING_NAME_BYTES = 40;

struct KeyBinding {
  // A menu command: the text of the pop-up that holds it and its own text without '&' and tab
  // part; a user command: the provider's name and the parameter; the header: the two texts
  // that name the program.
  char popupName[KEY_BINDING_NAME_BYTES];
  char itemName[KEY_BINDING_NAME_BYTES];
  int32_t ctrl;   // the header: the file's signature
  int32_t alt;    // the header: the file's version
  int32_t shift;
  uint16_t keys[4];  // key values in order, 0 after the last; a binding without key1 is unused
  uint16_t commandId;
  uint16_t reserved;
  int32_t containerKey;  // 1: a key left to an in-place container
};

// The 108 bytes of a binding.
void KeyBindingWrite(const KeyBinding& binding, uint8_t* out);
// The binding of 108 bytes; each name ends at byte 39 whatever the bytes say.
void KeyBindingRead(const uint8_t* in, KeyBinding* binding);
