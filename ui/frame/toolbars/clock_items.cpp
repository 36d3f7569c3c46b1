/*
 * Toolbar panes whose text is the current time or the long date, formatted anew on each refresh. A
 * clock pane starts a thread timer when it is attached and stops it when it is deleted. The
 * timer's callback touches no pane itself but runs the application's idle pass. The date pane
 * starts no timer of its own.
 */
#include "ui/frame/toolbars/clock_items.h"

#include <new>

#include "foundation/res_string.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/kernel/date_format.h"
#include "platform/kernel/locale.h"
#include "platform/user/timer.h"

namespace {

constexpr UINT STR_DATE = 21976;
constexpr UINT MINUTE_MS = 60000;
constexpr const char* CLOCK_PLACEHOLDER = "00:00";
// The tooltip: the time, then the date.
constexpr const char* CLOCK_TIP_FORMAT = "%s  %s";

// Every bar's update runs once, so that the clocks take the new minute.
void CALLBACK OnMinute(HWND, UINT, UINT_PTR, DWORD) {
  if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
}

// Both calls return the length with its terminator, or 0 on failure, for instance when 128 bytes
// are too few; a failure gives an empty string.
CString Formatted(bool date) {
  char text[128];
  const int n = date ? GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, text,
                                      sizeof text)
                     : GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, text,
                                      sizeof text);
  return n > 0 ? CString(text) : CString();
}

}  // namespace

CString ClockTimeText() { return Formatted(false); }
CString ClockDateText() { return Formatted(true); }

CClockItem::CClockItem() {
  SetTextString(CLOCK_PLACEHOLDER);
  enabled = 1;
}

void CClockItem::Attach(CAppToolbar* owner, HFONT font) {
  CWideButtonItem::Attach(owner, font);
  // With no window the system picks the timer's id, which Delete needs for KillTimer. The test for
  // 0 keeps a second Attach from starting another timer and losing the first id.
  if (timerId == 0) timerId = SetTimer(0, 0, MINUTE_MS, OnMinute);
}

void CClockItem::Delete() {
  // CDateItem::Attach sets no id, so a date pane goes straight on to the base.
  if (timerId != 0) KillTimer(0, timerId);
  timerId = 0;
  CWideButtonItem::Delete();
}

void CClockItem::Refresh() { SetText(ClockTimeText()); }

void CClockItem::GetTooltipText(CString& out) const {
  if (IsCustomizeDrag()) {
    CWideButtonItem::GetTooltipText(out);
    return;
  }
  out.Format(CLOCK_TIP_FORMAT, (const char*)ClockTimeText(), (const char*)ClockDateText());
}

void CClockItem::GetPromptText(CString& out) const {
  if (IsCustomizeDrag()) CWideButtonItem::GetPromptText(out);
  else GetTooltipText(out);
}

// The desktop has no one program of date and time settings to open: the press is taken.
int CClockItem::OnButtonDown(UINT, int, int) { return IsCustomizeDrag() ? 0 : 1; }

CDateItem::CDateItem() { SetTextString(ResLoadString(STR_DATE)); }

void CDateItem::Refresh() { SetText(ClockDateText()); }

CBarItem* CreateClockItem() { return new (std::nothrow) CClockItem; }
CBarItem* CreateDateItem() { return new (std::nothrow) CDateItem; }
