/*
 * Manages the record's checkpoint slot, a heap struct that may own a temporary-storage block.
 * Resetting and freeing both release the document's undo data before they touch the slot.
 */
#include "document/doc_checkpoint.h"

#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/temp_storage.h"

namespace {

void ReleaseSlot(DocRecord* record) {
  DocCheckpoint* slot = record->checkpoint;
  if (!slot) return;
  // The block goes first, since its handle is lost with the slot.
  if (slot->used) TempBlockFree(slot->block);
  MemRelease(slot);
  record->checkpoint = nullptr;
}

}  // namespace

int DocFreeUndoData(DocRecord* record) {
  return record && record->document ? DocHooksOf().freeUndoData(record->document) : 0;
}

int DocResetCheckpoint(DocRecord* record, int keep) {
  DocFreeUndoData(record);
  // Keeping leaves the slot untouched, even a missing one, and still answers 1.
  if (keep) return 1;
  ReleaseSlot(record);
  // The allocation reports its own failure.
  record->checkpoint = static_cast<DocCheckpoint*>(MemAllocZero(sizeof(DocCheckpoint)));
  return record->checkpoint ? 1 : 0;
}

int DocFreeCheckpoint(DocRecord* record) {
  DocFreeUndoData(record);
  ReleaseSlot(record);
  return 1;
}

int DocHasCheckpoint(const DocRecord* record) {
  return record && record->checkpoint && record->checkpoint->used ? 1 : 0;
}
