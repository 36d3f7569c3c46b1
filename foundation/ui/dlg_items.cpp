/*
 * Shows, hides, enables or disables a dialog item, looked up by its id on each call, so no window
 * handle is kept.
 */
#include "foundation/ui/dlg_items.h"

#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"

void DlgItemShow(HWND dialog, int id, bool shown) {
  if (const HWND item = ::GetDlgItem(dialog, id)) ::ShowWindow(item, shown ? SW_SHOW : SW_HIDE);
}

void DlgItemEnable(HWND dialog, int id, bool enabled) {
  if (const HWND item = ::GetDlgItem(dialog, id)) ::EnableWindow(item, enabled ? TRUE : FALSE);
}
