/*
 * Edits a cell-list bar's settings on a dialog page. On opening, LoadSettings fills the members
 * and ShowSettings puts them into the controls. OnOK reads the controls back, compares them with
 * those members to find what the bar must be told, then updates the members and calls
 * SaveSettings. The members therefore have to hold the previous state until the comparisons are
 * done. Without a bar, loading and applying are both skipped.
 */
#include "ui/frame/palette_bar_page.h"

#include <algorithm>

#include "foundation/settings.h"
#include "foundation/units.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/msg_map.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"
#include "ui/frame/cell_list_bar.h"

IMPLEMENT_DYNCREATE(CDockedBarPage, CPlainPage)

BEGIN_MESSAGE_MAP(CDockedBarPage, CPlainPage)
  ON_BN_CLICKED(CDockedBarPage::ID_LEFT_ONLY, &CDockedBarPage::OnLeftOnly)
  ON_BN_CLICKED(CDockedBarPage::ID_RIGHT_TOO, &CDockedBarPage::OnRightToo)
END_MESSAGE_MAP()

namespace {

constexpr uint32_t ROWS_FIELD_STYLE = 128;
constexpr int MODE_SINGLE = 2, MODE_MULTIPLE = 4;

}  // namespace

CDockedBarPage::CDockedBarPage(CCellListBar* bar) : CPlainPage(TEMPLATE, 0), m_bar(bar) {}

void CDockedBarPage::DoDataExchange(CDataExchange* pDX) {
  CPlainPage::DoDataExchange(pDX);
  DDX_Control(pDX, ID_LARGE, m_largeCheck);
  DDX_Control(pDX, ID_ALLOW_NONE, m_allowNoneCheck);
  DDX_Control(pDX, ID_MULTIPLE, m_multipleCheck);
}

BOOL CDockedBarPage::OnInitDialog() {
  if (!CPlainPage::OnInitDialog()) return FALSE;
  // The row field must be attached and limited before ShowSettings gives it a value; if either
  // step fails, the page reports failure.
  if (!VfAttach(m_hWnd, ID_ROWS, ROWS_FIELD_STYLE, 0, 0, 0, nullptr) ||
      !VfSetLimits(m_hWnd, ID_ROWS, MIN_ROWS, MAX_ROWS, 1, nullptr, UNIT_PLAIN_WHOLE, 0, 1,
                   UNIT_PLAIN_WHOLE))
    return FALSE;
  LoadSettings();
  ShowSettings();
  return TRUE;
}

// What the bar's section holds; with nothing saved (no rows), the live bar's state.
void CDockedBarPage::LoadSettings() {
  if (m_bar == nullptr) return;
  const char* section = m_bar->m_barName;
  m_rows = IniGetInt(section, CELL_BAR_KEY_ROWS, 0);
  // Zero can stand for "nothing saved" because OnOK clamps the rows to at least 1 before saving.
  // The large-cell setting then starts at 0 and is not asked of the bar.
  if (m_rows == 0) {
    m_large = 0;
    m_rows = m_bar->m_depth;
    m_style = m_bar->m_cellList ? m_bar->m_cellList->style : 0;
  } else {
    m_large = IniGetInt(section, CELL_BAR_KEY_LARGE, 0);
    m_style = uint32_t(IniGetInt(section, CELL_BAR_KEY_STYLE, 0));
  }
  // A saved value outside the range is pulled in, so 9 becomes 7 and -2 becomes 1.
  m_rows = std::clamp(m_rows, MIN_ROWS, MAX_ROWS);
  m_multiple = (m_style & MODE_MULTIPLE) != 0;
  m_rightSelect = (m_style & CELL_RIGHTSELECT) != 0;
  m_allowNone = (m_style & CELL_ALLOWNONE) != 0;
}

void CDockedBarPage::ShowSettings() {
  m_multipleCheck.SetCheck(m_multiple ? BST_CHECKED : BST_UNCHECKED);
  m_allowNoneCheck.SetCheck(m_allowNone ? BST_CHECKED : BST_UNCHECKED);
  m_largeCheck.SetCheck(m_large ? BST_CHECKED : BST_UNCHECKED);
  VfSetValue(m_hWnd, ID_ROWS, m_rows, UNIT_PLAIN_WHOLE);
  ::CheckRadioButton(m_hWnd, ID_LEFT_ONLY, ID_RIGHT_TOO, m_rightSelect ? ID_RIGHT_TOO : ID_LEFT_ONLY);
  // CheckRadioButton sends no click notification, so the note has to be hidden by a direct call.
  if (!m_rightSelect) OnLeftOnly();
}

void CDockedBarPage::OnLeftOnly() { ::ShowWindow(::GetDlgItem(m_hWnd, ID_RIGHT_NOTE), SW_HIDE); }

void CDockedBarPage::OnRightToo() { ::ShowWindow(::GetDlgItem(m_hWnd, ID_RIGHT_NOTE), SW_SHOW); }

void CDockedBarPage::OnOK() {
  if (m_bar == nullptr) return;
  // What the controls hold now.
  const int multiple = m_multipleCheck.GetCheck() == BST_CHECKED;
  const int allowNone = m_allowNoneCheck.GetCheck() == BST_CHECKED;
  const int large = m_largeCheck.GetCheck() == BST_CHECKED;
  // Adding 0.5 before the cut to int rounds to the nearest row: 2.6 becomes 3.1, then 3.
  const int rows = std::clamp(int(VfGetValue(m_hWnd, ID_ROWS, UNIT_PLAIN_WHOLE) + 0.5),
                              MIN_ROWS, MAX_ROWS);
  const int rightSelect = !::IsDlgButtonChecked(m_hWnd, ID_LEFT_ONLY);

  // The bar takes what changed.
  CCellListCtrl* list = m_bar->m_cellList.get();
  if (list) {
    // A bar without a list skips these three steps, but its choices are still stored and saved
    // below.
    if (multiple != m_multiple) list->SetMode(multiple ? MODE_MULTIPLE : MODE_SINGLE);
    if (allowNone != m_allowNone) {
      // Only the extended list class can allow an empty selection; with another list the choice is
      // saved without being applied.
      if (auto* withNone = dynamic_cast<CCellListCtrlEx*>(list)) withNone->SetAllowNone(allowNone);
    }
    if (rightSelect != m_rightSelect) list->SetRightSelect(rightSelect);
  }
  if (large != m_large) m_bar->SetLargeCells(large != 0);
  if (rows != m_rows) m_bar->SetDepth(rows);
  // Updated only after the comparisons above, so a second OK applies just what has changed since
  // this one.
  m_multiple = multiple;
  m_allowNone = allowNone;
  m_large = large;
  m_rows = rows;
  m_rightSelect = rightSelect;
  SaveSettings();
}

// Every setting written, changed or not; the style word keeps its other bits.
void CDockedBarPage::SaveSettings() {
  const char* section = m_bar->m_barName;
  IniSetInt(section, CELL_BAR_KEY_ROWS, m_rows);
  IniSetInt(section, CELL_BAR_KEY_LARGE, m_large);
  // The low three bits are cleared before the mode goes in, so two modes are never set together:
  // 13 with multiple selection becomes 8, then 12.
  uint32_t style = (m_style & ~7u) | uint32_t(m_multiple ? MODE_MULTIPLE : MODE_SINGLE);
  style = m_allowNone ? style | CELL_ALLOWNONE : style & ~CELL_ALLOWNONE;
  style = m_rightSelect ? style | CELL_RIGHTSELECT : style & ~CELL_RIGHTSELECT;
  // Keeping the new word makes the next save start from it.
  m_style = style;
  IniSetInt(section, CELL_BAR_KEY_STYLE, int(style));
}
