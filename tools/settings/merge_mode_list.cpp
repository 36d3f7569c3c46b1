#include "tools/settings/merge_mode_list.h"

#include "document/commands/command.h"
#include "document/docclass/shell_hooks.h"
#include "tools/settings/bar_lists.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CToolMergeModeList, CBarCombo)

CToolMergeModeList::CToolMergeModeList() {
  Instances::Add(this);
  horzRect = {0, 0, WIDTH, 22};
  vertRect = {0, 0, 22, WIDTH};
}

CToolMergeModeList::~CToolMergeModeList() { Instances::Remove(this); }

void CToolMergeModeList::Attach(CAppToolbar* owner, HFONT font) {
  const bool made = m_hWnd == 0;
  CBarCombo::Attach(owner, font);
  if (made && m_hWnd) BarListFillMergeModes(this, GetToolState());
}

void CToolMergeModeList::Refresh() {
  if (m_hWnd == 0 || !IsMergeModeToolCurrent()) return;
  CImageDocument* doc = ShellHooksOf().activeDocument();
  if (doc && !CCommand::CanEditDocument(doc)) return;
  PropBarState& shared = g_propBarState;
  ToolState* state = GetToolState();
  const int type = ActiveImageType();
  bool refill = false;
  if (type != shared.toolListImageType) {
    shared.toolListImageType = type;
    refill = true;
  }
  if (refill || shared.toolMergeShown == -1) {
    Instances::ForEach([&](CToolMergeModeList* list) {
      if (list->m_hWnd) BarListFillMergeModes(list, state);
    });
    shared.toolMergeShown = 0;
  }
  const int mode = ToolStateGetMergeModeId(state);
  if (mode != shared.toolMergeShown) {
    Instances::ForEach([&](CToolMergeModeList* list) {
      if (list->m_hWnd) BarListSelectId(list, mode);
    });
    shared.toolMergeShown = mode;
  }
}

int CToolMergeModeList::Choose(int position) {
  if (!IsMergeModeToolCurrent() || position < 0) return 0;
  ToolState* state = GetToolState();
  ToolStateSetMergeModeId(state, MERGE_NAME_NORMAL + position);
  ShellHooksOf().refreshCurrentTool();
  g_propBarState.toolMergeChanged = 1;
  if (ToolIsBrushFamily(state)) {
    state->presetChanged = 1;
    state->presetIndex = -1;
    ShellHooksOf().refreshCurrentTool();
    NotifyPanelsObjectsChanged(1);
  }
  NotifyPanelsToolSettingsChanged(0);
  return 1;
}

int CToolMergeModeList::OnSelChange() {
  if (!Choose(GetCurSel())) return 0;
  return CBarCombo::OnSelChange();
}

int CToolMergeModeList::OnComboSetFocus() {
  Instances::MoveToHead(this);
  return 0;
}

CBarItem* CreateToolMergeModeList() { return new (std::nothrow) CToolMergeModeList; }
