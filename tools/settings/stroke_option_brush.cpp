/*
 * Keeps the named brushes, title, amount, variant picture and brush library list of the stroke
 * option dialog in step with the ToolState being edited. BrushOptionsBegin runs before the pages
 * exist, BrushOptionsAttach sets the controls up, and BrushOptionsShow brings them back in line
 * after a change. BrushOptionsCommand turns a control's notification into an edit of the state and
 * returns a BrushOptionAnswer, from which the caller decides what to redraw. Storing a name writes
 * to the family file at once, so the file's bytes are kept first and BrushOptionsEnd hands them to
 * RestoreFile unless the dialog ended with OK.
 */
#include "tools/settings/stroke_option_brush.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/controls/controls.h"
#include "platform/gdi/draw.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/frame_draw.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tools/brush_presets.h"
#include "tools/brushes/brush_library.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/pages/brush_name_list.h"
#include "tools/settings/pages/brush_pages.h"
#include "tools/settings/pages/variant_thumbs.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"
#include "ui/controls/item_wnd.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int ENTRY_WITH_TRANSPARENCY = 1;

// The family file's bytes before the dialog first stores a name in it.
void KeepFile(BrushOptionControls* c, const ToolState* state) {
  // Only the first call reads the file. A second read would pick up a name the dialog itself has
  // stored, and cancelling would then keep that name.
  if (c->fileKept) return;
  char path[MAX_PATH];
  BrushFamilyFilePath(state, path);
  c->filePath = path;
  std::ifstream in(path, std::ios::binary);
  c->fileExisted = in.good();
  std::ostringstream bytes;
  if (c->fileExisted) bytes << in.rdbuf();
  c->fileBytes = bytes.str();
  c->fileKept = true;
}

// The kept bytes written back under a new name and renamed over the file, so that a failed
// write leaves the file as the dialog made it.
void RestoreFile(const BrushOptionControls* c) {
  const std::string& path = c->filePath;
  const std::string& bytes = c->fileBytes;
  // There was no family file before the dialog, so undoing the store means deleting the one it
  // created, not leaving an empty file.
  if (!c->fileExisted) {
    std::remove(path.c_str());
    return;
  }
  const std::string temp = path + ".keep";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.good()) {
      std::remove(temp.c_str());
      return;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) std::remove(temp.c_str());
}

// The template's caption and the name of the copy's brush (of the tool, outside the brush
// families).
void ShowTitle(HWND dialog, const BrushOptionControls* c, const ToolState* state) {
  char section[TOOL_NAME_BYTES], name[TOOL_NAME_BYTES], title[sizeof c->caption + TOOL_NAME_BYTES];
  if (ToolIsBrushFamily(state)) {
    BrushVariantSection(state, section);
    BrushPresetName(state, name, state->variantId, state->presetIndex, section);
  } else {
    BrushVariantTitle(state, name);
  }
  std::snprintf(title, sizeof title, "%.127s - %.*s", c->caption, BRUSH_PRESET_NAME_CHARS, name);
  char shown[sizeof title];
  GetWindowTextA(dialog, shown, sizeof shown);
  if (std::strcmp(title, shown) != 0) SetWindowTextA(dialog, title);
}

void ShowNames(HWND dialog, const ToolState* state) {
  if (const HWND combo = GetDlgItem(dialog, PAGE_BRUSH_NAMES)) BrushNamesFillList(combo, state);
}

// Entry `index` of list 422 (0: the unnamed brush) loaded into the copy, the files untouched.
void LoadNamed(ToolState* state, int index) {
  // List entry 0 becomes -1 and entry 3 stays 3. BrushOptionsShow maps the other way: an index
  // that is not positive selects entry 0.
  state->presetIndex = index > 0 ? index : -1;
  BrushFamilyLoad(state, 0);
}

}  // namespace

// Has to run while g_panelLibrary still shows the state before the dialog. Once the nib page has
// made the library the pointer is set, and the dialog would take it for someone else's and not
// free it.
void BrushOptionsBegin(BrushOptionControls* c) { c->ownsLibrary = g_panelLibrary == nullptr; }

void BrushOptionsAttach(HWND dialog, BrushOptionControls* c, const ToolState* state) {
  if (GetDlgItem(dialog, PAGE_BRUSH_NAMES) == 0) return;
  // Read before BrushOptionsShow first rewrites the title; read later, the caption would already
  // contain a brush name and ShowTitle would append a second one.
  GetWindowTextA(dialog, c->caption, sizeof c->caption);
  if (GetDlgItem(dialog, PAGE_AMOUNT)) {
    VfAttach(dialog, PAGE_AMOUNT, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    VfSetRounding(dialog, PAGE_AMOUNT, 0);
  }
  // Only the brush families keep named brushes.
  if (ToolIsBrushFamily(state)) {
    ShowNames(dialog, state);
  } else {
    for (const int id : {PAGE_BRUSH_NAMES, SOD_STORE_NAME})
      EnableWindow(GetDlgItem(dialog, id), FALSE);
  }
  BrushOptionsShow(dialog, c, state);
}

bool BrushOptionsAttachLibrary(HWND page, BrushOptionControls* c, ToolState* state) {
  if (GetDlgItem(page, BRUSH_LIBRARY_LIST) == 0) return true;
  // The result is also kept in libraryFailed, because the page's WM_INITDIALOG cannot pass it on;
  // the dialog checks the flag after its pages are made.
  c->libraryFailed = ShowBrushLibraryList(page, ENTRY_WITH_TRANSPARENCY, state, &c->library) == 0;
  return !c->libraryFailed;
}

void BrushOptionsShow(HWND dialog, const BrushOptionControls* c, const ToolState* state) {
  if (GetDlgItem(dialog, PAGE_BRUSH_NAMES) == 0) return;
  ShowTitle(dialog, c, state);
  const int count = int(SendDlgItemMessageA(dialog, PAGE_BRUSH_NAMES, CB_GETCOUNT, 0, 0));
  // An index the list does not hold falls back to the unnamed brush: with 5 entries, presetIndex 7
  // or -1 selects entry 0.
  const int current = state->presetIndex > 0 && state->presetIndex < count ? state->presetIndex : 0;
  const int shown = int(SendDlgItemMessageA(dialog, PAGE_BRUSH_NAMES, CB_GETCURSEL, 0, 0));
  // CB_SETCURSEL sends no CBN_SELCHANGE, so showing the selection does not load the brush again
  // through BrushOptionsCommand.
  if (count > 0 && shown != current)
    SendDlgItemMessageA(dialog, PAGE_BRUSH_NAMES, CB_SETCURSEL, WPARAM(current), 0);
  if (GetDlgItem(dialog, PAGE_AMOUNT)) ToolPageShowField218(dialog, state);
}

BrushOptionAnswer BrushOptionsCommand(HWND window, WPARAM wParam, BrushOptionControls* c,
                                      ToolState* state) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (GetDlgItem(window, id) == 0) return BrushOptionAnswer::kNone;
  switch (id) {
    case PAGE_BRUSH_NAMES: {
      if (code != CBN_SELCHANGE) return BrushOptionAnswer::kHandled;
      const int chosen = int(SendDlgItemMessageA(window, id, CB_GETCURSEL, 0, 0));
      if (chosen < 0) return BrushOptionAnswer::kHandled;
      LoadNamed(state, chosen);
      return BrushOptionAnswer::kLoaded;
    }
    case SOD_STORE_NAME: {
      if (code != BN_CLICKED || !ToolIsBrushFamily(state)) return BrushOptionAnswer::kHandled;
      // Must come before BrushNamesStore, which may write the family file; afterwards the earlier
      // bytes are gone.
      KeepFile(c, state);
      const int index = BrushNamesStore(window, state);
      if (index == 0) return BrushOptionAnswer::kHandled;
      state->presetIndex = index;
      // The list is filled again before the caller shows the state, so that its count covers the
      // new index; otherwise BrushOptionsShow would select entry 0.
      ShowNames(window, state);
      return BrushOptionAnswer::kStored;
    }
    case PAGE_AMOUNT:
      if (code != int(VFN_COMMITTED)) return BrushOptionAnswer::kHandled;
      ToolPageReadField218(window, state);
      return BrushOptionAnswer::kEdited;
    case BRUSH_LIBRARY_LIST: {
      CBrushLibrary* library = c->library.library;
      if (code != ITEM_WND_SELECT || library == nullptr) return BrushOptionAnswer::kHandled;
      const int entry = ItemWndGetValue(GetDlgItem(window, id));
      // The entry is applied only if it could be read. If either step fails the answer is
      // kHandled, so the caller neither marks the brush as changed nor redraws.
      if (!library->ReadEntry(entry) || !library->ApplyToToolState(state))
        return BrushOptionAnswer::kHandled;
      return BrushOptionAnswer::kEdited;
    }
    default: return BrushOptionAnswer::kNone;
  }
}

void BrushOptionsLibraryChanged(HWND page, BrushOptionControls* c) {
  if (GetDlgItem(page, BRUSH_LIBRARY_LIST)) ReloadBrushLibraryList(page, &c->library);
}

bool BrushOptionsDraw(const DRAWITEMSTRUCT* item, const ToolState* state) {
  if (int(item->CtlID) != SOD_ICON) return false;
  RECT well = item->rcItem;
  FillRect(item->hDC, &well, GetSysColorBrush(COLOR_BTNFACE));
  // BF_ADJUST shrinks the rectangle to the inside of the sunken edge, so the picture drawn next
  // does not cover the border.
  DrawEdge(item->hDC, &well, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // The picture is chosen by the variant's offset in its family: with a first variant of 10,
  // variant 12 takes picture 2. A first variant of 0 leaves the well empty.
  const int first = BrushFamilyFirstVariant(state->toolId);
  if (first != 0)
    DrawVariantImage(item->hDC, well, THUMBS_STROKE_DIALOG, -1, state->toolId,
                     state->variantId - first);
  return true;
}

void BrushOptionsEnd(BrushOptionControls* c, bool ok) {
  if (!ok && c->fileKept) RestoreFile(c);
  c->fileKept = false;
  // The library may never have been made, as in a dialog without the nib page, hence the second
  // test. The list context is cleared last because it may still point to the freed library.
  if (c->ownsLibrary && g_panelLibrary) BrushLibraryListFree();
  c->library = {};
}
