/*
 * Writes the whole document to a temporary file as a checkpoint and reads it back on request. Do
 * does the file work and Done then changes the document: after a checkpoint it rebuilds the
 * history around a single restore entry, after a restore it swaps in the record that Do left in
 * incomingRecord. The record's checkpoint slot links the two commands, and its block changes only
 * after a complete write.
 */
#include "document/commands/checkpoint_command.h"

#include "automation/command_history.h"
#include "automation/recording_driver.h"
#include "document/commands/undo_settings.h"
#include "document/doc_checkpoint.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "foundation/temp_storage.h"
#include "io/export/export_run.h"
#include "io/import/import_run.h"
#include "platform/base/types.h"
#include "raster/image_rec.h"

IMPLEMENT_DYNAMIC(CCheckpointCommand, CImageCommand)
IMPLEMENT_DYNAMIC(CRestoreCheckpointCommand, CImageCommand)

namespace {

constexpr DISPID AUTO_ID_CHECKPOINT = 45;
constexpr DISPID AUTO_ID_RESTORE_CHECKPOINT = 46;
constexpr int32_t FORMAT_NATIVE = 0x707;

// What a save changes in the record, kept across the checkpoint's write.
struct SavedState {
  int32_t savedToFile, modified, saveFailed;
  int16_t formatId;
  uint16_t formatOptions;
  char* detailText;
  char* nameText;
};

// Moves the two texts out of the record, so that the export can set or free its own without
// touching these. The result owns them until PutState, which has to follow exactly once.
SavedState TakeState(DocRecord* r) {
  SavedState s = {r->savedToFile,   r->modified,         r->saveFailed, r->formatId,
                  r->formatOptions, r->formatDetailText, r->formatNameText};
  r->formatDetailText = nullptr;
  r->formatNameText = nullptr;
  return s;
}

// Frees the texts the export may have left before the kept ones go back; freeing them afterwards
// would destroy the kept ones.
void PutState(DocRecord* r, const SavedState& s) {
  MemFree(r->formatDetailText);
  MemFree(r->formatNameText);
  r->formatDetailText = s.detailText;
  r->formatNameText = s.nameText;
  r->savedToFile = s.savedToFile;
  r->saveFailed = s.saveFailed;
  r->formatId = s.formatId;
  r->formatOptions = s.formatOptions;
  DocSetModified(r, s.modified);
}

}  // namespace

void CCheckpointCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_CHECKPOINT, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CCommand::Commit();
}

int CCheckpointCommand::Execute() { return CCommand::Execute(); }

int CCheckpointCommand::Do() {
  DocRecord* record = document->record;
  if (record == nullptr) return 0;
  // The slot may be there without a file: it is made here first and marked used only after a
  // successful write.
  if (record->checkpoint == nullptr && !DocResetCheckpoint(record, 0)) return 0;
  DocCheckpoint* slot = record->checkpoint;
  // The new checkpoint is written before the old one is let go, so that a failed write
  // leaves the user the checkpoint taken before.
  TEMPID block = 0;
  const uint64_t bytes = record->objects && record->objects->bitmap ? record->objects->bitmap->totalBytes : 0;
  HMMIO file = TempFileCreate(&block, bytes);
  if (file == 0) return 0;
  // Only the block is needed from here on; the export opens the file again by its name.
  TempFileClose(file);
  char name[MAX_PATH];
  if (!TempBlockGetName(block, name, sizeof name)) {
    TempBlockFree(block);
    return 0;
  }
  const SavedState state = TakeState(record);
  const int written = ExportFile(name, nullptr, FORMAT_NATIVE, 0, record, 0, IMPORT_PROGRESS_WAIT);
  // Put back before the result is looked at, so a failed write also leaves the record as it was.
  PutState(record, state);
  if (!written) {
    TempBlockFree(block);
    return 0;
  }
  if (slot->used) TempBlockFree(slot->block);
  slot->block = block;
  slot->used = 1;
  return 1;
}

void CCheckpointCommand::Done(int value) {
  CImageCommand::Done(value);
  // A failed checkpoint returns before the clearing below, so the history entries and the undo
  // data stay.
  if (!value) {
    if (document->history && document->history->GetCount() <= 1) document->historyValid = 0;
    return;
  }
  // The history starts again from the checkpoint: its one entry returns to it.
  if (document->history) document->history->Clear();
  KeepHistoryByUndoMode(document);
  // Only the history entry is wanted from this command, so it lives on the stack and is never run
  // here. It must come after the clear, which would remove it.
  CRestoreCheckpointCommand restore(document);
  restore.CommitToHistoryOnly();
  DocFreeUndoData(document->record);
}

void CRestoreCheckpointCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_RESTORE_CHECKPOINT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             nullptr);
  CCommand::Commit();
}

int CRestoreCheckpointCommand::Do() {
  DocRecord* record = document->record;
  if (record == nullptr || !DocHasCheckpoint(record)) return 0;
  char name[MAX_PATH];
  if (!TempBlockGetName(record->checkpoint->block, name, sizeof name)) return 0;
  // The current record stays in place while the file is read; Done makes the exchange.
  document->incomingRecord = ImportFile(record, name, IMPORT_PROGRESS_WAIT);
  return document->incomingRecord != nullptr;
}

void CRestoreCheckpointCommand::Done(int value) {
  CImageCommand::Done(value);
  DocRecord* incoming = document->incomingRecord;
  // Cleared first, so that the document never keeps a pointer to a record that is installed or
  // freed below.
  document->incomingRecord = nullptr;
  if (!value || incoming == nullptr) return;
  // A refused record still belongs to this command and is freed here.
  if (!document->ReplaceRecordKeepName(incoming)) DocFree(&incoming);
  DocFreeUndoData(document->record);
}

bool CRestoreCheckpointCommand::CanRun(CImageDocument* doc) {
  return CanEditDocument(doc) && doc->record && DocHasCheckpoint(doc->record);
}
