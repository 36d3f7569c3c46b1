#include "ui/frame/float_frames.h"

#include <algorithm>
#include <cstdlib>

#include "framework/doc/app.h"
#include "framework/wnd/gdi.h"
#include "framework/wnd/menu.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/palette_bar.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/bar_item.h"

IMPLEMENT_DYNAMIC(CEdgeSizedFrame, CMiniDockFrameWnd)
IMPLEMENT_DYNCREATE(CBarFloatFrame, CEdgeSizedFrame)
IMPLEMENT_DYNCREATE(CToolbarFloatFrame, CEdgeSizedFrame)

namespace {

constexpr DWORD MOVE_FRAME_STYLE = 0x800;
constexpr DWORD FLYOUT_FRAME_STYLE = 0x80002B00;
constexpr DWORD CAPTION_FRAME_STYLE = 0x80CC3100;
constexpr DWORD PLAIN_FRAME_STYLE = 0x800C3100;
constexpr DWORD SIDE_ALIGN_BITS = 0x5000;  // left or right
constexpr int IN_REACH = 10;  // pixels of a floating toolbar's frame kept on the work area

// A corner as the nearer of its two edges; on a tie the top or bottom edge.
LRESULT NearerEdge(LRESULT hit, POINT p, const RECT& w) {
  const int dx = hit == HTTOPLEFT || hit == HTBOTTOMLEFT ? p.x - w.left : w.right - 1 - p.x;
  const int dy = hit == HTTOPLEFT || hit == HTTOPRIGHT ? p.y - w.top : w.bottom - 1 - p.y;
  const bool side = std::abs(dx) < std::abs(dy);
  switch (hit) {
    case HTTOPLEFT: return side ? HTLEFT : HTTOP;
    case HTTOPRIGHT: return side ? HTRIGHT : HTTOP;
    case HTBOTTOMLEFT: return side ? HTLEFT : HTBOTTOM;
    case HTBOTTOMRIGHT: return side ? HTRIGHT : HTBOTTOM;
    default: return hit;
  }
}

// A floating frame fits its bars, however small: its sizing border does not hold it to the
// system's least tracking size.
bool FitsItsBars(UINT message, LPARAM lParam) {
  if (message != WM_GETMINMAXINFO) return false;
  reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {0, 0};
  return true;
}

// How far a span from `start`, `length` long, that ended at `oldEnd` moves back to stay before
// `areaEnd`: no further back than `areaStart`, and nothing for a span that ended past the area
// already, beyond what it grew.
int GrowthPastEnd(int start, int length, int oldEnd, int areaStart, int areaEnd) {
  const int past = start + length - std::max(areaEnd, oldEnd);
  return std::max(0, std::min(past, start - areaStart));
}

// A move or size of a floating toolbar's frame kept in reach on the work area: a frame that
// grows where it stands (a bar showing more items) moves left and up so that it stays inside,
// and no frame is left with fewer than IN_REACH pixels across or down on the work area.
void KeepInReach(HWND frame, WINDOWPOS* pos) {
  if ((pos->flags & SWP_NOMOVE) && (pos->flags & SWP_NOSIZE)) return;
  RECT now, work;
  if (!GetWindowRect(frame, &now) || !SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return;
  POINT at = (pos->flags & SWP_NOMOVE) ? POINT{now.left, now.top} : POINT{pos->x, pos->y};
  const SIZE size = (pos->flags & SWP_NOSIZE) ? SIZE{now.right - now.left, now.bottom - now.top}
                                              : SIZE{pos->cx, pos->cy};
  const POINT asked = at;
  if (at.x == now.left && at.y == now.top) {
    at.x -= GrowthPastEnd(at.x, size.cx, now.right, work.left, work.right);
    at.y -= GrowthPastEnd(at.y, size.cy, now.bottom, work.top, work.bottom);
  }
  at.x = std::min<LONG>(at.x, work.right - IN_REACH);
  at.x = std::max<LONG>(at.x, work.left + IN_REACH - size.cx);
  at.y = std::min<LONG>(at.y, work.bottom - IN_REACH);
  at.y = std::max<LONG>(at.y, work.top + IN_REACH - size.cy);
  if (at.x == asked.x && at.y == asked.y) return;
  pos->x = at.x;
  pos->y = at.y;
  pos->cx = size.cx;
  pos->cy = size.cy;
  pos->flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
}

void IdleOnceWhileCustomising() {
  if (g_barCustomizeMode)
    if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
}

// The first bar of the kind the dock bar holds, or null.
template <class Bar>
Bar* FirstBarOf(const CDockBar& dock) {
  for (INT_PTR i = 0; i < dock.m_arrBars.GetSize(); ++i)
    if (auto* bar = dynamic_cast<Bar*>(static_cast<CWnd*>(dock.m_arrBars.GetAt(i)))) return bar;
  return nullptr;
}

}  // namespace

LRESULT CEdgeSizedFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (FitsItsBars(message, lParam)) return 0;
  const POINT screen = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  if (message == WM_NCHITTEST) {
    const LRESULT hit = CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
    RECT w;
    GetWindowRect(&w);
    return NearerEdge(hit, screen, w);
  }
  if (message == WM_NCLBUTTONDOWN && SizedBar() &&
      (wParam == HTLEFT || wParam == HTRIGHT || wParam == HTTOP || wParam == HTBOTTOM))
    return ResizeLoop(UINT(wParam), screen), 0;
  return CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
}

void CEdgeSizedFrame::ResizeLoop(UINT edge, POINT screen) {
  if (SizedBar() == nullptr || desktopDC || !DispatchPendingPaints()) return;
  GetWindowRect(&windowRect);
  GetClientRect(&clientRect);
  ClientToScreen(&clientRect);
  resizeEdge = edge;
  lastDrawn = {0, 0, 0, 0};
  edgeOffset = {screen.x - (edge == HTLEFT ? clientRect.left : clientRect.right),
                screen.y - (edge == HTTOP ? clientRect.top : clientRect.bottom)};
  desktopDC = LockDesktopDC();
  if (StepsAtPress()) ResizeMove(screen);
  const auto step = [&](UINT message, const MSG& msg) {
    switch (message) {
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) return ResizeEnd(false), 0;
        return LOOP_GO;
      case WM_MOUSEMOVE: ResizeMove(MessageScreenPoint(msg)); return LOOP_GO;
      case WM_LBUTTONUP: ResizeEnd(true); return 1;
      case WM_RBUTTONDOWN: ResizeEnd(false); return 0;
      default: DispatchMessageA(&msg); return LOOP_GO;
    }
  };
  RunCaptureLoop(this, &savedCursorClip, step, [this] { ResizeEnd(false); });
}

void CEdgeSizedFrame::ResizeMove(POINT screen) {
  RECT client = clientRect;
  switch (resizeEdge) {
    case HTLEFT: client.left = screen.x - edgeOffset.x; break;
    case HTRIGHT: client.right = screen.x - edgeOffset.x; break;
    case HTTOP: client.top = screen.y - edgeOffset.y; break;
    default: client.bottom = screen.y - edgeOffset.y; break;
  }
  if (!FitClient(client)) return;
  RECT window = client;
  AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
  // A left or top edge moves alone: the opposite edge stays, the client's with the window's, so
  // that the next step measures from it.
  const POINT shift = {resizeEdge == HTLEFT ? windowRect.right - window.right : 0,
                       resizeEdge == HTTOP ? windowRect.bottom - window.bottom : 0};
  OffsetRect(&window, shift.x, shift.y);
  OffsetRect(&client, shift.x, shift.y);
  if (!TakesStep(window)) return;
  clientRect = client;
  windowRect = window;
  DrawResizeFrame(&window);
}

void CEdgeSizedFrame::DrawResizeFrame(const RECT* rect) {
  const SIZE frame = {GetSystemMetrics(SM_CXFRAME) - 1, GetSystemMetrics(SM_CYFRAME) - 1};
  const SIZE none = {0, 0};
  CDC dc;
  dc.Attach(desktopDC);
  dc.DrawDragRect(rect ? rect : &lastDrawn, rect ? frame : none, &lastDrawn,
                  IsRectEmpty(&lastDrawn) ? none : frame, DitherBrush(), DitherBrush());
  dc.Detach();
  lastDrawn = rect ? *rect : RECT{0, 0, 0, 0};
}

void CEdgeSizedFrame::ResizeEnd(bool apply) {
  if (desktopDC == 0) return;
  DrawResizeFrame(nullptr);
  EndDragCapture(this, savedCursorClip, desktopDC);
  if (apply) ApplyResize();
}

BOOL CBarFloatFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CMiniDockFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style = (cs.style & ~MOVE_FRAME_STYLE) | WS_THICKFRAME;
  return TRUE;
}

CPaletteBar* CBarFloatFrame::PaletteBar() const {
  if (auto* bar = dynamic_cast<CPaletteBar*>(GetOwner())) return bar;
  return FirstBarOf<CPaletteBar>(m_wndDockBar);
}

CControlBar* CBarFloatFrame::SizedBar() const { return PaletteBar(); }

LRESULT CBarFloatFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT screen = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  switch (message) {
    case WM_NCLBUTTONDOWN:
      if (CPaletteBar* bar = PaletteBar(); bar && wParam == HTCAPTION)
        return bar->StartDrag(screen), 0;
      break;
    case WM_NCLBUTTONDBLCLK:
      if (CPaletteBar* bar = PaletteBar(); bar && wParam == HTCAPTION)
        return bar->DockAt(0, nullptr), 0;
      break;
    case WM_WINDOWPOSCHANGING:
      if (CPaletteBar* bar = PaletteBar(); bar && bar->holdFrameHidden)
        reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
      break;
    default: break;
  }
  return CEdgeSizedFrame::WindowProc(message, wParam, lParam);
}

bool CBarFloatFrame::FitClient(RECT& client) {
  CPaletteBar* bar = PaletteBar();
  if (bar == nullptr) return false;
  bar->AdjustFloatClient(&client, TRUE);
  return true;
}

void CBarFloatFrame::ApplyResize() {
  if (CPaletteBar* bar = PaletteBar()) {
    bar->AdjustFloatClient(&clientRect, FALSE);
    if (CFrameWnd* parent = bar->GetParentFrame()) parent->RecalcLayout();
  }
  SetWindowPos(nullptr, windowRect.left, windowRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL CToolbarFloatFrame::CreateFor(CFrameWnd* parent, DWORD style, CControlBar* bar) {
  creating = 1;
  auto* toolbar = dynamic_cast<CAppToolbar*>(bar);
  const bool flyout = toolbar && toolbar->IsFlyoutBar();
  const DWORD frameStyle = flyout ? FLYOUT_FRAME_STYLE
                         : g_floatingCaptions ? CAPTION_FRAME_STYLE : PLAIN_FRAME_STYLE;
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS | (flyout ? CS_SAVEBITS : 0),
                                   LoadCursorA(0, IDC_ARROW));
  m_bInRecalcLayout = true;  // laid out once a bar is docked into it
  if (!CreateEx(WS_EX_TOOLWINDOW, cls, "", frameStyle, rectDefault, parent)) {
    creating = 0;
    return FALSE;
  }
  m_bInRecalcLayout = false;
  const DWORD align = (style & SIDE_ALIGN_BITS) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  m_wndDockBar.m_bAutoDelete = FALSE;
  if (!m_wndDockBar.Create(parent, WS_CHILD | WS_VISIBLE | align | (style & CBRS_FLOAT_MULTI),
                           AFX_IDW_DOCKBAR_FLOAT)) {
    creating = 0;
    DestroyWindow();
    return FALSE;
  }
  m_wndDockBar.SetParent(this);
  creating = 0;
  if (CMenu* menu = GetSystemMenu(FALSE)) menu->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
  return TRUE;
}

CAppToolbar* CToolbarFloatFrame::SoleToolbar() const {
  if (m_wndDockBar.GetBarStyle() & CBRS_FLOAT_MULTI) return nullptr;
  return FirstBarOf<CAppToolbar>(m_wndDockBar);
}

CControlBar* CToolbarFloatFrame::SizedBar() const { return SoleToolbar(); }

LRESULT CToolbarFloatFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGING) KeepInReach(m_hWnd, reinterpret_cast<WINDOWPOS*>(lParam));
  // The caption drags the toolbar, which docks over a side, floats or moves with its frame; a
  // click that drags nothing leaves all as it is, and a frame of several bars moves as a window.
  // A double click on it is one on the toolbar's background: the bar docks where it stood.
  if ((message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK) && wParam == HTCAPTION) {
    if (CAppToolbar* bar = SoleToolbar()) {
      const POINT press = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      if (message == WM_NCLBUTTONDBLCLK) bar->ToggleDocking();
      else if (DragDetect(m_hWnd, press)) bar->StartDrag(press);
      return 0;
    }
  }
  if (message == WM_CLOSE) {
    const LRESULT result = CEdgeSizedFrame::WindowProc(message, wParam, lParam);
    IdleOnceWhileCustomising();
    return result;
  }
  return CEdgeSizedFrame::WindowProc(message, wParam, lParam);
}

// The toolbar's rows for the dragged edge: a side gives the width, the top or the bottom the
// height, and the layout the rest, inside the client's inset.
bool CToolbarFloatFrame::FitClient(RECT& client) {
  CAppToolbar* bar = SoleToolbar();
  if (bar == nullptr) return false;
  InflateRect(&client, -BAR_ITEM_INSET, -BAR_ITEM_INSET);
  if (resizeEdge == HTLEFT || resizeEdge == HTRIGHT) bar->FitHeightToWidth(client);
  else bar->FitWidthToHeight(client);
  InflateRect(&client, BAR_ITEM_INSET, BAR_ITEM_INSET);
  return true;
}

bool CToolbarFloatFrame::TakesStep(const RECT& window) const {
  RECT work, common;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return true;
  InflateRect(&work, -IN_REACH, -IN_REACH);
  return IntersectRect(&common, &window, &work) != 0;
}

// The toolbar takes the new width and the frame, moved to the new place, fits it; hidden
// meanwhile, so that it shows once, at its new size.
void CToolbarFloatFrame::ApplyResize() {
  CAppToolbar* bar = SoleToolbar();
  if (bar == nullptr) return;
  bar->SetFloatWidth(clientRect.right - clientRect.left - 2 * BAR_ITEM_INSET);
  ShowWindow(SW_HIDE);
  SetWindowPos(nullptr, windowRect.left, windowRect.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RecalcLayout();
  ShowWindow(SW_SHOWNA);
}
