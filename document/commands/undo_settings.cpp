#include "document/commands/undo_settings.h"

#include "automation/command_history.h"
#include "document/commands/background_job.h"
#include "document/commands/command_strings.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/core/fw_string.h"

int32_t g_undoMode = UNDO_DEFAULT_MODE;
int32_t g_undoDepth = UNDO_DEFAULT_DEPTH;

namespace {

// What the settings file gets at exit: the user's values, never the emergency ones.
int32_t g_userMode = UNDO_DEFAULT_MODE;
int32_t g_userDepth = UNDO_DEFAULT_DEPTH;
// The values as read, so that the save writes only what the user changed.
int g_loadedMode = UNDO_DEFAULT_MODE;
int g_loadedDepth = UNDO_DEFAULT_DEPTH;
// Toggles in progress, and whether one of them ran out of memory.
int g_holds = 0;
bool g_heldNoMemory = false;

// Setting and key names are resource strings; the key is loaded into a copy of its own so
// that both stay valid.
CString Section() { return CString(ResLoadString(CMD_STR_UNDO_SECTION)); }
CString Key(UINT id) { return CString(ResLoadString(id)); }

void Apply(CImageDocument* doc, int oldMode, int mode) {
  const bool freeData = mode == 0 || mode == 2 || (mode == 1 && oldMode != 3) ||
                        (mode == 3 && oldMode != 1);
  if (freeData) doc->ClearUndo(1);
  if (mode <= 1) {
    if (doc->history) doc->history->Clear();
    doc->historyValid = 0;
  }
}

}  // namespace

int GetUndoMode() { return g_undoMode; }

void KeepHistoryByUndoMode(CImageDocument* doc) {
  if (g_undoMode & UNDO_KEEPS_HISTORY) doc->historyValid = 1;
}

void SetUndoMode(int mode, int apply) {
  if (mode == g_undoMode) return;
  const int oldMode = g_undoMode;
  g_undoMode = mode;
  if (!apply) return;
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;) {
    Apply(CImageDocument::GetNextDocument(pos), oldMode, mode);
  }
}

void ChangeUndoMode(int mode, int apply) {
  g_userMode = mode;
  SetUndoMode(mode, apply);
}

void SetUndoDepth(int depth) { g_undoDepth = g_userDepth = depth < 1 ? 1 : depth; }

void LoadUndoSettings() {
  const CString section = Section();
  g_undoMode = g_userMode = IniGetInt(section, Key(CMD_STR_UNDO_MODE_KEY), UNDO_DEFAULT_MODE);
  const int depth = IniGetInt(section, Key(CMD_STR_UNDO_DEPTH_KEY), UNDO_DEFAULT_DEPTH);
  g_undoDepth = g_userDepth = depth < 1 ? 1 : depth;
  g_loadedMode = g_userMode;
  g_loadedDepth = g_userDepth;
}

void SaveUndoSettings() {
  const CString section = Section();
  IniSetIntChanged(section, Key(CMD_STR_UNDO_MODE_KEY), g_userMode, &g_loadedMode);
  IniSetIntChanged(section, Key(CMD_STR_UNDO_DEPTH_KEY), g_userDepth, &g_loadedDepth);
}

void UndoOutOfMemory(DocRecord* record) {
  if (record && record->document && !DocIsIdle(record)) {
    if (CBackgroundJob* job = ProgressFindThread(record->document->jobBlock)) {
      job->undoNoMemory = 1;
      return;
    }
  }
  UndoMessage(record, CMD_STR_UNDO_NO_MEMORY);
  if (g_holds > 0) {
    g_heldNoMemory = true;
    return;
  }
  SetUndoMode(0, 1);
  g_undoDepth = 1;
}

void UndoHoldBegin() { ++g_holds; }

void UndoHoldEnd() {
  if (--g_holds > 0 || !g_heldNoMemory) return;
  g_heldNoMemory = false;
  SetUndoMode(0, 1);
  g_undoDepth = 1;
}

void UndoMessage(DocRecord* record, UINT id) {
  if (record && !DocIsIdle(record)) return;
  DocHooksOf().frameWarning(ResLoadString(id));
}
