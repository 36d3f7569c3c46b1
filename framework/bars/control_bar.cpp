/*
 * Gives a bar its window, its place in the frame's layout and its flyby prompts. On creation a bar
 * whose parent is a frame enters that frame's list; on destruction it leaves its dock bar and that
 * list. DelayShow parks a show or hide in m_nStateFlags until RecalcDelayShow carries it out,
 * normally from OnSizeParent during a real layout. The flyby globals are shared between bars, so a
 * single bar owns the prompt at a time.
 */
#include "framework/bars/control_bar.h"

#include <algorithm>

#include "framework/doc/frame.h"
#include "framework/wnd/wm_entries.h"
#include "framework/wnd/fw_ids.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

constexpr int BORDER = 1;  // pixels of each bordered side

}  // namespace

CControlBar* g_flybyOwner = nullptr;
INT_PTR g_flybyLastHit = -1;

// OnDestroy has normally done both steps already. They matter for a bar deleted while the prompt's
// owner or a frame's list still points to it, which would leave a dangling pointer.
CControlBar::~CControlBar() {
  if (g_flybyOwner == this) g_flybyOwner = nullptr;
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
}

INT_PTR CControlBar::OnToolHitTest(CPoint, TOOLINFO*) const { return -1; }

// With -1 the idle text is put back only if this bar owns the prompt, so one bar does not wipe out
// another's text. For a real hit g_flybyLastHit is left to the caller; PreTranslateMessage stores
// it after the call.
BOOL CControlBar::SetStatusText(INT_PTR hit) {
  CFrameWnd* frame = GetPromptFrame();
  if (hit == -1) {
    if (g_flybyOwner == this) {
      if (frame) frame->SetMessageText(UINT(AFX_IDS_IDLEMESSAGE));
      g_flybyOwner = nullptr;
    }
    m_nStateFlags &= ~statusSet;
    KillTimer(FLYBY_TIMER);
    g_flybyLastHit = -1;
    return TRUE;
  }
  g_flybyOwner = this;
  if (frame) frame->SetMessageText(UINT(hit));
  m_nStateFlags |= statusSet;
  SetTimer(FLYBY_TIMER, FLYBY_CHECK_MS);
  return TRUE;
}

BOOL CControlBar::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE && (m_dwStyle & CBRS_FLYBY) && m_hWnd) {
    CPoint point(msg->pt);
    ScreenToClient(&point);
    const INT_PTR hit = OnToolHitTest(point, nullptr);
    // Moving within one item gives the same hit and sends nothing; the same id found on another
    // bar still counts, because the owner differs.
    if (hit != g_flybyLastHit || g_flybyOwner != this) {
      SetStatusText(hit);
      g_flybyLastHit = hit;
    }
  }
  return CWnd::PreTranslateMessage(msg);
}

// The check timer: the prompt goes once the mouse is over neither the bar nor its children.
void CControlBar::OnTimer(UINT_PTR id) {
  if (id != FLYBY_TIMER) return CWnd::OnTimer(id);
  POINT point;
  GetCursorPos(&point);
  const HWND under = WindowFromPoint(point);
  // SetStatusText(-1) also kills the timer, so the check ends itself.
  if (under != m_hWnd && !::IsChild(m_hWnd, under)) SetStatusText(-1);
}

BOOL CControlBar::Create(CWnd* parent, DWORD style, UINT id) {
  // The low word is the bar style, the high word the window's. WS_CHILD | WS_VISIBLE | CBRS_TOP
  // (0x50002800) leaves 0x2800 in m_dwStyle and passes 0x50000000 to the window.
  m_dwStyle = style & CBRS_ALL;
  return CWnd::Create(FW_BAR_CLASS, nullptr, (style & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 0, 0),
                      parent, id);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      LRESULT result = 0;
      // The bar's own handlers come first. An unhandled notification goes to the owner instead of
      // CWnd::WindowProc, and the owner's result returns to the control that sent it.
      if (OnWndMsg(message, wParam, lParam, &result)) return result;
      CWnd* owner = GetOwner();
      return owner ? owner->SendMessage(message, wParam, lParam) : 0;
    }
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCTA& cs) {
  FwRegisterStandardClasses();
  if (cs.lpszClass == nullptr) cs.lpszClass = FW_BAR_CLASS;
  return CWnd::PreCreateWindow(cs);
}

void CControlBar::PostNcDestroy() {
  // Nothing may use the object after this. A bar that is a member of another object therefore
  // needs m_bAutoDelete to be FALSE.
  if (m_bAutoDelete) delete this;
}

int CControlBar::OnCreate(LPCREATESTRUCTA cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CWnd* parent = GetParent();
  // A bar made on a dock bar fails this test, so it joins no frame's list and m_pDockSite stays
  // null.
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    m_pDockSite = static_cast<CFrameWnd*>(parent);
    m_pDockSite->AddControlBar(this);
  }
  return 0;
}

void CControlBar::OnDestroy() {
  // A bar that goes while its prompt shows (a flyout closed by its click) leaves none behind.
  if (g_flybyOwner == this) SetStatusText(-1);
  // The prompt has to be reset before this point: GetPromptFrame relies on m_pDockSite, which is
  // cleared below.
  if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
  if (m_pDockSite) {
    m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
  }
  CWnd::OnDestroy();
}

void CControlBar::EnableDocking(DWORD dockStyle) {
  m_dwDockStyle = dockStyle;
  // Docking changes the parent to a dock bar, so the owner is fixed now, and only once. WindowProc
  // then still forwards commands to the original parent.
  if (m_hWndOwner == 0) m_hWndOwner = ::GetParent(m_hWnd);
}

BOOL CControlBar::IsFloating() const { return m_pDockBar && m_pDockBar->m_bFloating; }

// Answers for the state after the next layout: a pending hide overrides WS_VISIBLE, and a pending
// show stands in for it. Dock bars measure with this, so a bar gets its room before its window
// shows.
BOOL CControlBar::IsVisible() const {
  if (m_nStateFlags & delayHide) return FALSE;
  return (m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE);
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  CFrameWnd* frame = GetParentFrame();
  return frame ? frame : m_pDockSite;
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL) const {
  if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += BORDER;
  if (m_dwStyle & CBRS_BORDER_TOP) rect.top += BORDER;
  if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= BORDER;
  if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= BORDER;
}

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  CSize size(stretch && horz ? 32767 : 0, stretch && !horz ? 32767 : 0);
  CRect inside;
  // Insetting an empty rectangle makes it negative, so subtracting its size adds the borders. With
  // CBRS_TOP, stretched and horizontal, the height is -1 and the result is 32767 by 1.
  CalcInsideRect(inside, horz);
  size.cx -= inside.Width();
  size.cy -= inside.Height();
  return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode) {
  return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  UpdateDialogControls(target, disableIfNoHandler);
}

void CControlBar::DrawBorders(CDC* dc, CRect& rect) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  if (m_dwStyle & CBRS_BORDER_LEFT)
    dc->FillSolidRect(rect.left, rect.top, BORDER, rect.Height(), shadow);
  if (m_dwStyle & CBRS_BORDER_TOP)
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), BORDER, shadow);
  if (m_dwStyle & CBRS_BORDER_RIGHT)
    dc->FillSolidRect(rect.right - BORDER, rect.top, BORDER, rect.Height(), shadow);
  if (m_dwStyle & CBRS_BORDER_BOTTOM)
    dc->FillSolidRect(rect.left, rect.bottom - BORDER, rect.Width(), BORDER, shadow);
  // Shrinks the rectangle last, since the strips above are placed from its outer edges.
  CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
}

void CControlBar::DoPaint(CDC* dc) {
  CRect rect;
  GetClientRect(rect);
  DrawBorders(dc, rect);
}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

void CControlBar::DelayShow(BOOL show) {
  // Dropping both flags first lets a later call cancel an earlier one: hiding a visible bar and
  // then showing it before the layout leaves nothing pending.
  m_nStateFlags &= ~(delayHide | delayShow);
  const bool visible = (GetStyle() & WS_VISIBLE) != 0;
  if (show && !visible)
    m_nStateFlags |= delayShow;
  else if (!show && visible)
    m_nStateFlags |= delayHide;
}

DWORD CControlBar::RecalcDelayShow() {
  if (m_nStateFlags & (delayHide | delayShow)) {
    const bool show = (m_nStateFlags & delayShow) != 0;
    // Cleared before SetWindowPos, so code that runs during the show or hide finds no change
    // pending.
    m_nStateFlags &= ~(delayHide | delayShow);
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                     (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  return GetStyle();
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<FwSizeParentParams*>(lParam);
  // A query only measures, so it leaves a delayed show or hide pending; a real layout carries it
  // out first and goes by the resulting style.
  const DWORD style = layout->bQuery ? GetStyle() : RecalcDelayShow();
  if (!(style & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY)) return 0;

  // The bar's size along its side, held to the room left.
  CRect rect = layout->rect;
  DWORD mode = layout->bStretch ? LM_STRETCH : 0;
  if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
    mode |= LM_HORZ | LM_MRUWIDTH;
  else if (m_dwStyle & CBRS_ORIENT_HORZ)
    mode |= LM_HORZ | LM_HORZDOCK;
  else
    mode |= LM_VERTDOCK;
  // Tells a dock bar's CalcFixedLayout not to move its bars while measuring. It must be reset
  // afterwards, or later layouts would leave them in place.
  m_bLayoutQuery = layout->bQuery != 0;
  CSize size = CalcDynamicLayout(-1, mode);
  m_bLayoutQuery = false;
  // Cuts a stretched 32767 down to the room left. In an 800 by 600 area, a bottom bar wanting
  // 32767 by 28 becomes 800 by 28 at top 572, and the next bar sees a bottom of 572.
  size.cx = std::min<int>(size.cx, rect.Width());
  size.cy = std::min<int>(size.cy, rect.Height());

  // Its side of what is left.
  if (m_dwStyle & CBRS_ORIENT_HORZ) {
    layout->sizeTotal.cy += size.cy;
    layout->sizeTotal.cx = std::max<int>(layout->sizeTotal.cx, size.cx);
    if (m_dwStyle & CBRS_ALIGN_TOP) {
      layout->rect.top += size.cy;
    } else {
      rect.top = rect.bottom - size.cy;
      layout->rect.bottom -= size.cy;
    }
  } else {
    layout->sizeTotal.cx += size.cx;
    layout->sizeTotal.cy = std::max<int>(layout->sizeTotal.cy, size.cy);
    if (m_dwStyle & CBRS_ALIGN_LEFT) {
      layout->rect.left += size.cx;
    } else {
      rect.left = rect.right - size.cx;
      layout->rect.right -= size.cx;
    }
  }
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  if (!layout->bQuery) MoveWindow(rect);
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // A bar shows, and so does the dock bar it sits in.
  if (!(GetStyle() & WS_VISIBLE) || (m_pDockBar && !(m_pDockBar->GetStyle() & WS_VISIBLE)))
    return 0;
  CWnd* owner = GetOwner();
  // Items take their state from the owner if that is a frame, otherwise from the frame around the
  // bar.
  CFrameWnd* target = owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                          ? static_cast<CFrameWnd*>(owner)
                          : GetParentFrame();
  if (target) OnUpdateCmdUI(target, (BOOL)wParam);
  return 0;
}
