/*
 * Shows four caller-set strings and, on OK, hands the edited value back unparsed through the same
 * member.
 */
#include "ui/controls/unit_value_dlg.h"

IMPLEMENT_DYNAMIC(CUnitValueDlg, CDialog)

CUnitValueDlg::CUnitValueDlg(CWnd* parent) : CDialog(UNIT_VALUE_TEMPLATE, parent) {}

BOOL CUnitValueDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  const struct {
    int id;
    const CString* text;
  } shown[] = {{ID_STEP, &step}, {ID_MAX, &maximum}, {ID_MIN, &minimum}, {ID_VALUE, &value}};
  for (const auto& s : shown) SetDlgItemTextA(m_hWnd, s.id, s.text->GetString());
  return result;
}

void CUnitValueDlg::OnOK() {
  // Step, maximum and minimum are not read back.
  if (CWnd* edit = GetDlgItem(ID_VALUE)) edit->GetWindowText(value);
  EndDialog(IDOK);
}
