// The drop-down palette window: a colour picker's state in palette mode (window long 4) that
// reports a chosen swatch to its owner, the palette bar (window long 12).
#include <algorithm>

#include "color/pal_kind.h"
#include "color/ui/pal_bar.h"
#include "color/ui/picker_palette.h"
#include "color/ui/picker_palette_msgs.h"
#include "color/ui/picker_palette_view.h"
#include "color/ui/picker_state.h"
#include "color/ui/picker_wnd.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"

namespace {

constexpr int OWNER_LONG = 12;

HWND OwnerOf(HWND window) { return HWND(GetWindowLongPtrA(window, OWNER_LONG)); }

// The low word is 0 instead of a control id, so lParam is what tells the owner which palette is
// speaking.
void TellOwner(HWND window, UINT code) {
  SendMessageA(OwnerOf(window), WM_COMMAND, MAKEWPARAM(0, code), LPARAM(window));
}

}  // namespace

// Does nothing until WM_CREATE has given the window its state. The size starts as the whole layout
// rectangle and goes to PalViewSetup by address; the window is then placed by the values it holds
// afterwards.
void PalPopupLayout(HWND window, int mode, const PickerSetup* setup) {
  PickerState* state = PickerFromWindow(window);
  if (!state || !setup) return;
  state->mode = mode;
  SIZE size = {state->layout.right - state->layout.left, state->layout.bottom - state->layout.top};
  PalViewSetup(state, setup, &size);
  if (setup->scrollAcross && setup->noScrollBar) {
    // The strip shows a part of one more swatch at its end.
    ++state->across;
    // Leaves before the scroll bar and position calls, so the strip stays where its creator put
    // it.
    return;
  }
  const RECT& l = state->layout;
  // Centres the view in the layout rectangle: 180 wide in a layout of 200 starts 10 pixels in.
  const int left = l.left + (l.right - l.left - size.cx) / 2;
  const int top = l.top + (l.bottom - l.top - size.cy) / 2;
  const int bar = setup->scrollAcross ? SB_HORZ : SB_VERT;
  SetScrollRange(window, bar, 0, 0, FALSE);
  SetScrollPos(window, bar, 0, TRUE);
  // SWP_NOACTIVATE leaves the activation with the window that has it when the palette drops.
  SetWindowPos(window, 0, left, top, size.cx, size.cy + 1, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PalPopupOnButtonUp(HWND window, int x, int y, int button) {
  PickerState* state = PickerFromWindow(window);
  // A release whose press went to another window, such as the one that dropped the palette, is
  // ignored here.
  if (!state || !state->popupPressed) return;
  state->popupPressed = false;
  ReleaseCapture();
  POINT screen = {x, y};
  ClientToScreen(window, &screen);
  RECT outer;
  GetWindowRect(window, &outer);
  // The test is in screen coordinates and covers borders and scroll bar, so only a release fully
  // outside closes a pop-up. A strip without WS_POPUP stays. After DestroyWindow the state must
  // not be touched, hence the return.
  if ((GetWindowLongA(window, GWL_STYLE) & WS_POPUP) && !PtInRect(&outer, screen)) {
    DestroyWindow(window);
    return;
  }
  RECT client;
  GetClientRect(window, &client);
  if (!PtInRect(&client, POINT{x, y})) return;
  // Brings the view up to date with the palette before the point is turned into an entry.
  PalViewRecount(state);
  const int entry = PalViewHitCell(state, x, y);
  if (entry < 0) return;
  // The old cell must be marked before selection is overwritten, or its mark would stay on screen.
  PalViewInvalidateCell(state, state->selection);
  state->chosen = state->selection = entry;
  PalViewInvalidateCell(state, entry);
  ColorRec colour;
  if (PalKindEntry(state->shown, state->shownKind, entry, &colour, nullptr)) {
    colour.name = nullptr;
    state->color = state->previous = colour;
  }
  // Stored before the owner is told, because the owner can ask for it with PAL_POPUP_BUTTON while
  // it handles the notification.
  state->chosenButton = button;
  TellOwner(window, PICKER_NOTIFY_CHANGE);
}

LRESULT CALLBACK PalPopupWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // The picker's own creation comes first, as it makes the state; if it fails, -1 makes the
    // window creation fail too.
    if (PickerWndProc(window, message, wParam, lParam) != 0) return -1;
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const auto* words = static_cast<const HWND*>(create->lpCreateParams);
    SetWindowLongPtrA(window, OWNER_LONG, LONG_PTR(words ? words[0] : HWND(0)));
    return 0;
  }
  PickerState* state = PickerFromWindow(window);
  // Covers messages that arrive before WM_CREATE, such as WM_NCCREATE, as well as those after the
  // state is gone.
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
    case WM_PAINT:
    case PICKER_GET_COLOR:
    case PICKER_SELECT_ENTRY:
    case PICKER_GET_SELECTION:
    case PICKER_GET_SETTINGS:
    case PICKER_SET_SCROLL_INDEX:
    case PICKER_LINE_BACK:
    case PICKER_LINE_FORWARD:
    case PICKER_PAGE_BACK:
    case PICKER_PAGE_FORWARD:
    case PICKER_ENTRY_UNDER_POINTER:
    case PICKER_GET_SCROLL_INDEX: return PickerWndProc(window, message, wParam, lParam);
    // Claims the background as erased, so the swatches do not flicker before WM_PAINT.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      if (state->attached && state->mode == 4) PalViewRecount(state);
      return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_HSCROLL:
    case WM_VSCROLL: PalViewScroll(state, LOWORD(wParam), short(HIWORD(wParam)), true); return 0;
    case WM_MOUSEMOVE: TellOwner(window, PICKER_MOVED_OVER); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // The capture brings the release here even from outside the window, which is how a pop-up
      // gets closed. One flag serves both buttons, so the button released is the one reported.
      SetCapture(window);
      state->popupPressed = true;
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      PalPopupOnButtonUp(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                         message == WM_LBUTTONUP ? 1 : 2);
      return 0;
    case PAL_POPUP_LAYOUT:
      PalPopupLayout(window, int(wParam), reinterpret_cast<const PickerSetup*>(lParam));
      return 0;
    case PAL_POPUP_BUTTON: return state->chosenButton;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
