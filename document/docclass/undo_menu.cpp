// The Edit menu's Undo and Redo and their items.
#include <new>

#include "document/commands/command.h"
#include "document/commands/command_strings.h"
#include "document/commands/undo_commands.h"
#include "document/commands/undo_record.h"
#include "document/docclass/image_document.h"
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
  CUndoRecord* record = entry ? entry->undoRecord : nullptr;
  CString text;
  if (record) {
    record->GetMenuText(text);
  } else {
    text = ResLoadString(bareText);
  }
  ui->SetText(text);
  ui->Enable(record && CCommand::CanEditDocument(doc) && !ActiveViewHasCapture());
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
