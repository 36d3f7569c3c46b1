/*
 * Edits a ruler's origin, units, scale and subdivisions on a property page, and builds the sheet
 * that holds this page beside a grid page. OnInitDialog loads the settings into the controls once,
 * so they must be set before the page's window is made; OnOK reads most of them back. The scale,
 * its unit and the held resolutions are the exception: the live handlers store them at once. The
 * page reaches the scale through the sheet found by PaneSheetOf, whose accessors lead back to the
 * page's own members, and falls back on those members when it stands outside such a sheet.
 */
#include "ui/options/pane_sheet.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "ui/controls/ratio_dlg.h"
#include "ui/controls/ruler_scale.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/resolution_dlg.h"

IMPLEMENT_DYNAMIC(CSettingsPage21707, CHelpPage)
IMPLEMENT_DYNAMIC(CPaneSheet, CHelpSheet)

CPaneSheet* PaneSheetOf(HWND page) {
  // FromHandlePermanent finds only windows already tied to a CWnd object, and the cast turns a
  // parent of any other class into null, so callers must check the result.
  return dynamic_cast<CPaneSheet*>(CWnd::FromHandlePermanent(::GetParent(page)));
}

namespace {

constexpr uint32_t FIELD_STYLE = VF_RES_PARAM;  // the fields' double is the resolution
constexpr double FIELD_STEP = 0.1;
// The order is that of the rows in the list: OnOK turns row 0, 1 or 2 back into 6, 8 or 10. The
// loops and checks that use the number 3 depend on the length.
constexpr int SUBDIVISION_CHOICES[] = {6, 8, 10};
constexpr uintptr_t PANE_UNIT_LIST = 1;  // the lengths with pixels

}  // namespace

CSettingsPage21707::CSettingsPage21707() : CHelpPage(PANE_RULER_PAGE, 0, nullptr, 0, 0) {}

// These accessors touch only the stored settings, not the controls. While the window is up, a new
// check state or subdivision number is not shown, and OnOK may overwrite it from the controls.
void CSettingsPage21707::GetRatioUnit(int32_t* unit) { *unit = m_scaleUnit; }
void CSettingsPage21707::SetRatioUnit(int32_t unit) { m_scaleUnit = unit; }
double CSettingsPage21707::GetRatio() { return m_scale; }
void CSettingsPage21707::SetRatio(double ratio) { m_scale = ratio; }
void CSettingsPage21707::SetCheck1009(int32_t state) { m_fractions = state; }
int32_t CSettingsPage21707::GetCheck1009() { return m_fractions; }
void CSettingsPage21707::SetCheck1008(int32_t state) { m_scaleInUse = state; }
int32_t CSettingsPage21707::GetCheck1008() { return m_scaleInUse; }
void CSettingsPage21707::SetChoice2082(int32_t number) { m_subdivisions = number; }
int32_t CSettingsPage21707::GetChoice2082() { return m_subdivisions; }

// The three choices, each a number with string 21994, and the one of the settings selected
// (0: the horizontal unit's default).
void CSettingsPage21707::FillSubdivisions(bool shown) {
  const HWND page = m_hWnd;
  if (!shown) {
    ::ShowWindow(::GetDlgItem(page, ID_SUBDIVISIONS), SW_HIDE);
    ::ShowWindow(::GetDlgItem(page, ID_SUBDIVISIONS_LABEL), SW_HIDE);
    // No rows are added on this path. With no row selected, OnOK leaves m_subdivisions as it was.
    return;
  }
  CString suffix;
  suffix.LoadString(PANE_STR_SUBDIVISIONS);
  for (int number : SUBDIVISION_CHOICES) {
    char text[64];
    // Number and suffix are joined directly, so any space between them has to come from the string
    // resource.
    std::snprintf(text, sizeof text, "%d%s", number, (const char*)suffix);
    SendDlgItemMessageA(page, ID_SUBDIVISIONS, CB_ADDSTRING, 0, (LPARAM)text);
  }
  // Remembered so that OnOK can tell a default that was left alone from a number the user picked.
  m_shownDefault = RulerSubdivisionsForUnit(m_unitX);
  SelectSubdivisions(m_subdivisions ? m_subdivisions : m_shownDefault);
}

// A number other than 6, 8 or 10 leaves the selection as it is.
void CSettingsPage21707::SelectSubdivisions(int number) {
  for (int i = 0; i < 3; ++i)
    if (SUBDIVISION_CHOICES[i] == number)
      SendDlgItemMessageA(m_hWnd, ID_SUBDIVISIONS, CB_SETCURSEL, (WPARAM)i, 0);
}

void CSettingsPage21707::RenewScaleButton() {
  const HWND page = m_hWnd;
  // Reads the fields' current units, not m_unitX and m_unitY, which change only in OnOK.
  const bool pixels = VfGetUnit(page, ID_X) == UNIT_PIXEL || VfGetUnit(page, ID_Y) == UNIT_PIXEL;
  SetDlgItemTextA(page, ID_SCALE_BUTTON, ResLoadString(pixels ? PANE_STR_RESOLUTION : PANE_STR_SCALE));
}

void CSettingsPage21707::LockVerticalUnit(bool lock) {
  const HWND page = m_hWnd;
  // Unlocking does not bring back an earlier unit: the vertical field keeps the one it took here,
  // and its list is merely enabled again.
  if (lock) VfFromItem(page, ID_Y)->SetUnit(VfGetUnit(page, ID_X));
  ::EnableWindow(::GetDlgItem(page, ID_Y_UNITS), !lock);
}

double CSettingsPage21707::Ratio() {
  CPaneSheet* sheet = PaneSheetOf(m_hWnd);
  return sheet ? sheet->GetRatio() : m_scale;
}

void CSettingsPage21707::TakeRatio(double ratio) {
  CPaneSheet* sheet = PaneSheetOf(m_hWnd);
  if (sheet)
    sheet->SetRatio(ratio);
  else
    m_scale = ratio;
  // With this flag the fields' resolution parameter holds the sheet's two resolutions, which the
  // ratio must not overwrite.
  if (sheet && (sheet->m_flags & PANE_USE_RESOLUTIONS)) return;
  for (int id : {ID_X, ID_Y}) VfSetParam(m_hWnd, id, VF_PARAM_RESOLUTION, ratio);
}

BOOL CSettingsPage21707::OnInitDialog() {
  CHelpPage::OnInitDialog();
  const HWND page = m_hWnd;
  CPaneSheet* sheet = PaneSheetOf(page);
  // Outside a pane sheet there are no held resolutions, so the page then works with its own ratio.
  const bool resolutions = sheet && (sheet->m_flags & PANE_USE_RESOLUTIONS);
  // The ratio (the sheet's, when the page is in one) is the fields' display factor, or with
  // the sheet's option the two resolutions it holds.
  const double ratio = resolutions || !sheet ? m_scale : sheet->GetRatio();
  const double factorX = resolutions ? sheet->m_xResolution : ratio;
  const double factorY = resolutions ? sheet->m_yResolution : ratio;
  // The sheet's list wins; alone, the page offers the standard lengths with pixels.
  const int* units = sheet ? sheet->GetUnitList() : UnitGetList(PANE_UNIT_LIST);
  // Each field is attached to its controls first, then given its limits, value and unit, then its
  // rounding. Both axes use the same step and number of decimals but have their own range and
  // factor.
  VfAttach(page, ID_X, FIELD_STYLE, ID_X_LABEL, 0, ID_X_UNITS, nullptr);
  VfSetLimits(page, ID_X, m_minX, m_maxX, m_originX, units, m_unitX, factorX, FIELD_STEP,
              VF_INTERNAL);
  VfSetRounding(page, ID_X, m_decimals);
  VfAttach(page, ID_Y, FIELD_STYLE, ID_Y_LABEL, 0, ID_Y_UNITS, nullptr);
  VfSetLimits(page, ID_Y, m_minY, m_maxY, m_originY, units, m_unitY, factorY, FIELD_STEP,
              VF_INTERNAL);
  VfSetRounding(page, ID_Y, m_decimals);

  if (!sheet || sheet->m_showScaleButton)
    ::ShowWindow(::GetDlgItem(page, ID_SCALE_BUTTON), SW_SHOWNA);
  FillSubdivisions(!sheet || sheet->m_showSubdivisions);

  // A scale in force, or a scale unit other than the horizontal one, puts both axes in one unit.
  LockVerticalUnit(m_scale != 1.0 || m_unitX != m_scaleUnit || m_scaleInUse);
  // Comes after the lock, which can change the vertical unit: a vertical field in pixels beside a
  // horizontal one in inches is in inches by now, and the button then offers the scale.
  RenewScaleButton();

  // The stored value is a button state, so 2, the initial value, is the indeterminate mark.
  CheckDlgButton(page, ID_FRACTIONS, (UINT)m_fractions);
  CheckDlgButton(page, ID_SCALE_IN_USE, (UINT)m_scaleInUse);
  return TRUE;
}

void CSettingsPage21707::OnXUnitChanged() {
  const HWND page = m_hWnd;
  const int unit = VfGetUnit(page, ID_X);
  const double ratio = Ratio();
  // With no scale in force the scale unit follows the horizontal unit. If the two differed,
  // OnInitDialog would take that as a reason to lock the vertical unit.
  if (ratio == 1.0) {
    m_scaleUnit = unit;
    if (CPaneSheet* sheet = PaneSheetOf(page)) sheet->SetRatioUnit(unit);
  }
  // The vertical field follows while a scale is in force or the box is checked; otherwise each
  // axis keeps its own unit.
  if (ratio != 1.0 || IsDlgButtonChecked(page, ID_SCALE_IN_USE))
    VfFromItem(page, ID_Y)->SetUnit(unit);
  const int subdivisions = RulerSubdivisionsForUnit(unit);
  // A new horizontal unit replaces the selected subdivision with that unit's default, even if the
  // user had picked another.
  SelectSubdivisions(subdivisions);
  // Ten parts suit decimal marks, so the box is cleared for 10 and checked for 6 or 8.
  CheckDlgButton(page, ID_FRACTIONS, subdivisions != 10);
  RenewScaleButton();
}

// Checking the box locks the axes to one unit at once. Clearing it first has to get rid of any
// scale, because a scale other than 1.0 needs both axes in the same unit.
void CSettingsPage21707::OnScaleInUse() {
  const HWND page = m_hWnd;
  if (IsDlgButtonChecked(page, ID_SCALE_IN_USE)) {
    LockVerticalUnit(true);
    return;
  }
  if (Ratio() != 1.0) {
    if (ReportMessageBox(page, ResLoadString(PANE_STR_DROP_SCALE), nullptr,
                         MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // The click has already cleared the mark, so a refusal puts it back. The vertical unit was
      // not released yet and needs no repair.
      CheckDlgButton(page, ID_SCALE_IN_USE, 1);
      return;
    }
    // The scale goes back to 1.0 before the vertical unit is released below.
    TakeRatio(1.0);
  }
  LockVerticalUnit(false);
}

// Pixels on either axis lead to the resolution dialog, other units to the scale dialog. Cancelling
// either one changes nothing.
void CSettingsPage21707::OnScaleButton() {
  const HWND page = m_hWnd;
  const int unitX = VfGetUnit(page, ID_X);
  CPaneSheet* sheet = PaneSheetOf(page);
  if (unitX == UNIT_PIXEL || VfGetUnit(page, ID_Y) == UNIT_PIXEL) {
    // The resolutions live in the sheet, so a page without one has nothing to edit.
    if (sheet == nullptr) return;
    CResolutionDlg resolutions(this);
    resolutions.SetValues(sheet->m_xResolution, sheet->m_yResolution);
    if (resolutions.DoModal() == IDOK)
      resolutions.GetValues(&sheet->m_xResolution, &sheet->m_yResolution);
    return;
  }
  CPanelDlg21709 dialog(this);
  // The page's own unit is the starting value and stays in use when there is no sheet to ask.
  int32_t scaleUnit = m_scaleUnit;
  if (sheet) sheet->GetRatioUnit(&scaleUnit);
  dialog.SetUnit1(scaleUnit);
  dialog.SetUnit2(unitX);
  dialog.SetRatio(Ratio());
  if (dialog.DoModal() != IDOK) return;
  if (sheet)
    sheet->SetRatioUnit(dialog.GetUnit1());
  else
    m_scaleUnit = dialog.GetUnit1();
  const double ratio = dialog.GetRatio();
  TakeRatio(ratio);
  // A ratio of 1.0 in the horizontal unit itself is no scale and frees the vertical unit. A ratio
  // of 2.0, or a scale unit other than the horizontal one, ties both axes together.
  const bool oneUnit = ratio != 1.0 || dialog.GetUnit1() != unitX;
  LockVerticalUnit(oneUnit);
  // CheckDlgButton sends no click notification, so OnScaleInUse does not run and ask its question.
  CheckDlgButton(page, ID_SCALE_IN_USE, oneUnit);
}

// Both the code and the control id must match, because notification codes have meaning only for
// their own kind of control. Handled commands return TRUE; the rest go to the base class.
BOOL CSettingsPage21707::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == VFN_UNIT_CHANGED && id == ID_X) {
    OnXUnitChanged();
  } else if (code == VFN_UNIT_CHANGED && id == ID_Y) {
    RenewScaleButton();
  } else if (code == BN_CLICKED && id == ID_SCALE_IN_USE) {
    OnScaleInUse();
  } else if (code == BN_CLICKED && id == ID_SCALE_BUTTON) {
    OnScaleButton();
  } else {
    return CHelpPage::OnCommand(wParam, lParam);
  }
  return TRUE;
}

void CSettingsPage21707::OnOK() {
  const HWND page = m_hWnd;
  m_originX = VfGetValue(page, ID_X, VF_INTERNAL);
  m_originY = VfGetValue(page, ID_Y, VF_INTERNAL);
  // Read before the subdivisions, whose default below is that of the unit the page closes with.
  m_unitX = VfGetUnit(page, ID_X);
  m_unitY = VfGetUnit(page, ID_Y);
  // Cleared on every save, even when the values are the same as before.
  m_unchanged = 0;
  const LRESULT chosen = SendDlgItemMessageA(page, ID_SUBDIVISIONS, CB_GETCURSEL, 0, 0);
  if (chosen >= 0 && chosen < 3) {
    // The default shown for the unit the page opened with, left alone, stays the default of
    // whatever unit the page closes with.
    const int number = SUBDIVISION_CHOICES[chosen];
    // With m_subdivisions 0 and 8 shown as the default, leaving 8 selected stores 0 again. Picking
    // 10 stores 10, unless 10 is the default of the new horizontal unit, which is stored as 0 too.
    const bool leftAtDefault = m_subdivisions == 0 && number == m_shownDefault;
    m_subdivisions = leftAtDefault || number == RulerSubdivisionsForUnit(m_unitX) ? 0 : number;
  }
  m_fractions = (int32_t)IsDlgButtonChecked(page, ID_FRACTIONS);
  m_scaleInUse = (int32_t)IsDlgButtonChecked(page, ID_SCALE_IN_USE);
}

CPaneSheet::CPaneSheet(LPCSTR caption, uint32_t flags, CWnd* parent, int startPage)
    : CHelpSheet(caption, 0, nullptr, 0, 0, parent, startPage),
      m_flags(0),
      m_showScaleButton(true),
      m_showSubdivisions(true),
      m_unitList(UnitGetList(PANE_UNIT_LIST)) {
  AddPagesByFlags(flags);
}

// Runs from the constructor, before the sheet has a window, so the page set and the missing Apply
// button are settled when it opens. The ruler page is added first, which gives it index 0 and the
// grid page index 1 when both are present; SetFlags relies on these places.
void CPaneSheet::AddPagesByFlags(uint32_t flags) {
  m_flags = flags;
  m_showScaleButton = !(flags & PANE_USE_RESOLUTIONS);
  m_showSubdivisions = !(flags & PANE_HIDE_SUBDIVISIONS);
  if (!(flags & PANE_NO_RULER_PAGE)) AddPage(&m_rulerPage);
  if (!(flags & PANE_NO_GRID_PAGE)) AddPage(&m_gridPage);
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

// Pages are only taken out here; leaving out a page's flag does not bring back one that is
// missing.
void CPaneSheet::SetFlags(uint32_t flags) {
  m_flags = flags;
  if ((flags & PANE_NO_RULER_PAGE) && GetPageIndex(&m_rulerPage) == 0) RemovePage(&m_rulerPage);
  if ((flags & PANE_NO_GRID_PAGE) && GetPageIndex(&m_gridPage) == 1) RemovePage(&m_gridPage);
}

// Options count from 1 and the array from 0, so option 1 is element 0. Option 3 is stored like the
// others and also drives the scale button: 0 hides it and sets PANE_USE_RESOLUTIONS, while another
// value shows it and leaves the flags alone.
void CPaneSheet::SetOption(int n, int32_t value) {
  if (n < 1 || n > PANE_OPTIONS) return;
  m_gridPage.m_options[n - 1] = value;
  if (n != 3) return;
  m_showScaleButton = value != 0;
  if (!value) m_flags |= PANE_USE_RESOLUTIONS;
}

int32_t CPaneSheet::GetOption(int n) const {
  return n < 1 || n > PANE_OPTIONS ? 0 : m_gridPage.m_options[n - 1];
}

// The ruler page calls the four ratio and ratio-unit accessors on the sheet rather than on itself,
// so a derived sheet that overrides them also steers what the page shows and stores.
void CPaneSheet::GetRatioUnit(int32_t* unit) { m_rulerPage.GetRatioUnit(unit); }
void CPaneSheet::SetRatioUnit(int32_t unit) { m_rulerPage.SetRatioUnit(unit); }
double CPaneSheet::GetRatio() { return m_rulerPage.GetRatio(); }
void CPaneSheet::SetRatio(double ratio) { m_rulerPage.SetRatio(ratio); }
void CPaneSheet::SetCheck1009(int32_t state) { m_rulerPage.SetCheck1009(state); }
int32_t CPaneSheet::GetCheck1009() { return m_rulerPage.GetCheck1009(); }
void CPaneSheet::SetCheck1008(int32_t state) { m_rulerPage.SetCheck1008(state); }
int32_t CPaneSheet::GetCheck1008() { return m_rulerPage.GetCheck1008(); }
void CPaneSheet::SetChoice2082(int32_t number) { m_rulerPage.SetChoice2082(number); }
int32_t CPaneSheet::GetChoice2082() { return m_rulerPage.GetChoice2082(); }
