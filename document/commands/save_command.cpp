#include "document/commands/save_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/command_history.h"
#include "automation/recording_driver.h"
#include "document/commands/open_file_command.h"
#include "document/commands/undo_settings.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/dialogs/image_map_dialog.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/mask_channel_list.h"
#include "document/docclass/image_document.h"
#include "document/edit_modes.h"
#include "document/image_like.h"
#include "document/linked_image.h"
#include "document/linked_record.h"
#include "document/tool_ids.h"
#include "foundation/mmio_copy.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/msgbox_codes.h"
#include "io/dialogs/export_options_dialog.h"
#include "io/export/eps_writer.h"
#include "io/export/export_layers.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"
#include "platform/kernel/files.h"
#include "platform/user/input.h"

IMPLEMENT_DYNAMIC(CSaveCommand, CImageCommand)

namespace {

constexpr DISPID AUTO_ID_SAVE = 42;
constexpr UINT STR_SAVE_AS = 3002;
constexpr UINT STR_OBJECTS_MERGED = 1314;
constexpr UINT STR_CHANNELS_LOST = 1323;
constexpr UINT STR_MASK_LOST = 1322;
constexpr UINT STR_FRAMES_RENUMBERED = 1320;
// The vector format drawn through the render callback: it asks the EPS options too.
constexpr int32_t FORMAT_RENDERED = 801;
constexpr UINT STR_NOT_WRITTEN = 2024;
constexpr int32_t FORMAT_NATIVE = 0x707;
constexpr UINT STR_SECTION = 2604, STR_KEY_BACKUP = 2631, STR_KEY_BACKUP_FOLDER = 2632,
               STR_KEY_USE_BACKUP_FOLDER = 2633;
constexpr UINT STR_BACKUP_PREFIX = 303, STR_BACKUP_FAILED = 2082, STR_CAPTION_QUESTION = 1301;

// The record's file name without its extension.
void CutExtension(char* path) {
  char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '/');
  if (dot && (slash == nullptr || dot > slash)) *dot = 0;
}

bool AskOkCancel(UINT id) { return DocHooksOf().msgOkCancel(ResLoadString(id)) == IDOK; }

std::string Setting(UINT key) {
  char section[64], value[MAX_PATH] = {};
  std::snprintf(section, sizeof section, "%s", ResLoadString(STR_SECTION));
  IniGetString(section, ResLoadString(key), "", value, sizeof value);
  return value;
}

// Where the backup of the file goes: the backup folder of the settings when they say so, else
// the file's own folder; the name is the file's behind the backup prefix. Empty when the name
// would be too long.
std::string BackupPath(const char* file) {
  const char* slash = std::strrchr(file, '/');
  const std::string name = slash ? slash + 1 : file;
  std::string folder = slash ? std::string(file, size_t(slash - file)) : ".";
  if (std::atoi(Setting(STR_KEY_USE_BACKUP_FOLDER).c_str()) != 0 &&
      !Setting(STR_KEY_BACKUP_FOLDER).empty())
    folder = Setting(STR_KEY_BACKUP_FOLDER);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string path = folder + "/" + ResLoadString(STR_BACKUP_PREFIX) + name;
  return path.size() < MAX_PATH ? path : std::string();
}

// With backups on, the existing file is copied aside before it is overwritten; when the copy
// fails the user decides whether to save all the same. False stops the save.
bool MakeBackup(const char* file) {
  if (std::atoi(Setting(STR_KEY_BACKUP).c_str()) == 0) return true;
  if (GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES) return true;
  const std::string backup = BackupPath(file);
  if (!backup.empty() && FileCopyByName(backup.c_str(), file)) return true;
  char question[RES_STRING_MAX];
  std::snprintf(question, sizeof question, "%s", ResLoadString(STR_BACKUP_FAILED));
  return ReportMessageBox(0, question, ResLoadString(STR_CAPTION_QUESTION),
                          MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}

}  // namespace

// Writing the file changes nothing the user could take back: the save stays off the undo list,
// where an entry without undo data would stand above the last edit and block its undo.
CSaveCommand::CSaveCommand(CImageDocument* doc, int kind) : CImageCommand(doc), saveKind(kind) {
  unlisted = 1;
}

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
    FilterRequest request = {};
    request.size = sizeof request;
    int32_t backup = exportChoice;
    const int chosen = ExportSaveDialog(&request, record->colorMode, STR_SAVE_AS,
                                        record->frames != nullptr, noRecentEntry, path, &formatId,
                                        &exportOption, &backup);
    if (chosen) {
      exportChoice = backup;
      optionText = request.optionText ? request.optionText : "";
    }
    FreeRequestBlocks(&request);
    if (!chosen) return false;
  }
  // The format's module says what it keeps beside the record's kind of image.
  const ExportKept kept = ExportFormatKeeps(record, formatId);
  return WarnLosses(kept) && AskImageMaps(kept) && AskEpsOptions();
}

// The EPS output's options go to the settings file, where its writer reads them; the rendered
// format has no clip of the record's to offer.
bool CSaveCommand::AskEpsOptions() {
  if (formatId != EPS_FORMAT_ID && formatId != FORMAT_RENDERED) return true;
  DocRecord* record = document->record;
  const bool eps = formatId == EPS_FORMAT_ID;
  CExportOptionsDlg dialog(eps && record->mask != nullptr, eps ? record->pathCollections : nullptr,
                           eps ? record->currentPathIndex : 0, GetActiveWindow());
  return dialog.DoModal() == IDOK;
}

bool CSaveCommand::WarnLosses(const ExportKept& kept) {
  DocRecord* record = document->record;
  if (DocCountObjects(record) > 1 && !kept.objects && !AskOkCancel(STR_OBJECTS_MERGED)) return false;
  if (MaskChannelCount(record) > 0 && !kept.channels && !AskOkCancel(STR_CHANNELS_LOST)) return false;
  if ((record->mask || record->editMode == DOC_EDIT_MASK) && !kept.mask && !AskOkCancel(STR_MASK_LOST))
    return false;
  // A sequence read in part whose frames no longer fill the range they were read from.
  const FrameSeq* seq = record->frames;
  if (seq && seq->partial && seq->firstNumber + seq->frameCount != seq->rangeMark + 1 &&
      !AskOkCancel(STR_FRAMES_RENUMBERED))
    return false;
  return true;
}

// The maps' files take the saved file's name without its extension, the map its file name.
bool CSaveCommand::AskImageMaps(const ExportKept& kept) {
  imageMaps.reset();
  if (!kept.imageMaps || !HasObjectLinks(document->record)) return true;
  char base[MAX_PATH];
  std::snprintf(base, sizeof base, "%s", path);
  CutExtension(base);
  ImageMapOptions options;
  options.baseName = base;
  const char* slash = std::strrchr(base, '/');
  options.mapName = slash ? slash + 1 : base;
  const int answer = ImageMapDialog(&options);
  if (answer == IDCANCEL) return false;
  if (answer == IDOK) imageMaps = options;
  return true;
}

void CSaveCommand::WriteMaps() {
  if (!imageMaps) return;
  FilterRequest request = {};
  request.size = sizeof request;
  request.fileName = path;
  request.formatId = formatId;
  if (!WriteImageMaps(document->record, &request, *imageMaps))
    DocHooksOf().frameWarning(ResLoadString(STR_NOT_WRITTEN));
}

bool CSaveCommand::NeedsFloatingMerged() { return true; }

void CSaveCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_SAVE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4, path, formatId, exportOption);
  CCommand::Commit();
}

int CSaveCommand::Do() {
  DocRecord* record = document->record;
  if (record == nullptr || !MakeBackup(path)) return 0;
  // The option text chosen in the dialog, else the one the file was read with when it is
  // written in its own format again.
  const char* kept = formatId == record->formatId ? record->formatText3 : nullptr;
  const char* text = optionText.IsEmpty() ? kept : optionText.GetString();
  // A multi-ink image's EPS is written by the program's own writer, every other file by the
  // format's module.
  const bool eps = record->colorMode == DOC_MODE_INKS && formatId == EPS_FORMAT_ID;
  if (record->linkedImage) {
    // The file takes the whole image with the area's changes, never the area alone.
    DocRecord* whole = LinkedImageWholeRecord(record);
    const bool written = whole && ExportFile(path, text, formatId, exportOption, whole, exportChoice, 1);
    if (written) {
      // The format the file now has, as a save of the record itself would take it.
      record->formatId = whole->formatId;
      record->formatOptions = whole->formatOptions;
      record->linkedImage->modified = 0;
    }
    LinkedImageReleaseWhole(record, &whole);
    if (!written) return 0;
  } else if (eps ? !ExportEpsFile(record, path)
                 : !ExportFile(path, text, formatId, exportOption, record, exportChoice, 1)) {
    return 0;
  }
  WriteMaps();
  const bool reopens = ExportFormatReopens(formatId);
  if (reopens) DocSetFileName(record, path);
  DocSetModified(record, 0);
  if (reopens) StartHistoryAtFile();
  else if (committed) Uncommit();
  return 1;
}

// The history is made to begin with the opening of the saved file: replaying it reads the file
// and goes on from there. The open is committed only, out of the recorded script's sight.
void CSaveCommand::StartHistoryAtFile() {
  if (document->history) document->history->Clear();
  KeepHistoryByUndoMode(document);
  COpenFileCommand open(document, path);
  open.CommitToHistoryOnly();
}

void CSaveCommand::Done(int value) {
  CImageCommand::Done(value);
  // The file holds the floating object merged; in the document it floats on as before. A failed
  // save has it taken back when the run ends.
  if (value && mergeUndo && document && DocIsIdle(document->record)) {
    DocRecord* record = document->record;
    const int32_t modified = record->modified;
    TakeBackStepFirst();
    DocSetModified(record, modified);
  }
  if (value && document && document->record) {
    document->SetPathName(document->record->fileName, !noRecentEntry);
    document->SetModifiedFlag(FALSE);
    // The clone tool's saved version is the file just written now.
    if (DocHooksOf().currentToolId() == TOOL_CLONE_FAMILY) DocHooksOf().toolAttachView();
  }
}

int CSaveCommand::Execute() { return CCommand::Execute(); }

bool CSaveCommand::IsEnabled() { return CanRun(document); }

bool CSaveCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && DocIsModified(doc->record);
}
