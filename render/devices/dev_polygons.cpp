/*
 * Draws polygons and polylines on a device record through GDI and turns polygons into clip
 * regions. The fill functions narrow down step by step: a fill description becomes a brush, the
 * brush is selected with a null pen, and the polygons are drawn only if their bounding rectangle
 * can show. Drawing nothing counts as success, so 0 from these functions means that something
 * failed. One pattern brush is shared by all callers behind a lock; other GDI objects made here
 * are deleted after use or handed to the caller.
 */
#include "render/devices/dev_polygons.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

#include "color/ui/color_brush.h"
#include "foundation/app_handles.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "render/dev/dev_calls.h"
#include "render/dev/dev_clip.h"
#include "render/targets/gdi_target_data.h"

// AsPoints reinterprets PointL arrays as POINT arrays without copying, which depends on this
// matching layout.
static_assert(sizeof(PointL) == sizeof(POINT) && offsetof(PointL, y) == offsetof(POINT, y),
              "drawing points are device points");

namespace {

const POINT* AsPoints(const PointL* points) { return reinterpret_cast<const POINT*>(points); }

constexpr int kSharedPatternBitmap = 12300;

// Guards both the creation and the release of the shared brush, so that two threads cannot each
// make one.
std::mutex g_sharedBrushLock;
HBRUSH g_sharedBrush = 0;

}  // namespace

void DevRectOfPoints(const PointL* points, int32_t n, RectL* out) {
  RECT down;
  DevRectOfPointsDown(points, n, &down);
  *out = {down.left, down.bottom, down.right, down.top};
}

// Reads the first point without a check, so n must be at least 1.
void DevRectOfPointsDown(const PointL* points, int32_t n, RECT* out) {
  *out = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (int32_t i = 1; i < n; ++i) {
    out->left = std::min<LONG>(out->left, points[i].x), out->right = std::max<LONG>(out->right, points[i].x);
    out->top = std::min<LONG>(out->top, points[i].y), out->bottom = std::max<LONG>(out->bottom, points[i].y);
  }
}

int DevPolygonIfVisible(const GdiTargetData* data, const PointL* points, const int32_t* counts,
                        int32_t polygons, int32_t pointCount, const RECT* bounds) {
  if (pointCount < 2) return 1;
  RECT rect;
  if (bounds != nullptr) {
    // Given bounds may have their sides in either order; they are sorted so that left and top are
    // the smaller values.
    rect = {std::min(bounds->left, bounds->right), std::min(bounds->top, bounds->bottom),
            std::max(bounds->left, bounds->right), std::max(bounds->top, bounds->bottom)};
  } else {
    DevRectOfPointsDown(points, pointCount, &rect);
  }
  DevRecord* device = data->device;
  bool visible;
  switch (DevGetDeviceCaps(device, TECHNOLOGY)) {
    case DT_RASDISPLAY: visible = DevRectVisible(device, &rect) != 0; break;
    case 5: visible = true; break;
    case 2:
      // Technology 2 skips the visibility test only when the target data asks for it; otherwise it
      // is tested against the clip box like the default case.
      if (data->printerVisibility) {
        visible = true;
        break;
      }
      [[fallthrough]];
    default: {
      RECT box;
      DevGetClipBox(device, &box);
      visible = DevRectsOverlap(rect, box) != 0;
    }
  }
  if (!visible) return 1;
  if (polygons == 1) return DevPolygonBounded(device, AsPoints(points), counts[0], &rect);
  return DevPolyPolygonBounded(device, AsPoints(points), counts, polygons, &rect);
}

// Passes the bounds of the points along with the call and makes no visibility test of its own.
int DevPolylineIfVisible(DevRecord* device, const PointL* points, int32_t n) {
  if (n < 2) return 1;
  RECT rect;
  DevRectOfPointsDown(points, n, &rect);
  return DevPolylineBounded(device, AsPoints(points), n, &rect);
}

int DevFillPolygonsWithBrush(const GdiTargetData* data, HBRUSH brush, const PointL* points,
                             const int32_t* counts, int32_t polygons, const RECT* bounds) {
  HDC dc = data->device->dc;
  // The null pen keeps an outline from being drawn around the filled area.
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const HGDIOBJ oldBrush = SelectObject(dc, brush);
  int32_t total = 0;
  for (int32_t i = 0; i < polygons; ++i) total += counts[i];
  const int result = DevPolygonIfVisible(data, points, counts, polygons, total, bounds);
  // The old brush goes back before returning, so the caller can delete its own brush, which must
  // not still be selected into a device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  return result;
}

int DevFillPolygonsWithFill(const GdiTargetData* data, const PointL* points,
                            const int32_t* counts, int32_t polygons, const FillDesc* fill,
                            const RECT* bounds) {
  if (polygons <= 0 || fill == nullptr) return 1;
  // Other kinds of fill return success without drawing.
  if (fill->kind != FILL_DESC_UNIFORM) return 1;
  const HBRUSH brush = CmsCreateBrush(data->colorContext, data->device->dc, &fill->uniform.color,
                                      data->colorMode);
  if (brush == 0) return 0;
  const int result = DevFillPolygonsWithBrush(data, brush, points, counts, polygons, bounds);
  DeleteObject(brush);
  return result;
}

int DevAlwaysTrue() { return 1; }

HBRUSH DevSharedPatternBrush() {
  std::lock_guard<std::mutex> lock(g_sharedBrushLock);
  // A failed attempt leaves the handle at 0, so the next call tries again. The brush stays owned
  // here, and callers must not delete it.
  if (g_sharedBrush == 0) g_sharedBrush = DevPatternBrush(kSharedPatternBitmap);
  return g_sharedBrush;
}

void DevSharedPatternBrushFree() {
  std::lock_guard<std::mutex> lock(g_sharedBrushLock);
  if (g_sharedBrush != 0) DeleteObject(g_sharedBrush);
  // Clearing the handle lets a later request make a new brush instead of returning the deleted
  // one.
  g_sharedBrush = 0;
}

HBRUSH DevPatternBrush(int bitmapId) {
  const HBITMAP bitmap = LoadBitmapA(AppGetResourceModule(), static_cast<UINT>(bitmapId));
  if (bitmap == 0) return 0;
  const HBRUSH brush = CreatePatternBrush(bitmap);  // the brush keeps a copy
  DeleteObject(bitmap);
  return brush;
}

HRGN ClipRegionFromPolygons(const GdiTargetData* data, const PointL* points,
                            const int32_t* counts, int32_t polygons) {
  size_t total = 0;
  for (int32_t i = 0; i < polygons; ++i) total += counts[i];
  // Each polygon in device coordinates, held within the device's limit.
  std::vector<POINT> device(total), clipped(3 * total + polygons);
  // The output has room for three points per input point plus one per polygon: polygons of 4 and 3
  // points get 3 * 7 + 2 = 23 entries.
  std::vector<INT> clippedCounts(polygons);
  DevLPtoDP(data->device, AsPoints(points), device.data(), static_cast<int>(total));
  const POINT* in = device.data();
  POINT* out = clipped.data();
  for (int32_t i = 0; i < polygons; ++i) {
    // Clipping can change the number of points, so input and output advance by different counts,
    // and the region is built from the new counts.
    clippedCounts[i] = DevClipPolyline(data->device, in, out, counts[i], 3);
    in += counts[i];
    out += clippedCounts[i];
  }
  return CreatePolyPolygonRgn(clipped.data(), clippedCounts.data(), polygons, data->fillRule);
}

int ClipRegionIntersectPolygons(const GdiTargetData* data, const PointL* points,
                                const int32_t* counts, int32_t polygons) {
  HRGN region = ClipRegionFromPolygons(data, points, counts, polygons);
  if (region == 0) return 0;
  const int kind = ExtSelectClipRgn(data->device->dc, region, RGN_AND);
  // ExtSelectClipRgn works with a copy of the region, so this one can be deleted at once.
  DeleteObject(region);
  // An empty resulting clip still counts as success; only RGN_ERROR gives 0.
  return kind != RGN_ERROR;
}

void ClipRegionFree(const GdiTargetData*, HRGN region) {
  if (region != 0) DeleteObject(region);
}
