// The entry functions of CToolBase: the press, moves, releases, double clicks, keys and timers
// of the view turned into the tool's operations.
#include <cstdlib>
#include <ctime>

#include "platform/backend/keys.h"
#include "platform/gdi/region.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/pixel_grid.h"
#include "raster/view_map.h"
#include "tools/constraints.h"
#include "tools/tool_base.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

namespace {


// The magnitude of a 32-bit product, in unsigned arithmetic: the seed of a press.
uint32_t PressSeed(uint32_t seconds, uint32_t random) {
  const uint32_t product = seconds * random;
  // A product of 0xFFFFFFFE gives 2, while 0x80000000 stays as it is. Unsigned arithmetic wraps
  // where a signed product would overflow.
  return (product & 0x80000000u) ? 0u - product : product;
}

}  // namespace

// Serves both buttons. A press either begins an interaction or, when the view is already captured,
// is a further click of one the tool has kept open; the captured value read before the action
// tells them apart.
void CToolBase::OnButtonDown(UINT flags, int x, int y) {
  if (m_view == nullptr) return;
  RECT client;
  m_view->GetClientRect(&client);
  // The client rectangle excludes its right and bottom edges. One less makes them the last pixels
  // inside, 799 for a width of 800, as the inclusive test at the end expects.
  --client.right;
  --client.bottom;
  m_buttonState = 1;
  // Every press starts a fresh random sequence, kept so that a replay can repeat it.
  m_randomSeed = PressSeed((uint32_t)std::time(nullptr), (uint32_t)std::rand());
  std::srand(m_randomSeed);
  const bool captured = ToolViewCaptured(m_view);
  if (m_stepImagePoints || !captured) {
    // A new interaction: the start point on the pixel grid.
    ConstrainPoint(nullptr, nullptr, 8);
    m_curDevice = m_startDevice = {x, y};
    m_startDevice = ToDevice(ToImage(m_startDevice));
    m_prevDevice = m_curDevice;
  }
  m_devicePointsLive = 1;
  SetModifiers(flags);
  OnTrack(&m_startDevice, &m_prevDevice, &m_curDevice);
  // OnTrack can alter the points through its pointers; a new interaction then starts with all
  // three at the same place.
  if (!captured) m_startDevice = m_prevDevice = m_curDevice;
  OnActionFeedback(TOOL_PRESSED);
  OnAction(TOOL_PRESSED);
  // Asked again, since OnAction may have changed the capture.
  if (!ToolViewCaptured(m_view)) StartAtImagePoint(GetStartImagePoint());
  const POINT at = m_curDevice;
  if (at.x >= client.left && at.x <= client.right && at.y >= client.top && at.y <= client.bottom)
    OnAfterAction(TOOL_PRESSED);
  else
    ToolShell().statusText(nullptr);
}

void CToolBase::ViewLButtonDown(UINT flags, int x, int y) {
  // In a tool that uses the right button, a left press is ignored while another press is open.
  if (m_rightButton && m_buttonState == 1) return;
  OnButtonDown(flags, x, y);
}

void CToolBase::ViewRButtonDown(UINT flags, int x, int y) {
  if (m_rightButton && m_buttonState != 1) OnButtonDown(flags, x, y);
}

void CToolBase::ViewMouseMove(UINT flags, int x, int y) {
  if (m_view == nullptr) return;
  m_devicePointsLive = 1;
  m_prevDevice = m_curDevice;
  m_curDevice = {x, y};
  // The outline moves only when the pointer reaches another image pixel: whole pixels of the
  // view, also for the tools whose points are finer.
  POINT image = m_curDevice;
  // The qualified call uses the base version even where a tool has its own. Without a context the
  // device point itself is compared.
  if (const DrawContext* ctx = CToolBase::PointContext()) CtxDeviceToImage(&image, ctx, &m_curDevice);
  const bool moved = image.x != g_lastMoveImagePoint.x || image.y != g_lastMoveImagePoint.y;
  g_lastMoveImagePoint = image;
  // The outline is an XOR drawing, so it comes off before the tool draws and goes back on last;
  // otherwise drawing it again would not restore the view.
  if (moved) HideNibOutline(0);
  // Only the button that began the interaction counts.
  if (m_modifiers & TOOL_MOD_LEFT) flags &= ~(UINT)TOOL_MOD_RIGHT;
  // After a left press, a right button pushed during the drag is removed from the flags, and the
  // other way round.
  if (m_modifiers & TOOL_MOD_RIGHT) flags &= ~(UINT)TOOL_MOD_LEFT;
  SetModifiers(flags);
  if (ToolViewCaptured(m_view)) {
    CheckAutoScroll();
    // The capture is checked anew after CheckAutoScroll, but OnAction follows in either case.
    if (ToolViewCaptured(m_view)) OnTrack(&m_startDevice, &m_prevDevice, &m_curDevice);
    OnAction(TOOL_MOVED);
    if (m_stepImagePoints) MoveToImagePoint(GetCurrentImagePoint());
  } else {
    OnHover(x, y);
  }
  // Tested again because the calls above may have left the tool without a view.
  if (m_view) {
    if (m_cursorDirty) {
      m_cursorDirty = 0;
      ToolShell().updateViewCursor(0);
    }
    OnActionFeedback(TOOL_MOVED);
  }
  if (moved) ShowNibOutline(0);
}

void CToolBase::EndPress(UINT flags) {
  // State 1 means a press is open and 2 that it has ended, so a second release does nothing.
  if (m_view == nullptr || m_buttonState != 1) return;
  m_buttonState = 2;
  SetModifiers(flags);
  OnAction(TOOL_RELEASED);
  // The action may change this flag: BandStep clears it on release, which sends band tools to the
  // last move here and to EndImagePoints below once the capture is gone.
  if (m_stepImagePoints)
    EndImagePoints();
  else
    MoveToImagePoint(GetCurrentImagePoint());
  OnAfterAction(TOOL_RELEASED);
  if (ToolViewCaptured(m_view)) {
    // The tool keeps the interaction open for a further click.
    SetModifiers(flags);
    m_startDevice = ToDevice(ToImage(m_curDevice));
    m_prevDevice = m_curDevice;
    m_devicePointsLive = 1;
  } else if (!m_stepImagePoints) {
    m_devicePointsLive = 0;
    EndImagePoints();
  }
}

void CToolBase::StopScrollTimer() {
  if (m_autoScrollRepeat && m_autoScrollTimer) {
    if (m_view) ::KillTimer(m_view->m_hWnd, TOOL_TIMER_SCROLL);
    // Cleared even without a view, so the timer never counts as running afterwards.
    m_autoScrollTimer = 0;
  }
}

void CToolBase::ViewLButtonUp(UINT flags, int, int) {
  StopScrollTimer();
  if ((m_modifiers & TOOL_MOD_LEFT) && !(m_modifiers & TOOL_MOD_RIGHT))
    EndPress(flags & ~(UINT)TOOL_MOD_RIGHT);
}

void CToolBase::ViewRButtonUp(UINT flags, int, int) {
  StopScrollTimer();
  // Windows leaves the released button out of the flags; it is put back so that the tool still
  // sees a right-button interaction end.
  if (m_rightButton && (m_modifiers & TOOL_MOD_RIGHT) && !(m_modifiers & TOOL_MOD_LEFT))
    EndPress((flags | TOOL_MOD_RIGHT) & ~(UINT)TOOL_MOD_LEFT);
}

void CToolBase::ViewDoubleClick(UINT flags, int, int) {
  if (m_view == nullptr || m_stepImagePoints) return;
  SetModifiers(flags);
  OnAction(TOOL_DOUBLE_CLICK);
  // Set after the action, so that the button release that follows passes the check in EndPress.
  m_buttonState = 1;
  OnAfterAction(TOOL_DOUBLE_CLICK);
}

void CToolBase::ViewRButtonDblClk(UINT flags, int x, int y) {
  if (m_rightButton) ViewDoubleClick(flags | TOOL_MOD_RIGHT, x, y);
}

int CToolBase::FilterKey(UINT key) {
  // The virtual key codes from VK_PRIOR to VK_DOWN are exactly the eight keys of the nudge table.
  // They nudge only during a left-button interaction and are otherwise ordinary tool keys.
  return (m_modifiers & TOOL_MOD_LEFT) && key >= VK_PRIOR && key <= VK_DOWN;
}

int CToolBase::ViewKeyDown(UINT key, UINT repeat, UINT) {
  m_keyRepeat = (int)repeat;
  m_keyDown = 1;
  if (m_view == nullptr) return 0;
  if (FilterKey(key)) {
    // The key nudges the pointer: a move to the view, and the screen cursor follows.
    static constexpr struct {
      UINT key;
      int dx, dy;
    } kNudges[] = {{VK_PRIOR, 1, -1}, {VK_NEXT, 1, 1},  {VK_END, -1, 1}, {VK_HOME, -1, -1},
                   {VK_LEFT, -1, 0},  {VK_UP, 0, -1},   {VK_RIGHT, 1, 0}, {VK_DOWN, 0, 1}};
    const int step = ToolShell().nudgeStep();
    for (const auto& n : kNudges) {
      if (n.key != key) continue;
      // With a step of 5, Page Up takes the point (100, 100) to (105, 95). Alt is taken out of the
      // posted flags because a Windows mouse message has no bit for it.
      POINT to = {m_curDevice.x + n.dx * step, m_curDevice.y + n.dy * step};
      ::PostMessageA(m_view->m_hWnd, WM_MOUSEMOVE, (WPARAM)(m_modifiers & ~TOOL_MOD_ALT),
                     MAKELPARAM(to.x, to.y));
      ::ClientToScreen(m_view->m_hWnd, &to);
      ::SetCursorPos(to.x, to.y);
    }
    return 1;
  }
  static constexpr struct {
    UINT key;
    int code;
  } kActions[] = {
      {VK_BACK, TOOL_KEY_BACKSPACE}, {VK_TAB, TOOL_KEY_TAB},      {VK_RETURN, TOOL_KEY_ENTER},
      {VK_ESCAPE, TOOL_KEY_ESCAPE},  {VK_PRIOR, TOOL_KEY_PAGE_UP}, {VK_NEXT, TOOL_KEY_PAGE_DOWN},
      {VK_END, TOOL_KEY_END},        {VK_HOME, TOOL_KEY_HOME},     {VK_LEFT, TOOL_KEY_LEFT},
      {VK_UP, TOOL_KEY_UP},          {VK_RIGHT, TOOL_KEY_RIGHT},   {VK_DOWN, TOOL_KEY_DOWN},
      {VK_DELETE, TOOL_KEY_DELETE},  {'S', TOOL_KEY_S},            {VK_ADD, TOOL_KEY_PLUS},
      {VK_SUBTRACT, TOOL_KEY_MINUS},
  };
  if (key == VK_SHIFT) {
    // The modifier changes before the action, so the tool already sees the new state; ViewKeyUp
    // keeps the same order.
    m_modifiers |= TOOL_MOD_SHIFT;
    return OnAction(TOOL_SHIFT_DOWN);
  }
  if (key == VK_CONTROL) {
    m_modifiers |= TOOL_MOD_CTRL;
    return OnAction(TOOL_CTRL_DOWN);
  }
  for (const auto& a : kActions)
    if (a.key == key) return OnAction(a.code);
  return 0;
}

int CToolBase::ViewKeyUp(UINT key, UINT repeat, UINT) {
  m_keyDown = 0;
  m_keyRepeat = (int)repeat;
  if (m_view == nullptr) return 0;
  if (key == VK_SHIFT) {
    m_modifiers &= ~TOOL_MOD_SHIFT;
    return OnAction(TOOL_SHIFT_UP);
  }
  if (key == VK_CONTROL) {
    m_modifiers &= ~TOOL_MOD_CTRL;
    return OnAction(TOOL_CTRL_UP);
  }
  return OnAction(TOOL_KEY_RELEASED);
}

void CToolBase::ViewTimer(UINT id) {
  // The step is posted as a mouse move and so takes the whole path of ViewMouseMove. Without
  // repeat, this id goes on to OnTimer.
  if (id == TOOL_TIMER_SCROLL && m_autoScrollRepeat) {
    // The pointer rests outside: the same step again, every 50 ms.
    if (m_view && (m_autoScrollStep.x || m_autoScrollStep.y))
      ::PostMessageA(m_view->m_hWnd, WM_MOUSEMOVE, (WPARAM)(m_modifiers & ~TOOL_MOD_ALT),
                     MAKELPARAM(m_curDevice.x + m_autoScrollStep.x,
                                m_curDevice.y + m_autoScrollStep.y));
    return;
  }
  if (id == TOOL_TIMER_OUTLINE) {
    if (m_view == nullptr || ToolViewCaptured(m_view) || !m_outlineCount) return;
    POINT screen;
    ::GetCursorPos(&screen);
    // Both forms are needed: PtVisible takes view coordinates, WindowFromPoint screen coordinates.
    // The second also notices another window lying over the view.
    POINT at = screen;
    ::ScreenToClient(m_view->m_hWnd, &at);
    HDC dc = ::GetDC(m_view->m_hWnd);
    const bool visible =
        ::PtVisible(dc, at.x, at.y) && ::WindowFromPoint(screen) == m_view->m_hWnd;
    ::ReleaseDC(m_view->m_hWnd, dc);
    if (!visible) {
      ::KillTimer(m_view->m_hWnd, TOOL_TIMER_OUTLINE);
      // This also forgets the outline's view, which makes the next ShowNibOutline start the timer
      // again.
      HideNibOutline(0);
    }
    return;
  }
  OnTimer(id);
}
