// The database's default bindings: the header, then a pass of the main menu over each
// accelerator resource, every command of the menu taking the keys the resource gives it.
#include "ui/menus/command_database.h"

#include <cstring>

#include "foundation/app_handles.h"
#include "platform/user/menu.h"
#include "ui/menus/key_names.h"

namespace {

// Cut to the field and padded with zeros: the field goes to the shortcut file as it stands.
void CopyName(char* to, const char* from) {
  const size_t length = strnlen(from, KEY_BINDING_NAME_BYTES - 1);
  std::memcpy(to, from, length);
  std::memset(to + length, 0, KEY_BINDING_NAME_BYTES - length);
}

}  // namespace

void CommandDatabase::BuildDefaultBindings() {
  usedDefaultKeys.clear();
  AddHeaderRecord();
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(GetMenuId()));
  if (menu == 0) return;
  // The first group, then the main group; each pass binds a key once.
  if (firstGroupAccelId) {
    CopyAccelerators(firstGroupAccelId);
    AddMenuBindings("", menu);
  }
  groupSplit = static_cast<int>(bindings.size());
  usedDefaultKeys.clear();
  CopyAccelerators(mainAccelId);
  AddMenuBindings("", menu);
  DestroyMenu(menu);
}

void CommandDatabase::AddMenuBindings(const char* popupName, HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char raw[KEY_BINDING_NAME_BYTES] = "";
    GetMenuStringA(menu, static_cast<UINT>(i), raw, sizeof raw, MF_BYPOSITION);
    char clean[KEY_BINDING_NAME_BYTES];
    current.containerKey = ParseMenuText(raw, clean);
    if (HMENU sub = GetSubMenu(menu, i)) {
      AddMenuBindings(clean, sub);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    if (id == 0 || id > 0xFFFF) continue;
    CopyName(current.popupName, popupName);
    CopyName(current.itemName, clean);
    current.commandId = static_cast<uint16_t>(id);
    AddDefaultKeysOfCommand();
  }
}

int CommandDatabase::ParseMenuText(const char* raw, char* clean) {
  int length = 0;
  const char* c = raw;
  for (; *c && *c != '\t' && length < KEY_BINDING_NAME_BYTES - 1; ++c)
    if (*c != '&') clean[length++] = *c;
  clean[length] = 0;
  const char* tab = std::strchr(raw, '\t');
  return tab && std::strchr(tab, 'C') ? 1 : 0;
}

void CommandDatabase::AddDefaultKeysOfCommand() {
  for (ACCEL& entry : accelerators) {
    if (entry.cmd != current.commandId) continue;
    std::memset(current.keys, 0, sizeof current.keys);
    current.ctrl = current.alt = current.shift = 0;
    if (!(entry.fVirt & FVIRTKEY)) ConvertCharAccelerator(&entry);
    if (!(entry.fVirt & FVIRTKEY)) {
      // A character key: what the layout types, with Shift when it needs it.
      if (KeyIsShiftedChar(entry.key & 0xFF)) entry.fVirt |= FSHIFT;
      entry.key |= KEY_CHAR;
    }
    current.keys[0] = entry.key;
    current.ctrl = (entry.fVirt & FCONTROL) ? 1 : 0;
    current.shift = (entry.fVirt & FSHIFT) ? 1 : 0;
    current.alt = (entry.fVirt & FALT) ? 1 : 0;
    if (RegisterDefaultKey()) bindings.push_back(current);
  }
}

void CommandDatabase::ConvertCharAccelerator(ACCEL* entry) {
  const WORD key = entry->key;
  if (key >= 1 && key <= 26) {
    entry->fVirt = FVIRTKEY | FNOINVERT | FCONTROL;
    entry->key = key + 0x40;
  } else if (key >= 'A' && key <= 'Z') {
    entry->fVirt |= FVIRTKEY | FNOINVERT | FSHIFT;
  } else if (key >= 'a' && key <= 'z') {
    entry->key = key - 0x20;
    entry->fVirt |= FVIRTKEY | FNOINVERT;
  } else if (key >= '0' && key <= '9') {
    entry->fVirt |= FVIRTKEY | FNOINVERT;
  }
}

bool CommandDatabase::RegisterDefaultKey() {
  const uint32_t code = (((current.ctrl == 1 ? FCONTROL : 0) | (current.shift == 1 ? FSHIFT : 0) |
                          (current.alt == 1 ? FALT : 0))
                         << 8) |
                        current.keys[0];
  return usedDefaultKeys.insert(code).second;
}

void CommandDatabase::AddHeaderRecord() {
  current = KeyBinding{};
  CopyName(current.popupName, SHORTCUT_HEADER_NAME);
  CopyName(current.itemName, SHORTCUT_HEADER_ITEM);
  current.ctrl = SHORTCUT_FILE_SIGNATURE;
  current.alt = SHORTCUT_FILE_VERSION;
  bindings.push_back(current);
}
