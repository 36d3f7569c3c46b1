// The document's content becoming another record: a file read into a placeholder, a revert, a
// return to a checkpoint, an undo that brings the record before an edit back.
#include <cstring>
#include <utility>

#include "document/commands/object_ids.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/outlines.h"

void CImageDocument::RedrawViews(int refit) {
  InvalidateViews(nullptr, 1);
  if (!refit) return;
  for (POSITION pos = GetFirstViewPosition(); pos;) ShellHooksOf().refitView(GetNextView(pos));
  if (CImageView* active = DocGetActiveView(record)) {
    DocRedrawMask(active, record, nullptr, 0);
    DocRefreshOutlines(active, record, nullptr);
  }
}

int CImageDocument::ReplaceRecord(DocRecord* newRecord, DocRecord** replaced) {
  if (newRecord == nullptr) return 0;
  const bool active = DocIsIdle(newRecord) && ShellHooksOf().activeDocument() == this;
  DocRecord* old = record;
  record = nullptr;
  if (old) old->document = nullptr;
  if (replaced) {
    *replaced = old;
  } else {
    DocFree(&old);
  }
  AttachRecord(newRecord);
  // Views are fitted to the record only while nothing works on it.
  RedrawViews(DocIsIdle(newRecord));
  // The tool, the panels and the palette bar follow the active document's new record.
  if (active) {
    const ShellHooks& shell = ShellHooksOf();
    shell.refreshCurrentTool();
    shell.notifyPanels(PANEL_DOCUMENT_CHANGED, 0);
    shell.notifyPanels(PANEL_OBJECTS_CHANGED, 1);
    shell.paletteChanged(this);
  }
  return 1;
}

int CImageDocument::ReplaceRecordKeepName(DocRecord* newRecord, DocRecord** replaced) {
  if (newRecord == nullptr) return 0;
  if (record) {
    // The document stays the same file: its name, format and texts, its paths and checkpoint.
    std::memcpy(newRecord->fileName, record->fileName, sizeof newRecord->fileName);
    newRecord->formatId = record->formatId;
    newRecord->formatOptions = record->formatOptions;
    newRecord->savedToFile = record->savedToFile;
    newRecord->saveFailed = record->saveFailed;
    std::swap(newRecord->formatDetailText, record->formatDetailText);
    std::swap(newRecord->formatNameText, record->formatNameText);
    std::swap(newRecord->pathCollections, record->pathCollections);
    std::swap(newRecord->currentPaths, record->currentPaths);
    std::swap(newRecord->currentPathIndex, record->currentPathIndex);
    std::swap(newRecord->checkpoint, record->checkpoint);
  }
  ReplaceRecord(newRecord, replaced);
  DocSetModified(newRecord, 1);
  return 1;
}
