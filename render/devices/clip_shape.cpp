#include "render/devices/clip_shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/device_geometry.h"

namespace {

// How far a band reaches along its open direction when it has to become a polygon.
constexpr int32_t kBandReach = 1 << 26;

// A closed rectangle of five points in a polygon shape of its own.
int RectPolygon(int32_t x0, int32_t top, int32_t x1, int32_t bottom, ClipShape* dest) {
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
  dest->pointBlock = dest->typeBlock = nullptr;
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
        dest->low = std::min(low, high), dest->high = std::max(low, high);
        return 1;
      }
      if (!(source->state == CLIP_XBAND ? RectPolygon(source->low, kBandReach, source->high, -kBandReach, dest)
                                        : RectPolygon(-kBandReach, source->high, kBandReach, source->low, dest)))
        return 0;
      break;
    case CLIP_RECT:
      if (keepsAxes) {
        *dest = *source;
        PointL corners[2] = {{source->left, source->top}, {source->right, source->bottom}};
        MtxTransformPointsEx(corners, m, 2, true);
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
  MtxTransformPointsEx(dest->points, m, dest->count, true);
  return 1;
}
