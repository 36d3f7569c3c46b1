#include "document/commands/save_command.h"

#include <cstdio>
#include <cstring>

#include "automation/recording_driver.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/edit_modes.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_api.h"

IMPLEMENT_DYNAMIC(CSaveCommand, CImageCommand)

namespace {

constexpr DISPID AUTO_ID_SAVE = 42;
constexpr UINT STR_SAVE_AS = 3002;
constexpr UINT STR_OBJECTS_MERGED = 1314;
constexpr UINT STR_MASK_LOST = 1322;
constexpr int32_t FORMAT_NATIVE = 0x707;

// The record's file name without its extension.
void CutExtension(char* path) {
  char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '/');
  if (dot && (slash == nullptr || dot > slash)) *dot = 0;
}

bool AskOkCancel(UINT id) { return DocHooksOf().msgOkCancel(ResLoadString(id)) == IDOK; }

}  // namespace

CSaveCommand::CSaveCommand(CImageDocument* doc, int kind) : CImageCommand(doc), saveKind(kind) {}

bool CSaveCommand::AskParameters() {
  DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr) return false;
  std::snprintf(path, sizeof path, "%s", record->fileName);
  formatId = record->formatId;
  exportOption = record->formatOptions;
  // A file the program could not write in place, or one of a format that cannot hold the
  // image, is saved under a name the user gives.
  bool ask = saveKind != SAVE_KIND_SAVE || !record->savedToFile || record->saveFailed;
  if (!ask && !ExportFormatSupportsMode(record->colorMode, formatId)) {
    formatId = FORMAT_NATIVE;
    exportOption = 0;
    CutExtension(path);
    ask = true;
  }
  if (ask) {
    int32_t backup = exportChoice;
    if (!ExportSaveDialog(nullptr, record->colorMode, STR_SAVE_AS, record->frames != nullptr,
                          noRecentEntry, path, &formatId, &exportOption, &backup))
      return false;
    exportChoice = backup;
  }
  return WarnLosses();
}

bool CSaveCommand::WarnLosses() {
  DocRecord* record = document->record;
  // Every format is written flat, and only some keep the mask.
  if (DocCountObjects(record) > 1 && !AskOkCancel(STR_OBJECTS_MERGED)) return false;
  if (!ExportFormatKeepsMask(record->colorMode, formatId) &&
      (record->mask || record->editMode == DOC_EDIT_MASK) &&
      !AskOkCancel(STR_MASK_LOST))
    return false;
  return true;
}

bool CSaveCommand::NeedsFloatingMerged() { return true; }

void CSaveCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_SAVE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4, path, formatId, exportOption);
  CCommand::Commit();
}

int CSaveCommand::Do() {
  DocRecord* record = document->record;
  if (record == nullptr || !ExportFile(path, record->formatText3, formatId, exportOption, record, 1))
    return 0;
  FormatEntry info = {};
  if (FltGetFormatInfo(formatId, &info) && (info.flags & FMT_READABLE)) DocSetFileName(record, path);
  DocSetModified(record, 0);
  return 1;
}

void CSaveCommand::Done(int value) {
  CImageCommand::Done(value);
  if (value && document && document->record) {
    document->SetPathName(document->record->fileName, !noRecentEntry);
    document->SetModifiedFlag(FALSE);
  }
}

bool CSaveCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && doc->record->modified;
}
