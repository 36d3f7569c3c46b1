/*
 * Raises mask pixels beside full ones by how close their source colours are, one line of pixels at
 * a time. The entry point stamps the record, cuts the area to both images and fills one Pass,
 * whose buffers and held tiles serve the whole run. AllLines takes each line's geometry from
 * LineOf and hands it to DoLine, which reads, scores and writes back. Results reach later passes
 * through the mask itself, so the order of passes affects the outcome.
 */
#include "raster/masks/edge_similarity.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/image_rec.h"
#include "raster/painting/mask_stamp.h"
#include "raster/progress_steps.h"

namespace {

constexpr int32_t FULL = 255;

using SimilarityFn = int (*)(const uint8_t* a, const uint8_t* b, int d);

// Needs d of at least 1, which the entry point ensures by returning early for strengths of 0 or
// less. With d = 32, a difference of 8 gives 24 * 255 / 32 = 191.
int GraySimilarity(const uint8_t* a, const uint8_t* b, int d) {
  const int difference = std::abs(a[0] - b[0]);
  return difference < d ? (d - difference) * 255 / d : 0;
}

template <int N>
int ChannelSimilarity(const uint8_t* a, const uint8_t* b, int d) {
  int sum = 0;
  for (int i = 0; i < N; ++i) {
    const int difference = std::abs(a[i] - b[i]);
    // One channel beyond d rules the pair out, however close the others are. With N = 3 and d =
    // 10, differences 10, 0 and 5 give 15 * 255 / 30 = 127, but 11, 0 and 0 give 0.
    if (difference > d) return 0;
    sum += difference;
  }
  return (N * d - sum) * 255 / (N * d);
}

SimilarityFn SimilarityOf(int32_t type) {
  switch (type) {
    case IMG_GRAY8:
    case IMG_MASK8:
      return GraySimilarity;
    case IMG_RGB24:
    case IMG_LAB24:
      return ChannelSimilarity<3>;
    case IMG_CMYK32:
      return ChannelSimilarity<4>;
    default:
      return nullptr;
  }
}

// One line of the area: position k is pixel (x + k dx, y + k dy).
struct Line {
  int32_t x, y, dx, dy, length;
};

// Line i of pass `pass` over the area w x h at (ax, ay): rows, columns, then the diagonals going
// down to the right and those going up to the right, each from its lowest x.
Line LineOf(int pass, int32_t i, int32_t ax, int32_t ay, int32_t w, int32_t h) {
  switch (pass) {
    case 0:
      return {ax, ay + i, 1, 0, w};
    case 1:
      return {ax + i, ay, 0, 1, h};
    case 2: {
      // x + y stays i along the line, and x starts where y is at most h - 1. With w = 4, h = 3 and
      // i = 4 the line is (2, 2), (3, 1).
      const int32_t x = std::max(0, i - (h - 1)), y = i - x;
      return {ax + x, ay + y, 1, -1, std::min(w - 1 - x, y) + 1};
    }
    default: {
      // x - y stays t along the line. With w = 4, h = 3 and i = 1, t is -1 and the line is (0, 1),
      // (1, 2).
      const int32_t t = i - (h - 1), x = std::max(0, t), y = x - t;
      return {ax + x, ay + y, 1, 1, std::min(w - 1 - x, h - 1 - y) + 1};
    }
  }
}

// The pixels of one image read (and, for the mask, written) through the tiles used last.
struct Access {
  ImageHeader* image;
  int32_t bytes;
  TileRec* reading;
  TileRec* writing;
};

uint8_t* PixelAt(Access* a, TileRec** held, TileLockFn lock, int32_t x, int32_t y) {
  TileRec* tile = TileHoldAt(held, a->image, x, y, lock);
  return tile ? TileRowAddress(tile, y) + int64_t{x - tile->rect.x0} * a->bytes : nullptr;
}

struct Pass {
  Access mask;
  Access source;
  SimilarityFn similarity;
  int d;
  uint8_t* levels;  // the line's mask levels as it began
  uint8_t* raised;  // the largest similarity given each position
  uint8_t* pixels;  // the line's source pixels, 4 bytes each
};

// One line: 1, or 0 when a lock fails.
int DoLine(Pass* p, const Line& line) {
  bool any = false;
  for (int32_t k = 0; k < line.length; ++k) {
    const uint8_t* m = PixelAt(&p->mask, &p->mask.reading, TileLockForRead, line.x + k * line.dx,
                               line.y + k * line.dy);
    if (!m) return 0;
    p->levels[k] = *m;
    any = any || *m == FULL;
  }
  // Without a full pixel nothing can rise, so the source is not read for this line.
  if (!any) return 1;
  for (int32_t k = 0; k < line.length; ++k) {
    const uint8_t* s = PixelAt(&p->source, &p->source.reading, TileLockForRead,
                               line.x + k * line.dx, line.y + k * line.dy);
    if (!s) return 0;
    std::memcpy(p->pixels + 4 * k, s, size_t(p->source.bytes));
  }
  std::memset(p->raised, 0, size_t(line.length));
  for (int32_t k = 0; k < line.length; ++k) {
    // Testing the levels as first read keeps a pixel raised to 255 here from spreading further
    // along this line. Lines of one pass share no pixels, so it can spread from the next pass on,
    // at most four steps in one call.
    if (p->levels[k] != FULL) continue;
    for (int32_t n : {k + 1, k - 1}) {
      if (n < 0 || n >= line.length) continue;
      const int c = p->similarity(p->pixels + 4 * k, p->pixels + 4 * n, p->d);
      if (c > p->raised[n]) p->raised[n] = uint8_t(c);
    }
  }
  for (int32_t k = 0; k < line.length; ++k) {
    // Levels never fall, and pixels that do not rise ask for no write lock.
    if (p->raised[k] <= p->levels[k]) continue;
    uint8_t* m = PixelAt(&p->mask, &p->mask.writing, TileLockForWrite, line.x + k * line.dx,
                         line.y + k * line.dy);
    if (!m) return 0;
    *m = p->raised[k];
  }
  return 1;
}

int AllLines(DrawContext* ctx, Pass* p, const RectL& area) {
  const int32_t w = RectWidth(area), h = RectHeight(area);
  ProgressSteps steps;
  ProgressStepsBegin(&steps, ctx, uint32_t(3 * int64_t{w} + 3 * int64_t{h} - 2),
                     ImgProgressRangeSteps(ctx));
  const int32_t counts[4] = {h, w, w + h - 1, w + h - 1};
  uint32_t done = 0;
  for (int pass = 0; pass < 4; ++pass) {
    for (int32_t i = 0; i < counts[pass]; ++i) {
      if (!DoLine(p, LineOf(pass, i, area.x0, area.bottom, w, h))) return 0;
      if (!ProgressStepsAt(&steps, ++done)) return 0;
    }
  }
  return 1;
}

}  // namespace

int ImgMaskEdgeSimilarity(DrawContext* ctx, ImageHeader* mask, const MaskRec* record,
                          ImageHeader* source, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t strength) {
  if (!mask || !source || mask->type != IMG_MASK8 || std::min(width, height) < 3) return 0;
  if (strength <= 0) return 1;
  if (record && !ImgStampMaskRec(mask, record, x, y, width, height, FULL, 1)) return 0;
  const SimilarityFn similarity = SimilarityOf(source->type);
  if (!similarity) return 0;

  // The area within both images.
  RectL area = RectOfBox(x, y, width, height), image;
  RectOfImage(&image, mask);
  RectIntersect(&area, &area, &image);
  RectOfImage(&image, source);
  if (!RectIntersect(&area, &area, &image)) return 1;

  const int32_t longest = std::max(RectWidth(area), RectHeight(area));
  // Six bytes a position: one level, one raised value, four for the source pixel. Diagonals are no
  // longer than the shorter side, so the longer side is enough.
  auto* buffers = static_cast<uint8_t*>(MemAlloc(size_t(longest) * 6));
  if (!buffers) return 0;
  Pass p = {{mask, 1, nullptr, nullptr},
            {source, ImgBytesPerPixel(source->type), nullptr, nullptr},
            similarity,
            std::min(strength, FULL),
            buffers,
            buffers + longest,
            buffers + 2 * longest};
  int ok = AllLines(ctx, &p, area);
  // Runs after a failure too, since tiles may still be held; the release comes before ok in the
  // condition so that it is not skipped.
  for (TileRec** held : {&p.mask.reading, &p.mask.writing, &p.source.reading}) {
    ok = TileReleaseHeld(held) && ok;
  }
  MemFree(buffers);
  return ok;
}
