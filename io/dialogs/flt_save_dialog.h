// The save dialog of the filter layer: the common file dialog over the save list's filters,
// with the sub-formats of the chosen format and the choice to take the format's options
// without its dialog. Changing the type changes the name's extension; the format chosen
// first is the setup's, else the one saved last.
#pragma once
#include <string>
#include <vector>

#include "platform/base/msgbox_codes.h"
#include "platform/comdlg/commdlg.h"

struct FilterRequest;
struct FormatDialogList;
struct SaveDialogSetup;

class CFltSaveDialog {
 public:
  CFltSaveDialog(FormatDialogList* list, SaveDialogSetup* setup, FilterRequest* request,
                 HWND parent, const char* settingsPath);
  CFltSaveDialog(const CFltSaveDialog&) = delete;
  CFltSaveDialog& operator=(const CFltSaveDialog&) = delete;

  // IDOK with the chosen name in the block, the sub-format and option choice in the request
  // and the setup; IDCANCEL, the request's error code the common dialog's (0 for a cancel).
  int DoModal();
  // The filter chosen, counted from 0.
  int ChosenFilter() const { return int(m_ofn.nFilterIndex) - 1; }

  OPENFILENAMEA m_ofn = {};

 private:
  static UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND dialog);
  // The sub-format list, the default extension, the name's extension and the overwrite
  // question follow the chosen filter.
  void OnTypeChange(HWND dialog);
  void OnOk(HWND dialog);
  void FillSubFormats(HWND dialog);

  FormatDialogList* m_list;
  SaveDialogSetup* m_setup;
  FilterRequest* m_request;
  std::string m_settingsPath;
  std::vector<char> m_file;
  std::string m_folder;
  std::string m_extension;  // the default extension, without its dot
};
