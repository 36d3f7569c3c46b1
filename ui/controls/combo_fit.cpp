#include "ui/controls/combo_fit.h"

#include <algorithm>

#include "platform/user/metrics.h"

int ComboFitDropHeight(CWnd* combo, int dropMax, int dropMin) {
  RECT closed, dropped;
  combo->GetWindowRect(&closed);
  if (combo->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped)) == CB_ERR) return 0;
  const int closedHeight = closed.bottom - closed.top;
  const int count = int(combo->SendMessage(CB_GETCOUNT));
  int height = 3 * closedHeight;
  if (count > 0) {
    const int item = std::max(1, int(combo->SendMessage(CB_GETITEMHEIGHT, 0)));
    const int room = GetSystemMetrics(SM_CYSCREEN) - dropped.top;
    const int limit = room < dropMin ? dropMax : std::min(room, dropMax);
    const int lines = std::max(1, std::min(count, (limit - closedHeight - 1) / item));
    height = closedHeight + lines * item + 1;
  }
  if (height != dropped.bottom - dropped.top)
    combo->SetWindowPos(nullptr, 0, 0, closed.right - closed.left, height,
                        SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}
