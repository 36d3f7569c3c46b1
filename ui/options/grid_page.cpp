/*
 * Edits the grid's two spacings through two pairs of value fields, spacings and their inverse,
 * with one pair shown at a time. The shown pair is the one that counts: ShowMode works out the
 * other when the mode switches, and OnOK reads the shown one back. TakeSheetUnits gives the fields
 * their units, limits and display factor from the sheet, at the start with the stored spacings and
 * on each activation with the numbers the fields hold. The stored spacings and options change only
 * in OnOK.
 */
#include "ui/options/grid_page.h"

#include <cmath>

#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/pane_sheet.h"

IMPLEMENT_DYNAMIC(CSettingsPage21708, CHelpPage)

namespace {

constexpr uint32_t FIELD_STYLE = VF_NO_UNIT_MENU | VF_DISPLAY_FACTOR;
constexpr double FIELD_STEP = 0.1;
constexpr int SPACING_CONTROLS[] = {CSettingsPage21708::ID_SPACING_X,
                                    CSettingsPage21708::ID_SPACING_Y,
                                    CSettingsPage21708::ID_SPACING_LABEL_X,
                                    CSettingsPage21708::ID_SPACING_LABEL_Y,
                                    CSettingsPage21708::ID_UNIT_X};
constexpr int FREQUENCY_CONTROLS[] = {
    CSettingsPage21708::ID_FREQUENCY_X,       CSettingsPage21708::ID_FREQUENCY_Y,
    CSettingsPage21708::ID_FREQUENCY_LABEL_X, CSettingsPage21708::ID_FREQUENCY_LABEL_Y,
    CSettingsPage21708::ID_PER_UNIT_X,        CSettingsPage21708::ID_PER_UNIT_Y};
// The three further boxes and how far the snap box moves down to make room above it.
constexpr int EXTRA_BOXES[] = {1005, 1003, 1004};
constexpr int SNAP_BOX_DROP = 28;  // dialog units

// Spacing and frequency are each other's inverse; a zero stays zero.
double Inverse(double value) { return value != 0 ? 1.0 / value : 0.0; }

double Plain(HWND page, int id) { return VfGetValue(page, id, UNIT_PLAIN); }

// The spacing a frequency field gives; whole on a pixel axis, whose field shows whole pixels
// and would otherwise cut a spacing a hair short of a whole one to the pixel before.
double SpacingOf(HWND page, int frequencyId, int unit) {
  // On a pixel axis a frequency of 0.1429 gives 6.998, which is rounded to 7.
  const double spacing = Inverse(Plain(page, frequencyId));
  return unit == UNIT_PIXEL ? std::round(spacing) : spacing;
}

void SetUnitName(HWND page, int id, int unit, int form) {
  SetDlgItemTextA(page, id, UnitGetName(unit, form));
}

}  // namespace

CSettingsPage21708::CSettingsPage21708() : CHelpPage(PANE_GRID_PAGE, 0, nullptr, 0, 0) {}

double CSettingsPage21708::Scale() const {
  CPaneSheet* sheet = PaneSheetOf(m_hWnd);
  if (sheet == nullptr) return 1.0;
  double scale = sheet->GetRatio();
  // Starts as the page's own unit, so a sheet that leaves it alone causes no conversion.
  int32_t scaleUnit = m_unitX;
  sheet->GetRatioUnit(&scaleUnit);
  // A ratio of exactly 1.0 is returned as it is, whatever unit the sheet names.
  if (scale != 1.0 && scaleUnit != m_unitX)
    scale = UnitConvert(m_unitX, scaleUnit, sheet->m_xResolution, scale);
  return scale;
}

BOOL CSettingsPage21708::OnInitDialog() {
  CHelpPage::OnInitDialog();
  const HWND page = m_hWnd;
  // The fields must be attached before TakeSheetUnits gives them limits and values. If one cannot
  // be, the rest of the set-up is skipped.
  for (int id : {ID_SPACING_X, ID_SPACING_Y, ID_FREQUENCY_X, ID_FREQUENCY_Y})
    if (!VfAttach(page, id, FIELD_STYLE, 0, 0, 0, nullptr)) return FALSE;
  // Frequencies are not stored but derived: a spacing of 0.25 starts as 4 lines per unit.
  TakeSheetUnits(m_spacingX, m_spacingY, Inverse(m_spacingX), Inverse(m_spacingY));
  CPaneSheet* sheet = PaneSheetOf(page);
  if (sheet && (sheet->m_flags & PANE_EXTRA_GRID_BOXES)) {
    RECT box, drop = {0, 0, 0, SNAP_BOX_DROP};
    // A child window is placed in its parent's client coordinates, so the box's screen rectangle
    // is mapped to the page first, and the drop is turned from dialog units into pixels.
    const HWND snap = ::GetDlgItem(page, OPTION_BOXES[1]);
    ::GetWindowRect(snap, &box);
    ::MapWindowPoints(0, page, (POINT*)&box, 2);
    ::MapDialogRect(page, &drop);
    ::SetWindowPos(snap, 0, box.left, box.top + drop.bottom, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : EXTRA_BOXES) ::ShowWindow(::GetDlgItem(page, id), SW_SHOWNA);
  }
  for (int i = 0; i < PANE_OPTIONS; ++i)
    if (OPTION_BOXES[i]) CheckDlgButton(page, OPTION_BOXES[i], (UINT)m_options[i]);
  // Given the mode already in force, ShowMode skips its conversion and sets just the buttons, the
  // label and the visibility, so the numbers written above stay.
  ShowMode(m_spacingMode);
  return TRUE;
}

void CSettingsPage21708::SetAxis(int spacingId, int frequencyId, int unit, double resolution,
                                 double factor, double spacing, double frequency) {
  const HWND page = m_hWnd;
  double max = 0, min = 0;
  UnitGetLimits(unit, &max, &min, UnitConvert(UNIT_PIXEL, UNIT_INCH, resolution, 10000));
  // Whole pixels hold for the spacing only: the lines per pixel are a fraction.
  const bool pixels = unit == UNIT_PIXEL;
  VfSetLimits(page, spacingId, min, max, spacing, nullptr, UNIT_PLAIN, factor,
              pixels ? 1.0 : FIELD_STEP, UNIT_PLAIN);
  VfSetRounding(page, spacingId, pixels ? 0 : m_decimals);
  // Inverting turns the range round, so the largest spacing gives the lowest frequency: spacings
  // of 0.5 to 100 allow frequencies of 0.01 to 2.
  VfSetLimits(page, frequencyId, Inverse(max), Inverse(min), frequency, nullptr, UNIT_PLAIN,
              factor, FIELD_STEP, UNIT_PLAIN);
  VfSetRounding(page, frequencyId, m_decimals);
}

void CSettingsPage21708::TakeSheetUnits(double spacingX, double spacingY, double frequencyX,
                                        double frequencyY) {
  const HWND page = m_hWnd;
  int32_t resolutionX = 0, resolutionY = 0;
  if (CPaneSheet* sheet = PaneSheetOf(page)) {
    // The units come first, because the names, the limits and Scale() all depend on them. Without
    // a sheet they keep their last values and the resolutions stay 0.
    sheet->GetUnits(&m_unitX, &m_unitY);
    sheet->GetResolutions(&resolutionX, &resolutionY);
  }
  SetUnitName(page, ID_UNIT_X, m_unitX, UNIT_NAME_SHORT);
  SetUnitName(page, ID_UNIT_Y, m_unitY, UNIT_NAME_SHORT);
  SetUnitName(page, ID_PER_UNIT_X, m_unitX, UNIT_NAME_LONG);
  SetUnitName(page, ID_PER_UNIT_Y, m_unitY, UNIT_NAME_LONG);
  // The fields take the inverse of the drawing scale: a scale of 2 gives a factor of 0.5.
  const double factor = Inverse(Scale());
  SetAxis(ID_SPACING_X, ID_FREQUENCY_X, m_unitX, resolutionX, factor, spacingX, frequencyX);
  SetAxis(ID_SPACING_Y, ID_FREQUENCY_Y, m_unitY, resolutionY, factor, spacingY, frequencyY);
}

BOOL CSettingsPage21708::OnSetActive() {
  const BOOL shown = CHelpPage::OnSetActive();
  const HWND page = m_hWnd;
  // The numbers are read before the limits are set again and are handed back as they stand, so
  // entries not yet confirmed are carried over when the page is shown again. If the sheet's unit
  // has changed, the label and limits follow it, but the numbers are not converted here.
  TakeSheetUnits(Plain(page, ID_SPACING_X), Plain(page, ID_SPACING_Y),
                 Plain(page, ID_FREQUENCY_X), Plain(page, ID_FREQUENCY_Y));
  return shown;
}

void CSettingsPage21708::ShowMode(int spacing) {
  const HWND page = m_hWnd;
  // m_spacingMode still holds the old mode here and must not be updated before these tests.
  // Numbers are converted on a real switch only; a click on the button already chosen leaves them
  // alone and adds no rounding.
  if (spacing && m_spacingMode == 0) {
    VfSetValue(page, ID_SPACING_X, SpacingOf(page, ID_FREQUENCY_X, m_unitX), UNIT_PLAIN);
    VfSetValue(page, ID_SPACING_Y, SpacingOf(page, ID_FREQUENCY_Y, m_unitY), UNIT_PLAIN);
  } else if (!spacing && m_spacingMode == 1) {
    // A spacing of 8 becomes 0.125 lines per unit; a spacing of 0 stays 0.
    VfSetValue(page, ID_FREQUENCY_X, Inverse(Plain(page, ID_SPACING_X)), UNIT_PLAIN);
    VfSetValue(page, ID_FREQUENCY_Y, Inverse(Plain(page, ID_SPACING_Y)), UNIT_PLAIN);
  }
  m_spacingMode = spacing ? 1 : 0;
  CheckRadioButton(page, ID_SPACING_MODE, ID_FREQUENCY_MODE,
                   spacing ? ID_SPACING_MODE : ID_FREQUENCY_MODE);
  SetDlgItemTextA(page, ID_MODE_LABEL, ResLoadString(spacing ? PANE_STR_SPACING : PANE_STR_FREQUENCY));
  for (int id : SPACING_CONTROLS) ::ShowWindow(::GetDlgItem(page, id), spacing ? SW_SHOWNA : SW_HIDE);
  for (int id : FREQUENCY_CONTROLS)
    ::ShowWindow(::GetDlgItem(page, id), spacing ? SW_HIDE : SW_SHOWNA);
}

BOOL CSettingsPage21708::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == ID_SPACING_MODE || id == ID_FREQUENCY_MODE)) {
    ShowMode(id == ID_SPACING_MODE);
    return TRUE;
  }
  return CHelpPage::OnCommand(wParam, lParam);
}

void CSettingsPage21708::OnOK() {
  const HWND page = m_hWnd;
  // The hidden pair falls behind as soon as the user types, since it is worked out only on a
  // switch, so the pair in view is read.
  if (m_spacingMode) {
    m_spacingX = Plain(page, ID_SPACING_X);
    m_spacingY = Plain(page, ID_SPACING_Y);
  } else {
    // Uses the same conversion as ShowMode, so confirming in frequency mode stores what switching
    // to spacings would have shown.
    m_spacingX = SpacingOf(page, ID_FREQUENCY_X, m_unitX);
    m_spacingY = SpacingOf(page, ID_FREQUENCY_Y, m_unitY);
  }
  // An option without a box keeps the value it had.
  for (int i = 0; i < PANE_OPTIONS; ++i)
    if (OPTION_BOXES[i]) m_options[i] = (int32_t)IsDlgButtonChecked(page, OPTION_BOXES[i]);
}
