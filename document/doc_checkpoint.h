// The record's undo checkpoint slot and the undo data of its document: the command layer keeps
// a saved checkpoint file in the slot's temporary-storage block. Without a document there is no
// undo data to free.
#pragma once

struct DocRecord;

// The owning document frees the undo data of every undo entry and empties its redo list; 0
// without document.
int DocFreeUndoData(DocRecord* record);

// Frees the undo data; unless `keep`, the slot is released (its block freed when used) and a
// new empty one made. 0 when the new slot cannot be made (reported; the record then has none).
int DocResetCheckpoint(DocRecord* record, int keep);

// Frees the undo data, then releases the slot and clears it; 1.
int DocFreeCheckpoint(DocRecord* record);

// The slot's used flag: a checkpoint was saved.
int DocHasCheckpoint(const DocRecord* record);
