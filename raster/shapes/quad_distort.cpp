/*
 * Warps a rectangle of one image onto a quadrilateral of another by nearest-pixel copying, without
 * blending. The four sides are walked first, each leaving in a table, one entry per row of the
 * quad's bounds, where it crosses that row and which fixed-point source position belongs there.
 * Each row is then filled between paired crossings, with the source position stepped linearly from
 * the left crossing to the right. An 8-bit source mask goes through the same table in a second
 * pass, after the table has been shifted in place to the mask's coordinates, so the image pass
 * must come first.
 */
#include "raster/shapes/quad_distort.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "raster/progress_steps.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"

namespace {

// One source pixel in the fixed-point form of every u and v here.
constexpr int64_t kOne = int64_t{1} << QUAD_FRACTION_BITS;

// The source pixel nearest a fixed-point position, held inside the rect's range.
int32_t Nearest(int64_t p, int32_t low, int32_t high) {
  // Half a pixel is added before the shift rounds down: 2.5 gives 3 and -0.5 gives 0. The clamp
  // keeps rounded steps from reading outside the rect.
  return int32_t(std::clamp<int64_t>((p + kOne / 2) >> QUAD_FRACTION_BITS, low, high));
}

// Copies one pixel of `bytes` bytes (0: one bit) from the source tile to the destination tile.
template <int bytes>
void CopyPixel(const ImageHeader* destination, const TileRec* to, int32_t x, int32_t y,
               const ImageHeader* source, const TileRec* from, int32_t sx, int32_t sy) {
  const int32_t dx = x - to->rect.x0, sxt = sx - from->rect.x0;
  uint8_t* d = TilePixelAddress(destination, to, dx, y - to->rect.bottom);
  const uint8_t* s = TilePixelAddress(source, from, sxt, sy - from->rect.bottom);
  if constexpr (bytes == 0) {
    // The leftmost pixel is the high bit: dx 10 uses bit 0x80 >> 2 = 0x20 of its byte, and the
    // other seven bits must survive the write.
    const uint8_t bit = uint8_t(0x80 >> (dx % 8));
    const bool set = *s & (0x80 >> (sxt % 8));
    *d = set ? uint8_t(*d | bit) : uint8_t(*d & ~bit);
  } else {
    for (int k = 0; k < bytes; ++k) d[k] = s[k];
  }
}

// Copies one span, `a` being its left crossing and `b` its right, both ends included. An empty
// span or a row outside the clip counts as done; 0 means a tile could not be held or released, and
// pixels copied before that stay.
template <int bytes>
int RowCopy(ImageHeader* destination, const RectL& clip, ImageHeader* source,
            const RectL& sourceRect, const QuadCrossing& a, const QuadCrossing& b) {
  const int64_t n = int64_t{b.x} - a.x + 1;
  if (n < 1 || a.y < clip.bottom || a.y > clip.top) return 1;
  // Endpoints onto endpoints: the span's last pixel takes the right crossing's position.
  const int64_t du = n > 1 ? (b.u - a.u) / (n - 1) : 0, dv = n > 1 ? (b.v - a.v) / (n - 1) : 0;
  // The steps come from the whole span and only the start moves, so clipping does not shift the
  // picture. For x 10..14 and u 0..8 pixels the step is 2; with the clip starting at 12, u starts
  // at 4.
  const int64_t first = std::max<int64_t>(a.x, clip.x0), last = std::min<int64_t>(b.x, clip.x1);
  int64_t u = a.u + (first - a.x) * du, v = a.v + (first - a.x) * dv;
  TileRec* to = nullptr;
  TileRec* from = nullptr;
  int ok = 1;
  for (int64_t x = first; x <= last; ++x, u += du, v += dv) {
    const int32_t sx = Nearest(u, sourceRect.x0, sourceRect.x1);
    const int32_t sy = Nearest(v, sourceRect.bottom, sourceRect.top);
    if (!TileHoldAt(&to, destination, int32_t(x), a.y, TileLockForWrite) ||
        !TileHoldAt(&from, source, sx, sy, TileLockForRead)) {
      ok = 0;
      break;
    }
    CopyPixel<bytes>(destination, to, int32_t(x), a.y, source, from, sx, sy);
  }
  // Kept in a variable so that a failed release here cannot keep the source tile from being
  // released on the next line.
  const int released = TileReleaseHeld(&to);
  return TileReleaseHeld(&from) && released && ok;
}

using RowCopyFn = int (*)(ImageHeader*, const RectL&, ImageHeader*, const RectL&,
                          const QuadCrossing&, const QuadCrossing&);

// Chooses the copy by pixel size alone, since values move unconverted. Null marks a form that
// cannot be distorted, such as a paletted image of other than 8 bits.
RowCopyFn RowCopyFor(const ImageHeader* image) {
  switch (image->type) {
    case IMG_BITS1: return QuadRowCopy1;
    case IMG_GRAY8:
    case IMG_MASK8: return QuadRowCopy8;
    case IMG_PALETTED: return image->bitsPerPixel == 8 ? QuadRowCopy8 : nullptr;
    case IMG_RGB24:
    case IMG_LAB24: return QuadRowCopy24;
    case IMG_CMYK32: return QuadRowCopy32;
    default: return nullptr;
  }
}

// Copies every row of the table, from the bound's bottom, into the destination's clip.
int CopyRows(ProgressSteps* steps, uint32_t doneBefore, ImageHeader* target,
             ImageHeader* from, const RectL& sourceRect, const QuadRowCrossings* rows,
             const RectL& bound, RowCopyFn copy) {
  const RectL& clip = target->clipRect;
  // The table starts at bound.bottom, not at the clip, so rows are still indexed from the bound
  // after this cut.
  const int64_t lo = std::max(bound.bottom, clip.bottom), hi = std::min(bound.top, clip.top);
  for (int64_t y = lo; y <= hi; ++y) {
    const QuadRowCrossings& row = rows[y - bound.bottom];
    int ok = 1;
    // Crossings are sorted by x, so neighbours pair up as left and right ends. A row with any
    // other count than 2 or 4 is left unpainted.
    if (row.count == 2) {
      ok = copy(target, clip, from, sourceRect, row.at[0], row.at[1]);
    } else if (row.count == 4) {
      // The right span goes first, so a pixel both spans share ends with the left one's value:
      // with crossings at 2, 5, 5 and 9, pixel 5 comes from the span 2..5.
      ok = copy(target, clip, from, sourceRect, row.at[2], row.at[3]) &&
           copy(target, clip, from, sourceRect, row.at[0], row.at[1]);
    }
    // Progress counts rows from the bound's bottom, including those the clip skipped; a 0 from it
    // ends the copy as a failure.
    if (!ok || !ProgressStepsAt(steps, doneBefore + uint32_t(y - bound.bottom + 1))) return 0;
  }
  return 1;
}

// Moves every crossing's source position by (-x, -y) pixels: from the source's coordinates to
// its mask's.
void ShiftSource(QuadRowCrossings* rows, int64_t count, int32_t x, int32_t y) {
  for (int64_t r = 0; r < count; ++r) {
    for (int32_t i = 0; i < rows[r].count; ++i) {
      rows[r].at[i].u -= int64_t{x} * kOne;
      rows[r].at[i].v -= int64_t{y} * kOne;
    }
  }
}

}  // namespace

// Keeps the row sorted by x, which the pairing in CopyRows relies on. A new crossing goes before
// older ones of equal x, and a fifth is dropped.
void QuadRowInsert(QuadRowCrossings* row, int64_t u, int64_t v, int32_t x, int32_t y) {
  if (row->count >= 4) return;
  int32_t at = row->count;
  while (at > 0 && row->at[at - 1].x >= x) {
    row->at[at] = row->at[at - 1];
    --at;
  }
  row->at[at] = {u, v, x, y};
  ++row->count;
}

// Adds one side's crossings to the table, (su, sv) being the source position at p0 and (tu, tv) at
// q0. The ends are swapped together with their source positions so that the walk runs upwards.
void QuadEdgeScan(QuadRowCrossings* rows, const RectL& bound, int64_t su, int64_t sv, int64_t tu,
                  int64_t tv, const POINT& p0, const POINT& q0) {
  POINT p = p0, q = q0;
  if (p.y > q.y) {
    std::swap(p, q);
    std::swap(su, tu);
    std::swap(sv, tv);
  }
  const int64_t span = int64_t{q.y} - p.y;
  if (span == 0) return;  // a level edge's row is met by the edges at its ends
  // Steps per row that reach the upper end exactly.
  const int64_t dx = ((int64_t{q.x} - p.x) * kOne) / span;
  const int64_t du = (tu - su) / span, dv = (tv - sv) / span;
  // The upper row is left to the edge that starts there, or a corner joining two rising edges
  // would count twice. No edge starts on the bound's top row, so there it is kept: an edge from y
  // 2 to 5 gives rows 2..4, or 2..5 when the top is 5.
  const int64_t upper = q.y == bound.top ? q.y : int64_t{q.y} - 1;
  const int64_t from = std::max<int64_t>(p.y, bound.bottom), to = std::min<int64_t>(upper, bound.top);
  for (int64_t y = from; y <= to; ++y) {
    const int64_t k = y - p.y;
    // The upper end itself takes its own values, free of the steps' rounding.
    const bool end = y == q.y;
    // From (0, 0) to (10, 4) the step is 2.5, so rows 0..3 get x 0, 2, 5 and 7 after the shift
    // rounds down, and row 4, if kept, gets exactly 10.
    const int64_t x = end ? int64_t{q.x} * kOne : int64_t{p.x} * kOne + k * dx;
    const int64_t u = end ? tu : su + k * du, v = end ? tv : sv + k * dv;
    QuadRowInsert(&rows[y - bound.bottom], u, v, int32_t(x >> QUAD_FRACTION_BITS), int32_t(y));
  }
}

int QuadRowCopy1(ImageHeader* destination, const RectL& clip, ImageHeader* source,
                 const RectL& sourceRect, const QuadCrossing& a, const QuadCrossing& b) {
  return RowCopy<0>(destination, clip, source, sourceRect, a, b);
}
int QuadRowCopy8(ImageHeader* destination, const RectL& clip, ImageHeader* source,
                 const RectL& sourceRect, const QuadCrossing& a, const QuadCrossing& b) {
  return RowCopy<1>(destination, clip, source, sourceRect, a, b);
}
int QuadRowCopy24(ImageHeader* destination, const RectL& clip, ImageHeader* source,
                  const RectL& sourceRect, const QuadCrossing& a, const QuadCrossing& b) {
  return RowCopy<3>(destination, clip, source, sourceRect, a, b);
}
int QuadRowCopy32(ImageHeader* destination, const RectL& clip, ImageHeader* source,
                  const RectL& sourceRect, const QuadCrossing& a, const QuadCrossing& b) {
  return RowCopy<4>(destination, clip, source, sourceRect, a, b);
}

// The quad's points take the source rect's left top, right top, right bottom and left bottom
// corners, in that order. Without a destination, a new image the size of the quad's bounds is
// returned and belongs to the caller. On null, a destination passed in may already hold some of
// the copied rows.
ImageHeader* ImgDistortToQuad(DrawContext* ctx, ImageHeader* destination, ImageHeader* source,
                              const RectL* sourceRect, const POINT* quad) {
  if (!ctx || !source || !source->tileRows || !sourceRect || !quad) return nullptr;
  const RowCopyFn copy = RowCopyFor(source);
  if (!copy) return nullptr;
  // Pixels are copied as raw bytes, so type and palette must agree; palettes are compared by
  // pointer, not by content.
  if (destination && (destination->type != source->type ||
                      (source->type == IMG_PALETTED && destination->palette != source->palette) ||
                      !destination->tileRows)) {
    return nullptr;
  }
  // The source rect, inside the source.
  RectL rect, whole, cut;
  RectNormalize(&rect, sourceRect);
  RectOfImage(&whole, source);
  // Only the part inside the source is used, and it is stretched over the whole quad. A rect
  // entirely outside fails.
  if (!RectIntersect(&cut, &rect, &whole)) return nullptr;
  POINT points[4];
  std::copy(quad, quad + 4, points);
  RectL bound;
  RectBoundPoints(&bound, points, 4);
  // Bounds include both ends, so x 10..19 is 10 wide; 64 bits keep the difference of extreme
  // coordinates from overflowing.
  const int64_t W = int64_t{bound.x1} - bound.x0 + 1, H = int64_t{bound.top} - bound.bottom + 1;
  if (W > INT32_MAX || H > INT32_MAX) return nullptr;
  ImageHeader* made = nullptr;
  if (!destination) {
    made = source->type == IMG_PALETTED
               ? ImgCreatePaletted(source->palette, int32_t(W), int32_t(H), source->bitsPerPixel,
                                   1, source->resolutionX, source->resolutionY, IMG_STORE_TILES,
                                   nullptr, nullptr)
               : ImgCreate(source->type, int32_t(W), int32_t(H), source->resolutionX,
                           source->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
    if (!made) return nullptr;
    const MaskRec* record = ImgGetTransparency(source);
    if (!record || !record->runs) {
      // The outside of the quadrilateral takes the back colour, painted plainly.
      DrawContext* plain = CtxCreate();
      ColorRec back;
      CtxGetBackColor(&back, ctx);
      const RectL all = {0, int32_t(H - 1), int32_t(W - 1), 0};
      const int painted = plain && ImgPaintRect(plain, made, &all, &back);
      CtxFree(plain);
      if (!painted) {
        ImgFree(made);
        return nullptr;
      }
    }
    // Points and bound move together into the new image's coordinates, because the bound's bottom
    // indexes the table: with bounds starting at (10, 5), corner (12, 7) becomes (2, 2).
    for (POINT& p : points) p = {LONG(int64_t{p.x} - bound.x0), LONG(int64_t{p.y} - bound.bottom)};
    bound = {0, int32_t(H - 1), int32_t(W - 1), 0};
    destination = made;
  }
  // Zeroed memory gives every row a crossing count of 0, which QuadRowInsert needs to start from.
  auto* rows = static_cast<QuadRowCrossings*>(MemCalloc(size_t(H), sizeof(QuadRowCrossings)));
  ImageHeader* sourceMask = ImgGetMask(source);
  ImageHeader* mask = nullptr;
  int ok = rows != nullptr;
  if (ok) {
    // The right and top positions are those of the last pixels, not one past them: columns 0..99
    // run from 0 to 99 pixels.
    const int64_t left = int64_t{cut.x0} * kOne, right = int64_t{cut.x1} * kOne;
    const int64_t top = int64_t{cut.top} * kOne, bottom = int64_t{cut.bottom} * kOne;
    QuadEdgeScan(rows, bound, left, top, right, top, points[0], points[1]);
    QuadEdgeScan(rows, bound, right, top, right, bottom, points[1], points[2]);
    QuadEdgeScan(rows, bound, right, bottom, left, bottom, points[2], points[3]);
    QuadEdgeScan(rows, bound, left, bottom, left, top, points[3], points[0]);
    ProgressSteps steps;
    // H is at most INT32_MAX, so doubling it for the mask pass still fits 32 unsigned bits.
    const uint32_t rowsTotal = uint32_t(std::min<int64_t>(H, UINT32_MAX / 2));
    ProgressStepsBegin(&steps, ctx, sourceMask ? 2 * rowsTotal : rowsTotal,
                       ImgProgressLoopSteps(ctx));
    ok = CopyRows(&steps, 0, destination, source, cut, rows, bound, copy);
    if (ok && sourceMask && sourceMask->type == IMG_MASK8) {
      // The mask, distorted alike into a new mask of the destination's size; its pixel (0, 0)
      // lies on the source's pixel at the corner of its rect.
      mask = ImgCreate(IMG_MASK8, destination->width, destination->height, 0, 0,
                       IMG_STORE_TILES, nullptr, nullptr);
      const RectL& at = source->maskRect;
      // With the mask's rect starting at column 20, source column 25 becomes mask column 5. From
      // here on the table no longer fits the source image.
      ShiftSource(rows, H, at.x0, at.bottom);
      RectL maskWhole, maskCut;
      RectOfImage(&maskWhole, sourceMask);
      const RectL shifted = {int32_t(int64_t{cut.x0} - at.x0), int32_t(int64_t{cut.top} - at.bottom),
                             int32_t(int64_t{cut.x1} - at.x0), int32_t(int64_t{cut.bottom} - at.bottom)};
      // Cleared first, because the copy writes only inside the quad and the rest must read as 0.
      ok = mask && ImgFillLevel(mask, 0);
      // A mask that does not reach the source rect leaves the destination's mask empty.
      if (ok && RectIntersect(&maskCut, &shifted, &maskWhole)) {
        ok = CopyRows(&steps, rowsTotal, mask, sourceMask, maskCut, rows, bound, QuadRowCopy8);
      }
      if (ok) {
        ImageHeader* previous = nullptr;
        ImgSetMask(&previous, nullptr, destination, mask, nullptr);
        if (previous != mask) ImgFree(previous);
        // The destination holds the mask now; clearing the pointer keeps the ImgFree below from
        // freeing it. After a failure that call frees a mask not yet handed over.
        mask = nullptr;
      }
    }
  }
  ImgFree(mask);
  MemFree(rows);
  if (!ok) {
    ImgFree(made);
    return nullptr;
  }
  return destination;
}
