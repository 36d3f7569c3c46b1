// The layout of a frame's bars around its pane, and the command state of a window's controls.
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/wnd.h"

void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags, LPRECT rectParam,
                          LPCRECT rectClient, BOOL stretch) {
  FwSizeParentParams layout = {};
  CRect client;
  if (rectClient)
    client = *rectClient;
  else
    GetClientRect(client);
  layout.rect = client;
  layout.bStretch = stretch;
  layout.bQuery = (flags & reposQuery) != 0;

  // Each bar in Z order takes its side of what is left.
  HWND leftOverWnd = 0;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const UINT id = (UINT)::GetDlgCtrlID(child);
    if (id == leftOver)
      leftOverWnd = child;
    else if (id >= first && id <= last)
      SendMessageA(child, WM_SIZEPARENT, 0, (LPARAM)&layout);
  }

  if (layout.bQuery) {
    if (rectParam == nullptr) return;
    if (stretch)
      *rectParam = layout.rect;
    else
      *rectParam = {0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
    return;
  }
  if (leftOver == 0 || leftOverWnd == 0) return;
  CRect rest = layout.rect;
  if (flags & reposExtra) {
    rest.left += rectParam->left;
    rest.top += rectParam->top;
    rest.right -= rectParam->right;
    rest.bottom -= rectParam->bottom;
  }
  ::MoveWindow(leftOverWnd, rest.left, rest.top, rest.Width(), rest.Height(), TRUE);
}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
  CCmdUI state;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    state.m_pOther = FromHandle(child);
    state.m_nID = (UINT)::GetDlgCtrlID(child);
    // This window's own update handlers come first.
    if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    // Only push buttons are disabled for want of a handler; check boxes, radio buttons and
    // group boxes keep their state, other controls are not buttons.
    BOOL disable = disableIfNoHandler;
    if (disable) {
      const UINT type = state.m_pOther->GetStyle() & BS_TYPEMASK;
      if (!(state.m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) || type == BS_AUTOCHECKBOX ||
          type == BS_AUTO3STATE || type == BS_GROUPBOX || type == BS_AUTORADIOBUTTON)
        disable = FALSE;
    }
    state.DoUpdate(target, disable);
  }
}
