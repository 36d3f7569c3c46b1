// The selection handles on the screen: their pictures and cursors (one program-wide set,
// loaded at start-up and freed at exit), the four ways of drawing them, all by inversion so that
// a second drawing erases them, the rotation centre's mark and the cursors of the handles. The
// geometry of the handles is document/handle_geometry.h's. GUI thread only.
#pragma once
#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"
#include "platform/user/cursor.h"

struct HandleResources {
  HCURSOR cursorA;         // cursor 21
  HCURSOR cursorB;         // cursor 101
  HCURSOR skewEdgeCursor;  // cursor 106: the upper and lower edges
  HCURSOR skewSideCursor;  // cursor 105: the left and right edges
  HBITMAP rotation[4];     // bitmaps 450-453: upper-left, upper-right, lower-right, lower-left
  HBITMAP centreMark;      // 454
  HBITMAP cornerRising;    // 455
  HBITMAP cornerFalling;   // 456
  HBITMAP skewAcross;      // 457: beside the upper and lower edges
  HBITMAP skewDown;        // 458: beside the left and right edges
  HBITMAP cornerMark;      // 459
  int loaded;
};

enum : int {
  HANDLE_STYLE_SQUARES = 0,
  HANDLE_STYLE_RING = 1,
  HANDLE_STYLE_CORNER_ARROWS = 2,
  HANDLE_STYLE_CORNER_MARKS = 3,
};

// 1 when every picture and cursor was found; the set is kept either way.
int LoadHandleResources();
// The set, loaded on first use; null when nothing could be loaded.
const HandleResources* GetHandleResources();
void FreeHandleResources();

// Draws the eight handles in the style into the context (null: one of the window obtained here);
// 0 when the resources are not loaded or the style is unknown.
int DrawHandles(int style, const POINT* points, HWND window, HDC dc);
// Draws the centre mark centred on the point by exclusive-or; 2 when no memory context can be
// made (reported), 0 without resources, else 1.
int DrawCentreMark(const POINT* point, HWND window, HDC dc);
// The system sizing cursor of a handle (0 and 4 north-west/south-east, 1 and 5 north/south, 2
// and 6 north-east/south-west, 3 and 7 west/east); null for any other.
HCURSOR HandleCursor(int handle);
// The skew cursors of the edge handles; null for any other.
HCURSOR HandleCustomCursor(int handle);
