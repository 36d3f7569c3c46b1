// The stroke brush record, its shape codes and its free: all a drawing context needs to own a
// brush, apart from the rendering in raster/stroke_brush.h.
#pragma once
#include <cstdint>

struct ImageHeader;

using StrokeBrushCallback = void (*)();  // the caller's, cast to its own type

struct StrokeBrush {
  int16_t size;      // diameter in pixels
  int16_t shape;     // 0 ellipse, 1 rectangle, 2 the caller's mask record
  int16_t aspect;    // height in percent of the width
  int16_t rotation;  // degrees counter-clockwise, 0 for none
  ImageHeader* image;  // type 3, its transparency record the shape
  int32_t userValue;
  StrokeBrushCallback callback;
};

enum : int16_t { BRUSH_ELLIPSE = 0, BRUSH_RECTANGLE = 1, BRUSH_MASK = 2 };

// Frees the image's transparency record, detaches it, frees the image and the record: 1 when
// both frees succeed, 0 for null.
int ImgStrokeBrushFree(StrokeBrush* brush);
