/*
 * Edits two stored resolutions as whole dots per inch. The caller sets m_x and m_y before the
 * dialog opens; OnInitDialog converts them for the fields, and OnOK converts the fields back, so a
 * cancelled dialog leaves both members as they were. While the box is checked, changes of the
 * horizontal field are copied to the vertical one.
 */
#include "ui/options/resolution_dlg.h"

#include <cmath>

#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"

IMPLEMENT_DYNAMIC(CResolutionDlg, CHelpDlg)

namespace {

// Dots per 1000 metres to dots per inch: metres per inch, then per metre.
constexpr double METRES_PER_INCH = 0.0254;
constexpr double PER_THOUSAND = 0.001;
// About 39370.08: 72 dots per inch are stored as 2834646, and Shown turns that back into 72.
constexpr double STORAGE_FACTOR = 1.0 / (METRES_PER_INCH * PER_THOUSAND);
constexpr double DPI_MIN = 60, DPI_MAX = 600, DPI_STEP = 1;

// Whole dots per inch, the nearest: the field shows whole numbers and would cut 71.99999 to 71.
double Shown(int32_t stored) { return std::round(stored * METRES_PER_INCH * PER_THOUSAND); }

}  // namespace

CResolutionDlg::CResolutionDlg(CWnd* parent)
    : CHelpDlg(RESOLUTION_TEMPLATE, 0, nullptr, 0, parent) {}

BOOL CResolutionDlg::OnInitDialog() {
  const BOOL result = CHelpDlg::OnInitDialog();
  const HWND dialog = m_hWnd;
  const double values[] = {Shown(m_x), Shown(m_y)};
  const int ids[] = {ID_X, ID_Y};
  for (int i = 0; i < 2; ++i) {
    VfAttach(dialog, ids[i], VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    VfSetLimits(dialog, ids[i], DPI_MIN, DPI_MAX, values[i], nullptr, UNIT_PLAIN_WHOLE, 0,
                DPI_STEP, UNIT_PLAIN_WHOLE);
  }
  // Compares the stored numbers, not the shown ones: 11811024 and 11811000 both show 300 but leave
  // the box clear.
  CheckDlgButton(dialog, ID_EQUAL, m_x == m_y);
  ::EnableWindow(::GetDlgItem(dialog, ID_Y), m_x != m_y);
  return result;
}

void CResolutionDlg::KeepEqual(bool equal) {
  const HWND dialog = m_hWnd;
  ::EnableWindow(::GetDlgItem(dialog, ID_Y), !equal);
  // Clearing the box leaves the copied number in the vertical field as a starting point.
  if (equal)
    VfSetValue(dialog, ID_Y, VfGetValue(dialog, ID_X, UNIT_PLAIN_WHOLE), UNIT_PLAIN_WHOLE);
}

BOOL CResolutionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == ID_EQUAL && code == BN_CLICKED) {
    KeepEqual(IsDlgButtonChecked(m_hWnd, ID_EQUAL) != 0);
    return TRUE;
  }
  if (id == ID_X && (code == VFN_COMMITTED || code == VFN_STEPPED || code == VFN_EDITED) &&
      IsDlgButtonChecked(m_hWnd, ID_EQUAL)) {
    KeepEqual(true);
    return TRUE;
  }
  return CHelpDlg::OnCommand(wParam, lParam);
}

void CResolutionDlg::OnOK() {
  // Rounded, not cut: an unchanged 300 dots per inch gives back the resolution it came from.
  m_x = (int32_t)std::lround(VfGetValue(m_hWnd, ID_X, UNIT_PLAIN_WHOLE) * STORAGE_FACTOR);
  // The field is read even while disabled; KeepEqual has kept it in step with the horizontal one.
  m_y = (int32_t)std::lround(VfGetValue(m_hWnd, ID_Y, UNIT_PLAIN_WHOLE) * STORAGE_FACTOR);
  CHelpDlg::OnOK();
}
