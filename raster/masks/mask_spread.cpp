#include "raster/masks/mask_spread.h"

#include <algorithm>
#include <cstring>

#include "raster/image_rec.h"
#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_extremes.h"
#include "raster/masks/mask_profile.h"

namespace {

using Spread = MaskSpreadLines;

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
void Walks(const MaskLines& lines, uint8_t* scratch, const void* data) {
  const Spread& s = *static_cast<const Spread*>(data);
  MaskEachLine(lines, scratch, [&s](uint8_t* line, int32_t length, uint8_t* read) {
    std::memcpy(read, line, size_t(length));
    if (s.grow) {
      SpreadLine<true>(line, read, length, s, Column);
    } else {
      SpreadLine<false>(line, read, length, s, Column);
    }
  });
}

// With a flat profile every pixel pushes its own level the whole distance, and the walks then
// leave each pixel the extreme of the levels within the distance: the maximum for a grow, the
// minimum for a shrink. The lines lie in the block with room of the distance on both sides,
// padded with the edge level (or, without the edge flag, the level that changes nothing), and
// the extremes are found by doubling windows, a row at a time or a block of columns side by
// side; each pixel's lands where its window starts, the distance early.
template <bool Grow>
void FlatLines(const MaskLines& lines, const Spread& s) {
  const uint8_t pad = s.edge ? s.edgeLevel : Grow ? 0 : 255;
  const int64_t n = s.count, length = lines.length;
  // Rows one by one; columns as the block holds them, `along` bytes a row.
  const int64_t width = lines.along, count = lines.along == 1 ? lines.count : 1;
  const size_t bytes = size_t(length * width), margin = size_t(n * width);
  for (int64_t i = 0; i < count; ++i) {
    uint8_t* line = lines.at + i * lines.across - margin;
    std::memset(line, pad, margin);
    std::memset(line + margin + bytes, pad, margin);
    MaskWindowExtremes(line, length + 2 * n, width, 2 * n + 1, Grow);
  }
}

void Flat(const MaskLines& lines, uint8_t*, const void* data) {
  const Spread& s = *static_cast<const Spread*>(data);
  if (s.grow) {
    FlatLines<true>(lines, s);
  } else {
    FlatLines<false>(lines, s);
  }
}

// Whether every level of the table pushes itself at every distance.
bool IsFlat(const MaskSpreadTable* table) {
  for (int32_t v = 0; v < 256; ++v) {
    for (int32_t d = 0; d <= table->count; ++d) {
      if (table->row[v][d] != v) return false;
    }
  }
  return true;
}

int SpreadPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
               int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect, bool grow) {
  if (!mask || mask->type != IMG_MASK8) return 0;
  RectL area;
  RectOfImage(&area, mask);
  if ((rect && !RectIntersect(&area, &area, rect)) || RectIsEmpty(&area) || count <= 0) {
    return 1;
  }
  MaskProgress progress;
  MaskSpreadPass pass;
  if (!MaskSpreadBegin(&pass, mask, count, profile, edgeFlag, edgeLevel, flat, area, grow,
                       &progress)) {
    return 0;
  }
  MaskProgressBegin(&progress, ctx, uint32_t(RectWidth(area)) + uint32_t(RectHeight(area)));
  const int ok = MaskRunLines(&pass.pass);
  MaskSpreadEnd(&pass);
  return ok;
}

}  // namespace

int MaskSpreadBegin(MaskSpreadPass* pass, ImageHeader* mask, int32_t count, int32_t profile,
                    int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL& area,
                    bool grow, MaskProgress* progress) {
  count = std::clamp(count, 0, std::max(mask->width, mask->height));
  pass->table = nullptr;
  pass->pass = {mask, area, nullptr, nullptr, &pass->lines, 0, progress, 0};
  if (count == 0) return 1;
  pass->table = ImgBlurWeights(grow ? MASK_TABLE_GROW : MASK_TABLE_SHRINK, count, profile, flat);
  if (!pass->table) return 0;
  pass->lines = {pass->table, count, edgeFlag != 0, uint8_t(std::clamp(edgeLevel, 0, 255)), grow};
  if (IsFlat(pass->table)) {
    pass->pass.rows = pass->pass.columns = Flat;
    pass->pass.margin = count;
  } else {
    // A column's copy and the levels it read.
    pass->pass.rows = Walks<false>;
    pass->pass.columns = Walks<true>;
    pass->pass.scratchBytes = 2 * int64_t{std::max(RectWidth(area), RectHeight(area))};
  }
  return 1;
}

void MaskSpreadEnd(MaskSpreadPass* pass) { ImgFreeBlurWeights(pass->table); }

bool MaskGrowIsFlat(int32_t count, int32_t profile, int32_t flat) {
  MaskSpreadTable* table = ImgBlurWeights(MASK_TABLE_GROW, count, profile, flat);
  const bool isFlat = table && IsFlat(table);
  ImgFreeBlurWeights(table);
  return isFlat;
}

int ImgMaskGrowPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                    int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect) {
  return SpreadPass(ctx, mask, count, profile, edgeFlag, edgeLevel, flat, rect, true);
}

int ImgMaskShrinkPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                      int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect) {
  return SpreadPass(ctx, mask, count, profile, edgeFlag, edgeLevel, flat, rect, false);
}
