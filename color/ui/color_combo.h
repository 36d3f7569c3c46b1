// The colour drop-down of the program's dialogs, in two forms. The item form: a dialog item of
// the item-list window's class (item_wnd.h) whose row and pop-up grid show the entries of the
// colour context's current palette kind, with item ITEM_MORE for the drop-down's own colour (a
// colour block in the item's user data) and the colour dialog behind the grid's push button.
// The list form, for dialogs whose templates still hold an owner-drawn combo box: the own
// colour first, then the palette's entries, the dialog handing it its draw notifications.
// ColorComboSetColor and ColorComboDetach take either form. GUI thread only.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

class CItemListWnd;
struct ColorContext;
struct DRAWITEMSTRUCT;

// The item form.
// Makes item `id` of the dialog a colour drop-down showing `colour` (may be null) as item
// ITEM_MORE; `moreButton` gives the grid its push button. The window, or null when it cannot be
// made; without memory for the colour block it works without its own colour.
CItemListWnd* ColorComboAttach(ColorContext* context, HWND dialog, int id, const ColorRec* colour,
                               int unused, int moreButton);
// A WM_COMMAND of the dialog: 1 when `colour` was changed. Codes 1 and 3 take the chosen entry,
// 5 sets the count to the palette's, 11 runs the colour dialog while the own colour is current
// (its answer); any other code 0.
int ColorComboOnCommand(ColorContext* context, HWND dialog, WPARAM wParam, LPARAM lParam,
                        const char* caption, ColorRec* colour, const RECT* rect, uint32_t flags);
// The drop-down's draw callback: ITEM_MORE and below the own colour, others palette entries.
void ColorComboDrawItem(HWND item, HDC dc, int entry, const RECT* rect, void* context);
// The colour dialog the push button runs (a seam for tests): true with the colour replaced.
extern bool (*g_colorComboDialog)(ColorContext* context, HWND owner, const char* caption,
                                  ColorRec* colour, uint32_t flags);

// The list form.

// Makes combo box `id` of the dialog (CBS_OWNERDRAWFIXED) a colour drop-down showing `colour`,
// first in its list, then the entries of the current palette kind. 1, or 0 without the control.
int ColorComboAttach(ColorContext* context, HWND dialog, int id, const ColorRec* colour);
// A WM_COMMAND of the dialog: for a new choice in the drop-down its colour goes into `colour`
// and 1 is answered; anything else answers 0.
int ColorComboOnCommand(ColorContext* context, HWND dialog, WPARAM wParam, LPARAM lParam,
                        ColorRec* colour);
// Shows the colour as the drop-down's own; 0 when the drop-down has no own colour.
int ColorComboSetColor(HWND dialog, int id, const ColorRec* colour);
// A WM_DRAWITEM of the dialog for a drop-down: the entry's colour swatch; FALSE for another
// control.
BOOL ColorComboDrawItem(const DRAWITEMSTRUCT* item);
// Forgets the drop-down's colours (the item form's window goes with the dialog).
void ColorComboDetach(HWND dialog, int id);
