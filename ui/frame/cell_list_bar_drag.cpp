// The cell-list bar's drag between the frame's sides and the floating state, and the resize of
// its floating frame in whole cells: modal loops drawn on the desktop.
#include <algorithm>

#include "framework/doc/frame.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/cell_list_bar.h"
#include "ui/frame/cell_list_float.h"
#include "ui/frame/toolbars/app_toolbar.h"

namespace {

// Room on each side between the cells and the edge of the client area, so a client size is cells
// plus twice this: 5 columns of 16 pixels need 88.
constexpr int MARGIN = 4;
// How deep into its dock bar a side takes a drop.
constexpr int SITE_BAND = 10;
// The ids do not run in the order of the side codes (bottom is the last id but the second side),
// so the hit test pairs them in a table instead of computing one from the other.
constexpr UINT DOCK_TOP = 0xE81B, DOCK_BOTTOM = 0xE81E, DOCK_LEFT = 0xE81C, DOCK_RIGHT = 0xE81D;

bool Horizontal(int side) { return side == CELL_SIDE_TOP || side == CELL_SIDE_BOTTOM; }

CRect ScreenClientOf(CWnd* wnd) {
  CRect r;
  wnd->GetClientRect(r);
  wnd->ClientToScreen(r);
  return r;
}

// Where a floating frame's client area starts inside its window.
CSize FloatInset() {
  // An empty rectangle grown by the frame gets negative left and top edges, which negated are the
  // inset: borders of 3 with a caption of 16 give -3 and -19, so (3, 19).
  CRect r(0, 0, 0, 0);
  ::AdjustWindowRectEx(r, CCellListFloatFrame::FrameStyle(CELL_FLOAT_NO_MOVE_FRAME), FALSE,
                       WS_EX_TOOLWINDOW);
  return CSize(-r.left, -r.top);
}

}  // namespace

void CCellListBar::FocusTopFrame() {
  if (CFrameWnd* dock = DockFrame()) {
    CFrameWnd* top = dock->GetTopLevelFrame() ? dock->GetTopLevelFrame() : dock;
    top->SetFocus();
  }
}

// Needs a dock frame, since ComputeDragShapes uses it unchecked, and returns 0 when no drag can
// begin. The points are set before the shapes, which are centred on the current point, and the
// desktop DC is locked before the first MoveDrag, which draws.
int CCellListBar::StartDrag(POINT screen) {
  if (m_dragging || m_resizing || DockFrame() == nullptr || !DispatchPendingPaints()) return 0;
  m_dragging = 1;
  m_startPoint = m_curPoint = screen;
  m_nearStart = 1;
  m_lastDrawnRect = {0, 0, 0, 0};
  m_lastDrawnSize = {0, 0};
  m_lastDrawnDithered = 0;
  ComputeDragShapes();
  m_desktopDC = LockDesktopDC();
  // Starting from the bar's own side, with a first step of zero, leaves a docked bar's band
  // exactly over the bar instead of jumping to the cursor.
  m_hitSide = m_dockSide;
  MoveDrag(screen);
  return RunBarDragLoop(this, &m_savedCursorClip, [](bool) {}, [this](POINT p) { MoveDrag(p); },
                        [this] { EndDrag(); }, [this] { CancelDrag(); });
}

// The bands of the two docked shapes and the floating shape, for the state the drag starts in.
void CCellListBar::ComputeDragShapes() {
  CFrameWnd* dock = DockFrame();
  CFrameWnd* top = dock->GetTopLevelFrame() ? dock->GetTopLevelFrame() : dock;
  const CRect c = ScreenClientOf(top);
  CRect bar;
  GetWindowRect(bar);
  // Here just the length and thickness of the two bands count, as the first MoveDrag centres them
  // on the cursor. A depth of 2 with cells of 16 gives bands 40 thick.
  if (IsFloating()) {
    m_horzDragRect = CRect(c.left, c.top, c.right, c.top + m_depth * CellHeight() + 2 * MARGIN);
    m_vertDragRect = CRect(c.left, c.top, c.left + m_depth * CellWidth() + 2 * MARGIN, c.bottom);
    if (m_floatFrame) m_floatFrame->GetWindowRect(&m_floatDragRect);
    return;
  }
  // The band of the other direction takes over the bar's present thickness: a bar 800 by 40 along
  // the top gives a column 40 wide over the height of the top frame's client area.
  if (Horizontal(m_dockSide)) {
    m_horzDragRect = bar;
    m_vertDragRect = CRect(c.left, c.top, c.left + bar.Height(), c.bottom);
  } else {
    m_horzDragRect = CRect(c.left, c.top, c.right, c.top + bar.Width());
    m_vertDragRect = bar;
  }
  // Remembered floating columns give the floating shape; without them the docked bar's own
  // rectangle is used with a floating frame put around it.
  if (m_floatColumns > 0) {
    m_floatDragRect = FloatWindowRect();
  } else {
    CRect shape = bar;
    ::AdjustWindowRectEx(shape, CCellListFloatFrame::FrameStyle(CELL_FLOAT_NO_MOVE_FRAME), FALSE,
                         WS_EX_TOOLWINDOW);
    m_floatDragRect = shape;
  }
  CentreRectOn(m_floatDragRect, m_curPoint);
}

// The side under the cursor: a 10-pixel band inside the frame's dock bar of that side, tested
// top, bottom, left, right; near the start the side the bar stands at.
int CCellListBar::HitTestDockSites() {
  // One distance serves twice, as the slack around the start point and as the reach of the cursor
  // towards a band.
  const int m = GetSystemMetrics(SM_CXHTHUMB);
  const RECT square = {m_curPoint.x - m, m_curPoint.y - m, m_curPoint.x + m, m_curPoint.y + m};
  if (m_nearStart && PtInRect(&square, m_startPoint)) return m_dockSide;
  // Stays cleared for the rest of the drag, so coming back to the start point later goes through
  // the bands like any other place.
  m_nearStart = 0;
  CFrameWnd* dock = DockFrame();
  const struct {
    UINT id;
    int side;
  } sites[] = {{DOCK_TOP, CELL_SIDE_TOP}, {DOCK_BOTTOM, CELL_SIDE_BOTTOM},
               {DOCK_LEFT, CELL_SIDE_LEFT}, {DOCK_RIGHT, CELL_SIDE_RIGHT}};
  for (const auto& site : sites) {
    CControlBar* bar = dock ? dock->GetControlBar(site.id) : nullptr;
    if (bar == nullptr) continue;
    CRect r;
    bar->GetWindowRect(r);
    // The switch below sets one dimension of the band and keeps the other; IntersectRect finds
    // nothing in an empty rectangle, so a zero size must become one pixel.
    if (r.Width() == 0) r.right += 1;
    if (r.Height() == 0) r.bottom += 1;
    // The band keeps its full depth even where the dock bar is thinner: an empty top bar at y 100
    // still takes drops from 100 to 110.
    CRect band = r;
    switch (site.side) {
      case CELL_SIDE_TOP: band.bottom = r.top + SITE_BAND; break;
      case CELL_SIDE_BOTTOM: band.top = r.bottom - SITE_BAND; break;
      case CELL_SIDE_LEFT: band.right = r.left + SITE_BAND; break;
      default: band.left = r.right - SITE_BAND; break;
    }
    RECT common;
    // Where two bands meet in a corner, the earlier entry in the table wins, so top goes before
    // left.
    if (IntersectRect(&common, band, &square)) return site.side;
  }
  return CELL_SIDE_FLOAT;
}

// Each band moves across its side only: centred on the cursor, or by its step while it is the
// shape of the side under the cursor; the floating shape follows the cursor.
void CCellListBar::MoveDrag(POINT screen) {
  // The step needs the old point and `before` the old side, so both are taken before they are
  // overwritten.
  const POINT step = {screen.x - m_curPoint.x, screen.y - m_curPoint.y};
  m_curPoint = screen;
  const int before = m_hitSide;
  m_hitSide = HitTestDockSites();
  const auto follow = [&](RECT& r, bool horizontal) {
    // While the side stays the same the band keeps the point where it was grabbed. On a change it
    // is centred again: 40 high with the cursor at y 300, it runs from 280 to 320.
    const bool shown = Horizontal(before) == horizontal && before != CELL_SIDE_FLOAT &&
                       before == m_hitSide;
    const int height = r.bottom - r.top, width = r.right - r.left;
    if (horizontal) {
      r.top = shown ? r.top + step.y : screen.y - height / 2;
      r.bottom = r.top + height;
    } else {
      r.left = shown ? r.left + step.x : screen.x - width / 2;
      r.right = r.left + width;
    }
  };
  follow(m_horzDragRect, true);
  follow(m_vertDragRect, false);
  // A bar that floats, or already showed its floating shape at the last move, keeps its grab
  // point; otherwise the shape is kept centred, ready for the moment the cursor leaves the sides.
  if (IsFloating() || before == CELL_SIDE_FLOAT)
    OffsetRect(&m_floatDragRect, step.x, step.y);
  else
    CentreRectOn(m_floatDragRect, screen);
  DrawDragRect(FALSE);
}

// Serves the resize too, which sets the hit side to floating to have the floating rectangle drawn.
void CCellListBar::DrawDragRect(BOOL remove) {
  const RECT& shape = m_hitSide == CELL_SIDE_FLOAT ? m_floatDragRect
                      : Horizontal(m_hitSide)      ? m_horzDragRect
                                                   : m_vertDragRect;
  DrawBarFeedback(m_desktopDC, shape, true, remove, m_lastDrawnRect, m_lastDrawnSize,
                  m_lastDrawnDithered);
}

// Also the first step of a drop. It leaves the hit side and the drag rectangles as they are,
// because EndDrag still reads them.
void CCellListBar::CancelDrag() {
  m_dragging = 0;
  if (m_desktopDC == 0) return;
  DrawDragRect(TRUE);
  EndDragCapture(this, m_savedCursorClip, m_desktopDC);
}

void CCellListBar::EndDrag() {
  CancelDrag();
  CRect bar;
  (m_floatFrame ? static_cast<CWnd*>(m_floatFrame) : this)->GetWindowRect(bar);
  // A docked bar dropped on its own side stays where it is, while a floating one can move without
  // a change of side.
  const bool moved = bar != CRect(m_lastDrawnRect) && (m_hitSide != m_dockSide || IsFloating());
  if (moved) {
    if (m_hitSide != CELL_SIDE_FLOAT) {
      SetDockSide(m_hitSide);
    } else if (m_floatFrame) {
      m_floatFrame->SetWindowPos(nullptr, m_floatDragRect.left, m_floatDragRect.top, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      // Read after the move, since the position kept is that of the client area, not of the
      // window.
      m_floatPos = ScreenClientOf(m_floatFrame).TopLeft();
    } else {
      // The dragged rectangle is a window, so the inset turns its corner into the client corner:
      // left 100 with an inset of 3 gives 103. It must be stored before SetDockSide, which floats
      // the bar at that position.
      const CSize inset = FloatInset();
      m_floatPos = CPoint(m_floatDragRect.left + inset.cx, m_floatDragRect.top + inset.cy);
      SetDockSide(CELL_SIDE_FLOAT);
    }
    FocusTopFrame();
  }
  // The shapes were this drag's; a later float takes the bar's own.
  m_horzDragRect = m_vertDragRect = {0, 0, 0, 0};
}

// Shares the drawing state, the desktop DC and the saved cursor clip with the drag, so neither may
// start while the other runs.
int CCellListBar::StartResize(int edge, POINT screen) {
  if (m_dragging || m_resizing || !m_floatFrame || !DispatchPendingPaints()) return 0;
  m_resizing = 1;
  m_resizeEdge = edge;
  m_floatFrame->GetWindowRect(&m_startWindow);
  m_startClient = ScreenClientOf(m_floatFrame);
  m_resizeClient = m_startClient;
  m_floatDragRect = m_startWindow;
  m_startPoint = m_curPoint = screen;
  m_lastDrawnRect = {0, 0, 0, 0};
  m_lastDrawnSize = {0, 0};
  m_lastDrawnDithered = 0;
  m_desktopDC = LockDesktopDC();
  MoveResize(screen);
  return RunBarDragLoop(this, &m_savedCursorClip, [](bool) {}, [this](POINT p) { MoveResize(p); },
                        [this] { EndResize(); }, [this] { CancelResize(); });
}

// The dragged edge moves by the whole cells of the cursor's way from the start: at least one,
// at most those every cell needs at the other dimension.
void CCellListBar::MoveResize(POINT screen) {
  // Each move is worked out from the start rectangles, not from the last move, so rounding to
  // whole cells does not add up.
  m_curPoint = screen;
  const bool horizontalEdge = m_resizeEdge == HTTOP || m_resizeEdge == HTBOTTOM;
  if (m_resizeEdge != HTLEFT && m_resizeEdge != HTRIGHT && !horizontalEdge) {
    DrawDragRect(FALSE);
    return;
  }
  const CRect start(m_startClient);
  const int count = m_cellList ? m_cellList->GetCount() : 0;
  int delta;
  if (!horizontalEdge) {
    // Positive means growing, whichever of the two edges is held.
    const int moved = m_resizeEdge == HTRIGHT ? screen.x - m_startPoint.x : m_startPoint.x - screen.x;
    const int rows = std::max(1, (start.Height() - 2 * MARGIN) / CellHeight());
    // Rounded up so that the last, partly filled column counts: 10 cells in 3 rows allow 4
    // columns. With no cells the limit is still 1, which keeps the clamp's range valid.
    const int most = std::max(1, (count + rows - 1) / rows);
    const int was = (start.Width() - 2 * MARGIN) / CellWidth();
    // The division drops the remainder towards zero: with cells of 16, a way of 15 either way
    // changes nothing, and 40 adds 2 columns.
    const int columns = std::clamp(was + moved / CellWidth(), 1, most);
    // From 5 columns (88 wide) to 7 (120) the delta is 32. A start width that is not whole cells
    // is evened out here as well.
    delta = columns * CellWidth() + 2 * MARGIN - start.Width();
  } else {
    const int moved = m_resizeEdge == HTBOTTOM ? screen.y - m_startPoint.y : m_startPoint.y - screen.y;
    const int columns = std::max(1, (start.Width() - 2 * MARGIN) / CellWidth());
    const int most = std::max(1, (count + columns - 1) / columns);
    const int was = (start.Height() - 2 * MARGIN) / CellHeight();
    const int rows = std::clamp(was + moved / CellHeight(), 1, most);
    delta = rows * CellHeight() + 2 * MARGIN - start.Height();
  }
  // Client and window rectangles restart together and take the same delta, so the frame around the
  // cells keeps its thickness and the opposite edge stays put.
  m_resizeClient = m_startClient;
  m_floatDragRect = m_startWindow;
  switch (m_resizeEdge) {
    case HTLEFT: m_resizeClient.left -= delta, m_floatDragRect.left -= delta; break;
    case HTRIGHT: m_resizeClient.right += delta, m_floatDragRect.right += delta; break;
    case HTTOP: m_resizeClient.top -= delta, m_floatDragRect.top -= delta; break;
    default: m_resizeClient.bottom += delta, m_floatDragRect.bottom += delta; break;
  }
  m_hitSide = CELL_SIDE_FLOAT;
  DrawDragRect(FALSE);
}

void CCellListBar::CancelResize() {
  m_resizing = 0;
  if (m_desktopDC == 0) return;
  DrawDragRect(TRUE);
  EndDragCapture(this, m_savedCursorClip, m_desktopDC);
}

// Reads the cells back from the last client rectangle, so 120 wide with cells of 16 gives 7
// columns, and keeps them as the bar's floating shape.
void CCellListBar::EndResize() {
  CancelResize();
  if (!m_floatFrame) return;
  const CRect client(m_resizeClient);
  m_floatColumns = std::max(1, (client.Width() - 2 * MARGIN) / CellWidth());
  m_floatRows = std::max(1, (client.Height() - 2 * MARGIN) / CellHeight());
  const CRect window(m_floatDragRect);
  m_floatFrame->SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
  // Dragging the left or top edge shifts the client corner, so the position is taken again once
  // the window has its new place.
  m_floatPos = ScreenClientOf(m_floatFrame).TopLeft();
  FocusTopFrame();
}
