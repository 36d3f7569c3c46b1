/*
 * Draws a slider control and runs its mouse and keyboard input. A Trackbar is allocated at
 * WM_NCCREATE, kept in the window's extra bytes and freed at WM_NCDESTROY. Geometry is computed
 * along and across the channel and turned into x and y last, so the same code serves horizontal
 * and vertical controls. Keys and presses beside the thumb go through Step, thumb drags through
 * Drag; both store the new position before they notify the parent, so TBM_GETPOS already answers
 * it. A press holds the capture until Release, which a button-up or a lost capture runs.
 */
#include "platform/comctl/trackbar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/comctl/comctl_class.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace {

// Odd, so that the thumb has a centre pixel with five on either side.
constexpr int THUMB_ALONG = 11;  // the thumb's width along the channel
constexpr int THUMB_POINT = 5;   // the length of its point towards the ticks
// 11 / 2 + 3 = 8: half the thumb plus three pixels, so the thumb stays three pixels inside the
// control at either end of the range.
constexpr int CHANNEL_INSET = THUMB_ALONG / 2 + 3;
constexpr int TICK_SPACE = 5;    // beside the thumb on the ticks' side: a gap and the tick
constexpr int TICK_LENGTH = 3;
constexpr int CHANNEL_THICKNESS = 4;
// Milliseconds: the wait before the first repeat of a held press, then the time between repeats.
constexpr UINT PAGE_DELAY = 500, PAGE_REPEAT = 100;

struct Trackbar {
  int min = 0, max = 100, pos = 0;
  int line = 1, page = 20, freq = 1;
  bool cleared = false;   // TBM_CLEARTICS: no ticks between the ends
  bool dragging = false;  // the thumb is held
  int dragOffset = 0;     // where on the thumb it was taken, along the channel
  int paging = 0;         // while held beside the thumb: TB_PAGEUP or TB_PAGEDOWN, else -1
  int pageTarget = 0;     // the position the held press moves towards
};

// Null before WM_NCCREATE and after WM_NCDESTROY.
Trackbar* StateOf(HWND control) {
  return reinterpret_cast<Trackbar*>(GetWindowLongPtrA(control, 0));
}

bool Vertical(HWND control) { return (GetWindowLongA(control, GWL_STYLE) & TBS_VERT) != 0; }
// Ticks on the near side: above, or left.
bool TicksNear(HWND control) { return (GetWindowLongA(control, GWL_STYLE) & TBS_TOP) != 0; }

// The control's lengths along and across the channel.
void Lengths(HWND control, int* along, int* across) {
  // A client rectangle starts at 0, 0, so its right and bottom are the sizes.
  RECT r;
  GetClientRect(control, &r);
  const bool vertical = Vertical(control);
  *along = vertical ? r.bottom : r.right;
  *across = vertical ? r.right : r.bottom;
}

// The channel's usable span along the control: where the range's ends lie.
void Span(HWND control, int* first, int* last) {
  // A control 200 long gives 8 and 191. One too short for the insets gets last equal to first,
  // which PositionAt must check before it divides by the difference.
  int along, across;
  Lengths(control, &along, &across);
  *first = CHANNEL_INSET;
  *last = std::max(*first, along - 1 - CHANNEL_INSET);
}

// With a range of 0 to 100 on a span of 8 to 191, position 50 lies at 8 + 50 * 183 / 100 = 99. The
// product is taken in 64 bits because a wide range times the pixels can exceed an int. An empty or
// inverted range puts the thumb at the first end and avoids a division by zero.
int PixelOf(HWND control, const Trackbar& t, int pos) {
  int first, last;
  Span(control, &first, &last);
  if (t.max <= t.min) return first;
  return first + int(int64_t(pos - t.min) * (last - first) / (t.max - t.min));
}

// The inverse of PixelOf, rounded to the nearest position so that a pixel it gave leads back: 99
// on that span is (9100 + 91) / 183 = 50. Half the width is added with the sign of the distance,
// since division truncates towards zero. Pixels beyond the ends give the ends.
int PositionAt(HWND control, const Trackbar& t, int pixel) {
  int first, last;
  Span(control, &first, &last);
  if (last <= first) return t.min;
  const int64_t span = int64_t(t.max - t.min) * (pixel - first);
  const int64_t width = last - first;
  const int64_t rounded = (span >= 0 ? span + width / 2 : span - width / 2) / width;
  return std::clamp(t.min + int(rounded), t.min, t.max);
}

// The thumb's extent across the control: from `top` to `bottom`, its point on the ticks' side.
void ThumbAcross(HWND control, int* top, int* bottom) {
  // With the ticks on the far side and 30 pixels across, the thumb runs from 2 to 25; with them on
  // the near side, from 5 to 28.
  int along, across;
  Lengths(control, &along, &across);
  *top = TicksNear(control) ? TICK_SPACE : 2;
  *bottom = across - (TicksNear(control) ? 2 : TICK_SPACE);
  // Keeps at least two pixels of body behind the point in a very flat control, even if the thumb
  // then runs past its edge.
  if (*bottom < *top + THUMB_POINT + 2) *bottom = *top + THUMB_POINT + 2;
}

// A rectangle given along and across the channel, in client coordinates.
RECT Oriented(bool vertical, int along0, int across0, int along1, int across1) {
  return vertical ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
}
POINT OrientedPoint(bool vertical, int along, int across) {
  return vertical ? POINT{across, along} : POINT{along, across};
}

// The right or bottom edge is exclusive, hence the + 1: a centre at 99 gives 94 to 105. This is
// the bounding box, so a press in the corners beside the point also takes the thumb.
RECT ThumbRect(HWND control, const Trackbar& t) {
  int top, bottom;
  ThumbAcross(control, &top, &bottom);
  const int centre = PixelOf(control, t, t.pos);
  return Oriented(Vertical(control), centre - THUMB_ALONG / 2, top, centre + THUMB_ALONG / 2 + 1,
                  bottom);
}

// UpdateWindow paints at once instead of when the queue runs empty, so the thumb keeps up with a
// drag.
void Redraw(HWND control) {
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
}

// The call returns after the parent has handled the message. The high word holds 16 bits of the
// position, so a parent with a wider range has to ask with TBM_GETPOS.
void Notify(HWND control, int code, int pos = 0) {
  const UINT message = Vertical(control) ? WM_VSCROLL : WM_HSCROLL;
  const bool withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  if (const HWND parent = GetParent(control))
    SendMessageA(parent, message, MAKEWPARAM(code, withPos ? pos : 0), LPARAM(control));
}

// The position held to the range; a redraw when it moved and `redraw` asks for one.
bool MoveTo(HWND control, Trackbar* t, int pos, bool redraw) {
  // std::clamp needs its lower bound not above its upper one; the inner max makes an inverted
  // range count as its minimum alone.
  pos = std::clamp(pos, t->min, std::max(t->min, t->max));
  if (pos == t->pos) return false;
  t->pos = pos;
  if (redraw) Redraw(control);
  return true;
}

// Two separate messages may set the ends, so the range can be inverted in between. From 0 to 100,
// a new minimum of 200 moves the position to 200, and a maximum of 300 after it leaves it there.
// The parent is not notified.
void SetRange(HWND control, Trackbar* t, int min, int max, bool redraw) {
  t->min = min;
  t->max = max;
  t->pos = std::clamp(t->pos, t->min, std::max(t->min, t->max));
  if (redraw) Redraw(control);
}

// One step of a key or a held press: the position moves, the parent hears the code.
void Step(HWND control, Trackbar* t, int code) {
  int pos = t->pos;
  switch (code) {
    case TB_LINEUP: pos -= t->line; break;
    case TB_LINEDOWN: pos += t->line; break;
    case TB_PAGEUP: pos -= t->page; break;
    case TB_PAGEDOWN: pos += t->page; break;
    case TB_TOP: pos = t->min; break;
    case TB_BOTTOM: pos = t->max; break;
    default: break;
  }
  // A held press stops at the point it is held over.
  if (code == TB_PAGEUP && t->paging == TB_PAGEUP) pos = std::max(pos, t->pageTarget);
  // From 10 with a page of 20 and the pointer held over 17, the step to 30 is cut to 17. Page keys
  // are not cut while no press is held, as paging is then -1.
  if (code == TB_PAGEDOWN && t->paging == TB_PAGEDOWN) pos = std::min(pos, t->pageTarget);
  // MoveTo holds the result to the range, so the steps above need not. The code is sent even when
  // the position was already at its end.
  MoveTo(control, t, pos, true);
  Notify(control, code);
}

// Left and up both lower the position, whichever way the control lies. -1 marks a key the control
// leaves to the default handling.
int KeyCode(WPARAM key) {
  switch (key) {
    case VK_LEFT: case VK_UP: return TB_LINEUP;
    case VK_RIGHT: case VK_DOWN: return TB_LINEDOWN;
    case VK_PRIOR: return TB_PAGEUP;
    case VK_NEXT: return TB_PAGEDOWN;
    case VK_HOME: return TB_TOP;
    case VK_END: return TB_BOTTOM;
    default: return -1;
  }
}

// The words are read as signed: with the capture held, a pointer left of or above the control
// gives negative coordinates.
int AlongOf(HWND control, LPARAM lParam) {
  return Vertical(control) ? short(HIWORD(lParam)) : short(LOWORD(lParam));
}

// A press on the thumb moves nothing yet and sends no code; Drag does so once the mouse moves. A
// press beside it pages once at once and starts the repeat timer.
void Press(HWND control, Trackbar* t, LPARAM lParam) {
  SetFocus(control);
  const POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  const RECT thumb = ThumbRect(control, *t);
  SetCapture(control);
  const int along = AlongOf(control, lParam);
  if (PtInRect(&thumb, p)) {
    t->dragging = true;
    // Drag takes this distance off again, so a thumb held three pixels right of its centre stays
    // under the pointer there instead of jumping to centre on it.
    t->dragOffset = along - PixelOf(control, *t, t->pos);
    return;
  }
  // Set before Step, which uses the target to cut the page short.
  t->pageTarget = PositionAt(control, *t, along);
  t->paging = along < PixelOf(control, *t, t->pos) ? TB_PAGEUP : TB_PAGEDOWN;
  Step(control, t, t->paging);
  SetTimer(control, TB_TIMER_PAGE, PAGE_DELAY, nullptr);
}

void Release(HWND control, Trackbar* t) {
  // The flags are read and cleared before ReleaseCapture, because that sends WM_CAPTURECHANGED
  // straight back to this window; with the flags still set its handler would run Release again and
  // the parent would hear the end twice. Without a press in progress, nothing is sent.
  const bool dragged = t->dragging, paged = t->paging >= 0;
  t->dragging = false;
  t->paging = -1;
  KillTimer(control, TB_TIMER_PAGE);
  if (GetCapture() == control) ReleaseCapture();
  if (dragged) Notify(control, TB_THUMBPOSITION, t->pos);
  if (dragged || paged) Notify(control, TB_ENDTRACK);
}

// The parent hears TB_THUMBTRACK on mouse moves even when the position stayed the same.
void Drag(HWND control, Trackbar* t, LPARAM lParam) {
  const int pos = PositionAt(control, *t, AlongOf(control, lParam) - t->dragOffset);
  MoveTo(control, t, pos, true);
  Notify(control, TB_THUMBTRACK, t->pos);
}

void PageTick(HWND control, Trackbar* t) {
  // Setting a timer under the same id replaces its period, so the first tick after PAGE_DELAY
  // changes over to PAGE_REPEAT.
  SetTimer(control, TB_TIMER_PAGE, PAGE_REPEAT, nullptr);
  if (t->paging < 0) return;
  // The timer keeps running once the target is reached, so paging goes on if the pointer moves
  // further the same way. The direction is fixed by the press: a pointer taken to the thumb's
  // other side counts as reached.
  const bool reached = t->paging == TB_PAGEUP ? t->pos <= t->pageTarget : t->pos >= t->pageTarget;
  if (!reached) Step(control, t, t->paging);
}

// The classic thumb: a face-coloured pentagon pointing at the ticks, lit from the top left.
void DrawThumb(HDC dc, HWND control, const Trackbar& t) {
  const bool vertical = Vertical(control), pointNear = TicksNear(control);
  int top, bottom;
  ThumbAcross(control, &top, &bottom);
  const int centre = PixelOf(control, t, t.pos);
  const int a0 = centre - THUMB_ALONG / 2, a1 = centre + THUMB_ALONG / 2;
  // Along the outline: the body's two corners away from the ticks, the shoulders and the point.
  const int back = pointNear ? bottom - 1 : top;
  // With the thumb from 2 to 25 and the ticks below, the back is at 2, the shoulders at 19 and the
  // tip at 24.
  const int shoulder = pointNear ? top + THUMB_POINT : bottom - 1 - THUMB_POINT;
  const int tip = pointNear ? top : bottom - 1;
  POINT outline[5] = {OrientedPoint(vertical, a0, back), OrientedPoint(vertical, a0, shoulder),
                      OrientedPoint(vertical, centre, tip), OrientedPoint(vertical, a1, shoulder),
                      OrientedPoint(vertical, a1, back)};
  const HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNFACE));
  // Polygon outlines with the current pen; the face colour keeps that outline unseen until the lit
  // and dark edges are drawn over it.
  const HPEN face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
  const HGDIOBJ oldPen = SelectObject(dc, face);
  Polygon(dc, outline, 5);
  // Lit edges face up or left; the others are in shadow.
  const HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  const HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
  const RECT box = ThumbRect(control, t);
  const int cx = box.left + box.right, cy = box.top + box.bottom;  // twice the centre
  for (int i = 0; i < 5; ++i) {
    const POINT from = outline[i], to = outline[(i + 1) % 5];
    // Compares twice the edge's midpoint with twice the box's centre, which avoids halves. For a
    // box of 94, 2 to 105, 25 the left side gives -11 - 6 = -17 and is lit, the right side 9 - 6 =
    // 3 and is dark.
    const bool lit = (from.x + to.x - cx) + (from.y + to.y - cy) < 0;
    SelectObject(dc, lit ? light : dark);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
  }
  // The first pen and brush go back before the deletes, since a pen still selected into a device
  // context cannot be deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(face);
  DeleteObject(light);
  DeleteObject(dark);
}

void DrawTicks(HDC dc, HWND control, const Trackbar& t) {
  const bool vertical = Vertical(control);
  int top, bottom;
  ThumbAcross(control, &top, &bottom);
  // Leaves one pixel free between thumb and tick. LineTo omits its end point, so a thumb ending at
  // 25 gets ticks on pixels 26 to 28.
  const int from = TicksNear(control) ? top - TICK_SPACE + 1 : bottom + 1;
  const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  const HGDIOBJ old = SelectObject(dc, pen);
  auto tick = [&](int pos) {
    const POINT a = OrientedPoint(vertical, PixelOf(control, t, pos), from);
    const POINT b = OrientedPoint(vertical, PixelOf(control, t, pos), from + TICK_LENGTH);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
  };
  tick(t.min);
  tick(t.max);
  const bool autoTicks = (GetWindowLongA(control, GWL_STYLE) & TBS_AUTOTICKS) != 0;
  // A step of 0 or less would never reach the maximum. The 64-bit counter keeps the last addition
  // from overflowing near the top of an int. A range of 0 to 100 with a step of 20 gets 20, 40, 60
  // and 80 between the ends.
  if (autoTicks && !t.cleared && t.freq > 0)
    for (int64_t p = int64_t(t.min) + t.freq; p < t.max; p += t.freq) tick(int(p));
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Paint(HWND control, const Trackbar& t) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(control, &ps);
  RECT client;
  GetClientRect(control, &client);
  // The whole background is filled here because WM_ERASEBKGND reports it as done.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const bool vertical = Vertical(control);
  int first, last, top, bottom;
  Span(control, &first, &last);
  ThumbAcross(control, &top, &bottom);
  const int middle = (top + bottom) / 2;
  RECT channel = Oriented(vertical, first - 2, middle - CHANNEL_THICKNESS / 2, last + 3,
                          middle + CHANNEL_THICKNESS / 2);
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
  // The thumb comes after the channel so that it covers it.
  DrawTicks(dc, control, t);
  DrawThumb(dc, control, t);
  if (GetFocus() == control) DrawFocusRect(dc, &client);
  EndPaint(control, &ps);
}

LRESULT CALLBACK TrackbarProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* fresh = new Trackbar;
    // The tests for a held press ask for 0 or more, so the member's default of 0 would read as
    // one.
    fresh->paging = -1;
    SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(fresh));
  }
  Trackbar* t = StateOf(control);
  // Some messages reach a window before WM_NCCREATE, when there is no state yet.
  if (t == nullptr) return DefWindowProcA(control, message, wParam, lParam);
  switch (message) {
    case TBM_GETPOS: return t->pos;
    case TBM_GETRANGEMIN: return t->min;
    case TBM_GETRANGEMAX: return t->max;
    case TBM_SETPOS: MoveTo(control, t, int(lParam), wParam != 0); return 0;
    case TBM_SETRANGE:
      // Signed words limit this message to -32768 to 32767; the two messages that set one end take
      // a whole int.
      SetRange(control, t, short(LOWORD(lParam)), short(HIWORD(lParam)), wParam != 0);
      return 0;
    case TBM_SETRANGEMIN: SetRange(control, t, int(lParam), t->max, wParam != 0); return 0;
    case TBM_SETRANGEMAX: SetRange(control, t, t->min, int(lParam), wParam != 0); return 0;
    // Setting a frequency also undoes an earlier TBM_CLEARTICS.
    case TBM_SETTICFREQ:
      t->freq = int(wParam);
      t->cleared = false;
      Redraw(control);
      return 0;
    case TBM_CLEARTICS:
      t->cleared = true;
      if (wParam) Redraw(control);
      return 0;
    case TBM_SETLINESIZE: { const int previous = t->line; t->line = int(lParam); return previous; }
    case TBM_SETPAGESIZE: { const int previous = t->page; t->page = int(lParam); return previous; }
    // Without this a dialog would use the arrow keys to move the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      const int code = KeyCode(wParam);
      if (code < 0) break;
      Step(control, t, code);
      return 0;
    }
    case WM_KEYUP:
      if (KeyCode(wParam) < 0) break;
      Notify(control, TB_ENDTRACK);
      return 0;
    // The second press of a quick pair can arrive as a double click; treating it as a press lets
    // fast clicks page each time.
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: Press(control, t, lParam); return 0;
    case WM_MOUSEMOVE:
      // While a press beside the thumb is held, the pointer moves the target and PageTick does the
      // stepping.
      if (t->dragging) Drag(control, t, lParam);
      else if (t->paging >= 0) t->pageTarget = PositionAt(control, *t, AlongOf(control, lParam));
      return 0;
    case WM_LBUTTONUP: Release(control, t); return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so no button-up will come here; the action is ended as if
      // it had.
      if (HWND(lParam) != control && (t->dragging || t->paging >= 0)) Release(control, t);
      return 0;
    case WM_TIMER:
      if (wParam == TB_TIMER_PAGE) { PageTick(control, t); return 0; }
      break;
    // These change what is drawn, the style and size even the layout, and still go on to the
    // default handling.
    case WM_SETFOCUS: case WM_KILLFOCUS: case WM_ENABLE: case WM_STYLECHANGED: case WM_SIZE:
      InvalidateRect(control, nullptr, TRUE);
      break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(control, *t); return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(control, 0, 0);
      delete t;
      break;
    default: break;
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

// The extra bytes hold the one pointer that StateOf reads.
BOOL TrackbarRegisterClass() {
  return ComctlRegisterClass(TRACKBAR_CLASSA, TrackbarProc, sizeof(void*));
}
