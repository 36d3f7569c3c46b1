// The system information dialog the about box opens: facts about the machine on five pages
// chosen in a drop-down list, and a report of all pages saved to a text file for support.
#pragma once
#include "platform/base/types.h"

inline constexpr int SYSINFO_TEMPLATE = 20576;

// Runs the dialog modally over `parent`, which hears of it with UI_MSG_HELP_CONTEXT (the
// dialog and `data` when it opens, 0 when it ends); `value` is the caller's. 1.
INT_PTR SysInfoRun(HWND parent, LPARAM value, LPARAM data);
// Writes every page of the open dialog, in page order, into the file at `path` and shows the
// page that was shown before again; then tells in a box whether the report was written.
// True when it was.
bool SysInfoSaveReport(HWND dialog, LPCSTR path);
