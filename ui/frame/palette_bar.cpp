/*
 * Runs the dragging, docking and floating of a control bar. A left press reaches StartDrag, which
 * sets up the drag state and enters TrackLoop, whose callbacks lead to MoveDrag, EndDrag and
 * CancelDrag. The shared hitDockId picks the rectangle that DrawFeedback outlines and, on ending,
 * decides between docking, moving the floating frame and floating anew. Frame operations use
 * dockSiteFrame when it is set, otherwise m_pDockSite.
 */
#include "ui/frame/palette_bar.h"

#include "framework/doc/frame.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/toolbars/app_toolbar.h"

IMPLEMENT_DYNAMIC(CPaletteBar, CControlBar)

namespace {

constexpr UINT DOCK_TOP = 0xE81B, DOCK_BOTTOM = 0xE81E, DOCK_LEFT = 0xE81C, DOCK_RIGHT = 0xE81D;
constexpr UINT DOCK_FLOAT = 0xE81F;

// The outer one-pixel edge of a dock bar, where a palette bar docks.
RECT OuterEdge(UINT id, const RECT& r) {
  switch (id) {
    case DOCK_TOP: return {r.left, r.top, r.right, r.top + 1};
    case DOCK_BOTTOM: return {r.left, r.bottom - 1, r.right, r.bottom};
    case DOCK_LEFT: return {r.left, r.top, r.left + 1, r.bottom};
    default: return {r.right - 1, r.top, r.right, r.bottom};
  }
}

}  // namespace

void CPaletteBar::DockAt(UINT id, LPCRECT rect) {
  // Zero and null keep the remembered side and place. Both are stored even when there is no frame
  // to dock to.
  if (id) dockId = id;
  if (rect) dockRect = *rect;
  if (CFrameWnd* site = dockSiteFrame ? dockSiteFrame : m_pDockSite)
    site->DockControlBar(this, dockId, IsRectEmpty(&dockRect) ? nullptr : &dockRect);
}

void CPaletteBar::FloatAt(int x, int y, DWORD style) {
  floatPoint = {x, y};
  if (CFrameWnd* site = dockSiteFrame ? dockSiteFrame : m_pDockSite)
    site->FloatControlBar(this, CPoint(x, y), style);
}

void CPaletteBar::RecalcParent(BOOL notify) {
  if (CFrameWnd* parent = GetParentFrame()) parent->RecalcLayout(notify);
  Invalidate();
  UpdateWindow();
}

CSize CPaletteBar::CalcFixedLayout(BOOL, BOOL horz) {
  if (IsFloating()) return CalcFloatSize(horz);
  return horz ? CalcHorzSize() : CalcVertSize();
}

LRESULT CPaletteBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    // The halves are signed, so 0xFFFF means -1 rather than 65535.
    POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    ClientToScreen(&p);
    StartDrag(p);
    return 0;
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

void CPaletteBar::StartDrag(POINT screen) {
  CFrameWnd* site = dockSiteFrame ? dockSiteFrame : m_pDockSite;
  // A second press during a drag is ignored. Pending paints are handled before any outline is
  // drawn on the desktop.
  if (dragging || site == nullptr || !DispatchPendingPaints()) return;
  dragging = 1;
  lastDrawnRect = {0, 0, 0, 0};
  lastDrawnSize = {0, 0};
  lastDrawnDithered = 0;
  forceFloat = 0;
  // Equal start and current points make the first MoveDrag below shift the floating outline by
  // zero.
  startPoint = curPoint = screen;
  nearStart = 1;
  CWnd* floating = IsFloating() ? GetParentFrame() : nullptr;
  RECT r;
  (floating ? floating : this)->GetWindowRect(&r);
  horzDragRect = vertDragRect = {0, 0, 0, 0};
  // A floating bar is dragged by its whole frame. For a docked one the outline is built from its
  // floating size at the bar's top left corner.
  if (floating) {
    floatDragRect = r;
  } else {
    const CSize size = CalcFloatSize(TRUE);
    floatDragRect = {r.left, r.top, r.left + size.cx, r.top + size.cy};
    CFrameWnd* top = site->GetTopLevelFrame() ? site->GetTopLevelFrame() : site;
    FloatFrameAround(top, &floatDragRect, &dragging);
  }
  desktopDC = LockDesktopDC();
  hitDockId = HitTestEdges();
  MoveDrag(screen);
  TrackLoop();
}

UINT CPaletteBar::HitTestEdges() {
  const int m = GetSystemMetrics(SM_CXHTHUMB);
  const RECT square = {curPoint.x - m, curPoint.y - m, curPoint.x + m, curPoint.y + m};
  // Small movements keep the present place. With m = 10 and a start at x = 100, a cursor at x =
  // 105 spans 95 to 115 and still holds the start; at x = 111 it spans 101 to 121 and does not.
  // Once left, nearStart stays 0 for the rest of the drag.
  if (nearStart && PtInRect(&square, startPoint)) return IsFloating() ? DOCK_FLOAT : dockId;
  nearStart = 0;
  CFrameWnd* site = dockSiteFrame ? dockSiteFrame : m_pDockSite;
  // Where two edges meet in a corner, the first in this order wins, so top and bottom go before
  // left and right.
  for (UINT id : {DOCK_TOP, DOCK_BOTTOM, DOCK_LEFT, DOCK_RIGHT}) {
    CControlBar* dock = site ? site->GetControlBar(id) : nullptr;
    if (dock == nullptr) continue;
    RECT r, common;
    dock->GetWindowRect(&r);
    const RECT edge = OuterEdge(id, r);
    if (IntersectRect(&common, &edge, &square)) return id;
  }
  return DOCK_FLOAT;
}

void CPaletteBar::MoveDrag(POINT screen) {
  const POINT previous = curPoint;
  curPoint = screen;
  hitDockId = forceFloat ? DOCK_FLOAT : HitTestEdges();
  CFrameWnd* site = dockSiteFrame ? dockSiteFrame : m_pDockSite;
  CControlBar* dock = hitDockId != DOCK_FLOAT && site ? site->GetControlBar(hitDockId) : nullptr;
  if (dock == nullptr) {
    OffsetRect(&floatDragRect, screen.x - previous.x, screen.y - previous.y);
  } else {
    // Over a dock bar the bar's shape runs along its whole side.
    CentreRectOn(floatDragRect, screen);
    RECT d;
    dock->GetWindowRect(&d);
    const int high = CalcHorzSize().cy, wide = CalcVertSize().cx;
    switch (hitDockId) {
      case DOCK_TOP: horzDragRect = {d.left, d.top, d.right, d.top + high}; break;
      // The strip grows inward from the outer edge: a dock bar of {0, 570, 800, 600} and a height
      // of 40 give {0, 560, 800, 600}.
      case DOCK_BOTTOM: horzDragRect = {d.left, d.bottom - high, d.right, d.bottom}; break;
      case DOCK_LEFT: vertDragRect = {d.left, d.top, d.left + wide, d.bottom}; break;
      default: vertDragRect = {d.right - wide, d.top, d.right, d.bottom}; break;
    }
  }
  DrawFeedback(FALSE);
}

void CPaletteBar::DrawFeedback(BOOL remove) {
  const bool dithered = hitDockId == DOCK_FLOAT;
  const bool horizontal = hitDockId == DOCK_TOP || hitDockId == DOCK_BOTTOM;
  DrawBarFeedback(desktopDC, dithered ? floatDragRect : horizontal ? horzDragRect : vertDragRect,
                  dithered, remove, lastDrawnRect, lastDrawnSize, lastDrawnDithered);
}

int CPaletteBar::TrackLoop() {
  const auto ctrl = [this](bool held) {
    // Only a change of state redraws. Letting go tests the edges again at the last cursor
    // position.
    if (int(held) == forceFloat) return;
    forceFloat = held;
    hitDockId = held ? DOCK_FLOAT : HitTestEdges();
    DrawFeedback(FALSE);
  };
  return RunBarDragLoop(this, &savedCursorClip, ctrl, [this](POINT p) { MoveDrag(p); },
                        [this] { EndDrag(); }, [this] { CancelDrag(); });
}

void CPaletteBar::CancelDrag() {
  dragging = 0;
  if (desktopDC == 0) return;
  DrawFeedback(TRUE);
  EndDragCapture(this, savedCursorClip, desktopDC);
}

void CPaletteBar::EndDrag() {
  // The outline and capture are ended before the frame operations below move any windows.
  CancelDrag();
  if (hitDockId != DOCK_FLOAT) {
    // A bar that is already floating only has its frame moved; just a docked one is floated
    // through FloatAt.
    DockAt(hitDockId, &lastDrawnRect);
  } else if (IsFloating()) {
    if (CFrameWnd* floating = GetParentFrame())
      ::SetWindowPos(floating->m_hWnd, HWND_TOP, floatDragRect.left, floatDragRect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    FloatAt(floatDragRect.left, floatDragRect.top, CBRS_ALIGN_TOP);
  }
}
