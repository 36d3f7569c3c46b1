/*
 * Builds the colour dialog's menus from tables of commands and strings, and carries out the
 * commands they send back. The same tables serve both directions, so a new item in one of them is
 * shown, checked and dispatched without further code. Items are greyed and checked from the dialog
 * state at build time, and a menu is therefore built or adjusted just before it is tracked.
 * Commands act on the working colour behind state->colour or on the context's custom palette, then
 * bring the picker, the strip or the label up to date. Both command handlers return false for a
 * command they don't know, so a caller can try another.
 */
#include "color/ui/color_dialog_menus.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "color/cms_context.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/ui/color_dialog_help.h"
#include "color/ui/color_dialog_views.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/instrument.h"
#include "color/ui/mix_area.h"
#include "color/ui/named_color_dialog.h"
#include "color/ui/pal_custom_file.h"
#include "color/ui/picker_setup.h"
#include "color/ui/screen_dialog.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/window_helpers.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr int STR_CAPTION = 14336, STR_DEFAULT_NAME = 14415, STR_CONFIRM_DELETE = 14424,
              STR_PALETTE_FULL = 14493, STR_LABEL = 14722, STR_STYLES = 14638;
constexpr int LABEL_CHARS = 24;

// The style items: command, string, picker mode.
struct StyleItem {
  int command, text, mode;
};
// A zero command marks a separator, so the dispatcher has to skip it when it looks for a match.
constexpr StyleItem STYLES[] = {{125, 14641, 3},  {0, 0, 0},       {165, 14705, 18}, {162, 14707, 20},
                                {124, 14640, 1},  {161, 14706, 2}, {123, 14639, 5},  {164, 14708, 7},
                                {163, 14709, 9}};
// Style 19 has no row in STYLES: its command is handled in the switch, and while it is the current
// style no style item is checked.
constexpr int STYLE_19 = 167;

// The instruments: command, string, kind.
struct InstrumentItem {
  int command, text, kind;
};
constexpr InstrumentItem INSTRUMENTS[] = {
    {CDLG_CMD_NO_INSTRUMENT, 14616, -1}, {157, 14617, 0}, {158, 14665, 1}, {159, 14618, 2},
    {CDLG_CMD_LAST_INSTRUMENT, 14666, 3}};
constexpr int STR_INSTRUMENTS = 14615;

void Add(HMENU menu, UINT flags, UINT_PTR id, int text) {
  AppendMenuA(menu, flags, id, text ? ResLoadString(UINT(text)) : nullptr);
}

// The mixing area's nib: command, string, value; the sizes first, then the fifth parameter.
struct NibItem {
  int command, text, value;
};
constexpr NibItem NIB_SIZES[] = {{128, 14635, 10}, {129, 14636, 25}, {130, 14637, 40}};
constexpr NibItem NIB_PARAM5[] = {{153, 14402, 100}, {154, 14403, 50}, {155, 14404, 0}};
constexpr int STR_NIB_SIZES = 14634, STR_NIB_PARAM5 = 14401;
constexpr int CMD_MIX_LOAD = 120, CMD_MIX_SAVE = 121, CMD_MIX_CLEAR = 122;
constexpr int PALETTE_MODE = 4, MIXING_MODE = 12, BLEND_MODE = 13;
constexpr int STR_HELP = 14655, STR_LIST_LAYOUT = 14645, STR_NEW_NAMED_COLOUR = 14741, STR_SCREEN = 14646;
// The blend grid's sizes: commands 135.. for the size indexes, one text of rows and columns.
constexpr int CMD_GRID_SIZE = 135;
constexpr int STR_GRID_SIZES = 14647, STR_GRID_SIZE = 14648, STR_ADD_GRID = 14653;

// Checks the item whose value equals the current one; a value outside the table, such as a size of
// 30, leaves all three unchecked. Once appended, the popup is destroyed together with its parent
// menu.
void AddNibMenu(HMENU menu, const NibItem (&items)[3], int caption, int current) {
  HMENU sub = CreatePopupMenu();
  for (const NibItem& item : items)
    Add(sub, MF_STRING | (current == item.value ? MF_CHECKED : 0), UINT_PTR(item.command), item.text);
  AppendMenuA(menu, MF_POPUP, UINT_PTR(sub), ResLoadString(UINT(caption)));
}

// The custom palette's entry with the working colour and the name field's name; -1 for none.
int EntryOfColour(ColorDlgState* state) {
  ColorDlgGetName(state, state->name);
  return PalFindNamedColor(state->context, PAL_KIND_CUSTOM, state->colour, state->name);
}

// Takes the colour through the dialog's values and back, so that a colour set from outside passes
// the same route as one entered there. The edited mark is cleared first, and `source` tells
// ColorDlgValuesToColor which control or command caused the change.
void ShowColour(ColorDlgState* state, int source) {
  state->edited = 0;
  ColorDlgColorToValues(state);
  ColorDlgValuesToColor(state, source);
}

// Whether the custom palette takes `more` entries; when not, the user is told how many too many.
bool RoomFor(ColorDlgState* state, HWND dialog, int more) {
  // Exactly 3005 entries are still accepted. With 3000 present and 10 more wanted the total is
  // 3010, and the message reports 5 too many. The string resource must hold a single integer
  // format.
  const int total = PalKindCount(state->context, PAL_KIND_CUSTOM) + more;
  if (total <= CDLG_CUSTOM_CAPACITY) return true;
  char text[256];
  std::snprintf(text, sizeof text, ResLoadString(STR_PALETTE_FULL), total - CDLG_CUSTOM_CAPACITY);
  MessageBoxA(dialog, text, ResLoadString(STR_CAPTION), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void AddColour(ColorDlgState* state, HWND dialog) {
  if (!RoomFor(state, dialog, 1)) return;
  ColorDlgGetName(state, state->name);
  state->customIndex = PalCustomAppend(state->context, state->colour, state->name);
}

// A colour of the user's own with its name into the picker's tint list, as the working colour.
void AddNamedColour(ColorDlgState* state, HWND dialog) {
  PickerNamedColor named = {};
  // Cancelling here leaves picker and working colour as they were. Afterwards the tint is appended
  // first and the picker is then asked for its colour, so the working colour is the picker's
  // answer and not the record typed in; an answer of CLR_NONE changes nothing more in the dialog.
  if (!ColorDlgNewNamedColor(dialog, &named.color, named.name, state->context)) return;
  SendMessageA(state->picker, PICKER_APPEND_TINT, 0, LPARAM(&named));
  PickerNamedColor entry = {};
  SendMessageA(state->picker, PICKER_ASK_COLOR, 0, LPARAM(&entry));
  if (entry.color.model == CLR_NONE) return;
  *state->colour = entry.color;
  ColorDlgSetName(state, entry.name);
  ShowColour(state, CDLG_CMD_NEW_NAMED_COLOUR);
}

// Every cell of the blend grid into the custom palette, when all of them fit.
void AddGrid(ColorDlgState* state, HWND dialog) {
  const int size = int(SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GET_GRID_SIZE, 0, 0));
  // Rows times columns for the current size index, so a grid of 5 by 6 asks for 30 free places.
  // The check comes before the append, which means that either the whole grid goes in or none of
  // it.
  const int cells = int(SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GRID_ROWS, WPARAM(size), 0) *
                        SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GRID_COLUMNS, WPARAM(size), 0));
  if (!RoomFor(state, dialog, cells)) return;
  SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_APPEND_GRID, 0, 0);
  SendMessageA(state->customStrip, PICKER_REPAINT, 0, 0);
}

void DeleteColour(ColorDlgState* state, HWND dialog) {
  const int entry = EntryOfColour(state);
  if (entry < 0 || !ColorDlgConfirmDelete(dialog, state->name)) return;
  ColorContext* context = state->context;
  PalCustomRemove(context, entry);
  // Removing an entry can shift those behind it, so the old selection index must not be kept.
  state->customIndex = -1;
  // The count is taken after the removal, so the owner hears of it only when the last entry has
  // gone, and only if the context has an owner.
  if (PalKindCount(context, PAL_KIND_CUSTOM) == 0 && context->owner)
    SendMessageA(context->owner, COLOR_PALETTE_EMPTIED, COLOR_CONTEXT_WPARAM, 0);
}

}  // namespace

HMENU ColorDlgBuildOptionsMenu(ColorDlgState* state, bool withHelp) {
  // The state owns a single options menu. Each build destroys the previous one with its submenus,
  // so handles from an earlier call are invalid afterwards and callers must not destroy the result
  // themselves.
  if (state->optionsMenu) DestroyMenu(state->optionsMenu);
  HMENU menu = state->optionsMenu = CreatePopupMenu();
  if (!menu) return 0;
  // Styles are offered only while the picker shows the chosen style itself; in another mode, such
  // as palette, mixing or blend, the submenu is left out.
  if (state->pickerMode == state->style) {
    HMENU styles = CreatePopupMenu();
    for (const StyleItem& item : STYLES) {
      if (!item.command) {
        AppendMenuA(styles, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      Add(styles, MF_STRING | (state->style == item.mode ? MF_CHECKED : 0), UINT_PTR(item.command), item.text);
    }
    AppendMenuA(menu, MF_POPUP, UINT_PTR(styles), ResLoadString(STR_STYLES));
  }
  // A colour already in the palette under the same name can't be added again from this menu. The
  // lookup also refreshes state->name from the name field.
  const bool known = EntryOfColour(state) >= 0;
  Add(menu, MF_STRING | (known ? MF_GRAYED : 0), CDLG_CMD_ADD_COLOUR, 14632);
  Add(menu, MF_STRING, CDLG_CMD_SWAP_REFERENCE, 14633);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  Add(menu, MF_STRING | (state->displayFlag ? MF_CHECKED : 0), CDLG_CMD_DISPLAY_OPTION, 14612);
  const int view = state->context->colorView;
  if (state->pickerMode == PALETTE_MODE) {
    Add(menu, MF_STRING | (g_colorDlgListLayout ? MF_CHECKED : 0), CDLG_CMD_LIST_LAYOUT, STR_LIST_LAYOUT);
    if (view == 27) Add(menu, MF_STRING, CDLG_CMD_NEW_NAMED_COLOUR, STR_NEW_NAMED_COLOUR);
    // The item can be chosen only in view 11 with a screen supplied; otherwise it stays visible
    // but grey.
    Add(menu, MF_STRING | (view == 11 && state->hasScreen ? 0 : MF_GRAYED), CDLG_CMD_SCREEN, STR_SCREEN);
  }
  if (state->pickerMode == MIXING_MODE) {
    HWND area = GetDlgItem(state->dialog, CDLG_MIX_AREA);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AddNibMenu(menu, NIB_SIZES, STR_NIB_SIZES, int(SendMessageA(area, MIX_GET_NIB_SIZE, 0, 0)));
    AddNibMenu(menu, NIB_PARAM5, STR_NIB_PARAM5, int(SendMessageA(area, MIX_GET_NIB_PARAM5, 0, 0)));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // The strings run in step with the commands: 120 gives 14642, 121 gives 14643 and 122 gives
    // 14644. Renumbering one series means renumbering the other.
    for (int command : {CMD_MIX_LOAD, CMD_MIX_SAVE, CMD_MIX_CLEAR})
      Add(menu, MF_STRING, UINT_PTR(command), 14642 + command - CMD_MIX_LOAD);
  }
  if (state->pickerMode == BLEND_MODE) {
    HMENU sizes = CreatePopupMenu();
    const int current = int(SendDlgItemMessageA(state->dialog, CDLG_PICKER, PICKER_GET_GRID_SIZE, 0, 0));
    for (int n = 0; n < PICKER_GRID_SIZES; ++n) {
      char text[32];
      std::snprintf(text, sizeof text, ResLoadString(STR_GRID_SIZE), g_mixerGridSizes[n][0], g_mixerGridSizes[n][1]);
      // The command carries the size index, so index 2 is sent as 137 and the dispatcher subtracts
      // 135 again. More than 11 sizes would run into CDLG_CMD_STORE at 146.
      AppendMenuA(sizes, MF_STRING | (n == current ? MF_CHECKED : 0), UINT_PTR(CMD_GRID_SIZE + n), text);
    }
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    Add(menu, MF_STRING, CDLG_CMD_ADD_GRID, STR_ADD_GRID);
    AppendMenuA(menu, MF_POPUP, UINT_PTR(sizes), ResLoadString(STR_GRID_SIZES));
  }
  HMENU instruments = CreatePopupMenu();
  for (const InstrumentItem& item : INSTRUMENTS)
    Add(instruments, MF_STRING | (state->instrumentKind == item.kind ? MF_CHECKED : 0), UINT_PTR(item.command),
        item.text);
  AppendMenuA(menu, MF_POPUP, UINT_PTR(instruments), ResLoadString(STR_INSTRUMENTS));
  if (withHelp) {
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    Add(menu, MF_STRING, CDLG_CMD_HELP, STR_HELP);
  }
  return menu;
}

void ColorDlgTrackMenu(ColorDlgState* state, int button) {
  HMENU menu = 0, loaded = 0;
  if (button == CDLG_OPTIONS) {
    menu = ColorDlgBuildOptionsMenu(state, true);
  } else {
    // A menu resource loads as a menu bar, while tracking needs a popup, hence its first submenu.
    // That submenu belongs to the loaded menu, so destroying the latter after tracking frees both.
    loaded = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(CDLG_PALETTE_MENU));
    menu = loaded ? GetSubMenu(loaded, 0) : 0;
    if (menu)
      EnableMenuItem(menu, CDLG_CMD_DELETE, MF_BYCOMMAND | (EntryOfColour(state) >= 0 ? MF_ENABLED : MF_GRAYED));
  }
  RECT r;
  GetWindowRect(GetDlgItem(state->dialog, button), &r);
  if (menu) UiTrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, r.right, r.top, 0, state->dialog, nullptr);
  if (loaded) DestroyMenu(loaded);
}

bool ColorDlgOnMenuCommand(ColorDlgState* state, HWND dialog, int command) {
  for (const StyleItem& item : STYLES)
    if (item.command && item.command == command) {
      state->style = item.mode;
      ColorDlgSetupPicker(state, 1);
      return true;
    }
  for (const InstrumentItem& item : INSTRUMENTS)
    if (item.command == command) {
      CalChooseInstrument(&state->instrumentKind, &state->instrumentLink, dialog, item.kind, 0, 0);
      return true;
    }
  for (const NibItem& item : NIB_SIZES)
    if (item.command == command) return MixAreaSetNibSize(dialog, CDLG_MIX_AREA, item.value), true;
  for (const NibItem& item : NIB_PARAM5)
    if (item.command == command) return MixAreaSetNibParam5(dialog, CDLG_MIX_AREA, item.value), true;
  if (command >= CMD_GRID_SIZE && command < CMD_GRID_SIZE + PICKER_GRID_SIZES) {
    const int size = command - CMD_GRID_SIZE;
    RECT before;
    // The old rectangle must be read before the new layout is applied. It is then mapped from
    // screen to dialog coordinates, widened by 3 pixels on every side and invalidated, so that a
    // smaller grid leaves no remains of the larger one.
    GetWindowRect(state->picker, &before);
    BlendGridLayout(state, size);
    SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_SET_GRID_SIZE, WPARAM(size), 0);
    MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&before), 2);
    InflateRect(&before, 3, 3);
    InvalidateRect(dialog, &before, TRUE);
    ColorDlgSetupPicker(state, 0);
    return true;
  }
  switch (command) {
    case CMD_MIX_LOAD:
    case CMD_MIX_SAVE: MixAreaFileDialog(dialog, CDLG_MIX_AREA, command == CMD_MIX_LOAD); return true;
    case CMD_MIX_CLEAR: {
      const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
      SendDlgItemMessageA(dialog, CDLG_MIX_AREA, MIX_FILL, 0, LPARAM(&white));
      return true;
    }
    case STYLE_19:
      state->style = 19;
      ColorDlgSetupPicker(state, 1);
      return true;
    case CDLG_CMD_ADD_COLOUR: AddColour(state, dialog); return true;
    case CDLG_CMD_ADD_GRID: AddGrid(state, dialog); return true;
    case CDLG_CMD_HELP:
      // Undoes the packing done by the context menu handler; the casts to short restore negative
      // screen coordinates.
      ColorDlgHelp(state, state->helpWindow, {short(LOWORD(state->helpPoint)), short(HIWORD(state->helpPoint))});
      return true;
    case CDLG_CMD_SCREEN:
      if (state->screen) ScreenDialogRun(dialog, state->screen, state->colour->model != CLR_CATALOG, 1);
      return true;
    case CDLG_CMD_NEW_NAMED_COLOUR: AddNamedColour(state, dialog); return true;
    case CDLG_CMD_LIST_LAYOUT:
      g_colorDlgListLayout = !g_colorDlgListLayout;
      ColorDlgSetupPicker(state, 0);
      ColorCtrlRedraw(dialog, CDLG_PICKER);
      return true;
    case CDLG_CMD_SWAP_REFERENCE: {
      // The records are exchanged, not the pointers: state->colour keeps pointing at the same
      // record, so the working copy has to be taken before it is overwritten.
      const ColorRec working = *state->colour;
      *state->colour = state->reference;
      state->reference = working;
      ShowColour(state, 0);
      ColorDlgDrawSwatch(&state->reference, dialog, state->context, state->context->display, CDLG_SWATCH_OLD);
      return true;
    }
    case CDLG_CMD_DISPLAY_OPTION:
      state->displayFlag = state->displayFlag ? 0 : PICKER_DISPLAY_CORRECTED;
      // Strip and picker both get the new flag and a redraw, so the two show colours in the same
      // way.
      for (int id : {CDLG_STRIP, CDLG_PICKER}) {
        SendDlgItemMessageA(dialog, id, PICKER_SET_DISPLAY_OPTION, 0, LPARAM(state->displayFlag));
        ColorCtrlRedraw(dialog, id);
      }
      return true;
    default: return false;
  }
}

bool ColorDlgOnPaletteCommand(ColorDlgState* state, HWND dialog, int command) {
  ColorContext* context = state->context;
  int fileKind = -1;
  switch (command) {
    case CDLG_CMD_STORE: {
      char previous[33];
      std::memcpy(previous, state->name, sizeof previous);
      ColorDlgGetName(state, state->name);
      // Searches under the name held before the field was read again, so a renamed entry can be
      // found by its former name. Without a match the index passed is the entry count, one past
      // the last entry.
      const int at = PalFindNamedColor(context, PAL_KIND_CUSTOM, state->colour, previous);
      state->customIndex = PalSetCustomEntry(context, at >= 0 ? at : PalKindCount(context, PAL_KIND_CUSTOM),
                                             state->colour, state->name);
      break;
    }
    case CDLG_CMD_DELETE: DeleteColour(state, dialog); break;
    case CDLG_CMD_NEW_PALETTE:
      // Saving under a name follows only when the first call succeeds.
      if (PalCustomOpen(context, dialog, &fileKind, 0, 1)) PalCustomSaveAs(context, dialog, 0);
      break;
    case CDLG_CMD_OPEN_PALETTE: PalCustomOpen(context, dialog, &fileKind, 0, 0); break;
    case CDLG_CMD_SAVE_PALETTE_AS: PalCustomSaveAs(context, dialog, 1); break;
    case CDLG_CMD_SAVE_PALETTE: {
      const char* slash = std::strrchr(context->customList.path, '/');
      const char* file = slash ? slash + 1 : context->customList.path;
      // A palette still under the default file name is saved with the same flag as Save As; one
      // with a name of its own gets 0. The comparison is case sensitive and looks at the part
      // after the last slash.
      PalCustomSaveAs(context, dialog, std::strcmp(file, ResLoadString(STR_DEFAULT_NAME)) == 0);
      break;
    }
    default: return false;
  }
  // Reached by every handled command, even one the user cancelled, since strip and label are
  // simply drawn again from the context's present state.
  SendMessageA(state->customStrip, PICKER_REPAINT, 0, 0);
  ColorDlgShowPaletteLabel(state);
  return true;
}

void ColorDlgShowPaletteLabel(ColorDlgState* state) {
  // The file name as the file system spells it, after the label's text.
  const char* path = state->context->customList.path;
  const char* slash = std::strrchr(path, '/');
  char text[128];
  // The precision cuts the file name to 24 bytes, while the label's own text is not counted in
  // that limit.
  std::snprintf(text, sizeof text, "%s%.*s", ResLoadString(STR_LABEL), LABEL_CHARS, slash ? slash + 1 : path);
  SetDlgItemTextA(state->dialog, CDLG_PALETTE_LABEL, text);
}

bool ColorDlgConfirmDelete(HWND dialog, const char* name) {
  char text[256];
  std::snprintf(text, sizeof text, ResLoadString(STR_CONFIRM_DELETE), name);
  return MessageBoxA(dialog, text, ResLoadString(STR_CAPTION), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
