/*
 * Scrolls the view by setting new scroll bar positions, either from the pointer's movement while
 * the mouse is captured or from key codes. Both paths read the current bar positions, add an
 * offset and call ScrollBy with a flag for each axis that moves.
 */
#include "tools/hand_tool.h"

#include <climits>

#include "platform/user/input.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CHandTool, CToolBase)

namespace {

inline constexpr UINT STR_HAND_PROMPT = 465;
inline constexpr int HAND_CONTEXT_MENU = 10;

}  // namespace

// Home and End move sideways by one client width, the page keys up or down by one client height.
// Ctrl sends an arrow key to the end of its axis. A null view or another code gives 0, so the
// caller can treat the key as unhandled.
int ViewScrollKey(CToolView* view, int code, int ctrl) {
  if (view == nullptr) return 0;
  const int x = view->GetBarPos(SB_HORZ), y = view->GetBarPos(SB_VERT);
  RECT client;
  view->GetClientRect(&client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  // The view holds every position to its bars' ranges, so the ends are far positions.
  constexpr int FAR = INT_MAX / 4;
  switch (code) {
    case TOOL_KEY_LEFT:
      view->ScrollBy(ctrl ? -FAR : x - VIEW_KEY_SCROLL, y, 1, 0);
      return 1;
    case TOOL_KEY_RIGHT:
      view->ScrollBy(ctrl ? FAR : x + VIEW_KEY_SCROLL, y, 1, 0);
      return 1;
    case TOOL_KEY_HOME:
      view->ScrollBy(x - width, y, 1, 0);
      return 1;
    case TOOL_KEY_END:
      view->ScrollBy(x + width, y, 1, 0);
      return 1;
    case TOOL_KEY_UP:
      view->ScrollBy(x, ctrl ? -FAR : y - VIEW_KEY_SCROLL, 0, 1);
      return 1;
    case TOOL_KEY_DOWN:
      view->ScrollBy(x, ctrl ? FAR : y + VIEW_KEY_SCROLL, 0, 1);
      return 1;
    case TOOL_KEY_PAGE_UP:
      view->ScrollBy(x, y - height, 0, 1);
      return 1;
    case TOOL_KEY_PAGE_DOWN:
      view->ScrollBy(x, y + height, 0, 1);
      return 1;
    default:
      return 0;
  }
}

CHandTool::CHandTool() {
  m_nibCursor = 0;
  m_makesUndo = 0;
  m_autoScroll = 0;
  m_contextMenu = HAND_CONTEXT_MENU;
}

void CHandTool::MoveToImagePoint(POINT point) {
  CToolBase::MoveToImagePoint(point);
  CToolView* view = ToolView();
  if (view == nullptr || ::GetCapture() != view->m_hWnd) return;
  const POINT prev = GetPrevDevicePoint(), cur = GetCurrentDevicePoint();
  // Previous minus current: a pointer going from 100 to 110 gives -10, so the bar position falls
  // by 10 and the image moves right with the pointer.
  const int dx = prev.x - cur.x, dy = prev.y - cur.y;
  if (dx == 0 && dy == 0) return;
  const int x = view->GetBarPos(SB_HORZ), y = view->GetBarPos(SB_VERT);
  view->ScrollBy(x + dx, y + dy, dx != 0, dy != 0);
}

int CHandTool::OnAction(int code) {
  CToolView* view = ToolView();
  if (!ViewScrollKey(view, code, (m_modifiers & TOOL_MOD_CTRL) != 0)) return 0;
  return 1;
}

void CHandTool::OnActionFeedback(int code) {
  if (m_view == nullptr) return;
  // During a drag the base's feedback is shown; otherwise the prompt appears with the current
  // point.
  if (::GetCapture() == m_view->m_hWnd) {
    CToolBase::OnActionFeedback(code);
    return;
  }
  ToolShell().statusPointPrompt2(GetCurrentImagePoint(), STR_HAND_PROMPT);
}

void CHandTool::OnDetach() {
  // The capture is given up while m_view is still at hand, and only if this view owns it.
  if (m_view && ::GetCapture() == m_view->m_hWnd) ::ReleaseCapture();
  CToolBase::OnDetach();
}
