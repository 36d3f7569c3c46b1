/*
 * Fills combo boxes from string resources and turns a selection back into a string id by comparing
 * texts, as no id is stored with an entry.
 */
#include "ui/options/combo_ids.h"

#include <cstring>

#include "foundation/res_string.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"

namespace {

constexpr int LONGEST_ENTRY = 39;

}  // namespace

int ComboAddStringId(HWND combo, UINT stringId) {
  return int(SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)ResLoadString(stringId)));
}

void ComboFillIds(HWND dialog, int id, UINT firstId, UINT lastId, UINT selectedId) {
  HWND combo = GetDlgItem(dialog, id);
  if (combo == 0) return;
  for (UINT s = firstId; s <= lastId; ++s) ComboAddStringId(combo, s);
  // The index is the distance from firstId: for 500..504, id 502 selects entry 2. This holds for a
  // box that was empty before and does not sort.
  if (selectedId >= firstId && selectedId <= lastId)
    SendMessageA(combo, CB_SETCURSEL, WPARAM(selectedId - firstId), 0);
}

int ComboSelectStringId(HWND dialog, int id, UINT stringId) {
  HWND combo = GetDlgItem(dialog, id);
  if (combo == 0) return 1;
  // A start of -1 makes the search cover the whole list from the top.
  SendMessageA(combo, CB_SELECTSTRING, WPARAM(-1), (LPARAM)ResLoadString(stringId));
  return 0;
}

UINT ComboGetSelectedId(HWND dialog, int id, UINT firstId, UINT lastId) {
  HWND combo = GetDlgItem(dialog, id);
  if (combo == 0) return 0;
  const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return 0;
  // CB_GETLBTEXT takes no buffer size, so the length is checked first: 39 characters and the
  // terminator just fill `text`.
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(selected), 0);
  if (length == CB_ERR || length > LONGEST_ENTRY) return 0;
  char text[LONGEST_ENTRY + 1] = {};
  SendMessageA(combo, CB_GETLBTEXT, WPARAM(selected), (LPARAM)text);
  for (UINT s = firstId; s <= lastId; ++s) {
    // Comparing texts keeps this right in a sorted box, where indexes do not follow the ids.
    if (std::strcmp(text, ResLoadString(s)) == 0) return s;
  }
  return 0;
}
