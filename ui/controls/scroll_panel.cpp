/*
 * Keeps a grid of equal cells, the panel's window size and its scroll bar in step. Both setup
 * routines copy a record into the members, let CalcWindowRect cut the grid to what fits, and then
 * resize the window, which passes through OnWindowPosChanging. Indices inside the panel are raw:
 * with a pinned cell that cell is 0 and m_count includes it, while callers' indices are lower by
 * m_firstOffset. Scrolling moves m_scrollPos in steps and m_first in items, and the two must
 * change together. Changes reach the notify window through Relay.
 */
#include "ui/controls/scroll_panel.h"

#include <algorithm>

#include "foundation/ui/ui_classes.h"
#include "foundation/res_module.h"
#include "framework/core/module_state.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/panel_steps.h"

IMPLEMENT_DYNCREATE(CScrollPanel, CWnd)

BEGIN_MESSAGE_MAP(CScrollPanel, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_VSCROLL()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_ENABLE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

int ScrollPanelSteps(int count, int lines, int across, bool pinned) {
  if (across < 1) return 0;
  // 12 items, 3 across and 2 lines make 4 lines in all, so 2 steps.
  if (!pinned) return std::max(0, CeilDiv(count, across) - lines);
  // A line holding nothing but the pinned cell would make the step, and the divisor below, zero.
  if (across == 1) return 0;
  // The pinned cell takes one place on the screen and one item off the count, and each step brings
  // across - 1 new items. With count 20, 3 lines and 4 across, v is 11 and n is 19; 8 / 3 gives 2
  // steps, which reach 17 items, so a third is added.
  const int v = lines * across - 1, n = count - 1;
  int s = (n - v) / (across - 1);
  if (s * (across - 1) + v < n) ++s;
  return std::max(0, s);
}

CScrollPanel::CScrollPanel() {
  MakePens();
  // These are objects without windows. The vertical bar gets its window in MakeVBar, so code that
  // uses it checks m_scrollBarsMade first.
  m_hBar = new CScrollBar;
  m_vBar = new CScrollBar;
}

CScrollPanel::~CScrollPanel() {
  // The zoom window draws through a pointer to this panel, so it goes first.
  HideZoom();
  delete m_hBar;
  delete m_vBar;
  FreePens();
}

void CScrollPanel::MakePens() {
  const int colours[5] = {COLOR_BTNSHADOW, COLOR_BTNTEXT, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE,
                          COLOR_BTNFACE};
  // MakePens overwrites the handles without deleting them, so FreePens must run before it is
  // called again.
  for (int i = 0; i < 5; ++i) m_pens[i] = CreatePen(PS_SOLID, 1, GetSysColor(colours[i]));
}

void CScrollPanel::FreePens() {
  for (HPEN& pen : m_pens) {
    if (pen) DeleteObject(pen);
    // Cleared handles make a second call do nothing.
    pen = 0;
  }
}

BOOL CScrollPanel::Create(const ScrollPanelSetup& setup, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id) {
  m_notifyWnd = parent ? parent->m_hWnd : 0;
  m_rect = rect;
  // A framework class of the panel's looks: double clicks and no background.
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
  // CreateEx runs OnCreate before it returns, so the bar is made while the grid still has its
  // default values; the record is applied afterwards.
  if (cls == nullptr || !CreateEx(0, cls, "", style, rect, parent, id)) return FALSE;
  SetDlgCtrlID((int)id);
  return SetupFromRecord(setup);
}

// May be called repeatedly. The setup routines call it too, because a panel attached to an
// existing window did not get WM_CREATE through this object.
BOOL CScrollPanel::MakeVBar() {
  if (m_scrollBarsMade) return TRUE;
  RECT r;
  GetClientRect(&r);
  if (!m_vBar->Create(WS_CHILD | SBS_VERT, r, this, SCROLL_PANEL_VBAR_ID)) return FALSE;
  m_scrollBarsMade = 1;
  return TRUE;
}

int CScrollPanel::OnCreate(LPCREATESTRUCTA) {
  if (Default() == -1 || !MakeVBar()) return -1;
  return 0;
}

int CScrollPanel::SetupFromRecord(const ScrollPanelSetup& setup) {
  if (m_notifyWnd == 0) m_notifyWnd = ::GetParent(m_hWnd);
  // Sizes and grid counts of at least 1 keep the later divisions by cell size and columns valid.
  m_cellW = std::max(1, setup.cellW);
  m_cellH = std::max(1, setup.cellH);
  m_rows = std::max(1, setup.rows);
  m_cols = std::max(1, setup.cols);
  m_count = std::max(0, setup.count);
  m_first = std::max(0, setup.first);
  m_style = setup.style;
  m_marginLead = setup.marginLead;
  m_marginTrail = setup.marginTrail;
  m_userData = setup.userData;
  m_drawCallback = setup.draw;
  m_frameKind = (m_style & SPS_FRAME_BEVEL) ? 8 : (m_style & SPS_FRAME_PLAIN) ? 4 : 0;
  m_pinned = (m_style & SPS_PINNED_CELL) != 0;
  m_firstOffset = m_pinned ? 1 : 0;
  // From here on the count is raw: 10 items with a pinned cell are stored as 11.
  m_count += m_firstOffset;
  GetClientRect(&m_rect);
  CalcWindowRect(&m_rect);
  // The size change sends WM_WINDOWPOSCHANGING, so OnWindowPosChanging may fit the grid once more.
  SetWindowPos(nullptr, 0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MakeVBar();
  if (m_vBarMode) {
    UpdateScrollBars(0);
    RECT c;
    GetClientRect(&c);
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    m_vBar->MoveWindow(c.right - w, 0, w, c.bottom);
  }
  return 1;
}

int CScrollPanel::SetupFromAttach(const ScrollPanelAttachRec& rec) {
  if (m_notifyWnd == 0) m_notifyWnd = ::GetParent(m_hWnd);
  RECT client;
  GetClientRect(&client);
  const int size = std::max(1, rec.cellSize);
  m_cellW = m_cellH = size;
  // A client height of 100 with cells of 16 gives 6 rows; a client smaller than a cell still gives
  // one.
  m_rows = rec.rows > 0 ? rec.rows : std::max(1, int(client.bottom / size));
  m_cols = rec.cols > 0 ? rec.cols : std::max(1, int(client.right / size));
  m_count = std::max(0, rec.count);
  m_first = std::max(0, rec.first);
  m_style = rec.style;
  m_marginLead = m_marginTrail = 0;
  m_userData = rec.userData;
  m_drawCallback = rec.draw;
  // The panel keeps the pointer and does not delete the menu, which must outlive its use here.
  m_menu = rec.menu;
  m_frameKind = (m_style & SPS_FRAME_BEVEL) ? 8 : (m_style & SPS_FRAME_PLAIN) ? 4 : 0;
  m_pinned = (m_style & SPS_PINNED_CELL) != 0;
  m_firstOffset = m_pinned ? 1 : 0;
  m_count += m_firstOffset;
  m_rect = client;
  CalcWindowRect(&m_rect);
  const int cx = m_rect.right - m_rect.left + 1 + BorderOf(m_hWnd, SM_CXBORDER);
  const int cy = m_rect.bottom - m_rect.top + 1 + BorderOf(m_hWnd, SM_CYBORDER);
  SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MakeVBar();
  // SetZoom does nothing without SPS_ZOOM in m_style, so the style has to be stored before this
  // call.
  if (m_style & SPS_ZOOM) SetZoom(TRUE, 100);
  RedrawWindow(m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 1;
}

// Shrinks the rectangle to whole cells and stores the grid that fits. Rows and columns can only go
// down here, so callers set the wanted numbers first.
void CScrollPanel::CalcWindowRect(RECT* rect) {
  const int cxv = GetSystemMetrics(SM_CXVSCROLL), border = GetSystemMetrics(SM_CYBORDER);
  const bool bar = m_rows * m_cols < m_count || m_rows == 1;
  int availW = rect->right - rect->left, availH = rect->bottom - rect->top;
  if (bar) availW -= cxv;
  int width = m_cellW + 2 * border;
  // Takes the largest number of columns that fits. With cells of 16, a border of 1 and 100
  // available, 6 columns need 98; if a bar of 17 leaves 83, 5 columns need 82.
  for (int n = m_cols; n >= 1; --n) {
    if (n * m_cellW + 2 * border <= availW) {
      m_cols = n;
      width = n * m_cellW + 2 * border;
      break;
    }
  }
  int height = m_cellH;
  for (int m = m_rows; m >= 1; --m) {
    if (m * m_cellH <= availH) {
      m_rows = m;
      height = m * m_cellH;
      break;
    }
  }
  rect->right = rect->left + width;
  rect->bottom = rect->top + height;
  // The margins lengthen a strip along its own direction: the width of a single row, the height of
  // a single column.
  if (m_rows == 1) rect->right += m_marginLead + m_marginTrail;
  if (m_cols == 1) rect->bottom += m_marginLead + m_marginTrail;
  m_vBarMode = 0;
  // Tested again because the fitting above may have cut the grid below the item count. A single
  // row is widened as well but keeps mode 0.
  if (m_rows * m_cols < m_count || m_rows == 1) {
    if (m_rows != 1) m_vBarMode = 2;
    rect->right += cxv;
  }
}

// Rewrites the proposed size before the system applies it, so the window ends up on whole cells.
void CScrollPanel::OnWindowPosChanging(WINDOWPOS* pos) {
  if (m_hWnd == 0 || (pos->flags & SWP_NOSIZE) || (pos->cx == 0 && pos->cy == 0)) return;
  RECT now;
  GetWindowRect(&now);
  // An unchanged size returns early and so keeps the scroll position, which a real resize sets
  // back to the top.
  if (pos->cx == now.right - now.left && pos->cy == now.bottom - now.top) return;
  m_cols = std::max(1, pos->cx / m_cellW);
  // No more rows than the items need: a height of 100 with cells of 16 allows 6, but 10 items in 4
  // columns take 3. A result of 0 leaves the old number of rows.
  const int rows = std::min(pos->cy / m_cellH, CeilDiv(m_count, m_cols));
  if (rows >= 1) m_rows = rows;
  m_rect = {0, 0, pos->cx, pos->cy};
  CalcWindowRect(&m_rect);
  pos->cx = m_rect.right - m_rect.left + 1 + BorderOf(m_hWnd, SM_CXBORDER);
  pos->cy = m_rect.bottom - m_rect.top + 1 + BorderOf(m_hWnd, SM_CYBORDER);
  if (m_scrollBarsMade) {
    const int cxv = GetSystemMetrics(SM_CXVSCROLL);
    m_vBar->MoveWindow(m_rect.right - m_rect.left + 1 - cxv, 0, cxv,
                       m_rect.bottom - m_rect.top + 1);
    UpdateScrollBars(0);
    m_scrollPos = m_first = 0;
    m_vBar->SetScrollPos(0);
  }
}

SIZE CScrollPanel::ExtentToSize(int width, int height, BOOL fillRows) {
  if (width == 0 && height == 0) return {0, 0};
  // At least 1, because std::clamp needs an upper bound that is not below the lower one.
  const int count = std::max(1, m_count);
  int a = std::clamp(width / m_cellW, 1, count), b = std::clamp(height / m_cellH, 1, count);
  // Chooses which side keeps its extent. For 10 items, cells of 16 and an extent of 128 by 48, a
  // is 8 and b is 3: with fillRows the grid becomes 8 by 2, without it 4 by 3.
  if (fillRows) {
    b = std::min(b, CeilDiv(count, a));
  } else {
    a = std::min(a, CeilDiv(count, b));
    if (a * b > count) b = CeilDiv(count, a);
  }
  SIZE size = {a * m_cellW + 1, b * m_cellH + 1};
  if (a * b < m_count) size.cx += GetSystemMetrics(SM_CXVSCROLL);
  size.cx += BorderOf(m_hWnd, SM_CXBORDER);
  size.cy += BorderOf(m_hWnd, SM_CYBORDER);
  return size;
}

void CScrollPanel::UpdateScrollBars(int mode) {
  if (mode & 1) {
    if (m_hBar->m_hWnd) {
      m_hBar->ShowWindow(SW_SHOW);
      m_hBar->SetScrollRange(0, m_cols);
    }
    return;
  }
  if (!m_scrollBarsMade) return;
  // When everything fits, the bar is hidden and m_scrollPos is left as it was.
  if (m_rows * m_cols >= m_count) {
    m_vBar->ShowWindow(SW_HIDE);
    return;
  }
  m_vBar->ShowWindow(SW_SHOW);
  m_vBar->SetScrollRange(0, ScrollPanelSteps(m_count, m_rows, m_cols, m_pinned != 0));
  m_scrollPos = 0;
}

void CScrollPanel::SetItemCount(int count) {
  count = std::max(0, count);
  // The selection goes to the first regular item, past the pinned cell.
  m_selected = m_firstOffset;
  m_first = 0;
  m_scrollPos = 0;
  m_count = count + m_firstOffset;
  if (m_rows != 1) m_rows = std::max(1, std::min(m_rows, CeilDiv(count, m_cols)));
  UpdateScrollBars(0);
  if (m_scrollBarsMade) m_vBar->SetScrollPos(m_scrollPos);
  Invalidate(TRUE);
  Relay(SPC_CHANGED);
}

void CScrollPanel::SelectItem(int index) {
  // The index is the caller's; one out of range is ignored without a notification.
  if (index < 0 || index > m_count - m_firstOffset - 1) return;
  if (HDC dc = ::GetDC(m_hWnd)) {
    // The old frame is taken off while m_first still matches what is on the screen.
    DrawSelection(dc, m_selected, FALSE);
    ::ReleaseDC(m_hWnd, dc);
  }
  m_selected = index + m_firstOffset;
  Relay(SPC_CHANGED);
  // Leaving here also keeps the divisor m_cols - d below from being zero with a pinned cell.
  if (m_cols == 1) {
    Invalidate(TRUE);
    return;
  }
  const int d = m_firstOffset, screen = m_rows * m_cols;
  // e is the number of regular items in a page of whole lines, g the page of the selection and h
  // its first item. With 3 rows, 4 columns, 30 items and no pinned cell, selecting 17 gives page
  // 1, so m_first is 12 and m_scrollPos is 3.
  const int e = ((screen - d) / (m_cols - d)) * (m_cols - d);
  if (e != 0) {
    const int g = (m_selected - d) / e, h = e * g;
    if (h < 1) {
      m_first = m_scrollPos = 0;
    } else {
      // l counts the lines by which the page would run past the last item. Selecting 29 in the
      // same grid gives h 24 and l 1, so the view starts at 20 with m_scrollPos 5.
      const int l = (screen + h - m_count) / (m_cols - d);
      if (l < 1) {
        m_first = h;
        m_scrollPos = g * m_rows;
      } else {
        m_first = h - l * (m_cols - d);
        m_scrollPos = (m_selected / e) * m_rows - l;
      }
    }
  }
  Invalidate(TRUE);
  if (m_scrollBarsMade) m_vBar->SetScrollPos(m_scrollPos);
}

void CScrollPanel::OnVScroll(UINT code, UINT pos, CWnd*) {
  int low = 0, high = 0;
  GetScrollRange(m_vBar->m_hWnd, SB_CTL, &low, &high);
  HDC dc = ::GetDC(m_hWnd);
  DrawSelection(dc, m_selected, FALSE);
  int delta = 0;
  switch (code) {
    case SB_LINEUP: delta = -1; break;
    case SB_LINEDOWN: delta = 1; break;
    case SB_PAGEUP: delta = -std::max(m_rows, 1); break;
    case SB_PAGEDOWN: delta = std::max(m_rows, 1); break;
    // The thumb position is absolute, while ScrollLines takes a difference.
    case SB_THUMBTRACK: delta = (int)(short)pos - m_scrollPos; break;
    case SB_TOP: delta = -m_scrollPos; break;
    case SB_BOTTOM: delta = high - m_scrollPos; break;
    case SB_ENDSCROLL: DrawSelection(dc, m_selected, TRUE); break;
    default: break;
  }
  ::ReleaseDC(m_hWnd, dc);
  // Keeps the position within 0 and high: a page of 3 from position 4 with high 5 moves by 1.
  ScrollLines(std::clamp(delta, -m_scrollPos, high - m_scrollPos));
}

// Moves the view by whole steps; the contents are repainted.
void CScrollPanel::ScrollLines(int delta) {
  if (delta == 0) return;
  m_scrollPos += delta;
  // With 4 columns, 2 steps move the first item by 8, or by 6 when one place belongs to the pinned
  // cell.
  m_first += delta * (m_cols - m_firstOffset);
  Invalidate(TRUE);
  // Paints at once, so the contents follow the thumb while it is dragged.
  UpdateWindow();
  m_vBar->SetScrollPos(m_scrollPos);
  Relay(SPC_CHANGED);
}

void CScrollPanel::SetZoom(BOOL enable, int percent) {
  if (!(m_style & SPS_ZOOM)) return;
  m_zoomEnabled = enable ? 1 : 0;
  // Values below 100 are raised, so the pop-up is never smaller than the cell.
  m_zoomPercent = std::max(100, percent);
  Relay(SPC_CHANGED);
}

void CScrollPanel::OnSysColorChange() {
  FreePens();
  MakePens();
  Default();
}

void CScrollPanel::OnEnable(BOOL) {
  Invalidate(TRUE);
  Default();
}

// Reports the background as erased, which leaves the whole client area to the paint code.
BOOL CScrollPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CScrollPanel::PostNcDestroy() {
  // No member may be touched after this, as the object is gone.
  if (m_autoDelete) delete this;
}

LRESULT CScrollPanel::Notify(UINT code, LPARAM lParam) {
  // The send returns after the parent has handled it, which lets callers pass the address of a
  // local record.
  return ::SendMessageA(::GetParent(m_hWnd), SPN_NOTIFY, code, lParam);
}

void CScrollPanel::Relay(UINT code) {
  if (m_notifyWnd && m_hWnd)
    ::SendMessageA(m_notifyWnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), (LPARAM)m_hWnd);
}

namespace {

// The class's procedure hands the window over to the default one at its first message; the
// panel object that subclasses the window later takes it from there.
LRESULT ScrollPanelClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)DefWindowProcA);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

BOOL ScrollPanelClassRegister() {
  WNDCLASSA known = {};
  if (GetClassInfoA(g_resModule, SCROLL_PANEL_CLASS, &known) ||
      GetClassInfoA(AfxGetInstanceHandle(), SCROLL_PANEL_CLASS, &known))
    return known.lpfnWndProc == ScrollPanelClassProc;
  WNDCLASSA wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC;
  wc.lpfnWndProc = ScrollPanelClassProc;
  wc.lpszClassName = SCROLL_PANEL_CLASS;
  const BOOL res = UiRegisterClassFor(wc, g_resModule);
  const BOOL own = UiRegisterClassFor(wc, AfxGetInstanceHandle());
  // Both registrations are tried, and one success is enough.
  return res || own;
}
