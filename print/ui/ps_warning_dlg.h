// The warning of PostScript printing about an object the printer may fail on: its texts by
// warning, and the user's choice to skip the object, stop printing or print it, and whether to be
// warned again in the job.
#pragma once
#include "platform/base/types.h"

struct PsWarning;

inline constexpr int PRN_PS_WARNING_DIALOG = 12301;
inline constexpr int PSW_ID_FIRST_LINE = 5906;  // 5906 to 5915
inline constexpr int PSW_LINES = 10;
inline constexpr int PSW_ID_DO_NOT_ASK = 5916;
// The first of the ten strings of warning `code`.
inline constexpr UINT PsWarningTextBase(int code) { return UINT(12320 + 16 * (code - 1)); }

// Runs the dialog modally over the active window; the button that ended it (PS_WARN_SKIP,
// PS_WARN_STOP or PS_WARN_PRINT; PS_WARN_PRINT when it cannot be made). Stop cancels the job.
int32_t PrnPsWarningRun(PsWarning* warning);
INT_PTR CALLBACK PrnPsWarningDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
