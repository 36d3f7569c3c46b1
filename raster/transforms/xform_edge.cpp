// The source view, the held tiles and the edge neighbourhood of the smoothed kernels, the edge
// value of one channel, and the kernels' counts.
#include <atomic>

#include "raster/transforms/xform_access.h"

namespace {

// Independent sums that order no other memory, so relaxed adds from several threads are enough.
std::atomic<int64_t> g_spans{0}, g_interior{0}, g_straddles{0}, g_edges{0};

// Neighbour k steps right by bit 0 and up by bit 1, so k = 2 is (ix, iy + 1). The weights in
// XformGatherBlock are laid out in this same order.
constexpr int kOffsetX[4] = {0, 1, 0, 1};
constexpr int kOffsetY[4] = {0, 0, 1, 1};

// Holds a 64-bit sum at the end of the 32-bit range, where a plain cast would wrap to the other
// side.
int32_t Held32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The edge value of one channel the way ImgXformEdgePixel gives it; `color` maps a neighbour's
// pixel address to the address of its channel bytes.
template <class Color>
uint8_t EdgePixel(const ImageHeader* source, const ImageHeader* mask, int32_t channel, double fx,
                  double fy, double unit, int32_t ix, int32_t iy, int32_t maskX, int32_t maskY,
                  const RectL* valid, Color color) {
  if (!source || !valid) return 0;
  const RectL& v = *valid;
  // The block reaches one pixel right and up, so ix = v.x0 - 1 still passes: its right column lies
  // in the rect. The sums are 64-bit because ix + 1 would overflow at INT32_MAX.
  if (ix > v.x1 || int64_t{ix} + 1 < v.x0 || iy > v.top || int64_t{iy} + 1 < v.bottom) return 0;
  XformHolds holds = {};
  XformBlock block;
  int value = 0;
  if (XformGatherBlock(&block, &holds, source, mask, v, ix, iy, maskX, maskY, fx, fy, unit)) {
    const auto byte = [&](const uint8_t* p) { return color(p)[channel]; };
    // With fx = 0 and only the right column inside, each counted weight is 0, and the last counted
    // neighbour's byte stands in for the average. The test of `last` keeps -1 from being used as
    // an index.
    value = XformBlockValue(block, byte, block.last >= 0 ? byte(block.pixel[block.last]) : 0);
  }
  // Needed after a failed gather too: the tiles locked before the failure are still held in the
  // slots.
  XformHoldsRelease(&holds);
  return uint8_t(value);
}

}  // namespace

void XformSourceOf(XformSource* out, const ImageHeader* image) {
  *out = {image, ImgGetMask(image), {0, image->height - 1, image->width - 1, 0}, 0, 0};
  if (!out->mask) return;
  const RectL& at = image->maskRect;
  // The mask's own pixels placed at the rect's origin: a mask 10 wide at x0 = 5 ends at column 14.
  // Cutting by both rects keeps each valid pixel on an existing mask pixel, even where maskRect is
  // larger than the mask.
  const RectL extent = {at.x0, Held32(int64_t{at.bottom} + out->mask->height - 1),
                        Held32(int64_t{at.x0} + out->mask->width - 1), at.bottom};
  RectIntersect(&out->valid, &out->valid, &at);
  RectIntersect(&out->valid, &out->valid, &extent);
  out->maskLeft = at.x0;
  out->maskBottom = at.bottom;
}

int XformHoldsRelease(XformHolds* holds) {
  int ok = 1;
  for (int k = 0; k < 4; ++k) {
    // Accumulated with &= instead of returning early, so that one failed unlock does not leave the
    // remaining slots locked.
    ok &= XformHoldRelease(holds->set, &holds->pixel[k]);
    ok &= XformHoldRelease(holds->set, &holds->mask[k]);
  }
  return ok;
}

int XformGatherBlock(XformBlock* block, XformHolds* holds, const ImageHeader* image,
                     const ImageHeader* mask, const RectL& valid, int64_t ix, int64_t iy,
                     int64_t maskX, int64_t maskY, double fx, double fy, double unit) {
  // The four weights sum to unit squared: with unit 4, fx 1 and fy 2 they are 6, 2, 6 and 2,
  // together 16. Dividing by the sum of the counted ones therefore also removes the scale.
  block->weight[0] = (unit - fx) * (unit - fy);
  block->weight[1] = fx * (unit - fy);
  block->weight[2] = (unit - fx) * fy;
  block->weight[3] = fx * fy;
  block->weightSum = 0;
  block->last = -1;
  const int32_t pixelBytes = ImgBytesPerPixel(image->type);
  for (int k = 0; k < 4; ++k) {
    const int64_t x = ix + kOffsetX[k], y = iy + kOffsetY[k];
    bool counts = XformInRect(valid, x, y);
    // The mask is consulted only for pixels already inside `valid`, which spares a tile lock for
    // neighbours that are out anyway.
    if (counts && mask) {
      const int64_t mx = maskX + kOffsetX[k], my = maskY + kOffsetY[k];
      const TileRec* t = XformHold(holds->set, &holds->mask[k], mask, Held32(mx), Held32(my));
      // Leaves the block half filled and the earlier tiles held; the caller must discard the block
      // and still release the holds.
      if (!t) return 0;
      counts = TileRowAddress(t, int32_t(my))[mx - t->rect.x0] != 0;
    }
    block->counts[k] = counts;
    if (!counts) continue;
    const TileRec* t = XformHold(holds->set, &holds->pixel[k], image, int32_t(x), int32_t(y));
    if (!t) return 0;
    block->pixel[k] = TileRowAddress(t, int32_t(y)) + (x - t->rect.x0) * pixelBytes;
    block->weightSum += block->weight[k];
    block->last = k;
  }
  return 1;
}

uint8_t ImgXformEdgePixel(const ImageHeader* source, const ImageHeader* mask, int32_t channel,
                          double fx, double fy, double unit, int32_t ix, int32_t iy, int32_t maskX,
                          int32_t maskY, const RectL* valid) {
  if (!source || channel < 0 || channel >= ImgBytesPerPixel(source->type)) return 0;
  return EdgePixel(source, mask, channel, fx, fy, unit, ix, iy, maskX, maskY, valid,
                   [](const uint8_t* p) { return p; });
}

uint8_t ImgXformEdgePixelPal(const ImageHeader* source, const ImageHeader* mask, int32_t channel,
                             double fx, double fy, double unit, int32_t ix, int32_t iy,
                             int32_t maskX, int32_t maskY, const RectL* valid,
                             const uint8_t* colors) {
  if (!colors || channel < 0 || channel > 2) return 0;
  // Three bytes per entry: index 5 with channel 2 reads colors[17].
  return EdgePixel(source, mask, channel, fx, fy, unit, ix, iy, maskX, maskY, valid,
                   [colors](const uint8_t* p) { return colors + *p * 3; });
}

void ImgXformCountsAdd(const XformCounts& counts) {
  g_spans.fetch_add(counts.spans, std::memory_order_relaxed);
  g_interior.fetch_add(counts.interior, std::memory_order_relaxed);
  g_straddles.fetch_add(counts.straddles, std::memory_order_relaxed);
  g_edges.fetch_add(counts.edges, std::memory_order_relaxed);
}

// The four loads are separate, so while kernels are running the figures need not belong to one
// moment.
void ImgXformCountsRead(XformCounts* out) {
  *out = {g_spans.load(), g_interior.load(), g_straddles.load(), g_edges.load()};
}
