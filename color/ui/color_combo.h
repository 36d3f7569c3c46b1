// The colour drop-down of the program's dialogs: an owner-drawn drop-down list that shows a
// colour and offers it with the entries of the colour context's current palette kind. The
// dialog hands it its draw and command notifications. The drop-down keeps its own copy of the
// colour until it is detached. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;
struct DRAWITEMSTRUCT;

// Makes combo box `id` of the dialog (CBS_OWNERDRAWFIXED) a colour drop-down showing `colour`,
// first in its list, then the entries of the current palette kind. 1, or 0 without the control.
int ColorComboAttach(ColorContext* context, HWND dialog, int id, const ColorRec* colour);
// A WM_COMMAND of the dialog: for a new choice in the drop-down its colour goes into `colour`
// and 1 is answered; anything else answers 0.
int ColorComboOnCommand(ColorContext* context, HWND dialog, WPARAM wParam, LPARAM lParam,
                        ColorRec* colour);
// Shows the colour as the drop-down's own.
void ColorComboSetColor(HWND dialog, int id, const ColorRec* colour);
// A WM_DRAWITEM of the dialog for a drop-down: the entry's colour swatch; FALSE for another
// control.
BOOL ColorComboDrawItem(const DRAWITEMSTRUCT* item);
// Forgets the drop-down's colours.
void ColorComboDetach(HWND dialog, int id);
