// The Edit menu's Undo, Redo and the two repeat commands, and their items.
#include <new>

#include "document/commands/command.h"
#include "document/commands/command_strings.h"
#include "document/commands/undo_commands.h"
#include "document/commands/undo_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/doc/frame.h"
#include "framework/doc/view.h"
#include "framework/thread/thread.h"
#include "framework/wnd/cmd_ui.h"
#include "platform/user/input.h"

namespace {

template <class Command>
void RunUndoCommand(CImageDocument* doc) {
  auto* command = new (std::nothrow) Command(doc);
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  // No dialog, no history, and not on the undo list itself.
  command->Run(RUN_NO_PUSH);
  delete command;
}

// The application's active view holds the mouse (a tool drags in it).
bool ActiveViewHasCapture() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return false;
  CFrameWnd* frame = static_cast<CFrameWnd*>(main)->GetActiveFrame();
  CView* view = frame ? frame->GetActiveView() : nullptr;
  return view && view->m_hWnd && GetCapture() == view->m_hWnd;
}

void UpdateItem(CCmdUI* ui, CImageDocument* doc, CCommand* entry, UINT bareText) {
  CUndoRecord* record = entry ? entry->MainRecord() : nullptr;
  CString text;
  if (record) {
    record->GetMenuText(text);
  } else {
    text = ResLoadString(bareText);
  }
  ui->SetText(text);
  ui->Enable(record && CCommand::CanEditDocument(doc) && !ActiveViewHasCapture());
}

// A command the repeat items may play again: one that does not refuse a second application.
bool Repeatable(CCommand* command) { return command && command->CanRepeat(); }

// The name a repeat item gives a command: the description its Undo item shows, or, when it
// keeps no undo data, the text its commit gave it.
CString RepeatName(const CCommand* command) {
  CString name;
  if (command->undoRecord)
    command->undoRecord->GetDescription(name);
  else
    name = command->text;
  return name;
}

// The prefix and what follows it, then the command's shortcut after a tab.
void SetRepeatText(CCmdUI* ui, UINT prefix, const CString& name, UINT command) {
  CString text(ResLoadString(prefix));
  if (!name.IsEmpty()) {
    text += " ";
    text += name;
  }
  CString shortcut;
  ShellHooksOf().shortcutText(command, &shortcut);
  if (!shortcut.IsEmpty()) {
    text += "\t";
    text += shortcut;
  }
  ui->SetText(text);
}

}  // namespace

void CImageDocument::OnEditUndo() { RunUndoCommand<CUndoCommand>(this); }

void CImageDocument::OnEditRedo() { RunUndoCommand<CRedoCommand>(this); }

void CImageDocument::OnUpdateEditUndo(CCmdUI* ui) {
  UpdateItem(ui, this, GetUndoTop(), CMD_STR_UNDO);
}

void CImageDocument::OnUpdateEditRedo(CCmdUI* ui) {
  UpdateItem(ui, this, GetRedoTop(), CMD_STR_REDO);
}

CCommand* CImageDocument::RepeatCandidate() const {
  CCommand* top = GetUndoTop();
  return top ? top : GetRedoTop();
}

void CImageDocument::OnEditRepeat() {
  if (CCommand* candidate = RepeatCandidate(); Repeatable(candidate)) candidate->Replay();
}

void CImageDocument::OnEditRepeatKept() {
  if (Repeatable(keptCommand)) keptCommand->Replay();
}

void CImageDocument::OnUpdateEditRepeat(CCmdUI* ui) {
  CCommand* candidate = RepeatCandidate();
  if (!Repeatable(candidate)) {
    ui->Enable(FALSE);
    SetRepeatText(ui, CMD_STR_REPEAT, ResLoadString(CMD_STR_REPEAT_NONE), CMD_ID_REPEAT);
    return;
  }
  ui->Enable(CCommand::CanEditDocument(this) && historyValid && candidate->IsEnabled());
  SetRepeatText(ui, CMD_STR_REPEAT, RepeatName(candidate), CMD_ID_REPEAT);
}

void CImageDocument::OnUpdateEditRepeatKept(CCmdUI* ui) {
  ui->Enable(Repeatable(keptCommand) && keptCommand->IsEnabled());
  SetRepeatText(ui, CMD_STR_REPEAT_KEPT, keptCommand ? RepeatName(keptCommand) : CString(),
                CMD_ID_REPEAT_KEPT);
}
