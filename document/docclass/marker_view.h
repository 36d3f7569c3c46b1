// The guides of a document as a view shows them: where a guide's line lies on the view, hits
// and snapping of device points, drawing the dotted lines, adding a guide where a ruler drag
// ends, the drag of a guide with the pick tool, and clearing the guides of one kind. Device
// points are view client coordinates; image points count rows from the bottom. GUI thread only.
#pragma once
#include "framework/core/list.h"
#include "platform/base/types.h"

class CImageDocument;
class CMarker;
class CMarkerList;
class CToolView;

// The guide's image point mapped to the view and moved onto the device corner of its pixel.
POINT MarkerDevicePoint(const CMarker* marker, const CToolView* view);
// The client rect narrowed to the three rows (or columns) about the guide's line.
RECT MarkerLineRect(const CMarker* marker, CToolView* view);
// Invalidates the guide's line, without erasing.
void MarkerInvalidate(const CMarker* marker, CToolView* view);
void MarkerListInvalidateAll(const CMarkerList* list, CToolView* view);
// The union of the lines of every guide (empty without guides).
RECT MarkerListBounds(const CMarkerList* list, CToolView* view);
// The lines of the list's guides invalidated in every view of the document.
void MarkerListInvalidateViews(const CMarkerList* list, CImageDocument* document);

// The position of the first guide whose line lies within the list's pick tolerance of the
// device point; null when none does.
POSITION MarkerListHitTest(const CMarkerList* list, CToolView* view, int x, int y);

// The guide's line across the client area with a dotted pen in the guide colour, on `dc` (0:
// the view window's own).
void MarkerDraw(const CMarker* marker, HDC dc, CToolView* view);
// Every guide, while the view shows guides.
void MarkerListDrawAll(const CMarkerList* list, HDC dc, CToolView* view);

// Whether the device point lies in the view's client area.
bool MarkerIsInView(CToolView* view, int x, int y);

// Where a drag out of a ruler ends: a horizontal (or vertical) guide through the device point
// of the view, added by an undoable command of the view's document; false, nothing added, when
// the point lies outside the client area or the command did not run.
bool MarkerListAddAtPoint(CMarkerList* list, CToolView* view, int x, int y, int horizontal);

// A guide dragged with the pick tool: a copy of the hit guide at the image point follows the
// pointer while the guide stays in place; at the end the copy goes, and the guide under the
// start device point moves to the image point, by an undoable command, or is deleted when the
// point lies outside the client area.
void MarkerEditBegin(CMarkerList* list, POSITION hit, int x, int y);
void MarkerEditMove(CMarkerList* list, CToolView* view, int x, int y);
void MarkerEditEnd(CMarkerList* list, CToolView* view, int startX, int startY, int x, int y);
// The drag copy at the tail removed, its line invalidated and the copy deleted.
void MarkerDiscardEditing(CMarkerList* list, CToolView* view, CMarker* marker);

// Deletes every guide whose `horizontal` differs from `kind`: kind 0 the horizontal guides, 1
// the vertical ones, -1 all; their lines are invalidated.
void MarkerListRemoveOtherKind(CMarkerList* list, CToolView* view, int kind);

// Snap flags.
inline constexpr int MARKER_SNAP_LEFT = 1;     // x to a guide left of the point
inline constexpr int MARKER_SNAP_RIGHT = 2;    // x to a guide right of it
inline constexpr int MARKER_SNAP_ABOVE = 4;    // y to a guide above it (smaller device y)
inline constexpr int MARKER_SNAP_BELOW = 8;    // y to a guide below it
inline constexpr int MARKER_SNAP_NEAREST = 16; // both axes to the nearest guides
// Moves the device point onto the nearest guides within the snap distance that the flags
// allow (the first in list order of equally near ones); true when it moved.
bool MarkerSnapPoint(const CMarkerList* list, CToolView* view, POINT* point, int flags);
