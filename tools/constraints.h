// Pointer constraints and snapping of the device points of a drag: to the document's guides,
// its grid and whole image pixels as the active view's options ask, and against an anchor
// while Ctrl or Shift is held (lines at 45 degrees, squares, a turned radius, a locked axis,
// drawing from the centre). The axis lock is one program-wide state; GUI thread only.
#pragma once
#include "platform/base/types.h"

class CToolView;
struct DrawContext;

// Snaps both points, then constrains `point` against `anchor` by the mode while the keys are
// held: with Ctrl, 3 a line at 45 degrees or along an axis, 4 and 5 a square, 6 a radius turned
// upright, 7 the axis lock (other modes, and Ctrl up, reset the lock); then with Shift, modes 4
// and 5 draw from the centre (a square from its centre with both keys). A null point is left
// alone; mode 8 with null points only resets the lock.
void ConstrainPoint(POINT* point, POINT* anchor, int mode);
// The same with the keys given rather than read.
void ConstrainPointKeys(POINT* point, POINT* anchor, int mode, bool ctrl, bool shift);

// The point moved to a corner of the device rect its image pixel covers: (x0, top) when `corner`
// is nonzero, else (x1, bottom) (CtxSnapPoint). Zoomed out, where that corner is a device pixel
// that shows another image pixel, the point stays where it is, so that a drag's far corner stays
// over the pixel under the pointer.
void SnapToPixelCorner(POINT* point, const DrawContext* ctx, int corner);
// Each point snapped to the active view's guides or grid (flag 16).
void SnapBothPoints(POINT* point, POINT* anchor);
// Guides first (when the view snaps to them), else the grid (when it snaps to it), else, when
// nothing moved and `pixelToo`, whole image pixels; nonzero when the point moved.
int SnapPoint(CToolView* view, POINT* point, int flags, int pixelToo);
// The point moved onto the nearest guides of the view's document within the snap distance,
// as the flags of MarkerSnapPoint allow; 1 when it moved.
int SnapToGuides(CToolView* view, POINT* point, int flags);
// The grid spacing of the view's document on one axis (0 across, 1 down) in whole image pixels;
// 0 without a document.
int GridStepPixels(CToolView* view, int axis);
// Flags: 1 x to the grid line before it (a step left when on a line), 2 to the line after it
// (a step right when on one), 4 and 8 the same for y, 16 each coordinate to the nearer line
// (the later one when both are as near). Axes whose step is not positive are left alone. 1 when
// the point moved.
int SnapToGrid(CToolView* view, POINT* point, int flags);
// Moves `point` so that `rect` (device), carried by the drag from `anchor` to `point`, snaps at
// one corner: guides, then the grid, then whole pixels; nonzero when it snapped to a guide or
// the grid.
int SnapRect(CToolView* view, POINT* point, const POINT* anchor, const RECT* rect);

void ConstrainLine45(POINT* point, const POINT* anchor);
void ConstrainSquare(POINT* point, const POINT* anchor);
void ConstrainRadius(POINT* point, const POINT* anchor);
void ConstrainAxisLock(POINT* point, const POINT* anchor, bool shift);
void ConstrainFromCentre(POINT* point, POINT* anchor);
// The axis lock begins anew with the next lock call.
void AxisLockReset();
