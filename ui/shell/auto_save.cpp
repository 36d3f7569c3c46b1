#include "ui/shell/auto_save.h"

#include <cstdio>

#include "document/commands/checkpoint_command.h"
#include "document/commands/save_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "io/import/import_run.h"
#include "platform/base/msgbox_codes.h"
#include "platform/user/input.h"
#include "platform/user/timer.h"
#include "ui/shell/ask_again.h"
#include "ui/shell/message_boxes.h"

namespace {

constexpr UINT STR_SECTION = 2604;
constexpr UINT STR_KEY_ON = 2627, STR_KEY_MINUTES = 2628, STR_KEY_KIND = 2629,
               STR_KEY_ASK = 2630;
constexpr UINT STR_ASK_CHECKPOINT = 1352, STR_ASK_SAVE = 1353, STR_SWITCH_OFF = 1354;
constexpr int KIND_CHECKPOINT = 0;
constexpr UINT CAPTURED_RETRY_MS = 5000;

// The section and key names, copied out of the string ring.
struct Names {
  char section[64];
  char key[64];
};

Names NamesOf(UINT key) {
  Names n;
  std::snprintf(n.section, sizeof n.section, "%s", ResLoadString(STR_SECTION));
  std::snprintf(n.key, sizeof n.key, "%s", ResLoadString(key));
  return n;
}

int Setting(UINT key, int def) {
  const Names n = NamesOf(key);
  return IniGetInt(n.section, n.key, def);
}

void Rearm(HWND frame) {
  const int minutes = Setting(STR_KEY_MINUTES, 10);
  SetTimer(frame, AUTO_SAVE_TIMER, UINT(minutes > 0 ? minutes : 1) * 60000u, nullptr);
}

// The record's file cannot be written in place: it could not be opened for writing when it was
// read or last saved, or it cannot now.
bool FileIsReadOnly(const DocRecord* record) {
  if (record->saveFailed) return true;
  return record->savedToFile && record->fileName[0] && !ImportFileWritable(record->fileName);
}

// The command of the kind for the document: a save into the record's own file and format, or
// a checkpoint.
CCommand* MakeCommand(CImageDocument* doc, int kind) {
  if (kind == KIND_CHECKPOINT) return new CCheckpointCommand(doc);
  auto* save = new CSaveCommand(doc, SAVE_KIND_SAVE);
  std::snprintf(save->path, sizeof save->path, "%s", doc->record->fileName);
  save->formatId = doc->record->formatId;
  save->exportOption = doc->record->formatOptions;
  return save;
}

// Before the first save of a tick: the question, and when it is declined, whether to switch
// auto-save off. 1 to save, 0 to save nothing this time, -1 when auto-save was switched off.
int AskFirst(int kind) {
  const Names ask = NamesOf(STR_KEY_ASK);
  if (AskAgainYesNo(nullptr, kind == KIND_CHECKPOINT ? STR_ASK_CHECKPOINT : STR_ASK_SAVE,
                    ask.section, ask.key) == IDYES)
    return 1;
  if (MsgYesNo(ResLoadString(STR_SWITCH_OFF)) != IDYES) return 0;
  const Names on = NamesOf(STR_KEY_ON);
  IniSetInt(on.section, on.key, 0);
  return -1;
}

}  // namespace

void AutoSaveStart(HWND frame) {
  if (Setting(STR_KEY_ON, 0)) Rearm(frame);
}

void AutoSaveOnTimer(HWND frame) {
  POSITION pos = CImageDocument::GetFirstDocumentPosition();
  if (pos == nullptr) return;
  KillTimer(frame, AUTO_SAVE_TIMER);
  // A drag in progress is not interrupted: try again shortly.
  if (GetCapture()) {
    SetTimer(frame, AUTO_SAVE_TIMER, CAPTURED_RETRY_MS, nullptr);
    return;
  }
  const int kind = Setting(STR_KEY_KIND, 1);
  bool asked = false;
  while (pos) {
    CImageDocument* doc = CImageDocument::GetNextDocument(pos);
    if (doc == nullptr || doc->record == nullptr) continue;
    // A document that no command may change now (busy with a job, among others) is never
    // touched; a read-only file is saved elsewhere even when the save would refuse it.
    if (!CCommand::CanEditDocument(doc)) continue;
    const bool readOnly = FileIsReadOnly(doc->record);
    CCommand* command = MakeCommand(doc, kind);
    if (!command->IsEnabled() && !readOnly) {
      delete command;
      continue;
    }
    if (!asked) {
      asked = true;
      const int go = AskFirst(kind);
      if (go <= 0) {
        delete command;
        if (go < 0) return;
        break;
      }
    }
    const bool askPath = !doc->record->savedToFile || readOnly;
    if (readOnly && kind != KIND_CHECKPOINT)
      static_cast<CSaveCommand*>(command)->saveKind = SAVE_KIND_SAVE_AS;
    if (!command->Run(askPath ? AUTO_SAVE_ASK_RUN_FLAGS : AUTO_SAVE_RUN_FLAGS)) delete command;
  }
  Rearm(frame);
}
