#include "ui/frame/rollups/rollup_group_panel.h"

#include "foundation/app_handles.h"
#include "foundation/ui/placement.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

IMPLEMENT_DYNAMIC(CRollupGroupPanel, CRollupPanel)

BEGIN_MESSAGE_MAP(CRollupGroupPanel, CRollupPanel)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CRollupGroupPanel::CRollupGroupPanel(CRollupManager* manager, CWnd* parent, int windowId,
                                     UINT titleId, int rolledUp, int docked, int windowWord,
                                     int windowFlag, int side)
    : m_manager(manager),
      m_windowId(windowId),
      m_titleId(titleId),
      m_windowFlag(windowFlag),
      m_rolledUp(rolledUp),
      m_windowWord(windowWord),
      m_docked(docked),
      m_side(side & 0xFF),
      m_commandTarget(parent ? parent->m_hWnd : 0) {
  m_pParentWnd = parent;
  if (titleId) m_title.LoadString(titleId);
}

CRollupGroupPanel::~CRollupGroupPanel() {
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
  for (CTreeRollupPanel* page : m_pages) delete page;
}

void CRollupGroupPanel::AddPage(CTreeRollupPanel* page) {
  m_pages.push_back(page);
  page->m_window = this;
  m_current = page;
}

CTreeRollupPanel* CRollupGroupPanel::CurrentPage() {
  if (m_current == nullptr && !m_pages.empty()) m_current = m_pages.front();
  return m_current;
}

CTreeRollupPanel* CRollupGroupPanel::PageById(int panelId) {
  for (CTreeRollupPanel* page : m_pages)
    if (page->m_panelId == panelId) return page;
  return nullptr;
}

BOOL CRollupGroupPanel::EnsureCreated() {
  if (m_hWnd) return TRUE;
  if (!Create(ROLLUP_WINDOW_TEMPLATE, m_pParentWnd, 0)) return FALSE;
  m_shown = 1;
  return TRUE;
}

BOOL CRollupGroupPanel::ShowPageInWindow(CTreeRollupPanel* page, LPARAM param, BOOL show) {
  const bool fresh = !::IsWindowVisible(m_hWnd);
  if (!page->m_open) {
    if (!page->Create(page->m_nIDTemplate, this, param)) return FALSE;
    page->m_open = 1;
  }
  m_current = page;
  // A window of one page carries the page's title, else its own.
  if (m_title.IsEmpty() || m_pages.size() < 2) {
    page->LoadTitleFromTemplate();
    SetWindowTextA(m_hWnd, page->m_caption);
  } else {
    SetWindowTextA(m_hWnd, m_title);
  }
  FitToPage(page);
  m_rolledUp = 0;
  if (fresh) {
    if (m_savedRect.right > m_savedRect.left)
      SetWindowPos(nullptr, m_savedRect.left, m_savedRect.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
      PlaceFirstTime();
  }
  if (page->m_hWnd) ::ShowWindow(page->m_hWnd, SW_SHOW);
  if (show) ShowWindow(SW_SHOWNOACTIVATE);
  UpdateWindow();
  return TRUE;
}

void CRollupGroupPanel::FitToPage(CTreeRollupPanel* page) {
  if (page == nullptr || page->m_hWnd == 0) return;
  RECT r;
  ::GetWindowRect(page->m_hWnd, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  ::SetWindowPos(page->m_hWnd, 0, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRollupGroupPanel::PlaceFirstTime() {
  CTreeRollupPanel* page = CurrentPage();
  if (page && DlgRestorePlacement(AppGetInstance(), m_hWnd, page->m_panelId)) return;
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->m_hWnd == 0) return;
  RECT frame, self;
  ::GetWindowRect(main->m_hWnd, &frame);
  ::GetWindowRect(m_hWnd, &self);
  SetWindowPos(nullptr, frame.right - (self.right - self.left), frame.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRollupGroupPanel::Close() {
  if (m_hWnd == 0) return;
  if (CTreeRollupPanel* page = CurrentPage(); page && page->m_hWnd) page->DestroyWindow();
  DestroyWindow();
}

void CRollupGroupPanel::OnDestroy() {
  ::GetWindowRect(m_hWnd, &m_savedRect);
  if (CTreeRollupPanel* page = CurrentPage())
    DlgSavePlacement(AppGetInstance(), m_hWnd, page->m_panelId);
  CRollupPanel::OnDestroy();
}

void CRollupGroupPanel::OnClose() { Close(); }

BOOL CRollupGroupPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == ROLLUP_CMD_CLOSE && lParam == 0) {
    Close();
    return TRUE;
  }
  return CRollupPanel::OnCommand(wParam, lParam);
}

void CRollupGroupPanel::PostNcDestroy() { m_shown = 0; }
