/*
 * Carries drawing calls through a matrix and hands them to the next device in the chain. Points,
 * bounds, matrices, fills and pens are mapped in copies, so the caller's data stays as it was. For
 * a single drawing call the copies are locals that end with it; those of a text group live in the
 * object, because they must last until EndTextGroup. Drawing calls test Active() first and are
 * forwarded unchanged when it is false.
 */
#include "render/mapping_device.h"

#include <algorithm>
#include <cmath>

#include "render/device_geometry.h"
#include "render/devices/clip_shape.h"
#include "render/style_convert.h"

namespace {

// A range test, so it depends on the texture kinds having consecutive values between these two.
bool TextureKind(const FillDesc* fill) {
  return fill != nullptr && fill->kind >= FILL_DESC_TEXTURE && fill->kind <= FILL_DESC_TEXTURE_WHOLE;
}

// Holds the device suspended for the life of the guard.
class Suspension {
 public:
  // With `on` false the pointer is null and the destructor does nothing. A count rather than a
  // flag lets guards nest.
  Suspension(int32_t* count, bool on) : count_(on ? count : nullptr) {
    if (count_) ++*count_;
  }
  ~Suspension() {
    if (count_) --*count_;
  }
  // A copy would lower the count a second time.
  Suspension(const Suspension&) = delete;
  Suspension& operator=(const Suspension&) = delete;

 private:
  int32_t* count_;
};

// Puts two opposite corners in order, with top as the larger y: (10, 5) and (2, 20) give x0 2, top
// 20, x1 10, bottom 5.
RectL Normalised(const PointL& a, const PointL& b) {
  return {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}

}  // namespace

CMappingDevice::CMappingDevice(COutputDevice* owner, COutputDevice* next, const Matrix2D* matrix, int32_t id)
    : CFilterDevice(owner, next), m_matrix(*matrix), m_id(id) {}

CMappingDevice::CMappingDevice(COutputDevice* owner, COutputDevice* next, const RectL* source,
                               const RectL* destination)
    : CFilterDevice(owner, next) {
  MtxIdentity(&m_matrix);
  // The order matters: once the left-bottom corners coincide, scaling about that corner leaves it
  // in place. For source x 0 to 100 and destination x 50 to 250, x = 100 moves to 150 and is then
  // scaled by 2 about 50, giving 250.
  MtxTranslate(&m_matrix, destination->x0 - source->x0, destination->bottom - source->bottom);
  const double sw = double(source->x1) - source->x0, sh = double(source->top) - source->bottom;
  const double dw = double(destination->x1) - destination->x0, dh = double(destination->top) - destination->bottom;
  // A source without width or height keeps a scale of 1 on that axis, which avoids dividing by
  // zero.
  MtxScaleAbout(&m_matrix, sw != 0 ? dw / sw : 1, sh != 0 ? dh / sh : 1, destination->x0, destination->bottom);
}

// The style in `out` points at the fill and pen inside `out`, so it is valid only while `out`
// lives and must not be copied elsewhere on its own. A null fill or pen stays null.
void CMappingDevice::MapStyle(const StyleRec* style, MappedStyle* out) const {
  out->style = *style;
  if (style->fill != nullptr) {
    FillDescMapped(style->fill, &out->fill, &m_matrix);
    out->style.fill = &out->fill;
  }
  if (style->pen != nullptr) {
    PenDescMapped(style->pen, &out->pen, &m_matrix);
    out->style.pen = &out->pen;
  }
}

RectL CMappingDevice::MapBounds(const RectL& bounds) const {
  PointL corners[2] = {{bounds.x0, bounds.top}, {bounds.x1, bounds.bottom}};
  MtxTransformPointsEx(corners, &m_matrix, 2, true);
  // A mirroring matrix swaps the corners, so they are put in order again.
  return Normalised(corners[0], corners[1]);
}

int32_t CMappingDevice::IsVisible(const RectL* bounds) {
  if (!Active()) {
    const RectL normal = Normalised({bounds->x0, bounds->top}, {bounds->x1, bounds->bottom});
    return next->IsVisible(&normal);
  }
  const RectL mapped = MapBounds(*bounds);
  return next->IsVisible(&mapped);
}

// When active, `matrix` must not be null, and only the fill and pen of the style are passed on;
// its other fields go down as null or 0.
int32_t CMappingDevice::BeginTextGroup(StyleRec* style, const Matrix2D* matrix, const RectL* rect) {
  if (!Active()) return next->BeginTextGroup(style, matrix, rect);
  m_textMatrix = *matrix;
  MtxConcat(&m_textMatrix, &m_matrix);
  if (rect != nullptr) m_textBounds = MapBounds(*rect);
  const StyleRec bare = {style->fill, style->pen, nullptr, 0, nullptr, nullptr};
  MapStyle(&bare, &m_text);
  return next->BeginTextGroup(&m_text.style, &m_textMatrix, rect != nullptr ? &m_textBounds : nullptr);
}

int32_t CMappingDevice::EndTextGroup() {
  // The next device ends its group before the style record it was given is cleared.
  const int32_t result = next->EndTextGroup();
  m_text = {};
  return result;
}

int32_t CMappingDevice::SetCharAttributes(StyleRec* style, int32_t font, int32_t styleBits, int32_t size,
                                          int32_t angle) {
  if (!Active()) return next->SetCharAttributes(style, font, styleBits, size, angle);
  // Overwrites the record handed down by BeginTextGroup, so the group's style changes in place.
  // Size and angle are passed on unmapped.
  MapStyle(style, &m_text);
  return next->SetCharAttributes(&m_text.style, font, styleBits, size, angle);
}

int32_t CMappingDevice::DrawText(StyleRec* style, int32_t a, int32_t b, int32_t c, int32_t d,
                                 const Matrix2D* matrix, const int32_t* advances, const uint16_t* text,
                                 int32_t length, const RectL* bounds) {
  if (!Active()) return next->DrawText(style, a, b, c, d, matrix, advances, text, length, bounds);
  Matrix2D run;
  if (matrix != nullptr) run = *matrix;
  else MtxIdentity(&run);
  // The run's own matrix applies first, then the device's; without one, the device's matrix stands
  // alone.
  MtxConcat(&run, &m_matrix);
  RectL mappedBounds;
  if (bounds != nullptr) mappedBounds = MapBounds(*bounds);
  MappedStyle mapped;
  MapStyle(style, &mapped);
  // Drawing that comes back to this device during the call below is already mapped, and suspension
  // keeps it from being mapped twice. The guard ends after the next device has returned.
  Suspension hold(&m_suspended, TextureKind(style->fill));
  return next->DrawText(&mapped.style, a, b, c, d, &run, advances, text, length,
                        bounds != nullptr ? &mappedBounds : nullptr);
}

int32_t CMappingDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                                 const RectL* bounds, int32_t flag) {
  if (!Active()) return next->DrawPath(style, count, points, types, bounds, flag);
  std::vector<PointL> mappedPoints(points, points + count);
  MtxTransformPointsEx(mappedPoints.data(), &m_matrix, count, true);
  RectL mappedBounds;
  if (bounds != nullptr) mappedBounds = MapBounds(*bounds);
  MappedStyle mapped;
  MapStyle(style, &mapped);
  Suspension hold(&m_suspended, TextureKind(style->fill));
  return next->DrawPath(&mapped.style, count, mappedPoints.data(), types,
                        bounds != nullptr ? &mappedBounds : nullptr, flag);
}

int32_t CMappingDevice::DrawImage(StyleRec* style, ImageRef* image, int32_t mode, const RectL* source,
                                  const Matrix2D* placement, const RectL* destination, intptr_t a, intptr_t b) {
  if (!Active()) return next->DrawImage(style, image, mode, source, placement, destination, a, b);
  // The image lands where the placement puts it, then goes through this device's matrix.
  Matrix2D combined;
  if (placement != nullptr) combined = *placement;
  else MtxIdentity(&combined);
  MtxConcat(&combined, &m_matrix);
  MappedStyle mapped;
  MapStyle(style, &mapped);
  // Source and destination go down unchanged, since the combined placement already carries the
  // mapping.
  return next->DrawImage(&mapped.style, image, mode, source, &combined, destination, a, b);
}

int32_t CMappingDevice::DrawRectangle(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                                      int32_t radius, int32_t angle, const RectL* bounds, int32_t flag) {
  if (!Active()) return next->DrawRectangle(style, cx, cy, width, height, radius, angle, bounds, flag);
  // This device is passed as the target with style and bounds unmapped; mapping them here as well
  // would apply the matrix twice.
  return DrawRectAsPath(this, style, cx, cy, width, height, radius, angle, bounds, flag);
}

int32_t CMappingDevice::DrawEllipse(StyleRec* style, int32_t cx, int32_t cy, int32_t width, int32_t height,
                                    int32_t start, int32_t end, int32_t pie, int32_t angle, const RectL* bounds,
                                    int32_t flag) {
  if (!Active()) return next->DrawEllipse(style, cx, cy, width, height, start, end, pie, angle, bounds, flag);
  return DrawEllipseAsPath(this, style, cx, cy, width, height, start, end, pie, angle, bounds, flag);
}

int32_t CMappingDevice::PushClip(ClipShape* shape, int32_t mode, int32_t a, int32_t b, int32_t c) {
  if (m_suspended != 0 || shape == nullptr) return next->PushClip(shape, mode, a, b, c);
  ClipShape mapped = {};
  // If the shape cannot be mapped, the next device is not called. The mapped shape belongs to this
  // call and is freed once PushClip returns.
  if (!ClipShapeTransform(shape, &mapped, &m_matrix)) return RP_NO_DEVICE;
  const int32_t result = next->PushClip(&mapped, mode, a, b, c);
  ClipShapeFree(&mapped);
  return result;
}

// Nothing turns the device active again afterwards. The key is forwarded even when it matches, so
// devices further down see it too.
void CMappingDevice::ReleaseKey(int32_t key) {
  if (key == m_id) m_active = false;
  next->ReleaseKey(key);
}

int32_t CMappingDevice::MapPoints(int32_t count, const PointL* in, PointL* out) {
  if (!Active() || count <= 0) return next->MapPoints(count, in, out);
  std::vector<PointL> mapped(in, in + count);
  MtxTransformPointsEx(mapped.data(), &m_matrix, count, true);
  return next->MapPoints(count, mapped.data(), out);
}

int32_t CMappingDevice::UnmapPoints(int32_t count, const PointL* in, PointL* out) {
  // Undoes MapPoints in reverse order: the next device's mapping came last, so it is taken back
  // first. With a matrix that cannot be inverted, the next device's answer is left as it is.
  const int32_t result = next->UnmapPoints(count, in, out);
  Matrix2D inverse = m_matrix;
  if (Active() && count > 0 && MtxInvert(&inverse)) MtxTransformPointsEx(out, &inverse, count, true);
  return result;
}
