// The colour dialog's two menus and their commands: the options menu (picker style, adding the
// colour to the custom palette, swapping with the reference, the corrected display, the
// measuring instrument) and the
// custom palette's menu (store, delete, new, open, save as, save), and the palette's label.
#pragma once
#include "color/ui/color_dialog.h"

// Commands of the menus.
enum : int {
  CDLG_CMD_SWAP_REFERENCE = 111,
  CDLG_CMD_NEW_NAMED_COLOUR = 113,
  CDLG_CMD_HELP = 114,
  CDLG_CMD_DISPLAY_OPTION = 115,
  CDLG_CMD_SCREEN = 126,
  CDLG_CMD_LIST_LAYOUT = 127,
  CDLG_CMD_ADD_GRID = 131,
  CDLG_CMD_ADD_COLOUR = 132,
  CDLG_CMD_STORE = 146,
  CDLG_CMD_DELETE = 147,
  CDLG_CMD_NEW_PALETTE = 148,
  CDLG_CMD_OPEN_PALETTE = 149,
  CDLG_CMD_SAVE_PALETTE_AS = 150,
  CDLG_CMD_SAVE_PALETTE = 151,
  CDLG_CMD_NO_INSTRUMENT = 156,  // 157..160 the kinds 0..3
  CDLG_CMD_LAST_INSTRUMENT = 160,
};
inline constexpr int CDLG_PALETTE_MENU = 14338;
inline constexpr int CDLG_PALETTE_BUTTON = 79;
// The custom palette holds at most this many entries.
inline constexpr int CDLG_CUSTOM_CAPACITY = 3005;
// What the owner hears when the custom palette lost its last entry.
inline constexpr UINT COLOR_PALETTE_EMPTIED = 18436;

// The options menu built afresh into state->optionsMenu, its marks and greyed items set; with
// the help item last when asked.
HMENU ColorDlgBuildOptionsMenu(ColorDlgState* state, bool withHelp = false);
// Buttons 78 and 79: the menu tracked at the button's top right corner.
void ColorDlgTrackMenu(ColorDlgState* state, int button);
// The options commands and the palette commands; false for another command.
bool ColorDlgOnMenuCommand(ColorDlgState* state, HWND dialog, int command);
bool ColorDlgOnPaletteCommand(ColorDlgState* state, HWND dialog, int command);
void ColorDlgShowPaletteLabel(ColorDlgState* state);
// Asks whether to delete the named entry; true for Yes (No is the default).
bool ColorDlgConfirmDelete(HWND dialog, const char* name);
