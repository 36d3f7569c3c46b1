// The record of a palette list of named colours, three of which a colour context holds: the
// custom list, the shared list and the kind-4 list. Filled by the palette code; a colour
// context owns its lists.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "platform/base/types.h"

struct PalList {
  int32_t kind;        // the palette kind whose entries it holds, 0 for none
  MemBlock* storage;   // room for the entries, one more than the count; null when empty
  int32_t reserved;
  int32_t count;
  char path[MAX_PATH];  // the custom palette's file, or that of the loaded built-in list
  int32_t reserved2;
  int32_t loadResult;  // the custom list's last load
  int32_t modified;    // set by every change, cleared by a load
  int32_t touched;     // set by every change, a new palette and a failed load
};

struct PalEntry;

// The list's entries, locked, with *count the count held to the storage; null (count 0) when
// the list has no storage. Followed by MemBlockUnlock of the storage.
PalEntry* PalListEntries(const PalList* list, int* count);
// Makes room for `entries` entries (storage grown, never shrunk); 1, or 0 when memory runs out.
int PalListRoom(PalList* list, int entries);
// Frees the storage; count 0. The tint list's sharing is the caller's.
void PalListDrop(PalList* list);
