// The smoothed kernels. Each pixel follows one rule: no neighbour of its 2 x 2 block in the
// valid rect leaves it, as does a block whose neighbours the mask all refuses and whose own
// pixel lies outside the rect; a block inside one source tile, with no mask, takes the integer
// bilinear blend (each column first, then across); every other block takes the weighted edge
// value of its neighbours that count. Runs of samples that stay inside one tile's interior go
// through a loop of their own.
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/transforms/xform_access.h"
#include "raster/transforms/xform_kernels.h"
#include "raster/transforms/xform_wide.h"

namespace {

// Pixels whose channels are their bytes.
template <int N>
struct DirectLayout {
  static constexpr int kSourceBytes = N;
  static constexpr int kChannels = N;
  static constexpr int kDestBytes = N;
  const uint8_t* Color(const uint8_t* pixel) const { return pixel; }
  void Store(uint8_t* out, const int* v) const {
    for (int c = 0; c < N; ++c) out[c] = uint8_t(v[c]);
  }
};

// 8-bit indices whose channels are their palette colour's blue, green and red; the result is
// the index of the nearest entry.
struct PalettedLayout {
  static constexpr int kSourceBytes = 1;
  static constexpr int kChannels = 3;
  static constexpr int kDestBytes = 1;
  const uint8_t* colors;  // 256 entries, those past the palette's count black
  PalInvMap* map;
  const uint8_t* entries;
  const uint8_t* Color(const uint8_t* pixel) const { return colors + *pixel * 3; }
  void Store(uint8_t* out, const int* v) const {
    *out = uint8_t(PalMapNearest(map, v[2], v[1], v[0], entries));
  }
};

template <class L>
void InteriorPixel(const L& layout, const uint8_t* low, int32_t rowBytes, int32_t fx, int32_t fy,
                   uint8_t* out) {
  const uint8_t* p00 = layout.Color(low);
  const uint8_t* p10 = layout.Color(low + L::kSourceBytes);
  const uint8_t* p01 = layout.Color(low + rowBytes);
  const uint8_t* p11 = layout.Color(low + rowBytes + L::kSourceBytes);
  int v[L::kChannels];
  for (int c = 0; c < L::kChannels; ++c) {
    const int32_t c0 = (p00[c] * (XFORM_UNIT - fy) + p01[c] * fy) >> XFORM_SHIFT;
    const int32_t c1 = (p10[c] * (XFORM_UNIT - fy) + p11[c] * fy) >> XFORM_SHIFT;
    v[c] = (c0 * (XFORM_UNIT - fx) + c1 * fx) >> XFORM_SHIFT;
  }
  layout.Store(out, v);
}

// A run of samples, at positions from 0 up, whose blocks lie inside tile t: byte pixels eight
// at a time where the processor can, the rest one by one.
template <class L>
void InteriorRun(const L& layout, const TileRec* t, int64_t sx, int64_t sy, int64_t dx, int64_t dy,
                 int64_t count, uint8_t* out) {
  const uint8_t* data = t->data;
  const int32_t rowBytes = t->rowBytes;
  int64_t lx = sx - (int64_t{t->rect.x0} << XFORM_SHIFT);
  int64_t ly = sy - (int64_t{t->rect.bottom} << XFORM_SHIFT);
  if constexpr (L::kChannels == L::kSourceBytes) {
    const int64_t done =
        XformInteriorWide(data, rowBytes, L::kSourceBytes, lx, ly, dx, dy, count, out);
    lx += done * dx;
    ly += done * dy;
    out += done * L::kDestBytes;
    count -= done;
  }
  for (; count > 0; --count, lx += dx, ly += dy, out += L::kDestBytes) {
    const uint8_t* low =
        data + (ly >> XFORM_SHIFT) * rowBytes + (lx >> XFORM_SHIFT) * L::kSourceBytes;
    InteriorPixel(layout, low, rowBytes, int32_t(lx & (XFORM_UNIT - 1)),
                  int32_t(ly & (XFORM_UNIT - 1)), out);
  }
}

template <class L>
int SmoothSpan(const XformSpan* s, const L& layout) {
  XformSource src;
  XformSourceOf(&src, s->source);
  const RectL& valid = src.valid;
  XformHolds holds = {s->held, {}, {}};
  XformCounts counts = {1, 0, 0, 0};
  int64_t sx = s->sx, sy = s->sy;
  const int64_t dx = s->dx, dy = s->dy;
  TileRec* dtile = s->rowTiles;
  int ok = 1;
  for (int32_t x = s->x0; ok && x <= s->x1;) {
    dtile = XformDestTile(dtile, x);
    if (!dtile) {
      ok = 0;
      break;
    }
    const int32_t end = std::min(s->x1, dtile->rect.x1);
    uint8_t* out = dtile->data + s->rowOffset + int64_t{x - dtile->rect.x0} * L::kDestBytes;
    while (x <= end) {
      const XformAxis ax = XformSplit(sx), ay = XformSplit(sy);
      const bool a = XformInRect(valid, ax.i, ay.i);
      const bool b = XformInRect(valid, ax.i + 1, ay.i + 1);
      const TileRec* t = nullptr;
      bool oneTile = false;
      if (a) {
        t = XformHold(holds.set, &holds.pixel[0], src.image, int32_t(ax.i), int32_t(ay.i));
        if (!t) {
          ok = 0;
          break;
        }
        oneTile = ax.i < t->rect.x1 && ay.i < t->rect.top;
      }
      int64_t step = 1;
      if (!a && !b) {
        // Nothing of the block in the source: the pixel keeps its content.
      } else if (a && b && oneTile && !src.mask) {
        if (sx >= 0 && sy >= 0) {
          const int64_t most = end - x;
          const int64_t originX = int64_t{t->rect.x0} << XFORM_SHIFT;
          const int64_t originY = int64_t{t->rect.bottom} << XFORM_SHIFT;
          step = 1 + std::min(XformStepsWithin(sx, dx, originX,
                                               (int64_t{t->rect.x1} << XFORM_SHIFT) - 1, most),
                              XformStepsWithin(sy, dy, originY,
                                               (int64_t{t->rect.top} << XFORM_SHIFT) - 1, most));
          InteriorRun(layout, t, sx, sy, dx, dy, step, out);
        } else {
          const uint8_t* low =
              TileRowAddress(t, int32_t(ay.i)) + (ax.i - t->rect.x0) * L::kSourceBytes;
          InteriorPixel(layout, low, t->rowBytes, ax.f, ay.f, out);
        }
        counts.interior += step;
      } else {
        XformBlock block;
        if (!XformGatherBlock(&block, &holds, src.image, src.mask, valid, ax.i, ay.i,
                              ax.i - src.maskLeft, ay.i - src.maskBottom, ax.f, ay.f, XFORM_UNIT)) {
          ok = 0;
          break;
        }
        // Weights summing to 0 fall back on the block's own pixel whenever it lies in the
        // source, on a tile's edge as inside a tile, else on the last neighbour that counted;
        // a block none of whose neighbours count and whose own pixel lies outside is a sample
        // that misses the source, and the pixel keeps its content.
        const uint8_t* own = nullptr;
        if (a) {
          own = layout.Color(TileRowAddress(t, int32_t(ay.i)) +
                             (ax.i - t->rect.x0) * L::kSourceBytes);
        } else if (block.last >= 0) {
          own = layout.Color(block.pixel[block.last]);
        }
        if (own) {
          int v[L::kChannels];
          for (int c = 0; c < L::kChannels; ++c) {
            v[c] = XformBlockValue(
                block, [&](const uint8_t* p) { return layout.Color(p)[c]; }, own[c]);
          }
          layout.Store(out, v);
        }
        if (a && b && !src.mask) {
          ++counts.straddles;
        } else {
          ++counts.edges;
        }
      }
      x += int32_t(step);
      sx += step * dx;
      sy += step * dy;
      out += step * L::kDestBytes;
    }
  }
  ok &= XformHoldsRelease(&holds);
  XformCountsTake(s, counts);
  return ok;
}

}  // namespace

int XformSmooth1(const XformSpan* span) { return SmoothSpan(span, DirectLayout<1>{}); }
int XformSmooth3(const XformSpan* span) { return SmoothSpan(span, DirectLayout<3>{}); }
int XformSmooth4(const XformSpan* span) { return SmoothSpan(span, DirectLayout<4>{}); }

int XformSmoothPaletted(const XformSpan* span) {
  PaletteRec* palette = span->source->palette;
  PalInvMap* map = PalLookupMap(palette);
  if (!map) {
    XformCountsTake(span, {1, 0, 0, 0});
    return 1;
  }
  uint8_t colors[256 * 3] = {};
  const int count = std::clamp<int>(palette->count, 0, 256);
  std::copy(PalEntries(palette), PalEntries(palette) + count * 3, colors);
  return SmoothSpan(span, PalettedLayout{colors, map, PalEntries(palette)});
}
