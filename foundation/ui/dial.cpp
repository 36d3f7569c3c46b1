/*
 * Implements a control for choosing an angle by mouse, keys or an optional edit. DialWndProc
 * allocates a DialState at WM_CREATE, keeps its pointer in the window's extra bytes and frees it
 * at WM_DESTROY. Mouse angles are snapped and, like key steps, go through DialSetPos, which
 * stores, shows and notifies; typed text takes its own path through DialEditCommit. The edit's
 * original procedure, the drag flag and the knob icons are shared between dials.
 */
#include "foundation/ui/dial.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "foundation/res_module.h"
#include "foundation/ui/ui_classes.h"
#include "foundation/ui/ui_internal.h"
#include "foundation/ui/ui_kit.h"
#include "foundation/ui/ui_resources.h"
#include "platform/backend/keys.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace {

constexpr int EDIT_TEXT_MAX = 15;
constexpr int NEEDLE_OUTER = 29;  // pixels from the centre
constexpr int NEEDLE_INNER = 13;
constexpr int BARB = 17;
constexpr int BARB_DEGREES = 7;
constexpr int KNOB_HALF = 6;
constexpr DWORD EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER;

// One per window. DialSetRange keeps min at 0, and a value of 360 is stored as 0.
struct DialState {
  int min = 0;
  int max = 360;
  int value = 0;
  int step = 45;
  int focus = 0;
  HWND edit = 0;
  UiKit* kit = nullptr;
};

WNDPROC g_editProc = nullptr;     // the edit class's own procedure, for every dial's edit
bool g_dialDragging = false;      // one drag at a time: it holds the capture
HICON g_dialKnobs[2] = {0, 0};    // the knob icons, loaded at the first paint

// Null before WM_CREATE has stored the state and again after WM_DESTROY, so a caller that messages
// or other windows can reach must test the result.
DialState* StateOf(HWND window) {
  return reinterpret_cast<DialState*>(GetWindowLongPtrA(window, 0));
}

// The dial's own rectangle: the client area less the edit and a one-pixel gap.
RECT DialRect(HWND window, const DialState& s) {
  RECT client;
  GetClientRect(window, &client);
  RECT edit;
  if (s.edit == 0 || !GetWindowRect(s.edit, &edit)) return client;
  // GetWindowRect answers in screen coordinates; the rectangle is converted to client coordinates
  // as two points.
  MapWindowPoints(0, window, reinterpret_cast<LPPOINT>(&edit), 2);
  // An edit that does not start at the left edge is taken to be at the right. In a client area 100
  // wide, an edit from 70 leaves the dial 0 to 69.
  if (edit.left > client.left) client.right = edit.left - 1;
  else client.left = edit.right + 1;
  return client;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The point at radius r (pixels) and angle a around the centre.
POINT DialPolarXY(POINT c, int r, int a) {
  // Screen y grows downwards, hence the minus. Radius 29 at 45 degrees gives 29 * 7071 / 10000 =
  // 20, a point 20 to the right and 20 up.
  return {c.x + r * DialCos(a) / 10000, c.y - r * DialSin(a) / 10000};
}

// The nearer end around the circle for the mouse at or beyond an end of a partial dial, then
// the nearest multiple of the step (the upper one on a tie); 360 is 0.
int DialSnap(int angle, const DialState& s, bool mouseRule) {
  // On a half dial (0 to 180), 200 is 20 past max and 160 short of min + 360, so it becomes 180;
  // 300 is 120 and 60 away and becomes 0. The tie at 270 goes to min.
  if (mouseRule && s.max != 360 && (angle >= s.max || angle <= s.min)) {
    int d1, d2;
    if (angle < s.max || angle >= s.min + 360) {
      d1 = angle - s.max + 360;
      d2 = angle - s.min;
    } else {
      d1 = angle - s.max;
      d2 = angle - (s.min + 360);
    }
    angle = std::abs(d1) >= std::abs(d2) ? s.min : s.max;
  }
  // The two ends stay as they are even when they are no multiple of the step. Otherwise c stops at
  // the first step above the angle and is compared with the one below: on a full dial with step
  // 45, 350 lies between 315 and 360, takes 360 and is returned as 0.
  if (angle != s.min && angle != s.max && s.step > 0) {
    int c = s.min;
    while (c < s.max && c <= angle) c += s.step;
    angle = (c - angle <= angle - (c - s.step)) ? c : c - s.step;
  }
  return angle == 360 ? 0 : angle;
}

int DialPointAngle(HWND window, const DialState& s, POINT p) {
  const POINT c = Centre(DialRect(window, s));
  const int dx = p.x - c.x, dy = c.y - p.y;
  const int r = DialIsqrt(dx, dy);
  int a = 0;
  // At the exact centre there is no direction and r is 0; the angle stays 0 and the division is
  // avoided.
  if (r != 0) {
    // r is the length times 100, so the quotient is the cosine times 10000. For dx 3 and dy 4, r
    // is 500 and the cosine 6000, which gives 53 degrees. The 64-bit product keeps a large dx from
    // overflowing.
    a = DialArcCos(int(int64_t{dx} * 1000000 / r));
    // The arc cosine covers just the upper half circle; below the centre the angle is mirrored, 53
    // becoming 307.
    if (dy < 0 && a != 0) a = 360 - a;
  }
  return DialSnap(a, s, true);
}

void Notify(HWND window, int angle) {
  // The structure may live on the stack because SendMessageA returns after the parent has handled
  // it.
  NMHDR nm = {window, UINT_PTR(GetDlgCtrlID(window)), UINT(angle)};
  SendMessageA(GetParent(window), WM_NOTIFY, nm.idFrom, (LPARAM)&nm);
}

// The value is stored before the parent is told, so a handler that calls DialGetValue gets the new
// angle. UpdateWindow paints at once, which lets the needle keep up with a drag.
void DialSetPos(HWND window, DialState* s, int angle, bool notify) {
  s->value = angle == 360 ? 0 : angle;
  if (s->edit) UiSetNumberText(s->edit, s->value);
  InvalidateRect(window, nullptr, FALSE);
  if (notify) Notify(window, s->value);
  UpdateWindow(window);
}

// The edit's text taken: a preview on each key (the dial follows, the text stays until a second
// after the last key), or final (the text becomes the snapped angle).
void DialEditCommit(HWND edit, bool final) {
  const HWND window = GetParent(edit);
  DialState* s = StateOf(window);
  char text[EDIT_TEXT_MAX + 1];
  const int length = GetWindowTextA(edit, text, sizeof text);
  // An empty edit leaves the angle alone, so the text can be cleared before a new number is typed.
  if (s == nullptr || length == 0) return;
  const int n = std::atoi(text);
  int v = std::max(s->min, std::min(n, s->max));
  if (final) {
    v = DialSnap(v, *s, false);
    KillTimer(edit, DIAL_EDIT_TIMER);
  }
  char shown[16];
  // The text is rewritten when it was out of range, snapped or spelled differently: with max 360,
  // 400 becomes 360, and 007 becomes 7 because the lengths differ.
  if (UiFormatNumber(v, shown) != length || n != v) UiRewriteTypedNumber(edit, shown);
  // A preview snaps after the text has been dealt with. Snapped earlier, a 9 typed on the way to
  // 90 would turn into 0 at step 45. Setting the timer again under the same id restarts the delay.
  if (!final) {
    v = DialSnap(v, *s, false);
    SetTimer(edit, DIAL_EDIT_TIMER, DIAL_EDIT_DELAY_MS, nullptr);
  }
  // DialSetPos is not used here, as it would write the snapped value over the number being typed.
  if (v != s->value) {
    s->value = v;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
  }
  UiNotifyParent(window);
}

LRESULT DialWndProcEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KILLFOCUS: DialEditCommit(edit, true); break;
    case WM_TIMER:
      if (wParam == DIAL_EDIT_TIMER) {
        DialEditCommit(edit, true);
        return 0;
      }
      break;
    // By the key's release the edit has already taken the character into its text, so the preview
    // reads the new number.
    case WM_KEYUP: DialEditCommit(edit, false); break;
    case WM_KEYDOWN:
      // Control keys go to the dial, where KeyDown handles the steps, and the edit does not see
      // them.
      if (UiIsControlKey(wParam)) return SendMessageA(GetParent(edit), WM_KEYDOWN, wParam, lParam);
      break;
    default: break;
  }
  return CallWindowProcA(g_editProc, edit, message, wParam, lParam);
}

bool DialCreateEdit(HWND window, DialState* s, const CREATESTRUCTA* cs) {
  // Created without a size, since the size depends on the font that the edit has after its setup.
  s->edit = CreateWindowExA(0, WC_EDITA, "", EDIT_STYLE, 0, 0, 0, 0, window, 0, cs->hInstance,
                            nullptr);
  if (s->edit == 0) return false;
  UiSetupBuddyEdit(window, s->edit, DialWndProcEdit, &g_editProc, s->value);
  // DialLayout: the edit as wide as the angles' texts, five quarters of a line high, at the
  // right (or left), vertically centred.
  const HDC dc = GetDC(s->edit);
  // A fresh device context holds the default font; without the edit's own font the measured height
  // would be wrong.
  const HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(s->edit, WM_GETFONT, 0, 0));
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(s->edit, dc);
  RECT frame = {0, 0, 0, 0};
  AdjustWindowRectEx(&frame, EDIT_STYLE, FALSE, 0);
  // Adjusting an empty rectangle yields the borders alone: a one-pixel border gives -1 to 1, so 2
  // is added to the text width.
  const int w = UiNumberWidth(s->edit, 0, 360) + frame.right - frame.left;
  const int h = tm.tmHeight * 5 / 4;
  RECT client;
  GetClientRect(window, &client);
  // With both edit flags set, the right side wins.
  const int x = (cs->style & DLS_EDITEND) || !(cs->style & DLS_EDITSTART) ? client.right - w : 0;
  SetWindowPos(s->edit, 0, x, (client.bottom - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void DialPaint(HWND window, DialState* s) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  const RECT r = DialRect(window, *s);
  const int knob = (GetWindowLongA(window, GWL_STYLE) & DLS_ALTKNOB) ? 1 : 0;
  // A load that fails leaves 0, so the next paint tries again and this one goes without a knob.
  if (g_dialKnobs[knob] == 0)
    g_dialKnobs[knob] =
        LoadIconA(g_resModule, MAKEINTRESOURCEA(knob ? DIAL_ICON_ALTKNOB : DIAL_ICON_KNOB));
  // The face, on the face colour so that no earlier needle stays beside a small face.
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  // Dials that end at neither 90 nor 180, for example at 270, use the full face.
  const UINT face = s->max == 90 ? DIAL_BMP_QUARTER : s->max == 180 ? DIAL_BMP_HALF : DIAL_BMP_FULL;
  UiKitDrawGlyph(s->kit, dc, &r, face, 0, 0, 0, 0, UIB_PUSHED);
  // The needle with its arrowhead at the inner end, pointing to the centre.
  const POINT c = Centre(r);
  const POINT outer = DialPolarXY(c, NEEDLE_OUTER, s->value);
  const POINT inner = DialPolarXY(c, NEEDLE_INNER, s->value);
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, outer.x, outer.y, nullptr);
  LineTo(dc, inner.x, inner.y);
  for (int side : {BARB_DEGREES, -BARB_DEGREES}) {
    // The sum may leave 0 to 359, as with -7 at value 0; DialCos brings it back into the circle.
    const POINT barb = DialPolarXY(c, BARB, s->value + side);
    MoveToEx(dc, inner.x, inner.y, nullptr);
    LineTo(dc, barb.x, barb.y);
  }
  SelectObject(dc, oldPen);
  if (g_dialKnobs[knob]) DrawIcon(dc, outer.x - KNOB_HALF, outer.y - KNOB_HALF, g_dialKnobs[knob]);
  EndPaint(window, &ps);
}

void KeyDown(HWND window, DialState* s, WPARAM key, LPARAM lParam) {
  int v = s->value;
  // A key that leaves the angle unchanged causes neither a repaint nor a notification.
  if (UiStepKey(window, key, lParam, s->step, s->min, s->max, &v) && v != s->value)
    DialSetPos(window, s, v, true);
}

void Track(HWND window, DialState* s, POINT p) {
  const int a = DialPointAngle(window, *s, p);
  // Mouse moves that snap to the current angle end here, so the parent hears of changes and not of
  // every move.
  if (a != s->value) DialSetPos(window, s, a, true);
}

// Runs when any dial is destroyed, even while others live. The zeroed handles make the next paint
// of a remaining dial load its icon again.
void FreeKnobs() {
  for (HICON& knob : g_dialKnobs) {
    if (knob) DestroyIcon(knob);
    knob = 0;
  }
}

LRESULT CALLBACK DialWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DialState* s = StateOf(window);
  // Meaningful for mouse messages alone. The macros keep the sign, which matters during a drag,
  // when captured coordinates can be negative.
  const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (message == WM_CREATE) {
    auto* state = new (std::nothrow) DialState;
    if (state == nullptr) return -1;
    state->kit = UiKitCreate(g_resModule);
    // Stored before the edit is created, so messages that the child's creation sends to the dial
    // already find the state.
    SetWindowLongPtrA(window, 0, (LONG_PTR)state);
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if ((cs->style & (DLS_EDITSTART | DLS_EDITEND)) && !DialCreateEdit(window, state, cs)) {
      UiKitDestroy(state->kit);
      delete state;
      // Returning -1 makes the system destroy the window; the cleared pointer keeps the WM_DESTROY
      // that follows from freeing the state a second time.
      SetWindowLongPtrA(window, 0, 0);
      return -1;
    }
    return 0;
  }
  if (s == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  LRESULT result;
  // The shared handler comes first; a message it claims does not reach the cases below.
  if (UiValueControlMessage(window, message, wParam, lParam, s->edit, 1, &result)) return result;
  switch (message) {
    case WM_DESTROY:
      UiKitDestroy(s->kit);
      delete s;
      // The edit is destroyed after its parent's WM_DESTROY. Its late messages then find null,
      // which DialEditCommit tests.
      SetWindowLongPtrA(window, 0, 0);
      FreeKnobs();
      return 0;
    case WM_SETFOCUS:
      s->focus = 1;
      if (s->edit) {
        // The edit takes over the focus with its text selected, so typing replaces the old number.
        SetFocus(s->edit);
        SendMessageA(s->edit, EM_SETSEL, 0, -1);
      }
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      s->focus = 0;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT: DialPaint(window, s); return 0;
    case WM_KEYDOWN: KeyDown(window, s, wParam, lParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const RECT r = DialRect(window, *s);
      if (!PtInRect(&r, p)) return 0;
      g_dialDragging = true;
      SetCapture(window);
      SetFocus(window);
      Track(window, s, p);
      return 0;
    }
    case WM_MOUSEMOVE:
      // The flag is common to the dials; the capture tells which window the drag belongs to.
      if (g_dialDragging && GetCapture() == window) Track(window, s, p);
      return 0;
    case WM_LBUTTONUP:
      if (g_dialDragging && GetCapture() == window) {
        g_dialDragging = false;
        UiNotifyParent(window);
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // A drag can end without a button release when another window takes the capture.
      if ((HWND)lParam != window) g_dialDragging = false;
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void DialSetRange(HWND dialog, int id, int, int max, int step, int angle) {
  const HWND window = GetDlgItem(dialog, id);
  DialState* s = window ? StateOf(window) : nullptr;
  if (s == nullptr) return;
  // Must come before the remainder below, since a division by 0 is undefined.
  if (step == 0) step = 1;
  max = max > 359 ? 360 : max < 1 ? 0 : max;
  if (angle > max) angle = max;
  if (angle < 1) angle = 0;
  // This is not DialSnap's rounding: 100 with step 45 becomes 45, not 90.
  if (angle % step != 0) angle = step < 0 ? 0 : std::min(step, max);
  s->min = 0;
  s->max = max;
  s->step = step;
  DialSetPos(window, s, angle, false);
}

int DialGetValue(HWND dialog, int id) {
  const HWND window = GetDlgItem(dialog, id);
  const DialState* s = window ? StateOf(window) : nullptr;
  return s ? s->value : 0;
}

BOOL DialRegister(HINSTANCE module) {
  return UiRegisterControlClass(module, DIAL_CLASS,
                                CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, DialWndProc);
}

void DialUnregister(HINSTANCE module) { UiUnregisterClassTwice(DIAL_CLASS, module); }
