/*
 * Asks for the name of a duplicate and checks it before the dialog may close. Init offers an
 * untitled name and sets the merge box from the state of the record. On OK, Read builds and tests
 * the full path, and only a name that passes ends the dialog; on Cancel the untitled number is
 * given back. The parameters live on the caller's stack and reach the procedure through DWLP_USER.
 */
#include "document/dialogs/duplicate_dialog.h"

#include <cstdio>
#include <cstring>

#include "document/dialogs/dialog_help.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "foundation/app_handles.h"
#include "foundation/file_path.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

constexpr int DLG_DUPLICATE = 12034;
constexpr int ID_MERGE = 100, ID_NAME = 101, ID_SOURCE_PATH = 104;
constexpr int NAME_LIMIT = 256;
constexpr UINT STR_NAME_TOO_LONG = 1330;
constexpr UINT STR_NAME_REFUSED = 2068;  // the path, which cannot be used

struct DuplicateParams {
  DocRecord* record;
  char* path;
  int32_t* merge;
  DuplicateNameOpen isOpen;
};

void Init(HWND dialog, const DuplicateParams* p) {
  SetDlgItemTextA(dialog, ID_SOURCE_PATH, p->record->fileName);
  char untitled[DOC_NAME_BYTES] = {};
  DocMakeUntitledName(untitled);
  SetDlgItemTextA(dialog, ID_NAME, untitled);
  SendDlgItemMessageA(dialog, ID_NAME, EM_LIMITTEXT, NAME_LIMIT, 0);
  HWND merge = GetDlgItem(dialog, ID_MERGE);
  // A linked image forces merging and a record with only its base node rules it out; both lock the
  // box. Only with two or more nodes does the caller's value count, and the user may change it.
  if (p->record->linkedImage) {
    CheckDlgButton(dialog, ID_MERGE, BST_CHECKED);
    EnableWindow(merge, FALSE);
  } else if (DocCountObjects(p->record) < 2) {
    CheckDlgButton(dialog, ID_MERGE, BST_UNCHECKED);
    EnableWindow(merge, FALSE);
  } else {
    CheckDlgButton(dialog, ID_MERGE, *p->merge ? BST_CHECKED : BST_UNCHECKED);
  }
  SetFocus(GetDlgItem(dialog, ID_NAME));
  SendDlgItemMessageA(dialog, ID_NAME, EM_SETSEL, 0, -1);
}

void Refuse(UINT id, const char* path) {
  char text[DOC_NAME_BYTES + 256];
  std::snprintf(text, sizeof text, ResLoadString(id), path);
  DocHooksOf().frameWarning(text);
}

// The typed name in the document's folder, made a full path; false (the user told) when it is
// too long, cannot be made or is already open.
bool Read(HWND dialog, DuplicateParams* p) {
  char typed[NAME_LIMIT + 1] = {};
  GetDlgItemTextA(dialog, ID_NAME, typed, sizeof typed);
  char folder[MAX_PATH] = {}, name[MAX_PATH] = {};
  // A folder typed before the name is dropped here; the one used comes from the document's own
  // file name.
  FileSplitPath(typed, nullptr, name);
  FileSplitPath(p->record->fileName, folder, nullptr);
  // A folder and a name of 255 bytes together pass, 256 are refused. This also keeps the bare name
  // copied below within `built`.
  if (std::strlen(folder) + std::strlen(name) >= size_t(NAME_LIMIT)) {
    DocHooksOf().frameWarning(ResLoadString(STR_NAME_TOO_LONG));
    return false;
  }
  char built[MAX_PATH] = {};
  // With no folder known, GetFullPathNameA completes the bare name from the current directory.
  if (!folder[0]) {
    std::strcpy(built, name);
  } else if (!FileCombine(built, folder, name)) {
    Refuse(STR_NAME_REFUSED, name);
    return false;
  }
  char full[DOC_NAME_BYTES] = {};
  const DWORD length = GetFullPathNameA(built, NAME_LIMIT, full, nullptr);
  // A length of 0 means failure and one at the limit or above a path that did not fit. The
  // callback may be null, which leaves out the test for open documents.
  if (length == 0 || length >= DWORD(NAME_LIMIT) || !name[0] || (p->isOpen && p->isOpen(full))) {
    Refuse(STR_NAME_REFUSED, built);
    return false;
  }
  // Both results are written only after every test, so a refused name leaves the caller's values
  // alone.
  std::strcpy(p->path, full);
  *p->merge = IsDlgButtonChecked(dialog, ID_MERGE) == BST_CHECKED;
  return true;
}

}  // namespace

INT_PTR CALLBACK DuplicateNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<DuplicateParams*>(GetWindowLongPtrA(dialog, DWLP_USER));
  bool handled = false;
  const INT_PTR common = DialogCommonMessage(dialog, message, wParam, lParam, DLG_DUPLICATE, &handled);
  if (handled && message != WM_DESTROY) return common;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Init(dialog, reinterpret_cast<DuplicateParams*>(lParam));
      // FALSE keeps the focus that Init set; TRUE would let Windows move it to the default
      // control.
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        if (Read(dialog, p)) EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        // The untitled number offered was not used.
        DocUndoUntitledNumber();
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      return TRUE;
    default: return FALSE;
  }
}

int RunDuplicateDialog(DocRecord* record, char* path, int32_t* merge, DuplicateNameOpen isOpen) {
  DuplicateParams p = {record, path, merge, isOpen};
  // The comparison turns the -1 of a dialog that could not be created into 0, like Cancel.
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_DUPLICATE),
                         GetActiveWindow(), DuplicateNameDlgProc, LPARAM(&p)) == 1;
}
