// Operations on live menus by position: an item's text, a walk over the commands, emptying a
// menu, appending deep copies of another's items, and putting each command's shortcut text
// after the tab of its item.
#pragma once
#include "framework/core/fw_string.h"
#include "platform/base/types.h"
#include "platform/user/menu.h"

// The text of the item at `position`, whole; empty for an item without one.
CString MenuItemText(HMENU menu, int position);
// Calls `visit` with the id of every command item, in the pop-ups too, from the last position
// to the first (`visit` may not change the menu).
template <class Visit>
void MenuForEachCommand(HMENU menu, Visit visit);
// Removes every item; nothing for a null menu or one that is gone.
void MenuClear(HMENU menu);
// Appends copies of all items of `source` to `target`: texts and states as they are, pop-ups
// copied into new pop-ups.
void MenuCopyItems(HMENU source, HMENU target);
// Gives every command item (in the pop-ups too) its text up to the tab followed by the command's
// shortcut text from the command database, or its bare text when it has none; the size buttons
// of a maximised document window (0xF020, 0xF120, 0xF060) are left alone. The caller brackets
// a refresh of many items with UiBeginBatch and UiEndBatch.
void MenuRefreshShortcuts(HMENU menu);

template <class Visit>
void MenuForEachCommand(HMENU menu, Visit visit) {
  if (menu == 0) return;
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      MenuForEachCommand(sub, visit);
      continue;
    }
    if (const UINT id = GetMenuItemID(menu, i)) visit(id);
  }
}
