// The drawing view's input: mouse, keys, focus, timers, moves and the context menu handed to the
// current tool while the document is idle, and the view's own shortcuts for the keys the tool
// leaves. While a background job runs on the document the input is dropped (the pointer shows
// the wait cursor); Esc then cancels the job.
#include "document/commands/background_job.h"
#include "document/commands/object_ids.h"
#include "document/docclass/image_document.h"
#include "framework/doc/frame.h"
#include "platform/backend/keys.h"
#include "platform/tablet/tablet.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "tools/tool_base.h"
#include "tools/settings/navigator_dialog.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_state.h"
#include "ui/shell/accessors.h"
#include "ui/shell/docframe/pane_frame.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/tools.h"

namespace {

// Bit 14 of a key message's flags: the key was down before (an auto-repeat).
constexpr UINT KEY_WAS_DOWN = 0x4000;

bool CtrlDown() { return ::GetKeyState(VK_CONTROL) < 0; }

TabletRec* PenTablet() { return g_app ? g_app->m_tablet : nullptr; }

// The pen: whether its eraser end made the latest report (kept while no new report comes), and
// the tool that the eraser end's tool replaced while that end is used (0: none). One for the
// program, whichever view the pen is over.
int32_t g_penEraser = 0;
int g_penReturnTool = 0;

// With no button down, the pen's eraser end selects the tool the pressure options name, and
// the tip brings back the tool it replaced.
void FollowPenEnd(UINT flags) {
  if (flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) return;
  if (g_penReturnTool && !g_penEraser) {
    const int back = g_penReturnTool;
    g_penReturnTool = 0;
    SendFrameCommand((UINT)back);
  } else if (!g_penReturnTool && g_penEraser) {
    g_penReturnTool = g_currentToolId;
    SendFrameCommand((UINT)GetToolState()->hookTool);
  }
}

}  // namespace

// The tablet's pressure of the mouse message's pen position into the pen data: -1 (no tablet,
// or no pen data) keeps the pressure of the drag while the pen was seen in it, and gives 0
// otherwise and on a press.
void CImageView::ReadPen(UINT message) {
  const int32_t pressure = TabletReadPressure(PenTablet(), m_hWnd, message, -1, &g_penEraser);
  if (pressure != -1) {
    m_penPressure = pressure;
    m_penSeen = 1;
  } else if (message == WM_LBUTTONDOWN || !m_penSeen) {
    m_penSeen = m_penPressure = 0;
  }
}

CToolBase* CImageView::InputTool() const { return Busy() ? nullptr : GetCurrentTool(); }

CToolBase* CImageView::AttachedTool() const {
  CToolBase* tool = InputTool();
  return tool && tool->m_view == this ? tool : nullptr;
}

void CImageView::CancelJob() {
  CImageDocument* doc = GetImageDocument();
  if (doc == nullptr || doc->jobBlock == nullptr) return;
  if (CBackgroundJob* job = ProgressFindActive(doc->jobBlock); job && doc->GetProgressMode() == 1)
    JobRequestCancel(job);
}

void CImageView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (Busy()) {
    if (key == VK_ESCAPE) CancelJob();
    CToolView::OnKeyDown(key, repeat, flags);
    return;
  }
  const bool captured = ::GetCapture() == m_hWnd;
  if (CToolBase* tool = GetCurrentTool()) {
    if (tool->ViewKeyDown(key, repeat, flags)) return;
    if (!(flags & KEY_WAS_DOWN) && !CtrlDown() && !captured && Shortcut(key)) return;
  }
  if (!captured && ScrollKey(key, CtrlDown())) return;
  CToolView::OnKeyDown(key, repeat, flags);
}

bool CImageView::Shortcut(UINT key) {
  const bool text = g_currentToolId == TOOL_TEXT;
  auto select = [](int tool) {
    if (g_currentToolId != tool) SendFrameCommand((UINT)tool);
  };
  switch (key) {
    case VK_SPACE:
      if (!text) TogglePickTool();
      return !text;
    case VK_DELETE:
      if (!text) SendFrameCommand(OBJ_ID_EDIT_DELETE);
      return !text;
    case 'E':
    case 'H':
    case 'Z':
      if (text) return false;
      SendFrameCommand(key == 'E' ? TOOL_EYEDROPPER : key == 'H' ? TOOL_HAND : TOOL_ZOOM);
      // Only a tool this view's key chose ends with the key: one chosen from the menu by its
      // mnemonic, whose key is let go here, stays.
      if (g_app) g_app->m_momentaryToolActive = 1;
      return true;
    case 'N': {
      if (text) return false;
      POINT at;
      ::GetCursorPos(&at);
      RunViewNavigatorPopup(this, at);
      return true;
    }
    case VK_F2:
      ZoomIn(this, nullptr);
      return true;
    case VK_F3:
      ZoomOut(this, nullptr);
      return true;
    case VK_F5:
    case VK_F6:
    case VK_F7:
    case VK_F8:
      // Each selects its tool and opens the tool settings.
      select(key == VK_F5   ? TOOL_PAINT_FAMILY
             : key == VK_F6 ? TOOL_RECTANGLE
             : key == VK_F7 ? TOOL_ELLIPSE
                            : TOOL_TEXT);
      ShowToolSettingsPanel();
      return true;
    default:
      return false;
  }
}

void CImageView::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (CToolBase* tool = AttachedTool())
    tool->OnCharacter(ch, repeat, flags);
  else
    CToolView::OnChar(ch, repeat, flags);
}

// Releasing the key of a momentary tool returns to the tool chosen before it. The default
// handling follows, which turns the menu key into the keyboard's context menu.
void CImageView::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (CToolBase* tool = InputTool()) {
    tool->ViewKeyUp(key, repeat, flags);
    const bool momentaryKey = key == 'E' || key == 'H' || key == 'L' || key == 'Z';
    if (momentaryKey && g_currentToolId != TOOL_TEXT && g_app && g_app->m_momentaryToolActive &&
        g_app->m_toolBeforeTemporary) {
      const int back = g_app->m_toolBeforeTemporary;
      g_app->m_toolBeforeTemporary = 0;
      SendFrameCommand((UINT)back);
    }
  }
  CToolView::OnKeyUp(key, repeat, flags);
}

LRESULT CImageView::OnSysKeyDown(WPARAM key, LPARAM flags) {
  CToolBase* tool = InputTool();
  if (tool && ::GetKeyState(VK_MENU) < 0) {
    switch (key) {
      case VK_LEFT:
        tool->OnAltLeft();
        return 0;
      case VK_UP:
        tool->OnAltUp();
        return 0;
      case VK_RIGHT:
        tool->OnAltRight();
        return 0;
      case VK_DOWN:
        tool->OnAltDown();
        return 0;
      default:
        break;
    }
  }
  (void)flags;
  return Default();
}

void CImageView::OnMouseMove(UINT flags, CPoint point) {
  if (Busy()) {
    ::SetCursor(::LoadCursorA(0, IDC_WAIT));
    return;
  }
  ReadPen(WM_MOUSEMOVE);
  FollowPenEnd(flags);
  if (CPaneFrameWnd* pane = GetPaneWnd()) pane->TrackRulerPoint(point);
  CToolBase* tool = GetCurrentTool();
  if (tool == nullptr) return;
  if (tool->m_view == this) {
    tool->ViewMouseMove(flags, point.x, point.y);
  } else if (tool->m_view && !tool->m_cursorDirty) {
    tool->m_cursorDirty = 1;
    UpdateViewCursor(1);
  }
}

// A zoom or a scroll moves the image under a pointer that stays: over this view, and not held
// by it, the tool takes a move to where the pointer is, once, when its point is no longer the
// pointer's. Otherwise only points that came from the pointer are told, since a tool's other
// points are of a press or of none.
void CImageView::TellPromptAgain(CToolBase* tool) {
  POINT at = {0, 0};
  RECT client;
  const bool over = ::GetCapture() != m_hWnd && ::GetCursorPos(&at) &&
                    ::WindowFromPoint(at) == m_hWnd && ::ScreenToClient(m_hWnd, &at) &&
                    ::GetClientRect(m_hWnd, &client) && ::PtInRect(&client, at);
  const bool stale = !tool->m_devicePointsLive || tool->m_curDevice.x != at.x ||
                     tool->m_curDevice.y != at.y;
  if (over && stale) {
    const UINT keys = (::GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) | (CtrlDown() ? MK_CONTROL : 0);
    tool->ViewMouseMove(keys, at.x, at.y);
  } else if (tool->m_devicePointsLive) {
    tool->OnActionFeedback(TOOL_MOVED);
  }
}

void CImageView::TakeFocus() {
  const HWND focus = ::GetFocus();
  if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) SetFocus();
}

void CImageView::OnLButtonDown(UINT flags, CPoint point) {
  TakeFocus();
  CToolBase* tool = InputTool();
  if (tool == nullptr) {
    Default();
    return;
  }
  ReadPen(WM_LBUTTONDOWN);
  tool->ViewLButtonDown(flags, point.x, point.y);
}

void CImageView::OnLButtonUp(UINT flags, CPoint point) {
  m_penSeen = 0;
  if (CToolBase* tool = InputTool())
    tool->ViewLButtonUp(flags, point.x, point.y);
  else
    Default();
}

void CImageView::OnLButtonDblClk(UINT flags, CPoint point) {
  if (CToolBase* tool = InputTool())
    tool->ViewDoubleClick(flags, point.x, point.y);
  else
    Default();
}

void CImageView::OnRButtonDown(UINT flags, CPoint point) {
  TakeFocus();
  if (CToolBase* tool = AttachedTool())
    tool->ViewRButtonDown(flags, point.x, point.y);
  else
    Default();
}

// The release then goes on to the default handling, which asks for the context menu: the tool
// has ended its press by then and shows its pop-up, or the drop menu of a right-button drag.
void CImageView::OnRButtonUp(UINT flags, CPoint point) {
  if (CToolBase* tool = AttachedTool()) tool->ViewRButtonUp(flags, point.x, point.y);
  Default();
}

LRESULT CImageView::OnRButtonDblClk(WPARAM flags, LPARAM point) {
  CToolBase* tool = InputTool();
  if (tool == nullptr) return Default();
  tool->ViewRButtonDblClk((UINT)flags, GET_X_LPARAM(point), GET_Y_LPARAM(point));
  return 0;
}

// The middle button's messages.
LRESULT CImageView::OnOtherMouse(WPARAM flags, LPARAM point) {
  CToolBase* tool = InputTool();
  if (tool == nullptr) return Default();
  tool->OnViewMouse((UINT)flags, GET_X_LPARAM(point), GET_Y_LPARAM(point));
  return 0;
}

void CImageView::OnTimer(UINT_PTR id) {
  if (CToolBase* tool = InputTool())
    tool->ViewTimer((UINT)id);
  else
    Default();
}

void CImageView::OnSetFocus(CWnd* old) {
  CToolView::OnSetFocus(old);
  if (CToolBase* tool = InputTool()) tool->ViewSetFocus();
}

void CImageView::OnKillFocus(CWnd* next) {
  CToolView::OnKillFocus(next);
  if (CToolBase* tool = InputTool()) tool->ViewKillFocus();
}

void CImageView::OnMove(int x, int y) {
  CToolView::OnMove(x, y);
  if (CToolBase* tool = InputTool()) tool->ViewNotify18();
}

void CImageView::OnContextMenu(CWnd* window, CPoint point) {
  CToolBase* tool = InputTool();
  if (tool == nullptr || ::GetCapture() == m_hWnd) return;
  // The keyboard's request (-1, -1) points at the middle of the view.
  if (point.x == -1 && point.y == -1) {
    RECT r;
    GetWindowRect(&r);
    point = CPoint(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
  }
  tool->OnContextMenu(window ? window->m_hWnd : 0, MAKELPARAM(point.x, point.y));
}
