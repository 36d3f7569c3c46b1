// The palette kinds of a colour context: which kind the context shows, and the entries of a
// kind's list: the kind-4 list (a document's palette), the custom list (kind 5) or the shared
// list (the last loaded of the named kinds; the named palettes are not loaded yet, so a named
// kind has entries only while the shared list holds it).
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct ColorContext;

// One entry of a list's storage: the colour and its name.
struct PalEntry {
  ColorRec color;
  char name[32];
};

// The longest list.
inline constexpr int PAL_MAX_ENTRIES = 3005;

// Makes the kind (1 to 16) current; 1, or 0 for no context or a kind out of range.
int PalSetCurrentKind(ColorContext* context, int kind);
// Empties the list holding the kind's entries (the shared list only when it holds that kind);
// 1 when a list was emptied, 0 when none holds the kind.
int PalKindClear(ColorContext* context, int kind);
// The number of entries of the kind; 0 for a kind no list holds.
int PalKindCount(ColorContext* context, int kind);
// Entry n of the kind: its colour (its kind field the palette kind for the named kinds) and
// name, each when asked; 1, or 0 when n is not an entry.
int PalKindEntry(ColorContext* context, int kind, int n, ColorRec* color, char* name);
// Appends the colour and its name (cut to 31 characters) to kind 4 or 5: the new entry's index.
// Other kinds, a full list or no memory add nothing and give the count less 1.
int PalKindAppend(ColorContext* context, int kind, const ColorRec* color, const char* name);
// The kind's display name (a resource string), or null for kind 6 and kinds out of range.
const char* PalKindName(ColorContext* context, int kind);
