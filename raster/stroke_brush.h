// Stroke brushes: an ellipse, a rectangle or a caller's shape, kept as the transparency record
// of a small four-channel image. A brush owns its image and the record; a drawing context owns
// its brush and frees it with itself.
#pragma once
#include <cstdint>

struct ImageHeader;

using StrokeBrushCallback = void (*)();  // the caller's, cast to its own type

struct StrokeBrush {
  int16_t size;      // diameter in pixels
  int16_t shape;     // 0 ellipse, 1 rectangle, 2 the caller's mask record
  int16_t aspect;    // height relative to width
  int16_t rotation;  // 0 for none
  ImageHeader* image;  // type 3, its transparency record the shape
  int32_t userValue;
  StrokeBrushCallback callback;
};

// Frees the image's transparency record, detaches it, frees the image and the record: 1 when
// both frees succeed, 0 for null.
int ImgStrokeBrushFree(StrokeBrush* brush);
