#include "ui/frame/rollups/tree_rollup_panel.h"

#include "platform/user/messages.h"
#include "ui/frame/rollups/rollup_group_panel.h"
#include "platform/user/position.h"

IMPLEMENT_DYNAMIC(CTreeRollupPanel, CRollupPanel)

CTreeRollupPanel::CTreeRollupPanel(CRollupGroupPanel* window, int panelId, UINT templateId,
                                   UINT openCommand, UINT helpId, int resizable, int pageFlag)
    : m_window(window),
      m_panelId(panelId),
      m_openCommand(openCommand),
      m_resizable(resizable),
      m_pageFlag(pageFlag) {
  m_nIDTemplate = templateId;
  m_nIDHelp = helpId;
}

BOOL CTreeRollupPanel::OnInitDialog() {
  const BOOL focus = CRollupPanel::OnInitDialog();
  m_open = 1;
  ::GetWindowRect(m_hWnd, &m_rect);
  if (HWND parent = ::GetParent(m_hWnd)) MapWindowPoints(0, parent, (LPPOINT)&m_rect, 2);
  return focus;
}

LRESULT CTreeRollupPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_proc == nullptr) return CRollupPanel::WindowProc(message, wParam, lParam);
  // The framework's initialisation (the tool tip) comes first, its destruction last.
  if (message == WM_INITDIALOG) {
    const LRESULT focus = CRollupPanel::WindowProc(message, wParam, lParam);
    const INT_PTR answer = m_proc(m_hWnd, message, wParam, m_initParam);
    return answer == ROLLUP_NOT_CONSUMED ? focus : answer;
  }
  const HWND self = m_hWnd;
  const INT_PTR answer = m_proc(self, message, wParam, lParam);
  if (message == WM_DESTROY || answer == ROLLUP_NOT_CONSUMED)
    return CRollupPanel::WindowProc(message, wParam, lParam);
  return answer;
}

void CTreeRollupPanel::PostNcDestroy() { m_open = 0; }

BOOL CTreeRollupPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == ROLLUP_CMD_CLOSE && lParam == 0) {
    DestroyWindow();
    return TRUE;
  }
  return CRollupPanel::OnCommand(wParam, lParam);
}
