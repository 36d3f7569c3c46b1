/*
 * Keeps the entries of a colour context's palette lists and serves them by kind number. Kinds 4
 * and 5 have lists of their own; the others take turns in one shared list, so a call for a named
 * kind goes through PalKindLoad before that list is read. Entries live in memory blocks: readers
 * lock, copy out and unlock, while writers make room before they lock, because growing can replace
 * the block. Changes set the modified and touched flags, from which PalKindFree decides whether a
 * tint list is saved.
 */
#include "color/pal_kind.h"

#include <cstdio>
#include <cstring>

#include "color/catalog.h"
#include "color/cms_context.h"
#include "color/pal_file.h"
#include "color/pal_lookup.h"
#include "color/spot_lab.h"
#include "color/tint_list.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"

namespace {

constexpr UINT STR_UNNAMED = 14337;
constexpr int NAME_BUFFER_BYTES = 48;

// The kinds whose entries come from the shared list after a load.
bool LoadedKind(int kind) {
  // Kinds 4 and 5 are left out because they have their own lists, and kind 6 because
  // PalKindAppendColors fills it.
  return (kind >= 1 && kind <= 3) || (kind >= 7 && kind <= PAL_LAST_KIND);
}

// The list that holds the kind's entries: the kind-4 and custom lists by kind, the shared list
// for any other kind it holds.
PalList* ListOf(ColorContext* context, int kind) {
  if (context == nullptr) return nullptr;
  if (kind == PAL_KIND_DOCUMENT) return &context->kind4List;
  if (kind == PAL_KIND_CUSTOM) return &context->customList;
  // A named kind gets null once another has taken the shared list: kind 2 finds nothing while the
  // list holds kind 7.
  return context->sharedList.kind == kind ? &context->sharedList : nullptr;
}

// The list of a kind after loading it when it is one of the loaded kinds.
PalList* LoadedListOf(ColorContext* context, int kind) {
  if (kind < 1 || kind > PAL_LAST_KIND || context == nullptr) return nullptr;
  // The load's result can be ignored: ListOf checks which kind the shared list now holds, and an
  // empty list gives no entries further on.
  if (LoadedKind(kind)) PalKindLoad(context, kind, nullptr);
  return ListOf(context, kind);
}

void CutName(char* out, const char* name) {
  // Clearing all 32 bytes first leaves nothing old behind a short name and makes a null name an
  // empty one. A 40-character name keeps its first 31.
  memset(out, 0, PAL_NAME_BYTES);
  if (name) lstrcpynA(out, name, PAL_NAME_BYTES);
}

}  // namespace

PalEntry* PalListEntries(const PalList* list, int* count) {
  *count = 0;
  // No lock is held after a null return, so callers unlock only when they got entries.
  if (list == nullptr || list->storage == nullptr) return nullptr;
  // The count is held to what the block can contain: a count of 10 over room for 8 entries gives
  // 8, a negative one gives 0.
  const auto room = int(MemBlockSize(list->storage) / sizeof(PalEntry));
  *count = list->count < 0 ? 0 : list->count < room ? list->count : room;
  return static_cast<PalEntry*>(MemBlockLock(list->storage));
}

int PalListRoom(PalList* list, int entries) {
  // At least one entry is asked for, so even an empty list gets a block.
  const size_t bytes = sizeof(PalEntry) * size_t(entries < 1 ? 1 : entries);
  if (list->storage && MemBlockSize(list->storage) >= bytes) return 1;
  MemBlock* grown =
      list->storage ? MemBlockRealloc(list->storage, bytes) : MemBlockAlloc(bytes);
  if (grown == nullptr) return 0;
  // Stored only after success. Entry pointers from before the call must not be used afterwards, as
  // the block may have been replaced.
  list->storage = grown;
  return 1;
}

void PalListDrop(PalList* list) {
  MemBlockFree(list->storage);
  list->storage = nullptr;
  list->count = 0;
}

PalEntry* PalKindLock(ColorContext* context, int kind) {
  PalList* list = LoadedListOf(context, kind);
  if (kind == PAL_KIND_DOCUMENT && list && list->storage == nullptr) list = &context->customList;
  if (list == nullptr || list->storage == nullptr) return nullptr;
  return static_cast<PalEntry*>(MemBlockLock(list->storage));
}

int PalKindUnlock(ColorContext* context, int kind) {
  // Looks the list up without loading, so an unlock cannot change what the shared list holds.
  if (PalList* list = ListOf(context, kind)) MemBlockUnlock(list->storage);
  return 1;
}

int PalKindCount(ColorContext* context, int kind) {
  PalList* list = LoadedListOf(context, kind);
  int count = 0;
  if (PalListEntries(list, &count)) MemBlockUnlock(list->storage);
  return count;
}

int PalKindEntry(ColorContext* context, int kind, int n, ColorRec* color, char* name) {
  PalList* list = LoadedListOf(context, kind);
  int count = 0;
  PalEntry* entries = PalListEntries(list, &count);
  if (entries == nullptr) return 0;
  const bool found = n >= 0 && n < count;
  if (found && color) {
    if (kind == PAL_KIND_TINTS) {
      // The tint list hands out references to its entries.
      *color = ColorRec{CLR_TINT_ENTRY, CLR_KIND_TINT_LIST, nullptr, {0, 0, 0, 0}};
      // A reference has the index in its first word and the tint, which the entry keeps in
      // component 3, in component 2: entry 5 with tint 40 gives word 5 and comp[2] = 40.
      ClrSetWord(color, 0, n);
      color->comp[2] = entries[n].color.comp[3];
    } else {
      *color = entries[n].color;
      color->name = nullptr;
      if (LoadedKind(kind)) color->kind = int16_t(kind);
    }
  }
  if (found && name) PalFormatEntryName(name, entries[n].name, kind);
  MemBlockUnlock(list->storage);
  return found ? 1 : 0;
}

int PalKindReserve(ColorContext* context, int kind, int extra) {
  if (kind < 1 || kind > PAL_LAST_KIND || context == nullptr) return 0;
  PalList* list = kind == PAL_KIND_DOCUMENT ? &context->kind4List
                  : kind == PAL_KIND_CUSTOM ? &context->customList
                                            : nullptr;
  if (list == nullptr) {
    // Kind 6 is taken as it stands; any other kind is loaded first, so that the room is reckoned
    // from its own count.
    if (kind != PAL_KIND_SHARED) PalKindLoad(context, kind, nullptr);
    list = &context->sharedList;
  }
  if (!PalListRoom(list, list->count + extra)) return 0;
  // Growing can move the storage, so the list is published again; otherwise the shared tint record
  // could still point at the old block.
  if (list->kind == PAL_KIND_TINTS) TintListPublish(list);
  return 1;
}

int PalKindAppend(ColorContext* context, int kind, const ColorRec* color, const char* name) {
  const int count = PalKindCount(context, kind);
  if ((kind != PAL_KIND_DOCUMENT && kind != PAL_KIND_CUSTOM) || color == nullptr) return count - 1;
  PalList* list = ListOf(context, kind);
  // A list of 10 gets the new entry at index 10 and then counts 11. A full list of 3006 has its
  // last entry, index 3005, replaced and stays at 3006.
  const int at = count > PAL_MAX_ENTRIES ? PAL_MAX_ENTRIES : count;
  // Room for the new entry and the one more the lists always keep.
  if (!PalListRoom(list, at + 2)) return count - 1;
  auto* entries = static_cast<PalEntry*>(MemBlockLock(list->storage));
  entries[at].color = *color;
  // The caller's name pointer is dropped because its text need not live as long as the entry; the
  // text itself is copied below.
  entries[at].color.name = nullptr;
  CutName(entries[at].name, name);
  MemBlockUnlock(list->storage);
  list->count = at + 1;
  list->modified = 1;
  list->touched = 1;
  return at;
}

int PalKindAppendColors(ColorContext* context, const ColorRec* colors, int n) {
  if (context == nullptr || colors == nullptr || n < 0) return 0;
  PalList* list = &context->sharedList;
  if (list->kind != PAL_KIND_SHARED) {
    // PalKindFree, not a plain drop, lets a changed tint list be saved before its place is taken.
    // It leaves the kind field alone, so that is set here.
    PalKindFree(list);
    list->kind = PAL_KIND_SHARED;
  }
  // All the room is made before the lock, and the count rises only after the loop, so a failure
  // here adds nothing.
  if (!PalListRoom(list, list->count + n + 1)) return 0;
  auto* entries = static_cast<PalEntry*>(MemBlockLock(list->storage));
  for (int i = 0; i < n; ++i) {
    entries[list->count + i].color = colors[i];
    entries[list->count + i].color.name = nullptr;
    CutName(entries[list->count + i].name, ResLoadString(STR_UNNAMED));
  }
  MemBlockUnlock(list->storage);
  list->count += n;
  list->modified = 1;
  list->touched = 1;
  return list->count;
}

int PalKindClear(ColorContext* context, int kind) {
  PalList* list = ListOf(context, kind);
  if (list == nullptr) return 0;
  PalListDrop(list);
  // PalListDrop does not touch the flags, so emptying is marked as a change here.
  list->modified = 1;
  list->touched = 1;
  return 1;
}

const char* PalKindName(ColorContext* context, int kind) {
  // The display-name string of each kind; kind 6 has none.
  static constexpr UINT NAMES[PAL_LAST_KIND + 1] = {0,     14361, 14360, 14359, 14375, 14494,
                                                    0,     14358, 14362, 14372, 14373, 14374,
                                                    14434, 14670, 14496, 14497, 14739};
  if (kind < 1 || kind > PAL_LAST_KIND || kind == PAL_KIND_SHARED) return nullptr;
  if (kind != PAL_KIND_CUSTOM || context == nullptr) return ResLoadString(NAMES[kind]);
  static char custom[MAX_PATH + 64];
  // The resource string is itself the format and gets the path as its one argument, so it must
  // hold no other placeholder.
  snprintf(custom, sizeof custom, ResLoadString(NAMES[kind]), context->customList.path);
  return custom;
}

bool PalEntryEqual(const ColorRec& a, const ColorRec& b) {
  if (a.model != b.model) return false;
  int bytes = 0;
  // Only the bytes a model uses count: two greys with comp[0] = 128 are equal whatever their other
  // components hold. Name and kind play no part, and models not listed match on the model alone.
  switch (a.model) {
    case CLR_CATALOG: case CLR_CMYK_PERCENT: case CLR_CMYK: case CLR_HSB: case CLR_HLS:
    case CLR_BW: case CLR_CMYK_ALT: case CLR_SPOT_LAB: case CLR_RGB_TINT: case CLR_TINT_ENTRY:
      bytes = 4;
      break;
    case CLR_CMY: case CLR_RGB: case CLR_YIQ: case CLR_LAB: case CLR_LAB_OFFSET:
      bytes = 3;
      break;
    case CLR_GRAY:
      bytes = 1;
      break;
    default:
      return true;
  }
  return memcmp(a.comp, b.comp, size_t(bytes)) == 0;
}

const char* PalColorName(ColorContext* context, int kind, const ColorRec* color) {
  static char text[NAME_BUFFER_BYTES];
  text[0] = 0;
  if (color == nullptr) return text;
  if (color->model == CLR_CATALOG) {
    SpotColorName(ClrGetWord(*color, 0), text, sizeof text);
  } else if (color->model == CLR_SPOT_LAB) {
    ClrSpotLabName(ClrGetWord(*color, 0), text, sizeof text);
  } else {
    // The unnamed text goes in first and stays unless the search finds a match.
    lstrcpynA(text, ResLoadString(STR_UNNAMED), PAL_NAME_BYTES);
    char found[PAL_NAME_BYTES];
    if (PalKindFind(context, kind, color, found) >= 0) lstrcpynA(text, found, sizeof text);
  }
  return text;
}

void PalKindFree(PalList* list) {
  if (list == nullptr) return;
  if (list->kind == PAL_KIND_TINTS) {
    // The tint list is shared: its changes are saved once, by whoever frees it.
    TintListFetch(list);
    // Touched alone does not prove a change, since a failed load sets it too; modified must be set
    // as well.
    if (list->storage && list->touched && list->modified) TintListSave();
    PalListDrop(list);
    // The storage is gone by now, so the shared record must not go on naming it.
    TintListPublish(nullptr);
    return;
  }
  PalListDrop(list);
}

// The blocks stay with their lists for PalListRoom to use again. A tint list is not saved here,
// and the custom list is left as it is.
void PalListsReset(ColorContext* context) {
  context->sharedList.kind = 0;
  context->sharedList.count = 0;
  context->kind4List.kind = PAL_KIND_DOCUMENT;
  context->kind4List.count = 0;
}

const char* PalCatalogName(int index) {
  // Separate from the buffer of PalSpotLabName, so one name from each can be held at the same
  // time.
  static char name[NAME_BUFFER_BYTES];
  if (!ClrCatalogNameByOrder(index, name, sizeof name)) name[0] = 0;
  return name;
}

const char* PalSpotLabName(int index) {
  static char name[NAME_BUFFER_BYTES];
  ColorRec spot;
  // The order index gives a colour, whose first word is the number the name is looked up by. If
  // either step fails the text is empty.
  if (!ClrSpotLabColorByOrder(index, &spot) ||
      !ClrSpotLabName(ClrGetWord(spot, 0), name, sizeof name))
    name[0] = 0;
  return name;
}
