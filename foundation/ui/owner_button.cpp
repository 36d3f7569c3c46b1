#include "foundation/ui/owner_button.h"

#include "foundation/ui/ui_draw.h"
#include "platform/gdi/draw.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"

namespace {

// The platform's focus rectangle inverts every other pixel, which leaves the mid-grey face of a
// dark-latched button next to unchanged: there the same dots are set in the highlight colour.
void DrawFocusOnDarkFace(HDC dc, const RECT& r) {
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) SetPixelV(dc, x, y, light);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

}  // namespace

int DrawOwnerButton(UiKit* kit, const DRAWITEMSTRUCT* item, UINT id, int srcX, int srcY,
                    int width, int height, int mode) {
  if (!UiKitIsValid(kit)) return 0;
  UINT state = (item->itemState & ODS_DISABLED) ? 4 : 0;
  if (mode == 1)
    state += 1;
  else if (item->itemState & ODS_SELECTED)
    state += 2;
  UiKitDrawButton(kit, item->hDC, &item->rcItem, id, srcX, srcY, width, height, state);
  if (item->itemState & ODS_FOCUS) {
    const RECT r = {item->rcItem.left + 3, item->rcItem.top + 3, item->rcItem.right - 3,
                    item->rcItem.bottom - 3};
    if (UiIsDarkLatched(item->hDC, state))
      DrawFocusOnDarkFace(item->hDC, r);
    else
      ::DrawFocusRect(item->hDC, &r);
  }
  return 1;
}
