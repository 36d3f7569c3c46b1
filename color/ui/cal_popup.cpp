/*
 * Ties the wait pop-up to the main window's handle, or 0 without one; CalEndWaitPopup must receive
 * the record.
 */
#include "color/ui/cal_popup.h"

#include "foundation/ui/app_services.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"

PopupRecord* CalBeginWaitPopup() {
  const CWnd* main = AfxGetMainWnd();
  return PopupCreate(main ? main->m_hWnd : 0);
}

void CalEndWaitPopup(PopupRecord* popup) { PopupDestroy(popup); }
