// Saving and closing the document: every save of the framework (File Save, Save As, the save
// offered on closing) runs the save command; a document whose job is at work cannot close.
#include "document/commands/save_command.h"
#include "document/doc_hooks.h"
#include "document/docclass/image_document.h"
#include "foundation/res_string.h"

namespace {

constexpr UINT STR_BUSY_CLOSE = 1319;

}  // namespace

BOOL CImageDocument::DoSave(const char* path, BOOL) {
  if (record == nullptr) return CDocument::DoSave(path, TRUE);
  // The framework names a path for Save, none for Save As.
  auto* command = new CSaveCommand(this, path && *path ? SAVE_KIND_SAVE : SAVE_KIND_SAVE_AS);
  const int saved = command->Run(RUN_INTERACTIVE | RUN_COMMIT);
  if (!saved) delete command;
  return saved ? TRUE : FALSE;
}

BOOL CImageDocument::SaveModified() {
  if (record == nullptr) return CDocument::SaveModified();
  if (IsBusy()) {
    DocHooksOf().frameWarning(ResLoadString(STR_BUSY_CLOSE));
    return FALSE;
  }
  return CDocument::SaveModified();
}
