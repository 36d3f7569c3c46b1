#include "document/dialogs/palette_dialog.h"

#include <algorithm>
#include <cstdio>

#include "document/dialogs/dialog_help.h"
#include "foundation/res_string.h"
#include "foundation/report.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "raster/palettes/palette.h"
#include "ui/options/app_globals.h"
#include "ui/options/combo_ids.h"

namespace {

constexpr int DLG_PALETTE = 12042;
constexpr int ID_START = 105, ID_COUNT = 112;
constexpr UINT STR_RAMP = PALETTE_START_CUSTOM + 1, STR_GREYS = STR_RAMP + 1,
               STR_HUES = STR_GREYS + 1, STR_STD236 = STR_HUES + 1, STR_STD16 = STR_STD236 + 1;
constexpr UINT STR_COUNT = 35257;  // ID_STR_PALETTE_COUNT
constexpr int FULL = 256;

// The one open dialog's state: the caller's palette and the one shown.
struct PaletteDialogState {
  PaletteRec** holder;
  int maxCount;
  PaletteRec* custom;  // a copy of the given palette, or null
  PaletteRec* shown;
};
PaletteDialogState g_state;

// A 256-entry palette whose entry i is `colour(i)`.
template <typename Colour>
PaletteRec* Built(Colour colour) {
  PaletteRec* palette = PalCreate(PAL_COLORS, FULL);
  if (palette == nullptr) return nullptr;
  for (int i = 0; i < FULL; ++i) {
    int rgb[3];
    colour(i, rgb);
    PalSetEntry(palette, i, rgb[0], rgb[1], rgb[2]);
  }
  return palette;
}

void Ramp(int i, int* c) {
  if (i <= 85) c[0] = 3 * i, c[1] = 0, c[2] = 0;
  else if (i <= 170) c[0] = 255, c[1] = 3 * (i - 85), c[2] = 0;
  else c[0] = 255, c[1] = 255, c[2] = 3 * (i - 170);
}

void Hues(int i, int* c) {
  if (i <= 41) c[0] = 255 - 6 * i, c[1] = 0, c[2] = 255;
  else if (i <= 83) c[0] = 0, c[1] = 6 * (i - 41), c[2] = 255;
  else if (i <= 125) c[0] = 0, c[1] = 255, c[2] = 249 - 6 * (i - 84);
  else if (i <= 167) c[0] = 6 * (i - 125), c[1] = 255, c[2] = 0;
  else if (i <= 209) c[0] = 255, c[1] = 249 - 6 * (i - 168), c[2] = 0;
  else if (i <= 251) c[0] = 255, c[1] = 0, c[2] = 6 * (i - 209);
  else c[0] = c[1] = c[2] = 85 * (i - 252);
}

// Shows the chosen start palette and its number of colours.
void Choose(HWND dialog, PaletteDialogState* s) {
  const UINT entry = ComboGetSelectedId(dialog, ID_START, PALETTE_START_CUSTOM, PALETTE_START_LAST);
  PaletteRec* chosen = entry == PALETTE_START_CUSTOM ? PalCopy(s->custom) : PaletteStartPalette(entry);
  if (chosen == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  PalFree(s->shown);
  s->shown = chosen;
  char text[RES_STRING_MAX + 16];
  std::snprintf(text, sizeof text, ResLoadString(STR_COUNT), std::min(PalGetCount(chosen), s->maxCount));
  SetDlgItemTextA(dialog, ID_COUNT, text);
}

// The holder takes the shown colours, at most maxCount of them; false when memory runs out.
bool Keep(PaletteDialogState* s) {
  const int count = std::min(PalGetCount(s->shown), s->maxCount);
  PaletteRec* kept = PalCreate(PAL_COLORS, count);
  if (kept == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    int r = 0, g = 0, b = 0;
    PalGetEntry(s->shown, &r, &g, &b, i);
    PalSetEntry(kept, i, r, g, b);
  }
  PalFree(*s->holder);
  *s->holder = kept;
  return true;
}

INT_PTR CALLBACK PaletteDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PaletteDialogState* s = &g_state;
  bool handled = false;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_PALETTE, &handled);
  if (handled) return answer;
  switch (message) {
    case WM_INITDIALOG:
      // The own palette is offered when one was given.
      ComboFillIds(dialog, ID_START, s->custom ? PALETTE_START_CUSTOM : STR_RAMP, PALETTE_START_LAST,
                   s->custom ? PALETTE_START_CUSTOM : STR_STD236);
      Choose(dialog, s);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case ID_START:
          if (HIWORD(wParam) == CBN_SELCHANGE) Choose(dialog, s);
          return TRUE;
        case IDOK:
          if (s->shown && Keep(s)) EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

PaletteRec* PaletteStartPalette(UINT entry) {
  switch (entry) {
    case STR_RAMP: return Built(Ramp);
    case STR_GREYS: return PalCreate(PAL_GRAY_RAMP, 0);
    case STR_HUES: return Built(Hues);
    case STR_STD236: return PalCreate(PAL_STD236, 0);
    case STR_STD16: return PalCreate(PAL_STD16, 0);
    default: return nullptr;
  }
}

int RunPaletteDialog(PaletteRec** holder, int maxCount) {
  PaletteDialogState* s = &g_state;
  *s = {holder, std::clamp(maxCount, 1, FULL), nullptr, nullptr};
  // An empty holder starts from the standard colours, any other from its own.
  if (*holder) {
    s->custom = PalCopy(*holder);
    if (s->custom == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return 0;
    }
  }
  const INT_PTR result = RunDialog(DLG_PALETTE, GetActiveWindow(), PaletteDlgProc, 0);
  PalFree(s->custom);
  PalFree(s->shown);
  *s = {};
  return result == 1;
}
