// The output steps of a print job by its output mode: begin and end the document, a sheet, a
// printed page (one plate of a sheet), a tile of a tiled page and the printer's bands; printing
// to a file and its clean-up. Mode 0 drives the printer's device context, modes 1 and 2 the PostScript framing,
// mode 3 fails every step. Every step answers 0 at once while the job is cancelled.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "print/print_rect.h"

struct DevRecord;
struct FillDesc;
struct PenDesc;
struct PrintJob;
struct PrintOutputState;

inline constexpr UINT PRN_STR_DOCUMENT_NAME = 13076;  // takes the job's title (%s)
inline constexpr UINT PRN_STR_FILE_SPACES_FAILED = 12461;  // takes the print file's name (%s)

int PrnDocBegin(HWND owner, PrintJob* job);
int PrnDocEnd(PrintJob* job);
int PrnSheetBegin(PrintJob* job);
int PrnSheetEnd(PrintJob* job, int32_t code);
// Begins the page of the plate-th plate marked for printing (from 0); 0 when there is none.
int PrnPageBegin(PrintJob* job, int32_t plate);
int PrnPageEnd(PrintJob* job);
// Begins tile `tile` of a tiled page: the printer's mapping of the tile (mode 0) or the
// PostScript tile framing; `out` receives the tile's rectangle when given.
int PrnTileBegin(PrintJob* job, int32_t tile, PrnRect* out);
int PrnTileEnd(PrintJob* job, int32_t tile);
// The next band into `rect` (in: the sheet, out: the band); `*more` whether another follows.
int PrnNextBand(PrintJob* job, int* more, PrnRect* rect);
int PrnBandContinue(const PrintJob* job);
// The printer's device record while its document is open (modes 0 and 1), else null.
DevRecord* PrnPrinterRecord(const PrintJob* job);
// Replaces every byte 4 of the print file by a space.
void PrnStripFileCtrlD(PrintJob* job);
BOOL PrnSetCurrentFolder(const char* path);
// The closing texts of a PostScript job that ends before its pages do.
void PrnPsCloseTexts(PrintJob* job, PrintOutputState* state);
void PrnFillDescInit(FillDesc* out, const FillDesc* source);
void PrnPenDescInit(PenDesc* out, const PenDesc* source);
