// The palette dialog (12042): a 16 x 16 grid of the palette's colours, in which the user chooses
// a cell or a range of cells with the mouse and sets its colour, or a ramp over the range,
// through the colour dialog, adds colours and deletes them; the palette shown starts as the
// given one (to which Reset goes back) or one of the built-in ones (a ramp from black through
// red and yellow to white, the greys, a circle of hues, the standard 236 and the standard 16
// colours, and the cool and the warm ramp when their files of the shared folder load) or the
// display palette of inks made in the inks dialog. The user's palette is opened from and saved
// to the colour engine's palette files, whose name the dialog shows. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct DocRecord;
struct PaletteRec;

// The start-palette entries of the dialog's list: the user's palette, then the built-in ones.
inline constexpr UINT PALETTE_START_CUSTOM = 35251;  // ID_STR_PALETTE_START_OWN
inline constexpr UINT PALETTE_START_LAST = 35256;

// Runs the dialog on *holder with at most `maxCount` colours; an empty holder starts from the
// standard 236 colours. `newPalette` 0 edits the given palette, which then keeps at least its
// number of colours (a shorter built-in palette is laid over its first entries, and no colour
// of them can be deleted), and without one the answer is 0 at once; 1 composes a new one of any
// number. On OK *holder is replaced by a new palette of the colours shown (the old one freed)
// and the answer is 1; 0 when cancelled, or (reported) when memory runs out. The inks button
// runs the installed inks dialog over `inks`, which keeps its own inks; a null record (no
// document, or a palette composed without inks) leaves the button off.
int RunPaletteDialog(PaletteRec** holder, int maxCount, int newPalette, DocRecord* inks);

// The built-in palette of a later entry of the list; null for another entry, or when memory
// runs out.
PaletteRec* PaletteStartPalette(UINT entry);
