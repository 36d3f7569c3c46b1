// The palette kinds of a colour context and the entries of their lists: the kind-4 list (filled
// by the program, a document's palette), the custom list (kind 5) and the shared list (the last
// loaded of the named kinds 1-3 and 6-16, loaded from the palette files of the shared folder,
// the colour catalogues or the tint list). The lists own their storage; a context frees them.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "color/pal_list.h"

struct ColorContext;

inline constexpr int PAL_NAME_BYTES = 32;

// One entry of a list's storage: the colour and its name (at most 31 bytes and a zero).
struct PalEntry {
  ColorRec color;
  char name[PAL_NAME_BYTES];
};

enum : int {
  PAL_KIND_DOCUMENT = 4,
  PAL_KIND_CUSTOM = 5,
  PAL_KIND_SHARED = 6,
  PAL_KIND_SPOT_LAB = 12,
  PAL_KIND_TINTS = 16,
  PAL_LAST_KIND = 16,
};

// The longest list; a text palette is read up to one entry more.
inline constexpr int PAL_MAX_ENTRIES = 3005;
inline constexpr int PAL_TEXT_MAX_ENTRIES = 3006;

// The kind's entries, locked (loaded first for kinds 1-3 and 7-16; kind 4 without storage gives
// the custom list's); null when there are none. Each lock is followed by PalKindUnlock.
PalEntry* PalKindLock(ColorContext* context, int kind);
int PalKindUnlock(ColorContext* context, int kind);
// The number of entries of the kind (loaded first as above); 0 outside 1..16.
int PalKindCount(ColorContext* context, int kind);
// Entry n of the kind: its colour (for the named kinds with the kind in its kind field; for the
// tint list a reference of model 22 to entry n with its tint) and its name with the kind's name
// word before it, each when asked; 1, or 0 when n is not an entry.
int PalKindEntry(ColorContext* context, int kind, int n, ColorRec* color, char* name);
// Grows the storage of the kind's list to the count and `extra` entries; 1, or 0.
int PalKindReserve(ColorContext* context, int kind, int extra);
// Appends the colour and its name (cut to 31 bytes) to kind 4 or 5: the new entry's index. Other
// kinds add nothing and give the count less 1; so does a failed reserve.
int PalKindAppend(ColorContext* context, int kind, const ColorRec* color, const char* name);
// Appends n colours to kind 6 under a default name: the new count of the shared list, or 0.
int PalKindAppendColors(ColorContext* context, const ColorRec* colors, int n);
// Empties kind 4 or 5 (storage freed, modified and touched set); also the shared list when it
// holds the kind. 1 when a list was emptied, 0 when none holds the kind.
int PalKindClear(ColorContext* context, int kind);
// The kind's display name (a resource string; the custom kind's with its path), or null for
// kind 6 and kinds out of range.
const char* PalKindName(ColorContext* context, int kind);

// Equal models whose components agree, as far as the model uses them.
bool PalEntryEqual(const ColorRec& a, const ColorRec& b);
// A catalogue colour's or a Lab spot colour's name, else the matching entry's name of the kind,
// else the unnamed text; in one shared buffer until the next call.
const char* PalColorName(ColorContext* context, int kind, const ColorRec* color);

// Frees a list's storage (a tint list saved first when it changed, and the shared tint list
// record cleared); count 0.
void PalKindFree(PalList* list);
// Empties the shared list (kind 0) and the kind-4 list without freeing their storage.
void PalListsReset(ColorContext* context);

// The names of the catalogue's and the Lab spot catalogue's entries, by load order, in a shared
// buffer of 48 bytes.
const char* PalCatalogName(int index);
const char* PalSpotLabName(int index);
