/*
 * Gathers the six preference pages into one modal sheet and rearranges its buttons. The pages are
 * members of the sheet, so what AddPage and the display page are given stays valid as long as the
 * sheet lives; the order of the AddPage calls is the order of the tabs.
 */
#include "ui/shell/prefs_sheet.h"

#include "platform/comctl/property_sheet.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

CPrefsSheet::CPrefsSheet() : CAppPropertySheet(PREFS_STR_CAPTION, nullptr, 0) {
  AddPage(&m_generalPage);
  AddPage(&m_savePage);
  AddPage(&m_memoryPage);
  AddPage(&m_displayPage);
  AddPage(&m_marqueePage);
  AddPage(&m_plugInPage);
  // Points into the general page, so a new value of m_unit is seen there without copying.
  m_displayPage.m_measureUnit = &m_generalPage.m_unit;
}

BOOL CPrefsSheet::OnInitDialog() {
  const BOOL result = CAppPropertySheet::OnInitDialog();
  const HWND sheet = m_hWnd;
  ::SetWindowLongA(sheet, GWL_EXSTYLE, ::GetWindowLongA(sheet, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
  const HWND apply = ::GetDlgItem(sheet, ID_APPLY_NOW);
  const HWND cancel = ::GetDlgItem(sheet, IDCANCEL);
  const HWND ok = ::GetDlgItem(sheet, IDOK);
  if (apply && cancel && ok) {
    // Both rectangles are taken before either button moves, in the sheet's client coordinates,
    // which MoveWindow expects for a child.
    RECT applyRect, cancelRect;
    ::GetWindowRect(apply, &applyRect);
    ::GetWindowRect(cancel, &cancelRect);
    ::MapWindowPoints(0, sheet, (POINT*)&applyRect, 2);
    ::MapWindowPoints(0, sheet, (POINT*)&cancelRect, 2);
    ::EnableWindow(apply, FALSE);
    ::ShowWindow(apply, SW_HIDE);
    ::MoveWindow(cancel, applyRect.left, applyRect.top, applyRect.right - applyRect.left,
                 applyRect.bottom - applyRect.top, TRUE);
    ::MoveWindow(ok, cancelRect.left, cancelRect.top, cancelRect.right - cancelRect.left,
                 cancelRect.bottom - cancelRect.top, TRUE);
  }
  return result;
}

void RunPreferences() {
  CPrefsSheet sheet;
  sheet.DoModal();
}
