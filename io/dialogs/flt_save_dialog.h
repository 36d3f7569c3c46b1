// The save dialog of the filter layer: the common file dialog over the save list's filters,
// with the sub-formats of the chosen format, its option text where the format takes one, the
// choice to take the format's options without its dialog, and the boxes the setup asks for
// (keeping the file's old version, a second one) with their remembered states. Changing the
// type changes the name's extension; a name typed with the extension of another listed type
// takes that type at OK, one of a format the list leaves out that format when it can hold the
// image, and is refused with a message naming the format when it cannot. The format chosen first is the setup's, else the one saved last. A
// button shows what the chosen format is.
// In the new-shell form the dialog's own controls are a child of the explorer-style common
// dialog, which keeps the name, the type list and the folders; in the classic form they share
// one dialog.
#pragma once
#include <cstdint>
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
                 HWND parent, const char* settingsPath, bool newShell);
  CFltSaveDialog(const CFltSaveDialog&) = delete;
  CFltSaveDialog& operator=(const CFltSaveDialog&) = delete;

  // IDOK with the chosen name in the block, the sub-format and option choice in the request
  // and the setup; IDCANCEL, the request's error code the common dialog's (0 for a cancel),
  // the setup's flags as given.
  int DoModal();
  // The filter chosen, counted from 0.
  int ChosenFilter() const { return int(m_ofn.nFilterIndex) - 1; }
  // The format of a typed extension that the list does not offer, taken at OK; 0 for none.
  int32_t TypedFormat() const { return m_typedFormat; }

  OPENFILENAMEA m_ofn = {};

 private:
  static UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // The messages of the dialog's own controls; the hook's answer.
  UINT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // The dialog that holds the name, the type list and OK: the common dialog around ours in
  // the new-shell form.
  HWND Outer(HWND dialog) const;
  void OnInitDialog(HWND dialog);
  // The sub-format list, the default extension, the name's extension and the overwrite
  // question follow the chosen filter.
  void OnTypeChange(HWND dialog);
  // All of it but the name.
  void ApplyType(HWND dialog);
  // The type box takes the filter whose patterns hold the typed name's extension, unless the
  // chosen one does; outside the list, the format of the extension is taken when it holds the
  // image, and the name is refused (told, false) when it does not.
  bool FollowTypedExtension(HWND dialog);
  void OnOk(HWND dialog);
  void FillSubFormats(HWND dialog);
  // Whether the chosen filter's format takes an option text (its module says so when asked
  // what it writes).
  bool TakesOptionText() const;
  // A check box's state kept in the settings (0 without a settings file; not written when
  // the caller asks that nothing be remembered).
  int Remembered(UINT key) const;
  void Remember(UINT key, bool on) const;

  bool m_newShell;
  FormatDialogList* m_list;
  SaveDialogSetup* m_setup;
  uint32_t m_flagsGiven;  // the setup's option flags as the caller gave them
  bool m_typeSeen = false;  // the first type change has chosen the setup's sub-format
  FilterRequest* m_request;
  std::string m_settingsPath;
  std::vector<char> m_file;
  std::string m_folder;
  std::string m_extension;  // the default extension, without its dot
  int32_t m_typedFormat = 0;
};
