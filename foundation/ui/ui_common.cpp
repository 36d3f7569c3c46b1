#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/ui/ui_internal.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

SIZE Units() {
  SIZE u;
  if (UiGetDialogUnits(&u)) return u;
  const LONG base = GetDialogBaseUnits();
  return {LOWORD(base), HIWORD(base)};
}

}  // namespace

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
  GetTextExtentPoint32A(dc, high, int(std::strlen(high)), &b);
  if (old) SelectObject(dc, old);
  ReleaseDC(edit, dc);
  const int length = int(std::strlen(high));
  // Half a character more, a whole one for a single digit.
  return std::max(a.cx, b.cx) + b.cx / length / (length == 1 ? 1 : 2);
}
