// The connected areas (eight neighbours) of one level each of an 8-bit strip, found from its
// runs in one pass over the rows: for every area not of the background level 128, its level,
// the first of its pixels that a scan of a rectangle meets, and whether it has a pixel on the
// rectangle's border. The caller frees the list.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

inline constexpr uint8_t OUTLINE_BACKGROUND = 128;

struct OutlineArea {
  int32_t x;  // the first pixel the scan meets
  int32_t y;
  uint8_t level;
  bool onBorder;
};

struct OutlineAreaList {
  OutlineArea* areas;
  uint32_t count;
  bool clearOnBorder;  // a pixel of level 0 lies on the rectangle's border
};

// The areas the scan of `rect` (inside the image) meets, in the order it meets them: row
// `start.y` from `start.x`, every later row up to `rect.top` from `rect.x0`, each up to
// `rect.x1`. Rows are `rowBytes` apart, row 0 first. 1, or 0 after a report when memory runs
// out (the list then empty).
int OutlineFindAreas(const uint8_t* pixels, int32_t rowBytes, int32_t width, int32_t height,
                     const RectL& rect, POINT start, OutlineAreaList* out);
void OutlineAreasFree(OutlineAreaList* list);
