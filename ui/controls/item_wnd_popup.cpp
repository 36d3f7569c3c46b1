// The item-list window's pop-up: opening it below (or above) the window, the pop-up window with
// its grid and push button, and the grid's hooks back to the owner window.
#include <algorithm>

#include "foundation/sys_util.h"
#include "foundation/ui/ui_resources.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/controls/item_wnd.h"

IMPLEMENT_DYNAMIC(CItemPopupWnd, CWnd)
IMPLEMENT_DYNAMIC(CItemPopupPanel, CScrollPanel)

namespace {

CItemPopupWnd* g_popup = nullptr;

}  // namespace

CItemPopupWnd* ItemPopupCurrent() { return g_popup; }

// The owner window's side.

void CItemListWnd::OpenPopup() {
  if (m_desc == nullptr) return;
  OnBeforePopup();
  ItemGridDesc& d = *m_desc;
  const int columns = std::max(1, d.columns), cell = std::max(1, d.cellSize);
  const int rows = std::max(1, (d.itemCount + columns - 1) / columns);
  d.rows = std::max(1, std::min(m_maxRows, rows));
  const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME);
  const int width = 2 * fx + GetSystemMetrics(SM_CXVSCROLL) + (columns + 1) * cell + fx;
  const int height =
      d.rows * cell + fx + 2 * fy + ((d.flags & IWS_MORE_BUTTON) ? ITEM_POPUP_BUTTON_ROW : 0);
  RECT w;
  GetWindowRect(&w);
  RECT r = {w.left, w.bottom, w.left + width, w.bottom + height};
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  if (r.right > screenW) OffsetRect(&r, screenW - r.right, 0);
  if (r.bottom > screenH) OffsetRect(&r, 0, w.top - height - r.top);
  OffsetRect(&r, std::max(0, -(int)r.left), std::max(0, -(int)r.top));
  if (g_popup) g_popup->m_owner->ClosePopup();
  auto* popup = new CItemPopupWnd;
  g_popup = popup;
  if (!popup->Create(d, m_style, r, this, ITEM_POPUP_ID)) {
    g_popup = nullptr;
    delete popup;
    m_buttonState = 1;
    Invalidate(TRUE);
    return;
  }
  m_buttonState = 2;
  if (popup->m_panel) popup->m_panel->SelectItem(m_value);
}

void CItemListWnd::ClosePopup() {
  if (g_popup == nullptr || g_popup->m_owner != this) return;
  CItemPopupWnd* popup = g_popup;
  g_popup = nullptr;
  popup->m_active = 0;
  // The focus the grid held comes back to the window.
  const HWND focus = ::GetFocus();
  const bool held = focus && (focus == popup->m_hWnd || ::IsChild(popup->m_hWnd, focus));
  popup->DestroyWindow();
  if (held) SetFocus();
  delete popup;
  m_buttonState = IsWindowEnabled() ? 1 : 3;
  Invalidate(TRUE);
  OnPopupClosed();
}

LRESULT CItemListWnd::OnClosePopupMsg(WPARAM, LPARAM) {
  ClosePopup();
  return 0;
}

// The pop-up window.

BEGIN_MESSAGE_MAP(CItemPopupWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_ACTIVATE()
  ON_WM_ACTIVATEAPP()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

BOOL CItemPopupWnd::Create(const ItemGridDesc& desc, uint32_t style, const RECT& rect,
                           CItemListWnd* owner, UINT) {
  m_desc = desc;
  m_style = style;
  m_owner = owner;
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, 0, GetSysColorBrush(COLOR_BTNFACE));
  const DWORD frame = OsHasNewShell() ? WS_DLGFRAME : WS_BORDER | WS_THICKFRAME;
  // A pop-up's id is its menu in the window layer: this one has none.
  return cls && CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE | frame, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, owner->m_hWnd, 0);
}

int CItemPopupWnd::OnCreate(LPCREATESTRUCTA) {
  if (Default() == -1) return -1;
  const bool more = (m_desc.flags & IWS_MORE_BUTTON) != 0;
  RECT client;
  GetClientRect(&client);
  if (more) client.bottom = std::max(client.top + 1, client.bottom - ITEM_POPUP_BUTTON_ROW);
  ScrollPanelSetup setup = {};
  setup.owner = m_hWnd;
  setup.cellW = setup.cellH = m_desc.cellSize;
  setup.style = m_style;
  setup.count = m_desc.itemCount;
  setup.rows = m_desc.rows;
  setup.cols = m_desc.columns;
  setup.first = m_desc.origin;
  m_panel = new CItemPopupPanel;
  m_panel->m_owner = m_owner;
  m_panel->m_popup = this;
  if (!m_panel->Create(setup, WS_CHILD | WS_VISIBLE | WS_TABSTOP, client, this,
                       ITEM_POPUP_PANEL_ID)) {
    delete m_panel;
    m_panel = nullptr;
    return -1;
  }
  m_panel->m_menu = m_desc.menu;
  if (m_owner->m_panelParam1) m_panel->SetZoom(TRUE, m_owner->m_panelParam2);
  RECT panel;
  m_panel->GetWindowRect(&panel);
  ScreenToClient(&panel);
  int cw = panel.right, ch = panel.bottom;
  if (more) {
    CString caption;
    m_owner->GetWindowText(caption);
    m_button = new CButton;
    const RECT b = {panel.left, panel.bottom + 3, panel.right,
                    panel.bottom + ITEM_POPUP_BUTTON_ROW - 1};
    if (m_button->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, b, this,
                         ITEM_POPUP_BUTTON_ID)) {
      m_button->SendMessage(WM_SETFONT, (WPARAM)UiGetFont(), 0);
    }
    ch += ITEM_POPUP_BUTTON_ROW;
  }
  RECT win, cli;
  GetWindowRect(&win);
  GetClientRect(&cli);
  SetWindowPos(nullptr, 0, 0, cw + (win.right - win.left) - cli.right,
               ch + (win.bottom - win.top) - cli.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_panel->SetFocus();
  return 0;
}

void CItemPopupWnd::CloseSoon() {
  m_active = 0;
  if (m_closing || m_owner == nullptr) return;
  m_closing = 1;
  ::PostMessageA(m_owner->m_hWnd, ITEM_WND_CLOSE_POPUP, 0, 0);
}

void CItemPopupWnd::OnClose() { CloseSoon(); }

void CItemPopupWnd::OnDestroy() {
  if (m_panel) {
    m_panel->DestroyWindow();
    delete m_panel;
    m_panel = nullptr;
  }
  if (m_button) {
    m_button->DestroyWindow();
    delete m_button;
    m_button = nullptr;
  }
  Default();
}

void CItemPopupWnd::OnActivate(UINT state, CWnd* other, BOOL) {
  if (state != WA_INACTIVE || !m_active) return;
  const HWND to = other ? other->m_hWnd : 0;
  if (to == m_hWnd || (m_panel && to == m_panel->m_hWnd)) return;
  if (m_panel && m_panel->m_tracking) return;
  CloseSoon();
}

void CItemPopupWnd::OnActivateApp(BOOL active, DWORD) {
  if (!active) CloseSoon();
}

int CItemPopupWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

BOOL CItemPopupWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_panel && (HWND)lParam == m_panel->m_hWnd) return TRUE;  // the grid's own relays
  const bool button = LOWORD(wParam) == ITEM_POPUP_BUTTON_ID && m_button &&
                      (HWND)lParam == m_button->m_hWnd;
  if (m_owner) {
    if (button && HIWORD(wParam) != BN_CLICKED) return TRUE;
    ::PostMessageA(m_owner->m_hWnd, WM_COMMAND, button ? ITEM_POPUP_MORE : ITEM_POPUP_COMMAND, 0);
  }
  return TRUE;
}

LRESULT CItemPopupWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST: {
      const LRESULT hit = CWnd::WindowProc(message, wParam, lParam);
      return hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? HTCLIENT : hit;
    }
    case WM_CHAR:
    case WM_SYSCHAR: CloseSoon(); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        CloseSoon();
        return 0;
      }
      break;
    case SPN_NOTIFY:
      if (wParam == SPN_DROPPED_OUTSIDE && m_panel) m_panel->Cancel();
      return 0;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The grid.

BEGIN_MESSAGE_MAP(CItemPopupPanel, CScrollPanel)
  ON_WM_KEYDOWN()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

void CItemPopupPanel::Choose(int item) {
  m_popup->m_active = 0;
  m_owner->SetCurrent(item, TRUE);
  m_popup->CloseSoon();
}

void CItemPopupPanel::Pick(int item, BOOL special) {
  m_popup->m_active = 0;
  m_owner->m_picked = item;
  if (special) m_owner->OnSpecialPick();
  else m_owner->OnPick();
  m_owner->SetCurrent(item, FALSE);
  m_popup->CloseSoon();
}

void CItemPopupPanel::OnItemClicked() { Choose(GetPos()); }
void CItemPopupPanel::OnPinnedClicked() { Choose(ITEM_SPECIAL); }
void CItemPopupPanel::OnItemDoubleClicked() { Pick(GetPos(), FALSE); }
void CItemPopupPanel::OnPinnedDoubleClicked() { Pick(ITEM_SPECIAL, TRUE); }

void CItemPopupPanel::OnItemHover() {
  m_owner->m_hover = GetHotItem();
  m_owner->OnHover();
}

void CItemPopupPanel::Cancel() {
  m_popup->m_active = 0;
  m_owner->OnReleaseCapture();
  m_popup->CloseSoon();
}

void CItemPopupPanel::OnCharacter(UINT, UINT, UINT) { m_popup->CloseSoon(); }

void CItemPopupPanel::DrawCell(HDC dc, int index, RECT content) {
  m_owner->DrawItem(dc, index, content.left, content.top, content.right, content.bottom);
}

void CItemPopupPanel::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    case VK_TAB:
      if (m_popup->m_button) m_popup->m_button->SetFocus();
      return;
    case VK_RETURN:
      if (GetPos() >= 0) Choose(GetPos());
      else m_popup->CloseSoon();
      return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: CScrollPanel::OnKeyDown(key, repeat, flags); return;
    default: m_popup->CloseSoon(); return;
  }
}

int CItemPopupPanel::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
