// The boxes of the visible pixels of a record's objects, found again over an edited rect, the
// objects outline of a view rebuilt over it, and the margin that a view's handles and outlines
// take around a rect.
#pragma once
#include "raster/rect.h"

class CImageView;
struct DocRecord;

// Rebuilds the view's objects outline (when a view is given; the record then defaults to the
// view's), then each node's box: its rect without mask, else the bounds of its mask's non-zero
// pixels within the part of its rect that meets the rect (null: all of it) joined with its old
// box. 1.
int DocRefreshOutlines(CImageView* view, DocRecord* record, const RectL* rect);

// Grows a document rect by 10 window pixels of the view on every side (the view's mapping
// through the record hooks); without view or mapping the rect stays as it is. 1.
int DocRectAddHandleMargin(RectL* rect, CImageView* view);
