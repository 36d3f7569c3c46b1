/*
 * Shows a value field's limits and step and lets its value be edited. OnInitDialog fills the
 * controls from the field, and the value edit keeps reading and formatting through the field, so
 * typed text follows the field's unit. Leaving the edit pulls the value to the nearer limit; OnOK
 * repeats this before storing it.
 */
#include "ui/controls/value_range_dlg.h"

#include <string>

#include "foundation/res_string.h"
#include "foundation/units.h"
#include "framework/wnd/wm_entries.h"
#include "ui/controls/range_message.h"

IMPLEMENT_DYNAMIC(CValueRangeDlg, CDialog)

BEGIN_MESSAGE_MAP(CValueRangeDlg, CDialog)
  ON_EN_KILLFOCUS(CValueRangeDlg::ID_VALUE, &CValueRangeDlg::OnValueKillFocus)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CValueRangeDlg::CValueRangeDlg(CValueField* field)
    : CDialog(VF_RANGE_TEMPLATE, field->GetParent()), m_field(field), m_valueEdit(field) {}

BOOL CValueRangeDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  m_valueEdit.SubclassDlgItem(ID_VALUE, this);
  if (m_field->m_textLimit) m_valueEdit.SetLimitText((UINT)m_field->m_textLimit);
  CString label;
  m_field->GetLabelText(label);
  std::string caption = label.GetString();
  if (!caption.empty()) caption += VF_RANGE_SEPARATOR;
  SetWindowText((caption + ResLoadString(VF_STR_RANGE_TITLE)).c_str());
  m_value = m_field->m_value;
  m_step = m_field->GetStep(VF_INTERNAL);
  m_unit = m_field->m_unit;
  if (m_unit != UNIT_PLAIN && m_unit != UNIT_PLAIN_WHOLE) {
    const std::string name = UnitGetName(m_unit, UNIT_NAME_SUFFIX);
    for (int id = ID_UNIT_FIRST; id <= ID_UNIT_LAST; ++id) SetDlgItemTextA(m_hWnd, id, name.c_str());
  }
  const double factor = m_field->ShownFactor();
  const struct {
    int id;
    double value;
  } shown[] = {{ID_MIN, m_field->m_min}, {ID_MAX, m_field->m_max}, {ID_STEP, m_step}};
  for (const auto& s : shown) {
    const LPCSTR text = UnitFormat(s.value * factor, m_unit, m_field->m_resolution,
                                   m_field->m_rounding);
    SetDlgItemTextA(m_hWnd, s.id, text ? text : "");
  }
  CString text;
  m_field->GetText(text);
  m_valueEdit.SetWindowText(text);
  return result;
}

void CValueRangeDlg::OnValueKillFocus() {
  double value = 0;
  // Text that cannot be read stays as typed.
  if (!m_valueEdit.ReadValue(&value)) return;
  const double held = value < m_field->m_min ? m_field->m_min
                      : value > m_field->m_max ? m_field->m_max
                                               : value;
  // With limits 0 and 10, 12 becomes 10. A value within them keeps its text exactly as typed.
  if (held != value) m_valueEdit.SetWindowText(m_field->FormatValue(held));
}

// A click on the dialog's bare face takes the focus from the edit and so sets off the limit check.
void CValueRangeDlg::OnLButtonDown(UINT, CPoint) { SetFocus(); }

void CValueRangeDlg::OnOK() {
  // Enter can press OK while the edit still has the focus, so the check has not run yet.
  OnValueKillFocus();
  double value = 0;
  if (m_valueEdit.ReadValue(&value)) m_field->SetValue(value, VF_INTERNAL);
  m_field->Notify(VFN_COMMITTED);
  EndDialog(IDOK);
}
