// Tiling a page larger than the printable area over several sheets: how many tiles the page's
// image needs, the current page's placement pulled back onto the page, and the printer's
// mapping of one tile. Lengths in job units (254000 an inch).
#pragma once
#include <cstdint>

#include "print/print_rect.h"

struct DevRecord;
struct PrintJob;

// The largest side of a tile.
inline constexpr int32_t PRN_TILE_SIDE_MAX = 457200000;
// The most tiles one page is printed on.
inline constexpr int32_t PRN_TILE_COUNT_MAX = 10000;

// The page's image as placed for its `column`-th occurrence, y up from the paper's centre; the
// page's own rectangle when that placement is empty or missing.
PrnRect PrnPagePlacedRect(const PrintJob* job, int32_t page, int32_t column);
// Sets the job's tile width and height (tileStepX, tileStepY), tiles across and tile count for
// the page's image at `scale`, with the image inset on both sides; one tile of the printable
// size when the job does not tile. True when the tile count changed.
int PrnTileLayout(PrintJob* job, double scale, int32_t page, int32_t column);
// Pulls the current page's placement back onto the page (a part left of or above the page, or
// starting past the first tile, is cut off), stores it and lays out its tiles at `scale`; the
// tile layout's answer, 0 without a current placement.
int PrnFitImageToPage(PrintJob* job, double scale);
// Maps the printer (when `rec` is given) so that tile `tile` of the job's tiled image falls on
// the printable area, moved in by the image inset, and gives the tile's rectangle in job units
// (when `out` is given).
void PrnTileMapping(int32_t tile, PrintJob* job, DevRecord* rec, PrnRect* out);
