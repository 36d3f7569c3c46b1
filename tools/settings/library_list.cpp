/*
 * Keeps the brush library lists on the property bar in step with the tool state and with each
 * other. Refresh refills a list when its contents are out of date and then selects the current
 * preset; Choose applies a picked entry and moves the other shown lists to it. Both do nothing
 * unless the state is of the brush family.
 */
#include "tools/settings/library_list.h"

#include "document/commands/command_tool.h"
#include "document/docclass/shell_hooks.h"
#include "tools/settings/pages/brush_name_list.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CToolLibraryList, CBarCombo)

void CToolLibraryList::Refresh() {
  ToolState* state = GetToolState();
  if (m_hWnd == 0 || !ToolIsBrushFamily(state)) return;
  PropBarState& shared = g_propBarState;
  // The stale flag is shared, so the first list to see it marks every instance for refill before
  // clearing it; otherwise the others would miss the change.
  if (shared.libraryListsStale) {
    Instances::ForEach([](CToolLibraryList* list) { list->refill = 1; });
    shared.libraryListsStale = 0;
  }
  if (refill || shared.currentVariant != filledVariant || g_currentToolId != filledTool) {
    BrushNamesFillList(m_hWnd, state);
    refill = 0;
    filledVariant = shared.currentVariant;
    filledTool = g_currentToolId;
    shownEntry = GetCurSel();
  }
  // Runs after the refill, so that entry 0 is that of the new contents.
  if (shared.selectFirstLibraryEntry) {
    SetCurSel(0);
    state->presetChanged = 1;
    ShellHooksOf().refreshCurrentTool();
    NotifyPanelsObjectsChanged(1);
    shared.selectFirstLibraryEntry = 0;
  }
  // A negative index shows as the first entry.
  const int entry = state->presetIndex < 0 ? 0 : state->presetIndex;
  if (entry != shownEntry) {
    SetCurSel(entry);
    shownEntry = entry;
  }
}

int CToolLibraryList::Choose(int position) {
  ToolState* state = GetToolState();
  if (position < 0 || !ToolIsBrushFamily(state)) return 0;
  BrushNamesChoose(state, position);
  if (CCommandTool* tool = ShellHooksOf().currentTool()) {
    tool->OnApplyState(state);
    if (CToolView* view = ToolShell().activeView()) tool->OnAttachView(view);
  }
  // `shownEntry` moves along with the selection, so the next Refresh compares against what is on
  // screen.
  ForEachShown([&](CToolLibraryList* list) {
    list->SetCurSel(position);
    list->shownEntry = position;
  });
  return 1;
}

CBarItem* CreateToolLibraryList() { return new (std::nothrow) CToolLibraryList; }
