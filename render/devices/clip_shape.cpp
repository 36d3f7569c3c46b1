#include "render/devices/clip_shape.h"

#include <algorithm>
#include <cstring>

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
