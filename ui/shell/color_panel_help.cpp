// What's This on the colour panel: its help table, with the help contexts of the swatches by the
// part under the pointer and those of the picker and the custom palette by what they show.
#include "foundation/ui/context_help.h"
#include "framework/core/module_state.h"
#include "platform/help/help.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/color_panel.h"

// Contexts are offsets added to BASE: the picker with pickerKind 4 and paletteKind 6 gives
// 0x38000497.
DWORD ColorPanelHelpId(int control, int part, int pickerKind, int paletteKind, DWORD tableValue) {
  constexpr DWORD BASE = 0x38000000;
  if (control == CPANEL_SWATCHES) {
    switch (part) {
      case SWATCH_HIT_RESET: return BASE + 0x498;
      case SWATCH_HIT_SWAP: return BASE + 0x499;
      case SWATCH_HIT_PAINT: return BASE + 0x49a;
      // The paper swatch and the space outside all parts share this context.
      default: return BASE + 0x49b;
    }
  }
  if (control != CPANEL_PICKER && control != CPANEL_CUSTOM) return tableValue;
  static constexpr int BY_KIND[][2] = {{1, 0x47b}, {2, 0x428}, {3, 0x47c}, {5, 0x479}, {6, 0x480},
                                       {7, 0x47e}, {9, 0x41b}, {10, 0x47d}, {13, 0x482}};
  static constexpr int BY_PALETTE[][2] = {{1, 0x48a}, {2, 0x489}, {3, 0x488}, {5, 0x405}, {6, 0x497},
                                          {7, 0x483}, {8, 0x487}, {9, 0x484}, {10, 0x485}, {11, 0x486},
                                          {12, 0x49f}, {13, 0x4a1}, {14, 0x4a3}, {15, 0x4a5}};
  // Kind 4 has no entry in BY_KIND, because a palette view is told apart by its paletteKind
  // instead.
  if (pickerKind == 4) {
    for (const auto& p : BY_PALETTE)
      if (p[0] == paletteKind) return BASE + DWORD(p[1]);
  } else {
    for (const auto& k : BY_KIND)
      if (k[0] == pickerKind) return BASE + DWORD(k[1]);
  }
  return CPANEL_PICKER;
}

void ColorPanelHelp(const ColorPanelState* state, HWND control, POINT screen) {
  const auto* table = static_cast<const DWORD*>(HelpFindIdTable(AfxGetResourceHandle(), PANEL_COLOUR, nullptr));
  if (!table || !control) return;
  constexpr int MAX_ENTRIES = 32;
  // The table is pairs of control id and context, ended by a zero id. The two extra zeroed DWORDs
  // keep that end mark in place even when all 32 pairs are filled.
  DWORD copy[2 * MAX_ENTRIES + 2] = {};
  POINT at = screen;
  // Converts the copy `at`, since ColorSwatchHit expects coordinates relative to the swatch
  // control.
  ScreenToClient(state->swatches, &at);
  RECT client;
  GetClientRect(state->swatches, &client);
  // A client rectangle starts at 0, 0, so right and bottom are the width and height. The part
  // affects only the swatches' entry.
  const int part = ColorSwatchHit(client.right, client.bottom, at.x, at.y);
  // Pairs beyond the 32nd are not copied, so a control listed there would get no context from this
  // table.
  for (int n = 0; n < MAX_ENTRIES && table[2 * n]; ++n) {
    copy[2 * n] = table[2 * n];
    copy[2 * n + 1] = ColorPanelHelpId(int(table[2 * n]), part, state->pickerKind, state->paletteKind, table[2 * n + 1]);
  }
  char helpFile[MAX_PATH];
  AppGetHelpPath(helpFile, sizeof helpFile);
  // HELP_WM_HELP takes the array of pairs as its data and looks up the control's own id in it.
  WinHelpA(control, helpFile, HELP_WM_HELP, ULONG_PTR(copy));
}
