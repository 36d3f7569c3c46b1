// The composite of a record: a full-size image of its editable objects (scope 1, what tools
// sample and paint through) or its visible ones (scope 0, as shown and printed), brought up to
// date over its dirty rect only; the dirty rects of the composite and the preview; and the
// image that stands for the whole document in output. The record owns the composite.
#pragma once
#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;

// With a composite, the rect joins the dirty rect and the preview's (null: the whole image is
// dirty, the preview left alone); without one it goes to the preview only.
void DocAddDirtyRect(DocRecord* record, const RectL* rect);
// With a preview, the rect joins its dirty rect (null: the whole image).
void DocAddFlatDirtyRect(DocRecord* record, const RectL* rect);

// Brings the composite up to date for the scope (a new scope redraws it all): reused while its
// type and palette match the base bitmap's, else rebuilt from a copy of the base (or of the
// topmost editable object in object mode) when that is drawn anyway, or from a new image.
// In object mode the composite mask follows the topmost editable object's mask. 1, or 0 when
// an image cannot be made (the user is warned) or drawing fails; the dirty rect is then kept.
int DocBuildComposite(DocRecord* record, int scope);
void DocFreeComposite(DocRecord* record);

// The image that stands for the whole document: the base bitmap itself for a record of one
// node; in edit mode 2 with every channel shown the composite of the visible objects
// (`compositeUsed` set: the caller rebuilds its former scope afterwards); else a new rendering
// of the visible full-colour objects (`callerFrees` set). Null on failure.
ImageHeader* DocGetOutputImage(DocRecord* record, int* compositeUsed, int* callerFrees);
