// Drawing paths into images with the drawing context: outlined in the fore colour when the fill
// is outline only (kind 1), else filled, all subpaths as one region, by the fill's kind. Quality
// 2 works on the path mapped to 1/256 pixel and puts the context's view back.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;
struct RasterPath;

// Outlines (fill kind 1) or fills the path; a path with no closed subpath, or of fewer than
// three points, is only outlined: with another kind it draws nothing (1). 1 when done or with no
// fill; 0 without context, image with pixels or path, for a malformed path (see ImgPathToEdges),
// when memory runs out or the drawing fails.
int ImgDrawPath(DrawContext* ctx, ImageHeader* image, const RasterPath* path);

// Draws every subpath point to point in the fore colour, not closed back to its first point.
int ImgPathOutline(DrawContext* ctx, ImageHeader* image, const RasterPath* path);

// Fills the subpaths as one region: kind 1 outlines each closed, kind 2 fills with the first
// stop, kinds 3..9 with the fill itself; other kinds 0. With `subpixel` the path's points are in
// 1/256 pixel (quality 2) and are mapped once more for whole pixels.
int ImgPathFill(DrawContext* ctx, ImageHeader* image, const RasterPath* path, int subpixel);
