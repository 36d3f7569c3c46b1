// The palette kind a colour context shows and the emptying of the list that holds a kind: the
// kind-4 list (a document's palette), the custom list (kind 5) or the shared list (the last
// loaded of the named kinds).
#pragma once

struct ColorContext;

// Makes the kind (1 to 16) current; 1, or 0 for no context or a kind out of range.
int PalSetCurrentKind(ColorContext* context, int kind);
// Empties the list holding the kind's entries (the shared list only when it holds that kind);
// 1 when a list was emptied, 0 when none holds the kind.
int PalKindClear(ColorContext* context, int kind);
