#include "ui/options/pane_sheet.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "ui/controls/ruler_scale.h"
#include "ui/controls/value_field_api.h"

IMPLEMENT_DYNAMIC(CSettingsPage21707, CHelpPage)
IMPLEMENT_DYNAMIC(CPaneSheet, CHelpSheet)

namespace {

constexpr uint32_t FIELD_STYLE = VF_RES_PARAM;  // the fields' double is the resolution
constexpr double FIELD_STEP = 0.1;
constexpr int SUBDIVISION_CHOICES[] = {6, 8, 10};
constexpr uintptr_t PANE_UNIT_LIST = 1;  // the lengths with pixels

}  // namespace

CSettingsPage21707::CSettingsPage21707() : CHelpPage(PANE_RULER_PAGE, 0, nullptr, 0, 0) {}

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
    return;
  }
  CString suffix;
  suffix.LoadString(PANE_STR_SUBDIVISIONS);
  m_shownDefault = RulerSubdivisionsForUnit(m_unitX);
  const int wanted = m_subdivisions ? m_subdivisions : m_shownDefault;
  for (int i = 0; i < 3; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%d%s", SUBDIVISION_CHOICES[i], (const char*)suffix);
    SendDlgItemMessageA(page, ID_SUBDIVISIONS, CB_ADDSTRING, 0, (LPARAM)text);
    if (SUBDIVISION_CHOICES[i] == wanted)
      SendDlgItemMessageA(page, ID_SUBDIVISIONS, CB_SETCURSEL, (WPARAM)i, 0);
  }
}

BOOL CSettingsPage21707::OnInitDialog() {
  CHelpPage::OnInitDialog();
  const HWND page = m_hWnd;
  auto* sheet = dynamic_cast<CPaneSheet*>(CWnd::FromHandlePermanent(::GetParent(page)));
  const bool resolutions = sheet && (sheet->m_flags & PANE_USE_RESOLUTIONS);
  // The ratio (the sheet's, when the page is in one) is the fields' display factor, or with
  // the sheet's option the two resolutions it holds.
  const double ratio = resolutions || !sheet ? m_scale : sheet->GetRatio();
  const double factorX = resolutions ? sheet->m_xResolution : ratio;
  const double factorY = resolutions ? sheet->m_yResolution : ratio;
  const int* units = sheet ? sheet->GetUnitList() : UnitGetList(PANE_UNIT_LIST);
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
  const bool oneUnit = m_scale != 1.0 || m_unitX != m_scaleUnit || m_scaleInUse;
  if (oneUnit) VfSetUnitRes(page, ID_Y, VfGetUnit(page, ID_X), factorY);
  ::EnableWindow(::GetDlgItem(page, ID_Y_UNITS), !oneUnit);

  CString text;
  const bool pixels = VfGetUnit(page, ID_X) == UNIT_PIXEL || VfGetUnit(page, ID_Y) == UNIT_PIXEL;
  text.LoadString(pixels ? PANE_STR_RESOLUTION : PANE_STR_SCALE);
  SetDlgItemTextA(page, ID_SCALE_BUTTON, text);

  CheckDlgButton(page, ID_FRACTIONS, (UINT)m_fractions);
  CheckDlgButton(page, ID_SCALE_IN_USE, (UINT)m_scaleInUse);
  return TRUE;
}

void CSettingsPage21707::OnOK() {
  const HWND page = m_hWnd;
  m_originX = VfGetValue(page, ID_X, VF_INTERNAL);
  m_originY = VfGetValue(page, ID_Y, VF_INTERNAL);
  m_unitX = VfGetUnit(page, ID_X);
  m_unitY = VfGetUnit(page, ID_Y);
  m_unchanged = 0;
  const LRESULT chosen = SendDlgItemMessageA(page, ID_SUBDIVISIONS, CB_GETCURSEL, 0, 0);
  if (chosen >= 0 && chosen < 3) {
    // The default shown for the unit the page opened with, left alone, stays the default of
    // whatever unit the page closes with.
    const int number = SUBDIVISION_CHOICES[chosen];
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

void CPaneSheet::AddPagesByFlags(uint32_t flags) {
  m_flags = flags;
  m_showScaleButton = !(flags & PANE_USE_RESOLUTIONS);
  m_showSubdivisions = !(flags & PANE_HIDE_SUBDIVISIONS);
  if (!(flags & PANE_NO_RULER_PAGE)) AddPage(&m_rulerPage);
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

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
