// Paper definitions: named sheet settings (rows and columns of cells, gaps, margins and four
// options) stored in the print settings file, listed by name and loaded into a job.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct PrintJob;

// The store's section prefix and keys (string ids).
inline constexpr UINT PRN_STR_PAPER_SECTION = 12859;
enum : UINT {
  PRN_KEY_PAPER_ROWS = 13744,
  PRN_KEY_PAPER_COLUMNS = 13745,
  PRN_KEY_PAPER_GAP_X = 13746,
  PRN_KEY_PAPER_GAP_Y = 13747,
  PRN_KEY_PAPER_MARGIN_LEFT = 13748,
  PRN_KEY_PAPER_MARGIN_RIGHT = 13749,
  PRN_KEY_PAPER_MARGIN_TOP = 13750,
  PRN_KEY_PAPER_MARGIN_BOTTOM = 13751,
  PRN_KEY_PAPER_SAME_PAGES = 13752,
  PRN_KEY_PAPER_NO_SHRINK = 13753,
  PRN_KEY_PAPER_CENTRE = 13754,
  PRN_KEY_PAPER_EQUAL_MARGINS = 13755,
  PRN_KEY_PAPER_EVEN_GAPS = 13756,
};
// The string naming the printer's own paper, the first entry of the paper lists.
inline constexpr UINT PRN_STR_PRINTER_PAPER = 12290;
// The most rows and columns a paper holds.
inline constexpr int32_t PRN_PAPER_MAX_CELLS = 32;

typedef int (*PaperProc)(void* context, const char* name);
// Hands every stored paper's name to `proc`, in the file's order; 0 when the store cannot be
// read whole.
int PaperEnum(PrintJob* job, void* context, PaperProc proc);
// Names compare exactly.
int PaperExists(PrintJob* job, const char* name);
// Reads paper `name` into the job; a missing value keeps the job's. Rows and columns are held
// to 1..PRN_PAPER_MAX_CELLS, margins and gaps to 0..1800 inches. 0 when it is not stored.
int PaperLoad(PrintJob* job, const char* name);
// Writes the job's rows, columns, gaps, margins and four options as paper `name`; 1.
int PaperSave(PrintJob* job, const char* name);
// Removes paper `name` from the store; non-zero when it went.
int PaperDelete(PrintJob* job, const char* name);
// Makes paper `name` the job's (its name, its place in the paper list and its settings): the
// printer's own paper (string PRN_STR_PRINTER_PAPER) or a stored one; 0 for an empty or unknown
// name, the paper then as it was.
int PaperSelectByName(PrintJob* job, const char* name);
// Gaps that spread the cells evenly over the paper less its margins.
void PaperAutoGaps(PrintJob* job);
// The printer's own paper: one cell, no margins.
void PrnPaperReset(PrintJob* job);
