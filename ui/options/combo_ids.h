// Combo boxes whose entries are string resources: adding and filling them by string id,
// selecting an entry by its string and reading back which string id is selected.
#pragma once
#include "platform/base/types.h"

// Adds the text of the string; the new entry's index (CB_ERR when it could not be added).
int ComboAddStringId(HWND combo, UINT stringId);
// Adds the strings firstId..lastId in order and selects the entry of `selectedId` (none when it
// lies outside the range). Nothing happens without the control.
void ComboFillIds(HWND dialog, int id, UINT firstId, UINT lastId, UINT selectedId);
// Selects the first entry that begins with the string's text, ignoring case: 0, or 1 when the
// control is missing.
int ComboSelectStringId(HWND dialog, int id, UINT stringId);
// The first id of firstId..lastId whose text equals the selected entry's exactly; 0 without a
// control, a selection, a match, or for an entry longer than 39 characters.
UINT ComboGetSelectedId(HWND dialog, int id, UINT firstId, UINT lastId);
