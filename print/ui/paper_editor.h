// The paper editor (12303): a job's rows and columns of cells, their gaps, the four margins and
// the paper options, shown on a small picture of the sheet, with the stored papers to load,
// save under a name and delete. It works on the live job; Cancel puts back what it changed.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_PAPER_EDITOR = 12303;

enum : int {
  PAPER_ID_MARGIN_UNIT = 1003,
  PAPER_ID_EQUAL_MARGINS = 1004,
  PAPER_ID_LEFT = 1005,
  PAPER_ID_TOP = 1006,
  PAPER_ID_RIGHT = 1007,
  PAPER_ID_BOTTOM = 1008,
  PAPER_ID_EVEN_GAPS = 1010,
  PAPER_ID_GAP_X = 1011,
  PAPER_ID_GAP_Y = 1012,
  PAPER_ID_ROWS = 1013,
  PAPER_ID_COLUMNS = 1014,
  PAPER_ID_PREVIEW = 1022,
  PAPER_ID_CENTRE = 1031,
  PAPER_ID_GAP_UNIT = 1102,
  PAPER_ID_SAME_PAGES = 1108,
  PAPER_ID_NO_SHRINK = 1109,
  PAPER_ID_PAPERS = 1111,
  PAPER_ID_SAVE = 1112,
  PAPER_ID_DELETE = 1113,
};
// The preview's user message: lParam is the job it shows.
inline constexpr UINT PAPER_MSG_JOB = 0x0400;

// The preview's window class; its atom, 0 when it cannot be registered.
ATOM PaperPreviewRegisterClass();
INT_PTR CALLBACK PaperEditorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Enables the controls by the job's grid and options (none while the job's page updates itself).
void PaperEditorEnable(HWND dialog, PrintJob* job, int leave);
// Runs the editor modally over `owner` on the job; 1 for OK, 2 for Cancel.
INT_PTR PrnPaperEditorRun(HWND owner, PrintJob* job);
