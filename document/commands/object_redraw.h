// What follows a change of a document's objects over a rect, for the object commands and their
// undo records: the composite, the mask links and the coverage brought up to date, and, while
// the record is idle, the active view's object outlines, the views and the objects panel.
#pragma once
#include "raster/rect.h"

class CImageDocument;

// The rect marked dirty, the mask attached to every node and the coverage made anew over it.
void ObjectsChanged(CImageDocument* document, const RectL& rect);
// While idle: the active view's outlines refreshed over the rect, the rect grown by the handle
// margin and invalidated in every view; then, still while idle, panel notification 1233.
void ObjectsRedraw(CImageDocument* document, const RectL& rect, bool views = true);
