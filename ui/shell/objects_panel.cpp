// The objects panel's list and controls, filled from the active document, and its dialog
// procedure.
#include "ui/shell/objects_panel.h"

#include <algorithm>
#include <iterator>

#include "document/commands/object_attribute_commands.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/merge_names.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "foundation/ui/owner_button.h"
#include "foundation/ui/ui_kit.h"
#include "foundation/ui/wait_cursor.h"
#include "framework/wnd/wnd.h"
#include "platform/comctl/trackbar.h"
#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "raster/image_rec.h"
#include "tools/settings/rollup_tips.h"
#include "tools/tool_state.h"
#include "ui/controls/item_list.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/tree_rollup_panel.h"
#include "ui/options/app_globals.h"
#include "ui/options/combo_ids.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/objects_panel_internal.h"

namespace {

// Keeps one page's controls in step with the active document through the shared g_objectsPanel,
// which holds the page, the list window, the button kit and the view kind. ObjectsRollupProc
// receives the window and panel messages and hands them to the fill, update and enable functions,
// which read the document's record afresh instead of caching it. Column layout is fixed when the
// list is created, so a change of view kind, object mode or page size makes a new list and then
// fills it. Initialise must set the page before any of these run, and a new list needs disabling
// again while the current tool rules the panel out.
constexpr int ROW_HEIGHTS[] = {20, 28, 34, 40};
constexpr UINT FLOATING_NAME = 6479;
constexpr UINT BUTTONS_BITMAP = 2832;
constexpr UINT EYE_BITMAP = 2830, LOCK_BITMAP = 2831, PICK_BITMAP = 2929;

// The buttons forwarded to the frame as its commands.
struct Forward {
  int button;
  UINT command;
};
// Each button sends its command to the active frame as WM_COMMAND; OnCommand searches this table
// before it looks at any other id.
constexpr Forward FORWARDS[] = {{120, 33337}, {121, 33300}, {122, 33301}, {142, 33340},
                                {143, 33339}, {144, 33342}, {145, 33341}, {119, 33272}};

// The owner-drawn buttons and their pictures in bitmap 2832.
struct Glyph {
  int button, x, width;
};
// All pictures lie side by side in one strip 21 pixels high: button 142 takes x 182 to 237, for
// example, and 143 starts at 238.
constexpr Glyph GLYPHS[] = {{119, 0, 21},   {120, 21, 21},  {121, 42, 21}, {122, 63, 21},
                            {116, 84, 21},  {115, 105, 21}, {145, 294, 21}, {142, 182, 56},
                            {143, 238, 56}, {144, 126, 56}};

// The controls with tips, and the tips.
constexpr int TIP_CONTROLS[] = {119, 120, 121, 122, 116, 115, 145, 0};
// Parallel to TIP_CONTROLS without its final 0: control 119 gets 6700 and 145 gets 6706. Add to
// both tables in the same position.
constexpr UINT TIPS[] = {6700, 6701, 6702, 6703, 6704, 6705, 6706};
constexpr int TIP_COUNT = int(std::size(TIPS));

}  // namespace

ObjectsPanelState g_objectsPanel;

int ObjectsViewKind() { return g_objectsPanel.viewKind; }
// Kinds outside 0 to 3 are clamped, so -1 gives 20 and 7 gives 40.
int ObjectsRowHeight(int kind) { return ROW_HEIGHTS[std::clamp(kind, 0, 3)]; }

// Row 0 must be tested for the floating object first: with one present, ObjectsIndexOfRow gives
// row 0 the object count, which is one past the last index. Rows below the base give a negative
// index and end as null.
ObjectNode* ObjectsNodeAtRow(const DocRecord* record, int row) {
  if (!record || row < 0) return nullptr;
  if (row == 0 && record->floating) return record->floating;
  const int k = ObjectsIndexOfRow(record, row);
  return k < 0 ? nullptr : NodeNth(record->objects, k);
}

// Rows run from the top and indices from the base, so the count is mirrored. With 3 objects and no
// floating one, row 0 is 3 - 1 - 0 = 2 and row 2 is 0; with a floating one, row 1 is 3 - 0 - 1 = 2
// and row 3 is 0. The record must not be null, and the result is not range-checked.
int ObjectsIndexOfRow(const DocRecord* record, int row) {
  const int f = record->floating ? 0 : 1;
  return DocCountObjects(record) - f - row;
}

bool ObjectsUsable() { return g_currentToolId != TOOL_RESTORE_BRUSH && g_currentToolId != TOOL_MASK_PICK; }

HWND ObjectsList() { return g_objectsPanel.list; }

// Replaces the list window, so any handle taken from ObjectsList before the call is dead
// afterwards. The new list has no rows until ObjectsFill runs.
void ObjectsCreateList(int kind) {
  ObjectsPanelState& s = g_objectsPanel;
  if (s.list) DestroyWindow(s.list);
  // Cleared at once so that a failed creation leaves null, which ObjectsFill tests, and not the
  // destroyed handle.
  s.list = 0;
  const HWND page = s.page;
  RECT units = {1, 33, 118, 0};
  MapDialogRect(page, &units);
  RECT button;
  GetWindowRect(GetDlgItem(page, 119), &button);
  // Only the rectangle's first point is converted; right and bottom stay in screen coordinates, so
  // just button.top may be used below.
  ScreenToClient(page, reinterpret_cast<POINT*>(&button));
  const int height = ObjectsRowHeight(kind);
  // The list's extent depends on where button 119 stands now, which is why Layout moves the
  // buttons before it calls here.
  s.list = ItemListCreate(page, units.left, units.top, units.right, button.top - 2, OBJECTS_LIST,
                          ILS_RENAME | ILS_DRAGMOVE | ILS_SEPARATORS, height);
  if (!s.list) return;
  const DocRecord* record = CurrentDocRecord();
  // Remembers the mode the column pictures were chosen for; ObjectsFill compares it with the
  // document's and makes a new list when they differ.
  s.listObjectMode = (DocObjectModes(record) & DOC_OBJECTS_SELECT_VISIBLE) ? 1 : 0;
  const UINT lock = s.listObjectMode && kind != 0 ? PICK_BITMAP : LOCK_BITMAP;
  if (kind == 0) {
    const UINT keys[] = {OBJECTS_COL_LINK, OBJECTS_COL_VISIBLE, OBJECTS_COL_EDITABLE};
    const UINT bitmaps[] = {0, EYE_BITMAP, lock};
    const int widths[] = {10, 22, 22};
    ItemListSetColumns(s.list, keys, 3, bitmaps, widths);
  } else {
    const UINT keys[] = {OBJECTS_COL_LINK, OBJECTS_COL_PICTURE, OBJECTS_COL_VISIBLE,
                         OBJECTS_COL_EDITABLE};
    const UINT bitmaps[] = {0, 0, EYE_BITMAP, lock};
    // The picture column is as wide as the row is high, so its cells are square: 28 by 28 for kind
    // 1.
    const int widths[] = {10, height, 22, 22};
    ItemListSetColumns(s.list, keys, 4, bitmaps, widths);
  }
}

namespace {

// Column key and row share one WPARAM, key in the low word and row in the high word, so a row must
// fit in 16 bits.
void SetCell(HWND list, int row, UINT key, int value) {
  SendMessageA(list, ILM_SETCELL, MAKEWPARAM(key, row), value);
}
void LockCell(HWND list, int row, UINT key) {
  SendMessageA(list, ILM_ENABLECELL, MAKEWPARAM(key, row), 0);
}

bool Frozen(const DocRecord* record) { return !record || DocIsBusy(record); }

}  // namespace

// Rebuilds all rows from the document and keeps the scroll position. A null or busy record leaves
// the list empty.
void ObjectsFill() {
  ObjectsPanelState& s = g_objectsPanel;
  DocRecord* record = CurrentDocRecord();
  const int mode = (DocObjectModes(record) & DOC_OBJECTS_SELECT_VISIBLE) ? 1 : 0;
  if (!s.list || mode != s.listObjectMode) ObjectsCreateList(s.viewKind);
  // Read only now, because the line above may have replaced the window.
  const HWND list = s.list;
  if (!list) return;
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  // The scroll position has to be read before the rows go.
  const int top = (int)SendMessageA(list, ILM_GETTOPINDEX, 0, 0);
  SendMessageA(list, ILM_DELETEALLROWS, 0, 0);
  if (!Frozen(record)) {
    // The chain runs from the base upward and each node goes in at row 0, pushing the earlier ones
    // down, so the last node ends on top. That is the order ObjectsNodeAtRow expects, and it is
    // why the cell calls here all address row 0.
    for (ObjectNode* n = record->objects; n; n = n->next) {
      SendMessageA(list, ILM_INSERTROW, 0, (LPARAM)n->name);
      if (!n->editable) SetCell(list, 0, OBJECTS_COL_EDITABLE, 0);
      if (!n->visible) SetCell(list, 0, OBJECTS_COL_VISIBLE, 0);
      if (!n->selected) SetCell(list, 0, OBJECTS_COL_PICTURE, 0);
      LockCell(list, 0, OBJECTS_COL_LINK);
      // The base cannot be selected, so its selection cell takes no clicks; SelectCell refuses it
      // as well.
      if (n == record->objects) LockCell(list, 0, OBJECTS_COL_PICTURE);
    }
    // Inserted after the objects so that it lands on row 0, the place ObjectsNodeAtRow gives it.
    if (record->floating) {
      char name[64] = "";
      LoadStringA(AppGetResourceModule(), FLOATING_NAME, name, sizeof name);
      SendMessageA(list, ILM_INSERTROW, 0, (LPARAM)name);
      SetCell(list, 0, OBJECTS_COL_PICTURE, 0);
      for (UINT key : {OBJECTS_COL_LINK, OBJECTS_COL_PICTURE, OBJECTS_COL_VISIBLE,
                       OBJECTS_COL_EDITABLE})
        LockCell(list, 0, key);
      SendMessageA(list, ILM_SETRENAMABLE, 0, 0);
    }
  }
  const int count = (int)SendMessageA(list, ILM_GETCOUNT, 0, 0);
  // A shorter list pulls the position back: top 7 with 5 rows becomes 4. An empty list gives
  // min(top, -1) = -1, which is raised to 0.
  SendMessageA(list, ILM_SETTOPINDEX, (WPARAM)std::max(0, std::min(top, count - 1)), 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Offers the merge modes that suit the base object's pixel type. Emptying the combo also drops its
// selection, so ObjectsShowSelection has to run afterwards, as the callers here arrange through
// ObjectsUpdateControls.
void ObjectsFillMergeModes() {
  const HWND page = g_objectsPanel.page;
  const HWND combo = GetDlgItem(page, OBJECTS_MERGE);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  if (!HasActiveView()) {
    EnableWindow(combo, FALSE);
    EnableWindow(GetDlgItem(page, OBJECTS_OPACITY), FALSE);
    return;
  }
  const DocRecord* record = CurrentDocRecord();
  const ImageHeader* base = record ? NodeGetBitmap(record, record->objects) : nullptr;
  const int type = base ? base->type : 0;
  auto run = [&](UINT first, UINT last) {
    for (UINT id = first; id <= last; ++id) ComboAddStringId(combo, id);
  };
  if (type == IMG_RGB24 || type == IMG_PALETTED) {
    run(6350, 6369);
  } else if (type == IMG_CMYK32) {
    // CMYK skips 6367 to 6369 and adds 6370 to 6373, giving 21 entries; gray leaves out 6360 to
    // 6362 and gets 14.
    run(6350, 6366);
    run(6370, 6373);
  } else if (type == IMG_GRAY8) {
    run(6350, 6359);
    run(6363, 6366);
  } else {
    run(6350, 6366);
  }
  const HWND slider = GetDlgItem(page, OBJECTS_OPACITY);
  // The lowest position is 1, so the slider cannot ask for opacity 0.
  SendMessageA(slider, TBM_SETRANGEMIN, FALSE, 1);
  SendMessageA(slider, TBM_SETRANGEMAX, TRUE, 100);
  SendMessageA(slider, TBM_SETLINESIZE, 0, 1);
  SendMessageA(slider, TBM_SETPAGESIZE, 0, 100);
}

// With several objects selected, the one DocLastSelected returns supplies the merge mode and
// opacity. With none, or a 1-bit or paletted one, both controls are disabled and keep their last
// values.
void ObjectsShowSelection() {
  const HWND page = g_objectsPanel.page;
  const DocRecord* record = CurrentDocRecord();
  const ObjectNode* top = record ? DocLastSelected(record) : nullptr;
  const ImageHeader* image = top ? NodeGetBitmap(record, top) : nullptr;
  const bool usable = image && image->type != IMG_BITS1 && image->type != IMG_PALETTED;
  const HWND combo = GetDlgItem(page, OBJECTS_MERGE), slider = GetDlgItem(page, OBJECTS_OPACITY);
  EnableWindow(combo, usable);
  EnableWindow(slider, usable);
  if (!usable) return;
  ComboSelectStringId(page, OBJECTS_MERGE, (UINT)MergeModeToStringId(top->mergeMode, record->colorMode));
  SendMessageA(slider, TBM_SETPOS, TRUE, top->opacity);
}

namespace {

void Show(int id, bool shown) { ShowWindow(GetDlgItem(g_objectsPanel.page, id), shown ? SW_SHOW : SW_HIDE); }
void Enable(int id, bool on) { EnableWindow(GetDlgItem(g_objectsPanel.page, id), on); }

}  // namespace

// Button 145 stands in for the pair 115 and 116. With a selection and without the select-visible
// mode the pair is shown and enabled; otherwise the pair is disabled, and the whole mode decides
// whether 145 or the greyed pair is seen.
void ObjectsUpdateControls() {
  const HWND page = g_objectsPanel.page;
  const DocRecord* record = CurrentDocRecord();
  if (!record) Show(145, false);
  ObjectsShowSelection();
  Enable(120, record && record->mask);
  const int modes = DocObjectModes(record);
  const bool one = (modes & DOC_OBJECTS_SELECT_VISIBLE) != 0, whole = (modes & DOC_OBJECTS_WHOLE) != 0;
  const bool selected = record && DocLastSelected(record);
  if (selected) {
    if (one) {
      Enable(115, false);
      Enable(116, false);
      Show(145, whole);
      Enable(145, whole);
      Show(115, !whole);
      Show(116, !whole);
    } else {
      Show(145, false);
      Enable(145, false);
      Show(115, true);
      Show(116, true);
      Enable(115, true);
      Enable(116, true);
    }
  } else {
    for (int id : {115, 116}) Enable(id, false);
    Show(145, whole);
    Enable(145, whole);
    Show(115, !whole);
    Show(116, !whole);
  }
  for (int id : {119, 121, 122}) Enable(id, selected);
  const bool editable = record && DocCountEditable(record) > 0;
  for (int id : {142, 143, 144}) {
    Enable(id, editable);
    // DrawButton works out the pressed look from the document's modes, so a mode change needs a
    // repaint even when the enabled state stays the same.
    InvalidateRect(GetDlgItem(page, id), nullptr, FALSE);
  }
}

// Switching off disables everything at once; switching on leaves each button to
// ObjectsUpdateControls, since its state depends on the document.
void ObjectsEnable(bool on) {
  const HWND page = g_objectsPanel.page;
  EnableWindow(g_objectsPanel.list, on);
  if (on) {
    ObjectsUpdateControls();
    return;
  }
  // This range takes in the merge combo (117) and opacity slider (118). Menu button 141 is in
  // neither range and stays usable, so the view kind can change while the rest is disabled.
  for (int id = 115; id <= 122; ++id) EnableWindow(GetDlgItem(page, id), FALSE);
  for (int id = 142; id <= 145; ++id) EnableWindow(GetDlgItem(page, id), FALSE);
}

namespace {

// Disables everything for the current tool, or enables it again after such a tool.
void FollowTool() {
  ObjectsPanelState& s = g_objectsPanel;
  if (!ObjectsUsable()) {
    ObjectsEnable(false);
    s.toolDisabled = 1;
    return;
  }
  if (s.toolDisabled) {
    s.toolDisabled = 0;
    // Refilled before ObjectsEnable, which selects the current mode among these entries.
    ObjectsFillMergeModes();
  }
  ObjectsEnable(true);
  ObjectsFill();
}

void Attach(HWND page) {
  RollUpAttachControls(GetParent(page), page, g_objectsPanel.attached, TIP_CONTROLS, TIPS);
}
void Detach() { RollUpDetachControls(g_objectsPanel.attached, TIP_COUNT); }

void Initialise(HWND page) {
  ObjectsPanelState& s = g_objectsPanel;
  s.page = page;
  s.kit = UiKitCreate(AppGetResourceModule());
  // ObjectsCreateList destroys whatever handle it finds here, so it must start null. The view kind
  // is not reset and carries over from an earlier page.
  s.list = 0;
  ObjectsCreateList(s.viewKind);
  ObjectsFill();
  ObjectsFillMergeModes();
  ObjectsUpdateControls();
  s.toolDisabled = 0;
  if (!ObjectsUsable()) {
    ObjectsEnable(false);
    s.toolDisabled = 1;
  }
  Attach(page);
}

// WM_DESTROY reaches the page before its children are destroyed, so the list is still a valid
// window here. Clearing the handles lets a later page start afresh.
void Destroy() {
  ObjectsPanelState& s = g_objectsPanel;
  if (s.kit) UiKitDestroy(s.kit);
  s.kit = nullptr;
  Detach();
  if (s.list) DestroyWindow(s.list);
  s.list = 0;
  s.page = 0;
}

bool DrawButton(const DRAWITEMSTRUCT* item) {
  const int modes = DocObjectModes(CurrentDocRecord());
  for (const Glyph& g : GLYPHS) {
    if ((int)item->CtlID != g.button) continue;
    int pressed = 0;
    // Modes 0 press button 144, modes 1 press 142 and modes 3 press 143.
    if (g.button == 142) pressed = (modes & 1) && !(modes & 2);
    if (g.button == 143) pressed = (modes & 2) != 0;
    if (g.button == 144) pressed = !(modes & 1);
    DrawOwnerButton(g_objectsPanel.kit, item, BUTTONS_BITMAP, g.x, 0, g.width, 21, pressed);
    return true;
  }
  return false;
}

// The rows below the list keep their distance in dialog units from the bottom edge; the list
// is made again over the room left.
void Layout(HWND page, int height) {
  struct Placed {
    int id, above;
  };
  // Distances are to a control's top edge. With a page 400 pixels high and a vertical base unit of
  // 16, 55 units are 110 pixels, so the button row goes to y = 290.
  constexpr Placed PLACES[] = {{119, 55}, {120, 55}, {121, 55}, {122, 55}, {145, 55}, {115, 55},
                               {116, 55}, {148, 35}, {117, 31}, {147, 29}, {118, 14}, {146, 12}};
  for (const Placed& p : PLACES) {
    const HWND control = GetDlgItem(page, p.id);
    RECT units = {0, p.above, 0, 0}, place;
    MapDialogRect(page, &units);
    GetWindowRect(control, &place);
    ScreenToClient(page, reinterpret_cast<POINT*>(&place));
    SetWindowPos(control, 0, place.left, height - units.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Must follow the loop, as the list is sized from button 119's new position.
  ObjectsCreateList(g_objectsPanel.viewKind);
  ObjectsFill();
  if (!ObjectsUsable()) ObjectsEnable(false);
}

// The view kinds (the current one checked) and the thumbnails' rebuild, at the menu button's
// top-right corner.
void ShowMenu(HWND page) {
  const HMENU menu = CreatePopupMenu();
  if (!menu) return;
  // Indexed by view kind; the string ids are not in kind order.
  constexpr UINT KIND_TEXTS[] = {6480, 6476, 6477, 6478};
  char text[64];
  for (int kind = 0; kind < 4; ++kind) {
    LoadStringA(AppGetResourceModule(), KIND_TEXTS[kind], text, sizeof text);
    // Kind 0 gets no check mark even when it is current.
    const UINT check = kind != 0 && kind == g_objectsPanel.viewKind ? MF_CHECKED : MF_UNCHECKED;
    AppendMenuA(menu, MF_STRING | check, 150 + kind, text);
  }
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  LoadStringA(AppGetResourceModule(), 6481, text, sizeof text);
  AppendMenuA(menu, MF_STRING, 160, text);
  RECT button;
  GetWindowRect(GetDlgItem(page, 141), &button);
  // Without TPM_RETURNCMD the choice reaches the page as a WM_COMMAND message, where OnCommand
  // takes 150 to 153 and 160.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.right, button.top, 0, page, nullptr);
  DestroyMenu(menu);
}

bool OnCommand(HWND page, int id, int code) {
  for (const Forward& f : FORWARDS) {
    if (f.button != id) continue;
    // SendMessage returns after the frame has handled the command, so the refresh for button 119
    // below sees its result.
    if (CWnd* frame = GetActiveFrame()) frame->SendMessage(WM_COMMAND, f.command, 0);
    if (id == 119) {
      InvalidateRect(g_objectsPanel.list, nullptr, TRUE);
      ObjectsUpdateControls();
      ObjectsFill();
    }
    return true;
  }
  if (id >= 150 && id <= 153) {
    g_objectsPanel.viewKind = id - 150;
    ObjectsCreateList(g_objectsPanel.viewKind);
    ObjectsFill();
    // Disabling the old list went with its window, so it has to be applied to the new one.
    if (!ObjectsUsable()) ObjectsEnable(false);
    return true;
  }
  switch (id) {
    case 141: ShowMenu(page); return true;
    case 160: {
      WaitCursorBegin();
      ObjectsRebuildThumbnails();
      WaitCursorEnd();
      ObjectsFill();
      return true;
    }
    case 115: ObjectsSetAllEditable(1); return true;
    case 116: ObjectsLockUnselected(); return true;
    case OBJECTS_MERGE:
      // Other combo notifications are consumed without effect. The id bounds span all the runs
      // that ObjectsFillMergeModes can add.
      if (code == CBN_SELCHANGE) ObjectsApplyMergeMode(ComboGetSelectedId(page, OBJECTS_MERGE, 6350, 6373));
      return true;
    default: return false;
  }
}

}  // namespace

INT_PTR ObjectsRollupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Initialise(window);
      return TRUE;
    case WM_DESTROY:
      Destroy();
      return ROLLUP_NOT_CONSUMED;
    case WM_SIZE: {
      // Gets both parameters by address, so the test and height below use whatever it leaves in
      // them.
      RollupTakeLastSize(window, &wParam, &lParam);
      if (wParam == SIZE_RESTORED) Layout(window, HIWORD(lParam));
      return TRUE;
    }
    case WM_PAINT:
      SendMessageA(g_objectsPanel.list, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(g_objectsPanel.list, nullptr, TRUE);
      return ROLLUP_NOT_CONSUMED;
    case WM_CANCELMODE:
      SetFocus(g_hwndMain);
      return 0;
    case WM_DRAWITEM:
      return DrawButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : ROLLUP_NOT_CONSUMED;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<ItemListNotify*>(lParam);
      // Until the sender is known to be the list, only the common header may be read, as other
      // controls send different structures.
      if (!n || n->hdr.idFrom != OBJECTS_LIST) return ROLLUP_NOT_CONSUMED;
      return ObjectsOnListNotify(reinterpret_cast<ItemListNotify*>(lParam)) ? 0 : ROLLUP_NOT_CONSUMED;
    }
    case WM_HSCROLL:
      // The high bit of GetKeyState means the button is down, so dragging the thumb does not run a
      // command for every position; the opacity is applied once the button is up, and keyboard
      // steps apply directly.
      if ((HWND)lParam == GetDlgItem(window, OBJECTS_OPACITY) && !(GetKeyState(VK_LBUTTON) & 0x8000))
        ObjectsApplyOpacity((int)SendMessageA((HWND)lParam, TBM_GETPOS, 0, 0));
      return 0;
    case WM_COMMAND:
      return OnCommand(window, LOWORD(wParam), HIWORD(wParam)) ? 0 : ROLLUP_NOT_CONSUMED;
    case PANEL_TOOL_CHANGED:
    case PANEL_GEOMETRY_CHANGED:
    case OBJECTS_MSG_FLOATING:
      // FollowTool does not refill the list while the tool rules the panel out, so the existing
      // rows are repainted here instead.
      if (message != PANEL_TOOL_CHANGED && !ObjectsUsable())
        InvalidateRect(g_objectsPanel.list, nullptr, TRUE);
      FollowTool();
      return 0;
    case PANEL_OBJECTS_CHANGED: {
      const DocRecord* record = CurrentDocRecord();
      if (!record || DocIsBusy(record)) return 0;
      CToolBase* tool = GetCurrentTool();
      const bool dragging = (g_currentToolId == TOOL_OBJECT_PICK || g_currentToolId == TOOL_MASK_PICK) &&
                            tool && ObjectsToolDragging(tool);
      // The controls stay off while the tool is dragging; a later message of this kind, with the
      // drag over, enables them again.
      if (dragging) {
        ObjectsEnable(false);
        return 0;
      }
      ObjectsEnable(true);
      // Only the selection and editability cells are rewritten, so rows and scroll position stay
      // as they are.
      ObjectsUpdateCells();
      return 0;
    }
    case PANEL_DOCUMENT_CHANGED:
      // Detach comes first because Attach fills the same attached array again.
      Detach();
      Attach(window);
      if (ObjectsUsable()) {
        g_objectsPanel.toolDisabled = 0;
        EnableWindow(g_objectsPanel.list, TRUE);
        ObjectsFill();
        ObjectsFillMergeModes();
        ObjectsUpdateControls();
      } else {
        ObjectsEnable(false);
        g_objectsPanel.toolDisabled = 1;
      }
      return 0;
    case OBJECTS_MSG_1229: ObjectsEnable(false); return 0;
    case PANEL_MASK_CHANGED: {
      const DocRecord* record = CurrentDocRecord();
      Enable(120, record && record->mask);
      return 0;
    }
    case PANEL_TOOL_SETTINGS_CHANGED: ObjectsShowSelection(); return 0;
    case OBJECTS_MSG_EDITED:
      // Kind 0 has no picture column, so it needs no thumbnails.
      if (g_objectsPanel.viewKind != 0) ObjectsRebuildThumbnails();
      InvalidateRect(g_objectsPanel.list, nullptr, TRUE);
      return 0;
    case OBJECTS_MSG_1250:
      ObjectsFill();
      return 0;
    default: return ROLLUP_NOT_CONSUMED;
  }
}
