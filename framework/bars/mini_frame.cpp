/*
 * Provides the small frames that bars float in. CFrameWnd::CreateFloatingFrame makes one,
 * FloatControlBar then positions it and docks the bar into m_wndDockBar, and closing it hides the
 * bars without destroying anything.
 */
#include "framework/bars/mini_frame.h"

#include "framework/wnd/wm_entries.h"

// CreateFloatingFrame builds the frame through its runtime class, which needs DYNCREATE.
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Added after the base call, so it extends the style chosen there.
  cs.dwExStyle |= WS_EX_TOOLWINDOW;
  return TRUE;
}

LRESULT CMiniFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND && FwPassMenuKeyToOwner(m_hWnd, wParam, lParam)) return 0;
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CMiniFrameWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style,
                             const RECT& rect, CWnd* owner, UINT id) {
  m_strTitle = title ? title : "";
  // The default rectangle becomes zero position and size; the caller places the frame later.
  const bool byDefault = CRect(rect) == rectDefault;
  return CWnd::CreateEx(exStyle, className, title, style, byDefault ? 0 : rect.left,
                        byDefault ? 0 : rect.top, byDefault ? 0 : rect.right - rect.left,
                        byDefault ? 0 : rect.bottom - rect.top, owner ? owner->m_hWnd : 0,
                        (HMENU)(UINT_PTR)id, nullptr);
}

BOOL CMiniDockFrameWnd::Create(CFrameWnd* owner, DWORD barStyle) {
  // Laid out once a bar is docked into it.
  m_bInRecalcLayout = true;
  if (!CreateEx(0, nullptr, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | FWS_SNAPTOBARS, rectDefault,
                owner)) {
    return FALSE;
  }
  m_bInRecalcLayout = false;
  // Only the orientation survives: CBRS_ALIGN_RIGHT becomes left, CBRS_ALIGN_BOTTOM becomes top.
  DWORD style = (barStyle & CBRS_ORIENT_VERT) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  style |= barStyle & CBRS_FLOAT_MULTI;
  // Made on the owner, so that the owner counts it among its bars, then moved in here.
  m_wndDockBar.m_bAutoDelete = FALSE;
  // The dock bar is a member of this frame, so auto-delete had to be off before its window exists.
  if (!m_wndDockBar.Create(owner, WS_CHILD | WS_VISIBLE | style, AFX_IDW_DOCKBAR_FLOAT)) {
    DestroyWindow();
    return FALSE;
  }
  m_wndDockBar.SetParent(this);
  return TRUE;
}

// Hidden bars stay in m_arrBars, so the indices hold during the loop. ShowControlBar hides the
// frame once no bar in it is visible.
void CMiniDockFrameWnd::OnClose() {
  // Closing hides the bars; the frame follows them.
  for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
    if (auto* bar = static_cast<CControlBar*>(m_wndDockBar.m_arrBars.GetAt(i)))
      if (CFrameWnd* site = bar->m_pDockSite) site->ShowControlBar(bar, FALSE, FALSE);
}
