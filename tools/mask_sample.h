// What a colour-region selection (the wand, and the lasso's region) grows over: by what lies
// under the seed point, the active object's pixels with its own mask in effect, its mask
// alone, the composite of the visible objects, or the rendered union of the objects' masks;
// with the colour range the growth keeps within, and the origin of that image in the document.
// A sample owns an image it rendered and puts a mask it attached back at its end.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct FillRec;
struct ImageHeader;
struct ObjectNode;
struct ToolState;

struct MaskSample {
  ImageHeader* image;     // grown over; not owned unless `rendered`
  POINT origin;           // where the image's (0, 0) lies in the document
  FillRec* range;         // a uniform fill carrying the low and high tolerance, owned
  ImageHeader* rendered;  // an image made for the sample
  ObjectNode* node;       // the node whose mask was attached for the test
  ImageHeader* previousMask;
  RectL previousRect;
};

// The sample at a document point; false after an out-of-memory report (nothing held then).
bool MaskSampleBegin(MaskSample* sample, DocRecord* record, const ToolState* state, POINT seed);
// The node's mask put back, what the sample made freed.
void MaskSampleEnd(MaskSample* sample);
// The bounds of a region's set pixels in the document, the region's (0, 0) lying at `origin`:
// an 8-bit region's coverage (widened to whole tiles when asked), a 1-bit region's set bits;
// empty (right below left) when nothing is set.
RectL MaskRegionBounds(ImageHeader* region, POINT origin, bool tileAligned);
