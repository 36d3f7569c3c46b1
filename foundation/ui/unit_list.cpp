/*
 * Moves units between a list of codes and a dialog control. Filling adds the names in list order,
 * and reading back uses the control's index as an index into the list. Both calls therefore need
 * the same list, and the control must not sort its items. Selecting goes by name and needs no
 * list.
 */
#include "foundation/ui/unit_list.h"

#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"

void UnitFillList(HWND dialog, int controlId, const int* list, int flags) {
  if (list == nullptr) return;
  const int kind = UnitListKind(flags);
  if (kind == UNIT_LIST_STATIC) {
    if (list[0] >= 0) SetDlgItemTextA(dialog, controlId, UnitGetName(list[0], flags));
    return;
  }
  if (kind != UNIT_LIST_COMBO && kind != UNIT_LIST_LISTBOX) return;
  const bool combo = kind == UNIT_LIST_COMBO;
  SendDlgItemMessageA(dialog, controlId, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  // Any negative code ends the list: {3, 7, -1} adds two names.
  for (const int* u = list; *u >= 0; ++u)
    SendDlgItemMessageA(dialog, controlId, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                        (LPARAM)UnitGetName(*u, flags));
}

int UnitGetSelected(HWND dialog, int controlId, const int* list, int flags) {
  if (list == nullptr) return 0;
  const int kind = UnitListKind(flags);
  if (kind != UNIT_LIST_COMBO && kind != UNIT_LIST_LISTBOX) return list[0];
  const UINT getSel = kind == UNIT_LIST_COMBO ? CB_GETCURSEL : LB_GETCURSEL;
  const LRESULT index = SendDlgItemMessageA(dialog, controlId, getSel, 0, 0);
  if (index < 0) return list[0];
  // The control may hold more items than the list; an index past its end reads as nothing chosen.
  for (LRESULT i = 0; i <= index; ++i)
    if (list[i] < 0) return list[0];
  // With {3, 7, -1}, index 1 answers 7, while index 2 met the end mark in the loop and answered 3.
  return list[index];
}

void UnitSelect(HWND dialog, int controlId, int flags, int unit) {
  const int kind = UnitListKind(flags);
  if (kind != UNIT_LIST_COMBO && kind != UNIT_LIST_LISTBOX) return;
  const bool combo = kind == UNIT_LIST_COMBO;
  const LRESULT found = SendDlgItemMessageA(dialog, controlId, combo ? CB_FINDSTRING : LB_FINDSTRING,
                                            0, (LPARAM)UnitGetName(unit, flags));
  // When no item matches, found is -1, which clears the selection.
  SendDlgItemMessageA(dialog, controlId, combo ? CB_SETCURSEL : LB_SETCURSEL, (WPARAM)found, 0);
}
