/*
 * Converts a KeyBinding to and from its stored record one number at a time, low byte first, so
 * neither struct padding nor the machine's byte order shows in the bytes. KeyBindingWrite and
 * KeyBindingRead must keep the same offsets: names at 0 and 40, modifiers at 80, keys at 92 and
 * the rest from 100.
 */
#include "ui/menus/key_binding.h"

#include <cstring>

namespace {

void Put16(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* out, uint32_t value) {
  Put16(out, value);
  Put16(out + 2, value >> 16);
}

uint16_t Get16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }

int32_t Get32(const uint8_t* in) {
  // The upper half is widened to unsigned first: a uint16_t would promote to int, and 0x8000 or
  // more shifted left by 16 does not fit there.
  return static_cast<int32_t>(Get16(in) | (static_cast<uint32_t>(Get16(in + 2)) << 16));
}

}  // namespace

void KeyBindingWrite(const KeyBinding& binding, uint8_t* out) {
  std::memcpy(out, binding.popupName, KEY_BINDING_NAME_BYTES);
  std::memcpy(out + 40, binding.itemName, KEY_BINDING_NAME_BYTES);
  Put32(out + 80, static_cast<uint32_t>(binding.ctrl));
  Put32(out + 84, static_cast<uint32_t>(binding.alt));
  Put32(out + 88, static_cast<uint32_t>(binding.shift));
  for (int i = 0; i < 4; ++i) Put16(out + 92 + 2 * i, binding.keys[i]);
  Put16(out + 100, binding.commandId);
  Put16(out + 102, binding.reserved);
  Put32(out + 104, static_cast<uint32_t>(binding.containerKey));
}

void KeyBindingRead(const uint8_t* in, KeyBinding* binding) {
  std::memcpy(binding->popupName, in, KEY_BINDING_NAME_BYTES);
  std::memcpy(binding->itemName, in + 40, KEY_BINDING_NAME_BYTES);
  binding->popupName[KEY_BINDING_NAME_BYTES - 1] = 0;
  binding->itemName[KEY_BINDING_NAME_BYTES - 1] = 0;
  binding->ctrl = Get32(in + 80);
  binding->alt = Get32(in + 84);
  binding->shift = Get32(in + 88);
  for (int i = 0; i < 4; ++i) binding->keys[i] = Get16(in + 92 + 2 * i);
  binding->commandId = Get16(in + 100);
  binding->reserved = Get16(in + 102);
  binding->containerKey = Get32(in + 104);
}
