/*
 * Routes the reporter's messages to MessageBoxA and hands the user's answer back as the hook's
 * result.
 */
#include "foundation/ui/report_box.h"

#include "platform/controls/controls.h"
#include "platform/user/msgbox.h"

int UiReportBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  ControlsRegisterClasses();
  return MessageBoxA(owner, text, caption, style);
}

ReportMessageBoxProc UiReportBoxInstall() { return ReportSetMessageBox(UiReportBox); }
