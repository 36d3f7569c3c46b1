// What a CUPS printer can do, read from the server: its papers with their printable margins,
// its resolutions, colour, two-sided printing, copies, whether it takes PostScript, and the
// raster format it takes pages in.
#pragma once
#include <string>
#include <vector>

struct CupsMedia {
  std::string name;  // the paper's self-describing name ("iso_a4_210x297mm")
  int width, length;  // hundredths of a millimetre
  int left, right, top, bottom;
};

struct CupsResolution {
  int x, y;  // dots per inch
};

struct CupsPrinterCaps {
  std::vector<CupsMedia> media;  // none: the printer takes any paper (a raw queue)
  int defaultMedia = -1;
  std::vector<CupsResolution> resolutions;  // none: the printer names none
  int defaultResolution = -1;
  bool color = false, colorDefault = false;
  bool duplex = false;
  int duplexDefault = 0;  // 0 one-sided, 1 long edge, 2 short edge
  int maxCopies = 1;
  bool postScript = false;
  const char* rasterFormat = nullptr;  // PWG raster, else CUPS raster; null when neither
};

inline constexpr const char* CUPS_FORMAT_PWG_RASTER = "image/pwg-raster";
inline constexpr const char* CUPS_FORMAT_CUPS_RASTER = "application/vnd.cups-raster";

// The printer's capabilities; false when the printer or the server is not there.
bool CupsReadCaps(const char* name, CupsPrinterCaps* caps);
