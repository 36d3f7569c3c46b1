// The colour dialog's What's This help: F1, the options menu's help item and the context menus
// of the picker, the mixing area, the strip and the swatch area, by the dialog's help table in
// which the picker's entry follows the view and the swatch area's the swatch under the point.
// GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "color/ui/color_dialog.h"

// The help id of the main picker in a view.
uint32_t ColorDlgViewHelpId(int view);
// The dialog's help table (pairs of control id and help id, ending with 0) for a request at the
// screen point; empty when the dialog has none.
std::vector<uint32_t> ColorDlgHelpTable(const ColorDlgState* state, POINT screen);
// The help of the control for a request at the screen point; nothing without a table.
void ColorDlgHelp(const ColorDlgState* state, HWND control, POINT screen);
// WM_CONTEXTMENU: the menus of the picker, the mixing area and the strip, the swatch area's help
// at once, else the shared What's This of the control. The control and the point are kept for
// the menus' help item.
void ColorDlgOnContextMenu(HWND dialog, ColorDlgState* state, HWND control, LPARAM point);
