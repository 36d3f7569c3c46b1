// The prompt that asks the name a preset is saved under, on the caller's template: it shows
// the caller's name whole and selected, its edit takes at most a given number of characters,
// and OK ends it only with a name.
#pragma once
#include <string>

#include "ui/shell/app_dialog.h"

class CPresetNameDlg : public CAppDialog {
 public:
  // The name edit is item `editId` of template `templateId`.
  CPresetNameDlg(UINT templateId, int editId, std::string* name, int maxLength, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int editId_;
  std::string* name_;
  int maxLength_;
};
