/*
 * Reads the document's file again into a separate record and gives it to the clone tool. Do leaves
 * the record in loaded, and Done passes it on or sets the tool's failure message.
 */
#include "tools/clone_source_load.h"

#include <cstdio>

#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "io/filter/filter_request.h"
#include "tools/clone_tool.h"

IMPLEMENT_DYNAMIC(CCloneSourceLoadCommand, CFileCommand)

CCloneSourceLoadCommand::CCloneSourceLoadCommand(CImageDocument* document, CCloneTool* tool)
    : CFileCommand(document, document && document->record ? document->record->fileName : ""),
      tool(tool) {
  request.flags = FRQ_NO_DIALOG;
}

CCloneSourceLoadCommand::~CCloneSourceLoadCommand() {
  if (loaded) DocFree(&loaded);
}

bool CCloneSourceLoadCommand::Prepare() { return document != nullptr && document->record; }

int CCloneSourceLoadCommand::Do() {
  if (!document->record->savedToFile || tool == nullptr) return 0;
  std::snprintf(path, sizeof path, "%s", document->record->fileName);
  if (!ImportFile()) return 0;
  // Ownership moves from the document to this command, so the document's pointer is cleared.
  loaded = document->incomingRecord;
  document->incomingRecord = nullptr;
  return loaded != nullptr;
}

void CCloneSourceLoadCommand::Done(int value) {
  if (value && loaded && tool) {
    DocRecord* record = loaded;
    // Cleared before the hand-over, because TakeSavedRecord keeps or frees the record itself and
    // the code below must not free it again.
    loaded = nullptr;
    tool->TakeSavedRecord(record, path);
  } else if (tool) {
    tool->m_savedMessage = CLONE_SAVED_UNREADABLE;
    tool->m_savedPath[0] = 0;
  }
  if (loaded) DocFree(&loaded);
  CImageCommand::Done(value);
}
