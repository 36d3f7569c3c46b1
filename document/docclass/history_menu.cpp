// The Edit menu's Checkpoint, Restore Checkpoint, Replay History and Repeat History and their
// items.
#include <new>

#include "document/commands/checkpoint_command.h"
#include "document/commands/undo_commands.h"
#include "document/doc_hooks.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "framework/wnd/cmd_ui.h"

namespace {

// Runs the command the menu made (out of memory reported); one whose run ended with 0 goes.
// The run's result.
int RunMenuCommand(CCommand* command, int flags) {
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  const int result = command->Run(flags);
  if (!result) delete command;
  return result;
}

}  // namespace

// The checkpoint writes in the foreground whatever it is asked; the return to it, and the plays
// of the history, read files and run commands, which only the GUI thread may: they are not
// offered to a background job.
void CImageDocument::OnEditCheckpoint() {
  RunMenuCommand(new (std::nothrow) CCheckpointCommand(this),
                 RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
}

void CImageDocument::OnEditRestoreCheckpoint() {
  RunMenuCommand(new (std::nothrow) CRestoreCheckpointCommand(this), RUN_INTERACTIVE | RUN_COMMIT);
}

// The undo entries no longer fit the image the replay made.
void CImageDocument::OnEditReplayHistory() {
  if (RunMenuCommand(new (std::nothrow) CReplayHistoryCommand(this, DocHooksOf().activeView(this)),
                     RUN_INTERACTIVE))
    ClearUndo(0);
}

void CImageDocument::OnEditRepeatHistory() {
  RunMenuCommand(new (std::nothrow) CRepeatHistoryCommand(this, DocHooksOf().activeView(this)),
                 RUN_INTERACTIVE);
}

void CImageDocument::OnUpdateEditCheckpoint(CCmdUI* ui) {
  ui->Enable(CCommand::CanEditDocument(this) && record != nullptr);
}

void CImageDocument::OnUpdateEditRestoreCheckpoint(CCmdUI* ui) {
  ui->Enable(CRestoreCheckpointCommand::CanRun(this));
}

void CImageDocument::OnUpdateEditReplayHistory(CCmdUI* ui) {
  ui->Enable(CReplayHistoryCommand::CanRun(this));
}

void CImageDocument::OnUpdateEditRepeatHistory(CCmdUI* ui) {
  ui->Enable(CRepeatHistoryCommand::CanRun(this));
}
