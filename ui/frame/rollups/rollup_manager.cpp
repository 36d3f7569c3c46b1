#include "ui/frame/rollups/rollup_manager.h"

#include <new>

#include "framework/wnd/wnd.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

CRollupManager::CRollupManager(HWND owner) : m_owner(owner), m_commandTarget(owner) {}

CRollupManager::~CRollupManager() {
  for (auto* list : {&m_left, &m_right}) {
    while (!list->empty()) {
      delete list->back();
      list->pop_back();
    }
  }
}

bool CRollupManager::AddPanels(const RollupPanelDef* defs, int count, UINT firstGroupId,
                               UINT lastGroupId) {
  if (defs == nullptr || count <= 0) return false;
  m_firstGroupId = firstGroupId;
  m_lastGroupId = lastGroupId;
  for (int i = 0; i < count; ++i)
    if (!CreateFromDef(defs[i])) return false;
  return true;
}

bool CRollupManager::CreateFromDef(const RollupPanelDef& def) {
  CWnd* parent = CWnd::FromHandle(m_owner);
  CRollupGroupPanel* window = def.windowId == -1 ? nullptr : FindWindowById(def.windowId);
  if (window == nullptr) {
    window = new (std::nothrow) CRollupGroupPanel(this, parent, def.windowId, UINT(def.titleId),
                                                  1, def.docked, def.windowWord,
                                                  def.windowId == -1 ? 1 : def.windowFlag,
                                                  def.side);
    if (window == nullptr) return false;
    window->m_commandTarget = m_commandTarget;
    ListOf(window->m_side).push_back(window);
  }
  auto* page = new (std::nothrow)
      CTreeRollupPanel(window, def.panelId, UINT(def.templateId), UINT(def.openCommand),
                       UINT(def.helpId), def.resizable, def.pageFlag);
  if (page == nullptr) return false;
  page->m_proc = def.proc;
  window->AddPage(page);
  return true;
}

void CRollupManager::SetPanelProcedures(const RollupPanelProc* pairs, int count) {
  for (int i = 0; pairs && i < count; ++i)
    if (CTreeRollupPanel* page = FindRollUp(pairs[i].panelId)) page->m_proc = pairs[i].proc;
}

CTreeRollupPanel* CRollupManager::FindPage(std::vector<CRollupGroupPanel*>& list, int panelId,
                                           CRollupGroupPanel** window) {
  for (CRollupGroupPanel* w : list) {
    if (window) *window = w;
    if (CTreeRollupPanel* page = w->PageById(panelId)) return page;
  }
  return nullptr;
}

CTreeRollupPanel* CRollupManager::FindRollUp(int panelId) {
  CTreeRollupPanel* page = FindPage(m_left, panelId, nullptr);
  return page ? page : FindPage(m_right, panelId, nullptr);
}

CRollupGroupPanel* CRollupManager::FindWindowById(int windowId) {
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list)
      if (w->m_windowId == windowId) return w;
  return nullptr;
}

CRollupPanel* CRollupManager::RollUpFindByWindow(HWND handle) {
  if (handle == 0) return nullptr;
  for (auto* list : {&m_left, &m_right}) {
    for (CRollupGroupPanel* w : *list) {
      if (w->m_hWnd == handle) return w;
      for (CTreeRollupPanel* page : w->m_pages)
        if (page->m_hWnd == handle) return page;
    }
  }
  return nullptr;
}

CTreeRollupPanel* CRollupManager::OpenRollUp(int panelId, int unroll, LPARAM param, int atPoint,
                                             int x, int y, int show) {
  CRollupGroupPanel* window = nullptr;
  CTreeRollupPanel* page = FindPage(m_left, panelId, &window);
  if (page == nullptr) page = FindPage(m_right, panelId, &window);
  if (page == nullptr) return nullptr;
  if (atPoint) {
    window->m_docked = 0;
    window->m_savedRect = {x, y, x + 1, y + 1};
  }
  return ShowPage(window, page, unroll, param, show);
}

CTreeRollupPanel* CRollupManager::ShowPage(CRollupGroupPanel* window, CTreeRollupPanel* page,
                                           int unroll, LPARAM param, int show) {
  if (window == nullptr || page == nullptr) return page;
  if (!window->EnsureCreated()) return nullptr;
  CTreeRollupPanel* current = window->CurrentPage();
  if (current != page) {
    if (current && current->m_open && current->m_hWnd)
      current->SendMessage(WM_COMMAND, ROLLUP_CMD_CLOSE, 0);
    if (!unroll && window->m_rolledUp) return page;
  } else if (!unroll && page->m_open) {
    return page;
  }
  if (window->ShowPageInWindow(page, param, show)) return page;
  // A page without its dialog leaves no empty window behind.
  window->DestroyWindow();
  return nullptr;
}

int CRollupManager::IsPageOpen(int panelId) {
  const CTreeRollupPanel* page = FindRollUp(panelId);
  return page ? page->m_open : 0;
}

HWND CRollupManager::GetPageHandle(int panelId) {
  const CTreeRollupPanel* page = FindRollUp(panelId);
  return page && page->m_open ? page->m_hWnd : 0;
}

BOOL CRollupManager::PostToPage(int panelId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (panelId < 0) {
    BOOL posted = FALSE;
    for (auto* list : {&m_left, &m_right})
      for (CRollupGroupPanel* w : *list) {
        CTreeRollupPanel* page = w->CurrentPage();
        if (w->m_hWnd && page && page->m_hWnd)
          posted = PostMessageA(page->m_hWnd, message, wParam, lParam) || posted;
      }
    return posted;
  }
  const HWND page = GetPageHandle(panelId);
  return page ? PostMessageA(page, message, wParam, lParam) : FALSE;
}

bool CRollupManager::SetPageSize(int panelId, int width, int height) {
  CTreeRollupPanel* page = FindRollUp(panelId);
  if (page == nullptr || page->m_hWnd == 0) return false;
  ::SetWindowPos(page->m_hWnd, 0, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  page->m_rect.right = page->m_rect.left + width;
  page->m_rect.bottom = page->m_rect.top + height;
  page->m_window->FitToPage(page);
  return true;
}

bool CRollupManager::GetPageRect(int panelId, RECT* rect) {
  const CTreeRollupPanel* page = FindRollUp(panelId);
  if (page == nullptr || page->m_hWnd == 0 || rect == nullptr) return false;
  *rect = page->m_rect;
  return true;
}

void CRollupManager::SetPageStayOpen(int panelId, int value) {
  if (CTreeRollupPanel* page = FindRollUp(panelId)) page->m_stayOpen = value;
}

void CRollupManager::ShowAll(int show) {
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list)
      if (w->m_hWnd) ::ShowWindow(w->m_hWnd, show ? SW_SHOWNORMAL : SW_HIDE);
}

CRollupManager* RollupManagerOf(CRollupHost* host) {
  return dynamic_cast<CRollupManager*>(host);
}
