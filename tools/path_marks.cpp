/*
 * Draws nodes, handles, segments and hit points with XOR for the path kernel, and maps points
 * between image and view. The kernel gets the callbacks with a PathMarkDrawer as owner, through
 * which each one reaches the tool, its view's context and the device context. CPathMarkDc supplies
 * that device context for as long as it lives, so it has to exist before anything is drawn outside
 * a repaint.
 */
#include "tools/path_marks.h"

#include <algorithm>

#include "geometry/paths/bezier.h"
#include "geometry/paths/node_types.h"
#include "platform/gdi/dc.h"
#include "platform/user/paint.h"
#include "raster/view_map.h"
#include "tools/tool_base.h"
#include "tools/tool_view.h"

namespace {

PathMarkDrawer* Drawer(void* owner) { return static_cast<PathMarkDrawer*>(owner); }

// Null without a view; Device and Image then return the point unchanged.
const DrawContext* ViewContext(const PathMarkDrawer* d) {
  return d->tool->m_view ? d->tool->ToolView()->m_ctx : nullptr;
}

POINT Device(const PathMarkDrawer* d, const GeoPoint& p) {
  POINT image = {p.x, p.y}, device = image;
  if (const DrawContext* ctx = ViewContext(d)) CtxImageToDevice(&device, ctx, &image);
  return device;
}

POINT Image(const PathMarkDrawer* d, POINT device) {
  POINT image = device;
  if (const DrawContext* ctx = ViewContext(d)) CtxDeviceToImage(&image, ctx, &device);
  return image;
}

void DrawMark(void* owner, intptr_t, const GeoPoint* points, const uint8_t* types, int count,
              int i) {
  if (i < 0 || i >= count) return;
  PathMarkDrawer* d = Drawer(owner);
  const POINT at = Device(d, points[i]);
  // Handles reach one pixel each way from the centre and other nodes two, so that they can be told
  // apart. The size is in device pixels and does not follow the zoom.
  const int h = NodeIsControl(types[i]) ? 1 : 2;
  d->tool->DrawXorRect(d->dc, at.x - h, at.y - h, at.x + h, at.y + h, 0);
  if (NodeIsEnd(types[i]) && (types[i] & NODE_SELECTED)) d->tool->DrawXorPixel(d->dc, at.x, at.y);
}

// The segment that ends at node i: a line from the node before or the curve through its two
// handles.
void DrawSegment(void* owner, intptr_t, const GeoPoint* points, const uint8_t* types, int count,
                 int i) {
  if (i <= 0 || i >= count) return;
  PathMarkDrawer* d = Drawer(owner);
  const uint8_t role = NodeRole(types[i]);
  if (role == NODE_LINE) {
    const POINT a = Device(d, points[i - 1]), b = Device(d, points[i]);
    d->tool->DrawXorLine(d->dc, a.x, a.y, b.x, b.y);
  } else if (role == NODE_CURVE && i >= 3) {
    // n counts pieces, not points: at most 64 pieces need 65 points, hence the array size and the
    // n + 1 below.
    GeoPoint flat[65];
    const int n = BezFlatten(points + i - 3, flat, 0.5, 64);
    if (n <= 0) return;
    POINT device[65];
    for (int k = 0; k <= n; ++k) device[k] = Device(d, flat[k]);
    d->tool->DrawXorPolyline(d->dc, device, n + 1);
  }
}

void DrawHit(void* owner, intptr_t, const GeoPoint* points, const uint8_t* types, int count,
             int segment, double t) {
  if (segment <= 0 || segment >= count) return;
  double x = 0, y = 0;
  if (NodeRole(types[segment]) == NODE_CURVE && segment >= 3) {
    BezPointAt(points + segment - 3, t, &x, &y);
  } else {
    // On a line from x = 100 to 200, t = 0.25 gives 125.
    x = points[segment - 1].x + t * (points[segment].x - points[segment - 1].x);
    y = points[segment - 1].y + t * (points[segment].y - points[segment - 1].y);
  }
  PathMarkDrawer* d = Drawer(owner);
  const POINT at = Device(d, GeoPoint{int32_t(x + 0.5), int32_t(y + 0.5)});
  d->tool->DrawXorRect(d->dc, at.x - 1, at.y - 1, at.x + 1, at.y + 1, 0);
}

}  // namespace

PathEditCallbacks PathMarkCallbacks(PathMarkDrawer* drawer) {
  return {drawer, DrawMark, DrawSegment, DrawHit, 0};
}

void PathMarkHitRect(const PathMarkDrawer* drawer, POINT device, int hx, int hy, GeoRect* out) {
  const POINT a = Image(drawer, POINT{device.x - hx, device.y - hy});
  const POINT b = Image(drawer, POINT{device.x + hx, device.y + hy});
  *out = {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
  // When zoomed in, both corners can fall on one image pixel. A rect from 40 to 40 becomes 39 to
  // 41, so it still has an area to hit.
  if (out->left == out->right) --out->left, ++out->right;
  if (out->top == out->bottom) ++out->top, --out->bottom;
}

CPathMarkDc::CPathMarkDc(PathMarkDrawer* drawer) : m_drawer(drawer) {
  CView* view = drawer->tool->m_view;
  // A context that is already set belongs to an outer guard or to DrawFeedback's caller, so it is
  // used as it is.
  if (view && !drawer->dc) {
    m_dc = ::GetDC(view->m_hWnd);
    drawer->dc = m_dc;
  }
}

CPathMarkDc::~CPathMarkDc() {
  // The guard that took the context is the one that clears and releases it; a nested guard has
  // nothing to give back.
  if (!m_dc) return;
  m_drawer->dc = 0;
  CView* view = m_drawer->tool->m_view;
  ::ReleaseDC(view ? view->m_hWnd : HWND(0), m_dc);
}
