// The prompt that asks the name a preset is saved under (template 12116): its edit takes at
// most a given number of characters, and OK ends it only with a name.
#pragma once
#include <string>

#include "ui/shell/app_dialog.h"

inline constexpr int FXD_PRESET_NAME = 220;  // the prompt's edit

class CPresetNameDlg : public CAppDialog {
 public:
  CPresetNameDlg(std::string* name, int maxLength, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  std::string* name_;
  int maxLength_;
};
