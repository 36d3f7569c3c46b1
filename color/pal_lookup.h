// Finding colours in a context's palettes, the names entries are handed out under, and the
// palette kind the context's owner shows (the owner is told with the palette notification).
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;

// The entry name as handed out: the kind's name word and the name ("%s %s") for the kinds that
// have one, else the name; cut to 31 bytes. Nothing when out or name is null.
void PalFormatEntryName(char* out, const char* name, int kind);
// The index of the first entry of the kind equal to the colour (a tint reference: its index),
// its handed-out name into outName (32 bytes) when asked; -1 when none.
int PalKindFind(ColorContext* context, int kind, const ColorRec* colour, char* outName);
// The index of the first entry equal to the colour whose handed-out name is name (letter case
// ignored; a tint reference: its index); -1 when none.
int PalFindNamedColor(ColorContext* context, int kind, const ColorRec* colour, const char* name);

// The kind the owner shows.
int PalGetCurrentKind(const ColorContext* context);
// Loads the kind's list (not kinds 4, 5, 6 and 12), stores the kind and tells the owner: the
// owner's reply.
LRESULT PalSetCurrentKind(ColorContext* context, int kind);
// Frees the custom and shared lists, loads the kind again (the named kinds) and stores it; the
// owner is not told and the custom list stays empty.
void PalKindReload(ColorContext* context, int kind);
// Frees the custom and shared lists (a changed tint list saved first).
void PalListsRelease(ColorContext* context);
