// The print options dialog: the job's layout, separations and options pages on the tabs of
// control 5069, run modally over the print dialog on a copy of the job; the page registry that
// maps page kinds to tabs. The pages belong to the dialog and go with it.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_OPTIONS_DIALOG = 12311;
inline constexpr int PRN_ID_OPTION_TABS = 5069;

// Page kinds, one tab each.
enum : int { PRN_PAGE_LAYOUT = 1, PRN_PAGE_SEPARATIONS = 2, PRN_PAGE_OPTIONS = 3 };
inline constexpr int PRN_PAGE_SLOTS = 4;

// The help contexts told to the dialog's owner while a page is shown.
inline constexpr LPARAM PRN_HELP_LAYOUT_PAGE = 8500;
inline constexpr LPARAM PRN_HELP_SEPARATIONS_PAGE = 8511;
inline constexpr LPARAM PRN_HELP_OPTIONS_PAGE = 8515;

// callerOptions: the request offers separations (the separations page is shown).
inline constexpr uint32_t CALLER_SEPARATIONS = 1u << 3;

// The job of an options dialog, given the dialog or one of its pages; null for another window.
PrintJob* PrnOptionsJob(HWND dialogOrPage);

// The page registry. Tab indexes run from 0; a window, index or kind that is not there gives
// null, -1 or 0.
HWND PageWindowAt(HWND dialog, int tab);
HWND PageWindowOfKind(HWND dialog, int kind);
int TabIndexOfKind(HWND dialog, int kind);
int PageKindAt(HWND dialog, int tab);
// Records the kind of the page at tab 0 to 3; 0 for another tab or a dialog without the map.
int SetPageKind(HWND dialog, int kind, int tab);
// Asks the page at the tab to store its values into the job: 1 when it took them (also when no
// page sits there), 0 when it refused them.
int ValidatePage(HWND dialog, int tab, PrintJob* job);

// Runs the dialog modally over `owner` on `job` (the print dialog passes a copy): 1 when the
// user chose OK and the pages stored their values into the job, 2 for Cancel or when the dialog
// could not be made.
INT_PTR PrnOptionsDialogRun(PrintJob* job, HWND owner);
// The same dialog as the modeless dialog bar of a preview on the job itself, hidden until the
// preview shows it: option changes take effect at once, Cancel and closing hide it, and its
// pages store their values into the job when it is destroyed. Null when it cannot be made.
HWND PrnOptionsDialogCreate(PrintJob* job, HWND owner);
// Brings every page of the dialog up to date with the job.
void PrnOptionsDialogRefresh(HWND dialog, PrintJob* job);
INT_PTR CALLBACK PrnOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
