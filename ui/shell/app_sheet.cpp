/*
 * Restores a property sheet's place and last page when it opens, saves its placement when it is
 * destroyed, and routes its help requests. Two keys are at work: the first page's template id
 * names the stored placement, and the active page's id picks the help topic. The casts to
 * CAppPropertyPage are unchecked, so every page added to such a sheet must derive from that class.
 */
#include "ui/shell/app_sheet.h"

#include "foundation/app_handles.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/messages.h"
#include "ui/shell/image_app.h"

namespace {

constexpr UINT ID_HELP_BUTTON = 9;

}  // namespace

BEGIN_MESSAGE_MAP(CAppPropertySheet, CPropertySheet)
  ON_WM_DESTROY()
  ON_COMMAND(ID_HELP_BUTTON, &CAppPropertySheet::OnHelp)
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_HELP, &CAppPropertySheet::OnHelpInfo)
END_MESSAGE_MAP()

CAppPropertySheet::CAppPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage) {}

int CAppPropertySheet::FirstPageKey() const {
  const auto* first = static_cast<const CAppPropertyPage*>(GetPage(0));
  return first ? (int)first->TemplateId() : 0;
}

UINT CAppPropertySheet::ActivePageKey() const {
  const auto* page = static_cast<const CAppPropertyPage*>(GetActivePage());
  return page ? page->TemplateId() : 0;
}

// The sheet takes the place and the page it was closed with; a stored page that is not one
// of this sheet's is ignored.
BOOL CAppPropertySheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  // Taken from page 0, not the active page, so the key is the same here and in OnDestroy whichever
  // page is showing.
  const int key = FirstPageKey();
  DlgRestorePlacement(AppGetInstance(), m_hWnd, key);
  const int saved = DlgGetSavedPage(AppGetInstance(), key);
  // The bounds are tested before the switch because the stored number may come from a sheet with
  // more pages.
  if (saved >= 0 && GetPage(saved) != nullptr) SetActivePage(saved);
  return result;
}

void CAppPropertySheet::OnDestroy() {
  DlgSavePlacement(AppGetInstance(), m_hWnd, FirstPageKey());
  CPropertySheet::OnDestroy();
}

void CAppPropertySheet::OnHelp() { HelpShowTopic(g_helpFile, m_hWnd, ActivePageKey()); }

void CAppPropertySheet::OnContextMenu(CWnd* window, CPoint point) {
  // The page is looked up at each request, so help follows the user from tab to tab.
  if (!HelpContextMenuWnd(AppGetResourceModule(), g_helpFile, window, point.x, point.y,
                          (int)ActivePageKey()))
    Default();
}

LRESULT CAppPropertySheet::OnHelpInfo(WPARAM wParam, LPARAM lParam) {
  return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                       reinterpret_cast<const HELPINFO*>(lParam), (int)ActivePageKey());
}
