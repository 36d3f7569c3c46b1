/*
 * Draws two triangular thumbs and turns mouse movement into a lower and an upper value.
 * RangeSliderRegister makes the window class; RangeSliderExchange then attaches the object to a
 * dialog's control and measures it. Mouse positions pass through XToValue into SetSelStart or
 * SetSelEnd, which clamp them and invalidate the window, and Notify tells the parent. dragMode
 * carries a drag from button down to button up.
 */
#include "ui/shell/range_slider.h"

#include <cmath>
#include <cstdlib>

#include "foundation/res_module.h"
#include "framework/core/exceptions.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/gdi.h"
#include "framework/wnd/msg_map.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "ui/shell/shell_classes.h"

namespace {

int32_t RoundHalfAway(double value) { return int32_t(std::lround(value)); }

}  // namespace

BEGIN_MESSAGE_MAP(CRangeSliderWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_HELP, &CRangeSliderWnd::OnHelp)
  ON_MESSAGE(WM_CONTEXTMENU, &CRangeSliderWnd::OnContextMenu)
END_MESSAGE_MAP()

void CRangeSliderWnd::SetRange(int32_t min, int32_t max) {
  minimum = min;
  maximum = max;
  lower = min;
  upper = max;
}

// Each end is clamped against the other, so the order matters when both move. From 10..20 to
// 50..60, setting the lower end first would stop it at 19; the upper end has to go first.
void CRangeSliderWnd::SetSelStart(int32_t value) {
  if (value > maximum) upper = maximum;
  else if (value <= lower) upper = lower + 1;
  else upper = value;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CRangeSliderWnd::SetSelEnd(int32_t value) {
  if (value < minimum) lower = minimum;
  else if (value >= upper) lower = upper - 1;
  else lower = value;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

int32_t CRangeSliderWnd::ClientWidth() const {
  RECT client = {};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  return client.right;
}

int32_t CRangeSliderWnd::ValueToX(int32_t value) const {
  // A thumb reaches half pixels to each side of its centre, so that much is kept free at both
  // ends. With a width of 220, half 10 and a range of 0..100, value 25 lies at 10 + 200 / 100 * 25
  // = 60.
  const int32_t usable = ClientWidth() - 2 * half;
  if (maximum == minimum || usable == 0) return half;
  return RoundHalfAway(half + double(usable) / (maximum - minimum) * (value - minimum));
}

int32_t CRangeSliderWnd::XToValue(int32_t x) const {
  const int32_t usable = ClientWidth() - 2 * half;
  // Without this test a control exactly 2 * half wide would divide by zero.
  if (maximum == minimum || usable == 0) return minimum;
  return RoundHalfAway(minimum + double(maximum - minimum) / usable * (x - half));
}

void CRangeSliderWnd::MeasureThumb() {
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  half = client.bottom - 1;
}

void CRangeSliderWnd::Notify() {
  // The structure lives on the stack for the length of the SendMessage call, so the parent must
  // copy what it wants to keep.
  RangeSliderNotify note = {};
  note.header.hwndFrom = m_hWnd;
  note.header.idFrom = UINT_PTR(::GetDlgCtrlID(m_hWnd));
  note.header.code = RSN_CHANGED;
  note.lower = lower;
  note.upper = upper;
  ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, note.header.idFrom, LPARAM(&note));
}

void CRangeSliderWnd::OnPaint() {
  CPaintDC paint(this);
  const HDC dc = paint.m_hDC;
  const int32_t h = half;
  const int32_t xl = ValueToX(lower), xu = ValueToX(upper) - 1;
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  const bool fill = filled && std::abs(xl - xu) > 1;
  for (const int32_t x : {xl, xu}) {
    const int32_t apex = thumbsDown ? h : 0, base = thumbsDown ? 0 : h;
    // The fourth point closes the triangle, so that the flood fill stays inside the black outline.
    const POINT outline[4] = {{x, apex}, {x + h, base}, {x - h, base}, {x, apex}};
    Polyline(dc, outline, 4);
    if (fill) ExtFloodFill(dc, x, 3, RGB(0, 0, 0), FLOODFILLBORDER);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void CRangeSliderWnd::OnLButtonDown(UINT flags, CPoint point) {
  const int32_t x = point.x;
  const int32_t xl = ValueToX(lower), xu = ValueToX(upper);
  if (flags & MK_CONTROL) {
    const int32_t v = XToValue(x);
    if (v < lower || v > upper) {
      dragMode = RS_DRAG_NONE;
    } else {
      anchor = v;
      dragMode = RS_DRAG_BOTH;
      ::SetCapture(m_hWnd);
    }
  } else if (std::abs(x - xl) <= half) {
    // The lower thumb is tested first and wins where the two overlap.
    dragMode = RS_DRAG_LOWER;
    ::SetCapture(m_hWnd);
  } else if (std::abs(x - xu) <= half) {
    dragMode = RS_DRAG_UPPER;
    ::SetCapture(m_hWnd);
  } else {
    dragMode = RS_DRAG_NONE;
    // The step is in pixels: a width of 220 gives 36, which is 18 values on a range of 0..100 with
    // half 10.
    const int32_t page = ClientWidth() / 6;
    if (std::abs(x - xu) < std::abs(x - xl))
      SetSelStart(XToValue(x <= xu ? xu - page : xu + page));
    else
      SetSelEnd(XToValue(x <= xl ? xl - page : xl + page));
    Notify();
  }
  Default();
}

void CRangeSliderWnd::OnMouseMove(UINT, CPoint point) {
  switch (dragMode) {
    case RS_DRAG_LOWER:
      SetSelEnd(XToValue(point.x));
      break;
    case RS_DRAG_UPPER:
      SetSelStart(XToValue(point.x));
      break;
    case RS_DRAG_BOTH: {
      const int32_t v = XToValue(point.x);
      if (v < minimum || v > maximum) return;
      const int32_t d = v - anchor;
      anchor = v;
      if (lower + d >= minimum && upper + d <= maximum) {
        const int32_t oldLower = lower, oldUpper = upper;
        // With ends 10 and 20 and d = 15, SetSelEnd(25) stops at 19, one below the upper end. The
        // upper end then follows by the 9 really moved, to 29, so the width of 10 is kept.
        SetSelEnd(lower + d);
        SetSelStart(oldUpper + (lower - oldLower));
      }
      break;
    }
    default:
      return;
  }
  ::UpdateWindow(m_hWnd);
  // Sent after the repaint, so the thumbs are already in place when the parent reacts.
  Notify();
}

void CRangeSliderWnd::OnLButtonUp(UINT, CPoint) {
  dragMode = RS_DRAG_NONE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Default();
}

LRESULT CRangeSliderWnd::OnHelp(WPARAM, LPARAM lParam) {
  auto* info = reinterpret_cast<HELPINFO*>(lParam);
  if (!info) return 0;
  info->iCtrlId = ::GetDlgCtrlID(m_hWnd);
  info->hItemHandle = m_hWnd;
  return ::SendMessageA(::GetParent(m_hWnd), WM_HELP, 0, lParam);
}

LRESULT CRangeSliderWnd::OnContextMenu(WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(::GetParent(m_hWnd), WM_CONTEXTMENU, wParam, lParam);
}

void RangeSliderExchange(CDataExchange* dx, int id, CRangeSliderWnd& slider) {
  if (slider.m_hWnd) return;
  if (!slider.SubclassDlgItem(UINT(id), dx->m_pDlgWnd)) FwThrowNotSupportedException();
  // Needs the window, so it comes after the subclassing; until then half is 0.
  slider.MeasureThumb();
}

// Nonzero is the answer WM_NCCREATE needs for creation to go on, so a template's slider can exist
// before its object is attached.
LRESULT RangeSliderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Once subclassed, the object's handlers come first and this is their default handling.
  if (!CWnd::FromHandlePermanent(window)) return 1;
  return ::DefWindowProcA(window, message, wParam, lParam);
}

ATOM RangeSliderRegister(HINSTANCE module) {
  WNDCLASSA wc = {};
  wc.style = CS_PARENTDC;
  wc.lpfnWndProc = &RangeSliderWndProc;
  wc.hbrBackground = HBRUSH(COLOR_MENU + 1);
  wc.lpszClassName = RANGE_SLIDER_CLASS;
  ATOM atom = 0;
  // The resource module's templates and the program's own windows both make sliders.
  for (const HINSTANCE instance : {HINSTANCE(g_resModule), module}) {
    WNDCLASSA existing = {};
    const bool exists = ::GetClassInfoA(instance, RANGE_SLIDER_CLASS, &existing) &&
                        existing.hInstance == instance;
    if (exists) {
      if (existing.lpfnWndProc != &RangeSliderWndProc) return 0;
      // The 1 only marks success, since GetClassInfo's structure holds no atom. If both instances
      // are the same, the second pass comes here and the atom just made is kept.
      atom = atom ? atom : 1;
      continue;
    }
    wc.hInstance = instance;
    const ATOM made = ::RegisterClassA(&wc);
    if (!made) return 0;
    atom = atom ? atom : made;
  }
  return atom;
}
