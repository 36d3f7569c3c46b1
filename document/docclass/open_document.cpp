// Opening a file into the document: the framework's open step, the file read through the
// import driver into the document's record, the test whether it can be saved in place, and
// File Revert.
#include <cstdio>
#include <new>
#include <string>

#include "document/commands/open_file_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "framework/wnd/cmd_ui.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "io/import/import_run.h"

namespace {

constexpr UINT STR_READ_ONLY = 1308;

}  // namespace

BOOL CImageDocument::OnOpenDocument(const char* path) {
  if (path) SetPathName(path, FALSE);
  if (!CDocument::OnOpenDocument(path)) return FALSE;
  if (record == nullptr && path) {
    DocRecord* read = ImportFile(nullptr, path, 1);
    if (read == nullptr) return FALSE;
    AttachRecord(read);
  }
  if (record && path) {
    NoteReadOnlyFile(path);
    DocSetFileName(record, path);
  }
  return TRUE;
}

void CImageDocument::NoteReadOnlyFile(const char* path) {
  // A file the document still reads tiles from is held open by the document itself.
  if (record == nullptr || tileLoad.openRequest || ImportFileWritable(path)) return;
  record->saveFailed = 1;
  const std::string format = ResLoadString(STR_READ_ONLY);
  std::string text(format.size() + std::string(path).size() + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), path);
  FrameWarning(text.c_str());
}

void CImageDocument::OnFileRevert() {
  RunMenuCommand(new (std::nothrow) CRevertCommand(this), RUN_INTERACTIVE | RUN_COMMIT);
}

void CImageDocument::OnUpdateFileRevert(CCmdUI* ui) { ui->Enable(CRevertCommand::CanRun(this)); }
