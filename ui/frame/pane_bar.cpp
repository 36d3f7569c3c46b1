#include "ui/frame/pane_bar.h"

#include <algorithm>

#include "foundation/ui/ui_resources.h"
#include "framework/doc/frame.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "framework/doc/resources.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "ui/frame/toolbars/bar_item.h"

IMPLEMENT_DYNAMIC(CPaneBar, CControlBar)

BEGIN_MESSAGE_MAP(CPaneBar, CControlBar)
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_SETTEXT, &CPaneBar::OnSetText)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The context menu and its commands.
constexpr UINT MENU_PANE_BAR = 21779;
constexpr UINT CMD_RESET = 21771, CMD_HIDE = 53250, CMD_ONE_ROW = 53285, CMD_TWO_ROWS = 53286,
               CMD_TOP = 53287, CMD_BOTTOM = 53288, CMD_CUSTOMIZE = 53350;

int TextHeight() {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, PaneBarFont());
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return tm.tmHeight;
}

}  // namespace

int PaneBarHeight() { return TextHeight() + 10; }

HFONT PaneBarFont() {
  HFONT font = UiGetFont();
  return font ? font : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

CPaneBar::~CPaneBar() {
  for (CBarPaneWnd* pane : m_panes) delete pane;
}

BOOL CPaneBar::Create(CWnd* parent) {
  constexpr DWORD STYLE = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_FLYBY;
  if (!CControlBar::Create(parent, STYLE, AFX_IDW_STATUS_BAR)) return FALSE;
  m_message.LoadString(AFX_IDS_IDLEMESSAGE);
  return TRUE;
}

// The prompt the frame sends as the bar's window text.
LRESULT CPaneBar::OnSetText(WPARAM, LPARAM text) {
  SetMessageText(reinterpret_cast<LPCSTR>(text));
  return TRUE;
}

BOOL CPaneBar::SetMessageText(LPCSTR text) {
  if (!m_panes.empty()) return FALSE;
  CString idle;
  idle.LoadString(AFX_IDS_IDLEMESSAGE);
  if (text == nullptr || idle == text) {
    if (!m_messageShown && m_message == idle) return TRUE;
    m_messageShown = 0;
    m_message = idle;
  } else {
    m_messageShown = 1;
    m_message = text;
  }
  LayoutWindows();
  Invalidate(FALSE);
  UpdateWindow();
  return TRUE;
}

// The size grip stays hidden (the system reports itself as NT): its place is 4 pixels wide.
void CPaneBar::GetGripRect(RECT* rect) const { *rect = {0, 0, 4, 0}; }

int CPaneBar::RightLimit() const {
  RECT client, grip;
  GetClientRect(&client);
  GetGripRect(&grip);
  return client.right - (grip.right - grip.left) - 4;
}

// The right window keeps 4 pixels to the edge, over the grip's place.
int CPaneBar::RightWindowLeft() const {
  RECT client;
  GetClientRect(&client);
  return client.right - 4 - m_rightWidth;
}

bool CPaneBar::PaneFillsBar() const {
  return std::any_of(m_panes.begin(), m_panes.end(), [](CBarPaneWnd* p) { return p->FillsBar(); });
}

void CPaneBar::GetPaneArea(RECT* rect) const {
  GetClientRect(rect);
  rect->left += 4;
  rect->top += 2;
  rect->bottom -= 2;
  rect->right = m_right ? RightWindowLeft() - 4 : RightLimit();
}

CBarPaneWnd* CPaneBar::AddPaneWindow(const CRuntimeClass* cls, const PaneCreateParams* params) {
  CFwObject* object = cls ? cls->CreateObject() : nullptr;
  if (object == nullptr) return nullptr;
  auto* pane = static_cast<CBarPaneWnd*>(object);
  if (!pane->Create(this, params)) {
    delete pane;
    return nullptr;
  }
  m_panes.push_back(pane);
  LayoutWindows();
  Invalidate(TRUE);
  return pane;
}

BOOL CPaneBar::RemovePaneWindow(CBarPaneWnd* window) {
  auto it = std::find(m_panes.begin(), m_panes.end(), window);
  if (it == m_panes.end()) return FALSE;
  m_panes.erase(it);
  window->DestroyWindow();
  delete window;
  LayoutWindows();
  Invalidate(TRUE);
  UpdateWindow();
  return TRUE;
}

void CPaneBar::SetRightWindow(CWnd* window, int width) {
  m_right = window;
  m_rightWidth = width;
  LayoutWindows();
}

// A filling pane spans the bar and hides the rest; the others pack leftwards from the right
// window.
void CPaneBar::LayoutWindows() {
  if (m_hWnd == 0) return;
  CRect client;
  GetClientRect(client);
  const bool filled = PaneFillsBar();
  if (m_right && m_right->m_hWnd) {
    CRect r;
    m_right->GetWindowRect(r);
    const int top = std::max(0, (client.Height() - r.Height()) / 2);
    m_right->SetWindowPos(nullptr, RightWindowLeft(), top, m_rightWidth, r.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE);
    m_right->ShowWindow(filled || m_messageShown ? SW_HIDE : SW_SHOWNA);
  }
  RECT area;
  GetPaneArea(&area);
  int edge = area.right;
  bool shownFill = false;
  for (CBarPaneWnd* pane : m_panes) {
    if (pane->FillsBar()) {
      CRect whole(client.left + 4, client.top + 2, RightLimit(), client.bottom - 2);
      pane->MoveTo(whole.left, whole.top, whole.right, whole.bottom);
      pane->ShowWindow(shownFill ? SW_HIDE : SW_SHOWNA);
      shownFill = true;
      continue;
    }
    const int width = pane->GetWidth(area.bottom - area.top);
    const int left = width < 0 ? area.left : std::max<int>(area.left, edge - width);
    pane->MoveTo(left, area.top, edge, area.bottom);
    pane->ShowWindow(filled ? SW_HIDE : SW_SHOWNA);
    edge = left;
  }
}

CSize CPaneBar::CalcFixedLayout(BOOL stretch, BOOL) {
  int height = PaneBarHeight();
  if (m_right && m_right->m_hWnd) {
    CRect r;
    m_right->GetWindowRect(r);
    height = std::max(height, r.Height() + 4);
  }
  return CSize(stretch ? 32767 : 0, m_rows == 2 ? 2 * height - 1 : height);
}

void CPaneBar::TogglePosition() {
  if (m_position == 2) {
    m_position = 3;
    SetBarStyle((m_dwStyle & ~CBRS_ALIGN_BOTTOM) | 0x2280);
  } else {
    m_position = 2;
    SetBarStyle((m_dwStyle & ~0x2A80) | CBRS_ALIGN_BOTTOM);
  }
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  Invalidate(FALSE);
}

void CPaneBar::SetRows(int rows) {
  if (rows == m_rows || (rows != 1 && rows != 2)) return;
  m_rows = rows;
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  Invalidate(TRUE);
}

// Nothing is offered while the progress fills the bar; the rows stay while a pane is hosted.
void CPaneBar::OnContextMenu(CWnd*, CPoint point) {
  if (PaneFillsBar()) return;
  HMENU menu = FwLoadMenu(MENU_PANE_BAR);
  HMENU popup = menu ? GetSubMenu(menu, 0) : 0;
  if (popup == 0) {
    if (menu) DestroyMenu(menu);
    return;
  }
  const UINT hosted = m_panes.empty() ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(popup, CMD_CUSTOMIZE,
                 MF_BYCOMMAND | (g_barCustomizeMode ? (UINT)MF_GRAYED : hosted));
  EnableMenuItem(popup, CMD_RESET, MF_BYCOMMAND | hosted);
  EnableMenuItem(popup, CMD_ONE_ROW, MF_BYCOMMAND | hosted);
  EnableMenuItem(popup, CMD_TWO_ROWS, MF_BYCOMMAND | hosted);
  CheckMenuItem(popup, AtTop() ? CMD_TOP : CMD_BOTTOM, MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(popup, m_rows == 1 ? CMD_ONE_ROW : CMD_TWO_ROWS, MF_BYCOMMAND | MF_CHECKED);
  const UINT command = (UINT)TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x,
                                            point.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
  CFrameWnd* frame = GetParentFrame();
  switch (command) {
    case CMD_RESET:
      if (AtTop()) TogglePosition();
      SetRows(1);
      break;
    case CMD_HIDE:
      if (frame) frame->ShowControlBar(this, FALSE, FALSE);
      break;
    case CMD_ONE_ROW: SetRows(1); break;
    case CMD_TWO_ROWS: SetRows(2); break;
    case CMD_TOP:
      if (!AtTop()) TogglePosition();
      break;
    case CMD_BOTTOM:
      if (AtTop()) TogglePosition();
      break;
    case CMD_CUSTOMIZE:
      if (frame) frame->SendMessage(WM_COMMAND, CMD_CUSTOMIZE);
      break;
    default: break;
  }
}

void CPaneBar::OnSize(UINT, int, int) { LayoutWindows(); }

// The face, the line along the top edge and the text (the prompt while one is shown).
void CPaneBar::DoPaint(CDC* dc) {
  CRect client;
  GetClientRect(client);
  dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  // The line towards the frame's client area.
  dc->FillSolidRect(client.left, AtTop() ? client.bottom - 1 : client.top, client.Width(), 1,
                    GetSysColor(COLOR_BTNHIGHLIGHT));
  if (PaneFillsBar()) return;
  HGDIOBJ old = ::SelectObject(dc->m_hDC, PaneBarFont());
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  RECT text;
  GetPaneArea(&text);
  for (CBarPaneWnd* pane : m_panes) {
    CRect r;
    pane->GetWindowRect(r);
    ScreenToClient(r);
    text.right = std::min<int>(text.right, r.left - 4);
  }
  CRect line(text);
  if (m_rows == 2) line.bottom = line.top + (line.Height() + 1) / 2;
  dc->DrawText(m_messageShown ? m_message : IdleText(), line,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc->m_hDC, old);
}
