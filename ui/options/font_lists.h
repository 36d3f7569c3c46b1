// The font face and point-size lists of the text settings: combo boxes (isCombo 1) or list
// boxes (0) filled with the screen's faces (no raster faces, no vertical '@' faces) or the
// point-size table, read back, and LOGFONTs completed from the face they name.
#pragma once
#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

// The point sizes offered, ended by -1.
extern const int FONT_SIZES[];

// The number of faces added; the far-east default face selected when far-east text is on,
// else the first.
int FontFillFaceList(HWND control, int isCombo);
// The number of sizes added; the first selected.
int FontFillSizeList(HWND control, int isCombo);
// The selected row's size; without one a combo box's typed number held to 4..1024, or the
// first size for an empty or unreadable text and for a list box.
int FontGetSize(HWND control, int isCombo);
// 1 when the size's row is selected; a size not in the table is written into the combo box's
// edit field, no row selected.
int FontSelectSize(HWND control, int isCombo, int size);
// The selected row and its text in `out` (at least LF_FACESIZE bytes); -1 and empty for none.
int FontGetSelectedText(HWND control, int isCombo, char* out);
// 1 when the row was selected.
int ListSetSelection(HWND control, int isCombo, int row);
// The selected face into the LOGFONT, completed.
void FontFromSelection(HWND control, int isCombo, LOGFONTA* logFont);
// The whole LOGFONT of the first screen face of exactly its face name.
void FontCompleteLogFont(LOGFONTA* logFont);
// The row of the LOGFONT's face in a list of the faces in byte order.
int FontFaceIndex(const LOGFONTA* logFont);
// The face first in byte order at the first size, weight 400, plain; the far-east default face
// and character set when far-east text is on.
void FontDefaultLogFont(LOGFONTA* logFont);
