/*
 * Gives framework dialogs and plain dialog procedures the same placement and help behaviour by two
 * routes: the message map of CAppDialog and the switch in AppDialogDefault. Both restore the
 * window's place at initialisation and save it on WM_DESTROY, under the template id that also
 * picks the help topic. The Help button's id and g_helpFile are shared, so a change of behaviour
 * in one route needs its match in the other.
 */
#include "ui/shell/app_dialog.h"

#include "foundation/app_handles.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/messages.h"
#include "ui/shell/image_app.h"

namespace {

constexpr UINT ID_HELP_BUTTON = 9;

}  // namespace

BEGIN_MESSAGE_MAP(CAppDialog, CDialog)
  ON_WM_DESTROY()
  ON_COMMAND(ID_HELP_BUTTON, &CAppDialog::OnHelp)
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_HELP, &CAppDialog::OnHelpInfo)
END_MESSAGE_MAP()

CAppDialog::CAppDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_templateId(templateId) {}

BOOL CAppDialog::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  DlgRestorePlacement(AppGetInstance(), m_hWnd, (int)m_templateId);
  return result;
}

void CAppDialog::OnDestroy() {
  // Saved ahead of the base handler, while m_hWnd still names a window whose place can be read.
  DlgSavePlacement(AppGetInstance(), m_hWnd, (int)m_templateId);
  CDialog::OnDestroy();
}

void CAppDialog::OnHelp() { HelpShowTopic(g_helpFile, m_hWnd, m_templateId); }

void CAppDialog::OnContextMenu(CWnd* window, CPoint point) {
  // False means no help menu was shown, so the message goes on to default processing.
  if (!HelpContextMenuWnd(AppGetResourceModule(), g_helpFile, window, point.x, point.y,
                          (int)m_templateId))
    Default();
}

LRESULT CAppDialog::OnHelpInfo(WPARAM wParam, LPARAM lParam) {
  return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                       reinterpret_cast<const HELPINFO*>(lParam), (int)m_templateId);
}

INT_PTR AppDialogDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int templateId,
                         bool* handled) {
  *handled = true;
  switch (message) {
    case WM_INITDIALOG:
      UiSetFontAll(dialog);
      DlgRestorePlacement(AppGetInstance(), dialog, templateId);
      return TRUE;
    case WM_DESTROY:
      DlgSavePlacement(AppGetInstance(), dialog, templateId);
      return TRUE;
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), templateId);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, (HWND)wParam, lParam, templateId);
    case WM_COMMAND:
      // Other commands fall out as not handled, so the dialog's own buttons still reach its
      // procedure.
      if (LOWORD(wParam) != ID_HELP_BUTTON) break;
      HelpShowTopic(g_helpFile, dialog, (DWORD)templateId);
      return TRUE;
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return UiNoHandler(dialog, message, wParam, lParam);
      break;
  }
  *handled = false;
  return FALSE;
}
