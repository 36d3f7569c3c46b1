// The value dialog of a spin field (template 21760): the field's step, maximum and minimum as
// texts, and its value text to edit. The caller owns the dialog.
#pragma once
#include "framework/wnd/dialog.h"

inline constexpr UINT UNIT_VALUE_TEMPLATE = 21760;

class CUnitValueDlg : public CDialog {
  DECLARE_DYNAMIC(CUnitValueDlg)
 public:
  explicit CUnitValueDlg(CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  static constexpr int ID_STEP = 1001, ID_VALUE = 1002, ID_MIN = 1003, ID_MAX = 1004;

  CString step;
  CString maximum;
  CString minimum;
  CString value;
};
