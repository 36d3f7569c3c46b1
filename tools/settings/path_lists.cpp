/*
 * Keeps two property bar lists in step with state held elsewhere: the document record's current
 * path collection and the tool state's figure index. A stale flag raised in the shared bar state
 * is turned by the next Refresh into a refill mark on the lists of that class, and each list then
 * rebuilds its rows in its own Refresh. Choose works the other way, writing the picked position to
 * that state and having the current tool refresh.
 */
#include "tools/settings/path_lists.h"

#include <cstring>

#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_types.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "framework/core/list.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/toolbar_registry.h"

IMPLEMENT_DYNAMIC(CPathNameList, CBarCombo)
IMPLEMENT_DYNAMIC(CPathStrokeToolList, CBarCombo)

namespace {

// The record's path word: the tool reads a change of the current path, then rests.
constexpr int32_t PATH_WORD_CURRENT_CHANGED = 356, PATH_WORD_REST = 350;

DocRecord* ActiveRecord() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc ? doc->record : nullptr;
}

}  // namespace

// The document's paths.

void CPathNameList::Refresh() {
  if (m_hWnd == 0) return;
  PropBarState& shared = g_propBarState;
  // The flag is shared but `refill` belongs to one list, so the first list to see the flag marks
  // all instances before clearing it. Otherwise the others would keep their old names.
  if (shared.pathListsStale) {
    Instances::ForEach([](CPathNameList* list) { list->refill = 1; });
    shared.pathListsStale = 0;
  }
  DocRecord* record = ActiveRecord();
  if (record == nullptr) {
    if (GetCount() > 0) ResetContent();
    return;
  }
  if (refill) {
    ResetContent();
    if (record->currentPaths == nullptr || record->currentPaths->FirstUsedPath() == nullptr)
      record->pathDisplayMode = DOC_PATHS_SHOWN;
    CObList* list = record->pathCollections;
    // `refill` is cleared only when there are collections to show, so a list that found none tries
    // again at each Refresh until one appears.
    if (list && !list->IsEmpty()) {
      refill = 0;
      for (int i = 0; CPathCollection* paths = CPathCollectionList::GetAt(list, i); ++i)
        AddString(paths->GetName());
    }
  }
  if (record->currentPathIndex != -1 && record->currentPathIndex != GetCurSel())
    SetCurSel(record->currentPathIndex);
}

int CPathNameList::Choose(int position) {
  DocRecord* record = ActiveRecord();
  if (record == nullptr) return 0;
  // The changed value has to stand while the tool refreshes below, so the word goes back to rest
  // only after that call.
  record->pathDisplayMode = PATH_WORD_CURRENT_CHANGED;
  if (position != -1 && record->pathCollections) {
    CPathCollection* chosen = CPathCollectionList::GetAt(record->pathCollections, position);
    if (chosen) {
      record->currentPathIndex = position;
      record->currentPaths = chosen;
    }
  }
  ShellHooksOf().refreshCurrentTool();
  // True when the row shown and the record's index disagree, for example row 3 picked with no
  // collection there while the record stays at 1. The stale flag then makes the next Refresh
  // rebuild the list.
  const int moved = GetCurSel() != record->currentPathIndex;
  if (moved) g_propBarState.pathListsStale = 1;
  record->pathDisplayMode = PATH_WORD_REST;
  return moved;
}

int CPathNameList::OnSelChange() {
  if (ActiveRecord() == nullptr) return 0;
  if (Choose(GetCurSel())) NotifyItemCommit();
  NotifyPanelsToolSettingsChanged(0);
  UpdateBarsNow(BAR_HINT_DOCUMENT, PropBarUpdateTarget());
  return 1;
}

// The path stamp tool's path files.

void CPathStrokeToolList::Refresh() {
  // Leaving before the stale flag is read keeps a refill request pending until the path stamp tool
  // is current again.
  if (m_hWnd == 0 || g_currentToolId != TOOL_PATH_STAMP) return;
  PropBarState& shared = g_propBarState;
  if (shared.pathStrokeListsStale) {
    Instances::ForEach([](CPathStrokeToolList* list) { list->refill = 1; });
    shared.pathStrokeListsStale = 0;
  }
  ToolState* state = GetToolState();
  if (refill) {
    ResetContent();
    char file[TOOL_PATH_CHARS];
    for (int n = 0; RecentListGet(state, n, file, sizeof file); ++n) {
      const char* slash = std::strrchr(file, '/');
      AddString(slash ? slash + 1 : file);
    }
    SetCurSel(state->pathStamp.figureIndex);
    refill = 0;
  } else if (GetCurSel() != state->pathStamp.figureIndex) {
    SetCurSel(state->pathStamp.figureIndex);
  }
}

int CPathStrokeToolList::Choose(int position) {
  if (position < 0) return 0;
  GetToolState()->pathStamp.figureIndex = position;
  ShellHooksOf().refreshCurrentTool();
  NotifyPanelsToolSettingsChanged(0);
  return 1;
}

CBarItem* CreatePathNameList() { return new (std::nothrow) CPathNameList; }
CBarItem* CreatePathStrokeToolList() { return new (std::nothrow) CPathStrokeToolList; }
