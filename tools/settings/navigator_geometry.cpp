/*
 * Converts between scroll positions and marker places on a thumbnail with integer arithmetic.
 * NavigatorAxisOf works out range and travel, which the two conversions then share; products are
 * taken in 64 bits so that large bars do not overflow.
 */
#include "tools/settings/navigator_geometry.h"

#include <algorithm>

void NavigatorThumbSize(int availW, int availH, int32_t docW, int32_t docH, int* w, int* h) {
  *w = std::max(1, availW);
  *h = std::max(1, availH);
  if (docW <= 0 || docH <= 0) return;
  // The side that limits keeps the available size; the other follows the proportions.
  if (int64_t(*w) * docH < int64_t(*h) * docW)
    *h = int(std::max<int64_t>(1, int64_t(*w) * docH / docW));
  else
    *w = int(std::max<int64_t>(1, int64_t(*h) * docW / docH));
}

NavigatorAxis NavigatorAxisOf(int minimum, int maximum, UINT page, int thumb) {
  NavigatorAxis axis = {minimum, 0, 0, std::max(0, thumb)};
  if (maximum <= minimum || thumb <= 0) return axis;
  const int64_t extent = int64_t(maximum) - minimum + 1;
  // For positions 0 to 999, a page of 600 and a thumbnail of 100, the last position is 999 - 599 =
  // 400, so range is 400, travel 400 * 100 / 1000 = 40 and marker 60.
  const int64_t last = int64_t(maximum) - std::max<int64_t>(0, int64_t(page) - 1);
  axis.range = int(std::max<int64_t>(0, last - minimum));
  if (axis.range == 0) return axis;
  axis.travel = int(int64_t(axis.range) * thumb / extent);
  // A scrollable view always gets a marker that moves, however wide the image.
  if (axis.travel == 0 && thumb > 1) axis.travel = 1;
  axis.marker = thumb - axis.travel;
  return axis;
}

int NavigatorMarkerAt(const NavigatorAxis& axis, int position) {
  if (axis.range <= 0) return 0;
  const int64_t from = std::clamp<int64_t>(int64_t(position) - axis.minimum, 0, axis.range);
  // Adding half the divisor rounds to nearest: on that axis position 205 is place 20.5, giving 21.
  return int((2 * from * axis.travel + axis.range) / (2 * int64_t(axis.range)));
}

int NavigatorScrollAt(const NavigatorAxis& axis, int place) {
  if (axis.travel <= 0) return axis.minimum;
  const int64_t at = std::clamp(place, 0, axis.travel);
  // Several positions can share a place, so a round trip is not exact: 205 goes to 21 and comes
  // back as 210.
  return axis.minimum + int((int64_t(axis.range) * at + axis.travel / 2) / axis.travel);
}
