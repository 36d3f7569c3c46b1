// Changes to a toolbar's button set: buttons added, copied with their state, removed (keeping no
// separator at either end and none doubled), separators toggled, and a new toolbar of the
// user's. The bar's own ToolbarRemoveItem and ToolbarToggleSeparator work through these.
#pragma once
#include "ui/frame/toolbars/app_toolbar.h"

class CFrameWnd;

// A button of `commandId` (0: a separator) inserted at `position` (held to the set) of the
// toolbar's current set, made when missing; placed on the bar with `place`. Null when the
// command has no item.
CBarItem* ToolbarAddButton(CAppToolbar* bar, int position, UINT commandId, bool place);
// As ToolbarAddButton for the item's command, the new pair taking the item's state.
CBarItem* ToolbarInsertCopy(CAppToolbar* bar, int position, CBarItem* item, bool place);
// Deletes both twins, deselected and their child windows gone first.
void ToolbarDeleteItemPair(CBarItem* item);
// A toolbar of the user's, floating at (x, y) with the next free id and previous side top,
// holding a copy of `item` when given; false when its window cannot be made.
bool ToolbarCreateNew(CFrameWnd* frame, const char* name, int width, int height, int x, int y,
                      bool visible, CBarItem* item);
// The client rectangle less the margins and 2 more on each side.
void ToolbarButtonArea(CAppToolbar* bar, RECT* area);
// Whether no two buttons fit side by side in the button area.
bool ToolbarIsSingleColumn(CAppToolbar* bar);
