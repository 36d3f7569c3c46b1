// The File menu's Save Copy As, Save Selection and Import: Save Copy As of a sequence read in
// part saves the sequence whole under a new name, of a linked image's area a copy that leaves
// the document as it was; Save Selection and Import run their commands, interactive and
// committed. Each item is greyed while its command could not run.
#include <new>

#include "document/commands/frame_file_commands.h"
#include "document/commands/import_into_command.h"
#include "document/commands/save_copy.h"
#include "document/commands/save_selection_command.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "framework/wnd/cmd_ui.h"

namespace {

constexpr int RUN_MENU = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;

// A copy is saved of what the document holds of a larger whole: a sequence read in part, or
// the loaded area of a linked image while the image itself is edited.
bool CanSaveCopy(CImageDocument* doc) {
  if (doc->record && doc->record->frames) return CFrameImportCommand::CanRun(doc);
  return CCommand::CanEditDocument(doc) && doc->record && doc->record->linkedImage &&
         doc->record->editMode == DOC_EDIT_IMAGE;
}

}  // namespace

void CImageDocument::OnFileCommand(UINT id) {
  if (record == nullptr) return;
  switch (id) {
    case CMD_ID_FILE_SAVE_COPY:
      if (!CanSaveCopy(this)) return;
      if (record->frames)
        RunMenuCommand(new (std::nothrow) CFrameSaveWholeCommand(this), RUN_MENU);
      else
        DocSaveCopyAs(record);
      return;
    case CMD_ID_FILE_SAVE_SELECTION:
      RunMenuCommand(new (std::nothrow) CSaveSelectionCommand(this), RUN_MENU);
      return;
    case CMD_ID_FILE_IMPORT_INTO:
      RunMenuCommand(new (std::nothrow) CImportIntoCommand(this), RUN_MENU);
      return;
    default: return;
  }
}

void CImageDocument::OnUpdateFileCommand(CCmdUI* ui) {
  const bool editable = CCommand::CanEditDocument(this) && record != nullptr;
  ui->Enable(ui->m_nID == CMD_ID_FILE_SAVE_COPY ? CanSaveCopy(this) : editable);
}
