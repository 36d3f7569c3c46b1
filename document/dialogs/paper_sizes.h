// The paper sizes the new-image dialog offers: three tables (pixels, inches, millimetres) whose
// entries are string ids naming them, the table a measuring unit uses, which entry a size is,
// and an entry's size in its table's unit.
#pragma once
#include "platform/base/types.h"

enum : int { PAPER_TABLE_PIXELS = 0, PAPER_TABLE_INCHES = 1, PAPER_TABLE_MILLIMETRES = 2 };

struct PaperEntry {
  UINT name;              // string id of the entry's text
  double width, height;   // portrait, in the table's unit; 0 for the custom entry
};

struct PaperTable {
  int unit;  // UNIT_PIXEL, UNIT_INCH or UNIT_MILLIMETRE
  const PaperEntry* entries;
  int count;  // the custom entry first
};

// The table of PAPER_TABLE_*; the pixel table for any other number.
const PaperTable& PaperTableOf(int table);

// The table of a measuring unit: millimetres for 2, 5, 9 and 10, pixels for 6 and 11 to 14,
// inches for the other units 1 to 16, pixels outside 1..16.
int PaperTableForUnit(int unit);

// Whether a size w x h is the entry's size, portrait or (*landscape set) turned; portrait wins
// when both hold. The tolerance is the table's own.
bool PaperSizeMatches(int table, double w, double h, const PaperEntry& entry, bool* landscape);

// The entry of the table a pixel size at the two resolutions (dots per 1000 m) is, in table
// order: 0, the custom entry, when none is; -1 for a table above 2. Pixel sizes match only as
// listed, since pixel entries are never turned.
int NewImageMatchPaperSize(int table, double widthPixels, double heightPixels, double resolutionX,
                           double resolutionY, bool* landscape);

// The size of a sized entry in its table's unit, turned for `landscape` in the inch and
// millimetre tables; false for the custom entry or an entry outside the table.
bool PaperEntrySize(int table, int entry, bool landscape, double* width, double* height);
