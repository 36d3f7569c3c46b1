// Imposition: the cells of one block of pages, the order of the pages in them (with a rotation
// of 0 or 180 degrees), the blocks repeated over a sheet, and whether sheets have backs. The
// result's arrays belong to the result and go with PrnImposeFree. Also the print code's path
// splitter.
#pragma once
#include <cstdint>

#include "print/print_rect.h"

// A slot of a sheet: the page index (or a code below 0) and the rotation.
struct ImposeSlot {
  int32_t page;
  int32_t rotation;
};

inline constexpr int32_t IMPOSE_EMPTY = -5;
inline constexpr int32_t IMPOSE_BLOCK_MARKS = -15;
inline constexpr int32_t IMPOSE_SHEET_MARKS = -20;

// Imposition kinds.
enum : int32_t {
  IMPOSE_SINGLE = 1,
  IMPOSE_TWO_UP = 2,
  IMPOSE_TOP_FOLD = 3,
  IMPOSE_FOUR_UP = 4,
  IMPOSE_FOUR_UP_B = 5,
  IMPOSE_THREE_UP = 6,
  IMPOSE_NONE = 7,
  IMPOSE_KEPT = 8,
  IMPOSE_GRID = 9,
};

struct ImposeParams {
  int32_t marginLeft, marginTop, marginRight, marginBottom;
  PrnRect sheet;
  int32_t repeatGapX, repeatGapY;
  int32_t repeatsAcross, repeatsDown;
  int32_t kind;
  int32_t across, down;
  int32_t singleSided;
  int32_t tiling;
  int32_t firstPageLeft;
  int32_t gutterX;
  PrnRect inset;
  PrnRect page;
  int32_t count;
  int32_t gutterY;
  const ImposeSlot* frontOrder;  // kind 9: page numbers from 1 and rotations, one per cell
  const ImposeSlot* backOrder;
  int32_t noScaling;
  // Read by the sheet layout only.
  int32_t copies;
  int32_t samePages;
  int32_t printerDuplex;
  int32_t collate;
  int32_t optionLayout;  // the job's layout option bit
  int32_t optionCentre;  // the job's centring bit
};

struct ImposeResult {
  int32_t blocks;
  int32_t twoSided;
  int32_t cells;
  int32_t cellWidth, cellHeight;
  int32_t slots;
  PrnRect* frontCells;  // one per cell of a block, from the block's lower-left corner
  PrnRect* backCells;
  ImposeSlot* frontSlots;  // one per slot
  ImposeSlot* backSlots;
};

struct ImposeSize {
  int32_t width;
  int32_t height;
};

// `count` empty slots (MemFree); null when out of memory.
ImposeSlot* PrnImposeSlotsAlloc(int32_t count);
ImposeResult* PrnImposeAlloc();
void PrnImposeFree(ImposeResult* result);
ImposeSize PrnImposeBlockSize(const ImposeParams* params);
// Fills the result for the params' kind into the block (0, height, width, 0); 0 for kinds 7, 8
// and unknown ones, no cells or a failed allocation. Kind 2 one-sided with the first page on
// the right counts the empty first cell in `params->count`.
int PrnImpose(ImposeResult* result, const PrnRect* block, ImposeParams* params);
// The inner cell size, and the rectangles of `across` x `down` cells of `area` (row by row
// from the top) when `rects` is given; margins and inset may be null.
ImposeSize PrnImposeCellRects(PrnRect* rects, int32_t across, int32_t down, const PrnRect* area,
                              const PrnRect* margins, const PrnRect* inset, int backSide);
// The rectangles of the blocks repeated `across` x `down` on the sheet, row by row from the top.
void PrnImposeTileRects(PrnRect* rects, const PrnRect* sheet, const ImposeParams* params,
                        int32_t availableHeight, int32_t across, int32_t down,
                        const PrnRect* block, int32_t gapX, int32_t gapY, int noScaling,
                        int backSide);

// The folder part of `path` (split at its last '/' or '\'); `nameOut` gets the name. A drive
// root keeps its separator; a path without one gives itself for both. Both stay valid until
// the next call.
char* PrnSplitPath(const char* path, char** nameOut);
