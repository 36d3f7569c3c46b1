/*
 * Screens a coloured glow over a 24-bit image in place. FxGlowRender works out the geometry and
 * two falloff tables, then runs GlowBlock over the blocks of the destination's tiles; for each
 * pixel that asks Strength how much of the colour to mix in. The blocks share one read-only Glow,
 * while the tables belong to the parameter block and outlive the render until FxGlowRelease.
 */
#include "effects/engine/glow.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "color/convert.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_run.h"
#include "raster/cache/tile.h"
#include "raster/image_rec.h"

namespace {

// Fractions of the way from the glow's centre to the rect's middle: 1.0 is the middle itself,
// larger ones lie beyond it.
constexpr double DISC_AT[] = {0.6, 1.0, 1.3, 1.7, 2.0};

struct Glow {
  const FxGlowParams* params;
  RectL rect;
  double cx, cy, radius;
  double ring;       // style 1: the ring's radius and width
  double ringWidth;
  double discs[5][2];
  double discRadius2;
  double colour[3];  // B, G, R
  FxBlockList list;
};

// The round falloff is a product of two table entries, since exp(-(dx^2 + dy^2) / R^2) splits by
// axis; this spares an exp for every pixel. Row entries count down from the top, as FxGlowRender
// fills them.
double Strength(const Glow& g, int32_t x, int32_t y) {
  const FxGlowParams& p = *g.params;
  double sum = p.columnGlow[x - g.rect.x0] * p.rowGlow[g.rect.top - y];
  if (p.style == 1) {
    const double d = std::hypot(x - g.cx, y - g.cy);
    const double r = (d - g.ring) / g.ringWidth;
    sum += 0.5 * std::exp(-r * r);
  } else if (p.style == 2) {
    for (const auto& disc : g.discs) {
      const double dx = x - disc[0], dy = y - disc[1];
      if (dx * dx + dy * dy <= g.discRadius2) sum += 0.3;
    }
  }
  // Parts can overlap: with the centre on the rect's middle all five discs coincide and alone add
  // 1.5.
  return std::min(1.0, sum);
}

int GlowBlock(const FxJobRun* run, int32_t index, EffectDesc*, FxProgress* progress) {
  const auto* g = static_cast<const Glow*>(run->data);
  const FxBlock& block = g->list.blocks[index];
  const int32_t w = RectWidth(block.area), h = RectHeight(block.area);
  if (!TileLockForWrite(block.tile)) return FX_NO_MEMORY;
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(h));
  int result = FX_DONE;
  for (int32_t j = 0; j < h && !result; ++j) {
    const int32_t y = block.area.bottom + j;
    uint8_t* px = TileRowAddress(block.tile, y) + int64_t{block.area.x0 - block.tile->rect.x0} * 3;
    for (int32_t i = 0; i < w; ++i, px += 3) {
      const double a = Strength(*g, block.area.x0 + i, y);
      for (int c = 0; c < 3; ++c) {
        // With a byte of 100, a colour of 200 and a = 0.5 this is 255 - 155 * 155 / 255 = 160.8,
        // stored as 161. At a = 0 the byte stays as it was.
        const double v = 255 - (255 - px[c]) * (255 - g->colour[c] * a) / 255;
        px[c] = uint8_t(v + 0.5);
      }
    }
    // Ends the loop instead of returning, so that the tile is still unlocked.
    if (!FxKernelAt(&k, uint32_t(j + 1))) result = FX_CANCELLED;
  }
  if (!TileUnlock(block.tile) && !result) result = FX_NO_MEMORY;
  return result;
}

// exp(-((first + i - centre) / radius)^2) for i of 0 .. n - 1, counted along `step`.
double* Falloff(int32_t n, double first, double step, double centre, double radius) {
  auto* table = new (std::nothrow) double[size_t(n)];
  if (!table) return nullptr;
  for (int32_t i = 0; i < n; ++i) {
    const double u = (first + step * i - centre) / radius;
    table[i] = std::exp(-u * u);
  }
  return table;
}

}  // namespace

int FxGlowRender(ImageHeader* dst, const RectL* rect, FxProgress* progress, FxGlowParams* p) {
  if (!dst || !rect || !p || RectIsEmpty(rect)) return FX_DONE;
  if (dst->type != IMG_RGB24) return FX_UNSUPPORTED;
  const int32_t w = RectWidth(*rect), h = RectHeight(*rect);
  Glow g = {};
  g.params = p;
  g.rect = *rect;
  g.radius = p->amount / 100.0 * std::hypot(double(w), double(h)) / 8;
  // Also keeps the divisions by the radius and the ring's width from meeting zero.
  if (g.radius <= 0) return FX_DONE;  // nothing glows
  g.cx = rect->x0 + p->centreX;
  g.cy = rect->top - p->centreY;
  g.ring = 2 * g.radius;
  g.ringWidth = g.radius / 4;
  const double mx = rect->x0 + (w - 1) / 2.0, my = rect->bottom + (h - 1) / 2.0;
  for (int i = 0; i < 5; ++i) {
    g.discs[i][0] = g.cx + DISC_AT[i] * (mx - g.cx);
    g.discs[i][1] = g.cy + DISC_AT[i] * (my - g.cy);
  }
  g.discRadius2 = (g.radius / 3) * (g.radius / 3);
  ColorRec rgb;
  ClrConvert(&rgb, CLR_RGB, &p->colour);
  for (int c = 0; c < 3; ++c) g.colour[c] = rgb.comp[c];
  // Frees the tables of an earlier render with this block, so both pointers must be null or from
  // such a render on entry.
  FxGlowRelease(p);
  p->columnGlow = Falloff(w, rect->x0, 1, g.cx, g.radius);
  p->rowGlow = Falloff(h, rect->top, -1, g.cy, g.radius);
  // If just one table was allocated, it stays in the block for FxGlowRelease.
  if (!p->columnGlow || !p->rowGlow) return FX_NO_MEMORY;
  EffectDesc* desc = FxCreate(0, dst->type);
  if (!desc) return FX_NO_MEMORY;
  if (progress && !progress->callback) progress = nullptr;
  FxProgressPrepare(progress);
  const int result = FxRunBlocks(&g.list, dst, rect, false, desc, progress, GlowBlock, nullptr, &g);
  FxFree(desc);
  return result;
}

void FxGlowRelease(FxGlowParams* p) {
  if (!p) return;
  delete[] p->columnGlow;
  delete[] p->rowGlow;
  // Cleared so that a second release, or the one at the next render, deletes only null.
  p->columnGlow = p->rowGlow = nullptr;
}
