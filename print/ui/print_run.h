// The print job runner: the print dialog loop over a working copy of the request's job, the
// print run that begins the job, builds the device chain and prints every sheet of its layout
// (each plate of a sheet when separating), and the calls the document's print code makes. A
// job the runner begins it also ends; working jobs belong to the caller that asked for them.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

class COutputDevice;
struct ClrFilter;
struct CustomLayoutRec;
struct PrintJob;
struct PrintRequest;

// The job that did not print; takes the printer's name (%s).
inline constexpr UINT PRN_STR_NOT_PRINTED = 12462;

// Tells the user of an interactive request that `printer` took no output; a run without a user
// (a script) leaves it to its caller.
void PrnReportNotPrinted(const PrintRequest* request, const char* printer, const char* caption);

// The dialog loop; 1 when the user chose Print in the dialog or in a preview it opened (the
// request's job then holds the choices and has begun), 0 otherwise (the run ended). Each
// preview hands what was set in it to the request's job, which keeps it when the dialog is
// cancelled; a preview closed without printing comes back to the dialog.
int32_t PrnRunDialog(PrintRequest* request);
// Prints the request's job, beginning it when the dialog has not; 1 when the printer or the
// print file took the whole document, 0 when it was cancelled or did not print (told to the
// user when the request is interactive).
int32_t PrnRun(PrintRequest* request);
// A begun working copy of the request's job, or null (no printer, no memory).
PrintJob* PrnPrepareJob(PrintRequest* request);
// The job's sub-records and run-time state; 0 when they cannot be made.
int PrnJobBegin(PrintJob* job);
int PrnJobEnd(PrintJob* job);
// Every sheet of the job through its device chain; 0 when the chain cannot be made.
int PrnPrintSheets(PrintJob* job);
int PrnPrintSheet(PrintJob* job);
int PrnPrintPlates(PrintJob* job);
// A tiling job: every page of the list on as many sheets as it has tiles.
int PrnPrintTiled(PrintJob* job);
// Places the page for tiling, its image from the printable area's corner, and lays out its
// tiles.
int PrnTileCellRect(PrintJob* job, int32_t page);
// Turns the paper to the content's orientation, asking first when the job says so.
void PrnCheckOrientation(PrintJob* job);
// Columns, rows, margins and gaps of the caller's grid (thousandths of an inch).
void PrnApplyCustomLayout(PrintJob* job, const CustomLayoutRec* layout);
// The job's colour filter pushed in front of the chain (null when the job asks none); the
// caller pops it with PrnPopColorFilter, which frees it.
ClrFilter* PrnPushColorFilter(PrintJob* job, COutputDevice* chain, int forceGrey);
void PrnPopColorFilter(PrintJob* job, COutputDevice* chain, ClrFilter* filter);

// The preview the dialog loop runs on the print dialog's Preview button, with the dialog's
// working job: 1 when the user chose Print in it, 0 when it was closed. The preview's library
// installs it; without one the print dialog offers no Preview button.
typedef int32_t (*PrnPreviewRunner)(PrintRequest* request, PrintJob* job);
void PrnSetPreviewRunner(PrnPreviewRunner runner);
PrnPreviewRunner PrnGetPreviewRunner();

// The document's print calls: the dialog then, when the user chose Print, the run (1 printed,
// 0 not); printing at once; the page rectangle the render callback put into the request's
// image rectangle taken as the job's placed page; and whether a page may be drawn without its
// separations (the job prints composite).
int32_t PrnRunWithDialog(PrintRequest* request);
int32_t PrnRunDirect(PrintRequest* request);
void PrnPreparePage(PrintRequest* request);
int PrnPlainDrawAllowed(const PrintRequest* request);
