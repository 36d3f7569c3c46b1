// The colour dialog's name search: which entry of a list of names a typed text finds, and the
// search over the custom palette that makes the found entry the working colour.
#pragma once
#include "color/ui/color_dialog.h"

// The entry whose name holds the text, ignoring case (and the name's hyphens unless the text
// has one). A text led by a digit prefers a match at the name's start or after a non-digit;
// a match inside a longer number is the fallback (the last such entry). `current` when none
// matches or the text is empty.
int ColorDlgFindNameIn(const char* const* names, int count, const char* text, int current);
// The custom palette's entry the search field `editId` finds.
int ColorDlgFindByName(ColorDlgState* state, int editId, int current);
// A change of the search field: a newly found entry becomes the working colour with its name.
void ColorDlgOnSearchChanged(ColorDlgState* state);
