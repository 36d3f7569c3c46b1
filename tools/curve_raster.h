// A path of image points stroked into a 1-bit image, as the curve tool paints it: every run of
// nodes from a move node on, its curves flattened, is stamped with an 8-bit nib from the run's
// last point backwards, or drawn as a one-pixel polyline when there is no nib. The image and
// the nib stay the caller's.
#pragma once

class CPathPoints;
struct ImageHeader;

// Sets the path's pixels in `bits` (image coordinates, y up), the nib's stamps `step` pixels
// apart along each segment's longer axis; 1, or 0 when no drawing context can be had
// (reported).
int CurveRasterize(const CPathPoints& path, ImageHeader* bits, ImageHeader* nib, int step);
