#include "document/commands/save_selection_command.h"

#include <cstdio>

#include "automation/recording_driver.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/selection.h"
#include "document/transfer/copy_records.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "io/import/import_run.h"

IMPLEMENT_DYNAMIC(CSaveSelectionCommand, CImageCommand)

namespace {

constexpr UINT STR_SAVE_SELECTION_TITLE = 3003;
constexpr UINT STR_NOT_WRITTEN = 2033;

// What the selection is, as a record of its own bounds: the selected objects, the floating
// object, the masked area, else the whole image. `objectsOnly` says whether its objects stand
// for it without the blank base they lie on. Null when it cannot be made (reported).
DocRecord* SelectionRecord(DocRecord* record, bool* objectsOnly) {
  *objectsOnly = true;
  if (DocCountSelected(record)) return DocFromSelectedObjects(record, 1);
  if (record->floating) return DocFromFloating(record, 1);
  if (record->mask) return DocFromMaskArea(record, 1);
  *objectsOnly = false;
  return DocDuplicateRecord(record, 0);
}

}  // namespace

// Writing a file changes nothing of the document: the command stays off the undo list.
CSaveSelectionCommand::CSaveSelectionCommand(CImageDocument* doc) : CImageCommand(doc) {
  unlisted = 1;
}

bool CSaveSelectionCommand::AskParameters() {
  const DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr) return false;
  formatId = DOC_FORMAT_NATIVE;
  exportOption = record->formatOptions;
  // The name is only offered: the number stays for the next new document.
  if (DocMakeUntitledName(path)) DocUndoUntitledNumber();
  FilterRequest request = {};
  request.size = sizeof request;
  int32_t backup = exportChoice;
  const int chosen = ExportSaveDialog(&request, record->colorMode, STR_SAVE_SELECTION_TITLE, 0, 0,
                                      path, &formatId, &exportOption, &backup);
  if (chosen) {
    exportChoice = backup;
    if (request.optionText && request.optionText[0]) optionText = request.optionText;
  }
  FreeRequestBlocks(&request);
  return chosen != 0;
}

void CSaveSelectionCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_SAVE_SELECTION, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4, path, formatId, exportOption);
  CCommand::Commit();
}

int CSaveSelectionCommand::Do() {
  m_failedUntold = 0;
  DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr || record->objects == nullptr || !path[0]) return 0;
  const int32_t modified = record->modified;
  bool objectsOnly = false;
  DocRecord* selection = SelectionRecord(record, &objectsOnly);
  if (selection == nullptr) return 0;
  const char* text = optionText.IsEmpty() ? nullptr : optionText.GetString();
  int written;
  if (objectsOnly && formatId == DOC_FORMAT_NATIVE && selection->objects->next) {
    // The native format takes the objects alone; its object writer tells of no failure.
    written = ExportObjects(nullptr, selection->objects->next, selection->toneCurves, path, text,
                            formatId, exportOption, exportChoice, 1);
    m_failedUntold = !written;
  } else {
    written = ExportFile(path, text, formatId, exportOption, selection, exportChoice, 1);
  }
  DocFree(&selection);
  if (written) DocSetModified(record, modified);
  return written ? 1 : 0;
}

void CSaveSelectionCommand::Done(int value) {
  CImageCommand::Done(value);
  if (!value && m_failedUntold && document && DocIsIdle(document->record))
    FrameError(ResLoadString(STR_NOT_WRITTEN));
}
