/*
 * Turns a ratio into a pair of lengths for editing, and the edited pair back into a ratio.
 * OnInitDialog fills the lists and derives the pair from m_ratio, so the ratio and both units have
 * to be set before the dialog opens. While it is open, OnCommand keeps the preset list and the
 * fields in step in both directions. OnOK stores the final ratio, the lengths and the first unit
 * in the members; m_unit2 stays as the caller set it.
 */
#include "ui/controls/ratio_dlg.h"

#include <cstdio>

#include "foundation/res_string.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "ui/controls/value_field_api.h"

IMPLEMENT_DYNAMIC(CPanelDlg21709, CHelpDlg)

const RatioPreset g_ratioPresets[RATIO_PRESETS] = {
    {1, 1},     {1, 2},     {1, 5},     {1, 10},     {1, 20},     {1, 25},    {1, 50},
    {1, 100},   {1, 200},   {1, 250},   {1, 500},    {1, 1000},   {1, 1250},  {1, 2000},
    {1, 2500},  {1, 5000},  {1, 10000}, {1, 20000},  {1, 25000},  {1, 50000}, {1, 100000},
    {2, 1},     {3, 1},     {4, 1},     {5, 1},      {6, 1},      {7, 1},     {8, 1},
    {9, 1},     {10, 1},
};

namespace {

constexpr double LENGTH_MIN = 0.00001, LENGTH_MAX = 1000000, LENGTH_STEP = 0.1;
constexpr int LENGTH_ROUNDING = 5;
constexpr int UNIT_LIST_FLAGS = UNIT_LIST_COMBO | UNIT_NAME_LONG;

}  // namespace

CPanelDlg21709::CPanelDlg21709(CWnd* parent) : CHelpDlg(RATIO_TEMPLATE, 0, nullptr, 0, parent) {}

const int* CPanelDlg21709::UnitList() const {
  return m_unitList ? m_unitList : UnitGetList(1);
}

BOOL CPanelDlg21709::OnInitDialog() {
  const BOOL result = CHelpDlg::OnInitDialog();
  const HWND dialog = m_hWnd;
  for (const auto& [id, value] : {std::pair{ID_FIRST, m_length1}, std::pair{ID_SECOND, m_length2}}) {
    VfAttach(dialog, id, 0, 0, 0, 0, nullptr);
    // The stored lengths are starting values; the pair worked out from m_ratio replaces them
    // further down.
    VfSetLimits(dialog, id, LENGTH_MIN, LENGTH_MAX, value, nullptr, UNIT_PLAIN, 0, LENGTH_STEP,
                UNIT_PLAIN);
    VfSetRounding(dialog, id, LENGTH_ROUNDING);
  }
  UnitFillList(dialog, ID_UNIT, UnitList(), UNIT_LIST_FLAGS);
  // Entries are found by position later, so the combo must keep the table's order: entry i is
  // g_ratioPresets[i], and the extra text added last has index 30, RATIO_PRESETS.
  for (const RatioPreset& p : g_ratioPresets) {
    char text[64];
    std::snprintf(text, sizeof text, "%g : %g", p.first, p.second);
    SendDlgItemMessageA(dialog, ID_PRESETS, CB_ADDSTRING, 0, (LPARAM)text);
  }
  SendDlgItemMessageA(dialog, ID_PRESETS, CB_ADDSTRING, 0, (LPARAM)ResLoadString(RATIO_STR_OTHER));

  // A ratio below 1 shows as n : 1, any other as 1 : n; none at all as 1 : 1.
  const double ratio = m_ratio > 0 ? m_ratio : 1;
  const bool sameUnits = m_unit1 == m_unit2;
  double first = 1, second = 1;
  // With equal units 0.02 shows as 50 : 1, and 50 as 1 : 50. The ratio compares internal lengths,
  // so with differing units the side that is not 1 is converted.
  if (ratio < 1) {
    first = sameUnits ? 1 / ratio
                      : UnitConvert(m_unit1, m_unit2, UNIT_DEFAULT_RESOLUTION, 1 / ratio);
  } else {
    second =
        sameUnits ? ratio : UnitConvert(m_unit2, m_unit1, UNIT_DEFAULT_RESOLUTION, ratio);
  }
  VfSetValue(dialog, ID_FIRST, first, UNIT_PLAIN);
  VfSetValue(dialog, ID_SECOND, second, UNIT_PLAIN);
  UnitSelect(dialog, ID_UNIT, UNIT_LIST_FLAGS, m_unit1);
  SetDlgItemTextA(dialog, ID_SECOND_UNIT, UnitGetName(m_unit2, UNIT_NAME_LONG));
  SelectMatchingPreset();
  return result;
}

void CPanelDlg21709::SelectMatchingPreset() {
  int entry = RATIO_PRESETS;
  const int unit = UnitGetSelected(m_hWnd, ID_UNIT, UnitList(), UNIT_LIST_FLAGS);
  if (unit == m_unit2) {
    const double first = VfGetValue(m_hWnd, ID_FIRST, UNIT_PLAIN);
    const double second = VfGetValue(m_hWnd, ID_SECOND, UNIT_PLAIN);
    // The pairs are compared, not their quotients: 2 : 4 selects the last entry, not 1 : 2.
    for (int i = 0; i < RATIO_PRESETS && entry == RATIO_PRESETS; i++) {
      if (g_ratioPresets[i].first == first && g_ratioPresets[i].second == second) entry = i;
    }
  }
  SendDlgItemMessageA(m_hWnd, ID_PRESETS, CB_SETCURSEL, entry, 0);
}

void CPanelDlg21709::ReadControls() {
  m_unit1 = UnitGetSelected(m_hWnd, ID_UNIT, UnitList(), UNIT_LIST_FLAGS);
  m_length1 = VfGetValue(m_hWnd, ID_FIRST, UNIT_PLAIN);
  m_length2 = VfGetValue(m_hWnd, ID_SECOND, UNIT_PLAIN);
}

BOOL CPanelDlg21709::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == ID_PRESETS && code == CBN_SELCHANGE) {
    const LRESULT entry = SendDlgItemMessageA(m_hWnd, ID_PRESETS, CB_GETCURSEL, 0, 0);
    // The last entry, index 30, has no pair, so picking it leaves the fields alone. A preset also
    // sets the first unit to the second's, so that 1 : 50 gives a ratio of 50.
    if (entry >= 0 && entry < RATIO_PRESETS) {
      VfSetValue(m_hWnd, ID_FIRST, g_ratioPresets[entry].first, UNIT_PLAIN);
      VfSetValue(m_hWnd, ID_SECOND, g_ratioPresets[entry].second, UNIT_PLAIN);
      UnitSelect(m_hWnd, ID_UNIT, UNIT_LIST_FLAGS, m_unit2);
    }
  } else if (((id == ID_FIRST || id == ID_SECOND) && code == VFN_COMMITTED) ||
             (id != ID_PRESETS && code == CBN_SELENDOK)) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so selecting the matching entry does not write back
    // into the fields.
    ReadControls();
    SelectMatchingPreset();
  }
  return CHelpDlg::OnCommand(wParam, lParam);
}

double CPanelDlg21709::ComputeRatio() {
  const int unit = UnitGetSelected(m_hWnd, ID_UNIT, UnitList(), UNIT_LIST_FLAGS);
  const double second = UnitToInternal(m_unit2, UNIT_DEFAULT_RESOLUTION,
                                       VfGetValue(m_hWnd, ID_SECOND, UNIT_PLAIN));
  const double first =
      UnitToInternal(unit, UNIT_DEFAULT_RESOLUTION, VfGetValue(m_hWnd, ID_FIRST, UNIT_PLAIN));
  // Lengths 2 and 5 in one unit give 2.5; a first length of 0 gives 1 instead of a division by
  // zero.
  return first != 0 ? second / first : 1;
}

void CPanelDlg21709::OnOK() {
  m_ratio = ComputeRatio();
  ReadControls();
  CHelpDlg::OnOK();
}
