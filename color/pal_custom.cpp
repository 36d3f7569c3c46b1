/*
 * Edits the custom palette of a colour context in place and starts or saves it. The entries live
 * in a memory block that is locked for each edit and unlocked before the list can grow, since
 * growing may replace the block. Edits set the list's modified and touched flags; setting and
 * appending also notify the owner window, while inserting, removing and moving leave that to the
 * caller. Appended tinted RGB colours are the exception and go to the shared tint list.
 */
#include "color/pal_custom.h"

#include <cstring>

#include "color/cms_context.h"
#include "color/cms_context_settings.h"
#include "color/cms_screen.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "color/tint_list.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"

namespace {

constexpr UINT STR_NAME_TAKEN = 14490, STR_NAME_TAKEN_CAPTION = 14336;
constexpr UINT STR_CUSTOM_FILE = 14415;
constexpr int NEW_ROOM = 100;

// The entry holds its name in its own buffer, so the record's name pointer is cleared and cannot
// outlive the caller's string. Longer names are cut to fit with their terminator.
void SetEntry(PalEntry* entry, const ColorRec& color, const char* name) {
  entry->color = color;
  entry->color.name = nullptr;
  memset(entry->name, 0, sizeof entry->name);
  if (name) lstrcpynA(entry->name, name, sizeof entry->name);
}

// The custom list held to the longest list before it grows.
PalList* CappedCustom(ColorContext* context) {
  PalList* list = &context->customList;
  // The count becomes an offset into the block, so a negative one would address memory before it.
  if (list->count > PAL_MAX_ENTRIES) list->count = PAL_MAX_ENTRIES;
  if (list->count < 0) list->count = 0;
  return list;
}

void Changed(ColorContext* context, PalList* list) {
  list->modified = 1;
  list->touched = 1;
  CmsNotifyOwner(context);
}

}  // namespace

int PalSetCustomEntry(ColorContext* context, int n, const ColorRec* color, const char* name) {
  if (context == nullptr || color == nullptr || n < 0) return -1;
  // Works on a copy, so the caller's record keeps its kind while the stored one is plain.
  ColorRec own = *color;
  own.kind = CLR_KIND_PLAIN;
  PalList* list = &context->customList;
  int count = 0;
  PalEntry* entries = PalListEntries(list, &count);
  // Also taken when the list has no entries yet. The block is unlocked first because
  // PalCustomAppend may have to enlarge it.
  if (n >= count) {
    if (entries) MemBlockUnlock(list->storage);
    return PalCustomAppend(context, &own, name ? name : PalColorName(context, PAL_KIND_CUSTOM, &own));
  }
  bool change = false;
  if (!PalEntryEqual(own, entries[n].color)) {
    SetEntry(&entries[n], own, name ? name : entries[n].name);
    change = true;
  } else if (name && *name) {
    // The same colour under a new name, unless another entry of that colour has that name.
    int named = -1;
    for (int i = 0; i < count && named < 0; ++i)
      if (strcmp(entries[i].name, name) == 0) named = i;
    // Only the first entry bearing the name is examined. If it has another colour, entry n may
    // share the name; if it is entry n itself, nothing changes. A refusal still returns n.
    if (named >= 0 && named != n && PalEntryEqual(entries[named].color, own)) {
      ReportMessageBox(context->owner, ResLoadString(STR_NAME_TAKEN),
                       ResLoadString(STR_NAME_TAKEN_CAPTION), MB_OK | MB_ICONEXCLAMATION);
    } else if (named != n) {
      lstrcpynA(entries[n].name, name, sizeof entries[n].name);
      change = true;
    }
  }
  MemBlockUnlock(list->storage);
  if (change) Changed(context, list);
  return n;
}

int PalCustomAppend(ColorContext* context, const ColorRec* color, const char* name) {
  if (context == nullptr || color == nullptr || color->model == CLR_TINT_ENTRY) return -1;
  PalList* list;
  if (color->model == CLR_RGB_TINT) {
    // The load result is ignored on purpose of the test below: a failed read leaves an empty tint
    // list of the right kind, which can still take the colour.
    PalKindLoad(context, PAL_KIND_TINTS, nullptr);
    list = &context->sharedList;
    if (list->kind != PAL_KIND_TINTS || list->count > PAL_MAX_ENTRIES) return -1;
  } else {
    list = CappedCustom(context);
  }
  const int at = list->count;
  // Room comes before the lock, so the pointer is taken from the block as it stands after growing.
  if (!PalListRoom(list, at + 2)) return -1;
  SetEntry(static_cast<PalEntry*>(MemBlockLock(list->storage)) + at, *color, name);
  MemBlockUnlock(list->storage);
  list->count = at + 1;
  list->modified = 1;
  list->touched = 1;
  // Published once the count includes the new entry, and before the owner hears of the change.
  if (list->kind == PAL_KIND_TINTS) TintListPublish(list);
  CmsNotifyOwner(context);
  return at;
}

int PalCustomInsert(ColorContext* context, const ColorRec* color, const char* name, int n) {
  if (context == nullptr || color == nullptr) return 0;
  PalList* list = CappedCustom(context);
  // Position count is outside, so this cannot add at the end or to an empty list; PalCustomAppend
  // does that.
  if (n < 0 || n >= list->count) return 0;
  if (!PalListRoom(list, list->count + 2)) return -1;
  auto* entries = static_cast<PalEntry*>(MemBlockLock(list->storage));
  // Shifts entries n to count - 1 up by one; the ranges overlap, hence memmove.
  memmove(entries + n + 1, entries + n, sizeof(PalEntry) * size_t(list->count - n));
  SetEntry(&entries[n], *color, name);
  MemBlockUnlock(list->storage);
  ++list->count;
  list->modified = 1;
  list->touched = 1;
  return 1;
}

int PalCustomRemove(ColorContext* context, int n) {
  if (context == nullptr) return -1;
  PalList* list = &context->customList;
  int count = 0;
  PalEntry* entries = PalListEntries(list, &count);
  if (entries == nullptr) return -1;
  if (count == 0 || n < 0) {
    MemBlockUnlock(list->storage);
    return -1;
  }
  // With 5 entries, removing n = 9 removes entry 4. The result is then the new last index 3, while
  // removing n = 1 returns 1, the entry that moved up. Removing the only entry returns -1.
  const int gone = n < count ? n : count - 1;
  memmove(entries + gone, entries + gone + 1, sizeof(PalEntry) * size_t(count - gone - 1));
  MemBlockUnlock(list->storage);
  list->count = count - 1;
  list->modified = 1;
  list->touched = 1;
  return n < list->count - 1 ? n : list->count - 1;
}

int PalCustomMoveEntry(ColorContext* context, int from, int to) {
  if (context == nullptr) return 0;
  PalList* list = &context->customList;
  int count = 0;
  PalEntry* entries = PalListEntries(list, &count);
  if (entries == nullptr) return 0;
  const bool inside = from >= 0 && from < count && to >= 0 && to < count;
  if (inside && from != to) {
    // Saved first because the shift overwrites its slot. Moving 1 to 3 slides entries 2 and 3 down
    // to 1 and 2, then puts the saved one at 3. Equal positions succeed without marking a change.
    const PalEntry moved = entries[from];
    if (from < to)
      memmove(entries + from, entries + from + 1, sizeof(PalEntry) * size_t(to - from));
    else
      memmove(entries + to + 1, entries + to, sizeof(PalEntry) * size_t(from - to));
    entries[to] = moved;
    list->modified = 1;
    list->touched = 1;
  }
  MemBlockUnlock(list->storage);
  return inside ? 1 : 0;
}

void PalCustomNew(ColorContext* context, const char* path) {
  if (context == nullptr) return;
  PalList* list = &context->customList;
  PalListDrop(list);
  PalListRoom(list, NEW_ROOM);
  list->kind = PAL_KIND_CUSTOM;
  list->touched = 1;
  list->modified = 0;
  // LoadText can pass list->path itself here, so the path has to survive the steps above.
  if (path)
    lstrcpynA(list->path, path, MAX_PATH);
  else
    PalUserFilePath(STR_CUSTOM_FILE, list->path, MAX_PATH);
}

int PalCustomSave(ColorContext* context) {
  if (context == nullptr) return 0;
  PalList* list = &context->customList;
  // The text forms are only read, so saving to such a path reports success without touching the
  // file.
  if (PalPathForm(list->path) > PAL_FILE_PACKED) return 1;
  int count = 0;
  const PalEntry* entries = PalListEntries(list, &count);
  // An empty list is still written, as a file with a header and no entries.
  const int saved = PalWritePacked(list->path, entries, count);
  if (entries) MemBlockUnlock(list->storage);
  if (saved) CmsSaveCustomPalettePath(context);
  return saved;
}

int PalCustomChanged(const ColorContext* context) {
  return context && context->customList.modified ? 1 : 0;
}
