// The plug-in filters in the main menu: the placeholder item expanded into one pop-up of
// filter commands for each category when its menu is about to show, the filter items taken
// out again (after a load, before the menus are customised or saved, at exit), and a filter's
// about box. The main menu and the main window come from the shell. GUI thread only.
#pragma once
#include "platform/base/types.h"

// Installs the shell's main menu and main window (null: none).
void PlugInSetShellHooks(HMENU (*mainMenu)(), HWND (*mainWindow)());
// Expands the placeholder at `position` of `menu` into the loaded filters' pop-ups between
// separators; with no filter loaded, puts the placeholder back there when another item
// stands at the position. True when the menu changed.
bool PlugInExpandMenu(HMENU menu, int position);
// Takes every filter item out of `menu` and its sub-menus (last to first), the emptied
// pop-ups with them, and puts the placeholder back into `parent` after `positionInParent`
// where the first filter stood. True when a filter item was removed.
bool PlugInRemoveMenuEntries(HMENU menu, HMENU parent, int positionInParent);
// The same over the main menu.
bool PlugInUpdateMenu();
// The about box of the filter of a filter command over the main window; nothing for another
// id.
void PlugInShowAbout(int commandId);
