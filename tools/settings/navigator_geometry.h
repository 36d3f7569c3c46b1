// The navigator's arithmetic: the thumbnail's size for a document, and on each axis the marker
// that stands for the visible part of the view over the thumbnail, with the scroll position each
// place of the marker stands for and back.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// One axis of the navigator: the view's bar and the marker over the thumbnail.
struct NavigatorAxis {
  int minimum;  // the bar's first position
  int range;    // its last position less the first; 0 when it cannot scroll
  int travel;   // thumbnail pixels the marker's top-left moves over; 0 when it cannot move
  int marker;   // the marker's extent in thumbnail pixels: the thumbnail's less the travel
};

// The thumbnail of a `docW` x `docH` document in an available `availW` x `availH`: the available
// size reduced to the document's proportions, each side at least 1.
void NavigatorThumbSize(int availW, int availH, int32_t docW, int32_t docH, int* w, int* h);

// The axis of a bar (first position, maximum, page; a bar whose maximum is its first position,
// or none at all, cannot scroll) over `thumb` thumbnail pixels. The bar's last position is the
// maximum less the page plus one, as the view's bars keep it.
NavigatorAxis NavigatorAxisOf(int minimum, int maximum, UINT page, int thumb);

// The marker's place for a scroll position, rounded, within 0 .. travel.
int NavigatorMarkerAt(const NavigatorAxis& axis, int position);
// The scroll position for a marker place, rounded; the first position when the marker cannot
// move.
int NavigatorScrollAt(const NavigatorAxis& axis, int place);
