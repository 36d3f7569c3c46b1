// The colour stops of a custom fountain as the fountain dialog's stop bar edits them: stops
// placed, added and deleted with the selection that follows them, and the bar's geometry
// (where a stop's marker lies, which marker a point hits, which position a point means).
#pragma once
#include <cstdint>

#include "color/fill_desc.h"
#include "platform/base/types.h"

// One flag a stop, in stop order.
struct FountainStopSelection {
  uint8_t on[FOUNTAIN_MAX_STOPS];
};

// The first selected stop (-1: none) and the number selected, of the fountain's stops.
int FountainFirstSelected(const FountainDesc& fountain, const FountainStopSelection& selection);
int FountainSelectedCount(const FountainDesc& fountain, const FountainStopSelection& selection);
// Only `stop` selected.
void FountainSelectOnly(FountainStopSelection* selection, int stop);

// Moves the first selected stop to `position`. A stop already there merges with it: one stop
// stays, in the moved stop's colour (the end stops keep their places). The stops are sorted
// again and every stop at the position is selected.
void FountainPlaceStop(FountainDesc* fountain, FountainStopSelection* selection, int position);
// A new stop at `position` (1..99) in the colour the fountain's ramp of `steps` colours has
// there, alone selected; 0, with nothing changed, when the stops are full or the position is
// out of range.
int FountainAddStop(FountainDesc* fountain, FountainStopSelection* selection, int position,
                    int steps);
// Deletes every selected stop except the stops at 0 and 100, then selects the first stop; the
// number deleted.
int FountainDeleteStops(FountainDesc* fountain, FountainStopSelection* selection);

// The bar: its client rectangle and the half-width of a marker. The track runs between the
// centres of the two end squares.
struct FountainStopBar {
  RECT client;
  int half;
};
RECT FountainStopTrack(const FountainStopBar& bar);
// The marker's rectangle of a stop at the position.
RECT FountainStopMarker(const FountainStopBar& bar, int position);
// The stop whose marker holds the point: inner stops first, the nearest centre in x within the
// half-width and one, then the end squares; -1 for none.
int FountainStopHit(const FountainStopBar& bar, const FountainDesc& fountain, POINT point);
// The position a point means on the track, held to 1..99.
int FountainStopPosition(const FountainStopBar& bar, POINT point);
