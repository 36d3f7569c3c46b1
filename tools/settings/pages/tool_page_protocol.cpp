/*
 * Gives the tool pages one dialog procedure, ToolPageRun, and the handling of the controls they
 * share. A message goes to the nib buttons, then to the common help and activation handling, then
 * to the page's own callbacks and the shared store. The table kFields ties control ids to getters
 * and setters of the ToolState, and a page takes part in a row simply by having that control.
 * Changes go from control to state and then to the current tool through a refresh; notices about
 * settings, objects or the document bring the state back into the controls.
 */
#include "tools/settings/pages/tool_page_protocol.h"

#include <cmath>
#include <cstring>

#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "foundation/app_handles.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/slider.h"
#include "foundation/units.h"
#include "framework/doc/view.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "tools/settings/bar_lists.h"
#include "tools/settings/geometry_fields.h"
#include "tools/settings/pages/brush_image_page.h"
#include "tools/settings/pages/glyph_buttons.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"
#include "ui/controls/rollup_access.h"
#include "ui/controls/value_field_api.h"
#include "ui/frame/rollups/rollup_manager.h"
#include "ui/frame/rollups/tree_rollup_panel.h"

namespace {

constexpr int LABEL_SAT = 318, LABEL_BRIGHT = 319, LABEL_HUE = 320;

// The round and the square nib, the first two faces of the tabs' bitmap; one kit serves the
// nib buttons of the page that has them.
constexpr PageGlyph kNibGlyphs[] = {
    {PAGE_NIB_ROUND, GLYPHS_TOOL_TABS, 0, 0, TAB_FACE_SIZE},
    {PAGE_NIB_SQUARE, GLYPHS_TOOL_TABS, TAB_FACE_SIZE, 0, TAB_FACE_SIZE},
};
UiKit* g_nibKit = nullptr;

// One shared number. `get` and `set` work in the units shown on the page, so a conversion to the
// stored form belongs in these functions.
struct FieldRow {
  int id;
  double min, max;
  int chars;
  int (*get)(const ToolState*);
  void (*set)(ToolState*, int);
};

// The state holds the complement: a stored 30 is shown as 70, and entering 70 stores 30.
int Roundness(const ToolState* s) { return 100 - ToolStateGetAttr7108(s); }
void SetRoundness(ToolState* s, int v) { ToolStateSetAttr7108(s, 100 - v); }
// 311 shows the tolerance of the current mode.
int FirstTolerance(const ToolState* s) {
  // Mode 1 has a first tolerance of its own, so one control stands for two stored values and has
  // to be shown again when the mode changes.
  return ToolStateGetToleranceMode(s) == 1 ? ToolStateGetTolerance2(s) : ToolStateGetTolerance(s);
}
void SetFirstTolerance(ToolState* s, int v) {
  if (ToolStateGetToleranceMode(s) == 1) ToolStateSetTolerance2(s, v);
  else ToolStateSetTolerance(s, v);
}

const FieldRow kFields[] = {
    {PAGE_ROUNDNESS, 0, 99, 2, Roundness, SetRoundness},
    {PAGE_ANGLE, 0, 360, 3, ToolStateGetAttr7109, ToolStateSetAttr7109},
    {PAGE_SIZE, 1, 999, 3, ToolStateGetSize, ToolStateSetSize},
    {PAGE_TRANSPARENCY, 0, 99, 2, ToolStateGetAttr7102, ToolStateSetAttr7102},
    {PAGE_ATTR_7122, 0, 100, 3, ToolStateGetAttr7122, ToolStateSetAttr7122},
    {PAGE_TOLERANCE, 0, 100, 3, FirstTolerance, SetFirstTolerance},
    {PAGE_TOLERANCE_SAT, 0, 100, 3, ToolStateGetTolerance3, ToolStateSetTolerance3},
    {PAGE_TOLERANCE_BRIGHT, 0, 100, 3, ToolStateGetTolerance4, ToolStateSetTolerance4},
};

const FieldRow* RowOf(int id) {
  for (const FieldRow& row : kFields)
    if (row.id == id) return &row;
  return nullptr;
}

bool Has(HWND page, int id) { return GetDlgItem(page, id) != 0; }

// A shared value the page shows as a slider with its number box, not as a value field.
bool IsSlider(HWND page, int id) {
  // A missing control, or one whose class name cannot be read, counts as no slider.
  char name[32] = {};
  const HWND control = GetDlgItem(page, id);
  return control && GetClassNameA(control, name, sizeof name) &&
         std::strcmp(name, SLIDER_CLASS) == 0;
}

int Shown(HWND page, int id) {
  return IsSlider(page, id) ? SliderGetValue(page, id) : ToolPageFieldValue(page, id);
}

void Show(HWND page, int id, int value) {
  if (!Has(page, id)) return;
  if (!IsSlider(page, id)) ToolPageShowValue(page, id, value);
  else if (SliderGetValue(page, id) != value) SliderSetValue(page, id, value);
}

void Refresh() { ShellHooksOf().refreshCurrentTool(); }

const DocRecord* ActiveRecord() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc ? doc->record : nullptr;
}

// A dialog procedure passes a message's result through DWLP_MSGRESULT and returns TRUE; its plain
// return value only tells whether the message was handled.
void Answer(HWND page, LONG_PTR value) { SetWindowLongPtrA(page, DWLP_MSGRESULT, value); }

}  // namespace

bool ToolPageCommon(HWND page, UINT message, WPARAM wParam, LPARAM lParam, UINT helpTable,
                    UINT helpTopic) {
  char helpFile[MAX_PATH];
  switch (message) {
    case WM_MOUSEACTIVATE:
      // A click on the page works its controls without activating the window.
      Answer(page, MA_NOACTIVATE);
      return true;
    case WM_HELP:
      AppGetHelpPath(helpFile, sizeof helpFile);
      Answer(page, HelpWhatsThis(AppGetResourceModule(), helpFile, wParam,
                                 reinterpret_cast<const HELPINFO*>(lParam), int(helpTable)));
      return true;
    case WM_CONTEXTMENU:
      AppGetHelpPath(helpFile, sizeof helpFile);
      Answer(page, HelpContextMenu(AppGetResourceModule(), helpFile, HWND(wParam), lParam,
                                   int(helpTable)));
      return true;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        // IDOK, which Enter sends in a dialog, is left to the parent window, so it does not reach
        // the page's own commands.
        SendMessageA(GetParent(page), message, wParam, lParam);
        return true;
      }
      if (LOWORD(wParam) == 9) {
        AppGetHelpPath(helpFile, sizeof helpFile);
        HelpShowTopic(helpFile, page, helpTopic);
        return true;
      }
      // False lets ToolPageRun offer the command to the page and then to the shared store.
      return false;
    default:
      return false;
  }
}

void ToolPageSetCurrent(UINT templateId) {
  // Without a manager or a tool settings panel nothing is recorded.
  CRollupManager* manager = RollupManagerOf(g_rollupHost);
  if (CTreeRollupPanel* panel = manager ? manager->FindRollUp(PANEL_TOOL_SETTINGS) : nullptr)
    panel->m_currentTemplate = templateId;
}

void ToolPageField(HWND page, int id, double min, double max, int value, int chars, double step) {
  // The control has to become a value field before the limits, rounding and text length can be set
  // on it.
  VfAttach(page, id, PAGE_FIELD_STYLE, 0, 0, 0, nullptr);
  VfSetLimits(page, id, min, max, value, nullptr, UNIT_COUNT_WHOLE, 0, step, UNIT_COUNT_WHOLE);
  VfSetRounding(page, id, 0);
  VfLimitText(page, id, chars);
}

int ToolPageFieldValue(HWND page, int id) {
  // Rounds to the nearest whole number, where a plain cast would turn 11.9999 into 11.
  return int(std::lround(VfGetValue(page, id, UNIT_COUNT_WHOLE)));
}

void ToolPageShowValue(HWND page, int id, int value) {
  // The comparison is between whole numbers: a field holding 12.3 counts as 12 and is not
  // rewritten when 12 is to be shown.
  if (ToolPageFieldValue(page, id) != value) VfSetValue(page, id, value, UNIT_COUNT_WHOLE);
}

int ToolPageDocumentUnit(bool across) {
  const CImageDocument* doc = ShellHooksOf().activeDocument();
  if (!doc) return ShellHooksOf().preferencesUnit();
  return across ? doc->GetUnitX() : doc->GetUnitY();
}

double ToolPageDocumentResolution(bool across) {
  const CImageDocument* doc = ShellHooksOf().activeDocument();
  const DocRecord* record = doc ? doc->record : nullptr;
  // A missing document, a missing record and a stored resolution of 0 all end in the 72 dpi
  // default, so the result can be used as a divisor.
  const int32_t dots = !record ? 0 : across ? record->xResolution : record->yResolution;
  return dots ? dots : RESOLUTION_72_DPI;
}

int ToolPageLengthDecimals(int unit, double resolution) {
  // Gives enough decimals to tell single pixels apart. With 300 pixels to the unit, log10 is about
  // 2.48, so 3 decimals are shown; with 10 pixels it is 2, and a unit of one pixel or less needs
  // none.
  const double pixelsPerUnit =
      UnitFromInternal(UNIT_PIXEL, resolution, UnitToInternal(unit, resolution, 1));
  return pixelsPerUnit > 1 ? int(std::floor(std::log10(pixelsPerUnit))) + 1 : 0;
}

int ToolPageComboChoice(HWND page, WPARAM wParam) {
  // Other notices give -1, and so does CB_GETCURSEL without a selection (CB_ERR), so callers need
  // only test for a negative number.
  if (HIWORD(wParam) != CBN_SELCHANGE) return -1;
  return int(SendDlgItemMessageA(page, LOWORD(wParam), CB_GETCURSEL, 0, 0));
}

void ToolPageAttachFields(HWND page, const ToolState* state, int angleStep) {
  for (const FieldRow& row : kFields) {
    if (!Has(page, row.id)) continue;
    // The same row serves both kinds of control; a slider takes whole limits and has no text
    // length, and the page's angle step applies only to the angle's value field.
    if (IsSlider(page, row.id))
      SliderSetRange(page, row.id, int(row.min), int(row.max), 1, row.get(state));
    else
      ToolPageField(page, row.id, row.min, row.max, row.get(state), row.chars,
                    row.id == PAGE_ANGLE ? angleStep : 1);
  }
  ToolPageReadShared(page, state);
}

void ToolPageReadShared(HWND page, const ToolState* state) {
  for (const FieldRow& row : kFields) Show(page, row.id, row.get(state));
  PageGlyphsRedraw(page, kNibGlyphs);
  CheckDlgButton(page, PAGE_ANTI_ALIAS, ToolStateGetAntiAlias(state) ? BST_CHECKED : BST_UNCHECKED);
  // Runs after the loop because it also hides or shows the controls that belong to one mode only.
  if (Has(page, PAGE_MODE_RGB)) ToolPageShowToleranceMode(page, state, ToolStateGetToleranceMode(state));
}

void ToolPageShowToleranceMode(HWND page, const ToolState* state, int mode) {
  // Mode 1 is HSB; another value selects RGB. The saturation and brightness fields and the three
  // labels are visible in HSB alone.
  CheckRadioButton(page, PAGE_MODE_RGB, PAGE_MODE_HSB, mode == 1 ? PAGE_MODE_HSB : PAGE_MODE_RGB);
  for (int id : {PAGE_TOLERANCE_SAT, PAGE_TOLERANCE_BRIGHT, LABEL_SAT, LABEL_BRIGHT, LABEL_HUE})
    if (const HWND control = GetDlgItem(page, id)) ShowWindow(control, mode == 1 ? SW_SHOW : SW_HIDE);
  Show(page, PAGE_TOLERANCE, mode == 1 ? ToolStateGetTolerance2(state) : ToolStateGetTolerance(state));
}

// True means the control is a shared one, even when its notice stored nothing; `*changed` tells
// whether the state was written.
bool ToolPageStoreShared(HWND page, WPARAM wParam, ToolState* state, PageStore store,
                         bool* changed) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  *changed = false;
  if (const FieldRow* row = RowOf(id)) {
    // A slider's notice brings a whole value, as a field's commit does.
    const bool commit = code == VFN_COMMITTED || (code == 0 && IsSlider(page, id));
    if (!commit && code != VFN_EDITED) return true;
    // Under kOnCommit a half-typed number stays in the field and does not reach the state.
    if (store == PageStore::kOnCommit && !commit) return true;
    row->set(state, Shown(page, id));
    *changed = true;
    // An edit that is not yet committed is already in the state here, but it refreshes the tool
    // only under kRefreshEach.
    if (commit || store == PageStore::kRefreshEach) Refresh();
    return true;
  }
  switch (id) {
    case PAGE_NIB_ROUND:
    case PAGE_NIB_SQUARE: {
      const int before = ToolStateGetAttr7101(state);
      ToolStateSetAttr7101(state, id - PAGE_NIB_ROUND);
      // The size is taken anew only on a real change from one button's nib to the other's.
      // Clicking the pressed button, or coming from nib 2, which has no button, keeps the size.
      // The new nib is stored first, before CurrentToolSize is asked.
      if (before != id - PAGE_NIB_ROUND && before != 2) {
        ToolStateSetSize(state, CurrentToolSize());
        Show(page, PAGE_SIZE, ToolStateGetSize(state));
      }
      // Also redraws both nib buttons, whose pressed look comes from the state.
      ToolPageReadShared(page, state);
      break;
    }
    case PAGE_MERGE: {
      const int at = ToolPageComboChoice(page, wParam);
      if (at < 0) return true;
      // The mode's id is kept as the item's data; the row number is only its place in the list.
      ToolStateSetMergeModeId(state, int(SendDlgItemMessageA(page, id, CB_GETITEMDATA, WPARAM(at), 0)));
      break;
    }
    case PAGE_ANTI_ALIAS:
      ToolStateSetAntiAlias(state, IsDlgButtonChecked(page, id) == BST_CHECKED);
      break;
    case PAGE_MODE_RGB:
    case PAGE_MODE_HSB:
      // The offset from PAGE_MODE_RGB is the mode itself: 0 for RGB, 1 for HSB.
      ToolStateSetToleranceMode(state, id - PAGE_MODE_RGB);
      ToolPageShowToleranceMode(page, state, id - PAGE_MODE_RGB);
      break;
    default:
      return false;
  }
  *changed = true;
  Refresh();
  return true;
}

bool ToolImageIsOneBit() { return ActiveImageType() == IMG_BITS1; }

bool ToolDocumentInMode(int colorMode) {
  const DocRecord* record = ActiveRecord();
  // No document or no record gives false, as does a document in another edit mode.
  return record && record->editMode == DOC_EDIT_IMAGE && record->colorMode == colorMode;
}

void ToolPageApplyImageRule(HWND page, int colorMode) {
  const bool oneBit = ToolImageIsOneBit();
  // A colorMode of 0 means the page has no such mode, which leaves one-bit images as the only
  // limit.
  const bool limited = oneBit || (colorMode > 0 && ToolDocumentInMode(colorMode));
  // The controls are set both ways, not just disabled, so a later call for another document
  // enables them again.
  for (int id : {PAGE_MERGE, PAGE_ANTI_ALIAS})
    if (const HWND control = GetDlgItem(page, id)) EnableWindow(control, !limited);
  if (const HWND control = GetDlgItem(page, PAGE_TRANSPARENCY)) {
    // Transparency follows the one-bit test alone; the colour mode does not affect it.
    ShowWindow(control, oneBit ? SW_HIDE : SW_SHOW);
    EnableWindow(control, !oneBit);
  }
  for (int id : {PAGE_ATTR_7122, PAGE_BRUSH_IMAGE_WELL, PAGE_BRUSH_IMAGE_BUTTON})
    if (const HWND control = GetDlgItem(page, id)) EnableWindow(control, !oneBit);
}

namespace {

CToolBase* CurrentToolBase() {
  CCommandTool* tool = ShellHooksOf().currentTool();
  // The cast is valid only after IsKindOf, since the current tool may be a CCommandTool that is no
  // CToolBase.
  return tool && tool->IsKindOf(RUNTIME_CLASS(CToolBase)) ? static_cast<CToolBase*>(tool)
                                                          : nullptr;
}

}  // namespace

bool ToolPagesAllowed() {
  const CToolBase* tool = CurrentToolBase();
  return tool && !tool->m_pageLock;
}

int ToolPageApply(int a, int b) {
  CToolBase* tool = CurrentToolBase();
  // With no tool or a locked one nothing is applied and the answer is 1.
  if (tool == nullptr || tool->m_pageLock) return 1;
  const int answer = tool->OnPageApply(a, b);
  // The view is painted before the function returns, provided it exists and has a window.
  if (tool->m_view && tool->m_view->m_hWnd)
    RedrawWindow(tool->m_view->m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
  return answer;
}

int ToolPageNibPressed(const ToolState* state) {
  const int shape = ToolStateGetAttr7101(state);
  // 0 is neither button's id, so with another nib both are drawn unpressed.
  return shape == 0 || shape == 1 ? PAGE_NIB_ROUND + shape : 0;
}

INT_PTR ToolPageRun(HWND page, UINT message, WPARAM wParam, LPARAM lParam,
                    const ToolPageSpec& spec) {
  if (Has(page, PAGE_NIB_ROUND) &&
      PageGlyphButtons(message, lParam, &g_nibKit, kNibGlyphs,
                       [](int id) { return id == ToolPageNibPressed(GetToolState()); }))
    return TRUE;
  if (ToolPageCommon(page, message, wParam, lParam, spec.helpTable, spec.helpTopic)) return TRUE;
  ToolState* state = GetToolState();
  auto read = [&] {
    ToolPageReadShared(page, state);
    if (spec.read) spec.read(page, state);
  };
  switch (message) {
    case WM_INITDIALOG:
      // The order matters: the global is set before callbacks run, the shared fields are attached
      // before the page's own init, and the reading comes last, when the fields and lists it
      // writes to exist.
      ToolPageSetCurrent(spec.templateId);
      *spec.global = page;
      ToolPageAttachFields(page, state, spec.angleStep);
      if (spec.init) spec.init(page, state);
      FillMergeModeCombo(page, state);
      ToolPageApplyImageRule(page, spec.colorMode);
      read();
      return FALSE;  // the keyboard stays where it was
    case WM_DESTROY:
      *spec.global = 0;
      return TRUE;
    case WM_COMMAND: {
      bool changed = false;
      // The page has the first say, so it can take over a shared control by returning true; the
      // shared store then does not see the command.
      const bool own = spec.command && spec.command(page, wParam, state, &changed);
      if (!own && !ToolPageStoreShared(page, wParam, state, spec.store, &changed)) return FALSE;
      // Skipped for notices that were handled without reporting a change.
      if (changed && spec.edited) spec.edited(page, wParam, state);
      return TRUE;
    }
    case PAGE_SETTINGS_CHANGED:
      FillMergeModeCombo(page, state);
      read();
      return TRUE;
    case PAGE_OBJECTS_CHANGED:
      // A brush chosen by variant or name brings its own merge mode.
      FillMergeModeCombo(page, state);
      read();
      return TRUE;
    case PAGE_DOCUMENT_CHANGED:
      // Another document can change what may be enabled, so the rule is applied before the values
      // are read.
      ToolPageApplyImageRule(page, spec.colorMode);
      read();
      return TRUE;
    default:
      return FALSE;
  }
}

void ToolPageTrackMenu(HWND page, HMENU bar, HMENU popup, int x, int y) {
  // TPM_RETURNCMD returns the chosen id and sends no WM_COMMAND, so the menu can be destroyed
  // before the command runs. DestroyMenu takes the bar's submenus with it.
  const UINT chosen =
      UINT(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN, x, y, 0, page, nullptr));
  DestroyMenu(bar);
  // A menu closed without a choice gives 0 and posts nothing. A posted choice is handled after the
  // current message has returned, with a notice code of 0.
  if (chosen) PostMessageA(page, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}
