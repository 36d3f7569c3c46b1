// Dragging the pane bar: to the other edge of the frame, or by its outer edge to one or two rows.
#include "foundation/ui/ui_kit.h"
#include "framework/wnd/gdi.h"
#include "framework/doc/frame.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/overlay.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "ui/frame/pane_bar.h"

namespace {

constexpr int EDGE_ROWS = 3;

}  // namespace

// The outer edge faces the middle of the frame: client rows 0 to 2 for a bar at the bottom, rows
// 27 to 29 for one 30 high at the top.
bool CPaneBar::OnOuterEdge(int clientY) const {
  RECT client;
  GetClientRect(&client);
  return AtTop() ? clientY >= client.bottom - EDGE_ROWS : clientY < client.top + EDGE_ROWS;
}

BOOL CPaneBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // WM_SETCURSOR carries no position, so the message's own is used; the casts to short keep
  // negative screen coordinates.
  const DWORD pos = GetMessagePos();
  POINT at = {(short)LOWORD(pos), (short)HIWORD(pos)};
  ScreenToClient(&at);
  if (hitTest == HTCLIENT && OnOuterEdge(at.y)) {
    SetCursor(LoadCursorA(0, IDC_SIZENS));
    return TRUE;
  }
  return CControlBar::OnSetCursor(wnd, hitTest, message);
}

void CPaneBar::OnLButtonDown(UINT, CPoint point) {
  if (GetKeyState(VK_RBUTTON) < 0) return;
  // Set before StartTracking, which returns only after the drag has ended; MoveTracking and
  // StopTracking choose between resizing and moving by it.
  m_edgeDrag = OnOuterEdge(point.y) ? 1 : 0;
  POINT screen = point;
  ClientToScreen(&screen);
  StartTracking(screen);
}

void CPaneBar::StartTracking(POINT screen) {
  if (IsTracking() || GetCapture() != 0) return;
  // What is still to be painted is painted before the desktop is locked.
  if (CFrameWnd* frame = GetParentFrame())
    RedrawWindow(frame->m_hWnd, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GetWindowRect(m_windowRect);
  m_trackRect = m_windowRect;
  m_trackDrawn = false;
  const HWND desktop = GetDesktopWindow();
  const bool locked = LockWindowUpdate(desktop) != 0;
  // The lock stops other windows from drawing over the rectangle, and the flag lets this DC draw
  // in spite of it. If the lock is refused, the drag goes on without the flag.
  m_trackDC = GetDCEx(desktop, 0, DCX_WINDOW | DCX_CACHE | (locked ? DCX_LOCKWINDOWUPDATE : 0));
  if (m_trackDC == 0) {
    if (locked) LockWindowUpdate(0);
    return;
  }
  if (const HBITMAP checker = UiMakeCheckerBitmap()) {
    m_trackBrush = CreatePatternBrush(checker);
    // The pattern brush keeps its own copy, so the bitmap can go at once.
    DeleteObject(checker);
  }
  SetCapture(m_hWnd);
  MoveTracking(screen);
  MSG msg;
  while (IsTracking()) {
    // Another window took the mouse, so no button release would arrive; the drag is cancelled.
    if (GetCapture() != m_hWnd) {
      EndTracking();
      break;
    }
    if (!GetMessageA(&msg, 0, 0, 0)) {
      EndTracking();
      // The quit message was taken by this inner loop and is posted again for the outer one.
      PostQuitMessage((int)msg.wParam);
      break;
    }
    // The bar holds the mouse: its messages come in the bar's client coordinates.
    POINT at = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
    ::ClientToScreen(msg.hwnd, &at);
    switch (msg.message) {
      case WM_MOUSEMOVE: MoveTracking(at); break;
      case WM_LBUTTONUP: StopTracking(at); break;
      case WM_RBUTTONDOWN: EndTracking(); break;
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) EndTracking();
        break;
      default: DispatchMessageA(&msg);
    }
  }
}

void CPaneBar::MoveTracking(POINT screen) {
  const CRect& w = m_windowRect;
  const int h = w.Height();
  CRect next = w;
  // A row change needs a clear pull. One row 20 high with its top at 500 grows to 480 once the
  // mouse is above 490; two rows 34 high with their top at 480 shrink to 497 once it is below 488.
  if (m_edgeDrag) {
    if (m_rows == 1 && !AtTop() && screen.y < w.top - h / 2) next.top = w.top - h;
    else if (m_rows == 1 && AtTop() && screen.y > w.bottom + h / 2) next.bottom = w.bottom + h;
    else if (m_rows == 2 && !AtTop() && screen.y > w.top + h / 4) next.top = w.top + h / 2;
    else if (m_rows == 2 && AtTop() && screen.y < w.bottom - h / 4) next.bottom = w.bottom - h / 2;
  } else if (CFrameWnd* frame = GetParentFrame()) {
    CRect area;
    frame->GetClientRect(area);
    frame->ClientToScreen(area);
    next = area;
    if (screen.y < (area.top + area.bottom) / 2) next.bottom = area.top + h;
    else next.top = area.bottom - h;
  }
  m_trackRect = next;
  DrawTrackRect(FALSE);
}

void CPaneBar::DrawTrackRect(BOOL erase) {
  if (m_trackDC == 0) return;
  const HBRUSH brush = m_trackBrush ? m_trackBrush : HBRUSH(GetStockObject(GRAY_BRUSH));
  const SIZE frame = {GetSystemMetrics(SM_CXFRAME) - 1, GetSystemMetrics(SM_CYFRAME) - 1};
  const SIZE none = {0, 0};
  CDC dc;
  dc.Attach(m_trackDC);
  dc.DrawDragRect(&m_trackRect, erase ? none : frame, &m_lastDrawn, m_trackDrawn ? frame : none,
                  brush, brush);
  // The DC belongs to the drag, so it is detached before the local CDC is destroyed.
  dc.Detach();
  m_trackDrawn = !erase;
  m_lastDrawn = m_trackRect;
}

// Erasing comes first, while the DC and the lock are still held. Clearing m_trackDC ends the loop
// in StartTracking and makes a second call do nothing.
void CPaneBar::EndTracking() {
  if (m_trackDC == 0) return;
  DrawTrackRect(TRUE);
  ReleaseDC(GetDesktopWindow(), m_trackDC);
  m_trackDC = 0;
  LockWindowUpdate(0);
  if (m_trackBrush) DeleteObject(m_trackBrush);
  m_trackBrush = 0;
  if (GetCapture() == m_hWnd) ReleaseCapture();
}

void CPaneBar::StopTracking(POINT screen) {
  // The desktop is unlocked before the bar is laid out anew. m_trackRect keeps the last rectangle,
  // and an edge drag changes the rows only if that differs from the starting one.
  EndTracking();
  CFrameWnd* frame = GetParentFrame();
  if (m_edgeDrag) {
    if (m_trackRect != m_windowRect) SetRows(m_rows == 1 ? 2 : 1);
  } else if (frame) {
    CRect area;
    frame->GetClientRect(area);
    frame->ClientToScreen(area);
    const int middle = (area.top + area.bottom) / 2;
    if (AtTop() ? screen.y > middle : screen.y < middle) TogglePosition();
  }
  m_edgeDrag = 0;
  if (frame) frame->SetFocus();
}
