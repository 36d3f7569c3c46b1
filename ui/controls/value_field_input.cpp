// The value field's window: painting the spin column, stepping by the arrows (mouse and keys,
// with the repeat and its acceleration), the two drags of the drag bar, the cursor, focus, show
// and enable, fonts and help.
#include <algorithm>
#include <cstdlib>

#include "foundation/app_handles.h"
#include "foundation/ui/ui_draw.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "ui/controls/value_field.h"

// Mouse presses, arrow keys and both drags share one set of state fields. A release of the button
// or key, a lost capture and WM_CANCELMODE end a run through StopStepping, which clears that state
// in one place.
BEGIN_MESSAGE_MAP(CValueField, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CANCELMODE()
  ON_MESSAGE(WM_CAPTURECHANGED, &CValueField::OnCaptureChanged)
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
  ON_WM_SHOWWINDOW()
  ON_WM_ENABLE()
  ON_MESSAGE(WM_SETFONT, &CValueField::OnSetFont)
  ON_MESSAGE(WM_HELP, &CValueField::OnHelpInfo)
  ON_COMMAND(VF_CMD_POPUP_EDIT, &CValueField::OpenPopupEditor)
  ON_COMMAND(VF_CMD_RANGE, &CValueField::OpenRangeDialog)
  ON_COMMAND(VF_CMD_HELP, &CValueField::OnHelpCommand)
END_MESSAGE_MAP()

namespace {

constexpr UINT ARROW_UP = UIB_GLYPH_UP | UIB_SQUARE | UIB_PLAINFACE;    // 2096
constexpr UINT ARROW_DOWN = UIB_GLYPH_DOWN | UIB_SQUARE | UIB_PLAINFACE;  // 560
// An arrow held down steps at once, again after 600 ms (the 500 ms delay, then the first 100 ms
// tick), and then every 100 ms.
constexpr UINT DELAY_MS = 500, REPEAT_MS = 100;
// Timer period by speed band, slowest first. OnSpeedDrag caps its index at 2, so a further entry
// has no effect until that cap is raised too.
constexpr int SPEED_BAND_MS[] = {180, 100, 55};

bool Holds(const RECT& r, CPoint p) { return PtInRect(&r, p) != 0; }

bool Overlaps(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != 0;
}

// The left button is still down, or its release is waiting in the queue: a quick click whose
// release came in with its press still steps once, while a press whose release something else
// took (a box shown as the focus moved) starts nothing.
bool LeftButtonHeld() {
  if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) return true;
  MSG msg;
  // PM_NOREMOVE leaves the release in the queue, so OnLButtonUp still receives it and ends the run
  // this press starts.
  return PeekMessageA(&msg, 0, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) != 0;
}

}  // namespace

void CValueField::OnSize(UINT, int, int) {
  ComputeLayout();
  if (m_edit->m_hWnd) m_edit->MoveWindow(&m_editRect);
}

void CValueField::OnPaint() {
  CPaintDC dc(this);
  // A changed scroll-bar width moves the column and the edit part.
  if (m_spinRect.right - m_spinRect.left != GetSystemMetrics(SM_CXVSCROLL)) {
    ComputeLayout();
    if (m_edit->m_hWnd) m_edit->MoveWindow(&m_editRect);
  }
  RECT up, bar, down;
  SpinParts(&up, &bar, &down);
  const bool enabled = IsWindowEnabled() != 0;
  const bool dragging = m_dragDirect || m_dragSpeed;
  // A held arrow looks released while the pointer is off it, though the run goes on; OnMouseMove
  // keeps m_outside up to date.
  const bool held = (m_mouseStepping || m_keyStepping) && !m_outside;
  UINT upState = ARROW_UP, downState = ARROW_DOWN;
  if (!enabled) {
    upState |= UIB_DISABLED;
    downState |= UIB_DISABLED;
  } else {
    if (dragging || (held && m_direction > 0)) upState |= UIB_PUSHED;
    if (dragging || (held && m_direction < 0)) downState |= UIB_PUSHED;
  }
  const RECT& area = dc.m_ps.rcPaint;
  if (Overlaps(up, area)) UiDrawButton(dc, &up, upState);
  if (Overlaps(down, area)) UiDrawButton(dc, &down, downState);
  if (Overlaps(bar, area)) {
    const COLORREF edge = GetSysColor(enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
    dc.FillSolidRect(&bar, GetSysColor(enabled ? COLOR_BTNFACE : COLOR_BTNSHADOW));
    dc.FillSolidRect(bar.right - 1, bar.top, 1, bar.bottom - bar.top, edge);
  }
}

void CValueField::RedrawSpin() {
  // UpdateWindow paints now instead of waiting for the queue, so the pushed look is on the screen
  // before the Step that follows.
  InvalidateRect(&m_spinRect, FALSE);
  UpdateWindow();
}

void CValueField::OnSetFocus(CWnd*) {
  if (m_edit->m_hWnd == 0) return;
  m_edit->SetFocus();
  m_edit->SetSel(0, -1);
}

// The caller sets m_mouseStepping or m_keyStepping first: without one of them OnPaint shows no
// pushed arrow and OnRepeatTick ignores its ticks.
void CValueField::StartStepping(int direction) {
  m_direction = direction;
  m_repeatTime = 0;
  m_outside = 0;
  RedrawSpin();
  Step(0);
  SetTimer(VF_TIMER_DELAY, DELAY_MS);
}

void CValueField::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  if (!LeftButtonHeld()) return;
  RECT up, bar, down;
  SpinParts(&up, &bar, &down);
  int direction = 0;
  if (Holds(bar, point)) {
    (s_speedDrag ? m_dragSpeed : m_dragDirect) = 1;
    // Both drags measure from this point. The direct drag moves it along after its steps, while
    // the speed drag leaves it where the button went down.
    m_dragStart = point;
  } else if (Holds(up, point)) {
    direction = 1;
  } else if (Holds(down, point)) {
    direction = -1;
  } else {
    return;
  }
  // Set for the drags as well, because OnMouseMove, OnLButtonUp and OnCaptureChanged test this
  // flag before anything else.
  m_mouseStepping = 1;
  if (m_dragSpeed || m_dragDirect) {
    // A drag has no direction until the pointer moves, and no timer starts here; OnSpeedDrag
    // starts the repeat timer once it has picked a band.
    m_direction = 0;
    RedrawSpin();
    Step(0);
  } else {
    StartStepping(direction);
  }
  ::SetCapture(m_hWnd);
}

void CValueField::OnTimer(UINT_PTR id) {
  if (id == VF_TIMER_DELAY) {
    KillTimer(VF_TIMER_DELAY);
    SetTimer(VF_TIMER_REPEAT, REPEAT_MS);
  } else if (id == VF_TIMER_REPEAT) {
    OnRepeatTick();
  } else {
    Default();
  }
}

void CValueField::OnRepeatTick() {
  if (m_dragSpeed) {
    // In the slowest band the value moves only while the pointer is beyond the field.
    POINT p;
    // The pointer can rest without sending mouse messages, so its place is asked for afresh at
    // each tick.
    GetCursorPos(&p);
    ScreenToClient(&p);
    RECT client;
    GetClientRect(&client);
    const bool beyond = (m_direction > 0 && p.y < client.top) ||
                        (m_direction < 0 && p.y >= client.bottom);
    if (m_direction != 0 && (m_speedBand > 0 || beyond)) Step(0);
    // Leaves before m_repeatTime grows: a speed drag gets faster through a shorter timer period,
    // not through the time held.
    return;
  }
  if (!m_mouseStepping && !m_keyStepping) return;
  // Time off the held arrow does not count towards the acceleration.
  if (m_outside) return;
  m_repeatTime += REPEAT_MS;
  Step(0);
}

void CValueField::OnMouseMove(UINT, CPoint point) {
  if (!m_mouseStepping) {
    Default();
    return;
  }
  if (m_dragSpeed) {
    OnSpeedDrag(point);
    return;
  }
  if (m_dragDirect) {
    OnDirectDrag(point);
    return;
  }
  RECT up, bar, down;
  SpinParts(&up, &bar, &down);
  // The capture keeps these moves coming from outside the window, so leaving the arrow is noticed
  // wherever the pointer goes.
  const bool inside = Holds(m_direction > 0 ? up : down, point);
  if (!inside && !m_outside) {
    m_outside = 1;
    m_repeatTime = 0;
    RedrawSpin();
  } else if (inside && m_outside) {
    m_outside = 0;
    RedrawSpin();
  }
}

void CValueField::OnDirectDrag(CPoint point) {
  RECT up, bar, down;
  SpinParts(&up, &bar, &down);
  const int unit = std::max(1, (int)(bar.bottom - bar.top) / 2);
  // Rounds down for negative y too, as the pointer may be above the window. With unit 8, y 0 to 7
  // is slot 0, 8 is slot 1, -1 and -8 are slot -1 and -9 is slot -2; plain division would make
  // slot 0 nearly twice as tall.
  auto slot = [unit](int y) { return y >= 0 ? y / unit : -((unit - 1 - y) / unit); };
  // With unit 8, a move from y 20 to y 5 goes from slot 2 to slot 0 and gives 2 steps up. Slots
  // are fixed to the window, so a move from y 8 to y 7 already makes one step.
  const int moved = slot(m_dragStart.y) - slot(point.y);  // up raises the value
  if (moved == 0) return;
  Step(moved);
  m_dragStart = point;
}

void CValueField::OnSpeedDrag(CPoint point) {
  const int distance = m_dragStart.y - point.y;  // up raises the value
  const int columnHeight = std::max(1, (int)(m_spinRect.bottom - m_spinRect.top));
  // With a column 20 high, a distance of 0 to 59 pixels is band 0, 60 to 119 is band 1, and 120 or
  // more is band 2, upwards and downwards alike.
  const int band = std::min(2, std::abs(distance) / (3 * columnHeight));
  m_direction = distance > 0 ? 1 : distance < 0 ? -1 : 0;
  m_speedBand = band;
  // SetTimer on a running timer starts its wait again, so doing it at every mouse move would hold
  // the ticks off while the pointer moves. StopStepping resets the interval to 0, which makes the
  // first move of the next drag start the timer.
  if (m_repeatInterval != SPEED_BAND_MS[band]) {
    m_repeatInterval = SPEED_BAND_MS[band];
    SetTimer(VF_TIMER_REPEAT, (UINT)m_repeatInterval);
  }
}

void CValueField::StopStepping() {
  // Read before the flags are cleared, as OnCancelMode also comes here with no run going, and then
  // no notice may be sent.
  const bool stepping = m_mouseStepping || m_keyStepping;
  m_mouseStepping = m_keyStepping = m_dragDirect = m_dragSpeed = m_outside = 0;
  m_direction = 0;
  m_repeatTime = 0;
  m_speedBand = 0;
  m_repeatInterval = 0;
  // ReleaseCapture sends WM_CAPTURECHANGED before it returns. The flags are already clear by then,
  // so OnCaptureChanged does not enter this method a second time.
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  KillTimer(VF_TIMER_REPEAT);
  KillTimer(VF_TIMER_DELAY);
  Invalidate(FALSE);
  if (!stepping) return;
  if (m_liveStep) Notify(VFN_COMMITTED);
  Notify(VFN_STEP_END);
}

void CValueField::OnLButtonUp(UINT, CPoint) {
  if (m_mouseStepping)
    StopStepping();
  else
    Default();
}

LRESULT CValueField::OnCaptureChanged(WPARAM, LPARAM lParam) {
  if (m_mouseStepping && (HWND)lParam != m_hWnd) StopStepping();
  return 0;
}

void CValueField::OnCancelMode() {
  StopStepping();
  if (::GetFocus() != m_hWnd) Notify(VFN_FOCUS_LEFT);
  Default();
}

void CValueField::OnKeyDown(UINT key, UINT, UINT flags) {
  const bool arrow = key == VK_UP || key == VK_DOWN;
  // Arrow keys are left alone during a mouse run, since both kinds of run use the same direction,
  // time and timers.
  if (!arrow || (m_style & VF_NO_ARROW_KEYS) || m_mouseStepping) {
    Default();
    return;
  }
  // The edit part passes the key message on with its lParam, so this bit survives. Without the
  // test, each auto-repeat would begin the run anew and set m_repeatTime back to 0.
  if (flags & 0x4000) return;  // an auto-repeat of a key already held
  m_keyStepping = 1;
  StartStepping(key == VK_UP ? 1 : -1);
}

void CValueField::OnKeyUp(UINT key, UINT, UINT) {
  if (m_keyStepping && (key == VK_UP || key == VK_DOWN))
    StopStepping();
  else
    Default();
}

BOOL CValueField::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(&p);
  RECT up, bar, down;
  SpinParts(&up, &bar, &down);
  if (m_dragDirect || m_dragSpeed || (wnd == this && PtInRect(&bar, p))) {
    const UINT id = s_speedDrag ? VF_CURSOR_SPEED : VF_CURSOR_DIRECT;
    if (const HCURSOR cursor = LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(id))) {
      SetCursor(cursor);
      return TRUE;
    }
  }
  (void)hitTest;
  (void)message;
  return (BOOL)Default();
}

void CValueField::OnShowWindow(BOOL show, UINT) {
  Default();
  if (m_edit->m_hWnd) m_edit->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CValueField::OnEnable(BOOL enable) {
  Default();
  if (m_edit->m_hWnd) m_edit->EnableWindow(enable);
  Invalidate();
}

LRESULT CValueField::OnSetFont(WPARAM wParam, LPARAM lParam) {
  // The field draws no text itself, so the font matters to the edit part alone.
  if (m_edit->m_hWnd) m_edit->SendMessage(WM_SETFONT, wParam, lParam);
  return 0;
}

LRESULT CValueField::OnHelpInfo(WPARAM wParam, LPARAM lParam) {
  const HWND parent = ::GetParent(m_hWnd);
  if (parent == 0 || lParam == 0) return 0;
  // The edit part passes its help request here. The parent gets a copy that names the field as the
  // control, and the sender's structure stays unchanged.
  HELPINFO info = *reinterpret_cast<const HELPINFO*>(lParam);
  info.iCtrlId = GetDlgCtrlID();
  info.hItemHandle = m_hWnd;
  return ::SendMessageA(parent, WM_HELP, wParam, (LPARAM)&info);
}

void CValueField::OnHelpCommand() {
  HELPINFO info = {sizeof info, HELPINFO_WINDOW, GetDlgCtrlID(), m_hWnd, 0, {0, 0}};
  GetCursorPos(&info.MousePos);
  SendMessage(WM_HELP, 0, (LPARAM)&info);
}
