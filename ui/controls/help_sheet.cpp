/*
 * Ties the placement keeper to a property sheet's life: a constructor sets it up by caption,
 * OnInitDialog restores, and the window's destruction saves. The help classes add their members
 * and a control menu hook that does nothing by default.
 */
#include "ui/controls/help_sheet.h"

IMPLEMENT_DYNCREATE(CPlacedSheet, CPropertySheet)
IMPLEMENT_DYNAMIC(CHelpSheet, CPlacedSheet)
IMPLEMENT_DYNAMIC(CHelpPage, CPropertyPage)

namespace {

// The base needs a real page index, so -1 becomes 0 here, while the keeper still gets the -1 and
// can tell that no page was asked for.
UINT FirstPage(int startPage) { return startPage == -1 ? 0 : (UINT)startPage; }

}  // namespace

CPlacedSheet::CPlacedSheet() { m_placement.InitById(0, nullptr, -1); }

CPlacedSheet::CPlacedSheet(LPCSTR caption, CWnd* parent, int startPage)
    : CPropertySheet(caption, parent, FirstPage(startPage)) {
  m_placement.InitByText(caption, this, startPage);
}

CPlacedSheet::CPlacedSheet(UINT captionId, CWnd* parent, int startPage)
    : CPropertySheet(captionId, parent, FirstPage(startPage)) {
  m_placement.InitById(captionId, this, startPage);
}

// While this destructor runs, virtual calls still reach this class's WindowProc; in the base's
// destructor they no longer would.
CPlacedSheet::~CPlacedSheet() {
  // Destroyed here, the window still saves its placement.
  if (m_hWnd) DestroyWindow();
  m_placement.Free();
}

BOOL CPlacedSheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  // Comes after the base, which must have set up the sheet first.
  m_placement.Restore();
  return result;
}

LRESULT CPlacedSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Saved before the base handles the message, while the window still exists.
  if (message == WM_DESTROY) m_placement.Save();
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

CHelpSheet::CHelpSheet(LPCSTR caption, UINT menuId, const uint32_t* menuTable, int option,
                       UINT layoutId, CWnd* parent, int startPage)
    : CPlacedSheet(caption, parent, startPage),
      m_layoutId((int32_t)layoutId),
      m_menuId((int32_t)menuId),
      m_menuTable(menuTable),
      m_option(option) {}

CHelpSheet::CHelpSheet(UINT captionId, UINT menuId, const uint32_t* menuTable, int option,
                       UINT layoutId, CWnd* parent, int startPage)
    : CPlacedSheet(captionId, parent, startPage),
      m_layoutId((int32_t)layoutId),
      m_menuId((int32_t)menuId),
      m_menuTable(menuTable),
      m_option(option) {}

int CHelpSheet::OnPrepareControlMenu(int, int, int, CMenu*) { return 0; }

CHelpPage::CHelpPage(UINT templateId, UINT menuId, const uint32_t* menuTable, int option,
                     UINT captionId)
    : CPropertyPage(templateId, captionId),
      m_templateId((int32_t)templateId),
      m_menuId((int32_t)menuId),
      m_menuTable(menuTable),
      m_option(option) {}

int CHelpPage::OnPrepareControlMenu(int, int, int, CMenu*) { return 0; }
