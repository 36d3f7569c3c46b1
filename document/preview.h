// The preview of a record: a small flattened image of its visible objects and its floating
// object, at most 160 pixels on its longer side, kept by the record and redrawn over its dirty
// rect on demand, for thumbnails and file previews.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;

inline constexpr int32_t DOC_PREVIEW_SIDE = 160;

// A copy of the preview, brought up to date first (a record not modified keeps its preview as
// it is); the caller frees it. Null when none can be made.
ImageHeader* DocGetFlatImage(DocRecord* record);
// A new preview of the record: like the base node's shown image, the longer side 160 pixels.
ImageHeader* DocMakePreview(DocRecord* record);
// Draws the visible nodes and then the floating object scaled into the image over the document
// rect (null: all of it).
int DocRenderPreview(ImageHeader* image, DocRecord* record, const RectL* rect);

// The size of an image of `width` x `height` scaled to fit `side` pixels on its longer side,
// the other side in proportion (integer division, at least 1).
void DocFitSize(int32_t width, int32_t height, int32_t side, int32_t* outWidth, int32_t* outHeight);
