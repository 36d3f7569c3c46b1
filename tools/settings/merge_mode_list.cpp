/*
 * Keeps two property-bar combos of merge mode names in step with the program, one for the current
 * tool and one for the active document's last selected object. Both refreshes go through
 * RefillWhenStale and then compare the current name id with the one their class last showed, so
 * the lists are touched only after a change. That memory lives in g_propBarState, not in the
 * lists. A choice runs the other way, from row to name id, into the tool state or a document
 * command.
 */
#include "tools/settings/merge_mode_list.h"

#include "document/commands/command.h"
#include "document/commands/object_attribute_commands.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/docclass/shell_hooks.h"
#include "document/merge_names.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "tools/settings/bar_lists.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CToolMergeModeList, CBarCombo)
IMPLEMENT_DYNAMIC(CObjectMergeModeList, CBarCombo)

namespace {

// Image types whose objects show no merge mode of their own.
constexpr int TYPE_NO_OBJECT_MODE_A = 6, TYPE_NO_OBJECT_MODE_B = 10;

// The image type checked against the class's memory: the lists refill when it changed or when
// the names were asked again (`shown` -1), `shown` then 0.
template <class List>
void RefillWhenStale(int* listType, int* shown) {
  const int type = ActiveImageType();
  bool refill = false;
  if (type != *listType) {
    *listType = type;
    // The new type is stored once for the class, so the first list to refresh refills all of them
    // and the others find nothing to do.
    refill = true;
  }
  // The 0 written after a refill makes the caller's comparison see a nonzero name id as new, so
  // the name is selected again in the refilled lists.
  if (refill || *shown == -1) {
    ToolState* state = GetToolState();
    List::ForEachShown([&](List* list) { BarListFillMergeModes(list, state); });
    *shown = 0;
  }
}

}  // namespace

void CToolMergeModeList::Fill() { BarListFillMergeModes(this, GetToolState()); }

void CToolMergeModeList::Refresh() {
  if (m_hWnd == 0 || !IsMergeModeToolCurrent()) return;
  CImageDocument* doc = ShellHooksOf().activeDocument();
  // A missing document does not stop the refresh; only a document that cannot be edited does.
  if (doc && !CCommand::CanEditDocument(doc)) return;
  PropBarState& shared = g_propBarState;
  RefillWhenStale<CToolMergeModeList>(&shared.toolListImageType, &shared.toolMergeShown);
  const int mode = ToolStateGetMergeModeId(GetToolState());
  if (mode != shared.toolMergeShown) {
    BarListSelectIdAll<CToolMergeModeList>(mode);
    shared.toolMergeShown = mode;
  }
}

int CToolMergeModeList::Choose(int position) {
  if (!IsMergeModeToolCurrent() || position < 0) return 0;
  ToolState* state = GetToolState();
  // Rows stand for consecutive name ids: row 0 is MERGE_NAME_NORMAL and row 3 is MERGE_NAME_NORMAL
  // + 3, so the fill order must match the ids.
  ToolStateSetMergeModeId(state, MERGE_NAME_NORMAL + position);
  ShellHooksOf().refreshCurrentTool();
  g_propBarState.toolMergeChanged = 1;
  if (ToolIsBrushFamily(state)) {
    // The preset fields are set after the first tool refresh, hence the second one here.
    state->presetChanged = 1;
    state->presetIndex = -1;
    ShellHooksOf().refreshCurrentTool();
    NotifyPanelsObjectsChanged(1);
  }
  NotifyPanelsToolSettingsChanged(0);
  return 1;
}

void CObjectMergeModeList::Fill() { BarListFillMergeModes(this, GetToolState()); }

void CObjectMergeModeList::Refresh() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  const DocRecord* record = doc ? doc->record : nullptr;
  if (m_hWnd == 0 || record == nullptr) return;
  PropBarState& shared = g_propBarState;
  RefillWhenStale<CObjectMergeModeList>(&shared.objectListImageType, &shared.objectMergeShown);
  const ObjectNode* node = DocLastSelected(record);
  // RefillWhenStale has just updated this type, so it must be read after that call.
  const int type = shared.objectListImageType;
  if (node == nullptr || type == TYPE_NO_OBJECT_MODE_A || type == TYPE_NO_OBJECT_MODE_B) return;
  // The object's mode is first turned into a name id for the document's colour mode, because the
  // shown value and the rows are name ids.
  const int name = MergeModeToStringId(node->mergeMode, record->colorMode);
  if (name != shared.objectMergeShown) {
    BarListSelectIdAll<CObjectMergeModeList>(name);
    shared.objectMergeShown = name;
  }
}

int CObjectMergeModeList::Choose(int position) {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  if (doc == nullptr || position < 0) return 0;
  auto* command = new (std::nothrow) CSetMergeModeCommand(doc, MERGE_NAME_NORMAL + position);
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  RunMenuCommand(command, RUN_COMMIT);
  NotifyPanelsToolSettingsChanged(1);
  return 1;
}

// Gives null when memory runs out, so the caller must test the result.
CBarItem* CreateToolMergeModeList() { return new (std::nothrow) CToolMergeModeList; }
CBarItem* CreateObjectMergeModeList() { return new (std::nothrow) CObjectMergeModeList; }
