/*
 * Constructs the sheet and sets the no-Apply flag before the window exists.
 */
#include "ui/menus/customize_sheet.h"

IMPLEMENT_DYNAMIC(CCustomizeSheet, CHelpSheet)

CCustomizeSheet::CCustomizeSheet(LPCSTR caption, CWnd* parent, int startPage)
    : CHelpSheet(caption, 0, nullptr, 0, 0, parent, startPage) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
}
