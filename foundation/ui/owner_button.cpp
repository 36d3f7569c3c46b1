#include "foundation/ui/owner_button.h"

#include "foundation/ui/ui_draw.h"
#include "platform/gdi/draw.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"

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
    // Inverted dots leave the mid-grey face of a dark-latched button next to unchanged: there
    // they are set in the highlight colour.
    if (UiIsDarkLatched(item->hDC, state))
      DrawFocusDots(item->hDC, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    else
      ::DrawFocusRect(item->hDC, &r);
  }
  return 1;
}
