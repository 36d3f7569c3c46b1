// The Edit menu's clipboard items: Cut, Copy, Paste, Paste as Object and Paste Into.
#include <new>
#include <vector>

#include "document/commands/clipboard_commands.h"
#include "document/commands/command_tool.h"
#include "document/commands/delete_commands.h"
#include "document/commands/object_command.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/view_centre.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/docclass/shell_hooks.h"
#include "document/tool_ids.h"
#include "document/transfer/clip_owner.h"
#include "document/transfer/clip_reader.h"
#include "document/transfer/paste_text.h"
#include "framework/wnd/cmd_ui.h"

void CImageDocument::OnEditCut() {
  if (!record) return;
  // The area goes only once the clipboard holds it.
  if (!RunMenuCommand(new (std::nothrow) CCutCommand(this), 0)) return;
  CCommand* command;
  if (DocHooksOf().currentToolId() == TOOL_OBJECT_PICK && CObjectCommand::CanEditSelection(this))
    command = new (std::nothrow) CDeleteObjectsCommand(this);
  else if (record->floating && record->floating->editable)
    command = new (std::nothrow) CDeleteFloatingCommand(this);
  else
    command = new (std::nothrow) CDeleteMaskedAreaCommand(this, DocGetActiveView(record));
  RunMenuCommand(command, RUN_COMMIT);
}

void CImageDocument::OnEditCopy() {
  RunMenuCommand(new (std::nothrow) CCopyCommand(this), RUN_INTERACTIVE | RUN_COMMIT);
}

namespace {

// With a text open in the text tool, Paste types the clipboard's text into it at the caret
// rather than ending it: true when the tool took the text.
bool PasteIntoOpenText() {
  CCommandTool* tool =
      DocHooksOf().currentToolId() == TOOL_TEXT ? ShellHooksOf().currentTool() : nullptr;
  if (!tool) return false;
  CClipReader clip;
  const std::vector<uint16_t> codes =
      clip.IsOpen() ? PasteTextCodes(ReadClipboardText(clip, 0)) : std::vector<uint16_t>();
  return !codes.empty() && tool->InsertText(codes.data(), int(codes.size()));
}

// The paste command gets the document's copy origin and the view's centre.
template <class Command>
void RunPaste(CImageDocument* doc, Command* command) {
  if (command) {
    command->centre = ViewClientCentre(doc->record);
    // The copy's origin holds while the clipboard still holds the copy.
    command->originGiven = doc->clipboardSource && ClipOwnsClipboard();
    command->sourceOrigin = {doc->clipboardX, doc->clipboardY};
  }
  // The clipboard is read on this thread: a paste never runs as a background job.
  RunMenuCommand(command, RUN_INTERACTIVE | RUN_COMMIT);
}

}  // namespace

void CImageDocument::OnEditPaste() {
  if (record && !PasteIntoOpenText()) RunPaste(this, new (std::nothrow) CPasteCommand(this));
}

void CImageDocument::OnEditPasteObject() {
  if (record) RunPaste(this, new (std::nothrow) CPasteObjectCommand(this));
}

void CImageDocument::OnEditPasteInto() {
  if (record) RunPaste(this, new (std::nothrow) CPasteIntoCommand(this));
}

void CImageDocument::OnUpdateEditCut(CCmdUI* ui) { ui->Enable(CCutCommand::CanRun(this)); }

void CImageDocument::OnUpdateEditCopy(CCmdUI* ui) {
  ui->Enable(CCommand::CanEditDocument(this) && record);
}

void CImageDocument::OnUpdateEditPaste(CCmdUI* ui) { ui->Enable(CPasteCommand::CanRun(this)); }

void CImageDocument::OnUpdateEditPasteObject(CCmdUI* ui) {
  ui->Enable(CPasteObjectCommand::CanRun(this));
}

void CImageDocument::OnUpdateEditPasteInto(CCmdUI* ui) {
  ui->Enable(CPasteIntoCommand::CanRun(this));
}
