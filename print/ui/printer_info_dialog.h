// The printer information report: the fields of a printer's device mode and the capabilities
// its information context reports, as a tree of eight sections, for any installed printer. The
// dialog works on a clone of the caller's job and never changes the job.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DEVMODEA;
struct PrintJob;

inline constexpr int PRN_INFO_DIALOG = 12300;
inline constexpr int PRN_ID_INFO_TREE = 5100;
inline constexpr int PRN_INFO_SECTIONS = 8;
inline constexpr int PRN_INFO_LINES = 40;
inline constexpr int PRN_INFO_LINE_BYTES = 127;
inline constexpr int PRN_INFO_TABLE = 52;

// The report of one build: each section's lines, and its line table (entry 0 set when the
// section was built, entries 1 to n for its n lines).
struct PrinterInfoReport {
  char lines[PRN_INFO_SECTIONS][PRN_INFO_LINES][PRN_INFO_LINE_BYTES];
  int32_t table[PRN_INFO_SECTIONS][PRN_INFO_TABLE];
};

// Writes the report of the device mode (null: no device mode lines) and the job's printer into
// the zeroed report.
void PrinterInfoBuild(const DEVMODEA* deviceMode, PrintJob* job, PrinterInfoReport* report);
// The report of the job's printer as the tree's items: a root item for each section with its
// lines below it.
void PrinterInfoFillTree(PrintJob* job, HWND tree);
// Moves the job to the combo's printer and builds the tree again.
void PrinterInfoRefresh(HWND dialog, PrintJob* job);
INT_PTR PrinterInfoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog over the owner for the job; 2 when it closes.
INT_PTR PrintDlgShowPrinterInfo(HWND owner, PrintJob* job);
