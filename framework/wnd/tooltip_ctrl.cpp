#include "framework/wnd/tooltip_ctrl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  if (!TooltipRegisterClass()) return FALSE;
  return CreateEx(0, TOOLTIPS_CLASSA, "", WS_POPUP | style, 0, 0, 0, 0,
                  parent ? parent->m_hWnd : 0, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCSTR text) {
  if (tool == nullptr || m_hWnd == 0) return FALSE;
  TOOLINFO info = {};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND;
  info.hwnd = ::GetParent(tool->m_hWnd);
  info.uId = (UINT_PTR)tool->m_hWnd;
  info.lpszText = const_cast<LPSTR>(text);
  return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&info);
}
