/*
 * Draws one container path in layers through the next device: an outline flagged as behind, the
 * fill, the contents clipped to each shape group, then an outline not so flagged. DrawPath picks
 * the layers, and the outline and fill passes hand on styles stripped down to a pen or a fill. A
 * clip pushed with success is popped in the same pass, after the contents record's pending field
 * is cleared. A path without a contents record goes on to the next device as it came, so next must
 * be set.
 */
#include "render/contents_clip_device.h"

#include "render/device_geometry.h"
#include "render/devices/clip_shape.h"

int32_t CContentsClipDevice::DrawPath(StyleRec* style, uint16_t count, const PointL* points,
                                      const uint8_t* types, const RectL* bounds, int32_t flag) {
  auto* contents = static_cast<ContentsRec*>(style != nullptr ? style->contents : nullptr);
  if (contents == nullptr) return next->DrawPath(style, count, points, types, bounds, flag);
  // Only the contents pass sets the result: what the outline and fill passes answer is dropped,
  // and a path without a closed subpath ends with RP_OK.
  int32_t result = RP_OK;
  if (contents->ownStyle) {
    OutlinePass(style, count, points, types, bounds, flag, true);
    FillPass(style, count, points, types, bounds, flag);
  }
  if (HasClosedSubpath(count, types)) result = ContentsPass(contents, count, points, types);
  if (contents->ownStyle) OutlinePass(style, count, points, types, bounds, flag, false);
  return result;
}

int32_t CContentsClipDevice::OutlinePass(const StyleRec* style, uint16_t count, const PointL* points,
                                         const uint8_t* types, const RectL* bounds, int32_t flag, bool behind) {
  // DrawPath calls this with both values of behind, so an outline is drawn once: before the fill
  // when PEN_BEHIND is set, else after the contents.
  if (!PenHasOutline(style->pen) || ((style->pen->flags & PEN_BEHIND) != 0) != behind) return RP_OK;
  StyleRec outline = {nullptr, style->pen, nullptr, 0, nullptr, nullptr};
  return next->DrawPath(&outline, count, points, types, bounds, flag);
}

int32_t CContentsClipDevice::PushPathClip(uint16_t count, const PointL* points, const uint8_t* types) {
  ClipShape shape = {};
  shape.state = CLIP_POLYGON;
  shape.count = count;
  shape.points = const_cast<PointL*>(points);
  shape.types = const_cast<uint8_t*>(types);
  return next->PushClip(&shape, 1, 1, 2, 0);
}

int32_t CContentsClipDevice::FillPass(const StyleRec* style, uint16_t count, const PointL* points,
                                      const uint8_t* types, const RectL* bounds, int32_t flag) {
  if (style->fill == nullptr) return RP_OK;
  StyleRec fill = {style->fill, nullptr, nullptr, style->word, nullptr, nullptr};
  if (style->word == 0) return next->DrawPath(&fill, count, points, types, bounds, flag);
  // The bounds painted through the path.
  const int32_t pushed = PushPathClip(count, points, types);
  if (pushed != RP_OK) return pushed;
  RectL box;
  if (bounds != nullptr) box = *bounds;
  else BoundsOfPoints(points, count, &box);
  PointL corners[5];
  uint8_t cornerTypes[5];
  RectToClosedPath(box.x0, box.top, box.x1, box.bottom, corners, cornerTypes);
  const int32_t result = next->DrawPath(&fill, 5, corners, cornerTypes, &box, flag);
  static_cast<ContentsRec*>(style->contents)->pending = 0;
  next->PopClip();
  return result;
}

int32_t CContentsClipDevice::ContentsPass(ContentsRec* contents, uint16_t count, const PointL* points,
                                          const uint8_t* types) {
  COutputDevice* last = this;
  while (last->next != nullptr) last = last->next;
  for (int32_t start = 0; start < count;) {
    // A group runs from a move-to that starts one up to the next.
    int32_t end = start + 1;
    while (end < count && !((types[end] & NODE_KIND_MASK) == NODE_MOVE && (types[end] & NODE_GROUP))) ++end;
    // The cast loses nothing, as end never passes count. With group starts at nodes 0 and 5 of 9,
    // the lengths are 5 and 4.
    const auto length = static_cast<uint16_t>(end - start);
    RectL groupBounds;
    BoundsOfPoints(points + start, length, &groupBounds);
    if (next->IsVisible(&groupBounds) != 0) {
      const int32_t pushed = PushPathClip(length, points + start, types + start);
      if (pushed != RP_OK) return pushed;
      const int32_t drawn = last->DrawContents(contents->id);
      contents->pending = 0;
      next->PopClip();
      // The stop is answered after the pop, so this early return leaves no clip of its own behind.
      if (drawn == 0) return RP_STOPPED;
    }
    start = end;
  }
  return RP_OK;
}
