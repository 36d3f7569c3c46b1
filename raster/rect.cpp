/*
 * Arithmetic on rects whose four edges are all inclusive and whose y grows from bottom to top:
 * equal edges mean one pixel, and a rect is empty once an edge has crossed its opposite.
 * RectClipBlit builds on the rest: it lays out two blocks of the same size, clips each against its
 * own bounds and carries every cut over to the other.
 */
#include "raster/rect.h"

#include <algorithm>

#include "raster/image_rec.h"

void RectSet(RectL* rect, int32_t x0, int32_t top, int32_t x1, int32_t bottom) {
  *rect = {x0, top, x1, bottom};
}

// An image 100 wide and 50 high gives {0, 49, 99, 0}; a width of 0 gives x1 = -1, an empty rect.
void RectOfImage(RectL* rect, const ImageHeader* image) {
  *rect = {0, image->height - 1, image->width - 1, 0};
}

int ImgRectsInBounds(const ImageHeader* a, int32_t x, int32_t y, const ImageHeader* b,
                     int32_t sx, int32_t sy, int32_t width, int32_t height) {
  if (!a || !b || x < 0 || y < 0 || sx < 0 || sy < 0 || width < 0 || height < 0) return 0;
  // The sums are formed in 64 bits, so a large x plus width cannot wrap round and pass. A size of
  // 0 is accepted, even right at the far edge.
  return int64_t{x} + width <= a->width && int64_t{y} + height <= a->height &&
         int64_t{sx} + width <= b->width && int64_t{sy} + height <= b->height;
}

bool RectIsEmpty(const RectL* rect) { return rect->x1 < rect->x0 || rect->top < rect->bottom; }

bool RectEqual(const RectL* a, const RectL* b) {
  return a->x0 == b->x0 && a->top == b->top && a->x1 == b->x1 && a->bottom == b->bottom;
}

int RectOffset(RectL* rect, int32_t dx, int32_t dy) {
  rect->x0 += dx;
  rect->x1 += dx;
  rect->top += dy;
  rect->bottom += dy;
  return 1;
}

// Negative amounts shrink, and may empty the rect: dx = -2 turns 0..3 into 2..1.
int RectInflate(RectL* rect, int32_t dx, int32_t dy) {
  rect->x0 -= dx;
  rect->x1 += dx;
  rect->top += dy;
  rect->bottom -= dy;
  return 1;
}

// A null out serves a plain overlap test. Otherwise out is written even when the answer is false,
// and then holds an empty rect.
bool RectIntersect(RectL* out, const RectL* a, const RectL* b) {
  RectL scratch;
  RectL* r = out ? out : &scratch;
  *r = {std::max(a->x0, b->x0), std::min(a->top, b->top), std::min(a->x1, b->x1),
        std::max(a->bottom, b->bottom)};
  return !RectIsEmpty(r);
}

bool RectUnion(RectL* out, const RectL* a, const RectL* b) {
  const bool emptyA = RectIsEmpty(a);
  const bool emptyB = RectIsEmpty(b);
  if (emptyA && emptyB) return false;
  // An empty rect is left out of the union, as its edges would still stretch the result. When both
  // are empty, out is not written.
  if (emptyA || emptyB) {
    *out = emptyA ? *b : *a;
    return true;
  }
  *out = {std::min(a->x0, b->x0), std::max(a->top, b->top), std::max(a->x1, b->x1),
          std::min(a->bottom, b->bottom)};
  return true;
}

void RectNormalize(RectL* out, const RectL* rect) {
  // Copied first, so out may be the same rect.
  const RectL r = *rect;
  *out = {std::min(r.x0, r.x1), std::max(r.top, r.bottom), std::max(r.x0, r.x1),
          std::min(r.top, r.bottom)};
}

bool RectContainsPoint(const RectL* rect, const POINT* point) {
  return rect->x0 <= point->x && point->x <= rect->x1 && rect->bottom <= point->y &&
         point->y <= rect->top;
}

bool RectBoundPoints(RectL* out, const POINT* points, int count) {
  if (count <= 0) return false;
  RectL r = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i) {
    r.x0 = std::min(r.x0, points[i].x);
    r.x1 = std::max(r.x1, points[i].x);
    r.bottom = std::min(r.bottom, points[i].y);
    r.top = std::max(r.top, points[i].y);
  }
  *out = r;
  return true;
}

namespace {

// The block of width x height at (x, y), its far edges held to the 32-bit range.
RectL BlockAt(int32_t x, int32_t y, int32_t width, int32_t height) {
  auto edge = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // The far edges are inclusive: x = 10 with width 5 ends at 14, and width 0 ends at 9, which is
  // empty.
  return {x, edge(int64_t{y} + height - 1), edge(int64_t{x} + width - 1), y};
}

// Intersects `block` with its bounds; what is clipped off on the left or bottom (the bounds
// start at 0) moves the other side's left or bottom edge by the same amount.
bool ClipAgainst(RectL* block, const RectL* bounds, RectL* other) {
  RectL in;
  if (!RectIntersect(&in, block, bounds)) return false;
  // A cut on this side means the block began below 0, so subtracting its edge moves the other side
  // up: from -3, by 3. Cuts on the right or top are not carried over here; the common size settles
  // them.
  if (in.x0 != block->x0) other->x0 -= block->x0;
  if (in.bottom != block->bottom) other->bottom -= block->bottom;
  *block = in;
  return true;
}

}  // namespace

bool RectClipBlit(const RectL* boundsA, int32_t x, int32_t y, int32_t width, int32_t height,
                  const RectL* boundsB, int32_t srcX, int32_t srcY, RectL* outB, RectL* outA) {
  RectL a = BlockAt(x, y, width, height);
  RectL b = BlockAt(srcX, srcY, width, height);
  if (!ClipAgainst(&a, boundsA, &b)) return false;
  // This second clip may move a's edges again. With x = -3, srcX = 0 and width 10, the first clip
  // leaves a at 0..6 and moves b to 3..9; if B ends at 7, b becomes 3..7, and the common width is
  // 5.
  if (!ClipAgainst(&b, boundsB, &a)) return false;
  // Both sides keep the common size.
  const int32_t w = std::min(RectWidth(a), RectWidth(b));
  const int32_t h = std::min(RectHeight(a), RectHeight(b));
  b.x1 = b.x0 + w - 1;
  b.top = b.bottom + h - 1;
  a.x1 = a.x0 + w - 1;
  a.top = a.bottom + h - 1;
  *outB = b;
  *outA = a;
  // The second clip can push a's left edge past its right one, so the size is tested once more. In
  // that case both outputs are already written, whereas the earlier false answers leave them
  // alone.
  return w > 0 && h > 0;
}
