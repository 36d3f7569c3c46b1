/*
 * Replays recorded steps on a document through an automation server made for that one run.
 * CHistoryCommand::Do sets the player up, calls Play, which CMacroPlayCommand fills in from the
 * macro script, and releases the player; Done then ends the replaying state and brings the views
 * up to date. PlayHistoryFrom replays the document's own history from an index. CChildFrameCommand
 * is separate: it records a window activation and deletes itself when finished.
 */
#include "document/commands/history_commands.h"

#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/macro_script.h"
#include "automation/recording_driver.h"
#include "automation/script_run.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "foundation/report.h"

IMPLEMENT_DYNAMIC(CHistoryCommand, CImageCommand)
IMPLEMENT_DYNAMIC(CMacroPlayCommand, CHistoryCommand)
IMPLEMENT_DYNAMIC(CChildFrameCommand, CCommand)

CHistoryCommand::CHistoryCommand(CImageDocument* doc, CImageView* activeView)
    : CImageCommand(doc), view(activeView) {}

bool CHistoryCommand::Prepare() {
  DocHooksOf().toolAbort();
  return true;
}

int CHistoryCommand::Do() {
  player = AutoServerCreate();
  if (!player) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return 0;
  }
  player->SetDocument(document);
  player->SetView(view);
  player->SetExternal(0);  // a frame range given to it applies
  // A step that cannot be done (its command failed or the image does not offer it) ends the
  // play, as a call the player refuses does.
  player->SetFailedRunsRaise(1);
  // Stays set after Do returns; Done clears it.
  document->replaying = 1;
  Play();
  // GetIDispatch(FALSE) adds no reference, so this Release gives up the one the player was created
  // with.
  player->GetIDispatch(FALSE)->Release();
  player = nullptr;
  // Also the answer when the replay ended early; the Play methods tell the user about that
  // themselves.
  return 1;
}

void CHistoryCommand::Done(int value) {
  document->replaying = 0;
  DocRecord* record = document->record;
  if (DocIsIdle(record)) {
    document->RedrawViews(1);
    if (!document->m_bEmbedded && record->savedToFile) document->SetPathName(record->fileName, FALSE);
    ShellHooksOf().historyPlayed(document);
  }
  CImageCommand::Done(value);
}

bool CHistoryCommand::HasStrokeSettingsFrom(int index) const {
  CCommandHistory* history = document->history;
  if (!history) return false;
  // A negative index counts as 0. Disabled entries are passed over below.
  for (INT_PTR i = index < 0 ? 0 : index; i < history->GetCount(); ++i) {
    const CHistoryEntry* entry = history->EntryAt(i);
    if (entry->IsEnabled() && entry->DispatchId() == AUTO_ID_STROKE_SETTINGS) return true;
  }
  return false;
}

void CHistoryCommand::PlayHistoryFrom(int first) {
  CCommandHistory* history = document->history;
  if (!history) return;
  IDispatch* target = player->GetIDispatch(FALSE);
  document->repeatArmed = 0;
  // A call that fails ends the play, which says where and why: what follows would build on a
  // step that was not done.
  ReplayFailure failure;
  bool played;
  if (!HasStrokeSettingsFrom(first)) {
    // Here the entries stay in the history and are replayed in place, so committing is off for the
    // length of the replay.
    player->SetCommitting(0);
    played = CCommandRecorder::Replay(history->GetList(), target,
                                      AUTO_REPLAY_STOP_AT_FAILURE, &failure, first);
    player->SetCommitting(1);
  } else {
    // With stroke settings among the steps, the entries are first moved out of the history and
    // replayed with committing left as it is. Taking from the tail and adding at the head keeps
    // their order: with 5 entries and `first` 2, entries 4, 3 and 2 move in turn, giving 2 3 4,
    // and the history keeps 0 and 1.
    CCommandHistory moved(g_macroScript ? g_macroScript->typeInfo : nullptr, DOC_HISTORY_NAME);
    CRecordedCommandList& list = history->GetList();
    while (list.GetCount() > first) moved.GetList().AddHead(list.RemoveTail());
    played = CCommandRecorder::Replay(moved.GetList(), target, AUTO_REPLAY_STOP_AT_FAILURE,
                                      &failure);
  }
  // Armed again whether or not the replay got to its end.
  document->repeatArmed = 1;
  if (!played) DocHooksOf().frameWarning(AutoReplayFailureText(failure));
}

void CMacroPlayCommand::Play() {
  player->SetCommitting(1);
  player->SetFrameRange(firstFrame, lastFrame);
  if (!g_macroScript || !g_macroScript->script) return;
  EnterCriticalSection(&g_macroScript->lock);
  ReplayFailure failure;
  const bool played =
      lastEntry < firstEntry ||
      g_macroScript->script->PlayEnabled(player->GetIDispatch(FALSE), firstEntry, lastEntry,
                                         AUTO_REPLAY_STOP_AT_FAILURE, &failure);
  // The lock is held for the whole replay but left before the warning, which needs only the local
  // `failure`.
  LeaveCriticalSection(&g_macroScript->lock);
  if (played) return;
  DocHooksOf().frameWarning(AutoReplayFailureText(failure));
  // Tells the caller, if it gave a place for it, that the play broke off.
  if (stopped) *stopped = true;
}

CChildFrameCommand::CChildFrameCommand(CImageDocument* doc) : CCommand(doc) { keepRepeats = 0; }

void CChildFrameCommand::Commit() {
  const DocRecord* record = document->record;
  AutoInvoke(&document->recorder, AUTO_ID_ACTIVATE_WINDOW, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, record ? record->width : 0, record ? record->height : 0);
  CCommand::Commit();
  // The activation stays in the script only.
  TakeBackHistory();
}

void CChildFrameCommand::Done(int) { result = 1; }

void CChildFrameCommand::Finish() {
  CCommand::Finish();
  // The command has to be made with new, and nothing may touch it after Finish.
  delete this;
}
