// The job summary dialog: the summary of a job in a list, the sections its text file and page
// show, whether and where the file is written after the job's sheets, and whether and on which
// printer the page prints.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int JOB_SUMMARY_DIALOG = 12304;
inline constexpr int JOB_SUMMARY_HELP_CONTEXT = 8502;
enum : int {
  JOB_SUMMARY_ID_DOCUMENT = 1008,  // then printer, options, plates, fonts, files, write the file
  JOB_SUMMARY_ID_WRITE_FILE = 1014,
  JOB_SUMMARY_ID_CHOOSE_PRINTER = 1015,
  JOB_SUMMARY_ID_CHOOSE_FILE = 1016,
  JOB_SUMMARY_ID_LIST = 6024,
  JOB_SUMMARY_ID_PRINT_PAGE = 6025,
};

// The save dialog for the summary text file (kind 1) or the summary's print file (kind 0):
// non-zero when chosen, with the path and its folder in the outputs (PRN_PATH_BYTES each).
int JobSummaryChooseFile(HWND dialog, const PrintJob* job, int kind, char* folder, char* path);
INT_PTR CALLBACK JobSummaryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog over the owner for the job: 1 when the choices were kept, 2 when cancelled.
INT_PTR JobSummaryDialogRun(HWND owner, PrintJob* job);
