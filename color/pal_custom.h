// The custom palette of a colour context (palette kind 5): the user's own named colours, edited
// entry by entry and saved to its file. Every change marks the list modified and touched and
// tells the owner window. Model-21 colours appended go to the tint list instead.
#pragma once
#include "color/color_rec.h"

struct ColorContext;

// Sets entry n to the colour (kind 5) and name (null: the colour's own name); n at or past the
// count appends. A same-colour set under the name of another entry of that colour is refused
// with a message. n, or -1 for n below 0 or a failed append.
int PalSetCustomEntry(ColorContext* context, int n, const ColorRec* color, const char* name);
// Appends to the custom list (model 21 to the tint list; model 22 never): the new index or -1.
int PalCustomAppend(ColorContext* context, const ColorRec* color, const char* name);
// Inserts at n (0 to count - 1); 1, 0 for n outside, -1 when there is no room.
int PalCustomInsert(ColorContext* context, const ColorRec* color, const char* name, int n);
// Removes entry n (past the end: the last); the index to select next, -1 for an empty list.
int PalCustomRemove(ColorContext* context, int n);
// Moves entry from to position to; 1, or 0 when either lies outside the list.
int PalCustomMoveEntry(ColorContext* context, int from, int to);

// Starts an empty custom palette at path (null: the default custom palette of the settings
// folder).
void PalCustomNew(ColorContext* context, const char* path);
// Writes the custom palette in the packed form to its path (a text-form path writes nothing, 1);
// 1, or 0 when it cannot be written (the old file is kept). The path goes to the settings.
int PalCustomSave(ColorContext* context);
// Whether the custom palette changed since it was loaded or saved.
int PalCustomChanged(const ColorContext* context);
