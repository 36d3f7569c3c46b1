#include "ui/shell/file_commands.h"

#include <new>

#include "document/commands/new_document_command.h"
#include "document/commands/open_file_command.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "framework/wnd/fw_ids.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"

BEGIN_MESSAGE_MAP(CImageApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, &CImageApp::FileNewCommand)
  ON_COMMAND(34299, &CImageApp::RunStartupScript)
END_MESSAGE_MAP()

CDocument* RunOpenFileCommand(const char* path, int openMode) {
  auto* command = new (std::nothrow) COpenFileCommand(nullptr, path);
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  command->openKind = openMode;
  // A failed run leaves the command with its creator; a successful one belongs to the
  // document's history or has gone.
  if (!command->Run(RUN_COMMIT)) {
    delete command;
    return nullptr;
  }
  return GetActiveDocument();
}

void CImageApp::FileNewCommand() {
  auto* command = new (std::nothrow) CNewDocumentCommand;
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  m_newDocumentRunning = 1;
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) delete command;
  m_newDocumentRunning = 0;
}
