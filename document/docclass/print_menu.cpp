// File Print: the print command on the document.
#include <new>

#include "document/commands/print_command.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "framework/wnd/cmd_ui.h"

// With nothrow, a failed allocation reaches RunMenuCommand as a null command instead of throwing
// out of the menu handler; nothing here reads the outcome.
void CImageDocument::OnFilePrint() {
  RunMenuCommand(new (std::nothrow) CPrintCommand(this), RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
}

void CImageDocument::OnUpdateFilePrint(CCmdUI* ui) { ui->Enable(CPrintCommand::CanRun(this)); }
