// The print preview client window's arithmetic, apart from its windows: the page view's
// rectangle and the places of the children around it, the ruler crossing held inside the
// window, the zero point's parts, scroll codes, the margin lines under the pointer and their
// drag, the handle a mirrored sheet turns round, and the cursors of handles and margins.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// What the view rectangle depends on besides the client rectangle.
struct PreviewViewMetrics {
  int32_t rulersShown;
  int32_t fullScreen;
  POINT rulerPos;     // the rulers' crossing; 0 on an axis where they lie at the edge
  SIZE corner;        // the corner box
  int32_t vScrollWidth, hScrollHeight;
};

RECT PreviewViewRect(const RECT& client, const PreviewViewMetrics& m);

// The vertical scroll bar right of the view, the split strip under it and the grip in the
// corner between them.
struct PreviewChildRects {
  RECT vScroll;
  RECT split;
  RECT grip;
};
PreviewChildRects PreviewLayoutChildren(const RECT& view, int32_t vScrollWidth,
                                        int32_t hScrollHeight);

// The rulers' crossing held inside the room the client window leaves them.
POINT PreviewClampRulerPos(POINT pos, SIZE client, const PreviewViewMetrics& m);
// True when a ruler moved between the edge (0) and a place inside on either axis.
bool PreviewRulerCrossedEdge(POINT before, POINT after);

// Which parts of the zero point a ruler notification governs (the rulers' RULER_FLAG_* set):
// lines of the vertical ruler set x, those of the horizontal ruler y, the corner both.
enum : int { PREVIEW_ZERO_X = 1, PREVIEW_ZERO_Y = 2 };
int PreviewZeroParts(int rulerSet);
// The zero offset after the zero point was dropped at `point` (layout units).
POINT PreviewZeroOffsetAt(POINT offset, POINT point, POINT pageOrigin, int parts);
POINT PreviewZeroOffsetReset(POINT offset, int parts);

// The layout's step code of a scroll-bar code (0 line up, 1 page up, 2 line down, 3 page
// down); -1 for the others.
int PreviewScrollStepCode(UINT code);

// The margin line within 2 pixels of the point (its span included): 1 left, 2 right, 3 top,
// 4 bottom, 0 none; `margins` in pixels, corners in any order.
int PreviewHitMargin(const RECT& margins, POINT point);
// The margin rectangle (layout units, y up) after line `line` was dragged by (dx, dy) layout
// units from `start`: Shift alone moves the opposite line the other way, Alt the same way.
RECT PreviewDragMargin(const RECT& start, int line, int32_t dx, int32_t dy, bool shift, bool alt);

// The handle of an item drag on a mirrored sheet: the left and right bits exchanged.
int32_t PreviewMirrorHandle(int32_t code);

// Cursor resources of the preview.
enum : UINT {
  PREVIEW_CUR_ZOOM_IN = 12300,
  PREVIEW_CUR_ZOOM_OUT = 12301,
  PREVIEW_CUR_MARGIN_TB = 12302,
  PREVIEW_CUR_MARGIN_LR = 12303,
  PREVIEW_CUR_CORNER_MOVING = 12304,
  PREVIEW_CUR_EDGE_LR = 12305,
  PREVIEW_CUR_EDGE_TB = 12306,
  PREVIEW_CUR_CORNER = 12307,
};
// The cursor of a handle, or of the margin line when no handle is under the pointer (0 for
// the arrow).
UINT PreviewHandleCursor(int32_t handle, bool dragging, bool dragMoved, int margin);

// A band that spans at least 5 pixels in x or y zooms to its rectangle; a smaller one is a
// click.
bool PreviewBandZooms(const RECT& band);
