/*
 * Routes the path stamp tool's command ids to the figure file functions and to the option flags in
 * the tool state, and tells each button whether it is usable and checked. Both entry points test
 * first that the tool is current. A command that gets through the switch ends in one notification
 * to the panels, while a run, a refused command or an unknown id returns before it.
 */
#include "tools/settings/path_stroke_commands.h"

#include "document/commands/path_stamp_command.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_types.h"
#include "document/paths/path_collection_list.h"
#include "document/tool_ids.h"
#include "framework/wnd/cmd_ui.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/path_stroke_files.h"
#include "tools/tool_settings.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

namespace {

// Positions in pathStamp.options. Here the first is set by a pair of commands, the third is
// toggled and the second is only read.
enum { FLAG_FIRST = 0, FLAG_SECOND = 1, FLAG_THIRD = 2 };

CImageDocument* ViewDocument() {
  CToolView* view = ToolShell().activeView();
  return view ? view->GetImageDocument() : nullptr;
}

bool HasSecondPaths() {
  const CImageDocument* doc = ViewDocument();
  // Positions count from zero, so 1 asks for the second collection.
  return doc && doc->record && CPathCollectionList::GetAt(doc->record->pathCollections, 1);
}

bool UndoTopIsPlacement(CImageDocument* doc) {
  CCommand* top = doc ? doc->GetUndoTop() : nullptr;
  return top && top->IsKindOf(RUNTIME_CLASS(CToolCommand34529));
}

}  // namespace

void PathStrokeCommand(UINT id) {
  if (g_currentToolId != TOOL_PATH_STAMP) return;
  ToolState* state = GetToolState();
  int* flags = state->pathStamp.options;
  switch (id) {
    case CMD_PATH_STROKE_RUN:
      PathStrokeRun();
      return;
    case CMD_PATH_STROKE_SAVE_LAST:
      // PathFileFromUndo would also take a plain stroke entry; this command lets only a placement
      // through.
      if (!UndoTopIsPlacement(ViewDocument())) return;
      PathFileFromUndo(state, ViewDocument());
      break;
    case CMD_PATH_STROKE_ADD: PathFileAdd(state); break;
    case CMD_PATH_STROKE_DELETE:
      if (RecentListCount(state) == 0) return;
      PathFileDelete(state);
      break;
    case CMD_PATH_STROKE_FLAG1_ON:
    // Two ids set one flag to a definite value, so repeating either changes nothing, unlike the
    // toggle below.
    case CMD_PATH_STROKE_FLAG1_OFF: flags[FLAG_FIRST] = id == CMD_PATH_STROKE_FLAG1_ON; break;
    case CMD_PATH_STROKE_FLAG3: flags[FLAG_THIRD] = !flags[FLAG_THIRD]; break;
    default: return;
  }
  NotifyPanelsToolSettingsChanged(0);
}

void PathStrokeUpdate(CCmdUI* ui) {
  if (g_currentToolId != TOOL_PATH_STAMP) {
    ui->SetCheck(0);
    ui->Enable(FALSE);
    return;
  }
  const ToolState* state = GetToolState();
  const int* flags = state->pathStamp.options;
  switch (ui->m_nID) {
    case CMD_PATH_STROKE_FLAG2_USE: ui->Enable(flags[FLAG_SECOND] != 0); break;
    case CMD_PATH_STROKE_PATHS_USE: ui->Enable(HasSecondPaths()); break;
    case CMD_PATH_STROKE_SAVE_LAST:
      ui->Enable(RecentListCount(state) > 0 || UndoTopIsPlacement(ViewDocument()));
      break;
    case CMD_PATH_STROKE_FLAG1_ON:
      // Each half's index plus twice its check.
      ui->Enable(TRUE);
      // The first half sends 0 + 2 when the flag is set, else 0; the second sends 1 when it is
      // set, else 1 + 2 = 3.
      ui->SetCheck(flags[FLAG_FIRST] ? 2 : 0);
      ui->SetCheck(flags[FLAG_FIRST] ? 1 : 3);
      break;
    case CMD_PATH_STROKE_FLAG3: {
      const bool usable = HasSecondPaths();
      ui->Enable(usable);
      ui->SetCheck(usable && flags[FLAG_THIRD]);
      break;
    }
    default: ui->Enable(TRUE);
  }
}
