/*
 * Measures a combo box through its own messages and sets the size of its dropped list, the height
 * in whole items and the width from the text as drawn in the combo's font.
 */
#include "ui/controls/combo_fit.h"

#include <algorithm>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"

namespace {

// Beside the widest item, a dropped list holds its frame and its items' margins (a few pixels).
constexpr int LIST_ITEM_ROOM = 8;

}  // namespace

int ComboFitDropHeight(CWnd* combo, int dropMax, int dropMin) {
  RECT closed, dropped;
  combo->GetWindowRect(&closed);
  if (combo->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped)) == CB_ERR) return 0;
  const int closedHeight = closed.bottom - closed.top;
  const int count = int(combo->SendMessage(CB_GETCOUNT));
  int height = 3 * closedHeight;
  if (count > 0) {
    // The lower bound keeps the division below valid if the combo reports an error or a zero
    // height.
    const int item = std::max(1, int(combo->SendMessage(CB_GETITEMHEIGHT, 0)));
    const int room = GetSystemMetrics(SM_CYSCREEN) - dropped.top;
    // Too little room below makes the screen limit give way to dropMax.
    const int limit = room < dropMin ? dropMax : std::min(room, dropMax);
    // A closed height of 21, items of 16 and a limit of 200 give (200 - 21 - 1) / 16 = 11 lines,
    // so a height of 21 + 176 + 1 = 198. One line is kept however small the limit.
    const int lines = std::max(1, std::min(count, (limit - closedHeight - 1) / item));
    height = closedHeight + lines * item + 1;
  }
  if (height != dropped.bottom - dropped.top)
    combo->SetWindowPos(nullptr, 0, 0, closed.right - closed.left, height,
                        SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}

void ComboFitDroppedWidth(CWnd* combo) {
  HDC dc = ::GetDC(combo->m_hWnd);
  if (dc == 0) return;
  const HFONT font = HFONT(combo->SendMessage(WM_GETFONT));
  const HGDIOBJ old = font ? SelectObject(dc, font) : 0;
  int widest = 0;
  const int count = int(combo->SendMessage(CB_GETCOUNT));
  std::vector<char> text;
  for (int i = 0; i < count; ++i) {
    const LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, WPARAM(i));
    if (length == CB_ERR) continue;
    // CB_GETLBTEXTLEN does not count the terminating zero, so the buffer needs one byte more.
    text.assign(size_t(length) + 1, 0);
    combo->SendMessage(CB_GETLBTEXT, WPARAM(i), LPARAM(text.data()));
    SIZE size = {};
    if (GetTextExtentPoint32A(dc, text.data(), int(length), &size))
      widest = std::max(widest, int(size.cx));
  }
  // The font belongs to the combo: it is deselected here, not deleted.
  if (old) SelectObject(dc, old);
  ::ReleaseDC(combo->m_hWnd, dc);
  combo->SendMessage(CB_SETDROPPEDWIDTH,
                     WPARAM(widest + LIST_ITEM_ROOM + GetSystemMetrics(SM_CXVSCROLL)));
}
