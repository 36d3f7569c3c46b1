// Device modes of CUPS printers: the defaults a printer's capabilities give, the settings of
// another device mode that a printer can take over, and the page a device mode asks for in the
// printer's dots.
#pragma once
#include "platform/print/cups_caps.h"
#include "platform/print/dev_mode.h"

// The resolution of a printer that names none.
inline constexpr int CUPS_NOMINAL_DPI = 300;

// The printer's defaults: the whole fixed part, no driver bytes.
void CupsDevModeDefaults(const char* device, const CupsPrinterCaps& caps, DEVMODEA* dm);
// Takes over each setting `in` carries that the printer can do; the others keep their value.
void CupsDevModeMerge(const CupsPrinterCaps& caps, const DEVMODEA& in, DEVMODEA* dm);

// The papers a user can choose for the printer: its own, or the papers with codes when it names
// none (a raw queue takes any paper).
std::vector<CupsMedia> CupsPaperChoices(const CupsPrinterCaps& caps);
// Makes `paper` the device mode's paper: its code, length, width and form name.
void CupsDevModeSetPaper(const CupsMedia& paper, DEVMODEA* dm);

// A page in device dots: the paper, the printable area's offset and size; and the paper as it
// goes through the printer (hundredths of a millimetre, before a landscape page turns it).
struct CupsPage {
  int dpiX, dpiY;
  int width, height;
  int offsetX, offsetY;
  int printWidth, printHeight;
  bool color;
  bool landscape;
  const char* sides;  // the job's "sides" option; null on a printer that prints one side only
  std::string media;
  int mediaWidth, mediaLength;
};
// The page of a device mode (null: the defaults); a paper the printer does not tell is 0 x 0.
CupsPage CupsPageOf(const CupsPrinterCaps& caps, const DEVMODEA* dm);
