// The reading of a whole number typed into a field of a dialog of the document's commands.
#pragma once
#include "platform/base/types.h"

// The number in the field, held to minimum..maximum; false (the field focused, its text
// selected) when it holds no number.
bool DialogReadNumber(HWND dialog, int id, int minimum, int maximum, int* value);
