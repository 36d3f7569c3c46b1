#include "document/commands/open_file_command.h"

#include <cstdio>

#include "automation/recording_driver.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"

IMPLEMENT_DYNAMIC(CFileCommand, CImageCommand)
IMPLEMENT_DYNAMIC(COpenFileCommand, CFileCommand)

namespace {

constexpr DISPID AUTO_ID_OPEN = 40;

}  // namespace

CFileCommand::CFileCommand(CImageDocument* doc, const char* file) : CImageCommand(doc) {
  std::snprintf(path, sizeof path, "%s", file ? file : "");
  request.size = sizeof request;
}

CFileCommand::~CFileCommand() {
  if (request.state) FltEnd(&request);
  request.fileName = nullptr;
  FreeRequestBlocks(&request);
}

bool CFileCommand::PrepareRequest() {
  if (request.state) return true;
  request.fileName = path;
  if (FltBegin(&request)) return true;
  ReportFilterError(&request, 1);
  FltEnd(&request);
  return false;
}

bool CFileCommand::ImportFile() {
  if (!PrepareRequest()) return false;
  document->incomingRecord = ImportRun(document->record, &request, 1);
  cancelled = request.errorCode == FLT_ERR_CANCEL;
  return document->incomingRecord != nullptr;
}

void COpenFileCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_OPEN, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, path, area.x0, area.top, area.x1,
             area.bottom, openKind);
  CCommand::Commit();
}

int COpenFileCommand::Do() { return ImportFile() ? 1 : 0; }

void COpenFileCommand::Done(int value) {
  CFileCommand::Done(value);
  DocRecord* incoming = document->incomingRecord;
  document->incomingRecord = nullptr;
  if (!value || incoming == nullptr) {
    if (incoming) DocFree(&incoming);
    return;
  }
  document->ReplaceRecord(incoming);
  DocSetModified(incoming, 0);
  document->SetPathName(incoming->fileName, TRUE);
  document->SetModifiedFlag(FALSE);
}
