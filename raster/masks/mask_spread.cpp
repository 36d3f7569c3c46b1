#include "raster/masks/mask_spread.h"

#include <algorithm>
#include <cstring>

#include "raster/image_rec.h"
#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_profile.h"

namespace {

// One spread over a line: the table, the distance, the edge level when the edge flag is set,
// and the direction: a grow raises pixels and skips level 0, a shrink lowers them and skips 255.
struct Spread {
  const MaskSpreadTable* table;
  int32_t count;
  bool edge;
  uint8_t edgeLevel;
  bool grow;
};

template <bool Grow>
inline bool Holds(uint8_t level, uint8_t pushed) {
  return Grow ? level >= pushed : level <= pushed;
}

// The level pushed from a pixel at `x` (or a virtual one beyond an end) to the pixels before it,
// from the nearest on: each takes its distance's entry of the row, and the walk ends at the first
// pixel that already holds as much, which an earlier walk has mostly carried further. A walk
// past an end of the line changes nothing more, so it stops there.
template <bool Grow>
void WalkDown(uint8_t* q, int64_t x, const uint8_t* row, int32_t count) {
  const int64_t steps = std::min<int64_t>(count, x);
  for (int64_t d = 1; d <= steps; ++d) {
    uint8_t& p = q[x - d];
    if (Holds<Grow>(p, row[d])) return;
    p = row[d];
  }
}

template <bool Grow>
void WalkUp(uint8_t* q, int64_t x, int32_t length, const uint8_t* row, int32_t count) {
  const int64_t steps = std::min<int64_t>(count, length - 1 - x);
  for (int64_t d = 1; d <= steps; ++d) {
    uint8_t& p = q[x + d];
    if (Holds<Grow>(p, row[d])) return;
    p = row[d];
  }
}

// Each pixel's own level is its row's entry at distance 0, which it holds already.
template <bool Grow>
void SpreadLine(uint8_t* q, const uint8_t* read, int32_t length, const Spread& s, bool column) {
  constexpr uint8_t SKIP = Grow ? 0 : 255;
  const auto up = [&] {
    for (int32_t x = length - 1; x >= 0; --x) {
      if (read[x] != SKIP) WalkUp<Grow>(q, x, length, s.table->row[read[x]], s.count);
    }
    if (s.edge) WalkUp<Grow>(q, -1, length, s.table->row[s.edgeLevel], s.count);
  };
  const auto down = [&] {
    for (int32_t x = 0; x < length; ++x) {
      if (read[x] != SKIP) WalkDown<Grow>(q, x, s.table->row[read[x]], s.count);
    }
    if (s.edge) WalkDown<Grow>(q, length, s.table->row[s.edgeLevel], s.count);
  };
  // Rows push to the left first, columns towards their top first.
  if (column) {
    up();
    down();
  } else {
    down();
    up();
  }
}

template <bool Column>
void Line(uint8_t* line, int32_t length, uint8_t* read, const void* data) {
  const Spread& s = *static_cast<const Spread*>(data);
  std::memcpy(read, line, size_t(length));
  if (s.grow) {
    SpreadLine<true>(line, read, length, s, Column);
  } else {
    SpreadLine<false>(line, read, length, s, Column);
  }
}

int SpreadPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
               int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect, bool grow) {
  if (!mask || mask->type != IMG_MASK8) return 0;
  RectL area;
  RectOfImage(&area, mask);
  if ((rect && !RectIntersect(&area, &area, rect)) || RectIsEmpty(&area) || count <= 0) {
    return 1;
  }
  count = std::min(count, std::max(mask->width, mask->height));
  MaskSpreadTable* table =
      ImgBlurWeights(grow ? MASK_TABLE_GROW : MASK_TABLE_SHRINK, count, profile, flat);
  if (!table) return 0;
  const Spread spread = {table, count, edgeFlag != 0, uint8_t(std::clamp(edgeLevel, 0, 255)),
                         grow};
  MaskProgress progress;
  MaskProgressBegin(&progress, ctx, uint32_t(RectWidth(area)) + uint32_t(RectHeight(area)));
  const MaskLinePass pass = {mask,     area,       Line<false>,
                             Line<true>, &spread, std::max(RectWidth(area), RectHeight(area)),
                             &progress};
  const int ok = MaskRunLines(&pass);
  ImgFreeBlurWeights(table);
  return ok;
}

}  // namespace

int ImgMaskGrowPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                    int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect) {
  return SpreadPass(ctx, mask, count, profile, edgeFlag, edgeLevel, flat, rect, true);
}

int ImgMaskShrinkPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                      int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect) {
  return SpreadPass(ctx, mask, count, profile, edgeFlag, edgeLevel, flat, rect, false);
}
