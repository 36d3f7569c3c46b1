// Unit names in the controls of a dialog: filling a combo box, list box or static text with
// the names of a unit list (codes ended by -1), reading the chosen unit back and choosing one.
// The flags pick the kind of control and the name variant (UnitListKind, UnitNameVariant).
#pragma once
#include "platform/base/types.h"

// A combo box or list box is emptied and gets every name; a static text the first unit's name.
void UnitFillList(HWND dialog, int controlId, const int* list, int flags);
// The unit of the selected index; the first unit of the list for a static text, when nothing
// is selected or the index lies past the list; 0 for a null list.
int UnitGetSelected(HWND dialog, int controlId, const int* list, int flags);
// Selects the item that shows the unit's name, searched from index 0 (so from the second item
// on, wrapping round).
void UnitSelect(HWND dialog, int controlId, int flags, int unit);
