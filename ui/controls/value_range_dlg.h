// The range dialog of a value field (template 21761): the field's minimum, maximum and step in
// its display unit, and its value to edit, held to the limits when the edit loses the focus;
// OK gives the field the value. The caller owns the dialog; the field outlives it.
#pragma once
#include "framework/wnd/dialog.h"
#include "ui/controls/value_field.h"

inline constexpr UINT VF_RANGE_TEMPLATE = 21761;
inline constexpr UINT VF_STR_RANGE_TITLE = 21765;

class CValueRangeDlg : public CDialog {
  DECLARE_DYNAMIC(CValueRangeDlg)
 public:
  explicit CValueRangeDlg(CValueField* field);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Controls of the template.
  static constexpr int ID_STEP = 1001, ID_VALUE = 1002, ID_MIN = 1003, ID_MAX = 1004,
                       ID_UNIT_FIRST = 1005, ID_UNIT_LAST = 1008;

 protected:
  void OnValueKillFocus();
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

  CValueField* m_field;
  CValueEdit m_valueEdit;
  double m_value = 0;
  double m_step = 0;
  int m_unit = 0;
};
