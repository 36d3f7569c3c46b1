/*
 * Helpers behind value controls such as sliders and dials, each with an optional buddy edit.
 * UiSetupBuddyEdit prepares the edit, UiStepKey turns keys into a clamped value, and
 * UiValueControlMessage handles the window messages such controls share, calling UiNotifyParent
 * and UiInvalidateInParent to reach the parent. Number texts go through UiFormatNumber, while
 * sizes in dialog units rest on the measured UI font.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/ui/ui_internal.h"
#include "foundation/ui/ui_resources.h"
#include "platform/backend/keys.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

SIZE Units() {
  SIZE u;
  // Until both units are measured the call returns 0 and u is dropped for the system font's base
  // units.
  if (UiGetDialogUnits(&u)) return u;
  const LONG base = GetDialogBaseUnits();
  return {LOWORD(base), HIWORD(base)};
}

}  // namespace

// Multiplying before dividing keeps the fraction until the end: with cx 6, 5 units give 30 / 4 = 7
// pixels.
int UiDialogUnitsX(int units) { return units * Units().cx / 4; }
int UiDialogUnitsY(int units) { return units * Units().cy / 8; }

void UiNotifyParent(HWND control) {
  SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), 0),
               (LPARAM)control);
}

void UiInvalidateInParent(HWND control, int grow) {
  const HWND parent = GetParent(control);
  RECT r;
  if (parent == 0 || !GetWindowRect(control, &r)) return;
  // GetWindowRect gives screen coordinates, while InvalidateRect wants the parent's client ones.
  MapWindowPoints(0, parent, reinterpret_cast<LPPOINT>(&r), 2);
  InflateRect(&r, grow, grow);
  InvalidateRect(parent, &r, TRUE);
}

int UiNumberWidth(HWND edit, int min, int max) {
  const HDC dc = GetDC(edit);
  const HFONT font = edit ? (HFONT)SendMessageA(edit, WM_GETFONT, 0, 0) : 0;
  const HGDIOBJ old = SelectObject(dc, font ? font : UiGetFont());
  char low[16], high[16];
  std::snprintf(low, sizeof low, "%d", min);
  std::snprintf(high, sizeof high, "%d", max);
  SIZE a = {0, 0}, b = {0, 0};
  GetTextExtentPoint32A(dc, low, int(std::strlen(low)), &a);
  // Both ends are measured because a negative minimum can be wider than the maximum.
  GetTextExtentPoint32A(dc, high, int(std::strlen(high)), &b);
  if (old) SelectObject(dc, old);
  ReleaseDC(edit, dc);
  // At least 1, since even 0 prints a digit, so the division holds. A maximum of 100 that is 21
  // pixels wide adds 21 / 3 / 2 = 3.
  const int length = int(std::strlen(high));
  // Half a character more, a whole one for a single digit.
  return std::max(a.cx, b.cx) + b.cx / length / (length == 1 ? 1 : 2);
}

bool UiStepKey(HWND control, WPARAM key, LPARAM lParam, int step, int min, int max, int* value) {
  int v = *value;
  switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: {
      const HWND parent = GetParent(control);
      // The focus moves first, so the parent already has it when the key arrives.
      SetFocus(parent);
      SendMessageA(parent, WM_KEYDOWN, key, lParam);
      return false;
    }
    case VK_PRIOR: v += 2 * step; break;
    case VK_NEXT: v -= 2 * step; break;
    case VK_UP:
    case VK_RIGHT: v += step; break;
    case VK_DOWN:
    case VK_LEFT: v -= step; break;
    case VK_HOME: v = min; break;
    case VK_END: v = max; break;
    default: return false;
  }
  *value = std::max(min, std::min(v, max));
  // True even when clamping leaves the value as it was, as with Page Up at the maximum.
  return true;
}

// Left and Right are missing although UiStepKey steps on them: in an edit they move the caret.
bool UiIsControlKey(WPARAM key) {
  switch (key) {
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT:
    case VK_END: case VK_HOME: case VK_UP: case VK_DOWN:
      return true;
    default: return false;
  }
}

bool UiValueControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HWND edit,
                           int grow, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_ENABLE:
      if (edit) EnableWindow(edit, BOOL(wParam));
      InvalidateRect(window, nullptr, FALSE);
      return true;
    case WM_GETDLGCODE: *result = DLGC_WANTARROWS; return true;
    case WM_KEYUP: UiNotifyParent(window); return true;
    case WM_SHOWWINDOW:
      if (!wParam) UiInvalidateInParent(window, grow);
      return false;
    case WM_WINDOWPOSCHANGING:
      // Catches hiding asked for through the window position. If WM_SHOWWINDOW came too, the
      // second invalidation only joins the same update region.
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW)
        UiInvalidateInParent(window, grow);
      return false;
    default: return false;
  }
}

void UiSetupBuddyEdit(HWND control, HWND edit, WNDPROC proc, WNDPROC* classProc, int value) {
  const HWND parent = GetParent(control);
  const auto font = parent ? (HFONT)SendMessageA(parent, WM_GETFONT, 0, 0) : 0;
  SendMessageA(edit, WM_SETFONT, (WPARAM)(font ? font : UiGetFont()), FALSE);
  const auto previous = (WNDPROC)SetWindowLongPtrA(edit, GWL_WNDPROC, (LONG_PTR)proc);
  // Only the first procedure is kept. Were an already subclassed edit set up again, previous would
  // be proc itself, and a proc forwarding to it would call itself forever.
  if (*classProc == nullptr) *classProc = previous;
  UiSetNumberText(edit, value);
}

int UiFormatNumber(int value, char* text) { return std::snprintf(text, 16, "%d", value); }

void UiSetNumberText(HWND window, int value) {
  char text[16];
  UiFormatNumber(value, text);
  SetWindowTextA(window, text);
}

void UiRewriteTypedNumber(HWND edit, const char* text) {
  SetWindowTextA(edit, text);
  // Setting the text leaves the caret at the start; an empty selection at the end moves it behind
  // the last digit.
  const auto end = LPARAM(std::strlen(text));
  SendMessageA(edit, EM_SETSEL, WPARAM(end), end);
}
