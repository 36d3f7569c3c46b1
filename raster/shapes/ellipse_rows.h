// The rows of an ellipse's interior gathered while its walk runs and painted at the end, tile by
// tile, each tile locked once: one run a row, symmetric about the centre.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct CrossingRow;
struct DrawContext;
struct EdgeCrossing;
struct ImageHeader;

class EllipseRows {
 public:
  // Rows cy - b - oy .. cy + b of the image; ok() is false when memory runs out.
  EllipseRows(const ImageHeader* image, const POINT& centre, int32_t b, int32_t ox, int32_t oy);
  ~EllipseRows();
  EllipseRows(const EllipseRows&) = delete;
  EllipseRows& operator=(const EllipseRows&) = delete;

  bool ok() const { return ok_; }
  // Columns cx - ox - x .. cx + x of rows cy + y and cy - oy - y, cut to the image.
  void Add(int64_t x, int64_t y);
  // Paints the runs in the colour (in the image's form) under the context's merge code and
  // opacity: ImgPaintSpanRows's result.
  int Paint(DrawContext* ctx, ImageHeader* image, const ColorRec& color);

 private:
  void AddRow(int64_t row, int64_t lo, int64_t hi);

  int32_t width_;
  POINT centre_;
  int32_t ox_, oy_;
  int64_t first_ = 0, last_ = -1;  // the image rows held
  int64_t left_, right_;           // the columns the runs reach
  CrossingRow* rows_ = nullptr;
  EdgeCrossing* runs_ = nullptr;
  bool ok_ = true;
};
