// Sizing a combo box's dropped list to its items: its height to their count, its width to the
// longest of them.
#pragma once
#include "framework/wnd/wnd.h"

// With no items the dropped list is three times the closed height; else it holds every item,
// within the screen below it and at most `dropMax` high (`dropMax` too when the room below is
// under `dropMin`), in whole items. The combo is resized only when its dropped height changes.
// 0.
int ComboFitDropHeight(CWnd* combo, int dropMax, int dropMin);

// The dropped list as wide as the longest item in the combo's font, with its frame, the items'
// margins and a vertical scroll bar beside it; never narrower than the field (the combo box
// keeps it on the screen).
void ComboFitDroppedWidth(CWnd* combo);
