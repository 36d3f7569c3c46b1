#include "color/pal_kind.h"

#include <cstring>

#include "color/cms_context.h"
#include "foundation/res_string.h"

namespace {

constexpr int DOCUMENT_KIND = 4, CUSTOM_KIND = 5, SHARED_KIND = 6, LAST_KIND = 16;

PalList* ListOf(ColorContext* context, int kind) {
  if (context == nullptr) return nullptr;
  if (kind == DOCUMENT_KIND) return &context->kind4List;
  if (kind == CUSTOM_KIND) return &context->customList;
  return context->sharedList.kind == kind ? &context->sharedList : nullptr;
}

// The entries of a list, or null when it has no storage; the count is held to the storage.
PalEntry* Entries(const PalList* list, int* count) {
  *count = 0;
  if (list == nullptr || list->storage == nullptr) return nullptr;
  const auto room = int(MemBlockSize(list->storage) / sizeof(PalEntry));
  *count = list->count < 0 ? 0 : list->count < room ? list->count : room;
  return static_cast<PalEntry*>(MemBlockLock(list->storage));
}

}  // namespace

int PalSetCurrentKind(ColorContext* context, int kind) {
  if (context == nullptr || kind < 1 || kind > LAST_KIND) return 0;
  context->currentKind = static_cast<uint8_t>(kind);
  return 1;
}

int PalKindClear(ColorContext* context, int kind) {
  PalList* list = ListOf(context, kind);
  if (list == nullptr) return 0;
  MemBlockFree(list->storage);
  list->storage = nullptr;
  list->count = 0;
  list->touched = 1;
  return 1;
}

int PalKindCount(ColorContext* context, int kind) {
  if (kind < 1 || kind > LAST_KIND) return 0;
  PalList* list = ListOf(context, kind);
  int count = 0;
  if (Entries(list, &count)) MemBlockUnlock(list->storage);
  return count;
}

int PalKindEntry(ColorContext* context, int kind, int n, ColorRec* color, char* name) {
  PalList* list = kind >= 1 && kind <= LAST_KIND ? ListOf(context, kind) : nullptr;
  int count = 0;
  PalEntry* entries = Entries(list, &count);
  if (entries == nullptr) return 0;
  const bool found = n >= 0 && n < count;
  if (found) {
    if (color) {
      *color = entries[n].color;
      color->name = nullptr;
      if (kind != DOCUMENT_KIND && kind != CUSTOM_KIND) color->kind = int16_t(kind);
    }
    if (name) {
      memcpy(name, entries[n].name, sizeof entries[n].name);
      name[sizeof entries[n].name - 1] = 0;
    }
  }
  MemBlockUnlock(list->storage);
  return found ? 1 : 0;
}

int PalKindAppend(ColorContext* context, int kind, const ColorRec* color, const char* name) {
  const int count = PalKindCount(context, kind);
  if ((kind != DOCUMENT_KIND && kind != CUSTOM_KIND) || color == nullptr ||
      count >= PAL_MAX_ENTRIES)
    return count - 1;
  PalList* list = ListOf(context, kind);
  // Room for the new entry and one more, as the lists always keep.
  const size_t bytes = sizeof(PalEntry) * size_t(count + 2);
  MemBlock* grown = list->storage == nullptr ? MemBlockAlloc(bytes)
                    : MemBlockSize(list->storage) < bytes ? MemBlockRealloc(list->storage, bytes)
                                                          : list->storage;
  if (grown == nullptr) return count - 1;
  list->storage = grown;
  auto* entries = static_cast<PalEntry*>(MemBlockLock(grown));
  PalEntry& entry = entries[count];
  entry.color = *color;
  entry.color.name = nullptr;
  memset(entry.name, 0, sizeof entry.name);
  if (name) strncpy(entry.name, name, sizeof entry.name - 1);
  MemBlockUnlock(grown);
  list->count = count + 1;
  list->modified = 1;
  list->touched = 1;
  return count;
}

const char* PalKindName(ColorContext*, int kind) {
  // The display-name string of each kind; kind 6 has none.
  static constexpr unsigned NAMES[LAST_KIND + 1] = {0,     14361, 14360, 14359, 14375, 14494,
                                                    0,     14358, 14362, 14372, 14373, 14374,
                                                    14434, 14670, 14496, 14497, 14739};
  if (kind < 1 || kind > LAST_KIND || kind == SHARED_KIND) return nullptr;
  return ResLoadString(NAMES[kind]);
}
