// Moving a toolbar by the mouse: while the button is held, a rectangle on the desktop shows
// where the bar would go (a thin one of the docked shape over a side, a thick dithered frame of
// the floating shape elsewhere or while Ctrl is held); the release docks, floats or moves it.
// Also where a bar last stood docked and floating, so that a double click sends it back.
#include <functional>
#include <utility>

#include "foundation/ui/ui_kit.h"
#include "framework/bars/mini_frame.h"
#include "framework/core/exceptions.h"
#include "framework/doc/app.h"
#include "framework/doc/frame.h"
#include "framework/wnd/gdi.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/overlay.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/dock_layout.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_sounds.h"

namespace {

// Passed to CreateFloatingFrame for the frame that FloatFrameAround makes only to measure its
// borders.
constexpr DWORD FLOAT_FRAME_PROBE_STYLE = 0x1000;

// The four sides in the order the dock sites are tried.
constexpr int DOCK_SIDES[4] = {SIDE_TOP, SIDE_BOTTOM, SIDE_LEFT, SIDE_RIGHT};

RECT SizedAt(const RECT& r, SIZE size) {
  return {r.left, r.top, r.left + size.cx, r.top + size.cy};
}

}  // namespace

// Neither brush is the caller's to delete. The stock gray one stands in when the kit has no
// halftone brush, so a floating shape can be drawn in any case.
HBRUSH DitherBrush() {
  const HBRUSH halftone = UiKitHalftoneBrush();
  return halftone ? halftone : HBRUSH(GetStockObject(GRAY_BRUSH));
}

// Empties the queue of paint messages before the desktop is locked. The drag rectangle is removed
// by inverting the same pixels again, so what lies under it must be up to date and stay still.
bool DispatchPendingPaints() {
  MSG msg;
  while (PeekMessageA(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    // WM_QUIT passes the message filter and makes GetMessageA return zero. It is posted again for
    // the outer message loop, and false tells the caller not to begin a drag.
    if (!GetMessageA(&msg, 0, WM_PAINT, WM_PAINT)) {
      PostQuitMessage(int(msg.wParam));
      return false;
    }
    DispatchMessageA(&msg);
  }
  return true;
}

// Only one window can be locked at a time, so the lock can fail; the DC is then asked for without
// the flag that allows drawing in a locked window. Each call is paired with UnlockDesktopDC.
HDC LockDesktopDC() {
  const HWND desktop = GetDesktopWindow();
  const bool locked = LockWindowUpdate(desktop) != 0;
  return GetDCEx(desktop, 0, DCX_WINDOW | DCX_CACHE | (locked ? DCX_LOCKWINDOWUPDATE : 0));
}

void UnlockDesktopDC(HDC dc) {
  LockWindowUpdate(0);
  if (dc) ReleaseDC(GetDesktopWindow(), dc);
}

// Gives a nonclient mouse message the number of its client counterpart, as both ranges have the
// same order: WM_NCLBUTTONUP, 0xA2, becomes 0xA2 - 0xA0 + 0x200 = 0x202, WM_LBUTTONUP. Only the
// number changes; the coordinates stay as sent, which is why the step also gets the original
// message.
UINT CapturedMessage(const MSG& msg) {
  if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)
    return msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  return msg.message;
}

// Runs messages through `step` until it returns something other than LOOP_GO, and returns that
// value. A step that ends the loop must have cleaned up itself; `cancel` is called here only when
// the capture is taken or lost or the program quits, and the result is then 0.
int RunCaptureLoop(CWnd* wnd, RECT* savedClip, const std::function<int(UINT, const MSG&)>& step,
                   const std::function<void()>& cancel) {
  // Read before anything can call `cancel`, whose cleanup sets the cursor clip back to this
  // rectangle.
  GetClipCursor(savedClip);
  if (::GetCapture() != 0) {
    cancel();
    return 0;
  }
  ::SetCapture(wnd->m_hWnd);
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  ClipCursor(&work);
  MSG msg;
  // Another window taking the capture ends the loop and counts as a cancel.
  while (::GetCapture() == wnd->m_hWnd) {
    if (!GetMessageA(&msg, 0, 0, 0)) {
      cancel();
      PostQuitMessage(int(msg.wParam));
      return 0;
    }
    const int result = step(CapturedMessage(msg), msg);
    if (result != LOOP_GO) return result;
  }
  cancel();
  return 0;
}

// Returns 1 after a drop and 0 after a cancel. The key and mouse messages handled here are not
// dispatched, so no window sees them; all others are, so timers and paints go on during the drag.
int RunBarDragLoop(CWnd* wnd, RECT* savedClip, const std::function<void(bool held)>& ctrl,
                   const std::function<void(POINT)>& move, const std::function<void()>& drop,
                   const std::function<void()>& cancel) {
  const auto step = [&](UINT message, const MSG& msg) {
    switch (message) {
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) return cancel(), 0;
        if (msg.wParam == VK_CONTROL) ctrl(true);
        return LOOP_GO;
      case WM_KEYUP:
        if (msg.wParam == VK_CONTROL) ctrl(false);
        return LOOP_GO;
      case WM_MOUSEMOVE: move(MessageScreenPoint(msg)); return LOOP_GO;
      // The drop goes where the button is let go, also when the move that started the drag was
      // the only one and was taken by the drag's detection.
      case WM_LBUTTONUP: move(MessageScreenPoint(msg)); drop(); return 1;
      case WM_RBUTTONDOWN: cancel(); return 0;
      default: DispatchMessageA(&msg); return LOOP_GO;
    }
  };
  return RunCaptureLoop(wnd, savedClip, step, cancel);
}

// Undoes what RunCaptureLoop and LockDesktopDC set up. The capture is released only if `wnd` still
// has it, so that a window that took it over keeps it. The zeroed DC marks the drag as cleaned up,
// which CancelDrag tests.
void EndDragCapture(CWnd* wnd, const RECT& savedClip, HDC& desktopDC) {
  if (::GetCapture() == wnd->m_hWnd) ::ReleaseCapture();
  ClipCursor(&savedClip);
  UnlockDesktopDC(desktopDC);
  desktopDC = 0;
}

// Nonclient messages carry screen coordinates, the others coordinates in the client area of their
// window. The casts to short keep the sign for points left of or above the origin: 0xFFF6 is -10,
// not 65526.
POINT MessageScreenPoint(const MSG& msg) {
  POINT p = {short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))};
  if (msg.message < WM_NCMOUSEMOVE || msg.message > WM_NCMBUTTONDBLCLK)
    ::ClientToScreen(msg.hwnd, &p);
  return p;
}

// Grows a client rectangle to the whole window rectangle of a floating frame. The styles are read
// from a real frame, made for this and destroyed at once.
void FloatFrameAround(CFrameWnd* site, RECT* rect, int* dragging) {
  CMiniDockFrameWnd* probe = nullptr;
  try {
    probe = site->CreateFloatingFrame(FLOAT_FRAME_PROBE_STYLE);
  } catch (...) {
    *dragging = 0;
    // With `dragging` left set, StartDrag would refuse every later drag.
    throw;
  }
  AdjustWindowRectEx(rect, probe->GetStyle(), FALSE, probe->GetExStyle());
  probe->DestroyWindow();
}

// Moves without resizing: a rectangle from 10 to 50 across has its middle at 30, so for p.x = 100
// it shifts by 70, to 80 to 120.
void CentreRectOn(RECT& r, POINT p) {
  OffsetRect(&r, p.x - (r.left + r.right) / 2, p.y - (r.top + r.bottom) / 2);
}

// Erases the last shape and draws the new one in one step. The last rectangle, thickness and kind
// must be passed back unchanged on the next call, because erasing repeats the same drawing.
void DrawBarFeedback(HDC dc, const RECT& shape, bool dithered, BOOL remove, RECT& lastRect,
                     SIZE& lastSize, int& lastDithered) {
  RECT rect = shape;
  SIZE size = {1, 1};
  if (dithered) {
    InflateRect(&rect, -1, -1);
    size = {GetSystemMetrics(SM_CXFRAME) - 1, GetSystemMetrics(SM_CYFRAME) - 1};
  }
  // With no thickness nothing new is drawn and only the last shape is erased. The rectangle is
  // still recorded below, and EndDrag reads it after the removal.
  if (remove) size = {0, 0};
  if (dc) {
    const HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
    CDC target;
    target.Attach(dc);
    target.DrawDragRect(&rect, size, &lastRect, lastSize, dithered ? DitherBrush() : white,
                        lastDithered ? DitherBrush() : white);
    // The CDC would otherwise delete the DC in its destructor, though it belongs to the caller.
    target.Detach();
  }
  lastRect = rect;
  lastSize = size;
  lastDithered = dithered;
}

CFrameWnd* CAppToolbar::DragSite() const { return dockSite ? dockSite : m_pDockSite; }

void CAppToolbar::ComputeDragSizes() {
  horzSize = CalcSize(SIDE_TOP);
  floatSize = CalcSize(SIDE_FLOATING);
  vertSize = CalcSize(SIDE_LEFT);
}

// Does not return until the bar is dropped or the drag is cancelled, as TrackDrag runs its own
// message loop. It does nothing during another drag or while an item or a press is tracked.
void CAppToolbar::StartDrag(POINT screen) {
  if (dragging || itemTracking || pressTracking) return;
  CFrameWnd* site = DragSite();
  if (site == nullptr || !DispatchPendingPaints()) return;
  ComputeDragSizes();
  dragging = 1;
  lastDrawnRect = {0, 0, 0, 0};
  lastDrawnSize = {0, 0};
  lastDrawnDithered = 0;
  forceFloat = 0;
  startPoint = lastPoint = screen;
  nearStart = 1;

  // The three shapes start at the bar's top left; the floating one as a whole frame.
  RECT r;
  // A floating bar moves with its frame, so the frame's rectangle is taken, borders included. That
  // is why only a docked bar needs FloatFrameAround below.
  CWnd* floating = IsFloating() ? GetParentFrame() : nullptr;
  (floating ? floating : this)->GetWindowRect(&r);
  horzDragRect = SizedAt(r, horzSize);
  vertDragRect = SizedAt(r, vertSize);
  if (floating) {
    floatDragRect = r;
  } else {
    floatDragRect = SizedAt(r, floatSize);
    FloatFrameAround(site, &floatDragRect, &dragging);
  }

  // Locked only after the measuring frame is gone, so an exception from making it leaves no lock
  // behind.
  desktopDC = LockDesktopDC();
  hitSide = HitTestDockSites();
  // Called with the starting point, this shifts nothing but draws the first rectangle before the
  // mouse has moved.
  MoveDrag(screen);
  TrackDrag();
}

// Returns the first side whose dock bar meets a square around the pointer; in a corner, top and
// bottom win over left and right. With a thumb width of 17 and the pointer at y = 40 the square
// spans 23 to 57, so a top site ending at 30 is hit and one ending at 20 is not.
int CAppToolbar::HitTestDockSites() {
  const int m = GetSystemMetrics(SM_CXHTHUMB);
  const RECT square = {lastPoint.x - m, lastPoint.y - m, lastPoint.x + m, lastPoint.y + m};
  // Small movements never change where the bar stands.
  if (nearStart && PtInRect(&square, startPoint)) return dockSide;
  // Once the pointer has left the square around the start, the test stays off for the rest of the
  // drag, even if the pointer comes back.
  nearStart = 0;
  CFrameWnd* site = DragSite();
  if (site == nullptr) return SIDE_FLOATING;
  for (int side : DOCK_SIDES) {
    CControlBar* dock = site->GetControlBar(DockBarOfSide(side));
    if (dock == nullptr) continue;
    RECT r;
    dock->GetWindowRect(&r);
    // The lead bar keeps its place first on its side: the site begins beyond it.
    if (CAppToolbar* lead = FrameLeadBarOnSide(site, side); lead && lead != this) {
      RECT l;
      lead->GetWindowRect(&l);
      switch (side) {
        case SIDE_TOP: r.top = l.bottom; break;
        case SIDE_BOTTOM: r.bottom = l.top; break;
        case SIDE_LEFT: r.left = l.right; break;
        default: r.right = l.left; break;
      }
    }
    // A dock bar without bars can have no width or height, and IntersectRect finds no overlap with
    // an empty rectangle. One pixel makes such a side reachable.
    if (r.right == r.left) ++r.right;
    if (r.bottom == r.top) ++r.bottom;
    // Cutting off the lead bar can turn the rectangle inside out: with the site's bottom at 58 and
    // the lead's at 60, top 60 and bottom 58 are swapped to 58 and 60.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    RECT common;
    if (IntersectRect(&common, &r, &square)) return side;
  }
  return SIDE_FLOATING;
}

void CAppToolbar::MoveDrag(POINT screen) {
  const POINT previous = lastPoint;
  // Set before the hit test, which reads the pointer from `lastPoint`.
  lastPoint = screen;
  hitSide = forceFloat ? SIDE_FLOATING : HitTestDockSites();
  // The shape of the side under the pointer follows it; the other two wait centred on it.
  RECT* moving = hitSide == SIDE_FLOATING ? &floatDragRect
               : SideIsVertical(hitSide)  ? &vertDragRect
                                          : &horzDragRect;
  for (RECT* shape : {&horzDragRect, &vertDragRect, &floatDragRect}) {
    // Shifting by the pointer's movement keeps the place where the bar was grabbed. The centred
    // shapes are already under the pointer when the side changes to theirs.
    if (shape == moving) OffsetRect(shape, screen.x - previous.x, screen.y - previous.y);
    else CentreRectOn(*shape, screen);
  }
  DrawDragRect(FALSE);
}

// Any side code outside SIDE_TOP to SIDE_RIGHT counts as floating, so the four sides must have
// consecutive codes. Returns whether the floating shape was used.
BOOL CAppToolbar::DrawDragRect(BOOL remove) {
  const bool dithered = hitSide < SIDE_TOP || hitSide > SIDE_RIGHT;
  const RECT& shape = dithered ? floatDragRect : SideIsVertical(hitSide) ? vertDragRect : horzDragRect;
  DrawBarFeedback(desktopDC, shape, dithered, remove, lastDrawnRect, lastDrawnSize,
                  lastDrawnDithered);
  return dithered;
}

int CAppToolbar::TrackDrag() {
  // Ctrl forces floating while it is held.
  const auto ctrl = [this](bool held) {
    // A held key repeats WM_KEYDOWN; the repeats change nothing and are dropped here.
    if (int(held) == forceFloat) return;
    forceFloat = held;
    hitSide = held ? SIDE_FLOATING : HitTestDockSites();
    DrawDragRect(FALSE);
  };
  return RunBarDragLoop(this, &savedCursorClip, ctrl, [this](POINT p) { MoveDrag(p); },
                        [this] { EndDrag(); }, [this] { CancelDrag(); });
}

// Also the first half of a drop: it ends the visible drag but leaves `hitSide` and the shapes as
// they were, for EndDrag to read.
void CAppToolbar::CancelDrag() {
  dragging = 0;
  if (desktopDC == 0) return;
  // The rectangle must be erased while the desktop is still locked and its DC still valid, so
  // before EndDragCapture.
  DrawDragRect(TRUE);
  EndDragCapture(this, savedCursorClip, desktopDC);
}

// CancelDrag comes first so that the lock, the clip and the capture are gone before any window is
// moved.
void CAppToolbar::EndDrag() {
  CancelDrag();
  RECT window;
  GetWindowRect(&window);
  // Dropped where it already stands, so neither layout nor sound follows.
  if (EqualRect(&window, &lastDrawnRect)) return;
  CFrameWnd* site = DragSite();
  if (site == nullptr) return;
  if (hitSide != SIDE_FLOATING) {
    const UINT id = DockBarOfSide(hitSide);
    AvoidLeadBar(this, &lastDrawnRect, id);
    FrameDockBar(site, this, id, &lastDrawnRect);
    SoundPlayEvent(SoundEventName(SOUND_BAR_DOCK));
    site->RecalcLayout();
    ReDockRows(site);
  } else if (IsFloating()) {
    // A bar that floats already keeps its frame, and only the frame's position changes.
    if (CFrameWnd* floating = GetParentFrame())
      ::SetWindowPos(floating->m_hWnd, HWND_TOP, floatDragRect.left, floatDragRect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    FrameFloatBar(site, this, floatDragRect.left, floatDragRect.top,
                  CBRS_ALIGN_TOP | (m_dwStyle & CBRS_FLOAT_MULTI));
    SoundPlayEvent(SoundEventName(SOUND_BAR_FLOAT));
  }
  // The Customize dialog and the bars show the new layout at once.
  if (g_barCustomizeMode)
    if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
  site->SetFocus();
}

// `prevDockSide` changes only when the side does, so docking again on the same side keeps it. A
// bar that goes from the left to floating has the left as its previous side, and ToggleDocking
// sends it back there.
int CAppToolbar::SetDockSide(UINT dockBarId) {
  const int side = SideOfDockBar(dockBarId);
  if (side != dockSide) {
    prevDockSide = dockSide;
    dockSide = side;
  }
  return side;
}

// The floating position is kept in screen coordinates, the docked rectangle in those of its dock
// bar, so the latter stays right when the frame window moves.
void CAppToolbar::SaveDockedRect() {
  if (m_pDockBar == nullptr || m_hWnd == 0) return;  // not placed yet: it stands nowhere
  if (IsFloating()) {
    RECT r;
    if (CFrameWnd* floating = GetParentFrame()) {
      floating->GetWindowRect(&r);
      floatPos = {r.left, r.top};
    }
    return;
  }
  CFrameWnd* site = DragSite();
  CControlBar* dock = site ? site->GetControlBar(DockBarOfSide(dockSide)) : nullptr;
  if (dock == nullptr) return;
  GetWindowRect(&dockedRect);
  dock->ScreenToClient(&dockedRect);
}

void CAppToolbar::ToggleDocking() {
  CFrameWnd* site = DragSite();
  if (site == nullptr) return;
  if (!IsFloating()) {
    FrameFloatBar(site, this, floatPos.x, floatPos.y,
                  CBRS_ALIGN_TOP | (m_dwStyle & CBRS_FLOAT_MULTI));
    SoundPlayEvent(SoundEventName(SOUND_BAR_FLOAT));
    return;
  }
  // The previous side can itself be floating; the top is used then.
  const int side = prevDockSide >= SIDE_TOP && prevDockSide <= SIDE_RIGHT ? prevDockSide : SIDE_TOP;
  const UINT id = DockBarOfSide(side);
  // A copy is converted to screen coordinates, so the saved rectangle stays relative to the dock
  // bar.
  RECT r = dockedRect;
  if (CControlBar* dock = site->GetControlBar(id)) dock->ClientToScreen(&r);
  FrameDockBar(site, this, id, &r);
  site->RecalcLayout();
  ReDockRows(site);
  SoundPlayEvent(SoundEventName(SOUND_BAR_DOCK));
}
