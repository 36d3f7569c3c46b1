// What the dialogs of the document's commands do around their own work: the shared UI font
// and the saved placement when one opens, its placement kept when it closes, and the reading
// of a whole number typed into a field.
#pragma once
#include "platform/base/types.h"

void DialogOpened(HWND dialog, int templateId);
void DialogClosing(HWND dialog, int templateId);

// The number in the field, held to minimum..maximum; false (the field focused, its text
// selected) when it holds no number.
bool DialogReadNumber(HWND dialog, int id, int minimum, int maximum, int* value);
