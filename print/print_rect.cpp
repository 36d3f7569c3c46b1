/*
 * Tests, joins and reshapes rectangles in place, with y growing upwards, so that top is the larger
 * value.
 */
#include "print/print_rect.h"

#include <algorithm>
#include <cmath>

int RectIsZero(const PrnRect* rect) {
  return rect->left == 0 && rect->top == 0 && rect->right == 0 && rect->bottom == 0;
}

// An all-zero `other` is not skipped as empty: it pulls the origin into the result.
void PrnRectUnion(PrnRect* into, const PrnRect& other) {
  into->left = std::min(into->left, other.left);
  into->right = std::max(into->right, other.right);
  into->top = std::max(into->top, other.top);
  into->bottom = std::min(into->bottom, other.bottom);
}

// The result covers the old rectangle: 100 wide by 50 high with a square model gives r = 1 against
// own = 0.5, so the height becomes 100.
void RectMatchAspect(PrnRect* rect, const PrnRect* model) {
  const double modelWidth = model->right - model->left;
  const double width = rect->right - rect->left;
  if (modelWidth == 0 || width == 0) return;
  const double r = (model->top - model->bottom) / modelWidth;
  const double own = (rect->top - rect->bottom) / width;
  if (std::fabs(r) >= std::fabs(own)) {
    const double middle = (rect->top + double(rect->bottom)) / 2;
    const double half = r * width / 2;
    rect->top = int32_t(std::lround(middle + half));
    rect->bottom = int32_t(std::lround(middle - half));
  } else {
    // A model without height would make the division below divide by zero.
    if (r == 0) return;
    const double middle = (rect->left + double(rect->right)) / 2;
    const double half = (rect->top - rect->bottom) / r / 2;
    rect->left = int32_t(std::lround(middle - half));
    rect->right = int32_t(std::lround(middle + half));
  }
}
