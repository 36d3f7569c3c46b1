// What the objects panel's road shares between its headless run and its run on an X server:
// where the panel's list lies in the panel's window, and the cells of the list's first row.
#pragma once

// The list's top-left corner from the window's.
inline constexpr int OBJECTS_ROAD_LIST_X = 5, OBJECTS_ROAD_LIST_Y = 76;
// In the list, view kind 1 (rows of 28 pixels): the middle of row 0, its thumbnail cell (11 to
// 39) and its eye (40 to 62).
inline constexpr int OBJECTS_ROAD_ROW_Y = 14, OBJECTS_ROAD_THUMBNAIL_X = 20, OBJECTS_ROAD_EYE_X = 50;
