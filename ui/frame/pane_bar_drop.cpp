// Where a customise drag's button goes on the pane bar: a region of the row under the pointer
// and a place in it, shown by the toolbar's marks or, in an empty region, by the place of a
// first button.
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "ui/frame/pane_bar.h"

namespace {

RECT ItemRect(CBarItem* item) {
  RECT r;
  item->GetRect(&r, SIDE_OWN);
  return r;
}

}  // namespace

int CPaneBar::DropRegion(POINT client, int* before, int* after) {
  *before = *after = -1;
  RECT c;
  GetClientRect(&c);
  if (!PtInRect(&c, client)) return 0;
  const bool second = m_rows == 2 && client.y > (c.bottom - c.top) / 2;
  const int right = second ? PANE_REGION_ROW2_RIGHT : PANE_REGION_ROW1_RIGHT;
  const int left = second ? PANE_REGION_ROW2_LEFT : PANE_REGION_ROW1_LEFT;
  CBarItem* lastRight = LastVisibleItem(GetCurrentSet(right));
  CBarItem* lastLeft = LastVisibleItem(GetCurrentSet(left));
  const int rightEdge = lastRight ? int(ItemRect(lastRight).left) : RightLimit();
  const int leftEdge = lastLeft ? int(ItemRect(lastLeft).right) : int(c.left) + 4;
  const int region = client.x > (rightEdge + leftEdge) / 2 ? right : left;
  currentContext = region;
  CBarItemArray* set = GetCurrentSet(region);
  const int n = set ? int(set->GetSize()) : 0;
  int at = n;
  for (int i = 0; i < n; ++i) {
    const RECT r = ItemRect(set->GetAt(i));
    const int middle = (r.left + r.right) / 2;
    if (region == right ? client.x > middle : client.x < middle) {
      at = i;
      break;
    }
  }
  *before = at - 1;
  *after = at < n ? at : -1;
  return region;
}

void CPaneBar::ToolbarDropFeedback(POINT screen, HDC dc) {
  POINT client = screen;
  ScreenToClient(&client);
  int before, after;
  const int region = DropRegion(client, &before, &after);
  if (region == 0 || before >= 0 || after >= 0) {
    if (region) CAppToolbar::ToolbarDropFeedback(screen, dc);
    return;
  }
  // An empty region: a button's place at its packing edge, in the row of the point.
  RECT c;
  GetClientRect(&c);
  const int half = (c.bottom - c.top) / 2;
  const int top = region == PANE_REGION_ROW1_RIGHT || region == PANE_REGION_ROW1_LEFT
                      ? (m_rows == 1 && client.y > half ? half + 2 : 2)
                      : half + 2;
  const bool rightRegion = region == PANE_REGION_ROW1_RIGHT || region == PANE_REGION_ROW2_RIGHT;
  const int left = rightRegion ? RightLimit() - buttonWidth : 4;
  RECT marks[2] = {{left, top, left + buttonWidth, top + buttonHeight}, {0, 0, 0, 0}};
  SetInsertMarks(marks, dc);
}

void CPaneBar::ToolbarRemoveItem(CBarItem* item) {
  if (IndexOfItem(item) < 0) return;
  CAppToolbar::ToolbarRemoveItem(item);
}

void CPaneBar::ToolbarToggleSeparator(BOOL insert, CBarItem* item) {
  if (IndexOfItem(item) < 0) return;
  CAppToolbar::ToolbarToggleSeparator(insert, item);
}
