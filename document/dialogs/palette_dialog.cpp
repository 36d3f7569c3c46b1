#include "document/dialogs/palette_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "color/cms_context.h"
#include "color/color_rec.h"
#include "color/convert.h"
#include "color/pal_custom.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "color/shared_file.h"
#include "color/tone_curves.h"
#include "color/ui/color_dialog.h"
#include "color/ui/pal_custom_file.h"
#include "color/ui/pal_grid.h"
#include "document/dialogs/dialog_help.h"
#include "document/doc_inks.h"
#include "foundation/file_path.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/report.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/files.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/tone_palette.h"
#include "ui/options/app_globals.h"
#include "ui/options/combo_ids.h"

namespace {

constexpr int DLG_PALETTE = 12042;
constexpr int ID_OPEN = 101, ID_SAVE = 102, ID_RESET = 103, ID_RESET_NEW = 104, ID_START = 105,
              ID_GRID = 106, ID_ADD = 107, ID_DELETE = 108, ID_FILE_NAME = 109, ID_EDIT = 110,
              ID_INKS = 111, ID_STATUS = 112;
// What the grid tells the dialog, the grid's id in wParam: the palette was edited; Add can or
// cannot take another colour; Delete can or cannot take the chosen ones.
constexpr UINT MSG_EDITED = 2024, MSG_ADD_OFF = 2025, MSG_ADD_ON = 2026, MSG_DELETE_OFF = 2027,
               MSG_DELETE_ON = 2028;
constexpr UINT STR_RAMP = PALETTE_START_CUSTOM + 1, STR_GREYS = STR_RAMP + 1,
               STR_HUES = STR_GREYS + 1, STR_STD236 = STR_HUES + 1, STR_STD16 = STR_STD236 + 1;
constexpr UINT STR_RANGE = 7598, STR_COLOUR = 7599, STR_FIRST_END = 6598, STR_LAST_END = 6599;
constexpr int FULL = 256, SIDE = 16;
// The start list's palette files of the shared folder, after the built-in palettes: the entry's
// string and the file's name.
constexpr UINT STR_COOL = 38640, STR_WARM = 38641;  // ID_STR_PALETTE_START_COOL, _WARM
constexpr struct {
  UINT entry, file;
} START_FILES[] = {{STR_COOL, 14712}, {STR_WARM, 14711}};

// The one open dialog's state. Both palettes hold maxCount entries, of which the first `count`
// (customCount) are colours; every edit goes to both, so the user's palette stays on offer
// while a built-in one is shown.
struct PaletteDialogState {
  PaletteRec** holder;
  int maxCount;
  int newPalette;
  DocRecord* inks;     // the record whose inks a palette can be made from, else null
  int minCount;        // the given palette's count when it is edited, else 1
  PaletteRec* given;   // a copy of the palette the dialog started with
  PaletteRec* custom;  // the user's palette
  int customCount;
  PaletteRec* shown;
  int count;
  int anchor, end;  // the selection's cells; the anchor is a colour
  bool dragging;
  WNDPROC gridProc;
  char path[MAX_PATH];  // the file the user's palette was opened from or saved to, else empty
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

void CopyEntries(PaletteRec* to, const PaletteRec* from, int count) {
  for (int i = 0; i < count; ++i) {
    int r = 0, g = 0, b = 0;
    PalGetEntry(from, &r, &g, &b, i);
    PalSetEntry(to, i, r, g, b);
  }
}

// A palette of maxCount entries: the given one's colours under the first `count` of `from`.
PaletteRec* Padded(const PaletteDialogState* s, const PaletteRec* from, int count) {
  PaletteRec* padded = PalCreate(PAL_COLORS, s->maxCount);
  if (padded == nullptr) return nullptr;
  CopyEntries(padded, s->given, std::min(PalGetCount(s->given), s->maxCount));
  CopyEntries(padded, from, count);
  return padded;
}

// A scratch copy of the current colour context with palette lists of its own, through which the
// engine's palette files are opened and saved, the user's custom palette left as it is. The
// engine notes each file it loads or saves in the colour settings as the custom palette's; the
// note is put back when the copy ends.
struct ScratchContext {
  ColorContext context;
  char setting[MAX_PATH];
};

bool ScratchBegin(ScratchContext* scratch, const char* path) {
  const ColorContext* current = CmsCurrentContext();
  if (current == nullptr) return false;
  ColorContext* c = &scratch->context;
  *c = *current;
  c->customList = {};
  c->sharedList = {};
  c->kind4List = {};
  c->customList.kind = PAL_KIND_CUSTOM;
  lstrcpynA(c->customList.path, *path ? path : current->customList.path, MAX_PATH);
  c->settingsFile = c->settingsPath;
  c->dataFolder = c->folderText;
  c->owner = 0;
  c->dialog = nullptr;
  c->ownBlock = nullptr;
  if (ProfGetPathSetting(scratch->setting, MAX_PATH, c->settingsFile) <= 0) scratch->setting[0] = 0;
  return true;
}

void ScratchEnd(ScratchContext* scratch) {
  ColorContext* c = &scratch->context;
  char now[MAX_PATH];
  if (ProfGetPathSetting(now, MAX_PATH, c->settingsFile) <= 0) now[0] = 0;
  if (std::strcmp(now, scratch->setting) != 0)
    InstSetPath(scratch->setting[0] ? scratch->setting : nullptr, c->settingsFile);
  PalKindFree(&c->customList);
  PalKindFree(&c->sharedList);
  PalKindFree(&c->kind4List);
}

// The first 256 colours of the copy's list of `kind` as RGB; null when memory runs out.
PaletteRec* LoadedColours(ColorContext* context, int kind) {
  const int count = std::min(PalKindCount(context, kind), FULL);
  PaletteRec* palette = PalCreate(PAL_COLORS, std::max(count, 1));
  for (int i = 0; palette && i < count; ++i) {
    ColorRec colour = {}, rgb = {};
    PalKindEntry(context, kind, i, &colour, nullptr);
    ClrConvert(&rgb, CLR_RGB, &colour);
    PalSetEntry(palette, i, rgb.comp[2], rgb.comp[1], rgb.comp[0]);
  }
  return palette;
}

// The start list's palette file of `entry` from the shared folder; null when it does not load.
PaletteRec* StartFile(UINT entry, int* count) {
  for (const auto& file : START_FILES) {
    if (file.entry != entry) continue;
    ScratchContext scratch;
    char path[MAX_PATH];
    // A file that is missing or of another kind is left out without a word.
    if (!ClrSharedFilePath(path, MAX_PATH, ResLoadString(file.file)) ||
        GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES ||
        !PalFileCheck(path, PAL_FILE_PACKED) || !ScratchBegin(&scratch, path))
      return nullptr;
    PalCustomLoad(&scratch.context, path, PAL_FILE_PACKED);
    PaletteRec* palette = nullptr;
    if (scratch.context.customList.loadResult) {
      *count = std::min(PalKindCount(&scratch.context, PAL_KIND_CUSTOM), FULL);
      palette = LoadedColours(&scratch.context, PAL_KIND_CUSTOM);
    }
    ScratchEnd(&scratch);
    return palette;
  }
  return nullptr;
}

// The file name of the path, shown in the dialog.
void ShowFileName(HWND dialog, const char* path) {
  char name[MAX_PATH] = "";
  FileSplitPath(path, nullptr, name);
  SetDlgItemTextA(dialog, ID_FILE_NAME, name);
}

// The cells of the grid control: each `cell` pixels across and up, a pixel between them.
SIZE CellSize(HWND grid) {
  RECT client;
  GetClientRect(grid, &client);
  return {std::max<LONG>(client.right / SIDE - 1, 1), std::max<LONG>(client.bottom / SIDE - 1, 1)};
}

RECT CellBox(HWND grid, int i) {
  const SIZE cell = CellSize(grid);
  const LONG x = (cell.cx + 1) * (i % SIDE) + 1, y = (cell.cy + 1) * (i / SIDE) + 1;
  return {x, y, x + cell.cx, y + cell.cy};
}

int CellAt(HWND grid, int x, int y) {
  const SIZE cell = CellSize(grid);
  const int column = std::min(std::max(x - 1, 0) / int(cell.cx + 1), SIDE - 1);
  const int row = std::min(std::max(y - 1, 0) / int(cell.cy + 1), SIDE - 1);
  return column + SIDE * row;
}

// The cell's number and, when it is a colour, its red, green and blue.
std::string Readout(const PaletteDialogState* s, int i) {
  std::string text = std::to_string(i);
  if (i < s->count) {
    int r = 0, g = 0, b = 0;
    PalGetEntry(s->shown, &r, &g, &b, i);
    char colour[RES_STRING_MAX + 32];
    std::snprintf(colour, sizeof colour, ResLoadString(STR_COLOUR), r, g, b);
    text += colour;
  }
  return text;
}

void ShowStatus(HWND dialog, const PaletteDialogState* s) {
  const int lo = std::min(s->anchor, s->end), hi = std::max(s->anchor, s->end);
  std::string text = Readout(s, lo);
  if (hi != lo) {
    char range[2 * RES_STRING_MAX + 16];
    std::snprintf(range, sizeof range, ResLoadString(STR_RANGE), text.c_str(),
                  Readout(s, hi).c_str());
    text = range;
  }
  SetDlgItemTextA(dialog, ID_STATUS, text.c_str());
}

// The chosen colours can go: they are colours, not all of them, and an edited palette keeps
// the colours its image's pixels may name.
bool CanDelete(const PaletteDialogState* s) {
  const int lo = std::min(s->anchor, s->end), hi = std::max(s->anchor, s->end);
  const int left = s->count - (hi - lo + 1);
  return hi < s->count && left >= 1 && left >= s->minCount;
}

void Tell(HWND dialog, UINT message) { SendMessageA(dialog, message, WPARAM(ID_GRID), 0); }

// Add while there is room; Delete while the chosen colours can go.
void TellButtons(HWND dialog, const PaletteDialogState* s) {
  Tell(dialog, s->count < s->maxCount ? MSG_ADD_ON : MSG_ADD_OFF);
  Tell(dialog, !s->dragging && CanDelete(s) ? MSG_DELETE_ON : MSG_DELETE_OFF);
}

bool Chosen(int i, int anchor, int end) {
  return i >= std::min(anchor, end) && i <= std::max(anchor, end);
}

// The selection moves to anchor..end; only the cells that came into it or left it are drawn
// again.
void Select(HWND dialog, PaletteDialogState* s, int anchor, int end) {
  HWND grid = GetDlgItem(dialog, ID_GRID);
  for (int i = 0; i < SIDE * SIDE; ++i)
    if (Chosen(i, s->anchor, s->end) != Chosen(i, anchor, end)) {
      const RECT box = CellBox(grid, i);
      InvalidateRect(grid, &box, FALSE);
    }
  s->anchor = anchor;
  s->end = end;
  ShowStatus(dialog, s);
  TellButtons(dialog, s);
}

// The colours changed: every cell is drawn again, from the first one chosen.
void ShowFromFirstCell(HWND dialog, PaletteDialogState* s) {
  InvalidateRect(GetDlgItem(dialog, ID_GRID), nullptr, FALSE);
  Select(dialog, s, 0, 0);
}

// Cells past the colours show the dialog's face. A colour is a box inset by 2 in a raised bevel
// when the program's cells are bevelled, else the whole cell; the chosen cells get a black and
// within it a white frame.
void PaintGrid(HWND grid, HDC dc, const RECT& dirty, const PaletteDialogState* s) {
  FillRect(dc, &dirty, GetSysColorBrush(COLOR_3DFACE));
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0)), white = CreateSolidBrush(RGB(255, 255, 255));
  for (int i = 0; i < SIDE * SIDE; ++i) {
    RECT box = CellBox(grid, i), overlap;
    if (!IntersectRect(&overlap, &box, &dirty)) continue;
    if (i < s->count) {
      RECT swatch = box;
      if (g_palGridBevel)
        for (int ring = 0; ring < 2; ++ring)
          DrawEdge(dc, &swatch, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
      int r = 0, g = 0, b = 0;
      PalGetEntry(s->shown, &r, &g, &b, i);
      HBRUSH colour = CreateSolidBrush(RGB(r, g, b));
      FillRect(dc, &swatch, colour);
      DeleteObject(colour);
    }
    if (Chosen(i, s->anchor, s->end)) {
      FrameRect(dc, &box, black);
      InflateRect(&box, -1, -1);
      FrameRect(dc, &box, white);
    }
  }
  DeleteObject(black);
  DeleteObject(white);
}

// The string of the start palette chosen; 0 for none.
UINT SelectedStart(HWND dialog) {
  const UINT entry = ComboGetSelectedId(dialog, ID_START, PALETTE_START_CUSTOM, PALETTE_START_LAST);
  return entry ? entry : ComboGetSelectedId(dialog, ID_START, STR_COOL, STR_WARM);
}

// The palette shown became the user's: the list names it, without a file when it was another.
void Edited(HWND dialog, PaletteDialogState* s) {
  InvalidateRect(GetDlgItem(dialog, ID_GRID), nullptr, FALSE);
  ShowStatus(dialog, s);
  TellButtons(dialog, s);
  PaletteRec* copy = PalCopy(s->shown);
  if (copy == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  PalFree(s->custom);
  s->custom = copy;
  s->customCount = s->count;
  if (SelectedStart(dialog) != PALETTE_START_CUSTOM) {
    s->path[0] = 0;
    ShowFileName(dialog, s->path);
    ComboSelectStringId(dialog, ID_START, PALETTE_START_CUSTOM);
  }
}

// The colour dialog on entry `i`'s colour (black past the colours); false when cancelled.
bool AskColour(HWND dialog, const PaletteDialogState* s, int i, UINT title, int rgb[3]) {
  int r = 0, g = 0, b = 0;
  if (i < s->count) PalGetEntry(s->shown, &r, &g, &b, i);
  ColorRec colour = ClrPlain(CLR_RGB, b, g, r, 0), chosen = {};
  if (!ColorDialogRun(CmsCurrentContext(), dialog, title ? ResLoadString(title) : nullptr, &colour,
                      nullptr, 0))
    return false;
  ClrConvert(&chosen, CLR_RGB, &colour);
  rgb[0] = chosen.comp[2], rgb[1] = chosen.comp[1], rgb[2] = chosen.comp[0];
  return true;
}

// One cell takes the colour chosen; a range a ramp from the colour chosen for its lower end to
// the one for its higher end, the cells past the colours becoming colours.
void EditSelection(HWND dialog, PaletteDialogState* s) {
  const int lo = std::min(s->anchor, s->end), hi = std::max(s->anchor, s->end);
  int first[3], last[3];
  if (lo == hi) {
    if (!AskColour(dialog, s, lo, 0, first)) return;
    PalSetEntry(s->shown, lo, first[0], first[1], first[2]);
  } else {
    int* atAnchor = s->anchor == lo ? first : last;
    int* atEnd = s->anchor == lo ? last : first;
    if (!AskColour(dialog, s, s->anchor, STR_FIRST_END, atAnchor) ||
        !AskColour(dialog, s, std::min(s->end, s->count - 1), STR_LAST_END, atEnd))
      return;
    for (int n = 0; n <= hi - lo; ++n) {
      int c[3];
      for (int k = 0; k < 3; ++k)
        c[k] = first[k] + int(std::lround(double(n) * (last[k] - first[k]) / (hi - lo)));
      PalSetEntry(s->shown, lo + n, c[0], c[1], c[2]);
    }
  }
  s->count = std::max(s->count, hi + 1);
  Tell(dialog, MSG_EDITED);
}

// A colour chosen from black after the others, which becomes the selection.
void AddColour(HWND dialog, PaletteDialogState* s) {
  int rgb[3];
  if (s->count >= s->maxCount || !AskColour(dialog, s, s->count, 0, rgb)) return;
  PalSetEntry(s->shown, s->count, rgb[0], rgb[1], rgb[2]);
  s->anchor = s->end = s->count++;
  Tell(dialog, MSG_EDITED);
}

// The chosen colours go, the ones after them moving down.
void DeleteColours(HWND dialog, PaletteDialogState* s) {
  if (!CanDelete(s)) return;
  const int lo = std::min(s->anchor, s->end), hi = std::max(s->anchor, s->end);
  for (int i = hi + 1; i < s->count; ++i) {
    int r = 0, g = 0, b = 0;
    PalGetEntry(s->shown, &r, &g, &b, i);
    PalSetEntry(s->shown, lo + i - hi - 1, r, g, b);
  }
  s->count -= hi - lo + 1;
  s->anchor = s->end = 0;
  Tell(dialog, MSG_EDITED);
}

LRESULT CALLBACK GridProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam) {
  PaletteDialogState* s = &g_state;
  HWND dialog = GetParent(grid);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(grid, &paint);
      PaintGrid(grid, dc, paint.rcPaint, s);
      EndPaint(grid, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return DefWindowProcA(grid, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      const int cell = CellAt(grid, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      SetCapture(grid);
      s->dragging = true;
      Select(dialog, s, std::min(cell, s->count - 1), cell);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->dragging) {
        const int cell = CellAt(grid, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (cell != s->end) Select(dialog, s, s->anchor, cell);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (s->dragging) ReleaseCapture();
      s->dragging = false;
      TellButtons(dialog, s);
      return 0;
    // The second press of a double click chooses its cell, which it then edits.
    case WM_LBUTTONDBLCLK: {
      const int cell = CellAt(grid, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      Select(dialog, s, std::min(cell, s->count - 1), cell);
      EditSelection(dialog, s);
      return 0;
    }
    default: break;
  }
  return CallWindowProcA(s->gridProc, grid, message, wParam, lParam);
}

// Shows the chosen start palette from its first cell.
void Choose(HWND dialog, PaletteDialogState* s) {
  const UINT entry = SelectedStart(dialog);
  PaletteRec* chosen = nullptr;
  int count = s->customCount, fileCount = 0;
  char file[MAX_PATH] = "";
  if (entry == PALETTE_START_CUSTOM) {
    chosen = PalCopy(s->custom);
    lstrcpynA(file, s->path, MAX_PATH);
  } else if (PaletteRec* built = entry >= STR_COOL ? StartFile(entry, &fileCount)
                                                   : PaletteStartPalette(entry)) {
    const int own = entry >= STR_COOL ? fileCount : PalGetCount(built);
    count = std::clamp(own, s->minCount, s->maxCount);
    chosen = Padded(s, built, std::min(own, s->maxCount));
    PalFree(built);
    if (entry >= STR_COOL)
      ClrSharedFilePath(file, MAX_PATH, ResLoadString(START_FILES[entry - STR_COOL].file));
  }
  if (chosen == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  PalFree(s->shown);
  s->shown = chosen;
  s->count = count;
  ShowFileName(dialog, file);
  ShowFromFirstCell(dialog, s);
}

// The user's palette becomes the first `count` colours of `from` (laid over the given palette)
// from the file at `path`, and is shown.
void Adopt(HWND dialog, PaletteDialogState* s, const PaletteRec* from, int count,
           const char* path) {
  PaletteRec* start = Padded(s, from, std::min(count, s->maxCount));
  if (start == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  PalFree(s->custom);
  s->custom = start;
  s->customCount = std::clamp(count, s->minCount, s->maxCount);
  lstrcpynA(s->path, path, MAX_PATH);
  ComboSelectStringId(dialog, ID_START, PALETTE_START_CUSTOM);
  Choose(dialog, s);
}

// The open dialog's palette file becomes the user's palette; a file that does not load changes
// nothing.
void OpenFile(HWND dialog, PaletteDialogState* s) {
  ScratchContext scratch;
  if (!ScratchBegin(&scratch, s->path)) return;
  ColorContext* c = &scratch.context;
  int kind = -1;
  if (PalCustomOpen(c, dialog, &kind, 0, 0) && c->customList.loadResult) {
    if (PaletteRec* loaded = LoadedColours(c, PAL_KIND_CUSTOM)) {
      const int count = std::min(PalKindCount(c, PAL_KIND_CUSTOM), FULL);
      Adopt(dialog, s, loaded, count, c->customList.path);
      PalFree(loaded);
    } else {
      ReportNoMemoryAt(__FILE__, __LINE__);
    }
  }
  ScratchEnd(&scratch);
}

// The colours shown saved as a palette file under a name the save dialog asks, each colour
// named by its own name.
void SaveFile(HWND dialog, PaletteDialogState* s) {
  ScratchContext scratch;
  if (!ScratchBegin(&scratch, s->path)) return;
  ColorContext* c = &scratch.context;
  PalCustomNew(c, c->customList.path);
  bool filled = true;
  for (int i = 0; filled && i < s->count; ++i) {
    int r = 0, g = 0, b = 0;
    PalGetEntry(s->shown, &r, &g, &b, i);
    const ColorRec colour = ClrPlain(CLR_RGB, b, g, r, 0);
    filled = PalSetCustomEntry(c, i, &colour, nullptr) == i;
  }
  if (!filled) {
    ReportNoMemoryAt(__FILE__, __LINE__);
  } else if (PalCustomSaveAs(c, dialog, 1)) {
    // The file is the user's palette's when that is the one shown.
    if (SelectedStart(dialog) == PALETTE_START_CUSTOM)
      lstrcpynA(s->path, c->customList.path, MAX_PATH);
    ShowFileName(dialog, c->customList.path);
  }
  ScratchEnd(&scratch);
}

// The user's palette becomes the display palette of the inks that the inks dialog makes for the
// record, which keeps its own inks.
void MakeFromInks(HWND dialog, PaletteDialogState* s) {
  const InksDialogRunner runInks = DocInksDialogRunner();
  ToneCurveSet* inks = nullptr;
  if (!runInks || !s->inks || !runInks(s->inks, &inks) || !inks) return;
  PaletteRec* made = PalCreate(PAL_COLORS, TONE_LEVELS);
  if (made && ToneCurvesApplyToPalette(inks, made))
    Adopt(dialog, s, made, TONE_LEVELS, "");
  else
    ReportNoMemoryAt(__FILE__, __LINE__);
  PalFree(made);
  ToneCurvesFree(inks);
}

// The holder takes the colours shown; false when memory runs out.
bool Keep(PaletteDialogState* s) {
  PaletteRec* kept = PalCreate(PAL_COLORS, s->count);
  if (kept == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return false;
  }
  CopyEntries(kept, s->shown, s->count);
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
    case WM_INITDIALOG: {
      HWND grid = GetDlgItem(dialog, ID_GRID);
      s->gridProc = WNDPROC(SetWindowLongPtrA(grid, GWLP_WNDPROC, LONG_PTR(GridProc)));
      // Each kind of palette has its own button to go back with. An empty holder shows the
      // standard colours first, any other its own palette.
      EnableWindow(GetDlgItem(dialog, ID_RESET), !s->newPalette);
      EnableWindow(GetDlgItem(dialog, ID_RESET_NEW), s->newPalette);
      EnableWindow(GetDlgItem(dialog, ID_INKS), s->inks && DocInksDialogRunner());
      ComboFillIds(dialog, ID_START, PALETTE_START_CUSTOM, PALETTE_START_LAST,
                   *s->holder ? PALETTE_START_CUSTOM : STR_STD236);
      for (const auto& file : START_FILES) {
        int count = 0;
        PaletteRec* loads = StartFile(file.entry, &count);
        if (loads) ComboAddStringId(GetDlgItem(dialog, ID_START), file.entry);
        PalFree(loads);
      }
      Choose(dialog, s);
      return TRUE;
    }
    case MSG_EDITED: Edited(dialog, s); return TRUE;
    case MSG_ADD_OFF:
    case MSG_ADD_ON: EnableWindow(GetDlgItem(dialog, ID_ADD), message == MSG_ADD_ON); return TRUE;
    // Delete leaves the focus to OK when it goes off.
    case MSG_DELETE_OFF:
    case MSG_DELETE_ON: {
      HWND erase = GetDlgItem(dialog, ID_DELETE);
      if (message == MSG_DELETE_OFF && GetFocus() == erase) SetFocus(GetDlgItem(dialog, IDOK));
      EnableWindow(erase, message == MSG_DELETE_ON);
      return TRUE;
    }
    case WM_DESTROY:
      SetWindowLongPtrA(GetDlgItem(dialog, ID_GRID), GWLP_WNDPROC, LONG_PTR(s->gridProc));
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case ID_START:
          if (HIWORD(wParam) == CBN_SELCHANGE) Choose(dialog, s);
          return TRUE;
        case ID_EDIT: EditSelection(dialog, s); return TRUE;
        case ID_ADD: AddColour(dialog, s); return TRUE;
        case ID_DELETE: DeleteColours(dialog, s); return TRUE;
        case ID_RESET:
        case ID_RESET_NEW: Adopt(dialog, s, s->given, PalGetCount(s->given), ""); return TRUE;
        case ID_INKS: MakeFromInks(dialog, s); return TRUE;
        case ID_OPEN: OpenFile(dialog, s); return TRUE;
        case ID_SAVE: SaveFile(dialog, s); return TRUE;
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

int RunPaletteDialog(PaletteRec** holder, int maxCount, int newPalette, DocRecord* inks) {
  // Only a new palette can start from nothing.
  if (!newPalette && *holder == nullptr) return 0;
  PaletteDialogState* s = &g_state;
  *s = {};
  s->holder = holder;
  s->maxCount = std::clamp(maxCount, 1, FULL);
  s->newPalette = newPalette;
  s->inks = inks;
  // The palette the dialog starts from: the holder's, or black for a new one.
  s->given = *holder ? PalCopy(*holder) : PalCreate(PAL_COLORS, s->maxCount);
  const int givenCount = std::min(PalGetCount(s->given), s->maxCount);
  s->minCount = newPalette ? 1 : std::max(givenCount, 1);
  s->custom = s->given ? Padded(s, s->given, givenCount) : nullptr;
  s->customCount = std::max(givenCount, s->minCount);
  INT_PTR result = 0;
  if (s->given == nullptr || s->custom == nullptr)
    ReportNoMemoryAt(__FILE__, __LINE__);
  else
    result = RunDialog(DLG_PALETTE, GetActiveWindow(), PaletteDlgProc, 0);
  PalFree(s->given);
  PalFree(s->custom);
  PalFree(s->shown);
  *s = {};
  return result == 1;
}
