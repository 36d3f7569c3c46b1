// The print dialog: the printer with its state, the range, the copies and their collation,
// printing to a file and the printer profile of a job, edited in place. The caller owns the job
// and acts on the result: print, preview or cancel.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_PRINT_DIALOG = 12289;
inline constexpr int PRN_ID_STYLE = 5002;
inline constexpr int PRN_ID_STYLE_LABEL = 5003;
inline constexpr int PRN_ID_TO_FILE = 5005;
inline constexpr int PRN_ID_FILE_SPACES = 5006;
inline constexpr int PRN_ID_OPTIONS = 5021;
inline constexpr int PRN_ID_PREVIEW = 5022;
inline constexpr int PRN_ID_COPIES = 5031;
inline constexpr int PRN_ID_PROFILE = 5033;
inline constexpr int PRN_ID_COLLATE_PICTURE = 5039;
inline constexpr int PRN_CMD_SOURCE_KIND = 5045;

// The results: print, preview, cancel.
inline constexpr INT_PTR PRN_DIALOG_PRINT = 1;
inline constexpr INT_PTR PRN_DIALOG_PREVIEW = 5022;
inline constexpr INT_PTR PRN_DIALOG_CANCEL = 2;

// The help context while the dialog is up.
inline constexpr LPARAM PRN_HELP_PRINT = 266249;

// callerOptions the dialog reads.
inline constexpr uint32_t CALLER_EXTRA_PAGE = 1u << 1;
inline constexpr uint32_t CALLER_PROFILE_BOX = 1u << 4;
inline constexpr uint32_t CALLER_OPTIONS_ROW = 1u << 5;
inline constexpr uint32_t CALLER_CLEARED_10 = 1u << 10;
inline constexpr uint32_t CALLER_PREVIEW_ROW = 1u << 15;

// Runs the dialog modally over `owner` on the job (which needs its request and dialog state);
// PRN_DIALOG_PRINT, PRN_DIALOG_PREVIEW or PRN_DIALOG_CANCEL.
INT_PTR PrnPrintDialogRun(PrintJob* job, HWND owner);
INT_PTR PrintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The job of a print dialog (its request is the job's); pages inside it ask their parent.
PrintJob* PrintDlgJobOf(HWND dialog);
// The copies field and collate box from the job; with `flag` 0 the field shows the job's copies
// first (one while the job tiles).
void PrintDlgSetCopies(HWND dialog, int copiesId, int collateId, PrintJob* job, int flag);
// Moves the job to the printer chosen in combo 5000 and shows what that printer allows.
void PrintDlgOnPrinterChange(HWND dialog, PrintJob* job);
