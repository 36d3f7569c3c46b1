/*
 * Resolves tint references, names and colours against one shared palette. A lookup goes through
 * LockTints, which loads the list into a context and locks its storage, then reads the entries and
 * calls UnlockTints, but only after a non-null result. Turning a colour into a reference may
 * append an entry through the tint context, while fetch, publish and save work on the process-wide
 * record directly.
 */
#include "color/tint_list.h"

#include <cstring>

#include "color/cms_context.h"
#include "color/cms_files.h"
#include "color/pal_custom.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"

ColorContext* g_tintContext = nullptr;
PalList g_tintListRecord = {};

namespace {

constexpr UINT STR_TINT_FILE = 14738;
constexpr UINT STR_FIRST_DEFAULT_NAME = 15115;
constexpr int DEFAULT_ENTRIES = 5;
constexpr int FULL_TINT = 100;
// Blue, green, red of the default entries: black, red, green, blue, white.
constexpr uint8_t DEFAULT_COLOURS[DEFAULT_ENTRIES][3] = {
    {0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};

// Kind 16 of the context, loaded and locked with its count; null (reported) when it cannot be
// had, and null without a report when there is no context.
PalEntry* LockTints(ColorContext* context, int* count) {
  *count = 0;
  if (context == nullptr) return nullptr;
  PalKindLoad(context, PAL_KIND_TINTS, nullptr);
  PalList* list = &context->sharedList;
  // The load's own result is not looked at, so a list that still holds another kind afterwards
  // counts as a failure here.
  PalEntry* entries = list->kind == PAL_KIND_TINTS ? PalListEntries(list, count) : nullptr;
  if (entries == nullptr) ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, CmsErrorText(), 1);
  return entries;
}

void UnlockTints(ColorContext* context) { MemBlockUnlock(context->sharedList.storage); }

// The records compare byte for byte as stored, with the name field.
bool SameRecord(const ColorRec& a, const ColorRec& b) {
  // The name is compared as a pointer, not as text.
  return a.model == b.model && a.kind == b.kind && a.name == b.name &&
         memcmp(a.comp, b.comp, sizeof a.comp) == 0;
}

// Entries are looked up at tint 100, so a colour at tint 40 finds the same base entry as that
// colour at 100.
ColorRec AtFullTint(const ColorRec& colour) {
  ColorRec key = colour;
  key.comp[3] = FULL_TINT;
  return key;
}

}  // namespace

void TintListSetContext(ColorContext* context) {
  if (g_tintContext == nullptr) g_tintContext = context;
}

void TintListContextFreed(ColorContext* context) {
  if (g_tintContext == context) g_tintContext = nullptr;
}

int TintListFetch(PalList* list) {
  if (g_tintListRecord.storage == nullptr) {
    // Just the storage is cleared; the other fields of the caller's list keep what they held.
    list->storage = nullptr;
    return 0;
  }
  *list = g_tintListRecord;
  return 1;
}

void TintListPublish(const PalList* list) {
  // Publishing null drops the storage but keeps the record's path, which TintListSave uses again.
  if (list)
    g_tintListRecord = *list;
  else
    g_tintListRecord.storage = nullptr;
}

int ClrTintListColor(const ColorRec* reference, ColorRec* out) {
  if (reference == nullptr || out == nullptr) return 0;
  int count = 0;
  PalEntry* entries = LockTints(g_tintContext, &count);
  if (entries == nullptr) return 0;
  const int index = ClrGetWord(*reference, 0);
  const bool found = index < count;
  if (found) {
    *out = entries[index].color;
    // A reference keeps its tint in byte 2, because bytes 0 and 1 hold the index; an RGB tint
    // colour keeps it in byte 3.
    out->comp[3] = reference->comp[2];
  }
  UnlockTints(g_tintContext);
  return found ? 1 : 0;
}

int TintColorName(const ColorRec* colour, char* out, int size) {
  if (out == nullptr || colour == nullptr ||
      (colour->model != CLR_RGB_TINT && colour->model != CLR_TINT_ENTRY))
    return 0;
  int count = 0;
  PalEntry* entries = LockTints(g_tintContext, &count);
  if (entries == nullptr) return 0;
  int found = -1;
  if (colour->model == CLR_TINT_ENTRY) {
    if (ClrGetWord(*colour, 0) < count) found = ClrGetWord(*colour, 0);
  } else {
    const ColorRec key = AtFullTint(*colour);
    for (int i = 0; i < count && found < 0; ++i)
      if (SameRecord(entries[i].color, key)) found = i;
  }
  if (found >= 0) lstrcpynA(out, entries[found].name, size);
  UnlockTints(g_tintContext);
  return found >= 0 ? 1 : 0;
}

int TintColorReference(ColorRec* colour, const char* name, int) {
  if (colour == nullptr || name == nullptr || colour->model != CLR_RGB_TINT) return 0;
  // The key is taken before the colour is rewritten, since the reference's index and tint
  // overwrite the blue, green and red bytes.
  const ColorRec key = AtFullTint(*colour);
  int index = -1;
  // Walks the entries whose names begin with name until one has the same colour. A match of
  // another colour is passed over, so an append can leave two entries under one name.
  for (int n = 0;; ++n) {
    ColorRec found;
    index = TintListFindName(g_tintContext, name, &found, n);
    if (index < 0) {
      index = g_tintContext ? PalCustomAppend(g_tintContext, &key, name) : -1;
      if (index < 0) return 0;
      break;
    }
    if (SameRecord(found, key)) break;
  }
  // Byte 3 stays as it was.
  colour->model = CLR_TINT_ENTRY;
  colour->kind = CLR_KIND_TINT_LIST;
  colour->name = nullptr;
  // Must come after the key was taken: byte 2 held red until now.
  colour->comp[2] = colour->comp[3];
  ClrSetWord(colour, 0, index);
  return 1;
}

int TintListFindName(ColorContext* context, const char* name, ColorRec* out, int n) {
  if (name == nullptr || out == nullptr) return -1;
  int count = 0;
  PalEntry* entries = LockTints(context, &count);
  if (entries == nullptr) return -1;
  const size_t length = strlen(name);
  int result = -1;
  for (int i = 0, seen = 0; i < count && result < 0; ++i) {
    // Just the length of name is compared, so "Red" also matches "Red 2".
    if (strncmp(entries[i].name, name, length) != 0) continue;
    // Counts matches, not entries: with matches at indexes 1, 4 and 6, n = 1 gives 4.
    if (seen++ == n) {
      result = i;
      *out = entries[i].color;
    }
  }
  UnlockTints(context);
  return result;
}

void TintListSave() {
  PalList& list = g_tintListRecord;
  if (list.storage == nullptr) {
    ReportError(REPORT_CODE_BLOCK_LOCK, __FILE__, __LINE__, CmsErrorText(), 1);
    return;
  }
  // list refers to the shared record, so the path found here stays there for later saves.
  if (list.path[0] == 0) PalUserFilePath(STR_TINT_FILE, list.path, MAX_PATH);
  int count = 0;
  const PalEntry* entries = PalListEntries(&list, &count);
  PalWritePacked(list.path, entries, count);
  MemBlockUnlock(list.storage);
}

int TintListCreateDefault() {
  char path[MAX_PATH];
  if (!PalUserFilePath(STR_TINT_FILE, path, MAX_PATH)) {
    CmsFileMessage(1, ResLoadString(STR_TINT_FILE));
    return 0;
  }
  PalEntry entries[DEFAULT_ENTRIES] = {};
  for (int i = 0; i < DEFAULT_ENTRIES; ++i) {
    const uint8_t* bgr = DEFAULT_COLOURS[i];
    // Stored at tint 100, the form AtFullTint gives its search keys. The name comes from
    // consecutive strings: entry 2, green, takes 15115 + 2 = 15117.
    entries[i].color = ColorRec{CLR_RGB_TINT, CLR_KIND_TINT_LIST, nullptr,
                                {bgr[0], bgr[1], bgr[2], FULL_TINT}};
    lstrcpynA(entries[i].name, ResLoadString(STR_FIRST_DEFAULT_NAME + UINT(i)), PAL_NAME_BYTES);
  }
  return PalWritePacked(path, entries, DEFAULT_ENTRIES);
}
