/*
 * Runs the installed save dialog on a request and carries its answer back, then saves a record
 * under that answer. ExportDocumentAs copies the record's name, format and option into locals,
 * ExportSaveDialog replaces them only on success, and the record is given the new values only
 * after ExportFile has succeeded. ExportSetSaveDialog has to be called first, as an empty slot
 * counts as a cancel.
 */
#include "io/export/save_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "document/doc_record.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "io/export/export_run.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"

namespace {

constexpr UINT STR_SAVE_AS = 3002;
constexpr UINT STR_NAME_TOO_LONG = 34401;  // ID_STR_NAME_TOO_LONG
constexpr uint32_t DIALOG_WRITABLE = 0x2000;
constexpr uint32_t DIALOG_FRAMES = 0x20000;
constexpr uint32_t DIALOG_STILL = 0x4000;

FltSaveDialogProc g_saveDialog = nullptr;

}  // namespace

void ExportSetSaveDialog(FltSaveDialogProc dialog) { g_saveDialog = dialog; }

int ExportSaveDialog(FilterRequest* given, int colorMode, UINT titleId, int frameSequence,
                     int noRemember, char* path, int32_t* formatId, int32_t* option,
                     int32_t* backup) {
  FilterRequest local = {};
  local.size = sizeof local;
  // Callers that need no option text may pass no request; the zeroed local one then carries the
  // dialog's answer.
  FilterRequest* request = given ? given : &local;
  request->flags |= FRQ_EXPORT;
  SaveDialogSetup setup = {};
  std::snprintf(setup.title, sizeof setup.title, "%s", ResLoadString(titleId));
  setup.formatId = *formatId;
  setup.option = *option;
  setup.optionFlags = noRemember ? SAVE_DLG_BACKUP | SAVE_DLG_NO_REMEMBER : SAVE_DLG_BACKUP;
  // A colour mode without a format bit of its own is offered the RGB formats.
  setup.formatMask = DIALOG_WRITABLE | (frameSequence ? DIALOG_FRAMES : DIALOG_STILL) |
                     (ExportModeFormatBit(colorMode) ? ExportModeFormatBit(colorMode) : FMT_MODE_RGB);
  std::snprintf(setup.path, sizeof setup.path, "%s", path);
  // Owned by the main window: modal to it, and the keyboard goes back to it afterwards.
  const CWnd* main = AfxGetMainWnd();
  if (g_saveDialog == nullptr || !g_saveDialog(request, main ? main->m_hWnd : 0, &setup)) return 0;
  char* chosen = request->fileName;
  // The name block is taken out of the request, so that freeing the request's blocks later does
  // not free it a second time.
  request->fileName = nullptr;
  const size_t length = chosen ? std::strlen(chosen) : 0;
  // With MAX_PATH at 260, a name of 259 characters still fits with its terminator and one of 260
  // is refused.
  if (chosen == nullptr || length >= MAX_PATH) {
    if (chosen) {
      const std::string format = ResLoadString(STR_NAME_TOO_LONG);
      std::string text(format.size() + length + 1, '\0');
      std::snprintf(text.data(), text.size(), format.c_str(), chosen);
      FrameWarning(text.c_str());
    }
    MemFree(chosen);
    return 0;
  }
  std::memcpy(path, chosen, length + 1);
  MemFree(chosen);
  *formatId = request->formatId;
  *option = request->formatOption;
  *backup = (setup.optionFlags & SAVE_DLG_BACKUP) ? 1 : 0;
  return 1;
}

int ExportDocumentAs(DocRecord* record) {
  FilterRequest request = {};
  request.size = sizeof request;
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", record->fileName);
  int32_t formatId = record->formatId;
  int32_t option = record->formatOptions;
  int32_t backup = 0;
  if (!ExportSaveDialog(&request, record->colorMode, STR_SAVE_AS, record->frames != nullptr, 0,
                        path, &formatId, &option, &backup))
    return 0;
  const int saved = ExportFile(path, request.optionText, formatId, option, record, backup, 1);
  // ExportFile is handed the option text held by the request, so the blocks go only after the
  // save, whether or not it worked.
  FreeRequestBlocks(&request);
  if (!saved) return 0;
  DocSetModified(record, 0);
  DocSetFileName(record, path);
  record->formatId = int16_t(formatId);
  record->formatOptions = uint16_t(option);
  return 1;
}
