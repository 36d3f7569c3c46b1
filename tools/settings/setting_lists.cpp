/*
 * Fills five kinds of list with runs of strings, writes a chosen position into the tool settings
 * and keeps the lists in step with them. For each class, g_propBarState records what its lists
 * last showed, with -1 asking for a refill. Refresh compares that record with the setting, and the
 * first list to find a difference selects the new entry in all lists of its class, so the others
 * find nothing left to do. Choose does not touch the record, and so the lists follow at the next
 * Refresh.
 */
#include "tools/settings/setting_lists.h"

#include "document/docclass/shell_hooks.h"
#include "tools/settings/bar_lists.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/toolbar_registry.h"

IMPLEMENT_DYNAMIC(CLineJoinList, CBarCombo)
IMPLEMENT_DYNAMIC(CMaskModeList, CBarCombo)
IMPLEMENT_DYNAMIC(CTool34531ModeList, CBarCombo)
IMPLEMENT_DYNAMIC(CGradedFillModeList, CBarCombo)
IMPLEMENT_DYNAMIC(CGradientTypeList, CBarCombo)

namespace {

// Each run is in the order of its setting's values, so string id, list position and value differ
// by a constant: mask mode 2 is string 6422 at position 2. A string put in the middle of a run
// would shift the meaning of the values after it.
constexpr UINT STR_MASK_MODE_FIRST = 6420, STR_MASK_MODE_LAST = 6423, STR_ELLIPSE_MODE_LAST = 6421;
constexpr UINT STR_STAMP_ORDER_FIRST = 7815, STR_STAMP_ORDER_LAST = 7817;
constexpr UINT STR_GRADED_FIRST = 7810, STR_GRADED_LAST = 7814, STR_GRADED_FEW_LAST = 7812;
constexpr UINT STR_GRADIENT_FIRST = 7800, STR_GRADIENT_LAST = 7809, STR_GRADED_TYPE_LAST = 7807;
// The gradient types that make the current fill a bitmap or a texture fill.
constexpr int GRADIENT_BITMAP = 8, GRADIENT_TEXTURE = 9;
// Grey and paletted documents take no hue blends.
constexpr int GRADED_HUE_FIRST = 3;

void ToolSettingsChosen() {
  ShellHooksOf().refreshCurrentTool();
  NotifyPanelsToolSettingsChanged(0);
}

template <class List>
void FillAll() {
  List::ForEachShown([](List* list) { list->Fill(); });
}

bool FewGradedModes() {
  const int mode = ActiveColorMode();
  return mode == 2 || mode == 6;
}

}  // namespace

// The line join.

void CLineJoinList::Fill() {
  BarListFillRun(this, JOIN_FIRST, JOIN_LAST, GetToolState()->joinStyle);
}

void CLineJoinList::Refresh() {
  if (m_hWnd == 0) return;
  if (!IsLineOrPolygonToolCurrent()) {
    SetCurSel(-1);
    return;
  }
  const int join = GetToolState()->joinStyle;
  // Done at every refresh because this list may have lost its selection under another tool while
  // lineJoinShown kept its value; the comparison below would then find no difference and leave the
  // list blank.
  BarListSelectId(this, join);
  PropBarState& shared = g_propBarState;
  if (shared.lineJoinShown == -1) {
    FillAll<CLineJoinList>();
    shared.lineJoinShown = 0;
  }
  if (join != shared.lineJoinShown) {
    BarListSelectIdAll<CLineJoinList>(join);
    shared.lineJoinShown = join;
  }
}

// The tool reads the join when it next draws.
int CLineJoinList::Choose(int position) {
  if (position < 0 || position > JOIN_LAST - JOIN_FIRST) return 0;
  GetToolState()->joinStyle = int16_t(JOIN_FIRST + position);
  NotifyPanelsToolSettingsChanged(0);
  return 1;
}

// The mask mode.

void CMaskModeList::Fill() {
  const UINT last = g_currentToolId == TOOL_ELLIPSE_MASK ? STR_ELLIPSE_MODE_LAST : STR_MASK_MODE_LAST;
  BarListFillRun(this, STR_MASK_MODE_FIRST, last,
                 int(STR_MASK_MODE_FIRST) + ToolStateGetMaskAttr7135(GetToolState()));
}

void CMaskModeList::Refresh() {
  if (m_hWnd == 0 || !IsRectOrEllipseMaskToolCurrent()) return;
  PropBarState& shared = g_propBarState;
  bool refill = shared.maskModeShown == -1;
  // The two mask tools have lists of different length, so a change between them refills even when
  // the mode is the same. The tool is kept in the shared record, so the first list to see the
  // change refills them all.
  if (g_currentToolId != shared.maskListTool) {
    shared.maskListTool = g_currentToolId;
    refill = true;
  }
  if (refill) {
    FillAll<CMaskModeList>();
    // Mode 0 equals this mark and gets no selection below, so it rests on the entry that Fill
    // names; any other mode is selected once more.
    shared.maskModeShown = 0;
  }
  const int mode = ToolStateGetMaskAttr7135(GetToolState());
  if (mode != shared.maskModeShown) {
    BarListSelectIdAll<CMaskModeList>(int(STR_MASK_MODE_FIRST) + mode);
    shared.maskModeShown = mode;
  }
}

int CMaskModeList::Choose(int position) {
  if (!IsRectOrEllipseMaskToolCurrent() || position < 0) return 0;
  ToolStateSetMaskAttr7135(GetToolState(), position);
  ToolSettingsChosen();
  return 1;
}

int CMaskModeList::OnSelChange() {
  if (!CBarListOf::OnSelChange()) return 0;
  UpdateBarsNow(BAR_HINT_MASK_MODE, PropBarUpdateTarget());
  return 1;
}

// The image stamp's order of cells.

void CTool34531ModeList::Fill() {
  BarListFillRun(this, STR_STAMP_ORDER_FIRST, STR_STAMP_ORDER_LAST,
                 int(STR_STAMP_ORDER_FIRST) + GetToolState()->stampMode);
}

void CTool34531ModeList::Refresh() {
  if (m_hWnd == 0 || g_currentToolId != TOOL_IMAGE_STAMP) return;
  PropBarState& shared = g_propBarState;
  if (shared.customNibShown == -1) {
    FillAll<CTool34531ModeList>();
    shared.customNibShown = 0;
  }
  const int mode = GetToolState()->stampMode;
  if (mode != shared.customNibShown) {
    BarListSelectIdAll<CTool34531ModeList>(int(STR_STAMP_ORDER_FIRST) + mode);
    shared.customNibShown = mode;
  }
}

int CTool34531ModeList::Choose(int position) {
  if (position < 0) return 0;
  GetToolState()->stampMode = position;
  ToolSettingsChosen();
  return 1;
}

// The graded fill's colour mode.

void CGradedFillModeList::Fill() {
  BarListFillRun(this, STR_GRADED_FIRST, FewGradedModes() ? STR_GRADED_FEW_LAST : STR_GRADED_LAST,
                 int(STR_GRADED_FIRST) + GetToolState()->fillColorMode);
}

// The shown mode is asked again whenever the active document changes.
void CGradedFillModeList::Refresh() {
  if (m_hWnd == 0) return;
  PropBarState& shared = g_propBarState;
  ToolState* state = GetToolState();
  if (shared.gradedFillShown == -1) {
    // Has to come before the refill: with fill mode 4 in colour mode 2 the list ends at string
    // 7812, while the mode's own string would be 7814. The mode falls back to 0, string 7810, and
    // the tool is refreshed for it.
    if (FewGradedModes() && state->fillColorMode >= GRADED_HUE_FIRST) {
      state->fillColorMode = 0;
      ShellHooksOf().refreshCurrentTool();
    }
    FillAll<CGradedFillModeList>();
    shared.gradedFillShown = 0;
  }
  const int name = int(STR_GRADED_FIRST) + state->fillColorMode;
  if (name != shared.gradedFillShown) {
    BarListSelectIdAll<CGradedFillModeList>(name);
    shared.gradedFillShown = name;
  }
}

int CGradedFillModeList::Choose(int position) {
  if (position < 0) return 0;
  GetToolState()->fillColorMode = position;
  ToolSettingsChosen();
  return 1;
}

// The gradient type.

void CGradientTypeList::Refresh() {
  const int tool = g_currentToolId;
  if (m_hWnd == 0 || (tool != TOOL_TRANSPARENCY && tool != TOOL_INTERACTIVE_FILL)) return;
  PropBarState& shared = g_propBarState;
  const int name = int(STR_GRADIENT_FIRST) + ToolStateGetIndex(GetToolState());
  // filledFor belongs to the single list, so a list fills itself at its first refresh under one of
  // the two tools and again when the tool changes between them. Their runs end at different
  // strings: 7807 for the graded fill, 7809 for transparency.
  if (shared.gradientIndexShown == -1 || tool != filledFor) {
    BarListFillRun(this, STR_GRADIENT_FIRST,
                   tool == TOOL_INTERACTIVE_FILL ? STR_GRADED_TYPE_LAST : STR_GRADIENT_LAST, name);
    BarListSelectIdAll<CGradientTypeList>(name);
    shared.gradientIndexShown = 0;
    filledFor = tool;
  }
  if (name != shared.gradientIndexShown) {
    BarListSelectIdAll<CGradientTypeList>(name);
    shared.gradientIndexShown = name;
  }
}

int CGradientTypeList::Choose(int position) {
  if (position < 0) return 0;
  ToolStateSetIndex(GetToolState(), position);
  // Only the transparency tool's list reaches these positions; the graded fill's ends at 7.
  // Position 9 sets a texture fill and 8 a pattern fill before the tool is refreshed, while 0 to 7
  // leave the fill kind alone.
  if (position == GRADIENT_TEXTURE || position == GRADIENT_BITMAP) {
    CurrentFillSettings().SetKind(position == GRADIENT_TEXTURE ? CURRENT_FILL_TEXTURE
                                                               : CURRENT_FILL_PATTERN);
    NotifyFillChanged();
  }
  ToolSettingsChosen();
  return 1;
}

// Each of these functions returns null when memory runs out, which the caller has to expect.
CBarItem* CreateLineJoinList() { return new (std::nothrow) CLineJoinList; }
CBarItem* CreateMaskModeList() { return new (std::nothrow) CMaskModeList; }
CBarItem* CreateTool34531ModeList() { return new (std::nothrow) CTool34531ModeList; }
CBarItem* CreateGradedFillModeList() { return new (std::nothrow) CGradedFillModeList; }
CBarItem* CreateGradientTypeList() { return new (std::nothrow) CGradientTypeList; }
