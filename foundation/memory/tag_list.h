// Record lists in one memory block: variable-length items behind a table of offsets, so the
// whole list is one handle. The indexed form addresses items by position; the tagged form by
// a 32-bit tag, kept in descending tag order, with a reserve area for the owner's fields after
// the 16-byte header. A pointer into the block is valid until the next change of the list.
#pragma once
#include <cstdint>

#include "foundation/memory/mem_block.h"

// Indexed form. Counts and indexes are int32; -1 answers a failure.
using TagListItemProc = int (*)(void* payload, int32_t length, int32_t index, void* user);
MemBlock* TagListNew();
void TagListRelease(MemBlock* list);
int32_t TagListAppend(MemBlock* list, const void* data, int32_t length);
int32_t TagListInsert(MemBlock* list, int32_t index, const void* data, int32_t length);
int32_t TagListRemoveAt(MemBlock* list, int32_t index, void* buffer, int32_t length);
int32_t TagListReplaceAt(MemBlock* list, int32_t index, const void* data, int32_t length);
int32_t TagListGetAt(MemBlock* list, int32_t index, void* buffer, int32_t length);
int32_t TagListLength(MemBlock* list);
int32_t TagListForEach(MemBlock* list, TagListItemProc callback, void* user);
// On a locked block.
void* TagListItemAt(void* block, int32_t index, int32_t* length);
int32_t TagListCount(const void* block);
int32_t TagListBytes(const void* block);

// Tagged form.
using TagListTagProc = int (*)(void* payload, uint32_t tag, int32_t length, void* user);
MemBlock* TagListCreate(int32_t reserve);
void TagListDestroy(MemBlock* list);
// Length 0 removes the item with the tag; a null data pointer leaves a new item zero-filled.
int TagListSet(MemBlock* list, uint32_t tag, const void* data, int32_t length);
int32_t TagListGet(MemBlock* list, uint32_t tag, void* buffer, int32_t length);
int TagListFind(MemBlock* list, uint32_t tag);
int32_t TagListEnum(MemBlock* list, TagListTagProc callback, void* user);
void* TagListLookup(void* block, uint32_t tag, int32_t* length);
