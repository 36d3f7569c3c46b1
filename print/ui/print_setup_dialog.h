// The print setup dialog: the printer of a request's job and the printer's own settings, chosen
// on a copy of the job that reaches the job only on OK.
#pragma once
#include "platform/base/types.h"

struct PrintRequest;

inline constexpr int PRN_SETUP_DIALOG = 12296;
inline constexpr int PRN_ID_PROPERTIES = 5020;
inline constexpr int PRN_ID_PRINTER_INFO = 5100;
// The help context while the dialog (or the printer's settings) is up.
inline constexpr LPARAM PRN_HELP_SETUP = 266251;

// Runs the dialog on a copy of the request's job; 1 when the user pressed OK and the job took
// the copy's values (its own dialog and output state kept), 0 when cancelled or failed with the
// job unchanged.
int PrnSetupDialogRun(PrintRequest* request, HWND parent);
INT_PTR PrnSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
