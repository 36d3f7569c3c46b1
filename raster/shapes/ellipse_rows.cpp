/*
 * Keeps one column run per image row while points are added, then passes the whole set to
 * ImgPaintSpanRows in one call. The constructor cuts the row range to the image and allocates for
 * it, Add mirrors a quadrant point into two rows, and Paint reads the result.
 */
#include "raster/shapes/ellipse_rows.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/image_rec.h"
#include "raster/shapes/crossings.h"
#include "raster/shapes/span_rows.h"

EllipseRows::EllipseRows(const ImageHeader* image, const POINT& centre, int32_t b, int32_t ox,
                         int32_t oy)
    : width_(image->width), centre_(centre), ox_(ox), oy_(oy), left_(image->width), right_(-1) {
  first_ = std::max<int64_t>(int64_t{centre.y} - b - oy, 0);
  last_ = std::min<int64_t>(int64_t{centre.y} + b, int64_t{image->height} - 1);
  // An ellipse wholly above or below the image leaves rows_ null but ok_ true, so Add does nothing
  // and Paint returns 1.
  if (last_ < first_) return;
  const size_t n = size_t(last_ - first_ + 1);
  rows_ = static_cast<CrossingRow*>(MemCalloc(n, sizeof(CrossingRow)));
  runs_ = static_cast<EdgeCrossing*>(MemAlloc(n * sizeof(EdgeCrossing)));
  ok_ = rows_ && runs_;
}

EllipseRows::~EllipseRows() {
  MemFree(rows_);
  MemFree(runs_);
}

void EllipseRows::AddRow(int64_t row, int64_t lo, int64_t hi) {
  if (row < first_ || row > last_) return;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, int64_t{width_} - 1);
  if (lo > hi) return;
  const size_t at = size_t(row - first_);
  // A later run for the same row replaces this one, while left_ and right_ keep the widest reach.
  runs_[at] = {int32_t(lo), int32_t(hi)};
  rows_[at] = {1, 1, &runs_[at], 0};
  left_ = std::min(left_, lo);
  right_ = std::max(right_, hi);
}

void EllipseRows::Add(int64_t x, int64_t y) {
  if (!ok_ || !rows_) return;
  const int64_t lo = int64_t{centre_.x} - ox_ - x, hi = int64_t{centre_.x} + x;
  AddRow(int64_t{centre_.y} + y, lo, hi);
  AddRow(int64_t{centre_.y} - oy_ - y, lo, hi);
}

int EllipseRows::Paint(DrawContext* ctx, ImageHeader* image, const ColorRec& color) {
  if (!ok_) return 0;
  if (!rows_ || right_ < left_) return 1;
  const RectL rect = {int32_t(left_), int32_t(last_), int32_t(right_), int32_t(first_)};
  return ImgPaintSpanRows(ctx, image, color, rows_, int32_t(first_), rect);
}
