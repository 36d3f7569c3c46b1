/*
 * Implements the arrow button as a window class whose only state per window is the word in its
 * window long 0. Mouse messages drive a press through the capture and one shared pressed flag, and
 * painting derives the pushed look from both. A click reaches the parent through UiNotifyParent,
 * from the mouse or the space bar. The dialog functions rewrite the state word from outside and
 * repaint at once.
 */
#include "foundation/ui/push_button.h"

#include "foundation/ui/ui_classes.h"
#include "foundation/ui/ui_draw.h"
#include "foundation/ui/ui_internal.h"
#include "platform/backend/keys.h"
#include "platform/gdi/draw.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

constexpr int TEXT_BYTES = 80;

// Set while the button that holds the capture shows pressed: only one window holds it.
bool g_pushButtonPressed = false;

DWORD StateOf(HWND window) { return DWORD(GetWindowLongPtrA(window, 0)); }

void PushButtonSetState(HWND window, DWORD state) {
  SetWindowLongPtrA(window, 0, LONG_PTR(state));
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void Repaint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

bool Inside(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  return PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void PushButtonPaint(HWND window) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  const DWORD word = StateOf(window);
  static constexpr UINT GLYPHS[] = {0, UIB_GLYPH_UP, UIB_GLYPH_DOWN, UIB_GLYPH_LEFT,
                                    UIB_GLYPH_RIGHT};
  const DWORD direction = word & PBS_DIRECTION;
  // Directions 5 to 7 fit in the mask but lie beyond the table, so they draw no arrow, as 0 does.
  UINT state = (direction <= PBS_RIGHT ? GLYPHS[direction] : 0) | UIB_PLAINFACE;
  // The flag is shared by all buttons, so the capture test is what ties it to this window.
  const bool pushed = GetCapture() == window && g_pushButtonPressed;
  if (pushed) state |= UIB_PUSHED;
  else if (!IsWindowEnabled(window)) state |= UIB_DISABLED;
  RECT client;
  GetClientRect(window, &client);
  if (word & PBS_TEXT) {
    char text[TEXT_BYTES];
    GetWindowTextA(window, text, sizeof text);
    UiDrawTextButton(dc, &client, state, text);
  } else {
    UiDrawButton(dc, &client, state);
  }
  // A pushed or disabled button shows no focus rectangle even when it has the focus.
  if (GetFocus() == window && !(state & (UIB_PUSHED | UIB_DISABLED))) {
    RECT focus = {client.left + 2, client.top + 2, client.right - 3, client.bottom - 3};
    DrawFocusRect(dc, &focus);
  }
  EndPaint(window, &ps);
}

LRESULT CALLBACK PushButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetWindowLongPtrA(window, 0, PBS_UP);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_PAINT: PushButtonPaint(window); return 0;
    case WM_LBUTTONDOWN:
      g_pushButtonPressed = true;
      SetFocus(window);
      SetCapture(window);
      if (StateOf(window) & PBS_FIREONPRESS) {
        Repaint(window);
        UiNotifyParent(window);
        // The parent has just run its handler and may have moved the capture, so it is released
        // only if still held here. With it gone, the later button release sends no second click.
        if (GetCapture() == window) {
          g_pushButtonPressed = false;
          ReleaseCapture();
        }
      }
      Repaint(window);
      return 0;
    case WM_MOUSEMOVE:
      // Repaints only when the pointer crosses the edge, since the flag then disagrees with the
      // position; leaving shows the button up, and coming back presses it again.
      if (GetCapture() == window && Inside(window, lParam) != g_pushButtonPressed) {
        g_pushButtonPressed = !g_pushButtonPressed;
        Repaint(window);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (GetCapture() == window) {
        // The capture is released before the parent is told, so its handler does not run while
        // this button holds the mouse. WM_CANCELMODE ends the press the same way but sends no
        // click.
        const bool wasPressed = g_pushButtonPressed;
        g_pushButtonPressed = false;
        ReleaseCapture();
        if (wasPressed) Repaint(window);
        if (message == WM_LBUTTONUP && Inside(window, lParam)) UiNotifyParent(window);
      }
      return 0;
    case WM_KEYDOWN:
      // The click is sent on key down, so holding the space bar repeats it.
      if (wParam == VK_SPACE) {
        UiNotifyParent(window);
        Repaint(window);
      }
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

void DlgSetButtonState(HWND dialog, int id, DWORD state) {
  if (const HWND item = GetDlgItem(dialog, id)) PushButtonSetState(item, state);
}

void DlgCycleButtonState(HWND dialog, int id) {
  const HWND item = GetDlgItem(dialog, id);
  if (item == 0) return;
  const DWORD word = StateOf(item);
  DWORD direction;
  switch (word & PBS_DIRECTION) {
    case PBS_UP: direction = PBS_DOWN; break;
    case PBS_DOWN: direction = PBS_UP; break;
    case PBS_LEFT: direction = PBS_RIGHT; break;
    case PBS_RIGHT: direction = PBS_LEFT; break;
    default: direction = PBS_UP; break;
  }
  // Only the low three bits change: 0x23 (left with text) becomes 0x24 (right with text).
  PushButtonSetState(item, (word & ~PBS_DIRECTION) | direction);
}

BOOL PushButtonRegister(HINSTANCE module) {
  return UiRegisterControlClass(module, PUSH_BUTTON_CLASS, CS_HREDRAW | CS_VREDRAW,
                                PushButtonWndProc);
}

void PushButtonUnregister(HINSTANCE module) { UiUnregisterClassTwice(PUSH_BUTTON_CLASS, module); }
