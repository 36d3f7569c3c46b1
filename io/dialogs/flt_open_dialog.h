// The open dialog of the filter layer: the common file dialog over the open list's filters,
// starting in the setup's folder (else the folder last opened from), several files at once
// when the setup asks. In the new-shell form the dialog's own panel below the common
// dialog's controls tells of the file chosen: its format and sub-format, its size and depth,
// its option text.
#pragma once
#include <string>
#include <vector>

#include "platform/base/msgbox_codes.h"
#include "platform/comdlg/commdlg.h"

struct FilterRequest;
struct FormatDialogList;
struct OpenDialogSetup;

class CFltOpenDialog {
 public:
  CFltOpenDialog(FormatDialogList* list, OpenDialogSetup* setup, FilterRequest* request,
                 HWND parent, bool newShell = false);
  CFltOpenDialog(const CFltOpenDialog&) = delete;
  CFltOpenDialog& operator=(const CFltOpenDialog&) = delete;

  // IDOK with the results in the request, the setup and the list; IDCANCEL, the request's
  // error code the common dialog's (0 for a cancel).
  int DoModal();

  OPENFILENAMEA m_ofn = {};

 private:
  // The chosen names joined into the full path of the first, then the further names; the
  // list taken within the buffer, cut where it lacks its closing empty name.
  void OnOk();
  static UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // The path chosen now in the common dialog, into m_path; the texts follow it (empty for
  // several files, a folder or a file no format reads).
  void OnSelectionChange(HWND dialog);
  void UpdateFileInfo(HWND dialog);

  FormatDialogList* m_list;
  OpenDialogSetup* m_setup;
  FilterRequest* m_request;
  std::vector<char> m_file;
  std::string m_folder;
  std::string m_path;
};
