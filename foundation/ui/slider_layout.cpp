/*
 * Turns the client size and the limits into rectangles, and pointer positions back into values.
 * SliderArrange calls SliderLayout for the track, then derives the thumb sizes and the travel from
 * it and keeps them in SliderState. SliderThumbRect and the two pointer functions read those
 * fields, so after a size change the slider has to be arranged again before their results fit the
 * window. SliderSetPos stores a value and repaints.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/ui/slider_internal.h"
#include "foundation/ui/ui_internal.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

int Clamp(const SliderState& s, int v) { return std::max(s.min, std::min(v, s.max)); }

// The pointer's place along the track as a value, unrounded: the track's ends less half a thumb
// hold the limits.
double PositionValue(const SliderState& s, bool vertical, POINT p) {
  const int start = vertical ? s.track.top : s.track.left;
  const int length = vertical ? s.track.bottom - s.track.top : s.track.right - s.track.left;
  const int span = length - 2 * s.thumbHalf;
  // A track no longer than the thumb has no room to move and would divide by zero or a negative
  // span.
  if (span <= 0) return s.min;
  const int at = vertical ? p.y : p.x;
  return double(s.max - s.min) / span * (at - s.thumbHalf - start) + s.min;
}

// Multiples of the step counted from 0.
int Snap(const SliderState& s, int v) {
  // With step 10, 14 gives 10 and 15 gives 20. The step must not be 0; SliderSetRange keeps it at
  // 1 or more. The result can lie outside the limits, so callers clamp after snapping.
  return s.step != 1 ? s.step * ((v + s.step / 2) / s.step) : v;
}

}  // namespace

int SliderEditWidth(const SliderState& s) {
  return std::max(UiNumberWidth(s.edit, s.min, s.max), s.editWidth);
}

void SliderLayout(const SliderState& s, const RECT& c, DWORD style, RECT* edit, RECT* track,
                  bool measure) {
  const bool vertical = style & SLS_VERT;
  const int gap = vertical ? UiDialogUnitsY(6) : UiDialogUnitsX(6);
  *edit = c;
  *track = c;
  // Only this style gives the track the full client area; otherwise room for an edit is set aside
  // even when s.edit is null.
  if (style & SLS_NOLAYOUT) return;
  if (vertical) {
    const int d = UiDialogUnitsY(12);
    // The defaults differ: a vertical slider without SLS_EDITSTART has the edit below, a
    // horizontal one without SLS_EDITEND has it on the left.
    if (style & SLS_EDITSTART) {
      edit->bottom = c.top + d;
      track->top = c.top + d + gap;
    } else {
      edit->top = c.bottom - d;
      track->bottom = c.bottom - d - gap;
    }
    return;
  }
  edit->top += 2;
  // The edit's client area is as wide as the number; its frame comes on top.
  int d;
  RECT client;
  // Without `measure` an existing edit keeps its present width, so the track is fitted to the edit
  // as it stands.
  if (measure || s.edit == 0 || !GetClientRect(s.edit, &client))
    d = SliderEditWidth(s);
  else
    d = client.right - client.left;
  // Adjusting an empty rectangle leaves just the frame: edges at -3 and 3, for example, add 6 to
  // the width.
  RECT frame = {0, 0, 0, 0};
  AdjustWindowRectEx(&frame, SLIDER_EDIT_STYLE, FALSE, SLIDER_EDIT_EXSTYLE);
  d += frame.right - frame.left;
  if (style & SLS_EDITEND) {
    edit->left = c.right - d;
    track->right = c.right - d - gap;
  } else {
    edit->right = c.left + d;
    track->left = c.left + d + gap;
  }
}

void SliderArrange(HWND window, SliderState* s, bool measure) {
  RECT client, edit;
  GetClientRect(window, &client);
  const DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
  SliderLayout(*s, client, style, &edit, &s->track, measure);
  // The edit moves only when measured; the track, thumb and travel are renewed on every call.
  if (measure && s->edit)
    SetWindowPos(s->edit, 0, edit.left, edit.top, edit.right - edit.left, edit.bottom - edit.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  const int height = client.bottom - client.top;
  s->travel = s->track;
  if (style & SLS_VERT) {
    const int h = UiDialogUnitsY(12);
    s->thumbHalf = MulDiv(h, 4, 20);
    s->thumbDepth = MulDiv(h, 6, 20);
    InflateRect(&s->travel, 0, -(s->thumbHalf + 1));
    const int band = 12 * UiGetCharHeight() / 21;
    // The groove is centred across the track. The right edge serves as the width, since the
    // track's left is 0 here: right 40 and band 12 shrink each side by 15, giving 15 to 25, and
    // the next line makes it 14.
    InflateRect(&s->travel, (band - s->track.right) / 2 - 1, 0);
    s->travel.left -= 1;
  } else {
    s->thumbHalf = MulDiv(height, 4, 23);
    s->thumbDepth = MulDiv(height, 6, 23);
    // The travel ends half a thumb inside the track, so the thumb fits at both limits. A height of
    // 23 gives a thumbHalf of 4 and a groove from 7 to 15.
    InflateRect(&s->travel, -s->thumbHalf, 0);
    InflateRect(&s->travel, 0, (height / 3 - s->track.bottom) / 2);
    s->travel.top -= 1;
  }
}

RECT SliderThumbRect(const SliderState& s, bool vertical) {
  const int range = s.max - s.min;
  const RECT& t = s.track;
  const RECT& v = s.travel;
  if (vertical) {
    // The maximum is at the top, so the distance counts down from it: limits 0 to 100, value 25
    // and travel 10 to 110 give y = 85. The 64-bit product keeps large ranges from overflowing,
    // and an empty range puts the thumb at the bottom.
    const int y =
        range ? v.top + int(int64_t(s.max - s.value) * (v.bottom - v.top) / range) : v.bottom;
    const int mid = (t.left + t.right) / 2;
    return {std::max(t.left, mid - s.thumbDepth - 2), std::max(t.top, y - s.thumbHalf),
            std::min(mid + s.thumbDepth, t.right), std::min(y + s.thumbHalf, t.bottom)};
  }
  const int x =
      range ? v.left + int(int64_t(v.right - v.left) * (s.value - s.min) / range) : v.right;
  const int mid = (t.top + t.bottom) / 2;
  // The thumb is cut to the track, and its lower edge leaves room for the ticks beneath it.
  return {std::max(t.left, x - s.thumbHalf), std::max(t.top, mid - s.thumbDepth - 2),
          std::min(x + s.thumbHalf, t.right),
          std::min(t.bottom - SLIDER_TICK_LENGTH - 2, mid + s.thumbDepth)};
}

int SliderTickCount(const SliderState& s, DWORD style) {
  if ((style & SLS_STEPTICKS) && !s.autoTicks) return (s.max - s.min) / s.step + 1;
  // Limits 0 to 100 with interval 10 give 11 ticks, both ends counted. A negative interval gives
  // at most 1, which the painting treats as none.
  return s.tickInterval != 0 ? (s.max - s.min) / s.tickInterval + 1 : 0;
}

void SliderSetPos(HWND window, SliderState* s, int value, bool updateEdit) {
  const bool vertical = SliderIsVertical(window);
  // Taken before the value changes, as the old place can't be computed afterwards.
  RECT before = SliderThumbRect(*s, vertical);
  // The outline is drawn on the thumb's right and bottom edges, which a RECT excludes, hence the
  // margin. Across the track it stays at 1, so a moving thumb doesn't make SliderPaint redraw the
  // ticks.
  InflateRect(&before, vertical ? 1 : 2, vertical ? 2 : 1);
  s->value = Clamp(*s, value);
  if (updateEdit && s->edit) UiSetNumberText(s->edit, s->value);
  RECT after = SliderThumbRect(*s, vertical);
  InflateRect(&after, 1, 1);
  InvalidateRect(window, &before, TRUE);
  InvalidateRect(window, &after, TRUE);
  UpdateWindow(window);
}

int SliderDragValue(const SliderState& s, bool vertical, POINT p) {
  const double f = PositionValue(s, vertical, p);
  int v = int(f) + (f - std::floor(f) >= SLIDER_ROUNDUP_FRACTION ? 1 : 0);
  v = Clamp(s, Snap(s, v));
  // PositionValue grows downwards on a vertical track, so the result is mirrored: 10 within 0 to
  // 100 becomes 90.
  return vertical ? s.max + s.min - v : v;
}

int SliderClickValue(const SliderState& s, bool vertical, POINT p) {
  const double f = PositionValue(s, vertical, p);
  // The value in the track's own direction, where f lies.
  const int value = vertical ? s.max + s.min - s.value : s.value;
  // Rounds away from the current value, so a click just beside it still counts as a move: from 50
  // with step 1, 50.4 becomes 51.
  int v = Snap(s, int(f > value ? std::ceil(f) : std::floor(f)));
  // The thumb lands one step short of the clicked point's nearest step.
  if (s.step > 0) {
    // From 50 with step 10, a click at 77.3 rounds to 78, snaps to 80 and lands on 70; one at 22.6
    // snaps to 20 and lands on 30. A result just 1 away from the value is kept, or a slider with
    // step 1 would not move.
    if (value < f && v != value + 1 && v - 1 >= s.min)
      v -= s.step;
    else if (f < value && value - v != 1 && v + 1 <= s.max)
      v += s.step;
  }
  v = Clamp(s, v);
  return vertical ? s.max + s.min - v : v;
}
