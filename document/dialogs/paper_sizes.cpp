/*
 * Keeps the three size tables and looks sizes up in them. A measuring unit picks a table, a pixel
 * size is converted to that table's unit and compared with the entries in order, and the index
 * found leads back to a size. One table number indexes both TABLES and TOLERANCE, so the two must
 * stay in the order of the PAPER_TABLE_ constants.
 */
#include "document/dialogs/paper_sizes.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "foundation/units.h"

namespace {

constexpr PaperEntry PAPER_PIXELS[] = {
    {7570, 0, 0},      {7571, 160, 120},  {7572, 320, 200},   {7573, 640, 480},
    {7574, 800, 600},  {7575, 1024, 768}, {7576, 1280, 1024},
};
constexpr PaperEntry PAPER_INCHES[] = {
    {7580, 0, 0},   {7581, 8.5, 11},  {7582, 8.5, 14},
    {7583, 11, 17}, {7584, 5.5, 8.5}, {7585, 7.25, 10.5},
};
constexpr PaperEntry PAPER_MILLIMETRES[] = {
    {7590, 0, 0},     {7591, 297, 420}, {7592, 210, 297},
    {7593, 148, 210}, {7594, 250, 354}, {7595, 176, 250},
};

constexpr PaperTable TABLES[] = {
    {UNIT_PIXEL, PAPER_PIXELS, int(std::size(PAPER_PIXELS))},
    {UNIT_INCH, PAPER_INCHES, int(std::size(PAPER_INCHES))},
    {UNIT_MILLIMETRE, PAPER_MILLIMETRES, int(std::size(PAPER_MILLIMETRES))},
};

// How far a size may lie from an entry's and still be it: half a pixel, a hundredth of an inch,
// half a millimetre (the pixel size is whole, so a length is off by up to a pixel's length).
constexpr double TOLERANCE[] = {0.5, 0.01, 0.5};

// The comparison is strict and the table number is not checked here, so it must be 0 to 2.
bool Near(double a, double b, int table) { return std::fabs(a - b) < TOLERANCE[table]; }

}  // namespace

const PaperTable& PaperTableOf(int table) {
  return TABLES[table >= 0 && table < int(std::size(TABLES)) ? table : PAPER_TABLE_PIXELS];
}

int PaperTableForUnit(int unit) {
  switch (unit) {
    case UNIT_MILLIMETRE:
    case UNIT_CENTIMETRE:
    case UNIT_MICROMETRE:
    case UNIT_KILOMETRE: return PAPER_TABLE_MILLIMETRES;
    case UNIT_PIXEL:
    case UNIT_PERCENT:
    case UNIT_CICERO:
    case UNIT_DECIMETRE:
    case UNIT_POINT: return PAPER_TABLE_PIXELS;
    default: return unit >= 1 && unit <= 16 ? PAPER_TABLE_INCHES : PAPER_TABLE_PIXELS;
  }
}

bool PaperSizeMatches(int table, double w, double h, const PaperEntry& entry, bool* landscape) {
  *landscape = false;
  // Upright is tried first; 11 x 8.5 in the inch table fails here and then fits entry 7581 turned.
  if (Near(w, entry.width, table) && Near(h, entry.height, table)) return true;
  *landscape = Near(w, entry.height, table) && Near(h, entry.width, table);
  return *landscape;
}

int NewImageMatchPaperSize(int table, double widthPixels, double heightPixels, double resolutionX,
                           double resolutionY, bool* landscape) {
  *landscape = false;
  // Tested before PaperTableOf, which would quietly put the pixel table in place of a wrong
  // number.
  if (table < 0 || table > PAPER_TABLE_MILLIMETRES) return -1;
  const PaperTable& t = PaperTableOf(table);
  double w = widthPixels, h = heightPixels;
  if (table != PAPER_TABLE_PIXELS) {
    // For example, 2480 pixels at 300 dots per inch are about 209.97 mm, near enough to the 210 of
    // entry 7592.
    w = UnitConvert(t.unit, UNIT_PIXEL, resolutionX, widthPixels);
    h = UnitConvert(t.unit, UNIT_PIXEL, resolutionY, heightPixels);
  }
  // Starts at 1 because entry 0 is the custom one and has no size to compare.
  for (int i = 1; i < t.count; ++i) {
    bool turned = false;
    if (!PaperSizeMatches(table, w, h, t.entries[i], &turned)) continue;
    // 200 x 320 pixels fits entry 7572 only when turned, so it ends as custom.
    if (turned && table == PAPER_TABLE_PIXELS) continue;
    *landscape = turned;
    return i;
  }
  return 0;
}

bool PaperEntrySize(int table, int entry, bool landscape, double* width, double* height) {
  const PaperTable& t = PaperTableOf(table);
  // On false the two outputs stay as they were.
  if (entry < 1 || entry >= t.count) return false;
  *width = t.entries[entry].width;
  *height = t.entries[entry].height;
  if (landscape && table != PAPER_TABLE_PIXELS) std::swap(*width, *height);
  return true;
}
