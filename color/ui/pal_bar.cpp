/*
 * Runs a bar made of a one-row palette strip with two buttons at each end. The outer buttons
 * scroll the strip, repeating on a timer; the inner right one drops a larger palette above the
 * bar; the inner left one, or a choice in either palette, is reported to the parent. The state
 * hangs on the window's long 0 and carries a press from button down through the timer ticks to
 * button up. While the palette is dropped, PalBarPopupLoop takes over the thread's messages; as
 * these can destroy the bar, the button handlers look it up again before using the state.
 */
#include "color/ui/pal_bar.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/picker_setup.h"
#include "color/ui/picker_state.h"
#include "foundation/app_handles.h"
#include "foundation/ui/ui_draw.h"
#include "foundation/ui/ui_kit.h"
#include "platform/kernel/memory.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

int g_palBarLoopPeeks = 0;

namespace {

constexpr int STATE_LONG = 0;
constexpr UINT FIRST_REPEAT_MS = 250, REPEAT_MS = 100;
constexpr int GLYPH_WIDTH = 12;
constexpr int GLYPH_X[4] = {36, 72, 84, 144};  // inner left, outer left, outer right, inner right
constexpr UINT LOOK_RAISED = 16, LOOK_PRESSED = 18;

// The halves are signed because a captured mouse can lie left of or above the bar: -3 must not
// turn into 65533.
POINT ClientPointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The pointer where the last message found it, in the bar's client coordinates.
POINT LastPointer(HWND bar) {
  const DWORD at = GetMessagePos();
  POINT p = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  ScreenToClient(bar, &p);
  return p;
}

void Buttons(HWND bar, RECT buttons[4], RECT* strip) {
  RECT client;
  GetClientRect(bar, &client);
  PalBarLayout(client, buttons, strip);
}

// The strip's set-up record: one row scrolling across, no selection frame.
PickerSetup StripSetup(const PalBarState* s) {
  PickerSetup r = {};
  r.context = s->context;
  r.kind = s->context ? s->context->currentKind : int(PAL_KIND_CUSTOM);
  r.across = s->columns;
  r.down = 1;
  r.noSelectionFrame = 1;
  r.selection = 0;
  r.firstVisible = -1;
  r.noScrollBar = 1;
  r.scrollAcross = 1;
  return r;
}

void DrawButton(HWND bar, PalBarState* s, HDC dc, int which, bool pressed) {
  RECT buttons[4], strip;
  Buttons(bar, buttons, &strip);
  RECT r = buttons[which];
  // The buttons' edges lie under the bar's border.
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  // Grows the face by the border's thickness at top and bottom and on the side towards its end of
  // the bar.
  r.top -= by;
  r.bottom += by;
  if (which == PAL_BAR_INNER_LEFT || which == PAL_BAR_OUTER_LEFT) r.left -= bx;
  else r.right += bx;
  // Without a kit the button is still drawn, as a plain face with no glyph.
  if (s->kit)
    UiKitDrawButton(s->kit, dc, &r, PAL_BAR_BITMAP, GLYPH_X[which], 0, GLYPH_WIDTH, 0,
                    pressed ? LOOK_PRESSED : LOOK_RAISED);
  else
    UiDrawButtonFace(dc, &r, nullptr, pressed ? UIB_PUSHED : 0);
}

void Redraw(HWND bar, PalBarState* s, int which, bool pressed) {
  const HDC dc = GetDC(bar);
  DrawButton(bar, s, dc, which, pressed);
  ReleaseDC(bar, dc);
}

// The message is sent, not posted, so the parent acts on it before this returns; colorSide and
// innerButton must be set beforehand.
void Notify(HWND bar, UINT code) {
  SendMessageA(GetParent(bar), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(bar), code), LPARAM(bar));
}

// Bit 1 chooses side 1 and bit 2 side 0. With both set the second test wins and gives 0; with
// neither, the side stays as it was.
void PalBarNotify(PalBarState* s, HWND bar, int button) {
  s->innerButton = 0;
  if (button & 1) s->colorSide = 1;
  if (button & 2) s->colorSide = 0;
  Notify(bar, PAL_BAR_CHOSEN);
}

int PalBarOnCreate(HWND bar, ColorContext* context) {
  if (!context || !context->display) return 0;
  const HGLOBAL block = GlobalAlloc(GHND, sizeof(PalBarState));
  auto* s = block ? static_cast<PalBarState*>(GlobalLock(block)) : nullptr;
  if (!s) return 0;
  new (s) PalBarState{};
  s->context = context;
  s->kit = UiKitCreate(AppGetResourceModule());
  // Stored before the child window is made, so that WM_DESTROY can find and free the state if a
  // later step fails.
  SetWindowLongPtrA(bar, STATE_LONG, LONG_PTR(s));
  const HWND owner = bar;
  // The creation parameter points at a local variable, so the palette has to read it while it is
  // being created.
  s->embedded = CreateWindowExA(0, PAL_POPUP_CLASS, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, bar,
                                HMENU(0), AppGetResourceModule(), const_cast<HWND*>(&owner));
  if (!s->embedded) return 0;
  PickerAttach(context, s->embedded, 1, 0, AppGetResourceModule(), context->display);
  PalBarSetContext(bar, context);
  ShowWindow(s->embedded, SW_SHOWNOACTIVATE);
  return 1;
}

// The dropped palette goes first, while the state still exists. The long is cleared before the
// block is freed, so later messages such as WM_NCDESTROY find null and go to DefWindowProcA.
void PalBarFree(HWND bar, PalBarState* s) {
  PalBarClosePopup(s);
  if (s->kit) UiKitDestroy(s->kit);
  SetWindowLongPtrA(bar, STATE_LONG, 0);
  const HGLOBAL block = GlobalHandle(s);
  GlobalUnlock(block);
  GlobalFree(block);
}

void PalBarOnSize(HWND bar, PalBarState* s) {
  RECT buttons[4], strip;
  Buttons(bar, buttons, &strip);
  const RECT place = {strip.left - 1, strip.top - 1, strip.right + 1, strip.bottom + 1};
  // The strip's width plus one pixel on each side, in cells as wide as a button: 200 pixels and a
  // width of 17 give 202 / 17 = 11. At least one column is kept on a very narrow bar.
  s->columns = std::max(1, (strip.right - strip.left + 2) / std::max(1, g_palBarButtonWidth));
  MoveWindow(s->embedded, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
  PickerSetRect(s->embedded, &place);
  PickerSetup r = StripSetup(s);
  r.selection = -1;
  // Passes back the scroll index the strip already has, so that a resize does not lose its place.
  r.firstVisible = int(SendMessageA(s->embedded, PICKER_GET_SCROLL_INDEX, 0, 0));
  SendMessageA(s->embedded, PAL_POPUP_LAYOUT, 4, LPARAM(&r));
}

bool Inside(const RECT& r, POINT p) { return PtInRect(&r, p) != 0; }

// Draws only when the pointer crosses the button's edge, not at each tick. The flag it leaves in
// inside also tells Paint whether a held button looks pressed.
void TrackButton(HWND bar, PalBarState* s, int which, POINT p) {
  RECT buttons[4], strip;
  Buttons(bar, buttons, &strip);
  const bool in = Inside(buttons[which], p);
  if (in != s->inside) Redraw(bar, s, which, in);
  s->inside = in;
}

void PalBarOnButtonUp(HWND bar, PalBarState* s, POINT p);

// One tick of a held button. The first comes straight from PalBarOnButtonDown with interval 0 and
// starts a 250 ms timer; the next switches it to 100 ms. A held outer button thus scrolls at about
// 0, 250, 350 and 450 ms.
void PalBarOnTimer(HWND bar, PalBarState* s) {
  const POINT p = LastPointer(bar);
  RECT buttons[4], strip;
  Buttons(bar, buttons, &strip);
  for (int which = 0; which < 4; ++which)
    if (s->pressed[which]) TrackButton(bar, s, which, p);
  // The left mouse button scrolls by a line, the right one by a page.
  if (s->pressed[PAL_BAR_OUTER_LEFT] && Inside(buttons[PAL_BAR_OUTER_LEFT], p))
    SendMessageA(s->embedded, s->button ? PICKER_LINE_BACK : PICKER_PAGE_BACK, 0, 0);
  if (s->pressed[PAL_BAR_OUTER_RIGHT] && Inside(buttons[PAL_BAR_OUTER_RIGHT], p))
    SendMessageA(s->embedded, s->button ? PICKER_LINE_FORWARD : PICKER_PAGE_FORWARD, 0, 0);
  if (s->pressed[PAL_BAR_INNER_RIGHT] && s->dropped) {
    RECT dropped;
    GetWindowRect(s->dropped, &dropped);
    // Two points make the whole rectangle, brought into the bar's client coordinates to match p.
    MapWindowPoints(0, bar, reinterpret_cast<POINT*>(&dropped), 2);
    if (Inside(dropped, p)) {
      // The press passes over to the dropped palette, which chooses only on a press of its own.
      s->droppedByPress = false;
      // Ends the press first: the timer stops, the bar gives up its capture and the button is
      // drawn raised. As droppedByPress is already false, the loop does not start in there, and
      // the capture can pass to the palette before it runs.
      PalBarOnButtonUp(bar, s, p);
      SetCapture(s->dropped);
      PalBarPopupLoop(bar, s);
      return;
    }
  }
  if (s->interval == int(REPEAT_MS)) return;  // the running timer keeps repeating
  s->interval = s->interval == 0 ? FIRST_REPEAT_MS : REPEAT_MS;
  SetTimer(bar, PAL_BAR_TIMER, UINT(s->interval), nullptr);
}

void PalBarOnButtonDown(HWND bar, PalBarState* s, POINT p, int left) {
  s->inside = false;
  s->button = left;
  s->innerButton = 0;
  RECT buttons[4], strip;
  Buttons(bar, buttons, &strip);
  bool any = false;
  for (int which = 0; which < 4; ++which) {
    s->pressed[which] = Inside(buttons[which], p);
    any = any || s->pressed[which];
  }
  if (s->pressed[PAL_BAR_INNER_RIGHT]) {
    // A press while the palette is down closes it; otherwise the press opens it, and its release
    // will start the popup loop.
    if (s->dropped) {
      PalBarClosePopup(s);
    } else {
      if (!PalBarOpenPopup(bar, s, g_palBarButtonWidth)) {
        s->pressed[PAL_BAR_INNER_RIGHT] = false;
        return;
      }
      s->droppedByPress = true;
    }
  }
  if (!any) return;
  // Sent directly, so the button reacts at once instead of after the first timer interval.
  SendMessageA(bar, WM_TIMER, PAL_BAR_TIMER, 0);
  // The tick may have run the popup loop, in which the bar can be destroyed and s freed, so the
  // window and its state are checked before s is read.
  if (IsWindow(bar) && PalBarFromWindow(bar) == s && GetCapture() != s->dropped) SetCapture(bar);
}

void PalBarOnButtonUp(HWND bar, PalBarState* s, POINT p) {
  if (s->interval) {
    KillTimer(bar, PAL_BAR_TIMER);
    s->interval = 0;
  }
  const bool any = s->pressed[0] || s->pressed[1] || s->pressed[2] || s->pressed[3];
  if (any && GetCapture() == bar) ReleaseCapture();
  s->inside = false;
  for (int which = 0; which < 4; ++which)
    if (s->pressed[which]) Redraw(bar, s, which, false);
  RECT buttons[4], strip;
  Buttons(bar, buttons, &strip);
  // Counts only when the button is let go over the same button; dragging off it cancels. The left
  // mouse button gives side 1, the right one side 0, as in PalBarNotify.
  if (s->pressed[PAL_BAR_INNER_LEFT] && Inside(buttons[PAL_BAR_INNER_LEFT], p)) {
    s->colorSide = s->button;
    s->innerButton = 1;
    Notify(bar, PAL_BAR_CHOSEN);
  }
  s->button = 0;
  // Cleared before the loop below, which dispatches new presses to this same bar.
  for (bool& pressed : s->pressed) pressed = false;
  if (s->droppedByPress) {
    PalBarPopupLoop(bar, s);
    if (IsWindow(bar) && PalBarFromWindow(bar) == s) s->droppedByPress = false;
  }
}

void OnChildCommand(HWND bar, PalBarState* s, WPARAM wParam, LPARAM lParam) {
  const HWND child = HWND(lParam);
  switch (HIWORD(wParam)) {
    case PICKER_NOTIFY_CHANGE:
      if (child && child == s->dropped) {
        const LRESULT selection = SendMessageA(child, PICKER_GET_SELECTION, 0, 0);
        SendMessageA(s->embedded, PICKER_SELECT_ENTRY, WPARAM(selection), 0);
        // The button is asked for before the palette is closed, since closing destroys the window
        // that answers. The selection is copied to the strip first, so both agree when the parent
        // is told.
        const int button = int(SendMessageA(child, PAL_POPUP_BUTTON, 0, 0));
        PalBarClosePopup(s);
        PalBarNotify(s, bar, button);
      } else if (child && child == s->embedded) {
        PalBarNotify(s, bar, int(SendMessageA(child, PAL_POPUP_BUTTON, 0, 0)));
      }
      return;
    case PICKER_MOVED_OVER:
      s->hovered = child;
      Notify(bar, PAL_BAR_HOVER);
      return;
  }
}

void Paint(HWND bar, PalBarState* s) {
  if (!GetUpdateRect(bar, nullptr, FALSE)) return;
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(bar, &ps);
  for (int which = 0; which < 4; ++which) DrawButton(bar, s, dc, which, s->pressed[which] && s->inside);
  EndPaint(bar, &ps);
}

}  // namespace

// Expects a client rectangle whose left edge is 0, as the left-hand positions are counted from
// there. With a button width of 17, w is 16; on a bar 300 wide the left buttons end at 16 and 32,
// the strip runs from 32 to 267, and the right buttons start at 268 and 284.
void PalBarLayout(const RECT& c, RECT buttons[4], RECT* strip) {
  const int w = g_palBarButtonWidth - 1;
  buttons[PAL_BAR_OUTER_LEFT] = {c.left, c.top, w, c.bottom};
  buttons[PAL_BAR_INNER_LEFT] = {w, c.top, 2 * w, c.bottom};
  buttons[PAL_BAR_OUTER_RIGHT] = {c.right - w, c.top, c.right, c.bottom};
  buttons[PAL_BAR_INNER_RIGHT] = {c.right - 2 * w, c.top, c.right - w, c.bottom};
  *strip = {2 * w, c.top, c.right - 2 * w - 1, c.bottom};
}

// The class name is compared first because another class may keep something else in its long 0.
// Null also comes back for a bar whose state has been freed.
PalBarState* PalBarFromWindow(HWND bar) {
  char name[32];
  if (!bar || !GetClassNameA(bar, name, sizeof name) || strcmp(name, PAL_BAR_CLASS) != 0)
    return nullptr;
  return reinterpret_cast<PalBarState*>(GetWindowLongPtrA(bar, STATE_LONG));
}

// Only the strip is laid out again; a palette already dropped keeps the set-up it was opened with.
int PalBarSetContext(HWND bar, ColorContext* context) {
  PalBarState* s = PalBarFromWindow(bar);
  if (!s) return 0;
  s->context = context;
  PickerSetup r = StripSetup(s);
  SendMessageA(s->embedded, PAL_POPUP_LAYOUT, 4, LPARAM(&r));
  InvalidateRect(s->embedded, nullptr, FALSE);
  return 1;
}

int PalBarOpenPopup(HWND bar, PalBarState* s, int buttonWidth) {
  PickerSetup r = {};
  r.context = s->context;
  r.kind = s->context ? s->context->currentKind : int(PAL_KIND_CUSTOM);
  r.across = std::max(1, s->columns);
  const int count = s->context ? PalKindCount(s->context, r.kind) : 0;
  // Rounds up to whole rows: 40 colours at 11 across give (40 + 10) / 11 = 4. The result is held
  // between one row and PAL_POPUP_MAX_ROWS.
  r.down = std::clamp((count + r.across - 1) / r.across, 1, PAL_POPUP_MAX_ROWS);
  r.noSelectionFrame = 1;
  r.selection = -1;
  r.firstVisible = -1;
  RECT size;
  // Measured before the window exists, because its place depends on its size.
  PickerCompleteSetup(s->embedded, &r, &size);
  RECT barRect;
  GetWindowRect(bar, &barRect);
  const int width = size.right - size.left, height = size.bottom - size.top;
  const int bottom = barRect.top - 1;
  // Lines the palette's cells up with the strip, leaving the scroll bar beyond them. With the
  // bar's right edge at 500, a scroll bar of 17 and buttons of 17, the palette ends at 484 and its
  // cells at 467, where the strip of a borderless bar ends too.
  const int left = barRect.right + GetSystemMetrics(SM_CXVSCROLL) + size.left - 2 * buttonWidth -
                   size.right + 1;
  const HWND owner = bar;
  s->dropped = CreateWindowExA(0, PAL_POPUP_CLASS, "", WS_POPUP | WS_VSCROLL, left, bottom - height,
                               width, height, bar, HMENU(0), AppGetResourceModule(),
                               const_cast<HWND*>(&owner));
  if (!s->dropped) return 0;
  PickerAttach(s->context, s->dropped, 1, 0, AppGetResourceModule(), s->context->display);
  SendMessageA(s->dropped, PAL_POPUP_LAYOUT, 4, LPARAM(&r));
  ShowWindow(s->dropped, SW_SHOWNOACTIVATE);
  return 1;
}

// Clearing dropped is also what ends PalBarPopupLoop. The palette may already have been destroyed
// elsewhere, hence the IsWindow test.
void PalBarClosePopup(PalBarState* s) {
  if (s->dropped && IsWindow(s->dropped)) DestroyWindow(s->dropped);
  s->dropped = 0;
}

void PalBarPopupLoop(HWND bar, PalBarState* s) {
  while (s->dropped && IsWindow(s->dropped)) {
    MSG msg;
    ++g_palBarLoopPeeks;
    // The key is only looked at, not removed: it closes the palette and then reaches whoever reads
    // the queue next.
    if (PeekMessageA(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) {
      PalBarClosePopup(s);
      break;
    }
    if (!PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE)) {
      // Nothing to do: wait for the next message rather than look again at once.
      WaitMessage();
      continue;
    }
    // WM_QUIT stays in the queue, so the outer message loop sees it and ends as well.
    if (msg.message == WM_QUIT) {
      PalBarClosePopup(s);
      break;
    }
    RECT dropped;
    GetWindowRect(s->dropped, &dropped);
    const POINT at = msg.pt;
    if (msg.message == WM_MOUSEMOVE) {
      // Moves are taken out here and passed on only to the dropped palette; those for other
      // windows are dropped while it is open.
      PeekMessageA(&msg, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
      if (msg.hwnd == s->dropped) DispatchMessageA(&msg);
      continue;
    }
    if (msg.message == WM_NCLBUTTONDOWN && !PtInRect(&dropped, at)) PalBarClosePopup(s);
    if (msg.message == WM_LBUTTONDOWN) {
      RECT buttons[4], strip;
      Buttons(bar, buttons, &strip);
      RECT inner = buttons[PAL_BAR_INNER_RIGHT];
      MapWindowPoints(bar, 0, reinterpret_cast<POINT*>(&inner), 2);
      if (PtInRect(&inner, at)) {
        // This press is swallowed. If it reached the bar, the button would drop the palette again
        // right after closing it.
        PeekMessageA(&msg, 0, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE);
        PalBarClosePopup(s);
        continue;
      }
      // A press elsewhere closes the palette but is still dispatched below, so the window under
      // the pointer gets it.
      if (!PtInRect(&dropped, at)) PalBarClosePopup(s);
    }
    if (!PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

LRESULT CALLBACK PalBarWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // The state does not exist yet, so the WM_SIZE caused here goes to DefWindowProcA.
    if (create->cy == CW_USEDEFAULT)
      SetWindowPos(bar, 0, 0, 0, create->cx, g_palBarHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return PalBarOnCreate(bar, static_cast<ColorContext*>(create->lpCreateParams)) ? 0 : -1;
  }
  PalBarState* s = reinterpret_cast<PalBarState*>(GetWindowLongPtrA(bar, STATE_LONG));
  if (!s) return DefWindowProcA(bar, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY: PalBarFree(bar, s); return 0;
    case WM_SIZE:
      if (LOWORD(lParam) > 0) PalBarOnSize(bar, s);
      return 0;
    case WM_ACTIVATE:
      if (wParam == 1) SetFocus(GetParent(bar));
      return 0;
    case WM_PAINT: Paint(bar, s); return 0;
    case WM_MOUSEACTIVATE:
      SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      // The click is still delivered, but the bar does not take activation from the window in use.
      return MA_NOACTIVATE;
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE: SendMessageA(GetParent(bar), PAL_BAR_MOVED, WPARAM(bar), 0); return 0;
    case WM_COMMAND:
      if (lParam) OnChildCommand(bar, s, wParam, lParam);
      return 0;
    case WM_TIMER:
      if (wParam == PAL_BAR_TIMER) PalBarOnTimer(bar, s);
      return 0;
    case WM_LBUTTONDOWN:
    // Double clicks count as presses, so that quick clicking on a scroll button loses none.
    case WM_LBUTTONDBLCLK: PalBarOnButtonDown(bar, s, ClientPointOf(lParam), 1); return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: PalBarOnButtonDown(bar, s, ClientPointOf(lParam), 0); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: PalBarOnButtonUp(bar, s, ClientPointOf(lParam)); return 0;
    case PAL_BAR_GET_ID: return GetDlgCtrlID(bar);
  }
  return DefWindowProcA(bar, message, wParam, lParam);
}
