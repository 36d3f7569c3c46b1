/*
 * Searches a kind's entries by colour, or by colour and name, and switches or reloads the kind a
 * context shows. Both searches lock the entries, stop at the first match by PalEntryEqual and
 * unlock before they return. Names are compared and returned as PalFormatEntryName builds them, so
 * a name got from PalKindEntry can be used to find its entry again.
 */
#include "color/pal_lookup.h"

#include <cstdio>

#include "color/cms_context.h"
#include "color/cms_screen.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"

namespace {

constexpr char NAME_WORD_FORMAT[] = "%s %s";

UINT NameWord(int kind) {
  switch (kind) {
    case 1: return 14477;
    case 2: return 14476;
    case 7: return 14479;
    case 8: return 14478;
    case 9: return 14480;
    case 10: return 14481;
    case 11: return 14482;
    case 13: return 14667;
    // With 0 PalFormatEntryName uses the bare name.
    default: return 0;
  }
}

// The kind's entries, locked, with their count; null for a kind without entries.
PalEntry* Lock(ColorContext* context, int kind, int* count) {
  // The entries stay locked while PalKindCount takes and returns a lock of its own. After a null
  // there is nothing to unlock.
  PalEntry* entries = PalKindLock(context, kind);
  *count = entries ? PalKindCount(context, kind) : 0;
  return entries;
}

}  // namespace

void PalFormatEntryName(char* out, const char* name, int kind) {
  if (out == nullptr || name == nullptr) return;
  // Joining in a separate buffer lets out and name be the same memory. The final cut counts the
  // word too: a 10-letter word and the space leave 20 bytes for the name.
  char joined[2 * PAL_NAME_BYTES + 2];
  if (const UINT word = NameWord(kind))
    snprintf(joined, sizeof joined, NAME_WORD_FORMAT, ResLoadString(word), name);
  else
    lstrcpynA(joined, name, sizeof joined);
  lstrcpynA(out, joined, PAL_NAME_BYTES);
}

int PalKindFind(ColorContext* context, int kind, const ColorRec* colour, char* outName) {
  if (colour == nullptr) return -1;
  int count = 0;
  PalEntry* entries = Lock(context, kind, &count);
  if (entries == nullptr) return -1;
  int found = -1;
  if (colour->model == CLR_TINT_ENTRY) {
    // The reference carries its index, so no colours are compared; the check against count keeps
    // the name read inside the list.
    found = ClrGetWord(*colour, 0);
    if (outName && found < count) PalFormatEntryName(outName, entries[found].name, kind);
  } else {
    for (int i = 0; i < count && found < 0; ++i) {
      if (!PalEntryEqual(entries[i].color, *colour)) continue;
      found = i;
      if (outName) PalFormatEntryName(outName, entries[i].name, kind);
    }
  }
  PalKindUnlock(context, kind);
  return found;
}

int PalFindNamedColor(ColorContext* context, int kind, const ColorRec* colour, const char* name) {
  if (colour == nullptr) return -1;
  // Answered from the reference alone: nothing is loaded or locked, and the name is not looked at.
  if (colour->model == CLR_TINT_ENTRY) return ClrGetWord(*colour, 0);
  int count = 0;
  PalEntry* entries = Lock(context, kind, &count);
  if (entries == nullptr) return -1;
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    char shown[PAL_NAME_BYTES];
    PalFormatEntryName(shown, entries[i].name, kind);
    // Among entries of equal colour the name decides. A null name matches only an entry whose
    // handed-out name is empty.
    if (PalEntryEqual(entries[i].color, *colour) && CharEqualNoCase(shown, name ? name : ""))
      found = i;
  }
  PalKindUnlock(context, kind);
  return found;
}

int PalGetCurrentKind(const ColorContext* context) { return context ? context->currentKind : 0; }

LRESULT PalSetCurrentKind(ColorContext* context, int kind) {
  if (context == nullptr) return 0;
  const bool loadsNothing = kind == PAL_KIND_DOCUMENT || kind == PAL_KIND_CUSTOM ||
                            kind == PAL_KIND_SHARED || kind == PAL_KIND_SPOT_LAB;
  if (kind >= 1 && kind <= PAL_LAST_KIND && !loadsNothing) PalKindLoad(context, kind, nullptr);
  // Stored whether or not the load succeeded, and before the notification, so the owner finds the
  // new kind when it asks.
  context->currentKind = static_cast<uint8_t>(kind);
  return CmsNotifyOwner(context);
}

void PalKindReload(ColorContext* context, int kind) {
  if (context == nullptr) return;
  // Releasing first saves a changed tint list before it is loaded again.
  PalListsRelease(context);
  if ((kind >= 1 && kind <= 3) || (kind >= 7 && kind <= PAL_LAST_KIND))
    PalKindLoad(context, kind, nullptr);
  context->currentKind = static_cast<uint8_t>(kind);
}

void PalListsRelease(ColorContext* context) {
  if (context == nullptr) return;
  // The kind-4 list is not freed here, since the program fills it and a reload would not bring its
  // entries back.
  PalKindFree(&context->customList);
  PalKindFree(&context->sharedList);
}
