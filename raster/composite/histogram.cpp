/*
 * Tallies the pixels of an image area, under up to two masks, into luminance and channel tables or
 * luminance and HSB tables. Count gives the whole area to one CountBand or splits it into bands
 * for the workers and sums their tables. CountBand steps through the tiles and has the region walk
 * call Begin, NextRow and Run, which share one Counter. Paletted images are tallied by index and
 * folded through the palette once, after the summing. Apart from this, ImgScaleChannelsByMask
 * composites a mask into each channel of an image.
 */
#include "raster/composite/histogram.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "color/cms_rows.h"
#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/composite.h"
#include "raster/composite/histogram_rgb.h"
#include "raster/composite/region_walk.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/hsb.h"
#include "raster/kernels/merge_codes.h"
#include "raster/palettes/palette.h"
#include "raster/rect.h"
#include "raster/workers.h"

namespace {

// The weights add up to 256, so white gives 255 x 256 >> 8 = 255 and the result stays within its
// table.
uint32_t Lum3(uint32_t r, uint32_t g, uint32_t b) { return (77 * r + 150 * g + 29 * b) >> 8; }

// (3r + 6g + b) / 10 for sums up to 2550.
uint32_t Lum10(uint32_t s) { return (3277 * s) >> 15; }

// Hue runs to 359 and so takes two tables' room, counters 256 to 767; the other three values have
// 256 counters each, 1280 in all.
void CountHsb(uint32_t* counts, uint32_t lum, int32_t r, int32_t g, int32_t b) {
  const HsbValue hsb = PixHsbOf(r, g, b);
  ++counts[lum];
  ++counts[256 + hsb.hue];
  ++counts[768 + hsb.saturation];
  ++counts[1024 + hsb.brightness];
}

// A one-byte value: its own table, or as a grey of that level (hue and saturation 0).
void CountByte(uint32_t* counts, uint32_t v, bool hsb) {
  ++counts[v];
  if (!hsb) return;
  ++counts[256];
  ++counts[768];
  ++counts[1024 + v];
}

// The value of a pixel of under 8 bits: the index of a paletted one, 0 or 255 for 1-bit.
uint32_t PackedValue(const ImageHeader* image, const uint8_t* row, int64_t i) {
  const int32_t bits = image->bitsPerPixel;
  const int64_t at = i * bits;
  const uint32_t v = (row[at >> 3] >> (8 - bits - (at & 7))) & ((1u << bits) - 1);
  return image->type == IMG_BITS1 ? v * 255 : v;
}

// The state of one CountBand call, reached by the walk's callbacks through their context pointer.
// The tile must be set before each walk, because Begin and NextRow take their addresses and row
// step from it.
struct Counter {
  ImageHeader* image;
  TileRec* tile;
  RectL rect;
  const uint8_t* row;
  uint32_t* counts;
  uint32_t total;
  bool hsb;
  uint8_t* bgr;       // HSB of CMYK: one converted run
  HistRgbSets* sets;  // 24-bit pixels' tables, added to the counts at the end
};

int Begin(void* context, const RectL* rect) {
  auto* c = static_cast<Counter*>(context);
  c->rect = *rect;
  c->row = TilePixelAddress(c->image, c->tile, rect->x0 - c->tile->rect.x0,
                            rect->bottom - c->tile->rect.bottom);
  return c->row != nullptr;
}

void NextRow(void* context) {
  auto* c = static_cast<Counter*>(context);
  c->row += c->tile->rowBytes;
}

// Counts one run of a row. x is an image column, so the distance from the rect's left edge is what
// indexes the row cursor. The coverage argument is not used: each pixel of a run counts as one.
int Run(void* context, int32_t x, int32_t, int32_t count, const KernelCoverage*) {
  auto* c = static_cast<Counter*>(context);
  const int32_t bits = c->image->bitsPerPixel;
  const int64_t first = x - c->rect.x0;
  uint32_t* counts = c->counts;
  c->total += uint32_t(count);
  if (bits < 8) {
    // The row cursor stands at the rect's first pixel, which may lie inside a byte.
    const int64_t lead = int64_t{c->rect.x0 - c->tile->rect.x0} * bits % 8 / bits;
    // A rect starting 5 pixels into a tile of 4-bit pixels has a lead of 20 % 8 / 4 = 1, so
    // counting begins at the second pixel of the cursor's byte.
    for (int32_t i = 0; i < count; ++i) {
      CountByte(counts, PackedValue(c->image, c->row, lead + first + i), c->hsb);
    }
    return 1;
  }
  const uint8_t* p = c->row + first * (bits / 8);
  if (bits == 24 && c->hsb) {
    for (int32_t i = 0; i < count; ++i, p += 3)
      CountHsb(counts, Lum3(p[2], p[1], p[0]), p[2], p[1], p[0]);
  } else if (bits == 24) {
    ImgHistogramRgbRun(c->sets, p, count);
  } else if (bits == 32 && c->hsb) {
    CmsCmykToRgbRows(nullptr, c->bgr, p, count, 1);
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* q = c->bgr + 3 * i;
      CountHsb(counts, Lum3(q[2], q[1], q[0]), q[2], q[1], q[0]);
    }
  } else if (bits == 32) {
    for (int32_t i = 0; i < count; ++i, p += 4) {
      const uint32_t k = p[3];
      // Black is added to each ink and the sum held to 255 before it is inverted: ink 100 with
      // black 50 leaves light 105, while 230 with 50 leaves 0 and does not wrap. Only the
      // luminance uses these; the channel tables count the inks as stored.
      const uint32_t r = 255 - std::min(p[0] + k, 255u), g = 255 - std::min(p[1] + k, 255u);
      const uint32_t b = 255 - std::min(p[2] + k, 255u);
      ++counts[Lum10(3 * r + 6 * g + b)];
      ++counts[256 + p[0]];
      ++counts[512 + p[1]];
      ++counts[768 + p[2]];
      ++counts[1024 + k];
    }
  } else {
    for (int32_t i = 0; i < count; ++i) CountByte(counts, p[i], c->hsb);
  }
  return 1;
}

// The pixels of `band` counted into `counts`, their number added to `total`.
int CountBand(const HistogramRequest& r, bool hsb, const RectL& band, uint32_t* counts,
              uint32_t* total) {
  Counter counter = {r.image, nullptr, {}, nullptr, counts, 0, hsb, nullptr, nullptr};
  std::unique_ptr<HistRgbSets> sets;
  if (hsb && r.image->bitsPerPixel == 32) {
    // Sized for a full image row, so that any single run fits after conversion to three bytes a
    // pixel.
    counter.bgr = static_cast<uint8_t*>(MemAlloc(size_t(CmsRowStride3(r.image->width)) + 4));
    if (!counter.bgr) return 0;
  } else if (!hsb && r.image->bitsPerPixel == 24) {
    // make_unique zeroes the tables, which the counting relies on, as it only increments.
    sets = std::make_unique<HistRgbSets>();
    counter.sets = sets.get();
  }
  const RegionOps ops = {&counter, Begin, NextRow, Run, nullptr};
  TileIter iter;
  TileRec* tile = TileIterFirst(&iter, r.image, &band, 1);
  int ok = tile != nullptr;
  // After a failed walk the tile is not advanced, and ok ends the loop. Having no first tile at
  // all also counts as failure.
  for (; ok && tile; tile = ok ? TileIterNext(&iter) : tile) {
    counter.tile = tile;
    ok = ImgWalkRegion(nullptr, &ops, &iter.currentRect, nullptr, nullptr, nullptr, r.mask2,
                       &r.mask2Rect, nullptr, nullptr, r.mask1, &r.mask1Rect);
  }
  // The iterator is ended first and the result joined after, so that it is closed on failure too.
  ok = TileIterEnd(&iter) && ok;
  MemFree(counter.bgr);
  if (sets) ImgHistogramRgbAdd(counts, sets.get());
  *total += counter.total;
  return ok;
}

// The area in bands of one tile row each, counted on the worker pool into tables of each
// slot's own and then summed, so that the counts do not hang on the order.
struct Bands {
  const HistogramRequest* request;
  bool hsb;
  RectL area;        // within the image
  int32_t tileRows;  // rows of a tile
  int32_t topRow;    // the tile row of the area's top
  std::vector<uint32_t> counts;  // HIST_COUNTERS a slot
  std::vector<uint32_t> totals;
};

// Job 0 is the top tile row and later jobs go down. With 128 rows a tile and an area of rows 100
// to 300, the bands are 256-300, 128-255 and 100-127. Tables are picked by worker, not by job, so
// a worker taking several bands adds them up in its own slot without locking. The result is 0 for
// success, the reverse of CountBand.
int CountBandJob(int32_t index, int32_t worker, void* data) {
  auto* b = static_cast<Bands*>(data);
  const int32_t row = b->topRow - index;
  RectL band = b->area;
  band.top = std::min(b->area.top, (row + 1) * b->tileRows - 1);
  band.bottom = std::max(b->area.bottom, row * b->tileRows);
  uint32_t* counts = b->counts.data() + size_t(worker) * HIST_COUNTERS;
  return CountBand(*b->request, b->hsb, band, counts, &b->totals[size_t(worker)]) ? 0 : 1;
}

int Count(const HistogramRequest& r, bool hsb) {
  if (!r.image || !r.counts) return 0;
  std::fill(r.counts, r.counts + HIST_COUNTERS, 0u);
  if (r.total) *r.total = 0;
  RectL area;
  RectOfImage(&area, r.image);
  const bool inside = RectIntersect(&area, &area, &r.area);
  const int32_t workers = ImgWorkersCount();
  const int32_t tileRows = r.image->tileHeight;
  int ok = 0;
  uint32_t total = 0;
  // Bands pay only with several workers and an area taller than one tile row. Otherwise, and when
  // the area misses the image, one CountBand writes straight into the caller's tables.
  if (inside && workers > 1 && tileRows > 0 && RectHeight(area) > tileRows) {
    Bands bands = {&r, hsb, area, tileRows, area.top / tileRows, {}, {}};
    bands.counts.assign(size_t(workers) * HIST_COUNTERS, 0u);
    bands.totals.assign(size_t(workers), 0u);
    const int32_t count = bands.topRow - area.bottom / tileRows + 1;
    ok = ImgWorkersRun(count, CountBandJob, &bands) == 0;
    for (int32_t w = 0; w < workers; ++w) {
      const uint32_t* slot = bands.counts.data() + size_t(w) * HIST_COUNTERS;
      for (int i = 0; i < HIST_COUNTERS; ++i) r.counts[i] += slot[i];
      total += bands.totals[size_t(w)];
    }
  } else {
    ok = CountBand(r, hsb, r.area, r.counts, &total);
  }
  // On failure the total stays 0 and the fold is skipped, though the counters may already hold
  // part of the counts.
  if (!ok) return 0;
  if (r.total) *r.total = total;
  if (r.image->type == IMG_PALETTED) {
    (hsb ? ImgHistogramFoldPaletteHsb : ImgHistogramFoldPalette)(r.counts, r.image->palette);
  }
  return 1;
}

// Each palette entry with the count of its index: fn(count, red, green, blue).
template <typename Fn>
void ForEachEntry(uint32_t* counts, const PaletteRec* palette, int32_t cleared, Fn fn) {
  // The callback adds to the same counters that held the index counts, so these are copied out
  // before clearing. Without a palette the cleared tables stay zero, and indices at or past the
  // palette's count are dropped.
  uint32_t saved[256];
  std::memcpy(saved, counts, sizeof saved);
  std::fill(counts, counts + cleared, 0u);
  if (!palette) return;
  const uint8_t* e = PalEntries(palette);
  for (int32_t j = 0; j < std::min<int32_t>(palette->count, 256); ++j, e += 3) {
    if (saved[j]) fn(saved[j], e[2], e[1], e[0]);
  }
}

}  // namespace

int ImgHistogram(HistogramRequest request) { return Count(request, false); }

int ImgHistogramHsb(HistogramRequest request) { return Count(request, true); }

void ImgHistogramFoldPalette(uint32_t* counts, const PaletteRec* palette) {
  ForEachEntry(counts, palette, 1024, [&](uint32_t n, uint32_t r, uint32_t g, uint32_t b) {
    counts[(30 * r + 59 * g + 11 * b) / 100] += n;
    counts[256 + r] += n;
    counts[512 + g] += n;
    counts[768 + b] += n;
  });
}

void ImgHistogramFoldPaletteHsb(uint32_t* counts, const PaletteRec* palette) {
  // All five tables are cleared, because in HSB mode CountByte has also entered each index as if
  // it were a grey level.
  ForEachEntry(counts, palette, HIST_COUNTERS, [&](uint32_t n, uint32_t r, uint32_t g, uint32_t b) {
    const HsbValue hsb = PixHsbOf(int32_t(r), int32_t(g), int32_t(b));
    counts[(30 * r + 59 * g + 11 * b) / 100] += n;
    counts[256 + hsb.hue] += n;
    counts[768 + hsb.saturation] += n;
    counts[1024 + hsb.brightness] += n;
  });
}

int ImgScaleChannelsByMask(ImageHeader* image, ImageHeader* mask, int multiply) {
  DrawContext* ctx = CtxCreate();
  if (!ctx) return 0;
  int ok = image != nullptr;
  if (ok && mask) {
    // Multiplying light is dividing ink.
    const bool ink = image->type == IMG_CMYK32;
    // For light, a non-zero multiply picks MERGE_MULTIPLY; for CMYK the comparison flips it to
    // MERGE_DIVIDE, and a zero multiply swaps both.
    const uint32_t code = (multiply != 0) != ink ? MERGE_MULTIPLY : MERGE_DIVIDE;
    int32_t channels = 0;
    switch (image->type) {
      case IMG_CMYK32: channels = 4; break;
      case IMG_RGB24:
      case IMG_LAB24: channels = 3; break;
      case IMG_GRAY8:
      case IMG_MASK8: channels = 1; break;
      default: break;
    }
    // One composite per channel, last channel first. A failure stops the loop, and channels
    // already done stay changed.
    for (int32_t k = channels - 1; ok && k >= 0; --k) {
      ok = ImgComposite(ctx, image, 0, 0, image->width, image->height, nullptr, mask, 0, 0,
                        image->width, image->height, nullptr,
                        code | COMP_PLAIN | CompChannelWord(0, k));
    }
  }
  CtxFree(ctx);
  return ok;
}
