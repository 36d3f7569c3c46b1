/*
 * Raises the largest tracking height in place; a null record is ignored.
 */
#include "foundation/ui/minmax.h"

#include "platform/user/metrics.h"

void MinMaxAddFrameHeight(MINMAXINFO* info) {
  if (info == nullptr) return;
  info->ptMaxTrackSize.y += 2 * (GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
}
