// Editing where the image lands on the paper: the placement being edited and the page's own
// rectangle live in the job's dialog state (from the paper corner, y down). These calls size,
// move and centre the placement, give the scale limits, refresh it from the page records,
// spread one page's settings to every page and store it in the current page's placement.
#pragma once
#include <cstdint>

#include "print/placements.h"
#include "print/print_rect.h"

struct PagePlacement;
struct PrintJob;

// The farthest a placement's edge may lie from the paper corner.
inline constexpr int32_t PRN_PLACE_LIMIT = 457200000;
// The smallest scale, in percent, a placement reports.
inline constexpr double PRN_SCALE_LOWEST = 1.0;

struct PlacementLimits {
  double scaleMaxX, scaleMaxY;  // percent; the minimums are 0
  double widthMax, heightMax;
};

// A page rectangle (y up from the paper's centre) measured from the paper corner, y down.
PrnRect LayoutPageOnPaper(const PrintJob* job, const PrnRect& pageRect);
// `length` over `pageLength` in percent; 1 for a page length of 0.
double LayoutPercent(int32_t length, int32_t pageLength);
// Sets the placement's width (height), around the paper's centre when the current placement
// centres outside the free n-up layout; the scale that gives, at least the lowest scale.
double LayoutSetWidth(PrintJob* job, int32_t width);
double LayoutSetHeight(PrintJob* job, int32_t height);
void LayoutMoveTop(PrintJob* job, int32_t top);
void LayoutMoveLeft(PrintJob* job, int32_t left);
// The placement centred on the paper, its size kept.
void LayoutCentreImage(PrintJob* job);
// Scale and size limits for the page rectangle; with `keep` both scales share the smaller.
void LayoutScaleLimits(const PrintJob* job, int keep, PlacementLimits* out);
// The placement again: from the kept rectangle (`reset`: the page's own) or from the current
// page's record, then fitted, centred or kept inside the printable area by its flags.
void LayoutRefreshRect(PrintJob* job, int fromKept, int reset);
// While the job tiles, its tiles for the current placement; whether it has more than one.
int LayoutTileCompute(PrintJob* job);
// The placement into the current page's placement (one page per sheet only).
void LayoutStorePlacement(PrintJob* job);
// The current page's scale, position and flags given to every page.
void LayoutScaleAllPages(PrintJob* job);
// The current placement's flags and scales into the job's own; 0 without a current page.
int LayoutPlacementToJob(PrintJob* job);
