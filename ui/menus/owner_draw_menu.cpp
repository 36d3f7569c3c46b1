#include "ui/menus/owner_draw_menu.h"

#include "foundation/ui/ui_resources.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"

void COwnerDrawMenu::MeasureItem(LPMEASUREITEMSTRUCT item) {
  item->itemHeight = UINT((GetSystemMetrics(SM_CYSMICON) * 5 + 2) / 4);
  item->itemWidth = UINT(m_itemWidth);
}

void COwnerDrawMenu::DrawItem(LPDRAWITEMSTRUCT item) {
  if (item->itemID == UINT(-1)) return;
  const HDC dc = item->hDC;
  const int saved = SaveDC(dc);
  SelectObject(dc, UiGetFont());
  if (item->itemState & ODS_SELECTED) {
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  }
  const int iconWidth = GetSystemMetrics(SM_CXSMICON), iconHeight = GetSystemMetrics(SM_CYSMICON);
  const RECT& r = item->rcItem;
  RECT text = r;
  text.left += 2 * iconWidth;
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
  const auto* data = reinterpret_cast<const OwnerDrawMenuItem*>(item->itemData);
  if (data && data->icon) {
    const int top = r.top + (r.bottom - r.top - iconHeight) / 2;
    DrawIconEx(dc, r.left + iconHeight / 2, top, data->icon, iconWidth, iconHeight, 0, 0,
               DI_NORMAL);
  }
  if (data) DrawTextA(dc, data->text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  RestoreDC(dc, saved);
}
