/*
 * Grows a selection by colour: it learns which values the selected pixels hold, marks the pixels
 * of the clip rect whose values are accepted, and keeps the marked areas reached from the
 * selection. ImgWandSelect runs the whole path. SimilarRecord has ImgWandLearnColors fill the
 * tables and ImgWandGrowBits turn them into the record P; FillFromRun then seeds bucket fills
 * inside P from the selection's runs. The tables link the two halves, holding counts while
 * learning and afterwards zero or nonzero for each value. The selection is only read until the
 * last step rewrites it.
 */
#include "raster/masks/wand.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/composite.h"
#include "raster/composite/mask_merge.h"
#include "raster/composite/region_walk.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/bucket_fill.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "raster/pixel.h"
#include "raster/progress.h"
#include "raster/progress_steps.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

namespace {

bool WandType(int32_t type) {
  return type == IMG_RGB24 || type == IMG_CMYK32 || type == IMG_GRAY8 || type == IMG_BITS1 ||
         type == IMG_PALETTED || type == IMG_LAB24 || type == IMG_MASK8;
}

// Byte k of pixel x of a row, or the index a 1- or 4-bit paletted pixel packs.
inline uint8_t PixelByte(const ImageHeader* image, const uint8_t* row, int32_t x, int k) {
  // Packed pixels ignore k. Their leftmost pixel sits in the high bits, so a 4-bit byte 0x5C holds
  // index 5 at x 0 and index 12 at x 1.
  switch (image->bitsPerPixel) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
    default:
      return row[int64_t{x} * ImgBytesPerPixel(image->type) + k];
  }
}

// State of one learning walk. The tile has to be set before each region walk, because LearnRun is
// told only image coordinates. The pixel count serves the cut-off of CutExtremes and is not kept
// for 1-bit images, which use the flags instead.
struct Learn {
  const ImageHeader* image;
  TileRec* tile;
  WandTables* tables;
  int channels;
  uint64_t pixels;
  int bitFlags;  // 1-bit images: 1 some pixel is 0, 2 some pixel is 1
};

int LearnRun(void* context, int32_t x, int32_t y, int32_t count, const KernelCoverage*) {
  Learn& l = *static_cast<Learn*>(context);
  const uint8_t* row = TileRowAddress(l.tile, y);
  // The run comes in image columns but the row begins at the tile's left edge: column 300 in a
  // tile starting at 256 is pixel 44 of the row.
  const int32_t from = x - l.tile->rect.x0;
  if (l.image->type == IMG_BITS1) {
    for (int32_t i = 0; i < count && l.bitFlags != 3; ++i) {
      l.bitFlags |= PixelByte(l.image, row, from + i, 0) ? 2 : 1;
    }
    // This 0 stops the walk early and looks like a failure to the caller, which is why
    // ImgWandLearnColors deals with 1-bit images before it looks at ok.
    return l.bitFlags != 3;  // both seen: nothing more to learn
  }
  for (int32_t i = 0; i < count; ++i) {
    for (int k = 0; k < l.channels; ++k) ++l.tables->t[k][PixelByte(l.image, row, from + i, k)];
  }
  l.pixels += uint64_t(count);
  return 1;
}

// Counts to accepted values, the darkest and brightest 1/64 of the pixels cut off: values at
// either end go while the running count from that end stays below the cut-off.
void CutExtremes(uint32_t* table, uint64_t pixels) {
  // With 6400 pixels the cut-off is 100: if value 10 has 60 pixels and value 11 has 50, the
  // running count is 60 and then 110, so 10 is dropped and 11 becomes the low end. Below 128
  // pixels the cut-off is 1, which passes over empty values only.
  const uint64_t cut = pixels > 63 ? pixels / 64 : 1;
  uint64_t total = 0;
  int lo = 0, hi = 255;
  for (; lo < 256 && (total += table[lo]) < cut; ++lo) {
  }
  total = 0;
  for (; hi >= 0 && (total += table[hi]) < cut; --hi) {
  }
  // Counts turn into 0 or 1 here. Values between the ends that no pixel had stay rejected, though
  // Widen may still close such gaps. A table without counts drives lo to 256 and hi to -1, so
  // nothing is accepted.
  for (int v = 0; v < 256; ++v) table[v] = v >= lo && v <= hi && table[v] != 0;
}

// The union of [v - below, v + above] over the accepted values v.
void Widen(uint32_t* table, int below, int above) {
  // The result is gathered apart from the table; marking values in place would let the scan meet
  // them later and widen them again. With 5 below and 10 above, an accepted 250 gives 245 to 255.
  uint8_t out[256] = {};
  for (int v = 0; v < 256; ++v) {
    if (!table[v]) continue;
    for (int i = std::max(v - below, 0); i <= std::min(v + above, 255); ++i) out[i] = 1;
  }
  for (int v = 0; v < 256; ++v) table[v] = out[v];
}

// Neighbouring indexes need not be similar colours, so the tolerance is applied to the entries'
// colours: an entry joins when all three components lie near those of one accepted entry. With 10
// below and 20 above, a blue of 100 admits blues from 90 to 120. The additions are collected
// separately, so that newly joined entries do not pull in others.
void WidenPalette(uint32_t* table, const PaletteRec* palette, const ColorRec& below,
                  const ColorRec& above) {
  const int count = std::min(PalGetCount(palette), 256);
  uint8_t add[256] = {};
  for (int i = 0; i < count; ++i) {
    int r, g, b;
    if (!table[i] || !PalGetEntry(palette, &r, &g, &b, i)) continue;
    const int c[3] = {b, g, r};
    for (int j = 0; j < count; ++j) {
      int rj, gj, bj;
      if (!PalGetEntry(palette, &rj, &gj, &bj, j)) continue;
      const int cj[3] = {bj, gj, rj};
      bool in = true;
      for (int k = 0; k < 3 && in; ++k) {
        in = cj[k] >= std::max(c[k] - below.comp[k], 0) &&
             cj[k] <= std::min(c[k] + above.comp[k], 255);
      }
      if (in) add[j] = 1;
    }
  }
  for (int j = 0; j < count; ++j) table[j] |= add[j];
}

bool Passes(const ImageHeader* image, const WandTables* t, const uint8_t* row, int32_t x) {
  // Each channel is tested on its own, so a pixel may mix values learned from different pixels:
  // having seen (10, 30, 5) and (20, 40, 5), the tables also pass (10, 40, 5).
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return t->t[0][row[3 * x]] && t->t[1][row[3 * x + 1]] && t->t[2][row[3 * x + 2]];
    case IMG_CMYK32:
      return t->t[0][row[4 * x]] && t->t[1][row[4 * x + 1]] && t->t[2][row[4 * x + 2]] &&
             t->t[3][row[4 * x + 3]];
    default:
      return t->t[0][PixelByte(image, row, x, 0)];
  }
}

}  // namespace

void ImgWandLearnColors(ImageHeader* image, const MaskRec* selection, DrawContext* ctx,
                        WandTables* tables) {
  if (!image || !selection || !tables) return;
  // Rounded up to whole bytes, so 1- and 4-bit images still get one table.
  const int channels = (image->bitsPerPixel + 7) / 8;
  if (channels == 0) return;
  const RectL selRect = {0, selection->height - 1, selection->width - 1, 0};
  RectL region;
  RectOfImage(&region, image);
  // The returns up to this point leave the tables as the caller handed them in.
  if (!RectIntersect(&region, &region, &selRect)) return;
  const bool bits = image->type == IMG_BITS1;
  // A 1-bit image needs no clearing, since its two values are assigned outright after the walk.
  if (!bits) std::memset(tables->t, 0, sizeof(uint32_t) * 256 * size_t(channels));

  // Every tile over the region, each run of the selection in it.
  Learn learn = {image, nullptr, tables, std::min(channels, 4), 0, 0};
  const RegionOps ops = {&learn, nullptr, nullptr, LearnRun, nullptr};
  TileIter iter;
  TileRec* tile = TileIterFirst(&iter, image, &region, 1);
  ProgressSteps steps;
  ProgressStepsBegin(&steps, ctx, uint32_t(std::max(TileIterCount(&iter), 1)),
                     ImgProgressLoopSteps(ctx));
  bool ok = true;
  uint32_t done = 0;
  for (; tile && ok; tile = TileIterNext(&iter)) {
    RectL area;
    TileIterGetRect(&iter, &area);
    learn.tile = tile;
    ok = ImgWalkRegion(nullptr, &ops, &area, nullptr, selection, &selRect, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr) &&
         ProgressStepsAt(&steps, ++done);
  }
  if (!TileIterEnd(&iter)) ok = false;
  if (bits) {
    tables->t[0][0] = learn.bitFlags & 1;
    tables->t[0][1] = (learn.bitFlags >> 1) & 1;
  } else if (!ok) {
    return;
  } else if (image->type == IMG_PALETTED) {
    // Indexes have no dark or bright end to trim, so every index seen is accepted, however rare.
    for (uint32_t& v : tables->t[0]) v = v != 0;
  } else {
    for (int k = 0; k < channels && k < 4; ++k) CutExtremes(tables->t[k], learn.pixels);
  }

  // Widened by the tolerance colours in the image's pixel form.
  const FillRec* fill = CtxGetFill(ctx);
  // Without a fill there is no tolerance, and the learned values stand as they are.
  if (!fill) return;
  // The fill's first colour says how far below a learned value a pixel may lie, its second how far
  // above.
  ColorRec below = fill->color1, above = fill->color2;
  ClrToImageColor(&below, image, &fill->color1);
  ClrToImageColor(&above, image, &fill->color2);
  switch (image->type) {
    case IMG_BITS1: {
      // Between two values any nonzero tolerance spans the whole step: upwards it lets an accepted
      // 0 bring in 1, downwards an accepted 1 bring in 0.
      const bool up = above.comp[0] | above.comp[1] | above.comp[2] | above.comp[3];
      const bool down = below.comp[0] | below.comp[1] | below.comp[2] | below.comp[3];
      if (tables->t[0][0] && up) tables->t[0][1] = 1;
      if (tables->t[0][1] && down) tables->t[0][0] = 1;
      break;
    }
    case IMG_PALETTED:
      WidenPalette(tables->t[0], image->palette, below, above);
      break;
    default:
      for (int k = 0; k < channels && k < 4; ++k) Widen(tables->t[k], below.comp[k], above.comp[k]);
      break;
  }
}

MaskRec* ImgWandGrowBits(DrawContext* ctx, ImageHeader* image, const WandTables* tables) {
  if (!image || !tables || !WandType(image->type)) return nullptr;
  ImageHeader* bits =
      ImgCreate(IMG_BITS1, image->width, image->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  // Painting goes through a fresh context, so settings in the caller's context do not reach the
  // bits; that one serves for progress alone.
  DrawContext* paint = CtxCreate();
  bool ok = bits && paint && ImgFill(bits, 0);
  const RectL area = image->clipRect;
  const ColorRec one = ClrPlain(CLR_BW, 1, 0, 0, 0);
  if (ok && image->type == IMG_BITS1) {
    const bool e0 = tables->t[0][0], e1 = tables->t[0][1];
    const int32_t w = RectWidth(area), h = RectHeight(area);
    RectL whole;
    RectOfImage(&whole, image);
    // One accepted value means the image itself is the answer, copied straight for 1 and inverted
    // for 0. When both are accepted the whole area is set; when neither is, the bits stay 0.
    // Pixels outside the clip rect stay 0 in each case but a full fill, which is used only when
    // the clip rect is the whole image.
    if (e0 != e1) {
      ok = ImgComposite(nullptr, bits, area.x0, area.bottom, w, h, nullptr, image, area.x0,
                        area.bottom, w, h, nullptr, e1 ? MERGE_NORMAL : MERGE_INVERTED_SOURCE);
    } else if (e0) {
      ok = RectEqual(&area, &whole) ? ImgFill(bits, 255) : ImgPaintRect(paint, bits, &area, &one);
    }
  } else if (ok) {
    // Runs of passing pixels, row by row of every tile, painted as they end.
    TileIter iter;
    TileRec* tile = TileIterFirst(&iter, image, &area, 1);
    ProgressSteps steps;
    // Each row of each tile is one step, so an area 100 rows high across 3 tile columns makes 300.
    // The columns can be read only after TileIterFirst has set up the iterator.
    const uint32_t columns = uint32_t(std::max(iter.lastColumn - iter.firstColumn + 1, 1));
    ProgressStepsBegin(&steps, ctx, uint32_t(RectHeight(area)) * columns,
                       ImgProgressLoopSteps(ctx));
    uint32_t done = 0;
    for (; tile && ok; tile = TileIterNext(&iter)) {
      RectL r;
      TileIterGetRect(&iter, &r);
      for (int32_t y = r.bottom; y <= r.top && ok; ++y) {
        ok = ProgressStepsAt(&steps, ++done);
        const uint8_t* row = TileRowAddress(tile, y);
        // Each turn skips rejected pixels and then takes passing ones: if 5 to 8 pass, start is 5,
        // x stops at 9 and the run painted is 5 to 8. A run ends at the tile's edge, and its
        // continuation is painted from the next tile.
        for (int32_t x = r.x0; x <= r.x1 && ok;) {
          while (x <= r.x1 && !Passes(image, tables, row, x - tile->rect.x0)) ++x;
          const int32_t start = x;
          while (x <= r.x1 && Passes(image, tables, row, x - tile->rect.x0)) ++x;
          if (x > start) {
            const RectL run = {start, y, x - 1, y};
            ok = ImgPaintRect(paint, bits, &run, &one);
          }
        }
      }
    }
    if (!TileIterEnd(&iter)) ok = false;
  }
  MaskRec* record = ok ? MaskRecFromBitImage(bits) : nullptr;
  ImgFree(bits);
  CtxFree(paint);
  return record;
}

namespace {

struct Contiguous {
  ImageHeader* bits;
  DrawContext* fill;
};

// The first pixel of each run of the selection seeds a fill of the area of P holding it.
int FillFromRun(void* context, int32_t x, int32_t y, int32_t, const KernelCoverage*) {
  Contiguous& c = *static_cast<Contiguous*>(context);
  // A seed that is already set belongs to an area filled from an earlier run, so it needs no
  // second fill. Where P holds the whole run, its pixels are connected, and the first one stands
  // for them all.
  if (ImgGetBit(c.bits, x, y)) return 1;
  const POINT seed = {x, y};
  return ImgBucketFill(c.fill, c.bits, &seed);
}

// The similar-colour record P, cut to the image's mask image when it has one.
MaskRec* SimilarRecord(DrawContext* ctx, ImageHeader* image, MaskRec* selection,
                       WandTables* tables) {
  ProgressRange range;
  // Learning reports as the first of two equal parts of the progress and growing as the second.
  ImgProgressPush(&range, ctx, 1, 2);
  ImgWandLearnColors(image, selection, ctx, tables);
  ImgProgressLastPart(&range);
  MaskRec* similar = ImgWandGrowBits(ctx, image, tables);
  ImgProgressPop(&range, ctx);
  if (!similar) return nullptr;
  // Trimming the extremes can leave selected pixels out of P, so the selection is added back;
  // otherwise their runs would have no area to fill.
  bool ok =
      MaskRecCombine(similar, 0, 0, selection->width, selection->height, selection, 0, 0, MERGE_OR);
  if (ok && image->mask) {
    MaskRec* within = MaskRecFromImage(image->mask);
    const RectL& clip = image->clipRect;
    // The sizes must agree because both records are addressed with the same coordinates. The cut
    // follows the union, so it also removes selected pixels that the mask image leaves out, but
    // only within the clip rect.
    ok = within && selection->width == image->mask->width &&
         selection->height == image->mask->height &&
         MaskRecCombine(similar, clip.x0, clip.bottom, RectWidth(clip), RectHeight(clip), within,
                        clip.x0, clip.bottom, MERGE_AND);
    MaskRecFree(within);
  }
  if (ok) return similar;
  MaskRecFree(similar);
  return nullptr;
}

}  // namespace

int ImgWandSelect(DrawContext* ctx, ImageHeader* image, MaskRec* selection) {
  if (!image || !selection || !WandType(image->type)) return 0;
  // Record and image coordinates are used interchangeably from here on, which holds only for equal
  // sizes.
  if (selection->width != image->width || selection->height != image->height) return 0;
  auto* tables = static_cast<WandTables*>(MemAlloc(sizeof(WandTables)));
  if (!tables) return 0;
  MaskRec* similar = SimilarRecord(ctx, image, selection, tables);
  MemFree(tables);
  if (!similar) return 0;

  // B holds the areas of P grown from the selection; P limits every fill on it.
  ImageHeader* bits = ImgCreate(IMG_BITS1, selection->width, selection->height, 0, 0,
                                IMG_STORE_TILES, nullptr, nullptr);
  DrawContext* fillCtx = CtxCreate();
  const ColorRec one = ClrPlain(CLR_BW, 1, 0, 0, 0);
  FillRec* fill =
      ImgFillCreate(FILL_UNIFORM, 1, 1, &one, nullptr, &one, &one, 0, 0, 0, 0, nullptr, nullptr, 0);
  int result = 0;
  if (bits && fillCtx && fill && ImgFill(bits, 0)) {
    // The context takes over the new fill and hands back its old one, which is freed here.
    // Clearing the pointer keeps the cleanup below from freeing the same fill twice.
    ImgFillFree(CtxSetFill(fillCtx, fill));
    fill = nullptr;
    ImgSetTransparency(bits, similar);
    Contiguous c = {bits, fillCtx};
    const RegionOps ops = {&c, nullptr, nullptr, FillFromRun, nullptr};
    const RectL rect = {0, selection->height - 1, selection->width - 1, 0};
    if (ImgWalkRegion(nullptr, &ops, &rect, nullptr, selection, &rect, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr)) {
      ImgSetTransparency(bits, nullptr);
      // The selection is written only after every seed has been filled, so a failure before this
      // leaves it as it was.
      result = MaskRecFromBits(selection, bits, nullptr);
    }
    // Reached on success and failure alike, so that bits does not go to ImgFree with P still set
    // on it.
    ImgSetTransparency(bits, nullptr);
  }
  ImgFillFree(fill);
  CtxFree(fillCtx);
  ImgFree(bits);
  MaskRecFree(similar);
  return result;
}
