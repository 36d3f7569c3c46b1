// The nearest kernels: the span is trimmed at both ends to the samples whose pixel lies in the
// source (for an affine mapping those of a row are contiguous), and each sample in between
// copies its pixel, one source tile locked at a time; 1-bit pixels copy their bit.
#include <cstring>

#include "raster/transforms/xform_access.h"
#include "raster/transforms/xform_kernels.h"
#include "raster/transforms/xform_wide.h"

namespace {

// The span cut to its samples inside the source: false when none is.
bool TrimToSource(const XformSpan* s, int32_t* x0, int32_t* x1, int64_t* sx, int64_t* sy) {
  const int64_t w = s->source->width, h = s->source->height;
  const auto inside = [&](int64_t px, int64_t py) {
    return XformInExtent(px, w) && XformInExtent(py, h);
  };
  int64_t ex = s->sx + int64_t{s->x1 - s->x0} * s->dx, ey = s->sy + int64_t{s->x1 - s->x0} * s->dy;
  *x0 = s->x0;
  *x1 = s->x1;
  *sx = s->sx;
  *sy = s->sy;
  while (*x0 <= *x1 && !inside(ex, ey)) {
    --*x1;
    ex -= s->dx;
    ey -= s->dy;
  }
  while (*x0 <= *x1 && !inside(*sx, *sy)) {
    ++*x0;
    *sx += s->dx;
    *sy += s->dy;
  }
  return *x0 <= *x1;
}

// Steps after the current sample, at most `most`, whose pixels stay in tile t (positions
// between -1 and 0 count as pixel 0).
int64_t StepsInTile(const TileRec* t, int64_t sx, int64_t sy, int64_t dx, int64_t dy,
                    int64_t most) {
  const auto low = [](int32_t first) {
    return first == 0 ? 1 - XFORM_UNIT : int64_t{first} << XFORM_SHIFT;
  };
  const auto high = [](int32_t last) { return ((int64_t{last} + 1) << XFORM_SHIFT) - 1; };
  return std::min(XformStepsWithin(sx, dx, low(t->rect.x0), high(t->rect.x1), most),
                  XformStepsWithin(sy, dy, low(t->rect.bottom), high(t->rect.top), most));
}

inline int64_t PixelOf(int64_t s) { return std::max<int64_t>(s, 0) >> XFORM_SHIFT; }

// Walks the trimmed span destination tile by destination tile and, inside each, source tile by
// source tile, handing `copy` each run: (source tile, destination tile, first destination
// column, count, sx, sy). 1, or 0 when a tile cannot be locked.
template <class Copy>
int WalkSpan(const XformSpan* s, Copy copy) {
  int32_t x0, x1;
  int64_t sx, sy;
  int ok = 1;
  XformSlot held = {};
  if (TrimToSource(s, &x0, &x1, &sx, &sy)) {
    TileRec* dtile = s->rowTiles;
    for (int32_t x = x0; ok && x <= x1;) {
      dtile = XformDestTile(dtile, x);
      if (!dtile) {
        ok = 0;
        break;
      }
      const int32_t end = std::min(x1, dtile->rect.x1);
      while (x <= end) {
        const TileRec* t =
            XformHold(s->held, &held, s->source, int32_t(PixelOf(sx)), int32_t(PixelOf(sy)));
        if (!t) {
          ok = 0;
          break;
        }
        const int64_t n = 1 + StepsInTile(t, sx, sy, s->dx, s->dy, end - x);
        copy(t, dtile, x, n, sx, sy);
        x += int32_t(n);
        sx += n * s->dx;
        sy += n * s->dy;
      }
    }
  }
  ok &= XformHoldRelease(s->held, &held);
  XformCountsTake(s, {1, 0, 0, 0});
  return ok;
}

template <int N>
int NearestSpan(const XformSpan* s) {
  return WalkSpan(s, [s](const TileRec* t, const TileRec* d, int32_t x, int64_t n, int64_t sx,
                         int64_t sy) {
    uint8_t* out = d->data + s->rowOffset + int64_t{x - d->rect.x0} * N;
    // Locals, so that the stores cannot be taken to change them.
    const uint8_t* data = t->data;
    const int64_t rowBytes = t->rowBytes, dx = s->dx, dy = s->dy;
    const int64_t left = t->rect.x0, bottom = t->rect.bottom;
    const int64_t wide = XformNearestWide(data, int32_t(rowBytes), N, sx - (left << XFORM_SHIFT),
                                          sy - (bottom << XFORM_SHIFT), dx, dy, n, out);
    out += wide * N;
    sx += wide * dx;
    sy += wide * dy;
    for (int64_t k = wide; k < n; ++k, out += N, sx += dx, sy += dy) {
      const uint8_t* p = data + (PixelOf(sy) - bottom) * rowBytes + (PixelOf(sx) - left) * N;
      std::memcpy(out, p, N);
    }
  });
}

}  // namespace

int XformNearest1(const XformSpan* span) { return NearestSpan<1>(span); }
int XformNearest3(const XformSpan* span) { return NearestSpan<3>(span); }
int XformNearest4(const XformSpan* span) { return NearestSpan<4>(span); }

int XformNearestBits(const XformSpan* span) {
  return WalkSpan(span, [span](const TileRec* t, const TileRec* d, int32_t x, int64_t n, int64_t sx,
                               int64_t sy) {
    uint8_t* row = d->data + span->rowOffset;
    const int64_t left = t->rect.x0, bottom = t->rect.bottom;
    for (int64_t k = 0; k < n; ++k, sx += span->dx, sy += span->dy) {
      const int64_t ix = PixelOf(sx) - left;
      const uint8_t* src = t->data + (PixelOf(sy) - bottom) * t->rowBytes;
      const int64_t at = x + k - d->rect.x0;
      const uint8_t bit = uint8_t(0x80 >> (at & 7));
      if (src[ix >> 3] & (0x80 >> (ix & 7))) {
        row[at >> 3] |= bit;
      } else {
        row[at >> 3] &= uint8_t(~bit);
      }
    }
  });
}
