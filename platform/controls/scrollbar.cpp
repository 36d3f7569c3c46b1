// The scroll-bar control: a bar of its own window, drawn and tracked as window bars are; its
// parent gets WM_HSCROLL or WM_VSCROLL with the control in lParam.
#include "platform/controls/control_util.h"
#include "platform/controls/controls.h"
#include "platform/gdi/draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"

// Runs a scroll bar from one BarState per window, which holds the range, position and pressed
// part. Scroll keys send codes to the parent and leave the stored position alone; the owner sets
// that with the SBM_ messages, which go through ScrollInfoApply. A click hands control to
// ScrollBarTrack, which reports back through TrackRedraw, and Paint reads what TrackRedraw has
// stored. Parent handlers can run in the middle of a message, so the state must be taken as
// possibly gone after tracking.
LRESULT ScrollBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

struct BarState {
  // After the size and mask come minimum, maximum, page, position and track position, so a new bar
  // runs from 0 to 100 and stands at 0.
  SCROLLINFO info = {sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
  // True while ScrollBarTrack runs. Paint and SBM_GETSCROLLINFO use it to decide whether nTrackPos
  // counts.
  bool tracking = false;
  UINT disabled = 0;
  ScrollPart pressed = SBP_NONE;
  // Remembers a scroll key going down, so that the key-up sends SB_ENDSCROLL once and other
  // key-ups send nothing.
  bool keyScrolling = false;
};

bool Vertical(HWND w) { return (GetWindowLongA(w, GWL_STYLE) & SBS_VERT) != 0; }

// Looks the state up from the window at each call, so a report for a bar without state is dropped.
void TrackRedraw(HWND w, ScrollPart pressed, int trackPos, void*) {
  BarState* s = ControlState<BarState>(w);
  if (s == nullptr) return;
  s->pressed = pressed;
  s->info.nTrackPos = trackPos;
  ControlRedraw(w);
}

void Paint(HWND w, HDC dc, BarState* s) {
  RECT r;
  GetClientRect(w, &r);
  const DWORD style = (DWORD)GetWindowLongA(w, GWL_STYLE);
  if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  ControlColors(w, dc, WM_CTLCOLORSCROLLBAR);
  // The dragged thumb shows where it is held; a held arrow or page part shows the position
  // the owner has set.
  SCROLLINFO shown = s->info;
  // Changes the copy alone: with nPos 20 and the thumb held at 35, the bar is drawn at 35 while
  // s->info keeps 20 until the owner sets it.
  if (s->tracking && s->pressed == SBP_THUMB) shown.nPos = s->info.nTrackPos;
  ScrollBarDraw(dc, r, Vertical(w), shown, IsWindowEnabled(w) != 0, s->disabled, s->pressed);
}

// The code goes into the low word and the position into the high word. Both callers leave the
// position at 0, since key codes carry none.
void Notify(HWND w, WORD code, int pos = 0) {
  SendMessageA(GetParent(w), Vertical(w) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, (WORD)pos),
               (LPARAM)w);
}

}  // namespace

LRESULT ScrollBarWndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  BarState* s = ControlStateFor<BarState>(w, message);
  if (s == nullptr) return DefWindowProcA(w, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message of a window, so the state goes here and s must not be
      // used afterwards.
      ControlFreeState(w, s);
      return DefWindowProcA(w, message, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: ControlPaint(w, s, Paint); return 0;
    case WM_ENABLE: ControlRedraw(w); return 0;
    // Keeps a dialog from using the arrow keys to move the focus, so that they arrive as
    // WM_KEYDOWN.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetWindowLongA(w, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP)) return 0;
      if (GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP) SetFocus(w);
      RECT r;
      GetClientRect(w, &r);
      // Rectangle and mouse point are both turned into screen coordinates, so the tracker compares
      // like with like.
      MapWindowPoints(w, 0, (LPPOINT)&r, 2);
      POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(w, &p);
      s->tracking = true;
      ScrollBarTrack(w, r, Vertical(w), p, GetParent(w), w, TrackRedraw, nullptr);
      // A handler that runs during tracking may destroy the bar and free BarState. The old s could
      // then dangle, so it is fetched again and left alone when null.
      if ((s = ControlState<BarState>(w)) != nullptr) s->tracking = false;
      return 0;
    }
    case WM_KEYDOWN: {
      WORD code;
      switch (wParam) {
        // One code serves both directions, because SB_LINEUP and SB_LINELEFT have the same value.
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      // Set before Notify, because the parent may destroy the bar while it handles the message; s
      // is not touched after the call.
      s->keyScrolling = true;
      Notify(w, code);
      return 0;
    }
    case WM_KEYUP:
      if (s->keyScrolling) {
        s->keyScrolling = false;
        Notify(w, SB_ENDSCROLL);
      }
      return 0;
    case SBM_SETPOS: {
      const int old = s->info.nPos;
      // SIF_POS marks the position as the one valid field; the zeros around it are not a new range
      // or page.
      ScrollInfoApply(&s->info, {sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, (int)wParam, 0});
      if (lParam) ControlRedraw(w);
      return old;
    }
    case SBM_GETPOS: return s->info.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      const int old = s->info.nPos;
      ScrollInfoApply(&s->info, {sizeof(SCROLLINFO), SIF_RANGE, (int)wParam, (int)lParam, 0, 0, 0});
      if (message == SBM_SETRANGEREDRAW) ControlRedraw(w);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<LPINT>(wParam) = s->info.nMin;
      if (lParam) *reinterpret_cast<LPINT>(lParam) = s->info.nMax;
      return 0;
    case SBM_ENABLE_ARROWS:
      s->disabled = (UINT)wParam;
      ControlRedraw(w);
      return TRUE;
    case SBM_SETSCROLLINFO: {
      const auto* in = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (in == nullptr) return s->info.nPos;
      // The answer comes from ScrollInfoApply after the change, whereas SBM_SETPOS answers with
      // the position before it.
      const int pos = ScrollInfoApply(&s->info, *in);
      if (wParam) ControlRedraw(w);
      return pos;
    }
    case SBM_GETSCROLLINFO: {
      auto* out = reinterpret_cast<SCROLLINFO*>(lParam);
      if (out == nullptr) return FALSE;
      ScrollInfoGet(s->info, s->tracking, out);
      return TRUE;
    }
    default: return DefWindowProcA(w, message, wParam, lParam);
  }
}
