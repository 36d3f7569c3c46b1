/*
 * Keeps regions as pixel sets behind handles, paints with them, and holds a context's clip.
 * Creation calls build a shape, finish it into a PixelRegion and register it through Make. A
 * context's own clip, st.clip with the flag st.hasClip, is in device coordinates, whereas DcClip
 * gives the clip in effect on the surface, shifted by the context's origin. Code that changes
 * st.clip must therefore call DcClipChanged before DcClip is read again, as it is for the region
 * kind that the clip calls answer.
 */
#include "platform/gdi/region.h"

#include <vector>

#include "platform/base/lasterror.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/rop.h"

namespace {

RegionObject* Get(HRGN region) { return GdiGet<RegionObject>(region, HK_REGION); }

HRGN Make(PixelRegion&& region) {
  GdiEnsureStarted();
  auto* object = new RegionObject;
  object->region = std::move(region);
  return GdiAddObject(object, HK_REGION);
}

// Accepts corners in either order: (10, 5, 2, 9) becomes (2, 5, 10, 9).
RECT Ordered(int left, int top, int right, int bottom) {
  return {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
          top < bottom ? bottom : top};
}

// The context's device area, in device coordinates.
PixelRegion DeviceArea(const DeviceContext* d) {
  PixelRegion area;
  // Device (0, 0) lies at the origin on the surface, so the area starts at negative coordinates
  // when the origin is not zero. An origin of (100, 120) on a surface of 5000 by 7000 gives (-100,
  // -120) to (4900, 6880).
  RgnSetRect(&area, {-d->origin.x, -d->origin.y, d->surface->width - d->origin.x,
                     d->surface->height - d->origin.y});
  return area;
}

// The current clip region, or the whole device when none is set.
PixelRegion CurrentClip(const DeviceContext* d) {
  return d->st.hasClip ? d->st.clip : DeviceArea(d);
}

int ClipKind(DeviceContext* d) { return RgnKind(DcClip(d)); }

// The region is copied, so the handle it came from can be changed or deleted without touching the
// clip. DcClipChanged comes after both fields are set.
void SetClip(DeviceContext* d, const PixelRegion& region) {
  d->st.clip = region;
  d->st.hasClip = true;
  DcClipChanged(d);
}

RECT LogicalToDevice(const DeviceContext* d, int left, int top, int right, int bottom) {
  // The corners are mapped one by one and ordered afterwards, since a mapping with a reversed axis
  // swaps their sides.
  const POINT a = DcToDevice(d, left, top), b = DcToDevice(d, right, bottom);
  return Ordered(a.x, a.y, b.x, b.y);
}

// The clip combined by `op` with a rectangle in logical units; the new clip's kind.
int CombineClipRect(HDC dc, int left, int top, int right, int bottom, int op) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return RGN_ERROR;
  // Kept by the thread between calls; RgnSetRect replaces its contents before each use.
  thread_local PixelRegion rect;
  RgnSetRect(&rect, LogicalToDevice(d, left, top, right, bottom));
  if (d->st.hasClip) {
    RgnCombine(&d->st.clip, d->st.clip, rect, op);
    DcClipChanged(d);
  } else {
    // Without a clip the rectangle is combined with the whole device, and the result becomes a
    // clip. Excluding the left half of a 100 by 100 device leaves columns 50 to 99.
    PixelRegion combined;
    RgnCombine(&combined, DeviceArea(d), rect, op);
    SetClip(d, combined);
  }
  return ClipKind(d);
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  PixelRegion region;
  RgnSetRect(&region, {left, top, right, bottom});
  return Make(std::move(region));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  RgnBuilder builder;
  ShapeEllipse(&builder, Ordered(left, top, right, bottom));
  PixelRegion region;
  builder.Finish(&region);
  return Make(std::move(region));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  RgnBuilder builder;
  ShapeRoundRect(&builder, Ordered(left, top, right, bottom), width, height);
  PixelRegion region;
  builder.Finish(&region);
  return Make(std::move(region));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
  if (points == nullptr || counts == nullptr || polygons < 1) return 0;
  // Each count is checked before any shape is built, so one bad polygon refuses the whole call and
  // no handle is made.
  for (int i = 0; i < polygons; ++i)
    if (counts[i] < 2) return 0;
  RgnBuilder builder;
  // Only 2 selects the winding rule; any other fill mode gives the alternate rule.
  ShapePolygons(&builder, points, counts, polygons, fillMode == 2);
  PixelRegion region;
  builder.Finish(&region);
  return Make(std::move(region));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // `count` is a parameter of this call, so its address serves as an array of one.
  return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  RegionObject* r = Get(region);
  if (r == nullptr) return FALSE;
  RgnSetRect(&r->region, {left, top, right, bottom});
  return TRUE;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  RegionObject* d = Get(dest);
  RegionObject* ra = Get(a);
  // A copy uses only `a`. The handle `b` is not looked up then and may be anything; `ra` stands in
  // so that the null test below passes. `dest` must already be a region, whose contents are
  // replaced.
  RegionObject* rb = mode == RGN_COPY ? ra : Get(b);
  if (d == nullptr || ra == nullptr || rb == nullptr || mode < RGN_AND || mode > RGN_COPY)
    return RGN_ERROR;
  RgnCombine(&d->region, ra->region, rb->region, mode);
  return RgnKind(d->region);
}

int OffsetRgn(HRGN region, int dx, int dy) {
  RegionObject* r = Get(region);
  if (r == nullptr) return RGN_ERROR;
  RgnOffset(&r->region, dx, dy);
  return RgnKind(r->region);
}

int GetRgnBox(HRGN region, LPRECT box) {
  RegionObject* r = Get(region);
  if (r == nullptr || box == nullptr) return RGN_ERROR;
  *box = r->region.box;
  return RgnKind(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  RegionObject* r = Get(region);
  return r && RgnContains(r->region, x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  RegionObject* r = Get(region);
  if (r == nullptr || rect == nullptr) return FALSE;
  return RgnIntersectsRect(r->region, Ordered(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObject* ra = Get(a);
  RegionObject* rb = Get(b);
  return ra && rb && RgnEqual(ra->region, rb->region) ? TRUE : FALSE;
}

namespace {

// Paints a set of device pixels under `rop3` with a brush (0: plain black).
BOOL PaintDeviceArea(HDC dc, const PixelRegion& area, HBRUSH brush, uint8_t rop3) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  // Declared before the paint is prepared and held until the function returns, so it covers both
  // the brush's realization and the painting.
  SurfaceUse use(d, true);
  DevPaint paint;
  if (brush != 0) {
    DcRealizeBrush(d, brush, &paint);
  } else {
    DcSolidPaint(0, &paint);
  }
  // The shift is made on a copy because `area` may be the region object's own pixels, which must
  // not move. With an origin at x = 100, columns 0 to 9 are painted at 100 to 109.
  PixelRegion onSurface = area;
  RgnOffset(&onSurface, d->origin.x, d->origin.y);
  PaintRegion(d, paint, rop3, onSurface);
  return TRUE;
}

// PaintDeviceArea takes brush 0 as plain black, so FillRgn and FrameRgn first make sure the handle
// really is a brush.
bool IsBrush(HBRUSH brush) { return GdiGet<BrushObject>(brush, HK_BRUSH) != nullptr; }

}  // namespace

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  const RegionObject* r = Get(region);
  if (r == nullptr || !IsBrush(brush)) return FALSE;
  // 0xF0 is the raster operation whose result is the brush alone, so the context's drawing mode
  // plays no part here.
  return PaintDeviceArea(dc, r->region, brush, 0xF0);
}

BOOL PaintRgn(HDC dc, HRGN region) {
  DeviceContext* d = DcGet(dc);
  const RegionObject* r = Get(region);
  if (d == nullptr || r == nullptr) return FALSE;
  // Unlike FillRgn, this uses the context's own brush and drawing mode, the mode turned into its
  // three-operand code.
  return PaintDeviceArea(dc, r->region, d->st.brush, Rop2ToRop3(d->st.rop2));
}

BOOL InvertRgn(HDC dc, HRGN region) {
  const RegionObject* r = Get(region);
  // 0x55 inverts the destination and ignores the brush, so none is needed.
  return r ? PaintDeviceArea(dc, r->region, 0, 0x55) : FALSE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  const RegionObject* r = Get(region);
  if (r == nullptr || width < 1 || height < 1 || !IsBrush(brush)) return FALSE;
  PixelRegion frame;
  // The frame lies inside the region: a 20 by 20 square with width 2 and height 1 gets sides two
  // columns wide and a top and bottom of one row.
  ShapeBorder(r->region, width, height, &frame);
  return PaintDeviceArea(dc, frame, brush, 0xF0);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
  // No region means no clip at all, which differs from an empty region that hides everything. Only
  // a copy can express it.
  if (region == 0) {
    if (mode != RGN_COPY) return RGN_ERROR;
    d->st.hasClip = false;
    // Drawing is no longer held to this region once the flag is off; emptying it drops the old
    // pixels.
    RgnSetEmpty(&d->st.clip);
    DcClipChanged(d);
    return ClipKind(d);
  }
  RegionObject* r = Get(region);
  if (r == nullptr) return RGN_ERROR;
  if (mode == RGN_COPY) {
    SetClip(d, r->region);
  } else {
    PixelRegion combined;
    // With no clip set, CurrentClip supplies the whole device, so RGN_DIFF cuts a hole in the
    // device area rather than in nothing.
    RgnCombine(&combined, CurrentClip(d), r->region, mode);
    SetClip(d, combined);
  }
  return ClipKind(d);
}

int GetClipRgn(HDC dc, HRGN region) {
  DeviceContext* d = DcGet(dc);
  RegionObject* r = Get(region);
  if (d == nullptr || r == nullptr) return -1;
  // Three answers: -1 for a bad handle, 0 when no clip was set, with the caller's region left as
  // it was, and 1 when the clip was copied into it.
  if (!d->st.hasClip) return 0;
  r->region = d->st.clip;
  return 1;
}

int GetClipBox(HDC dc, LPRECT rect) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || rect == nullptr) return RGN_ERROR;
  const PixelRegion& clip = DcClip(d);
  const RECT box = clip.box;
  // The box is in surface pixels: taking the origin off gives device coordinates, which are then
  // mapped to logical ones. Ordered puts the sides right where an axis runs backwards.
  const POINT a = DcToLogical(d, box.left - d->origin.x, box.top - d->origin.y);
  const POINT b = DcToLogical(d, box.right - d->origin.x, box.bottom - d->origin.y);
  *rect = Ordered(a.x, a.y, b.x, b.y);
  return RgnKind(clip);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return CombineClipRect(dc, left, top, right, bottom, RGN_AND);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return CombineClipRect(dc, left, top, right, bottom, RGN_DIFF);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return RGN_ERROR;
  // The clip is held in device units, so the amounts are scaled from logical ones first. Without a
  // clip nothing moves, and the answer is the kind of the clip in effect.
  if (d->st.hasClip) {
    RgnOffset(&d->st.clip, DcScaleX(d, dx), DcScaleY(d, dy));
    DcClipChanged(d);
  }
  return ClipKind(d);
}

BOOL PtVisible(HDC dc, int x, int y) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  // DcClip is in surface coordinates, so the point is mapped past device coordinates to the
  // surface; RectVisible does the same with its rectangle.
  const POINT p = DcToSurface(d, x, y);
  return RgnContains(DcClip(d), p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || rect == nullptr) return FALSE;
  return RgnIntersectsRect(DcClip(d), DcRectToSurface(d, *rect)) ? TRUE : FALSE;
}
