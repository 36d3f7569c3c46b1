/*
 * Implements the clip geometry that clip entries combine: copying, transforming, comparing and
 * intersecting bands, rectangles and polygons. Bands and rectangles are handled by plain edge
 * arithmetic, while anything involving a polygon goes through PathClipToRegion, which hands its
 * pieces back to ClipShapeAppendPiece. Polygon arrays belong to the shape through its two memory
 * blocks, so a polygon must be duplicated with ClipShapeCopy and not by assignment, unless one
 * side is only a temporary view or gives up its ownership.
 */
#include "render/devices/clip_shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/kernel/clip_region.h"
#include "render/device_geometry.h"

namespace {

// How far a band reaches along its open direction when it has to become a polygon.
constexpr int32_t kBandReach = 1 << 26;

// A closed rectangle of five points in a polygon shape of its own.
int RectPolygon(int32_t x0, int32_t top, int32_t x1, int32_t bottom, ClipShape* dest) {
  // The arrays live on the stack and the temporary shape only borrows them; ClipShapeCopy gives
  // dest its own before they go out of scope.
  PointL points[5];
  uint8_t types[5];
  RectToClosedPath(x0, top, x1, bottom, points, types);
  ClipShape rect = {};
  rect.state = CLIP_POLYGON;
  rect.count = 5;
  rect.points = points;
  rect.types = types;
  return ClipShapeCopy(&rect, dest, 5);
}

}  // namespace

int ClipShapeCopy(const ClipShape* source, ClipShape* dest, int32_t minCapacity) {
  *dest = *source;
  if (source->state != CLIP_POLYGON) return 1;
  const size_t room = size_t(std::max(source->count, minCapacity));
  void* points = nullptr;
  void* types = nullptr;
  // The struct copy brought over the source's block handles. They are cleared before allocating so
  // that ClipShapeFree on the failure path releases only dest's own blocks, not the source's.
  dest->pointBlock = dest->typeBlock = nullptr;
  // At least one element is requested, so an empty polygon still asks for a block of nonzero size.
  if (!MemBlockAllocLock(&dest->pointBlock, &points, std::max<size_t>(room, 1) * sizeof(GeoPoint)) ||
      !MemBlockAllocLock(&dest->typeBlock, &types, std::max<size_t>(room, 1))) {
    ClipShapeFree(dest);
    return 0;
  }
  dest->points = static_cast<GeoPoint*>(points);
  dest->types = static_cast<uint8_t*>(types);
  if (source->count > 0) {
    std::memcpy(dest->points, source->points, sizeof(GeoPoint) * size_t(source->count));
    std::memcpy(dest->types, source->types, size_t(source->count));
  }
  return 1;
}

void ClipShapeFree(ClipShape* shape) {
  if (!shape) return;
  if (shape->state == CLIP_POLYGON) {
    MemBlockRelease(&shape->pointBlock);
    MemBlockRelease(&shape->typeBlock);
  }
  *shape = ClipShape{};
}

int ClipShapeTransform(const ClipShape* source, ClipShape* dest, const Matrix2D* m) {
  // With both cross terms zero, x depends on x alone and y on y alone, so straight edges stay
  // parallel to the axes.
  const bool keepsAxes = m->m1 == 0 && m->m3 == 0;
  switch (source->state) {
    case CLIP_XBAND:
    case CLIP_YBAND:
      if (keepsAxes) {
        *dest = *source;
        const bool x = source->state == CLIP_XBAND;
        const double scale = x ? m->m0 : m->m4, shift = x ? m->m2 : m->m5;
        const auto low = static_cast<int32_t>(std::lround(source->low * scale + shift));
        const auto high = static_cast<int32_t>(std::lround(source->high * scale + shift));
        // A negative scale swaps the ends: a band 1..3 under scale -2 and shift 10 gives 8 and 4,
        // stored as 4..8.
        dest->low = std::min(low, high), dest->high = std::max(low, high);
        return 1;
      }
      // A turned band is no longer a band, so it becomes a long rectangle reaching 67108864 units
      // each way along its open direction, which is then transformed like a polygon.
      if (!(source->state == CLIP_XBAND ? RectPolygon(source->low, kBandReach, source->high, -kBandReach, dest)
                                        : RectPolygon(-kBandReach, source->high, kBandReach, source->low, dest)))
        return 0;
      break;
    case CLIP_RECT:
      if (keepsAxes) {
        *dest = *source;
        PointL corners[2] = {{source->left, source->top}, {source->right, source->bottom}};
        MtxTransformPointsEx(corners, m, 2, true);
        // Mirroring can exchange the corners, so the sides are sorted again with top as the larger
        // y.
        dest->left = std::min(corners[0].x, corners[1].x), dest->right = std::max(corners[0].x, corners[1].x);
        dest->top = std::max(corners[0].y, corners[1].y), dest->bottom = std::min(corners[0].y, corners[1].y);
        return 1;
      }
      if (!RectPolygon(source->left, source->top, source->right, source->bottom, dest)) return 0;
      break;
    case CLIP_POLYGON:
      if (!ClipShapeCopy(source, dest, source->count)) return 0;
      break;
    default: *dest = *source; return 1;
  }
  // Only polygons get here, and dest already owns its points, so they are transformed in place;
  // the node types do not change.
  MtxTransformPointsEx(dest->points, m, dest->count, true);
  return 1;
}

int ClipShapeFromPath(ClipShape* shape, const GeoPoint* points, const uint8_t* types, int32_t count) {
  ClipShape path = {};
  path.state = CLIP_POLYGON;
  path.count = std::max(count, 0);
  // The const is cast away just to fit the struct; the copy only reads these arrays.
  path.points = const_cast<GeoPoint*>(points);
  path.types = const_cast<uint8_t*>(types);
  return ClipShapeCopy(&path, shape, 0);
}

void ClipShapeToRegion(const ClipShape* shape, ClipRegionRec* region) {
  *region = ClipRegionRec{};
  switch (shape->state) {
    case CLIP_XBAND: region->kind = CLIP_REGION_INTERVAL, region->interval = {shape->low, shape->high, 2}; break;
    case CLIP_YBAND: region->kind = CLIP_REGION_INTERVAL, region->interval = {shape->low, shape->high, 1}; break;
    case CLIP_RECT:
      region->kind = CLIP_REGION_RECT;
      region->rect = {shape->left, shape->top, shape->right, shape->bottom};
      break;
    case CLIP_POLYGON:
      region->kind = CLIP_REGION_PATH;
      region->path = {shape->points, shape->types, shape->count};
      break;
    default: region->kind = CLIP_REGION_EMPTY; break;
  }
}

int32_t ClipShapeAppendPiece(const GeoPoint* points, const uint8_t* types, int32_t count, void* user) {
  auto* shape = static_cast<ClipShape*>(user);
  if (count <= 0) return 1;
  // A shape that is not a polygon yet counts as having no points, so the first piece starts at
  // index 0.
  const int32_t old = shape->state == CLIP_POLYGON ? shape->count : 0;
  ClipShape grown = {};
  grown.state = CLIP_POLYGON;
  grown.count = old;
  grown.points = shape->points;
  grown.types = shape->types;
  ClipShape joined;
  // The old points are copied into arrays with room for the new ones: 5 points plus a piece of 4
  // ask for room for 9. On failure the shape keeps what it had.
  if (!ClipShapeCopy(&grown, &joined, old + count)) return 0;
  std::memcpy(joined.points + old, points, sizeof(GeoPoint) * size_t(count));
  std::memcpy(joined.types + old, types, size_t(count));
  joined.count = old + count;
  // Released only now, because the copy above read from these arrays; the shape then takes over
  // the blocks of joined.
  ClipShapeFree(shape);
  *shape = joined;
  return 1;
}

int ClipShapeClipPolygon(const ClipShape* polygon, const ClipShape* clip, ClipShape* out) {
  ClipRegionRec region;
  ClipShapeToRegion(clip, &region);
  // Out is emptied before the polygon is read and while the region still shares the clip's arrays,
  // so out must be neither of the two inputs.
  ClipShapeFree(out);
  out->state = CLIP_POLYGON;
  if (region.kind == CLIP_REGION_EMPTY) return 1;
  return PathClipToRegion(polygon->points, polygon->types, polygon->count, &region, ClipShapeAppendPiece, out);
}

int ClipShapeIntersect(ClipShape* a, const ClipShape* b) {
  if (b->state == CLIP_NONE) return 1;
  if (a->state == CLIP_NONE) return ClipShapeCopy(b, a, 0);
  if (a->state == CLIP_POLYGON || b->state == CLIP_POLYGON) {
    // The polygon side is cut by the other; of two polygons, a's by b.
    ClipShape kept;
    // The clipper writes its result into a, which is also one of its inputs, so it works from a
    // copy. If the copy fails, a is left unchanged. A polygon b must be a different shape from a,
    // since a is freed before b is read.
    if (!ClipShapeCopy(a, &kept, 0)) return 0;
    const int result = a->state == CLIP_POLYGON ? ClipShapeClipPolygon(&kept, b, a) : ClipShapeClipPolygon(b, &kept, a);
    ClipShapeFree(&kept);
    return result;
  }
  const ClipShape old = *a;
  // Only states 1 to 3 remain here, so state times 4 plus state gives each pair its own number,
  // from 5 for two x bands to 15 for two rectangles.
  switch (a->state * 4 + b->state) {
    case CLIP_XBAND * 4 + CLIP_XBAND:
    case CLIP_YBAND * 4 + CLIP_YBAND:
      // Bands that do not meet end up crossed: 0..10 with 20..30 gives low 20 and high 10, which
      // stands for an empty clip.
      a->low = std::max(a->low, b->low), a->high = std::min(a->high, b->high);
      break;
    case CLIP_XBAND * 4 + CLIP_YBAND:
      *a = ClipShape{}, a->state = CLIP_RECT;
      // The x band supplies left and right, the y band bottom and top: x 0..10 with y 5..8 gives
      // left 0, right 10, bottom 5, top 8.
      a->top = b->high, a->left = old.low, a->bottom = b->low, a->right = old.high;
      break;
    case CLIP_YBAND * 4 + CLIP_XBAND:
      *a = ClipShape{}, a->state = CLIP_RECT;
      a->top = old.high, a->left = b->low, a->bottom = old.low, a->right = b->high;
      break;
    case CLIP_XBAND * 4 + CLIP_RECT:
      *a = *b;
      a->left = std::max(a->left, old.low), a->right = std::min(a->right, old.high);
      break;
    case CLIP_YBAND * 4 + CLIP_RECT:
      *a = *b;
      a->bottom = std::max(a->bottom, old.low), a->top = std::min(a->top, old.high);
      break;
    case CLIP_RECT * 4 + CLIP_XBAND:
      a->left = std::max(a->left, b->low), a->right = std::min(a->right, b->high);
      break;
    case CLIP_RECT * 4 + CLIP_YBAND:
      a->bottom = std::max(a->bottom, b->low), a->top = std::min(a->top, b->high);
      break;
    case CLIP_RECT * 4 + CLIP_RECT:
      // Since y grows upwards, the overlap takes the larger bottom and the smaller top.
      a->bottom = std::max(a->bottom, b->bottom), a->left = std::max(a->left, b->left);
      a->top = std::min(a->top, b->top), a->right = std::min(a->right, b->right);
      break;
    default: break;
  }
  return 1;
}

bool ClipShapeEqual(const ClipShape* a, const ClipShape* b) {
  if (a->state != b->state) return false;
  switch (a->state) {
    case CLIP_XBAND:
    case CLIP_YBAND: return a->low == b->low && a->high == b->high;
    case CLIP_RECT: return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
    case CLIP_POLYGON:
      // Points and types are compared byte for byte in order, so the same outline begun at another
      // node counts as different. Empty polygons are equal without looking at their arrays.
      return a->count == b->count &&
             (a->count == 0 || (std::memcmp(a->points, b->points, sizeof(GeoPoint) * size_t(a->count)) == 0 &&
                                std::memcmp(a->types, b->types, size_t(a->count)) == 0));
    default: return false;
  }
}
