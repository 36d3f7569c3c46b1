/*
 * Turns a one-line edit into a spin field by taking a strip out of its client area and handling
 * that strip's painting, hit tests and mouse input. WindowProc offers each message to
 * OnSpinMessage first and passes on to CEdit what that declines. Mouse input goes through Press,
 * Step and Release, while the arrow keys set the held part and call Step directly. The shared
 * state is `part`, the part now held or 0, which decides both the pushed look and what a step
 * does. The rectangles are cached in window coordinates; WM_NCCALCSIZE marks them stale and Layout
 * rebuilds them on next use.
 */
#include "ui/controls/spin_edit.h"

#include <cstdlib>

#include "foundation/app_handles.h"
#include "foundation/sys_util.h"
#include "foundation/ui/ui_draw.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"

IMPLEMENT_DYNAMIC(CSpinEditWnd, CEdit)

HFONT CSpinEditWnd::s_font = 0;

namespace {

// The resource module's cursor, loaded on first use and kept.
HCURSOR SharedCursor(UINT id) {
  static HCURSOR accel = 0, plain = 0;
  HCURSOR& slot = id == SPIN_CURSOR_ACCEL ? accel : plain;
  if (slot == 0) slot = LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(id));
  return slot;
}

// HTVSCROLL, which HitTest gives for the gaps between the parts, is not a part and cannot be
// pressed.
bool IsPart(int hit) { return hit >= SPIN_PART_UP && hit <= SPIN_PART_BAR; }

}  // namespace

CSpinEditWnd::CSpinEditWnd() : buttonWidth(GetSystemMetrics(SM_CXVSCROLL)) {}

// Adds a variant when none is set, so 0x10 becomes 0x11; several set at once are left alone.
uint32_t CSpinEditWnd::NormaliseStyle(uint32_t s) {
  if (!(s & (SPIN_VARIANT0 | SPIN_VARIANT1 | SPIN_VARIANT2))) s |= SPIN_VARIANT0;
  return s;
}

BOOL CSpinEditWnd::Create(uint32_t s, const RECT& rect, CWnd* parent, int controlId) {
  if (parent == nullptr) return FALSE;
  style = NormaliseStyle(s);
  id = controlId;
  buttonWidth = GetSystemMetrics(SM_CXVSCROLL) * ((style & SPIN_SIDEBYSIDE) ? 2 : 1);
  DWORD windowStyle = WS_CHILD | ES_AUTOHSCROLL;
  if (OsHasNewShell()) windowStyle |= WS_BORDER;
  if (!CWnd::Create(WC_EDITA, "", windowStyle, rect, parent, UINT(controlId))) return FALSE;
  // As with any edit, a client edge takes the place of the plain border. The edit's own class
  // procedure made the window, so its creation messages went by the object: the frame is
  // worked out again and the rest of the creation done here.
  if (GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyle(WS_BORDER, 0);
  // The resize in here sends WM_NCCALCSIZE through the object, which is what makes room for the
  // buttons.
  ApplyStyle();
  OnCreated();
  return TRUE;
}

void CSpinEditWnd::OnCreated() { SetupFont(); }

BOOL CSpinEditWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return CEdit::PreCreateWindow(cs);
}

// Before the window exists the bits are just stored.
void CSpinEditWnd::SetStyle(uint32_t s) {
  style = s;
  if (m_hWnd) ApplyStyle();
}

void CSpinEditWnd::ApplyStyle() {
  // NotifyParent sends this id, so it is taken from the window itself.
  id = GetDlgCtrlID();
  style = NormaliseStyle(style);
  buttonWidth = GetSystemMetrics(SM_CXVSCROLL) * ((style & SPIN_SIDEBYSIDE) ? 2 : 1);
  // Two pixels larger and back, so that the non-client area is worked out again.
  RECT r;
  GetWindowRect(&r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(nullptr, 0, 0, w + 2, h + 2, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
}

// Posted rather than sent, so the parent handles it after the current message is done.
void CSpinEditWnd::NotifyParent(UINT code) {
  if (m_hWnd == 0) return;
  if (const HWND parent = ::GetParent(m_hWnd))
    ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(m_hWnd));
}

// The font is a copy built from the parent font's description, so it does not depend on the parent
// keeping its own. If the parent has none, s_font stays 0 and the next field tries again.
void CSpinEditWnd::SetupFont() {
  if (s_font == 0) {
    const HWND parent = ::GetParent(m_hWnd);
    const HFONT parentFont = parent ? HFONT(::SendMessageA(parent, WM_GETFONT, 0, 0)) : HFONT(0);
    LOGFONTA lf;
    if (parentFont == 0 || GetObjectA(parentFont, sizeof lf, &lf) == 0) return;
    s_font = CreateFontIndirectA(&lf);
  }
  if (s_font) SendMessage(WM_SETFONT, WPARAM(s_font), TRUE);
}

void CSpinEditWnd::Layout() {
  RECT client, window;
  GetClientRect(&client);
  GetWindowRect(&window);
  // The border offsets are where the client area starts in the window: the client edge, or
  // the plain border of a field without one.
  POINT origin = {0, 0};
  ClientToScreen(&origin);
  edgeX = origin.x - window.left;
  edgeY = origin.y - window.top;
  // With the buttons on the left the client area starts after them, so their width comes off again
  // to leave the border alone.
  if ((style & SPIN_LEFT) && !(style & SPIN_NOBUTTONS)) edgeX -= buttonWidth;
  layoutValid = 1;
  if (style & SPIN_NOBUTTONS) {
    SetRectEmpty(&areaRect);
    upRect = downRect = barRect = areaRect;
    return;
  }
  // With a border of 2, a client area of 80 by 16 and a buttonWidth of 17 on the right, the area
  // is 82 to 99 across and 2 to 18 down. The default bar then takes 9 to 11, with up above it and
  // down below.
  const int left = (style & SPIN_LEFT) ? edgeX : edgeX + client.right;
  areaRect = {left, edgeY, left + buttonWidth, edgeY + client.bottom};
  const RECT& a = areaRect;
  if (!(style & SPIN_SIDEBYSIDE)) {
    const int barTop = a.top + (a.bottom - a.top) / 2 - barHeight / 2;
    barRect = {a.left, barTop, a.right, barTop + barHeight};
    upRect = {a.left, a.top, a.right, barTop};
    downRect = {a.left, barRect.bottom, a.right, a.bottom};
    return;
  }
  // Side by side: narrowed on the text's side, the arrows over the bar.
  RECT n = a;
  if (style & SPIN_LEFT) n.right -= sideInset;
  else n.left += sideInset;
  const int top = n.top + sideGap, bottom = n.bottom - barHeight - sideGap;
  // The middle of the narrowed area, whose width is buttonWidth - sideInset: for 82 to 116 with an
  // inset of 2, the arrows are 84 to 100 and 100 to 116.
  const int split = n.right + (sideInset - buttonWidth) / 2;
  downRect = {n.left, top, split, bottom};
  upRect = {split, top, n.right, bottom};
  barRect = {n.left, n.bottom - sideGap - barHeight, n.right, n.bottom - sideGap};
}

// The whole area is tested last because it contains the three parts.
int CSpinEditWnd::HitTest(POINT p) {
  if (!layoutValid) Layout();
  if (PtInRect(&upRect, p)) return SPIN_PART_UP;
  if (PtInRect(&downRect, p)) return SPIN_PART_DOWN;
  if (PtInRect(&barRect, p)) return SPIN_PART_BAR;
  if (PtInRect(&areaRect, p)) return HTVSCROLL;
  return 0;
}

// drawPart chooses what is painted, 0 meaning everything, while the member `part` chooses what
// looks pushed. A held bar pushes both arrows, so a request for the bar becomes a full repaint.
void CSpinEditWnd::DrawButtons(int drawPart) {
  if (m_hWnd == 0) return;
  if (!layoutValid) Layout();
  if (style & SPIN_NOBUTTONS) return;
  if (drawPart == SPIN_PART_BAR) drawPart = 0;
  const HDC dc = ::GetWindowDC(m_hWnd);
  if (dc == 0) return;
  const UINT disabled = IsWindowEnabled() ? 0 : 4;
  const bool bar = part == SPIN_PART_BAR;
  const UINT upPushed = part == SPIN_PART_UP || bar ? 2 : 0;
  const UINT downPushed = part == SPIN_PART_DOWN || bar ? 2 : 0;
  if ((drawPart == 0 || drawPart == SPIN_PART_UP) && !IsRectEmpty(&upRect))
    UiDrawButton(dc, &upRect, SPIN_DRAW_UP | upPushed | disabled);
  if ((drawPart == 0 || drawPart == SPIN_PART_DOWN) && !IsRectEmpty(&downRect))
    UiDrawButton(dc, &downRect, SPIN_DRAW_DOWN | downPushed | disabled);
  if (drawPart == 0) PaintBar(dc);
  ::ReleaseDC(m_hWnd, dc);
}

void CSpinEditWnd::PaintBar(HDC dc) {
  const RECT& b = barRect;
  if (IsRectEmpty(&b)) return;
  const bool enabled = IsWindowEnabled() != FALSE;
  // The last column is left for the line drawn below in its own colour.
  RECT fill = {b.left, b.top, b.right - 1, b.bottom};
  const int fillColor = part == SPIN_PART_BAR && enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
  FillRect(dc, &fill, GetSysColorBrush(fillColor));
  const int lineColor = enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
  const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(lineColor));
  const HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, b.right - 1, b.top, nullptr);
  LineTo(dc, b.right - 1, b.bottom);
  if (!(GetExStyle() & WS_EX_CLIENTEDGE)) {
    MoveToEx(dc, b.right - 1, b.bottom - 1, nullptr);
    LineTo(dc, b.left, b.bottom - 1);
    LineTo(dc, b.left, b.top - 2);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

HCURSOR CSpinEditWnd::DragCursor() const {
  return SharedCursor((style & SPIN_ACCEL) ? SPIN_CURSOR_ACCEL : SPIN_CURSOR_PLAIN);
}

// `part` is set first because DrawButtons and Step read it. An arrow steps at once and then on the
// timers; the bar needs them in accelerated mode, and otherwise steps on mouse moves.
void CSpinEditWnd::Press(int pressed) {
  part = pressed;
  ::SetCapture(m_hWnd);
  if (pressed == SPIN_PART_BAR) ::SetCursor(DragCursor());
  if (pressed != SPIN_PART_BAR || (style & SPIN_ACCEL)) SetTimer(SPIN_TIMER_DELAY, SPIN_DELAY_MS);
  DrawButtons(pressed);
  if (pressed != SPIN_PART_BAR) Step();
  SetFocus();
}

void CSpinEditWnd::Release(int released) {
  // The part goes first, so that the loss of the capture does not release it again.
  part = 0;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  KillTimer(SPIN_TIMER_DELAY);
  KillTimer(SPIN_TIMER_REPEAT);
  ::SetCursor(LoadCursorA(0, IDC_ARROW));
  EndChange();
  NotifyChange();
  // The zero point tells Step that the next drag has no previous position yet.
  dragPrev = {0, 0};
  speed = 1;
  DrawButtons(released);
}

void CSpinEditWnd::Step() {
  if (part == SPIN_PART_UP) StepUp(1);
  else if (part == SPIN_PART_DOWN) StepDown(1);
  else if (part == SPIN_PART_BAR) {
    POINT p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    // From client to window coordinates, to match barRect.
    p.y += edgeY;
    if (style & SPIN_ACCEL) {
      const int half = GetSystemMetrics(SM_CYSCREEN) / 2;
      // Distance from the bar as a percentage of half the screen height: on a 1080-pixel screen,
      // 200 pixels is 37 percent and gives speed 2. The step count stays 1 in this mode.
      const int percent = MulDiv(std::abs(p.y - barRect.top), 100, half);
      speed = percent > 66 ? 3 : percent > 33 ? 2 : 1;
    }
    // The first move of a drag is measured from the middle of the bar.
    if (dragPrev.x == 0 && dragPrev.y == 0) dragPrev = {barRect.left, barRect.top + barHeight / 2};
    const int count = (style & SPIN_ACCEL) ? 1 : std::abs(dragPrev.y - p.y);
    if (p.y < dragPrev.y) StepUp(count);
    else if (p.y > dragPrev.y) StepDown(count);
    // Without acceleration each pixel moved since the last call is one step; with it, dragPrev
    // stays put so that direction is judged from the start.
    if (!(style & SPIN_ACCEL)) dragPrev = p;
  }
  // Paints the new text now, without waiting for the queue to empty during a fast repeat.
  if (part) UpdateWindow();
}

// True means `*result` is the final answer; false lets CEdit handle the message too.
bool CSpinEditWnd::OnSpinMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_NCCALCSIZE: {
      *result = Default();
      layoutValid = 0;
      if (style & SPIN_NOBUTTONS) return true;
      // Default has already taken the border off this rectangle. It comes first in the parameter
      // block when wParam is set and is lParam itself otherwise.
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                       : reinterpret_cast<RECT*>(lParam);
      if (style & SPIN_LEFT) r->left += buttonWidth;
      else r->right -= buttonWidth;
      return true;
    }
    case WM_NCHITTEST: {
      // The casts keep the sign, as screen coordinates can be negative with several monitors.
      POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      ScreenToClient(&p);
      if (!layoutValid) Layout();
      // Layout took the button width off edgeX for SPIN_LEFT, so it is added back here: with a
      // border of 2 and 17-pixel buttons, client x 0 is window x 19.
      p.x += edgeX + ((style & SPIN_LEFT) ? areaRect.right - areaRect.left : 0);
      p.y += edgeY;
      const int hit = HitTest(p);
      if (hit == 0) return false;
      *result = hit;
      return true;
    }
    case WM_NCPAINT:
      *result = Default();
      DrawButtons(0);
      return true;
    case WM_ENABLE:
      *result = Default();
      DrawButtons(0);
      return true;
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
      if (!IsPart(int(wParam))) return false;
      Press(int(wParam));
      return true;
    case WM_NCLBUTTONUP:
      if (!IsPart(int(wParam)) || part == 0) return false;
      Release(part);
      return true;
    case WM_LBUTTONDOWN:
      if (part == 0 && (style & SPIN_CTRLDRAG) && (wParam & MK_CONTROL)) {
        Press(SPIN_PART_BAR);
        return true;
      }
      return false;
    // While the mouse is captured its release arrives as this client message, even over the
    // buttons.
    case WM_LBUTTONUP:
      if (part == 0) return false;
      Release(part);
      return true;
    case WM_MOUSEMOVE:
      if (part == SPIN_PART_BAR && !(style & SPIN_ACCEL)) Step();
      // Keeps the edit from selecting text while a part is held.
      return part != 0;
    case WM_LBUTTONDBLCLK: return part != 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the press ends here.
      if (part && HWND(lParam) != m_hWnd) Release(part);
      return false;
    case WM_KILLFOCUS:
      if (part) Release(part);
      return false;
    case WM_TIMER:
      if (wParam == SPIN_TIMER_DELAY) {
        // The delay fires once and hands over to the faster repeat timer.
        KillTimer(SPIN_TIMER_DELAY);
        SetTimer(SPIN_TIMER_REPEAT, SPIN_REPEAT_MS);
        return true;
      }
      if (wParam == SPIN_TIMER_REPEAT) {
        Step();
        return true;
      }
      return false;
    case WM_SETCURSOR:
      if (LOWORD(lParam) != SPIN_PART_BAR) return false;
      ::SetCursor(DragCursor());
      *result = TRUE;
      return true;
    case WM_GETDLGCODE:
      *result = Default() | DLGC_WANTARROWS;
      return true;
    case WM_KEYDOWN:
      // Runs for every key, including those the edit goes on to handle.
      BeginKey();
      if (wParam != VK_UP && wParam != VK_DOWN) return false;
      {
        const int held = wParam == VK_UP ? SPIN_PART_UP : SPIN_PART_DOWN;
        // Holding a key repeats this message: each repeat steps, but the arrow is redrawn just on
        // the first.
        if (part != held) {
          part = held;
          DrawButtons(held);
        }
        Step();
      }
      return true;
    case WM_KEYUP:
      if (wParam != VK_UP && wParam != VK_DOWN) return false;
      // Ends the change as Release does, but a key press took no capture and started no timer.
      part = 0;
      EndChange();
      NotifyChange();
      DrawButtons(0);
      return true;
    default: return false;
  }
}

LRESULT CSpinEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnSpinMessage(message, wParam, lParam, &result)) return result;
  return CEdit::WindowProc(message, wParam, lParam);
}
