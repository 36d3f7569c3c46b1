/*
 * Runs the path edit page. Button clicks, the collection list and the two node options reach
 * Command, which writes to the active document's record or to the tool state and has the current
 * tool refresh where the change concerns it. ApplyRule works out from the record what is enabled
 * and which mode can stand; it runs at Init and again when objects, settings, the document, the
 * geometry or the mask change. The pressed button is not kept by the page: it is read from the
 * record's pathDisplayMode when the glyphs are drawn, so code that changes the mode has to redraw
 * them afterwards.
 */
#include "tools/settings/pages/path_edit_page.h"

#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_types.h"
#include "document/paths/path_collection.h"
#include "foundation/ui/dlg_items.h"
#include "framework/core/list.h"
#include "geometry/paths/path_points.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/pages/glyph_buttons.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/rollup_tips.h"
#include "tools/tool_state.h"
#include "ui/controls/rollup_access.h"
#include "ui/controls/value_field_api.h"

HWND g_page12081 = 0;

namespace {

constexpr int VALUE_MIN = 1, VALUE_MAX = 10, VALUE_DEFAULT = 4;
// The node actions, and the field and box that go with them.
constexpr int kNodeControls[] = {357, 358, 359, 360, 361, 362, 363, 364, 365, 367,
                                 PAGE_PATH_VALUE, PAGE_PATH_FLAG};

// The glyphs, 16 x 16: the modes' and the path commands' in bitmap 2933, the node actions' in
// the row of the bars' shared small strip (21764) kept for them.
constexpr UINT GLYPHS_PATH = 2933, GLYPHS_NODES = 21764;
// NODES_ROW_Y is row 13 of the strip counted from 0, since 13 x 16 = 208.
constexpr int GLYPH = 16, NODES_ROW_Y = 208;
// The offsets in bitmap 2933 do not follow the ids: 352 sits at x 48 and 353 at x 32, so an offset
// cannot be computed from its button.
constexpr PageGlyph kGlyphs[] = {
    {PATH_MODE_NODES, GLYPHS_PATH, 0, 0, GLYPH},   {PATH_MODE_DRAW, GLYPHS_PATH, 16, 0, GLYPH},
    {PATH_MODE_352, GLYPHS_PATH, 48, 0, GLYPH},    {PATH_TO_DRAW, GLYPHS_PATH, 32, 0, GLYPH},
    {PATH_TO_NODES, GLYPHS_PATH, 96, 0, GLYPH},    {PATH_355, GLYPHS_PATH, 112, 0, GLYPH},
    {PATH_MODE_369, GLYPHS_PATH, 64, 0, GLYPH},    {PATH_370, GLYPHS_PATH, 80, 0, GLYPH},
    {PATH_371, GLYPHS_PATH, 128, 0, GLYPH},        {PATH_372, GLYPHS_PATH, 144, 0, GLYPH},
    {357, GLYPHS_NODES, 0, NODES_ROW_Y, GLYPH},    {358, GLYPHS_NODES, 16, NODES_ROW_Y, GLYPH},
    {359, GLYPHS_NODES, 32, NODES_ROW_Y, GLYPH},   {360, GLYPHS_NODES, 48, NODES_ROW_Y, GLYPH},
    {361, GLYPHS_NODES, 64, NODES_ROW_Y, GLYPH},   {362, GLYPHS_NODES, 80, NODES_ROW_Y, GLYPH},
    {363, GLYPHS_NODES, 96, NODES_ROW_Y, GLYPH},   {364, GLYPHS_NODES, 112, NODES_ROW_Y, GLYPH},
    {365, GLYPHS_NODES, 128, NODES_ROW_Y, GLYPH},  {367, GLYPHS_NODES, 144, NODES_ROW_Y, GLYPH},
};

// One slot per button, filled on attaching the tips and needed again to detach them.
CWnd* g_tipSlots[PATH_BUTTONS] = {};
UiKit* g_kit = nullptr;

// 366 lies inside the run of numbers but is not an action.
bool IsNodeAction(int id) { return (id >= 357 && id <= 365) || id == 367; }

// The walk stops at the closing 0 of kPathButtons, so an id of 0 is never taken for a button.
bool IsButton(int id) {
  for (const int* each = kPathButtons; *each; ++each)
    if (*each == id) return true;
  return false;
}

// A busy document counts as none: callers get null and leave its record alone.
DocRecord* Record() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc && !doc->IsBusy() ? doc->record : nullptr;
}

void EnableNodeControls(HWND page, bool on) {
  for (int id : kNodeControls) DlgItemEnable(page, id, on);
}

// The button of the mode stands pressed.
void ShowMode(HWND page) { PageGlyphsRedraw(page, kGlyphs); }

// Rebuilds the list in the order of pathCollections, so a row's number is the collection's
// position. Command relies on that when it turns the chosen row back into a collection with
// FindIndex.
void FillCollections(HWND page, const DocRecord* record) {
  const HWND list = GetDlgItem(page, PAGE_PATH_LIST);
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  if (record == nullptr || record->pathCollections == nullptr) return;
  // `current` stays -1 when currentPaths is not among the collections; CB_SETCURSEL with -1 then
  // leaves no row selected.
  int at = 0, current = -1;
  for (POSITION pos = record->pathCollections->GetHeadPosition(); pos; ++at) {
    auto* collection = static_cast<CPathCollection*>(record->pathCollections->GetNext(pos));
    SendMessageA(list, CB_ADDSTRING, 0, LPARAM(LPCSTR(collection->GetName())));
    if (collection == record->currentPaths) current = at;
  }
  SendMessageA(list, CB_SETCURSEL, WPARAM(current), 0);
}

// Whether a path of the collection has points: a closed path is followed by the empty one that
// drawing goes on in, which comes first.
bool HasPoints(const CPathCollection* paths) {
  // The head alone cannot decide: with point counts 0 and 5 the first path is empty and the second
  // makes the answer true. A null collection gives false.
  for (const CPathPoints* p = paths ? paths->paths : nullptr; p; p = p->next) {
    if (p->count > 0) return true;
  }
  return false;
}

// What the document allows. Nodes can be edited once a path has points; without paths only
// drawing is left.
void ApplyRule(HWND page) {
  DocRecord* record = Record();
  // Everything is disabled first and then opened as far as the record permits, so the early return
  // without a document leaves the whole page grey.
  for (const int* id = kPathButtons; *id; ++id) DlgItemEnable(page, *id, false);
  EnableNodeControls(page, false);
  DlgItemEnable(page, PAGE_PATH_LIST, false);
  if (record == nullptr) {
    SendDlgItemMessageA(page, PAGE_PATH_LIST, CB_RESETCONTENT, 0, 0);
    ShowMode(page);
    return;
  }
  for (int id : {PATH_MODE_DRAW, PATH_MODE_352, PATH_MODE_369}) DlgItemEnable(page, id, true);
  const CPathCollection* paths = record->currentPaths;
  const bool hasPaths = paths && paths->pathCount > 0;
  for (int id : {PATH_TO_DRAW, PATH_355, PATH_372}) DlgItemEnable(page, id, hasPaths);
  // Kept for the comparison below: the tool is refreshed when the rule has moved the mode, and
  // left alone when the mode stands.
  const int before = record->pathDisplayMode;
  if (hasPaths && HasPoints(paths)) {
    // With points, draw mode is kept and any other value falls to node mode: 351 stays 351, 352
    // becomes 350. Without points the mode is forced to 351.
    if (record->pathDisplayMode != PATH_MODE_DRAW) record->pathDisplayMode = PATH_MODE_NODES;
    DlgItemEnable(page, PATH_MODE_NODES, true);
    EnableNodeControls(page, record->pathDisplayMode == PATH_MODE_NODES);
  } else {
    record->pathDisplayMode = PATH_MODE_DRAW;
  }
  if (record->pathDisplayMode != before) ShellHooksOf().refreshCurrentTool();
  for (int id : {PATH_TO_NODES, PATH_371}) DlgItemEnable(page, id, record->mask != nullptr);
  DlgItemEnable(page, PATH_370, paths && paths->changed);
  FillCollections(page, record);
  // Counts the rows FillCollections has just added, so it has to follow that call.
  DlgItemEnable(page, PAGE_PATH_LIST, SendDlgItemMessageA(page, PAGE_PATH_LIST, CB_GETCOUNT, 0, 0) > 0);
  ShowMode(page);
}

// A tolerance below the field's least value counts as not set: 0 gives 4, while 7 stays 7.
int StoredValue(const ToolState* state) {
  return state->pathRefitTolerance < VALUE_MIN ? VALUE_DEFAULT : state->pathRefitTolerance;
}

void Read(HWND page, const ToolState* state) {
  ToolPageShowValue(page, PAGE_PATH_VALUE, StoredValue(state));
  CheckDlgButton(page, PAGE_PATH_FLAG, state->pathNodeOption ? BST_CHECKED : BST_UNCHECKED);
}

// Runs parallel to kPathButtons: 6656, the seventh tip, belongs to 369, the seventh button. A
// change of order in one table has to be made in the other.
constexpr UINT kTips[PATH_BUTTONS] = {6650, 6651, 6652, 6653, 6654, 6655, 6656, 6657, 6658, 6659,
                                      6660, 6661, 6662, 6663, 6664, 6665, 6666, 6667, 6668, 6669};

void AttachTips(HWND page) {
  RollUpAttachControls(GetParent(page), page, g_tipSlots, kPathButtons, kTips);
}

void Init(HWND page, ToolState* state) {
  ToolPageField(page, PAGE_PATH_VALUE, VALUE_MIN, VALUE_MAX, StoredValue(state), 2, 1);
  AttachTips(page);
  ApplyRule(page);
}

// The clicked id itself is the mode while the tool refreshes; then PathModeAfter picks the one
// that lasts. Clicking 370 in mode 352 stores 370, refreshes, and puts 352 back; 358 ends in 350
// and 353 in 351.
void Click(HWND page, int id) {
  DocRecord* record = Record();
  if (record == nullptr) return;
  const int before = record->pathDisplayMode;
  record->pathDisplayMode = id;
  if (id == PATH_MODE_NODES) EnableNodeControls(page, true);
  else if (id == PATH_MODE_DRAW || id == PATH_MODE_352 || id == PATH_MODE_369)
    EnableNodeControls(page, false);
  // The tool acts on the mode it reads at its refresh.
  ShellHooksOf().refreshCurrentTool();
  record->pathDisplayMode = PathModeAfter(id, before);
  ShowMode(page);
}

// True means the id belongs to this page, even when nothing came of the notice. `changed` is
// raised for the two options in the tool state, not for the mode or the collection, which live in
// the document's record.
bool Command(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (IsButton(id)) {
    Click(page, id);
    return true;
  }
  switch (id) {
    case PAGE_PATH_LIST: {
      const int at = ToolPageComboChoice(page, wParam);
      DocRecord* record = Record();
      if (at < 0 || record == nullptr || record->pathCollections == nullptr) return true;
      const POSITION pos = record->pathCollections->FindIndex(at);
      if (pos == nullptr) return true;
      EnableNodeControls(page, false);
      auto* chosen = static_cast<CPathCollection*>(record->pathCollections->GetAt(pos));
      if (chosen == record->currentPaths) return true;
      // Pointer and position name the same collection, so they are written together.
      record->currentPaths = chosen;
      record->currentPathIndex = at;
      // The views show the chosen collection's paths in place of the other's.
      ShellHooksOf().activeDocument()->InvalidateViews(nullptr, 0);
      return true;
    }
    case PAGE_PATH_VALUE:
      // A value still being edited is stored too, but the tool is refreshed once it is committed.
      // Other notices of the field are taken and ignored.
      if (code != VFN_COMMITTED && code != VFN_EDITED) return true;
      state->pathRefitTolerance = ToolPageFieldValue(page, id);
      *changed = true;
      if (code == VFN_COMMITTED) ShellHooksOf().refreshCurrentTool();
      return true;
    case PAGE_PATH_FLAG:
      state->pathNodeOption = IsDlgButtonChecked(page, id) == BST_CHECKED;
      *changed = true;
      ShellHooksOf().refreshCurrentTool();
      return true;
    default:
      return false;
  }
}

const ToolPageSpec kPathEdit = {PAGE_PATH_EDIT, PAGE_PATH_EDIT, PAGE_PATH_EDIT, &g_page12081,
                                PageStore::kEveryChange, 0, 5, Init, Command, Read, nullptr};

}  // namespace

int PathEditPressedButton() {
  const DocRecord* record = Record();
  return record ? record->pathDisplayMode : 0;
}

int PathModeAfter(int button, int before) {
  if (IsNodeAction(button) || button == PATH_TO_NODES) return PATH_MODE_NODES;
  switch (button) {
    case PATH_TO_DRAW: return PATH_MODE_DRAW;
    case PATH_355: case PATH_370: case PATH_371: case PATH_372: return before;
    default: return button;
  }
}

// PageGlyphButtons sees a message first, and what it takes ends here. The rest pass through the
// switch and then on to ToolPageRun, so the cases add to the common handling and do not replace
// it.
INT_PTR ToolPage12081Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PageGlyphButtons(message, lParam, &g_kit, kGlyphs,
                       [](int id) { return id == PathEditPressedButton(); }))
    return TRUE;
  switch (message) {
    case PAGE_OBJECTS_CHANGED:
    case PAGE_SETTINGS_CHANGED:
      // Changed settings rerun the rule as well, but leave this flag as it is.
      if (message == PAGE_OBJECTS_CHANGED) g_propBarState.pathListsStale = 1;
      ApplyRule(page);
      break;
    // The path commands and the tool tell of new nodes, and the mask commands of a mask: the
    // buttons that need paths or a mask follow.
    case PANEL_GEOMETRY_CHANGED:
    case PANEL_MASK_CHANGED:
      ApplyRule(page);
      break;
    case PAGE_DOCUMENT_CHANGED:
      // Detaching comes first because AttachTips fills the same slots again.
      RollUpDetachControls(g_tipSlots, PATH_BUTTONS);
      AttachTips(page);
      ApplyRule(page);
      break;
    case WM_DESTROY:
      // WM_DESTROY reaches the page before its child windows are destroyed, so the tips come off
      // while the buttons still exist.
      RollUpDetachControls(g_tipSlots, PATH_BUTTONS);
      break;
    default:
      break;
  }
  return ToolPageRun(page, message, wParam, lParam, kPathEdit);
}
