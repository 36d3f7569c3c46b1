/*
 * Maintains the path stamp tool's list of figure files and starts the placement of copies along
 * paths. Adding a file and saving an undo stroke both end in PathFileUse, which selects the entry,
 * while deletion closes the gap in the list itself. Both routes finish in ListChanged, so the tool
 * and the property bar see the same list. The list and its current index live in the ToolState
 * passed in.
 */
#include "tools/settings/path_stroke_files.h"

#include <cstring>
#include <memory>
#include <new>

#include "document/commands/path_stamp_command.h"
#include "document/commands/stroke_command.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/paths/path_collection.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/core/fw_string.h"
#include "geometry/paths/path_points.h"
#include "platform/comdlg/commdlg.h"
#include "platform/kernel/files.h"
#include "platform/base/msgbox_codes.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"

namespace {

constexpr UINT STR_CAPTION_QUESTION = 1301;

// The list changed: the figure is read again and the bar's list refills.
void ListChanged(ToolState* state) {
  // Both flags are set before the refresh, so the tool already finds the figure marked as changed
  // when it runs.
  state->pathStamp.figureChanged = 1;
  g_propBarState.pathStrokeListsStale = 1;
  ShellHooksOf().refreshCurrentTool();
}

}  // namespace

// The pointer still belongs to the undo entry: callers only read it and must not free it.
CStrokeCommand* PathFileUndoStroke(CImageDocument* doc) {
  CCommand* top = doc ? doc->GetUndoTop() : nullptr;
  if (top == nullptr) return nullptr;
  if (top->IsKindOf(RUNTIME_CLASS(CStrokeCommand))) return static_cast<CStrokeCommand*>(top);
  if (top->IsKindOf(RUNTIME_CLASS(CToolCommand34529)))
    return static_cast<CToolCommand34529*>(top)->figure;
  return nullptr;
}

int PathFileUse(ToolState* state, const char* path) {
  char file[TOOL_PATH_CHARS];
  int n = 0;
  // The search ends either on the matching entry or on the first free position. The comparison is
  // exact, so the same path in other letter case counts as a new entry.
  for (; RecentListGet(state, n, file, sizeof file); ++n)
    if (std::strcmp(file, path) == 0) break;
  // A failed read at `n` means that nothing matched. With three entries and a new path, `n` is 3,
  // the path is stored there and becomes the current figure.
  if (!RecentListGet(state, n, file, sizeof file)) RecentListSet(state, n, path);
  state->pathStamp.figureIndex = n;
  ListChanged(state);
  return 1;
}

int PathFileAdd(ToolState* state) {
  char path[MAX_PATH] = {};
  if (!PathCollectionPromptFile(path, STR_PATH_FILE_OPEN, OFN_FILEMUSTEXIST, true, nullptr))
    return 0;
  return PathFileUse(state, path);
}

int PathFileFromUndo(ToolState* state, CImageDocument* doc) {
  const CStrokeCommand* stroke = PathFileUndoStroke(doc);
  if (stroke == nullptr || stroke->points.empty()) return 0;
  std::unique_ptr<CPathCollection> paths(new (std::nothrow) CPathCollection);
  if (!paths) return ReportNoMemoryAt(__FILE__, __LINE__);
  // One path for each sub-stroke, in the stroke's own units; a new path goes first, so the
  // last sub-stroke is made first.
  paths->scaled = stroke->subpixel;
  const size_t total = stroke->points.size();
  // A stroke without segment starts counts as one part that covers all its points.
  const size_t parts = stroke->segmentStarts.empty() ? 1 : stroke->segmentStarts.size();
  for (size_t k = parts; k-- > 0;) {
    const size_t begin = stroke->segmentStarts.empty() ? 0 : size_t(stroke->segmentStarts[k]);
    // A part ends where the next begins, and the last ends with the points: 10 points with starts
    // 0 and 4 give 4 to 9, then 0 to 3. Empty or out-of-range parts are skipped below.
    const size_t end = k + 1 < parts ? size_t(stroke->segmentStarts[k + 1]) : total;
    if (begin >= end || end > total) continue;
    CPathPoints* path = paths->AddNewPath();
    if (path == nullptr) return ReportNoMemoryAt(__FILE__, __LINE__);
    for (size_t i = begin; i < end; ++i)
      if (!path->AppendPoint(stroke->points[i].x, stroke->points[i].y))
        return ReportNoMemoryAt(__FILE__, __LINE__);
  }
  if (!paths->ConfirmSave(FALSE)) return 0;
  // The tool's brush settings change only once the file is saved, so a cancelled save leaves them
  // as they were.
  auto& p = state->pathStamp;
  p.innerToolId = stroke->toolId;
  p.innerVariantId = stroke->variantId;
  p.innerPresetIndex = stroke->brushType;
  return PathFileUse(state, paths->name);
}

int PathFileDelete(ToolState* state) {
  const int count = RecentListCount(state);
  if (count == 0) return 0;
  // A reference into the tool state, so the correction of an out-of-range index stays even when
  // the user cancels.
  int& index = state->pathStamp.figureIndex;
  if (index < 0 || index >= count) index = 0;
  char file[TOOL_PATH_CHARS];
  RecentListGet(state, index, file, sizeof file);
  CString question;
  question.Format(ResLoadString(STR_PATH_FILE_DELETE), file);
  const int answer = ReportMessageBox(0, question, ResLoadString(STR_CAPTION_QUESTION),
                                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
  if (answer == IDCANCEL) return 0;
  if (answer == IDYES && GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES) DeleteFileA(file);
  // The entries behind move up by one and the last goes.
  char next[TOOL_PATH_CHARS];
  // With four entries and index 1, entry 2 is copied to 1 and 3 to 2, then position 3 is cleared.
  // Going upwards reads each entry before it is overwritten.
  for (int i = index; i + 1 < count; ++i) {
    RecentListGet(state, i + 1, next, sizeof next);
    RecentListSet(state, i, next);
  }
  RecentListSet(state, count - 1, nullptr);
  index = 0;
  ListChanged(state);
  return 1;
}

int PathStrokeRun() {
  CToolView* view = ToolShell().activeView();
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  if (doc == nullptr) return 0;
  auto* command = new (std::nothrow) CToolCommand34529(doc, ShellHooksOf().currentTool(), nullptr);
  if (command == nullptr) return ReportNoMemoryAt(__FILE__, __LINE__);
  command->alongPaths = 1;
  // A command that ran is left alone from here on; only one that did not run is deleted here.
  if (command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) return 1;
  delete command;
  return 0;
}
