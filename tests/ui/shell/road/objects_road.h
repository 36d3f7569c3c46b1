// What the objects panel's road shares between its headless run and its runs on an X server:
// where the panel's list lies in the panel's window, and the cells of the list's rows.
#pragma once
#include "platform/base/types.h"

// The list's top-left corner from the window's.
// The page lies below the tree of the group it shares with the channels panel.
inline constexpr int OBJECTS_ROAD_LIST_X = 8, OBJECTS_ROAD_LIST_Y = 155;
// In the list, view kind 1: rows of 28 pixels, the thumbnail cell from x 11 to 39, the eye
// from 40 to 62.
inline constexpr int OBJECTS_ROAD_ROW_HEIGHT = 28;
inline constexpr int OBJECTS_ROAD_THUMBNAIL_X = 20, OBJECTS_ROAD_EYE_X = 50;

// The middle of the list's cell at `x` in `row`, from the window's top-left corner `window`.
inline POINT ObjectsRoadCell(POINT window, int row, int x) {
  return {window.x + OBJECTS_ROAD_LIST_X + x,
          window.y + OBJECTS_ROAD_LIST_Y + row * OBJECTS_ROAD_ROW_HEIGHT + OBJECTS_ROAD_ROW_HEIGHT / 2};
}
