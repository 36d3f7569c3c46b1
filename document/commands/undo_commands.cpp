/*
 * These commands step through the document's undo states, record a changed setting, or play
 * recorded history. Undo and redo hand the work to the document and keep only its answer. The two
 * history commands let the user choose in a dialog, then play from a start index: 0 for a replay,
 * or the history's length at construction for a repeat.
 */
#include "document/commands/undo_commands.h"

#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"

IMPLEMENT_DYNAMIC(CUndoCommand, CCommand)
IMPLEMENT_DYNAMIC(CRedoCommand, CUndoCommand)
IMPLEMENT_DYNAMIC(CToggleSettingCommand, CCommand)
IMPLEMENT_DYNAMIC(CReplayHistoryCommand, CHistoryCommand)
IMPLEMENT_DYNAMIC(CRepeatHistoryCommand, CHistoryCommand)

int CUndoCommand::Do() { return document->Undo(); }

// The base Done is not called, so undo and redo skip its closing work; CRedoCommand inherits this.
void CUndoCommand::Done(int value) { result = value; }

int CRedoCommand::Do() { return document->Redo(); }

CToggleSettingCommand::CToggleSettingCommand(CImageDocument* doc, int newValue, int which)
    : CCommand(doc), value(newValue), setting(which) {}

void CToggleSettingCommand::Commit() {
  // The new value comes first and the setting's number second.
  AutoInvoke(&document->recorder, AUTO_ID_TOGGLE_SETTING, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, value, setting);
  CCommand::Commit();
}

bool CReplayHistoryCommand::AskParameters() {
  return ShellHooksOf().historyDialog(document, document->history, playMode) != 0;
}

void CReplayHistoryCommand::Play() {
  // The object mode flags are cleared first, so playing from entry 0 does not start with the
  // present ones.
  document->objectModeFlags = 0;
  PlayHistoryFrom(0);
}

bool CReplayHistoryCommand::CanRun(CImageDocument* doc) {
  // A history with a single entry is not enough for a replay.
  return CanEditDocument(doc) && doc->historyValid && doc->history &&
         doc->history->GetCount() > 1;
}

CRepeatHistoryCommand::CRepeatHistoryCommand(CImageDocument* doc, CImageView* activeView)
    : CHistoryCommand(doc, activeView),
      startIndex(doc->history ? int32_t(doc->history->GetCount()) : 0) {}

bool CRepeatHistoryCommand::AskParameters() {
  return ShellHooksOf().historyDialog(document, document->repeatHistory, playMode) != 0;
}

void CRepeatHistoryCommand::Play() { PlayHistoryFrom(startIndex); }

bool CRepeatHistoryCommand::CanRun(CImageDocument* doc) {
  // One entry is enough here, unlike for a replay.
  return CanEditDocument(doc) && doc->repeatValid && doc->repeatHistory &&
         !doc->repeatHistory->GetList().IsEmpty();
}
