/*
 * Turns presses and drags in the view into zoom requests to the tool shell. The action codes drive
 * an XOR rectangle between the start and the current device point, and EndImagePoints then chooses
 * between zooming to that rectangle, in or out. XOR drawing keeps no record of what is on screen,
 * so each draw has to be matched by one erase with the same corners; the capture and m_cancelled
 * decide whether a rectangle is there.
 */
#include "tools/zoom_tool.h"

#include <algorithm>
#include <cstdio>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "tools/hand_tool.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CZoomTool, CToolBase)

namespace {

inline constexpr int ZOOM_CONTEXT_MENU = 9;
inline constexpr UINT STR_ZOOM_PROMPT = 403;
// A drag of at most this many device pixels each way counts as a click.
inline constexpr int ZOOM_CLICK_SIDE = 2;

}  // namespace

CZoomTool::CZoomTool() {
  m_nibCursor = 0;
  m_makesUndo = 0;
  m_rightButton = 0;
  m_stepImagePoints = 0;
  m_needsNoFloating = 0;
  m_contextMenu = ZOOM_CONTEXT_MENU;
}

void CZoomTool::FollowRightButtonOption() {
  // Without a tool state this gives 0, so the right button is taken for zooming only when a state
  // is present and its rightButtonMenu is 0.
  m_rightButton = m_toolState && m_toolState->rightButtonMenu == 0;
}

void CZoomTool::OnRefresh(ToolState* state) {
  CToolBase::OnRefresh(state);
  FollowRightButtonOption();
}

int CZoomTool::OnApplyState(ToolState* state) {
  const int result = CToolBase::OnApplyState(state);
  FollowRightButtonOption();
  return result;
}

bool CZoomTool::Tracking() const {
  return m_view && ::GetCapture() == m_view->m_hWnd && m_buttonState == 1 && !m_cancelled;
}

void CZoomTool::DrawRect() {
  const POINT a = GetStartDevicePoint(), b = GetCurrentDevicePoint();
  DrawXorRect(0, a.x, a.y, b.x, b.y, 0);
}

void CZoomTool::ShowCursor(UINT id) {
  m_cursorId = id;
  HCURSOR cursor = ::LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(id));
  // A failed load leaves the old cursor showing, although m_cursorId already holds the new id.
  if (cursor == 0) return;
  ::SetCursor(cursor);
  // Windows restores the class cursor on mouse moves unless the window handles that itself, so
  // SetCursor alone might not last. The change reaches every window of the same class.
  if (m_view) ::SetClassLongPtrA(m_view->m_hWnd, GCL_HCURSOR, LONG_PTR(cursor));
}

int CZoomTool::OnAction(int code) {
  const bool outward = (m_modifiers & TOOL_MOD_RIGHT) || m_zoomOutMode;
  const bool captured = m_view && ::GetCapture() == m_view->m_hWnd;
  switch (code) {
    case TOOL_PRESSED:
      m_stepImagePoints = 1;
      if (!outward) {
        m_cancelled = 0;
        // Drawn once here so that the first move has a rectangle to erase.
        DrawRect();
      }
      return 1;
    case TOOL_RELEASED:
      m_stepImagePoints = 0;
      if (captured && !outward && !m_cancelled) DrawRect();
      return 1;
    case TOOL_MOVED:
      // The base has moved the current point already: the old rectangle goes with the
      // previous point.
      if (!outward && !m_cancelled && captured) {
        const POINT a = GetStartDevicePoint(), p = GetPrevDevicePoint(), c = GetCurrentDevicePoint();
        DrawXorRect(0, a.x, a.y, p.x, p.y, 0);
        DrawXorRect(0, a.x, a.y, c.x, c.y, 0);
      }
      return 1;
    case TOOL_KEY_ESCAPE:
      if (captured && !m_cancelled) {
        // Set before the capture is released, because ReleaseCapture notifies the window at once
        // and code run from there must already see the drag as cancelled. EndImagePoints then
        // zooms nothing.
        m_cancelled = 1;
        if (!outward) DrawRect();
        ::ReleaseCapture();
      }
      return 1;
    case TOOL_SHIFT_DOWN:
      if (!m_zoomOutMode) {
        m_zoomOutMode = 1;
        ShowCursor(ZOOM_CURSOR_OUT);
      }
      return 1;
    case TOOL_SHIFT_UP:
      if (m_zoomOutMode) {
        m_zoomOutMode = 0;
        ShowCursor(ZOOM_CURSOR_IN);
      }
      return 1;
    default:
      return ViewScrollKey(ToolView(), code, (m_modifiers & TOOL_MOD_CTRL) != 0);
  }
}

void CZoomTool::EndImagePoints() {
  CToolBase::EndImagePoints();
  CToolView* view = ToolView();
  if (m_cancelled || view == nullptr) return;
  const POINT a = GetStartDevicePoint(), b = GetCurrentDevicePoint();
  const RECT r = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const bool outward = (m_modifiers & (TOOL_MOD_RIGHT | TOOL_MOD_SHIFT)) != 0;
  // Both sides count their end pixels: points 1 apart give 2, a click, and points 2 apart give 3,
  // a drag. A long but flat drag fails on one side and zooms in at the release point.
  const bool drag = r.right - r.left + 1 > ZOOM_CLICK_SIDE && r.bottom - r.top + 1 > ZOOM_CLICK_SIDE;
  if (drag && !outward)
    ToolShell().zoomToRect(view, &r);
  else if (outward)
    ToolShell().zoomOut(view, &b);
  else
    ToolShell().zoomIn(view, &b);
}

void CZoomTool::OnActionFeedback(int) {
  if (m_view == nullptr) return;
  const POINT current = ToImage(GetCurrentDevicePoint());
  if (ToolViewCaptured(m_view))
    ToolShell().statusLine(ToImage(GetStartDevicePoint()), current, 0);
  else
    ToolShell().statusPointPrompt(current, STR_ZOOM_PROMPT);
}

void CZoomTool::HideToolFeedback() {
  CToolBase::HideToolFeedback();
  // Drawing again erases the rectangle; ShowToolFeedback repeats the test to put it back, so the
  // two must be called in pairs.
  if (Tracking() && !m_zoomOutMode && !(m_modifiers & TOOL_MOD_RIGHT)) DrawRect();
}

void CZoomTool::ShowToolFeedback() {
  CToolBase::ShowToolFeedback();
  if (Tracking() && !m_zoomOutMode && !(m_modifiers & TOOL_MOD_RIGHT)) DrawRect();
}

void CZoomTool::OnDetach() {
  if (m_view && ::GetCapture() == m_view->m_hWnd) {
    if (!m_cancelled) DrawRect();
    ::ReleaseCapture();
  }
  m_zoomOutMode = 0;
  CToolBase::OnDetach();
}

int CZoomTool::OnContextMenu(HWND window, LPARAM point) {
  // While the right button zooms, the base's context menu handling is not reached.
  if (m_rightButton) return 0;
  return CToolBase::OnContextMenu(window, point);
}
