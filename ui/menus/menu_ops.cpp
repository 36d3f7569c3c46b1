#include "ui/menus/menu_ops.h"

#include <string>
#include <vector>

#include "platform/user/menu.h"
#include "ui/menus/command_database.h"
#include "ui/menus/ui_record.h"

namespace {

// The state bits an item keeps when it is copied or given a new text.
constexpr UINT KEPT_STATE = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBREAK |
                            MF_MENUBARBREAK | MF_HELP | MF_SEPARATOR;

std::string ItemText(HMENU menu, int position) {
  const int length = GetMenuStringA(menu, (UINT)position, nullptr, 0, MF_BYPOSITION);
  std::vector<char> text((size_t)length + 1, 0);
  GetMenuStringA(menu, (UINT)position, text.data(), length + 1, MF_BYPOSITION);
  return text.data();
}

bool IsSizeButton(UINT id) { return id == 0xF020 || id == 0xF120 || id == 0xF060; }

}  // namespace

CString MenuItemText(HMENU menu, int position) { return ItemText(menu, position).c_str(); }

void MenuClear(HMENU menu) {
  const int count = menu ? GetMenuItemCount(menu) : -1;
  for (int i = 0; i < count; ++i) RemoveMenu(menu, 0, MF_BYPOSITION);
}

void MenuCopyItems(HMENU source, HMENU target) {
  const int count = source ? GetMenuItemCount(source) : -1;
  for (int i = 0; i < count; ++i) {
    const UINT state = GetMenuState(source, (UINT)i, MF_BYPOSITION) & KEPT_STATE;
    const std::string text = ItemText(source, i);
    if (HMENU sub = GetSubMenu(source, i)) {
      HMENU copy = CreatePopupMenu();
      MenuCopyItems(sub, copy);
      AppendMenuA(target, (state & ~MF_SEPARATOR) | MF_POPUP, (UINT_PTR)copy, text.c_str());
    } else if (state & MF_SEPARATOR) {
      AppendMenuA(target, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(target, state | MF_STRING, GetMenuItemID(source, i), text.c_str());
    }
  }
}

void MenuRefreshShortcuts(HMENU menu) {
  const int count = menu ? GetMenuItemCount(menu) : -1;
  CommandDatabase* database = UiGetCommandDatabase();
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      MenuRefreshShortcuts(sub);
      continue;
    }
    const UINT state = GetMenuState(menu, (UINT)i, MF_BYPOSITION);
    const UINT id = GetMenuItemID(menu, i);
    if ((state & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) || id == 0 || IsSizeButton(id))
      continue;
    std::string text = ItemText(menu, i);
    text = text.substr(0, text.find('\t'));
    CString shortcut;
    if (database) database->GetShortcutText(id, &shortcut);
    text += shortcut.GetString();
    ModifyMenuA(menu, (UINT)i, MF_BYPOSITION | MF_STRING | (state & KEPT_STATE), id,
                text.c_str());
  }
}
