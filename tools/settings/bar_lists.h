// What the property bar's drop-down lists share: a run of string resources filled into a
// list, an entry selected by the text of a string, the image type of the active document, and
// the merge-mode names a tool may use on it. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CComboBox;
struct ToolState;

// Empties the list and adds strings first..last; selects the one whose id is `select`, none when
// it is not in the run.
void BarListFillRun(CComboBox* list, UINT first, UINT last, int select);
// Selects the entry whose text begins with the text of string `id`.
void BarListSelectId(CComboBox* list, int id);
// The image type of the active document's image; -5 without a document.
int ActiveImageType();
// The colour mode of the active document's record; -1 without a document.
int ActiveColorMode();
// Selects string `id`'s entry in every shown list of class `List`.
template <class List>
void BarListSelectIdAll(int id) {
  List::ForEachShown([&](List* list) { BarListSelectId(list, id); });
}
// The merge-mode names the active document's image type allows (all 24 without a document),
// selecting the tool's (the object pick tool: the object lists' shown name); a tool merge mode
// the type does not allow becomes 6350.
void BarListFillMergeModes(CComboBox* list, ToolState* state);
