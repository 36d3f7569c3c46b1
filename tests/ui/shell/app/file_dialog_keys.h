// Steps of the tests that answer the file dialogs: a format's type chosen in the type list and
// a name typed in the save dialog; the program's own controls of a file dialog found.
#pragma once
#include <cstdint>
#include <string>

#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "tests/platform/user/key_steps.h"

// The dialog that holds the program's own controls of a file dialog: the child of the
// new-shell form, else the dialog itself.
inline HWND OwnControls(HWND dialog) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassNameA(c, name, sizeof name);
    if (std::string(name) == DIALOG_CLASS_NAME) return c;
  }
  return dialog;
}

// In a file dialog: the type of the list's format chosen in the type list, as a user picks it
// (the list tells the dialog of the change).
inline void PickType(HWND dialog, const FormatDialogList& list, int32_t formatId) {
  for (int i = 0; i < list.filterCount; ++i)
    if (list.formatIds[i] == formatId) {
      SendDlgItemMessageA(dialog, cmb1, CB_SETCURSEL, WPARAM(i), 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                   LPARAM(GetDlgItem(dialog, cmb1)));
    }
}

// In the save dialog: the name typed, then the format's type chosen.
inline KeyStep NameAndType(const std::string& name, int32_t formatId) {
  return [name, formatId](HWND dialog) {
    SetDlgItemTextA(dialog, edt1, name.c_str());
    PickType(dialog, FltGetManager()->saveList, formatId);
  };
}
