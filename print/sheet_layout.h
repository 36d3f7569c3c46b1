// Sheet layouts: the cells of every sheet of a job built from its imposition, the walk over the
// sheets (copies, collation, the two sides) and over the cells of a sheet, and the geometry that
// centres and fits the content. A layout owns its four arrays; PrnSheetLayoutFree frees them.
#pragma once
#include <cstdint>

#include "print/impose.h"
#include "print/print_rect.h"

struct PrintJob;

// layoutFlags bits.
inline constexpr uint32_t SHEET_SAME_PAGES = 1u << 0;
inline constexpr uint32_t SHEET_PRINTER_DUPLEX = 1u << 1;
inline constexpr uint32_t SHEET_COLLATE = 1u << 2;

struct SheetLayout {
  int32_t copies;
  uint32_t layoutFlags;
  int32_t twoSided;
  int32_t rectsPerSlot;  // rectangles indexed by the global slot
  PrnRect sheetRect;
  int32_t cellIndex;
  int32_t reserved1;
  int32_t currentSheet;  // -1 before the first
  int32_t copyIndex;
  int32_t side;  // 0 front, 1 back
  int32_t sheetCount;
  int32_t slotsPerSheet;  // cells + block mark slots + 1
  int32_t cellWidth, cellHeight;
  int32_t totalSlots;
  PrnRect* frontRects;  // one per slot of a sheet
  PrnRect* backRects;
  ImposeSlot* frontSlots;  // one per slot of all sheets
  ImposeSlot* backSlots;
  PrnRect contentRect;
  int32_t pageCount;
  int32_t reserved2;
  int32_t firstMarkSlot;  // blocks x cells
};

struct SheetCursor {
  int32_t isLast;
  int32_t isFirst;
  int32_t sheet;
  PrnRect sheetRect;
};

struct CellCursor {
  int32_t page;      // index into the job's page list, or -5, -15, -20
  int32_t rotation;  // 0 or 180
  PrnRect rect;
  int32_t slot;      // the global slot, or -(slot + 1) on a back side
  int32_t markPage;  // for a block mark slot: the page index of its block's first cell
};

// Mark slot edge flags.
inline constexpr int32_t MARK_EDGE_TOP = 128;
inline constexpr int32_t MARK_EDGE_RIGHT = 256;
inline constexpr int32_t MARK_EDGE_BOTTOM = 512;
inline constexpr int32_t MARK_EDGE_LEFT = 1024;

SheetLayout* PrnSheetLayoutAlloc();
void PrnSheetLayoutFree(SheetLayout* layout);
// Frees the target's arrays and makes it a copy of the source; 0 when an array cannot be
// duplicated (the target then holds no arrays).
int PrnSheetLayoutCopy(SheetLayout* target, const SheetLayout* source);

int PrnImposeParamsFromJob(ImposeParams* params, PrintJob* job);
// Imposition kind, cells and repeats for a job layout kind; 0 for an unknown kind.
int PrnImposeKindFromLayout(ImposeParams* params, int32_t layoutKind, int32_t rows,
                            int32_t columns);
int PrnSheetLayoutBuild(SheetLayout* layout, ImposeParams* params);
// The job's layout built from the job, before its first sheet; 0 when it cannot be made.
int PrnLayoutBuild(PrintJob* job);
// A new layout for the dialogs and the preview, at its first sheet.
void PrnLayoutRebuild(PrintJob* job);

int PrnSheetNext(SheetLayout* layout, SheetCursor* cursor);
int PrnSheetPrev(SheetLayout* layout, SheetCursor* cursor);
int PrnCellNext(SheetLayout* layout, CellCursor* cursor);
int32_t PrnMarkSlotEdges(const SheetLayout* layout, int32_t rows, int32_t columns);
int PrnGoToPageSheet(PrintJob* job, int32_t page);
void PrnSetLayoutSheetRect(SheetLayout* layout, const PrnRect* rect);
void PrnSetSheetRect(PrintJob* job, const PrnRect* rect);

ImposeSize PrnContentSize(const PrintJob* job);
// The content's size, shrunk to fit `width` by `height` unless the job never shrinks it.
ImposeSize PrnContentFitted(const PrintJob* job, int32_t width, int32_t height);
void PrnCentreContent(PrintJob* job);
int32_t PrnEvenGap(int32_t gap, int32_t count, int32_t size, int32_t total);
int PrnFitPrintableRect(const PrintJob* job, const PrnRect* pageRect, PrnRect* out,
                        int keepAspect);
// Everything the current sheet covers: cells, and the marks around blocks and the sheet.
void PrnSheetBounds(const PrintJob* job, PrnRect* out);
// The scale and offset that fit the sheet's bounds into the printable area.
void PrnSheetFitScale(const PrintJob* job, double* scaleOut, int32_t offsetOut[2]);
void PrnTransformRect(PrnRect* rect, double scale, const int32_t offset[2]);
// The crop rectangle the preview shows.
void PrnCropRect(PrintJob* job, PrnRect* out);
void PrnSheetSize(const PrintJob* job, ImposeSize* out);
// Every tile shows the image this far in from the printable area's top left corner, and the
// image ends at least this far before the last tile's far edges.
inline constexpr int32_t PRN_TILE_INSET = 25400;
// The further room on each side while printer marks go outside the image.
inline constexpr int32_t PRN_TILE_MARK_MARGIN = PRN_UNITS_PER_INCH / 2;

// How far in from the printable area's top left corner each tile starts the image: the inset,
// and the mark margin while printer marks go outside the image.
int32_t PrnTileImageInset(const PrintJob* job);
// Where a tiled page's image `width` by `height` lies on the poster that PrnSheetSize measures,
// y up from the poster's centre: its corner where the first tile prints it, the printable offset
// and the tiles' inset in from the poster's corner, whatever the placement's own corner.
PrnRect PrnPosterImageRect(const PrintJob* job, int64_t width, int64_t height);

int PrnLayoutCellSize(const PrintJob* job, ImposeSize* out);
