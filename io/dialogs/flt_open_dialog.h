// The open dialog of the filter layer: the common file dialog over the open list's filters,
// starting in the setup's folder (else the folder last opened from), several files at once
// when the setup asks.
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
                 HWND parent);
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

  FormatDialogList* m_list;
  OpenDialogSetup* m_setup;
  FilterRequest* m_request;
  std::vector<char> m_file;
  std::string m_folder;
};
