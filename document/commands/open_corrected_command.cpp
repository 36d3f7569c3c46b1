/*
 * Opens a file as an untitled document with its colours corrected. Do reads the file into the
 * document's incoming record, corrects it and cuts its tie to the file; Done then puts that record
 * in place of the document's own, or on failure frees it and closes the placeholder window.
 */
#include "document/commands/open_corrected_command.h"

#include <cstdio>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/colour_correct.h"
#include "document/commands/undo_settings.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "framework/doc/app.h"
#include "io/import/import_run.h"

IMPLEMENT_DYNAMIC(COpenCorrectedCommand, COpenFileCommand)

COpenCorrectedCommand::COpenCorrectedCommand(CImageDocument* doc, const char* file)
    : COpenFileCommand(doc, file) {
  dialogOption2 = 0;
}

bool COpenCorrectedCommand::Prepare() {
  if (document) return MergeFloating();
  return OpenPlaceholder(true);
}

void COpenCorrectedCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_OPEN_TEMPORARY, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, path, area.x0, area.top, area.x1,
             area.bottom, openKind);
  CCommand::Commit();
}

int COpenCorrectedCommand::Do() {
  // With a placeholder window, a read error is held back until Done has hidden that window; the
  // hold ends on either outcome.
  ReportFilterErrorHold(placeholder != 0);
  const bool read = ImportFile();
  ReportFilterErrorHold(false);
  if (!read) return 0;
  DocRecord* incoming = document->incomingRecord;
  incoming->document = document;
  DocCorrectColoursArmWarning();
  DocCorrectColours(incoming);
  // Not the file any more: the placeholder's untitled name (a new one on a bound document),
  // saved in the program's own format, and changed.
  if (placeholder && document->record && document->record->fileName[0])
    std::snprintf(incoming->fileName, sizeof incoming->fileName, "%s", document->record->fileName);
  else
    DocMakeUntitledName(incoming->fileName);
  // With this 0, CRevertCommand::CanRun refuses to read the file again over the corrected colours.
  incoming->savedToFile = 0;
  incoming->formatId = DOC_FORMAT_NATIVE;
  DocSetModified(incoming, 1);
  return 1;
}

void COpenCorrectedCommand::Done(int value) {
  // Skips COpenFileCommand::Done, which would enter the object modes again and mark the document
  // unmodified.
  CFileCommand::Done(value);
  DocRecord* incoming = TakeIncoming(value);
  if (incoming == nullptr) return;
  if (placeholder) document->NoteReadOnlyFile(path);
  document->ReplaceRecord(incoming);
  document->objectModeFlags = 0;
  KeepHistoryByUndoMode(document);
  // The document goes by its untitled name, the recent list by the file that was read.
  if (DocIsIdle(incoming)) {
    document->SetPathName(incoming->fileName, FALSE);
    if (AfxGetApp()) AfxGetApp()->AddToRecentFileList(path);
  }
  document->SetModifiedFlag(TRUE);
}
