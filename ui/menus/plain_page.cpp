#include "ui/menus/plain_page.h"

#include "foundation/app_handles.h"
#include "foundation/ui/context_help.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/messages.h"

IMPLEMENT_DYNAMIC(CPlainPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CPlainPage, CPropertyPage)
  ON_MESSAGE(WM_HELP, &CPlainPage::OnHelpInfo)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CPlainPage::CPlainPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId), m_nIDHelp(templateId) {}

BOOL CPlainPage::OnInitDialog() {
  const BOOL result = CPropertyPage::OnInitDialog();
  ModifyStyleEx(0, WS_EX_CONTEXTHELP);
  return result;
}

BOOL CPlainPage::CreateModeless(CWnd* parent) { return Create(m_nIDTemplate, parent); }

BOOL CPlainPage::EnsureCreated(CWnd* parent) {
  return m_hWnd != 0 ? TRUE : CreateModeless(parent);
}

LRESULT CPlainPage::Query() {
  if (m_hook == nullptr) return 0;
  LRESULT value = 0;
  m_hook(0, PLAIN_PAGE_QUERY, 0, (LPARAM)&value);
  return value;
}

LRESULT CPlainPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_hook == nullptr) return CPropertyPage::WindowProc(message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    const LRESULT framework = CPropertyPage::WindowProc(message, wParam, lParam);
    const LRESULT hooked = m_hook(m_hWnd, message, wParam, lParam);
    return hooked != 0 ? hooked : framework;
  }
  if (const LRESULT hooked = m_hook(m_hWnd, message, wParam, lParam)) return hooked;
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

LRESULT CPlainPage::OnHelpInfo(WPARAM wParam, LPARAM lParam) {
  char helpFile[MAX_PATH];
  AppGetHelpPath(helpFile, sizeof helpFile);
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info && info->iContextType == HELPINFO_WINDOW)
    return HelpWhatsThis(AppGetResourceModule(), helpFile, wParam, info, (int)m_nIDHelp);
  HelpShowTopic(helpFile, m_hWnd, m_nIDHelp);
  return 1;
}

void CPlainPage::OnContextMenu(CWnd* window, CPoint point) {
  if (window == nullptr || window->m_hWnd == m_hWnd) return;
  char helpFile[MAX_PATH];
  AppGetHelpPath(helpFile, sizeof helpFile);
  HelpContextMenuWnd(AppGetResourceModule(), helpFile, window, point.x, point.y, (int)m_nIDHelp);
}
