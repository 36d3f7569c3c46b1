// Where the pages land on the paper: the placement of the current page and the settings given
// to every page's placements at once. Placements belong to the job's page records.
#pragma once
#include <cstdint>

struct PagePlacement;
struct PrintJob;

// PrnPlacementsApply mask bits.
enum : uint32_t {
  PLACE_APPLY_WITHIN_PAGE = 1,
  PLACE_APPLY_POSITION = 2,
  PLACE_APPLY_SCALE_X = 4,
  PLACE_APPLY_SCALE_Y = 8,
  PLACE_APPLY_CENTRE = 0x10,
  PLACE_APPLY_FIT = 0x20,
  PLACE_APPLY_KEEP = 0x40,
  PLACE_APPLY_ALL = 127,
  // The current page's placements too, as those of every other page.
  PLACE_APPLY_EVERY_PAGE = 0x80,
};

// The placement of the page at the job's current list position; null without page records.
PagePlacement* LayoutCurrentPlacement(PrintJob* job);
// Sets the parts of every page's placements that `mask` selects; `point` (the top-left
// corner, or null) with PLACE_APPLY_POSITION.
void PrnPlacementsApply(PrintJob* job, const int32_t* point, int32_t percentX, int32_t percentY,
                        int centre, int fit, int keep, uint32_t mask);
