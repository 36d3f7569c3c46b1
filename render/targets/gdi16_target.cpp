/*
 * Narrows the general GDI target for a device of fewer features, and holds the factories for this
 * target and for type 21. While a CGdi16Target lives, its device works on the clipping table; the
 * destructor puts the earlier table back. Colour fills flatten the path into the engine's shared
 * polygon buffers and paint from there, so the engine must be running.
 */
#include "render/targets/gdi16_target.h"

#include <cmath>

#include "color/ui/color_brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/device_image.h"
#include "render/device_geometry.h"
#include "render/devices/dev_polygons.h"
#include "render/rp_engine.h"

namespace {

constexpr double kSimilarityTolerance = 1e-6;

bool Near(double a, double b) { return std::fabs(std::fabs(a) - std::fabs(b)) <= kSimilarityTolerance; }

}  // namespace

CGdi16Target::CGdi16Target(COutputDevice* owner, GdiTargetData* data)
    : CGdiTarget(owner, data), m_previousTable(DevSelectTable(data->device, DEV_TABLE_CLIP)) {}

CGdi16Target::~CGdi16Target() { DevSelectTable(m_data->device, m_previousTable); }

int32_t CGdi16Target::QueryCapability(int32_t capability, intptr_t parameter) {
  switch (capability) {
    case 10: case RP_CAP_FILL_PATH_COLOR: case RP_CAP_WIN_METAFILES: case RP_CAP_ENH_METAFILES:
      return 1;
    case RP_CAP_TEXT_MATRIX: {
      if (m_data->outlineText) return 0;
      const auto* m = reinterpret_cast<const Matrix2D*>(parameter);
      if (m == nullptr) return 1;
      // Signs are ignored, so turned and mirrored text is accepted: m0 = m4 = 0.8 with m1 = -0.6
      // and m3 = 0.6 passes, while m0 = 2 with m4 = 1 does not.
      return Near(m->m0, m->m4) && Near(m->m1, m->m3);
    }
    default:
      return 0;
  }
}

int32_t CGdi16Target::DrawImage(StyleRec*, ImageRef* image, int32_t mode, const RectL* source,
                                const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t) {
  // Rotated or skewed placements and modes past 5 draw nothing.
  if ((placement != nullptr && (placement->m1 != 0 || placement->m3 != 0)) || mode > 5) return RP_OK;
  HDC dc = m_data->device->dc;
  // Modes up to 2 draw with the grey stock brush selected. A stock object needs no deleting, but
  // the old brush must come back, since the DC outlives this call.
  const HGDIOBJ old = mode <= 2 ? SelectObject(dc, GetStockObject(GRAY_BRUSH)) : 0;
  const int32_t result = DrawImageOnDevice(m_data, image, reinterpret_cast<intptr_t>(source),
                                           reinterpret_cast<intptr_t>(placement),
                                           reinterpret_cast<intptr_t>(destination), a, 0, 0);
  if (mode <= 2) SelectObject(dc, old);
  return result;
}

int32_t CGdi16Target::FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                                    const ColorRec* color) {
  DevRecord* device = m_data->device;
  const HBRUSH brush = CmsCreateBrush(m_data->colorContext, device->dc, color, m_data->colorMode);
  if (brush == 0) return RP_FAILED;
  const HGDIOBJ oldBrush = SelectObject(device->dc, brush);
  const HGDIOBJ oldPen = SelectObject(device->dc, GetStockObject(NULL_PEN));
  SetPolyFillMode(device->dc, m_data->fillRule);
  PolygonBuffers* buffers = &RpEngine()->polygons;
  int32_t pointCount = 0, polygons = 0;
  PathToPolygons(this, types, points, count, m_data->flatness, buffers, &pointCount, &polygons, nullptr);
  // A path that yields no polygon leaves drawn at 1 and counts as success.
  int drawn = 1;
  if (polygons > 0) {
    RECT bounds;
    DevRectOfPointsDown(buffers->points, pointCount, &bounds);
    const auto* p = reinterpret_cast<const POINT*>(buffers->points);
    // Our platform takes every polygon set, so no set is split into groups here.
    drawn = polygons == 1 ? DevPolygonBounded(device, p, buffers->counts[0], &bounds)
                          : DevPolyPolygonBounded(device, p, buffers->counts, polygons, &bounds);
  }
  // Both old objects are selected back first, because GDI does not delete a brush that is still
  // selected into a DC.
  SelectObject(device->dc, oldPen);
  SelectObject(device->dc, oldBrush);
  DeleteObject(brush);
  return drawn ? RP_OK : RP_FAILED;
}

COutputDevice* Gdi16TargetMake(COutputDevice* owner, void* data) {
  return new CGdi16Target(owner, static_cast<GdiTargetData*>(data));
}

COutputDevice* GdiTarget21Make(COutputDevice* owner, void* data) {
  return new CGdiTarget21(owner, static_cast<GdiTargetData*>(data));
}
