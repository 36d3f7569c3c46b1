/*
 * Paints paths, boxes, images and metafiles on a GDI device context and answers the chain's
 * questions about it. Paths are flattened into the engine's shared polygon buffers, and fills and
 * strokes read them from there, so the engine must be running and each result must be painted
 * before the next flattening overwrites it. Boxes and whole ellipses with plain pens use GDI's own
 * shapes where the fill allows. Clips form a stack of saved regions. The client's callbacks are
 * held by the target, and one of them draws through a temporary chain.
 */
#include "render/targets/gdi_target.h"

#include <algorithm>
#include <cstdlib>

#include "color/cms_convert.h"
#include "color/ui/cms_dc_color.h"
#include "color/ui/color_brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "render/dev/dev_calls.h"
#include "render/metafile_players.h"
#include "render/device_image.h"
#include "render/device_geometry.h"
#include "render/devices/clip_shape.h"
#include "render/devices/dev_polygons.h"
#include "render/pipeline.h"
#include "render/rp_engine.h"

namespace {

// 360 degrees, in the millionths of a degree that pens use for their angles.
constexpr int32_t kWholeTurn = 360000000;

bool OutlineDrawn(const PenDesc* pen) { return pen != nullptr && (pen->flags & PEN_NO_OUTLINE) == 0; }

// A pen GDI draws as it stands: plain, no second style, no stretch, angle or matrix.
bool PenIsPlain(const PenDesc* pen) {
  // A stretch of 100 percent leaves the pen's shape alone. DrawBox sends pens that do not pass
  // this test through the path drawing instead of GDI's own shapes.
  return (pen->flags & PEN_PLAIN) != 0 && pen->style2 == 0 && pen->angle == 0 &&
         pen->stretch == 100 && MtxIsIdentity(&pen->matrix);
}

RECT DownRect(const RectL& r) { return {r.x0, r.top, r.x1, r.bottom}; }

// Holds as long as PointL has the layout of POINT, x then y, 32 bits each; MapPoints and
// UnmapPoints rely on it for their output too.
const POINT* AsPoints(const PointL* p) { return reinterpret_cast<const POINT*>(p); }

// Selects an object into a DC for the life of the guard and deletes it after, when owned.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object, bool owned) : dc_(dc), object_(object), owned_(owned) {
    old_ = SelectObject(dc, object);
  }
  // GDI does not delete an object that is selected into a DC, so the old one goes back first. Two
  // guards in one scope end in reverse order, which leaves the DC as it was found.
  ~Selected() {
    SelectObject(dc_, old_);
    if (owned_) DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ old_;
  bool owned_;
};

}  // namespace

CGdiTarget::CGdiTarget(COutputDevice* owner, GdiTargetData* data) : CTargetDevice(owner), m_data(data) {
  data->cachedHead = nullptr;
  // The client's callbacks are saved before the target's own record replaces them in data;
  // RunClientCallback and the notify methods call the saved ones.
  m_client = data->callbacks;
  MakeCallbackRecord(&data->callbacks);
  // Within the constructor this call reaches CGdiTarget's own SetFillRule, not an override in a
  // derived class; it copies the base's rule into data and the DC.
  SetFillRule(CTargetDevice::GetFillRule());
}

CGdiTarget::~CGdiTarget() {
  for (int i = 0; i < m_clipCount; ++i)
    if (m_savedClips[i] != 0) DeleteObject(m_savedClips[i]);
  for (HBRUSH brush : m_patternBrushes)
    if (brush != 0) DeleteObject(brush);
}

// Capabilities not named here are answered with 1, so a new one counts as supported until it is
// listed. CGdi16Target does the opposite and answers 0 by default.
int32_t CGdiTarget::QueryCapability(int32_t capability, intptr_t parameter) {
  switch (capability) {
    case 1: case 2: case RP_CAP_CONTENTS: case RP_CAP_CLIP_STACK: case RP_CAP_COLOR_FILTERS:
    case RP_CAP_TRANSFORMS: case RP_CAP_RELATIVE_TILES:
      return 0;
    case RP_CAP_FILL_KIND: {
      const auto* fill = reinterpret_cast<const FillDesc*>(parameter);
      if (fill == nullptr) return 0;
      return !(fill->kind == FILL_DESC_POSTSCRIPT && m_data->postscriptRestricted);
    }
    default:
      return 1;
  }
}

int32_t CGdiTarget::IsVisible(const RectL* bounds) {
  const RECT r = DownRect(*bounds);
  return DevRectVisible(m_data->device, &r);
}

// Text waits for the font service.
int32_t CGdiTarget::SetCharAttributes(StyleRec*, int32_t, int32_t, int32_t, int32_t) { return RP_UNHANDLED; }
int32_t CGdiTarget::DrawCharCode(uint16_t, const PointL*) { return RP_UNHANDLED; }
int32_t CGdiTarget::DrawCharCodes(int32_t, const uint16_t*, const PointL*) { return RP_UNHANDLED; }

// Images go to the device as they are; the fills and colours around them wait for the
// highlight records.
int32_t CGdiTarget::DrawImage(StyleRec*, ImageRef* image, int32_t, const RectL* source, const Matrix2D* placement,
                              const RectL* destination, intptr_t a, intptr_t) {
  return DrawImageOnDevice(m_data, image, reinterpret_cast<intptr_t>(source), reinterpret_cast<intptr_t>(placement),
                           reinterpret_cast<intptr_t>(destination), a, 0, 0);
}

// Metafiles, by file name or by handle, played onto the device by the installed player.
int32_t CGdiTarget::DrawWinMetafile(void* name, int32_t handle, const RectL* rect, int32_t) {
  // A missing player, a missing rectangle and a failed playback all answer RP_UNHANDLED, so the
  // caller cannot tell them apart.
  const RpMetafilePlayers* players = RpMetafilePlayersGet();
  if (players == nullptr || rect == nullptr) return RP_UNHANDLED;
  return players->playWindows(m_data->device, static_cast<const char*>(name), static_cast<uint32_t>(handle), rect)
             ? RP_OK
             : RP_UNHANDLED;
}
int32_t CGdiTarget::DrawEnhMetafile(void* name, int32_t handle, const RectL* rect, int32_t) {
  const RpMetafilePlayers* players = RpMetafilePlayersGet();
  if (players == nullptr || rect == nullptr) return RP_UNHANDLED;
  return players->playEnhanced(m_data->device, static_cast<const char*>(name), static_cast<uint32_t>(handle), rect)
             ? RP_OK
             : RP_UNHANDLED;
}

HBRUSH CGdiTarget::MakeBrush(const ColorRec* color) {
  return CmsCreateBrush(m_data->colorContext, m_data->device->dc, color, m_data->colorMode);
}

// Leaves the polygons in the engine's shared buffers, where FillPlaceholder and FillPathColor pick
// them up. False means that there is nothing to paint, which both callers treat as success.
bool CGdiTarget::Flatten(const PointL* points, const uint8_t* types, int32_t count) {
  int32_t pointCount = 0, polygonCount = 0;
  PathToPolygons(this, types, points, count, m_data->flatness, &RpEngine()->polygons, &pointCount,
                 &polygonCount, nullptr);
  return polygonCount > 0;
}

// Flattens the one subpath that starts at index at and returns its point count; length gets the
// number of input points used. The length is at least 1, so the loops that add it to their index
// move on even when SubpathLength answers 0.
int32_t CGdiTarget::FlatSubpath(const PointL* points, const uint8_t* types, int32_t at, int32_t count,
                                int32_t* length) {
  *length = std::max<int32_t>(SubpathLength(types + at, count - at), 1);
  int32_t pointCount = 0, polygonCount = 0;
  PathToPolygons(this, types + at, points + at, *length, m_data->flatness, &RpEngine()->polygons,
                 &pointCount, &polygonCount, nullptr);
  // The flattening closes the subpath: an open one loses its closing point again.
  const PointL first = points[at], last = points[at + *length - 1];
  // For an open subpath (0,0), (10,0), (10,5) the flattened points come back to (0,0) as a fourth,
  // and the count drops to 3; a closed one keeps all of its points.
  if ((first.x != last.x || first.y != last.y) && pointCount > 1) --pointCount;
  return pointCount;
}

int32_t CGdiTarget::StrokeOutline(const PenDesc* pen, const PointL* points, const uint8_t* types,
                                  int32_t count) {
  // Pens the stroker would draw (dashes, stretch, angle, matrix, arrowheads) are drawn for now
  // as their plain pen of the same width and colour.
  DevRecord* device = m_data->device;
  const COLORREF color = CmsDcColorRef(m_data->colorContext, device->dc, &pen->color, m_data->colorMode == 2);
  const HPEN gdiPen = DevCreatePen(device, 0, pen->width, color);
  if (gdiPen == 0) return RP_FAILED;
  Selected selectPen(device->dc, gdiPen, true);
  Selected selectBrush(device->dc, GetStockObject(NULL_BRUSH), false);
  // Each pass overwrites the shared buffer, so a subpath has to be drawn before the next one is
  // flattened.
  for (int32_t i = 0, length = 0; i < count; i += length) {
    const int32_t n = FlatSubpath(points, types, i, count, &length);
    DevPolylineIfVisible(device, RpEngine()->polygons.points, n);
  }
  return RP_OK;
}

int32_t CGdiTarget::DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                             const RectL* bounds, int32_t) {
  // The constructor clears cachedHead, so it is looked up from the owner at the first path drawn
  // and reused once it is found.
  if (m_data->cachedHead == nullptr && owner != nullptr) m_data->cachedHead = owner->GetTargetDevice();
  const PenDesc* pen = OutlineDrawn(style->pen) ? style->pen : nullptr;
  int32_t result = RP_OK;
  // Keeps the first failure but lets the later steps run: when a stroke behind the fill fails, the
  // fill is still painted and the stroke's code is returned.
  auto keep = [&result](int32_t r) {
    if (result == RP_OK) result = r;
  };
  if (pen != nullptr && (pen->flags & PEN_BEHIND)) keep(StrokeOutline(pen, points, types, count));
  if (style->fill != nullptr && style->fill->kind != FILL_DESC_NONE)
    keep(FillPathFill(points, types, count, style->fill, bounds));
  if (pen != nullptr && !(pen->flags & PEN_BEHIND)) keep(StrokeOutline(pen, points, types, count));
  return result;
}

int32_t CGdiTarget::FillPathFill(const PointL* points, const uint8_t* types, int32_t count,
                                 const FillDesc* fill, const RectL* bounds) {
  // Fewer than three points enclose no area.
  if (fill == nullptr || fill->kind == FILL_DESC_NONE || count < 3) return RP_OK;
  if (!Flatten(points, types, count)) return RP_OK;
  RectL rect;
  if (bounds != nullptr) rect = *bounds;
  else BoundsOfPoints(points, count, &rect);
  // Solid fills and the stand-ins for the others paint the polygons just flattened.
  return FillPlaceholder(fill, &rect);
}

// A brush is made at the first request and kept in its slot until the destructor deletes it, so
// callers must not delete it. Both pattern kinds share slot 0. A kind outside the table answers 0,
// and a slot still at 0 is tried again at the next request.
HBRUSH CGdiTarget::PatternBrush(uint16_t kind) {
  struct Group {
    uint16_t kind;
    int slot, bitmap;
  };
  static constexpr Group kGroups[] = {
      {FILL_DESC_PATTERN, 0, 12321},      {FILL_DESC_PATTERN_FIXED, 0, 12321}, {FILL_DESC_TEXTURE_OPAQUE, 1, 12322},
      {FILL_DESC_TEXTURE, 2, 12323},      {FILL_DESC_TEXTURE_WHOLE, 3, 12324}, {FILL_DESC_FOUNTAIN, 4, 12325},
  };
  for (const Group& group : kGroups) {
    if (group.kind != kind) continue;
    HBRUSH& brush = m_patternBrushes[group.slot];
    if (brush == 0) brush = DevPatternBrush(group.bitmap);
    return brush;
  }
  return 0;
}

int32_t CGdiTarget::FillPlaceholder(const FillDesc* fill, const RectL* rect) {
  PolygonBuffers* buffers = &RpEngine()->polygons;
  // The counts end with a zero: 5, 12, 0 means two polygons. They are the ones the caller has just
  // flattened, so nothing may flatten another path in between.
  int32_t polygons = 0;
  while (buffers->counts[polygons] != 0) ++polygons;
  DevRecord* device = m_data->device;
  // The pattern's ink takes the first colour, its background the second.
  const ColorRec* colors[2] = {nullptr, nullptr};
  HBRUSH brush = 0;
  // Set just for the uniform brush, which is made for this call. The pattern brushes stay in their
  // slots, and the shared one is left for RpEngineStop to free.
  bool owned = false;
  switch (fill->kind) {
    case FILL_DESC_UNIFORM:
      brush = MakeBrush(&fill->uniform.color);
      owned = true;
      break;
    case FILL_DESC_POSTSCRIPT:
      brush = DevSharedPatternBrush();
      break;
    case FILL_DESC_FOUNTAIN:
      colors[0] = &fill->fountain.stops[0].color;
      // The last stop in use: a stopCount of 3 reads stops[2], and a count of 0 is raised to 1 and
      // reads stops[0].
      colors[1] = &fill->fountain.stops[std::clamp<int>(fill->fountain.stopCount, 1, FOUNTAIN_MAX_STOPS) - 1].color;
      brush = PatternBrush(fill->kind);
      break;
    case FILL_DESC_PATTERN:
    case FILL_DESC_PATTERN_FIXED:
      colors[0] = &fill->pattern.color0;
      colors[1] = &fill->pattern.color1;
      brush = PatternBrush(fill->kind);
      break;
    case FILL_DESC_TEXTURE:
    case FILL_DESC_TEXTURE_OPAQUE:
    case FILL_DESC_TEXTURE_WHOLE:
      brush = PatternBrush(fill->kind);
      break;
    default:
      return RP_OK;  // a kind without a stand-in draws nothing
  }
  if (brush == 0) return RP_FAILED;
  HDC dc = device->dc;
  COLORREF oldText = 0, oldBack = 0;
  // Both colours are set together or not at all, so testing the first is enough, here and when the
  // old ones are put back.
  if (colors[0] != nullptr) {
    const bool relative = m_data->colorMode == 2;
    oldText = SetTextColor(dc, CmsDcColorRef(m_data->colorContext, dc, colors[0], relative));
    oldBack = SetBkColor(dc, CmsDcColorRef(m_data->colorContext, dc, colors[1], relative));
  }
  RECT bounds;
  if (rect != nullptr) bounds = DownRect(*rect);
  const int drawn = DevFillPolygonsWithBrush(m_data, brush, buffers->points, buffers->counts, polygons,
                                             rect != nullptr ? &bounds : nullptr);
  if (colors[0] != nullptr) {
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
  }
  if (owned) DeleteObject(brush);
  return drawn ? RP_OK : RP_FAILED;
}

int32_t CGdiTarget::DrawBox(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                            const RectL* bounds, int32_t ellipse) {
  const PenDesc* pen = OutlineDrawn(style->pen) ? style->pen : nullptr;
  if (pen != nullptr && !PenIsPlain(pen)) {
    return ellipse ? DrawEllipseAsPath(this, style, cx, cy, width, height, 0, kWholeTurn, 0, 0, bounds, 0)
                   : DrawRectAsPath(this, style, cx, cy, width, height, 0, 0, bounds, 0);
  }
  DevRecord* device = m_data->device;
  // y grows upwards: a centre of (100, 50) with width 40 and height 20 gives left 80, top 60,
  // right 120 and bottom 40.
  const int32_t l = cx - width / 2, t = cy + height / 2, r = cx + width / 2, b = cy - height / 2;
  auto shape = [&] { return ellipse ? DevEllipse(device, l, t, r, b) : DevRectangle(device, l, t, r, b); };
  auto outline = [&]() -> int32_t {
    const COLORREF color = CmsDcColorRef(m_data->colorContext, device->dc, &pen->color, m_data->colorMode == 2);
    const HPEN gdiPen = DevCreatePen(device, 0, pen->width, color);
    if (gdiPen == 0) return RP_FAILED;
    Selected selectPen(device->dc, gdiPen, true);
    // The null brush keeps the inside open; without it GDI would fill the shape with the DC's
    // current brush.
    Selected selectBrush(device->dc, GetStockObject(NULL_BRUSH), false);
    return shape() ? RP_OK : RP_FAILED;
  };
  int32_t result = RP_OK;
  if (pen != nullptr && (pen->flags & PEN_BEHIND)) result = outline();
  const FillDesc* fill = style->fill;
  if (fill != nullptr && fill->kind == FILL_DESC_UNIFORM) {
    const HBRUSH brush = MakeBrush(&fill->uniform.color);
    if (brush == 0) return RP_FAILED;
    Selected selectBrush(device->dc, brush, true);
    // GDI edges a shape with the current pen, so the null pen keeps the fill from drawing an
    // outline. Both guards end with this block, before the outline in front is drawn.
    Selected selectPen(device->dc, GetStockObject(NULL_PEN), false);
    if (!shape() && result == RP_OK) result = RP_FAILED;
  } else if (fill != nullptr && fill->kind != FILL_DESC_NONE) {
    // Fills the renderers paint go through the box's path.
    PointL points[40];
    uint8_t types[40];
    const int32_t n = ellipse ? EllipseToPath(cx, cy, width, height, 0, 0, 0, kWholeTurn, 0, 0, 0, 40, points, types)
                              : RectToPath(cx, cy, width, height, 0, 0, 40, points, types);
    const int32_t filled = FillPathFill(points, types, n, fill, bounds);
    if (result == RP_OK) result = filled;
  }
  if (pen != nullptr && !(pen->flags & PEN_BEHIND)) {
    const int32_t drawn = outline();
    if (result == RP_OK) result = drawn;
  }
  return result;
}

int32_t CGdiTarget::DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                                  int32_t radius, int32_t angle, const RectL* bounds, int32_t flag) {
  if (radius != 0 || angle != 0) return DrawRectAsPath(this, style, cx, cy, width, height, radius, angle, bounds, flag);
  return DrawBox(style, cx, cy, width, height, bounds, 0);
}

int32_t CGdiTarget::DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                                int32_t start, int32_t end, int32_t pie, int32_t angle, const RectL* bounds,
                                int32_t flag) {
  // GDI's ellipse call takes no angles, so just the full, upright ellipse goes that way. An arc
  // from 0 to 90000000, a quarter turn, is drawn as a path.
  if (start == 0 && end == kWholeTurn && pie == 0 && angle == 0)
    return DrawBox(style, cx, cy, width, height, bounds, 1);
  return DrawEllipseAsPath(this, style, cx, cy, width, height, start, end, pie, angle, bounds, flag);
}

// Saves the DC's present clip region, narrows the clip to the shape's polygons and pushes the
// saved region. The push comes last, so a failure leaves the stack as it was. Each success needs
// one ResetClipShape, which undoes the latest clip first.
int32_t CGdiTarget::SetClipShape(ClipShape* shape) {
  if (shape->state != CLIP_RECT && shape->state != CLIP_POLYGON) return RP_NO_CLIP;
  // The stack holds ten; a further clip is refused and changes nothing.
  if (m_clipCount == GDI_SAVED_CLIPS) return RP_NO_CLIP;
  HDC dc = m_data->device->dc;
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  if (saved == 0) return RP_NO_CLIP;
  // GetClipRgn answers 1 when it copied a region, 0 when the DC has none and -1 on an error. With
  // no region the saved handle becomes 0, which ResetClipShape passes on to mean no clipping.
  const int present = GetClipRgn(dc, saved);
  if (present < 0) {
    DeleteObject(saved);
    return RP_NO_CLIP;
  }
  if (present == 0) {
    DeleteObject(saved);
    saved = 0;
  }
  PointL rectPoints[5];
  uint8_t rectTypes[5];
  const PointL* points = rectPoints;
  const uint8_t* types = rectTypes;
  int32_t count = 5;
  if (shape->state == CLIP_RECT) {
    RectToClosedPath(shape->left, shape->top, shape->right, shape->bottom, rectPoints, rectTypes);
  } else {
    points = shape->points;
    types = shape->types;
    count = shape->count;
  }
  PolygonBuffers* buffers = &RpEngine()->polygons;
  int32_t pointCount = 0, polygons = 0;
  PathToPolygons(this, types, points, count, m_data->flatness, buffers, &pointCount, &polygons, nullptr);
  if (polygons == 0 || !ClipRegionIntersectPolygons(m_data, buffers->points, buffers->counts, polygons)) {
    ClipRegionFree(m_data, saved);
    return RP_NO_CLIP;
  }
  m_savedClips[m_clipCount++] = saved;
  return RP_OK;
}

int32_t CGdiTarget::ResetClipShape() {
  if (m_clipCount == 0) return RP_OK;
  HRGN saved = m_savedClips[--m_clipCount];
  // SelectClipRgn takes a copy, so the saved region can be freed right after; a zero handle
  // removes the clipping.
  SelectClipRgn(m_data->device->dc, saved);
  ClipRegionFree(m_data, saved);
  return RP_OK;
}

int32_t CGdiTarget::FillPolygonColor(const PointL* points, int32_t count, const ColorRec* color) {
  const HBRUSH brush = MakeBrush(color);
  if (brush == 0) return RP_FAILED;
  HDC dc = m_data->device->dc;
  Selected selectBrush(dc, brush, true);
  Selected selectPen(dc, GetStockObject(NULL_PEN), false);
  return DevPolygon(m_data->device, AsPoints(points), count) ? RP_OK : RP_FAILED;
}

int32_t CGdiTarget::PolylineColor(const PointL* points, int32_t count, const ColorRec* color) {
  const COLORREF ref = CmsMonitorColorRef(m_data->colorContext, color, m_data->colorMode == 2);
  // A pen of width 0 is one pixel wide in GDI, whatever the mapping.
  const HPEN pen = CreatePen(0, 0, ref);
  if (pen == 0) return RP_FAILED;
  Selected selectPen(m_data->device->dc, pen, true);
  return DevPolyline(m_data->device, AsPoints(points), count) ? RP_OK : RP_FAILED;
}

int32_t CGdiTarget::FillPathColor(const PointL* points, const uint8_t* types, int32_t count,
                                  const ColorRec* color) {
  // Flattening comes first, so a path without polygons returns before there is a brush to delete.
  if (!Flatten(points, types, count)) return RP_OK;
  const HBRUSH brush = MakeBrush(color);
  if (brush == 0) return RP_FAILED;
  PolygonBuffers* buffers = &RpEngine()->polygons;
  int32_t polygons = 0;
  while (buffers->counts[polygons] != 0) ++polygons;
  const int drawn = DevFillPolygonsWithBrush(m_data, brush, buffers->points, buffers->counts, polygons, nullptr);
  DeleteObject(brush);
  return drawn ? RP_OK : RP_FAILED;
}

int32_t CGdiTarget::StrokePathColor(const PointL* points, const uint8_t* types, int32_t count,
                                    const ColorRec* color) {
  // Stops at the first subpath that fails; the ones before it stay drawn. PolylineColor is handed
  // the shared buffer itself and must not flatten anything.
  for (int32_t i = 0, length = 0; i < count; i += length) {
    const int32_t n = FlatSubpath(points, types, i, count, &length);
    const int32_t result = PolylineColor(RpEngine()->polygons.points, n, color);
    if (result != RP_OK) return result;
  }
  return RP_OK;
}

int32_t CGdiTarget::FillRectColor(const RectL* rect, const ColorRec* color) {
  const HBRUSH brush = MakeBrush(color);
  if (brush == 0) return RP_FAILED;
  DevRecord* device = m_data->device;
  Selected selectBrush(device->dc, brush, true);
  Selected selectPen(device->dc, GetStockObject(NULL_PEN), false);
  // The rectangle includes its right and bottom edges; GDI leaves them out.
  const int32_t pixelX = DevDevToLogX(device, 1), pixelY = DevDevToLogY(device, 1);
  return DevRectangle(device, rect->x0, rect->top, rect->x1 + pixelX, rect->bottom + pixelY) ? RP_OK : RP_FAILED;
}

int32_t CGdiTarget::MapPoints(int32_t count, const PointL* in, PointL* out) {
  return DevLPtoDP(m_data->device, AsPoints(in), reinterpret_cast<POINT*>(out), count);
}

int32_t CGdiTarget::UnmapPoints(int32_t count, const PointL* in, PointL* out) {
  return DevDPtoLP(m_data->device, AsPoints(in), reinterpret_cast<POINT*>(out), count);
}

int32_t CGdiTarget::GetVisibleBounds(RectL* out) {
  RECT box;
  DevGetClipBox(m_data->device, &box);
  *out = {box.left, box.top, box.right, box.bottom};
  return 1;
}

int32_t CGdiTarget::SetFillRule(int32_t rule) {
  // The rule is kept in three places: the base class, which returns the earlier one; the data,
  // from which CGdi16Target sets the mode again before a colour fill; and the DC.
  const int32_t previous = CTargetDevice::SetFillRule(rule);
  m_data->fillRule = rule;
  SetPolyFillMode(m_data->device->dc, rule);
  return previous;
}

void* CGdiTarget::GetColorContext() { return m_data->colorContext; }

int32_t CGdiTarget::GetDeviceValue() { return m_data->deviceValue; }

int32_t CGdiTarget::SetMapping(const int32_t* m) {
  DevRecord* device = m_data->device;
  // The eight values are window origin, window extent, viewport origin and viewport extent, the
  // order GetMapping writes and both view map methods use. In GDI's isotropic mode the window
  // extent has to be set before the viewport extent.
  DevSetWindowOrg(device, m[0], m[1], nullptr);
  DevSetWindowExt(device, m[2], m[3], nullptr);
  DevSetViewportOrg(device, m[4], m[5], nullptr);
  DevSetViewportExt(device, m[6], m[7], nullptr);
  return 1;
}

int32_t CGdiTarget::GetMapping(int32_t* m) {
  DevRecord* device = m_data->device;
  POINT p;
  SIZE s;
  DevGetWindowOrg(device, &p), m[0] = p.x, m[1] = p.y;
  DevGetWindowExt(device, &s), m[2] = s.cx, m[3] = s.cy;
  DevGetViewportOrg(device, &p), m[4] = p.x, m[5] = p.y;
  DevGetViewportExt(device, &s), m[6] = s.cx, m[7] = s.cy;
  return 1;
}

void CGdiTarget::SetViewMap(const ViewMap* map) {
  const int32_t m[8] = {map->sourceX, map->sourceY, map->sourceWidth, map->sourceHeight,
                        map->destX,   map->destY,   map->destWidth,   map->destHeight};
  SetMapping(m);
}

int32_t CGdiTarget::GetViewMap(ViewMap* out) {
  int32_t m[8];
  const int32_t result = GetMapping(m);
  *out = {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7]};
  return result;
}

int32_t CGdiTarget::SnapToPixels(const PointL* origin, PointL* point) {
  const DevRecord* device = m_data->device;
  auto snap = [](int32_t d, int32_t vp, int32_t win) {
    // Distances are cut to whole pixels, but one that is not zero stays at least one pixel. With a
    // viewport extent of 100 over a window extent of 1000, 27 units are 2.7 pixels, cut to 2, and
    // give 20; 4 units are 0.4, raised to 1, and give 10; -4 gives -10. Neither extent may be
    // zero, since each is a divisor.
    int32_t pixels = static_cast<int32_t>(static_cast<double>(d) * vp / win);
    if (pixels == 0 && d != 0) pixels = (static_cast<double>(d) * vp / win) < 0 ? -1 : 1;
    return static_cast<int32_t>(static_cast<double>(pixels) * win / vp);
  };
  point->x = origin->x + snap(point->x - origin->x, device->vpExtX, device->winExtX);
  point->y = origin->y + snap(point->y - origin->y, device->vpExtY, device->winExtY);
  return 1;
}

int32_t CGdiTarget::RunClientCallback(void* deviceRecord, intptr_t value) {
  // A CGdiTarget constructor overwrites cachedHead, callbacks and the fill rule in the data it
  // gets, so the temporary chain works on a copy. The client's own callbacks go back into it, in
  // place of this target's record.
  auto* copy = new GdiTargetData(*m_data);
  copy->callbacks = m_client;
  copy->device = static_cast<DevRecord*>(deviceRecord);
  auto* chain = new CDevicePipeline(1, copy);
  if (owner != nullptr) owner->SetCurrentChain(chain);
  const int32_t result =
      m_client.callbacks[0] ? m_client.callbacks[0](reinterpret_cast<intptr_t>(chain), value, m_client.context) : 0;
  // The chain goes before the data it was built on.
  delete chain;
  delete copy;
  return result;
}

int32_t CGdiTarget::NotifyClientA(int32_t value) {
  // Without a callback the answer is 0. The client is handed the owner here, not a temporary chain
  // as in RunClientCallback.
  if (m_client.callbacks[1] == nullptr) return 0;
  return m_client.callbacks[1](reinterpret_cast<intptr_t>(owner), value, m_client.context);
}

int32_t CGdiTarget::NotifyClientB(int32_t value) {
  if (m_client.callbacks[2] == nullptr) return 0;
  return m_client.callbacks[2](reinterpret_cast<intptr_t>(owner), value, m_client.context);
}

COutputDevice* GdiTargetMake(COutputDevice* owner, void* data) {
  return new CGdiTarget(owner, static_cast<GdiTargetData*>(data));
}

int32_t GdiTargetAngle(const void* data) { return static_cast<const GdiTargetData*>(data)->defaultAngle; }
