// Operations on live menus by position: emptying one, appending deep copies of another's items,
// and putting each command's shortcut text after the tab of its item.
#pragma once
#include "platform/base/types.h"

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
