#include "raster/masks/mask_hills.h"

#include <algorithm>
#include <cstring>

#include "raster/image_rec.h"
#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_bounds.h"

namespace {

struct Hill {
  int32_t start, peak, end, resume;
};

// Walks the hills of the line as read, each with the pixels left after it.
template <class Visit>
void EachHill(const uint8_t* read, int32_t length, Visit visit) {
  int32_t at = 0, remaining = length;
  for (;;) {
    Hill h = {at, 0, 0, 0};
    if (!ImgMaskSpanScan(read, &h.start, &h.peak, &h.end, &h.resume, &remaining, 1)) return;
    visit(h, remaining);
    if (remaining == 0) return;
    at = h.resume;
  }
}

// Each hill's rising flank lands `distance` pixels to the left, its falling flank as far to the
// right and the peak level fills the widened middle, all within [lo, resume - 1]: the hill's own
// halves of the valleys beside it. Pixel k of the left side (from start - distance on) takes the
// flank's level at start + k until the peak, pixel k of the right side (from end + distance
// down) the level at end - k; where the two meet, the right one is written last.
void GrowLine(uint8_t* q, int32_t length, uint8_t* read, const void* data) {
  const int64_t distance = *static_cast<const int32_t*>(data);
  std::memcpy(read, q, size_t(length));
  int64_t lo = 0;
  EachHill(read, length, [&](const Hill& h, int32_t) {
    const int64_t hi = h.resume - 1;
    const int64_t left = h.start - distance, right = h.end + distance;
    const int64_t last = (right - left) / 2;
    const int64_t rise = std::max(0, h.peak - h.start), fall = std::max(0, h.end - h.peak);
    for (int64_t k = std::max<int64_t>(0, lo - left); k <= last; ++k) {
      q[left + k] = read[h.start + std::min(k, rise)];
    }
    for (int64_t k = std::max<int64_t>(0, right - hi); k <= last; ++k) {
      q[right - k] = read[h.end - std::min(k, fall)];
    }
    lo = h.resume;
  });
}

// Each flank moves `distance` pixels inwards; the freed outer pixels fall to 0, or to the valley
// level where two hills touch without a gap of zeros.
void ShrinkLine(uint8_t* q, int32_t length, uint8_t* read, const void* data) {
  const int32_t distance = *static_cast<const int32_t*>(data);
  std::memcpy(read, q, size_t(length));
  bool leftAdjacent = false;
  EachHill(read, length, [&](const Hill& h, int32_t remaining) {
    const bool rightAdjacent = remaining > 0 && h.resume == h.end + 1;
    const uint8_t leftFill = leftAdjacent ? read[h.start] : 0;
    const uint8_t rightFill = rightAdjacent ? read[h.end] : 0;
    int32_t x = h.start, y = h.end;
    for (int32_t k = 1; k <= distance && y >= x; ++k) {
      q[x++] = leftFill;
      q[y--] = rightFill;
    }
    bool leftDone = false, rightDone = false;
    for (int32_t a = h.start, b = h.end;; ++x, --y, ++a, --b) {
      leftDone = leftDone || x > h.peak || y < x;
      rightDone = rightDone || y < h.peak || y < x;
      if (leftDone && rightDone) break;
      if (!leftDone) q[x] = read[a];
      if (!rightDone) q[y] = read[b];
    }
    leftAdjacent = rightAdjacent;
  });
  // The mask also shrinks away from the border.
  const size_t cleared = size_t(std::min(distance, length));
  std::memset(q, 0, cleared);
  std::memset(q + length - cleared, 0, cleared);
}

int Rows(DrawContext* ctx, ImageHeader* mask, int32_t distance, MaskLinesFn line) {
  if (!mask || mask->type != IMG_MASK8) return 0;
  if (distance <= 0 || mask->width < 1 || mask->height < 1) return 1;
  distance = std::min(distance, std::max(mask->width, mask->height));
  RectL whole;
  RectOfImage(&whole, mask);
  MaskProgress progress;
  MaskProgressBegin(&progress, ctx, uint32_t(mask->width) + uint32_t(mask->height));
  const MaskLinePass pass = {mask,      whole, line, line, &distance,
                             2 * int64_t{std::max(mask->width, mask->height)}, &progress, 0};
  const int ok = MaskRunLines(&pass);
  if (ok && mask->coverage) ImgRefreshCoverage(mask, nullptr);
  return ok;
}

}  // namespace

int32_t ImgMaskSpanScan(const uint8_t* line, int32_t* start, int32_t* peak, int32_t* end,
                        int32_t* resume, int32_t* remaining, int32_t step) {
  const auto at = [&](int32_t i) { return int32_t{line[int64_t{i} * step]}; };
  int32_t c = *start, n = *remaining;
  // Zeros before the hill.
  while (n > 0 && at(c) == 0) {
    ++c;
    --n;
  }
  const int32_t s = c;
  int32_t p = s, consumed = 0, last = 0;
  // The climb: the peak ends in the middle of the highest plateau.
  if (n > 0) {
    int32_t top = at(s);
    bool toggle = false;
    while (n > 0) {
      const int32_t d = last = at(c);
      const int32_t diff = d - top, next = n > 1 ? at(c + 1) - d : diff;
      if (diff < 0 && next <= 0) break;
      if (diff > 0) {
        toggle = false;
        p = c;
        top = d;
      } else {
        if (toggle) ++p;
        toggle = !toggle;
      }
      ++c;
      --n;
      ++consumed;
      if (d == 0) break;
    }
  }
  // The descent, counting the flat run at its bottom.
  int32_t b = last, flat = 0;
  while (n > 0 && b != 0) {
    const int32_t d = at(c);
    const int32_t diff = d - b, next = n > 1 ? at(c + 1) - d : diff;
    if (diff > 0 && next >= 0) break;
    if (diff < 0) {
      flat = 1;
      b = d;
    } else {
      ++flat;
    }
    ++c;
    --n;
    ++consumed;
  }
  // The valley: the next scan starts from its middle.
  int32_t v = c;
  if (n > 0 || flat > 0) {
    if (b != 0 && n > 0) {
      const int32_t h = flat / 2;
      n += h;
      c -= h;
      consumed -= h;
      v = c;
    } else if (b == 0) {
      while (n > 0 && at(c) == 0) {
        ++c;
        --n;
        ++consumed;
        ++flat;
      }
      if (flat == 0) {
        flat = 1;
        --p;
      }
      v = c;
      c -= flat;
      consumed -= flat;
      if (n > 0) {
        const int32_t h = flat / 2;
        n += h;
        v -= h;
      }
    }
  }
  *start = s;
  *peak = p;
  *end = c - 1;
  *resume = v;
  *remaining = n;
  return consumed;
}

int ImgMaskSpreadRows(DrawContext* ctx, ImageHeader* mask, int32_t distance) {
  return Rows(ctx, mask, distance, MaskByLine<GrowLine>);
}

int ImgMaskShrinkRows(DrawContext* ctx, ImageHeader* mask, int32_t distance) {
  return Rows(ctx, mask, distance, MaskByLine<ShrinkLine>);
}
