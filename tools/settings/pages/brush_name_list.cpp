/*
 * Keeps the list of named brushes of the current variant in step with three things: the combo, the
 * tool state and the brush settings file. Names are numbered from 1 in the file, while the
 * settings of each brush sit in a section called after the variant and the name. Choosing, saving
 * and deleting all end in MakeCurrent, which records the choice, reloads the state and refreshes
 * the combo and the panels. A name that was edited away from is remembered between calls to be
 * proposed at the next save.
 */
#include "tools/settings/pages/brush_name_list.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "document/docclass/shell_hooks.h"
#include "foundation/app_handles.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tools/brush_presets.h"
#include "tools/settings/pages/brush_name_dialog.h"
#include "tools/settings/pages/brush_resets.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"

namespace {

// Set when a modified named brush becomes unnamed, read as the proposal in BrushNamesStore, and
// emptied after a successful store or by BrushNamesForget.
char g_lastEdited[BRUSH_NAME_CHARS + 1];
int (*g_ask)(HWND, char*) = BrushNameDialog;

int Count(const ToolState* state) {
  char variant[TOOL_NAME_BYTES];
  BrushVariantSection(state, variant);
  return BrushFamilyGetPresetCount(state, variant);
}

// The name of brush `index` of the variant (0: the unnamed one).
void NameOf(const ToolState* state, int index, char* out) {
  char variant[TOOL_NAME_BYTES];
  BrushVariantSection(state, variant);
  BrushPresetName(state, out, state->variantId, index, variant);
}

// Makes brush `index` (0: the unnamed one) current and loads it.
void MakeCurrent(HWND page, ToolState* state, int index) {
  // Comes first because the combo takes its selection from the presetIndex set here.
  BrushNamesChoose(state, index);
  BrushNamesFill(page, state);
  NotifyPanelsObjectsChanged(1);
  ShellHooksOf().refreshCurrentTool();
}

// The brush's settings under its named section of the family file.
void StoreNamed(ToolState* state, const char* name) {
  char variant[TOOL_NAME_BYTES], section[2 * TOOL_NAME_BYTES], path[MAX_PATH];
  BrushVariantSection(state, variant);
  std::snprintf(section, sizeof section, "%s%s", variant, name);
  BrushFamilyFilePath(state, path);
  // BrushPresetStore is given no path; the family file is named only by this object, which has to
  // live through the call.
  const CAltSettingsFile file(path);
  BrushPresetStore(section, state);
}

bool FileFull(const ToolState* state) {
  char path[MAX_PATH];
  BrushFamilyFilePath(state, path);
  struct stat st;
  // A file that does not exist yet counts as not full. The limit itself still passes: 32000 bytes
  // take another name, 32001 do not.
  return stat(path, &st) == 0 && st.st_size > BRUSH_FILE_MAX_BYTES;
}

void SaveAs(HWND page, ToolState* state) {
  const int index = BrushNamesStore(page, state);
  if (index == 0) return;
  MakeCurrent(page, state, index);
  g_propBarState.libraryListsStale = 1;
}

void Delete(HWND page, ToolState* state) {
  const int index = state->presetIndex;
  // The unnamed brush, index 0 or below, cannot be deleted.
  if (index <= 0) {
    BrushNameBox(page, STR_BRUSH_DEFAULT_KEPT, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  char name[TOOL_NAME_BYTES];
  NameOf(state, index, name);
  if (BrushNameBox(page, STR_BRUSH_DELETE_ASK, name, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const int count = Count(state);
  char variant[TOOL_NAME_BYTES], section[2 * TOOL_NAME_BYTES], path[MAX_PATH];
  BrushVariantSection(state, variant);
  std::snprintf(section, sizeof section, "%s%s", variant, name);
  BrushFamilyFilePath(state, path);
  {
    const CAltSettingsFile file(path);
    ToolSection(section).Remove();
  }
  // The names close up over the gap: with 4 names and entry 2 deleted, entry 2 takes the name of 3
  // and entry 3 that of 4. The sections need no moving, since they go by name and not by number.
  for (int i = index; i < count; ++i) {
    char next[TOOL_NAME_BYTES];
    NameOf(state, i + 1, next);
    BrushPresetSetName(state, i, next);
  }
  BrushFamilySetPresetCount(state, variant, count - 1);
  MakeCurrent(page, state, 0);
  g_propBarState.libraryListsStale = 1;
}

}  // namespace

int BrushNamesStore(HWND owner, ToolState* state) {
  // Saved before the size check, so that the check sees the file as this save left it.
  BrushFamilySave(state);
  if (FileFull(state)) {
    BrushNameBox(owner, STR_BRUSH_FILE_FULL, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  char name[BRUSH_NAME_CHARS + 1];
  std::snprintf(name, sizeof name, "%s", g_lastEdited);
  const int count = Count(state);
  int index = 0;
  while (index == 0) {
    if (!g_ask(owner, name)) return 0;
    int taken = 0;
    // Starts at 1, as entry 0 is the unnamed brush. The comparison is by exact case, so "Soft" and
    // "soft" are two names.
    for (int i = 1; i <= count && taken == 0; ++i) {
      char other[TOOL_NAME_BYTES];
      NameOf(state, i, other);
      if (std::strcmp(other, name) == 0) taken = i;
    }
    if (taken == 0) {
      // A new name goes at the end: with 3 names it becomes entry 4, and 4 is also the new count.
      index = count + 1;
      BrushPresetSetName(state, index, name);
      char variant[TOOL_NAME_BYTES];
      BrushVariantSection(state, variant);
      BrushFamilySetPresetCount(state, variant, index);
      break;
    }
    const int answer =
        BrushNameBox(owner, STR_BRUSH_NAME_TAKEN, name, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return 0;
    // Yes reuses the entry of that name, so names and count stay and only its section is
    // overwritten below. No leaves index at 0 and the loop asks again, proposing the name just
    // refused.
    if (answer == IDYES) index = taken;
  }
  StoreNamed(state, name);
  state->presetChanged = state->presetIsNew = 0;
  g_lastEdited[0] = '\0';
  return index;
}

void BrushNamesSetAsk(int (*ask)(HWND, char*)) { g_ask = ask ? ask : BrushNameDialog; }

void BrushNamesForget() { g_lastEdited[0] = '\0'; }

void BrushNamesChoose(ToolState* state, int index) {
  // The state marks the unnamed brush with -1, whereas the combo and the callers use 0.
  state->presetIndex = index > 0 ? index : -1;
  char variant[TOOL_NAME_BYTES];
  BrushVariantSection(state, variant);
  BrushFamilySetPreset(state, variant, state->presetIndex);
  BrushFamilyLoad(state, 0);
}

void BrushNamesFill(HWND page, const ToolState* state) {
  if (const HWND combo = GetDlgItem(page, PAGE_BRUSH_NAMES)) BrushNamesFillList(combo, state);
}

void BrushNamesFillList(HWND combo, const ToolState* state) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  const int count = Count(state);
  // Runs from 0 up to and including count, so a combo position equals its entry number: 3 names
  // give 4 lines, with the unnamed brush at 0.
  for (int i = 0; i <= count; ++i) {
    char name[TOOL_NAME_BYTES];
    NameOf(state, i, name);
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(name));
  }
  // An index outside 1..count, such as -1 or a 5 with 3 names, selects the unnamed brush.
  const int current = state->presetIndex > 0 && state->presetIndex <= count ? state->presetIndex : 0;
  SendMessageA(combo, CB_SETCURSEL, WPARAM(current), 0);
}

HMENU BrushNamesMenu(HWND page, HMENU* popup) {
  const HMENU bar = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_BRUSH_NAMES));
  *popup = bar ? GetSubMenu(bar, 0) : 0;
  if (*popup == 0) {
    if (bar) DestroyMenu(bar);
    return 0;
  }
  // CB_GETCURSEL gives 0 for the unnamed brush and -1 without a selection; both grey the command.
  if (SendDlgItemMessageA(page, PAGE_BRUSH_NAMES, CB_GETCURSEL, 0, 0) <= 0)
    EnableMenuItem(*popup, CMD_BRUSH_NAME_DELETE, MF_BYCOMMAND | MF_GRAYED);
  return bar;
}

void BrushNamesObjectsChanged(HWND page, ToolState* state) {
  if (state->presetChanged && !state->presetFlag && state->presetIndex > 0) {
    char name[TOOL_NAME_BYTES];
    // The name has to be fetched before presetIndex is overwritten, as it is looked up by that
    // index.
    NameOf(state, state->presetIndex, name);
    std::snprintf(g_lastEdited, sizeof g_lastEdited, "%.*s", BRUSH_NAME_CHARS, name);
    state->presetIndex = -1;
  }
  BrushNamesFill(page, state);
}

bool BrushNamesCommand(HWND page, WPARAM wParam, ToolState* state) {
  switch (LOWORD(wParam)) {
    case PAGE_BRUSH_NAMES:
      if (HIWORD(wParam) == CBN_SELCHANGE) {
        const int chosen = int(SendDlgItemMessageA(page, PAGE_BRUSH_NAMES, CB_GETCURSEL, 0, 0));
        if (chosen >= 0) {
          // The brush being left is saved first, because MakeCurrent loads the chosen one over the
          // same state.
          BrushFamilySave(state);
          MakeCurrent(page, state, chosen);
        }
      }
      return true;
    case TOOL_PANEL_LIBRARY_BUTTON: SaveAs(page, state); return true;
    case CMD_BRUSH_NAME_DELETE: Delete(page, state); return true;
    case PAGE_BRUSH_NAME_MENU: {
      HMENU popup = 0;
      const HMENU bar = BrushNamesMenu(page, &popup);
      if (bar == 0) return true;
      RECT at;
      GetWindowRect(GetDlgItem(page, PAGE_BRUSH_NAME_MENU), &at);
      ToolPageTrackMenu(page, bar, popup, at.right, at.top);
      return true;
    }
    default: return BrushResetCommand(page, LOWORD(wParam), state);
  }
}
