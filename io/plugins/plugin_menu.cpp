/*
 * Moves the filter commands in and out of the program's menus. Expansion swaps the placeholder
 * item for one pop-up per category; removal walks the menus, drops the commands by id and puts the
 * placeholder back, so that the next expansion finds it. The ids are the link to the list: command
 * 33501 + n is entry n.
 */
#include "io/plugins/plugin_menu.h"

#include <algorithm>
#include <cstring>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "io/plugins/plugin_filters.h"
#include "io/plugins/plugins.h"
#include "platform/user/menu.h"

namespace {

HMENU (*g_mainMenu)() = nullptr;
HWND (*g_mainWindow)() = nullptr;

bool IsSeparator(HMENU menu, int position) {
  const UINT state = GetMenuState(menu, UINT(position), MF_BYPOSITION);
  // For a pop-up GetMenuState returns the item count in the high byte, so one with 8 items would
  // show the MF_SEPARATOR bit (0x800); the MF_POPUP test keeps it out.
  return state != UINT(-1) && !(state & MF_POPUP) && (state & MF_SEPARATOR);
}

void InsertPlaceholder(HMENU menu, int position) {
  InsertMenuA(menu, UINT(position), MF_BYPOSITION | MF_STRING, PLUGIN_MENU_PLACEHOLDER,
              ResLoadString(PLUGIN_STR_PLACEHOLDER));
}

void InsertSeparator(HMENU menu, int position) {
  InsertMenuA(menu, UINT(position), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

}  // namespace

void PlugInSetShellHooks(HMENU (*mainMenu)(), HWND (*mainWindow)()) {
  g_mainMenu = mainMenu;
  g_mainWindow = mainWindow;
}

bool PlugInExpandMenu(HMENU menu, int position) {
  if (!menu) return false;
  const bool atPlaceholder = GetMenuItemID(menu, position) == UINT(PLUGIN_MENU_PLACEHOLDER);
  if (PlugInFilterCount() == 0) {
    if (atPlaceholder) return false;
    InsertPlaceholder(menu, position);
    return true;
  }
  g_plugInFilters->menu = menu;
  g_plugInFilters->firstCommand = PLUGIN_FIRST_COMMAND;
  if (!atPlaceholder) return false;
  RemoveMenu(menu, UINT(position), MF_BYPOSITION);
  // Removal leaves the separators in place, so one is added only where none stands. With it
  // inserted at 3, the pop-ups start at 4.
  if (position > 0 && !IsSeparator(menu, position - 1)) InsertSeparator(menu, position++);
  // The list is sorted: the filters of one category follow each other.
  const int count =
      std::min(PlugInFilterCount(), PLUGIN_LAST_COMMAND - PLUGIN_FIRST_COMMAND + 1);
  HMENU popup = 0;
  const char* category = nullptr;
  for (int i = 0; i < count; ++i) {
    PlugInFilterEntry& entry = g_plugInFilters->entries[size_t(i)];
    if (!popup || std::strcmp(entry.category, category) != 0) {
      const HMENU next = CreatePopupMenu();
      if (!next) {
        ReportNoMemoryAt(__FILE__, __LINE__);
        break;
      }
      // A finished pop-up enters the menu when the next category begins; the last one does so
      // after the loop.
      if (popup)
        InsertMenuA(menu, UINT(position++), MF_BYPOSITION | MF_POPUP, UINT_PTR(popup), category);
      popup = next;
      category = entry.category;
    }
    AppendMenuA(popup, MF_STRING, UINT_PTR(PLUGIN_FIRST_COMMAND + i), entry.title);
    entry.popup = popup;
  }
  if (popup)
    InsertMenuA(menu, UINT(position++), MF_BYPOSITION | MF_POPUP, UINT_PTR(popup), category);
  if (position < GetMenuItemCount(menu) && !IsSeparator(menu, position))
    InsertSeparator(menu, position);
  return true;
}

bool PlugInRemoveMenuEntries(HMENU menu, HMENU parent, int positionInParent) {
  bool removed = false;
  // From last to first, a removal shifts only positions already visited.
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const UINT id = GetMenuItemID(menu, i);
    if (id >= UINT(PLUGIN_FIRST_COMMAND) && id <= UINT(PLUGIN_LAST_COMMAND)) {
      RemoveMenu(menu, UINT(i), MF_BYPOSITION);
      removed = true;
      // The placeholder goes behind the pop-up, whose own position the caller still needs; once
      // the emptied pop-up is removed, the placeholder takes over that position.
      if (id == UINT(PLUGIN_FIRST_COMMAND) && parent) InsertPlaceholder(parent, positionInParent + 1);
      continue;
    }
    const HMENU sub = id == UINT(-1) ? GetSubMenu(menu, i) : HMENU(0);
    if (sub && PlugInRemoveMenuEntries(sub, menu, i)) {
      removed = true;
      if (GetMenuItemCount(sub) == 0) {
        RemoveMenu(menu, UINT(i), MF_BYPOSITION);
        // RemoveMenu only detaches a pop-up, so its handle must be destroyed here.
        DestroyMenu(sub);
      }
    }
  }
  return removed;
}

bool PlugInUpdateMenu() {
  const HMENU menu = g_mainMenu ? g_mainMenu() : HMENU(0);
  return menu && PlugInRemoveMenuEntries(menu, 0, 0);
}

void PlugInShowAbout(int commandId) {
  if (!PlugInIsFilterCommand(commandId)) return;
  PlugInAbout(commandId - PLUGIN_FIRST_COMMAND, g_mainWindow ? g_mainWindow() : HWND(0));
}
