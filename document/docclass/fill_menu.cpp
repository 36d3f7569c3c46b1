// The Edit menu's Fill item.
#include <new>

#include "document/commands/command_strings.h"
#include "document/commands/fill_command.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "framework/wnd/cmd_ui.h"

// Runs a new fill command from the menu with the background flag allowed, and greys the item
// unless the document is editable and has a record.
void CImageDocument::OnEditFill() {
  // A failed allocation reaches RunMenuCommand as null instead of throwing.
  RunMenuCommand(new (std::nothrow) CFillCommand(this, nullptr),
                 RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
}

void CImageDocument::OnUpdateEditFill(CCmdUI* ui) {
  ui->Enable(CCommand::CanEditDocument(this) && record != nullptr);
}
