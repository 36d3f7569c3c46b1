/*
 * Runs the tool settings panel, a dialog whose tab pages and buttons depend on the current tool.
 * ToolPanelProc drives it: on creation, a tool change or a system colour change it builds the
 * tabs, shows the buttons the tool uses and fits the panel's height, and it passes other notices
 * on to the pages. The page set is kept in the window's data, the chosen tab and pick mode in the
 * tool state. A rebuild clears the old pages first, because ToolPanelBuild allocates a new set.
 */
#include "tools/settings/tool_panel.h"

#include <initializer_list>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_record.h"
#include "document/selection.h"
#include "document/tool_ids.h"
#include "document/transform_steps.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "foundation/ui/window_data.h"
#include "framework/thread/thread.h"
#include "platform/comctl/tab.h"
#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/rect.h"
#include "tools/settings/bar_lists.h"
#include "tools/settings/brush_library_list.h"
#include "tools/settings/pages/path_stroke_pages.h"
#include "tools/settings/pages/tool_page_sets.h"
#include "tools/settings/pages/transform_pages.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/tool_pages_general.h"
#include "tools/tool_settings.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"
#include "ui/controls/tab_pages.h"
#include "ui/frame/rollups/app_rollup_manager.h"

// Lives from WM_INITDIALOG to WM_DESTROY; null outside that time or when it could not be created.
DrawContext* g_panelCtx = nullptr;
// The tool the pages were built for, -1 while there is no panel; MSG_TOOL_CHANGED compares it with
// the current tool to skip a needless rebuild.
int g_panelToolId = -1;

namespace {

constexpr UINT MSG_OBJECTS_CHANGED = 1226, MSG_DOCUMENT_CHANGED = 1227, MSG_1230 = 1230,
               MSG_FILL_CHANGED = 1231, MSG_1233 = 1233, MSG_MASK_CHANGED = 1234,
               MSG_1238 = 1238, MSG_SETTINGS_CHANGED = 1248, MSG_DOCUMENT_EDITED = 1249,
               MSG_2024 = 2024, MSG_TOOL_CHANGED = 1224;
constexpr int PAGE_FIRST = 245;  // the pick tools' settings pages: 245 + index
constexpr int PAGE_LAST_INDEX = 6;
constexpr UINT STR_BRUSH_FAMILY_FILE = 6542;
constexpr UINT TIP_LIBRARY = 297, TIP_PICK = 298, TIP_STROKE_2 = 299, TIP_STROKE_1 = 300;
constexpr int TYPE_NONE = -5, TYPE_RGB = 1, TYPE_CMYK = 3, TYPE_GREY = 5;

bool PickTool(int toolId) { return toolId == TOOL_OBJECT_PICK || toolId == TOOL_MASK_PICK; }
// A range test: each id between the two counts as a brush family.
bool BrushFamily(int toolId) { return toolId >= TOOL_PAINT_FAMILY && toolId <= TOOL_CLONE_FAMILY; }

bool g_readOnlyWarned = false;

// Leaves the window's data locked; the caller unlocks it with WndDataUnlock once it has read the
// set.
TabPageSet* SetOf(HWND window) { return static_cast<TabPageSet*>(WndDataLock(window)); }

// The page shown, or 0 without a set; the handle is copied out before the data is unlocked.
HWND CurrentPage(HWND window) {
  const TabPageSet* set = SetOf(window);
  const HWND page = set ? set->curPage : 0;
  WndDataUnlock(window);
  return page;
}

void FocusToMain() {
  if (CWnd* main = AfxGetMainWnd()) SetFocus(main->m_hWnd);
}

CTreeRollupPanel* ThePanel() {
  CRollupManager* manager = RollupManagerOf(g_rollupHost);
  return manager ? manager->FindRollUp(PANEL_TOOL_SETTINGS) : nullptr;
}

// Control `id` shown and enabled with its tip when `on`, else hidden.
void ShowButton(HWND window, int id, bool on, UINT tip) {
  const HWND control = GetDlgItem(window, id);
  if (control == 0) return;
  ShowWindow(control, on ? SW_SHOW : SW_HIDE);
  EnableWindow(control, on);
  if (!on) return;
  if (CRollupManager* manager = RollupManagerOf(g_rollupHost))
    if (CRollupPanel* panel = manager->RollUpFindByWindow(window))
      panel->AddTip(CWnd::FromHandle(control), tip);
}

// Once a run: the standard brush-family settings file may not be written.
void WarnReadOnlyFamilyFile() {
  if (g_readOnlyWarned) return;
  char path[MAX_PATH];
  if (!ToolConfigPath(STR_BRUSH_FAMILY_FILE, path)) return;
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return;
  // Set only here, so a missing or writable file leaves the check to run again at the next build
  // for a brush family.
  g_readOnlyWarned = true;
  FrameWarning(ResLoadString(TOOL_PANEL_STR_READ_ONLY));
}

// Control `id`'s rectangle in the panel.
RECT PanelRectOf(HWND window, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(window, id), &r);
  // The rectangle is mapped as its two corner points, from the screen (0) to the panel's client
  // area.
  MapWindowPoints(0, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}
int TopOf(HWND window, int id) { return PanelRectOf(window, id).top; }
int BottomOf(HWND window, int id) { return PanelRectOf(window, id).bottom; }

// The buttons under the pages (the path stamp tool's two, the pick tools' one), as the template
// places them one under the other, moved together so that the first stands at `top`, below the
// pages, whose height varies; the bottom of the last.
int PlaceButtons(HWND window, std::initializer_list<int> ids, int top) {
  // One shift for the whole group keeps the template's gaps: with the first button at 200 and
  // `top` 230 the shift is 30, and a second button at 225 goes to 255. The list must not be empty.
  const int by = top - TopOf(window, *ids.begin());
  for (int id : ids) {
    const RECT b = PanelRectOf(window, id);
    SetWindowPos(GetDlgItem(window, id), 0, b.left, b.top + by, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return BottomOf(window, *(ids.end() - 1));
}

void OnTabChanged(HWND window) {
  TabPagesSelect(window);
  const int tab = int(SendDlgItemMessageA(window, TOOL_PANEL_TAB, TCM_GETCURSEL, 0, 0));
  if (PickTool(g_currentToolId) && tab >= 0 && tab <= 4) {
    // Stored before SetPickMode, whose mask notice makes the panel select the tab stored here.
    GetToolState()->settingsPage = tab;
    SetPickMode(tab);
    // The transform pages differ in height: the panel follows the one shown.
    ToolPanelLayout(window);
  }
  // Records the template of the page now shown, 0 when the tool or tab has none in
  // ToolPanelPageTemplate.
  if (CTreeRollupPanel* panel = ThePanel())
    panel->m_currentTemplate = ToolPanelPageTemplate(g_currentToolId, tab);
}

// The tab of the pick tools' settings page, shown; the panel follows the page's height.
void SelectSettingsTab(HWND window) {
  const int stored = GetToolState()->settingsPage;
  const HWND before = CurrentPage(window);
  // A stored 5 or 6, which ToolPanelSelectPage can write, has no tab and shows tab 0.
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the page is switched by hand after it.
  SendDlgItemMessageA(window, TOOL_PANEL_TAB, TCM_SETCURSEL, WPARAM(stored >= 5 ? 0 : stored), 0);
  TabPagesSelect(window);
  if (CurrentPage(window) != before) ToolPanelLayout(window);
}

}  // namespace

// The pick tools' templates count up from 12065, so tab 2 gives 12067; other tools are looked up
// in the table. The result is 0 for a negative tab (nothing selected), a tool without a row, or a
// tab past the end of its row.
UINT ToolPanelPageTemplate(int toolId, int tab) {
  if (tab < 0) return 0;
  if (PickTool(toolId)) return tab <= 4 ? UINT(12065 + tab) : 0;
  struct Row { int tool; std::vector<UINT> templates; };
  static const Row rows[] = {
      {TOOL_CURVE, {12078, 12081}},
      {TOOL_PAINT_FAMILY, {12060, 12061, 12062}},
      {TOOL_EFFECT_FAMILY, {12060, 12061, 12062}},
      {TOOL_CLONE_FAMILY, {12060, 12061, 12062}},
      {TOOL_PATH_STAMP, {12087, 12088}},
      {TOOL_IMAGE_STAMP, {12121, 12122}},
  };
  for (const Row& row : rows)
    if (row.tool == toolId) return size_t(tab) < row.templates.size() ? row.templates[size_t(tab)] : 0;
  return 0;
}

// Translates a transform type into the tool's pick mode, then refreshes the tool and tells the
// panels, in that order so that both find the new mode. Types 0 to 4 match the tabs; a value
// outside 0 to 5 gives mode 7. Does nothing for other tools.
void SetPickMode(int type) {
  if (!PickTool(g_currentToolId)) return;
  ToolState* state = GetToolState();
  switch (type) {
    case 0: case 2: case 3: state->pickMode = 1; break;
    case 1: case 4: state->pickMode = 3; break;
    case 5: state->pickMode = 6; break;
    default: state->pickMode = 7; break;
  }
  ShellHooksOf().refreshCurrentTool();
  NotifyPanelsMaskChanged();
}

// Puts the pivot at the centre of the selection's bounds. Without a pick tool, a document or any
// bounds, the earlier pivot stays.
void CentrePickPivot(ToolState* state) {
  if (state == nullptr || !PickTool(g_currentToolId)) return;
  CImageDocument* doc = ShellHooksOf().activeDocument();
  RectL box = {};
  if (doc == nullptr || doc->record == nullptr || !DocSelectionBounds(&box, doc->record)) return;
  const POINT pixel = RectTurnCentre(box);
  state->pickCentreX = pixel.x;
  state->pickCentreY = pixel.y;
}

// Refills the combo with the modes the image type offers and returns the one selected. A mode is
// its name's string id, kept as item data. One that the type lacks gives way to normal: 6368 is in
// the RGB list but not in the CMYK one, so with CMYK the result is MERGE_NAME_NORMAL.
int FillMergeModeIds(HWND combo, int imageType, int mode) {
  // The modes of the type, in list order.
  std::vector<int> ids;
  auto run = [&](int first, int last) {
    for (int id = first; id <= last; ++id) ids.push_back(id);
  };
  switch (imageType) {
    case TYPE_NONE: run(6350, 6373); break;
    case TYPE_RGB: run(6350, 6369); break;
    case TYPE_CMYK: run(6350, 6366), ids.insert(ids.end(), {6370, 6372, 6371, 6373}); break;
    case TYPE_GREY: run(6350, 6359), run(6363, 6366); break;
    default: run(6350, 6366); break;
  }
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (int id : ids) {
    // The data goes to the position CB_ADDSTRING returns, since a sorted combo need not add at the
    // end; the selection below searches by item data for the same reason.
    const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(ResLoadString(UINT(id))));
    SendMessageA(combo, CB_SETITEMDATA, WPARAM(at), LPARAM(id));
  }
  bool allowed = false;
  for (int id : ids) allowed = allowed || id == mode;
  if (!allowed) mode = MERGE_NAME_NORMAL;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    if (SendMessageA(combo, CB_GETITEMDATA, WPARAM(i), 0) == mode)
      SendMessageA(combo, CB_SETCURSEL, WPARAM(i), 0);
  return mode;
}

// A replaced mode is written back, so that the tool state agrees with what the combo shows; a mode
// the type offers causes no write.
void FillMergeModesForType(HWND combo, int imageType, ToolState* state) {
  const int mode = ToolStateGetMergeModeId(state);
  const int shown = FillMergeModeIds(combo, imageType, mode);
  if (shown != mode) ToolStateSetMergeModeId(state, shown);
}

// `window` is a page; one without the combo leaves the tool's mode alone, even if the image type
// lacks it.
void FillMergeModeCombo(HWND window, ToolState* state) {
  const HWND combo = GetDlgItem(window, TOOL_PANEL_MERGE_COMBO);
  if (combo) FillMergeModesForType(combo, ActiveImageType(), state);
}

void ToolPanelFillTabs(HWND window) {
  ToolPagesBuild(window, g_currentToolId);
}

// Expects no page set in the window's data: on a rebuild ToolPanelClear must have run. If the
// allocation fails, the panel stays without pages.
void ToolPanelBuild(HWND window) {
  auto* set = static_cast<TabPageSet*>(WndDataAlloc(window, sizeof(TabPageSet)));
  if (set == nullptr) return;
  // Stored before the tabs are filled, as the page set works on this control.
  set->tabCtrl = GetDlgItem(window, TOOL_PANEL_TAB);
  WndDataUnlock(window);
  SendMessageA(set->tabCtrl, TCM_SETPADDING, 0, MAKELONG(0, 2));
  g_panelToolId = g_currentToolId;
  ToolPanelFillTabs(window);
  const int tool = g_currentToolId;
  ShowButton(window, TOOL_PANEL_LIBRARY_BUTTON, BrushFamily(tool), TIP_LIBRARY);
  ShowButton(window, TOOL_PANEL_STROKE_BUTTON_1, tool == TOOL_PATH_STAMP, TIP_STROKE_1);
  ShowButton(window, TOOL_PANEL_STROKE_BUTTON_2, tool == TOOL_PATH_STAMP, TIP_STROKE_2);
  ShowButton(window, TOOL_PANEL_PICK_BUTTON, PickTool(tool), TIP_PICK);
  if (tool == TOOL_PATH_STAMP) PathStrokeButtonsUpdate(window);
  // The transform page shown decides whether the pick button has a transform to finish.
  if (PickTool(tool))
    ToolShowTransformPage(TRANSFORM_KIND_MOVE +
                          int(SendDlgItemMessageA(window, TOOL_PANEL_TAB, TCM_GETCURSEL, 0, 0)));
  // Comes last because it measures the page shown and the buttons.
  ToolPanelLayout(window);
  if (BrushFamily(tool)) WarnReadOnlyFamilyFile();
}

void ToolPanelClear(HWND window) {
  const HWND tab = GetDlgItem(window, TOOL_PANEL_TAB);
  // Deletes the first tab again and again; TCM_DELETEITEM returns FALSE once the control is empty,
  // which ends the loop.
  while (SendMessageA(tab, TCM_DELETEITEM, 0, 0)) {}
  TabPagesDestroy(window);
}

// Fits the tab control to the page shown, places the buttons below it and sets the panel's height
// from the result. Must run whenever a page of another height may have come up.
void ToolPanelLayout(HWND window) {
  const HWND tab = GetDlgItem(window, TOOL_PANEL_TAB);
  RECT r = {};
  GetWindowRect(tab, &r);
  MapWindowPoints(0, window, reinterpret_cast<POINT*>(&r), 2);
  // The tab control reaches just below the page it shows.
  if (const HWND page = CurrentPage(window)) {
    RECT fit = {};
    GetWindowRect(page, &fit);
    MapWindowPoints(0, window, reinterpret_cast<POINT*>(&fit), 2);
    // With TRUE the message turns a display area into the control's full rectangle; only its
    // bottom is used, so the control keeps its place and width.
    SendMessageA(tab, TCM_ADJUSTRECT, TRUE, LPARAM(&fit));
    if (fit.bottom != r.bottom) {
      r.bottom = fit.bottom;
      SetWindowPos(tab, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // The gap above the tab control serves as the margin elsewhere. With the tabs from 4 to 204 and
  // no buttons the height is 200 + 8 = 208; with a pick button, it starts at 208, and if it ends
  // at 230 the height is 238.
  const int offset = r.top;
  const int tool = g_currentToolId;
  int height = r.bottom - r.top + 2 * offset;
  if (BrushFamily(tool)) height = BottomOf(window, TOOL_PANEL_LIBRARY_BUTTON) + 2 * offset;
  else if (tool == TOOL_PATH_STAMP)
    height = PlaceButtons(window, {TOOL_PANEL_STROKE_BUTTON_1, TOOL_PANEL_STROKE_BUTTON_2},
                          r.bottom + offset) + 2 * offset;
  else if (PickTool(tool))
    height = PlaceButtons(window, {TOOL_PANEL_PICK_BUTTON}, r.bottom + offset) + 2 * offset;
  RECT panel = {};
  GetWindowRect(window, &panel);
  // The width is passed back unchanged; only the height follows the contents.
  RollupSetPlacement(g_rollupHost, PANEL_TOOL_SETTINGS, 0, 0, panel.right - panel.left, height);
  InvalidateRect(window, nullptr, TRUE);
}

// Without `apply`, selects the tab already stored and sends the mask notice; `page` is then
// ignored. With it, `page` is 245 + index: 247 stores tab 2 and sets pick mode 1. A null `window`
// skips only the tab selection.
void ToolPanelSelectPage(HWND window, int page, int apply) {
  if (!PickTool(g_currentToolId)) return;
  if (window) SelectSettingsTab(window);
  if (apply) {
    const int index = page - PAGE_FIRST;
    GetToolState()->settingsPage = index > PAGE_LAST_INDEX ? 0 : index;
    // Takes the index before it is limited: page 252 gives 7, so tab 0 is stored but the pick mode
    // becomes 7.
    SetPickMode(index);
    NotifyPanels1233();
  } else {
    NotifyPanelsMaskChanged();
  }
}

// The list depends on the active image's type, so a document change refills it; this can also
// change the tool's stored mode.
void ToolPanelRefreshPage(HWND window) {
  if (const HWND page = CurrentPage(window)) FillMergeModeCombo(page, GetToolState());
}

INT_PTR ToolPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_panelCtx = CtxCreate();
      if (g_panelCtx == nullptr) {
        ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
        // Posted rather than sent, so that the close is handled after the dialog's creation has
        // returned.
        PostMessageA(GetParent(window), WM_CLOSE, 0, 0);
        return ROLLUP_NOT_CONSUMED;
      }
      CentrePickPivot(GetToolState());
      ToolPanelBuild(window);
      return ROLLUP_NOT_CONSUMED;
    case WM_DESTROY:
      // The pages go first, while the tool state and the drawing context are still there, and only
      // then is the state saved and the context freed.
      ToolPanelClear(window);
      ToolStateSave(GetToolState());
      if (g_panelCtx) CtxFree(g_panelCtx);
      g_panelCtx = nullptr;
      g_panelToolId = -1;
      BrushLibraryListFree();
      return ROLLUP_NOT_CONSUMED;
    case WM_SYSCOLORCHANGE:
      ToolPanelClear(window);
      ToolPanelBuild(window);
      return 0;
    case WM_CANCELMODE:
      FocusToMain();
      return 0;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr == nullptr || hdr->code != TCN_SELCHANGE) return ROLLUP_NOT_CONSUMED;
      OnTabChanged(window);
      return 0;
    }
    case WM_HELP:
    case WM_CONTEXTMENU: {
      const HWND page = CurrentPage(window);
      return page ? SendMessageA(page, message, wParam, lParam) : ROLLUP_NOT_CONSUMED;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Only these commands go on to the page shown, which acts for the buttons although they
      // belong to the panel; other ids are left unconsumed.
      if (id != 9 && id != TOOL_PANEL_LIBRARY_BUTTON && id != TOOL_PANEL_PICK_BUTTON &&
          id != TOOL_PANEL_STROKE_BUTTON_1 && id != TOOL_PANEL_STROKE_BUTTON_2)
        return ROLLUP_NOT_CONSUMED;
      const HWND page = CurrentPage(window);
      return page ? SendMessageA(page, message, wParam, lParam) : 0;
    }
    case MSG_TOOL_CHANGED:
      // The pages already fit this tool, so its chosen tab is kept; otherwise the tab is reset to
      // 0 before the rebuild.
      if (g_currentToolId == g_panelToolId) return 0;
      GetToolState()->settingsPage = 0;
      CentrePickPivot(GetToolState());
      ToolPanelClear(window);
      ToolPanelBuild(window);
      FocusToMain();
      return 0;
    case MSG_OBJECTS_CHANGED:
    case MSG_1230:
    case MSG_FILL_CHANGED:
    case MSG_SETTINGS_CHANGED:
    case MSG_2024:
      // Goes to the page set as a whole, unlike the cases below, which send to the page shown.
      TabPagesBroadcast(window, message, wParam, lParam);
      return 0;
    case MSG_DOCUMENT_CHANGED:
      // The tab is selected first so that the refill, and the message after it, reach the page
      // then shown.
      ToolPanelSelectPage(window, 0, 0);
      ToolPanelRefreshPage(window);
      [[fallthrough]];
    case MSG_DOCUMENT_EDITED:
      if (const HWND page = CurrentPage(window)) SendMessageA(page, message, wParam, lParam);
      return 0;
    case MSG_1233:
      ToolPanelSelectPage(window, 0, 0);
      if (const HWND page = CurrentPage(window)) SendMessageA(page, message, wParam, lParam);
      return 0;
    case MSG_MASK_CHANGED:
      // The notice this selection would send is this one: only the tab follows.
      if (PickTool(g_currentToolId)) SelectSettingsTab(window);
      if (const HWND page = CurrentPage(window)) SendMessageA(page, message, wParam, lParam);
      return 0;
    case MSG_1238:
      ToolPanelSelectPage(window, 0, 0);
      return 0;
    default:
      return ROLLUP_NOT_CONSUMED;
  }
}

void ShowToolSettingsPanel() {
  // The cast gives null when the host is missing or of another kind, and then nothing opens.
  auto* manager = dynamic_cast<CAppRollupManager*>(g_rollupHost);
  if (manager) manager->OpenPanel(PANEL_TOOL_SETTINGS);
}
