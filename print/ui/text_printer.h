// The printer a text prints on: the program's print dialog run for a text (no options, no
// preview), starting on a printer chosen before, and a context of the chosen printer. The
// caller owns the device mode and the context it is given.
#pragma once
#include "platform/base/types.h"
#include "print/print_job.h"

struct MemBlock;

// Where the dialog starts: a printer by its names with its device mode (the default printer
// when the names are missing), and whether the print file box starts ticked.
struct TextPrinterStart {
  const char* device;
  const char* driver;
  const MemBlock* deviceMode;
  bool toFile;
};

struct TextPrinterChoice {
  char device[PRN_PATH_BYTES];
  char driver[PRN_PATH_BYTES];
  MemBlock* deviceMode;  // a copy of the printer's, or null
  bool toFile;
  // The chosen print file and its folder; empty with `toFile` when its path does not fit.
  char printFile[PRN_PATH_BYTES];
  char printFolder[PRN_PATH_BYTES];
};

// Runs the dialog over `owner` under `title`; true when the user chose Print.
bool PrnChooseTextPrinter(HWND owner, const char* title, const TextPrinterStart& start, TextPrinterChoice* choice);
// A context of the printer with the device mode (the printer's own when the block holds no
// whole one); 0 when the printer cannot be reached.
HDC PrnTextPrinterDC(const char* driver, const char* device, MemBlock* deviceMode);
