/*
 * Changes pixels in HSL terms, over all pixels alike or weighted by likeness to a target colour,
 * and can write that likeness itself as an 8-bit map. The create functions put clamped settings
 * into the descriptor's parameter words and set its kernels. A kernel call builds a change object
 * from those words, wraps it in Remembered and hands it to the shared row driver, flat or tiled.
 * The likeness map uses no descriptor: it walks destination and source tiles itself, sharing only
 * the likeness helpers with the selective change.
 */
#include "effects/engine/hue_sat_light.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_hsl.h"
#include "effects/engine/fx_pixels.h"
#include "effects/engine/fx_run.h"
#include "raster/cache/tile_iter.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

// Parameter words.
enum { HUE = 1, SATURATION = 2, LIGHTNESS = 3, TOLERANCE = 4, TARGET = 7 };

// The change of one pixel (red, green, blue) into its result, stored blue, green, red.
struct HueSatLight {
  // Added to a pixel's hue before FxWrapHue, so it may be negative.
  int32_t hue;  // fixed point
  int32_t saturation;
  int32_t lightness;

  explicit HueSatLight(const EffectDesc* desc)
      : hue(FxHueOfDegrees(desc->param[HUE])),
        saturation(FxShareOfPercent(desc->param[SATURATION])),
        lightness(FxShareOfPercent(desc->param[LIGHTNESS])) {}
  // With all three at 0 the row is copied, which also spares the pixels the rounding of a trip
  // through HSL and back.
  bool Changes() const { return hue || saturation || lightness; }

  void operator()(int32_t r, int32_t g, int32_t b, uint8_t* out) const {
    int32_t h, s, l;
    FxRgbToHsl(r, g, b, &h, &s, &l);
    // Near black and white a saturation can grow to twice the distance from them only.
    const int32_t e = std::min(l, 1024 - l);
    // Lightness runs 0 to 1024, so e is the distance to the nearer end. At e = 50 the ceiling is
    // 100, at 101 it is 202, and from 102 on the full 1024. A pixel already at or over the ceiling
    // keeps its saturation when the change is a rise; a cut still applies to it.
    const int32_t ceiling = e <= 101 ? e * 1024 / 512 : 1024;
    h = FxWrapHue(h + hue);
    // A pixel without saturation stays grey.
    if (s != 0 && (saturation <= 0 || s < ceiling))
      s = FxMoveShare(s, saturation, 1024, ceiling);
    l = FxMoveShare(l, lightness, 1024, 1024);
    FxHslToRgb(h, s, l, out);
  }
};

// The weighted counterpart of HueSatLight. The target's own hue and saturation after the change
// are worked out once here, since the pixels are drawn toward them.
struct SelectiveHsl {
  int32_t hue;
  int32_t saturation;
  int32_t lightness;
  FxLikeness target;
  int32_t targetHue;         // the target's hue after the shift
  int32_t targetSaturation;  // the target's saturation after the change

  explicit SelectiveHsl(const EffectDesc* desc)
      : hue(FxHueOfDegrees(desc->param[HUE])),
        saturation(FxShareOfPercent(desc->param[SATURATION])),
        lightness(FxShareOfPercent(desc->param[LIGHTNESS])) {
    // The target lies in the parameter words as a record's raw bytes from TARGET on, put there by
    // FxCreateSelectiveHsl with ClrRecordWrite; the two calls must stay a pair.
    const ColorRec t = ClrRecordRead(reinterpret_cast<const uint8_t*>(&desc->param[TARGET]));
    // The hue word is read as signed, so negative degrees keep their sign.
    const int32_t degrees = int16_t(ClrGetWord(t, 0));
    // The lightness byte is brought from 0..255 to the 0..1024 scale: 128 gives 514. The
    // saturation byte below is scaled the same way.
    target = FxLikenessOf(FxHueOfDegrees(degrees), t.comp[2] * 1024 / 255, desc->param[TOLERANCE]);
    targetHue = FxWrapHue(target.hue + hue);
    targetSaturation = FxMoveShare(t.comp[3] * 1024 / 255, saturation, 1024, 1024);
  }
  // Zero settings are no reason to copy: near black and white the saturation is still drawn toward
  // the target's.
  bool Changes() const { return true; }

  void operator()(int32_t r, int32_t g, int32_t b, uint8_t* out) const {
    int32_t h, s, l;
    FxRgbToHsl(r, g, b, &h, &s, &l);
    const FxLikenessParts like = FxLikenessWeigh(target, h, s, l);
    // The weight's full value is 512, hence the divisions by 512 below.
    const int32_t w = like.weight;
    // The hue moves to the target's new hue where the shift, weighted, outweighs the distance
    // from the target; a pixel on the far side of the shift keeps its distance.
    const int32_t u = like.room * like.hueDistance / 512;
    // With hue 1024 and w 256 the weighted shift is 512. If u is -300 the shift wins, and as u has
    // the opposite sign the pixel lands 300 past targetHue; if u is 300 it lands on targetHue
    // itself; if u is 600 it keeps its hue. A hue setting of 0 can't win, so it leaves the hue
    // alone.
    if (std::abs(hue) * w / 512 > std::abs(u)) {
      h = targetHue;
      if ((hue > 0 && u < 0) || (hue <= 0 && u > 0)) h = FxWrapHue(targetHue - u);
    }
    // Near black and white the saturation goes toward the target's; elsewhere it moves by the
    // weighted change.
    if (like.offset >= 409) {
      // A blend from s1 to the target's saturation: at weight 512 the result is exactly
      // targetSaturation, at weight 0 it is s1.
      const int32_t s1 = like.room * s / 512;
      s = s1 + (targetSaturation - s1) * w / 512;
    } else {
      // 524288 is 1024 * 512, the share's scale times the weight's. A share of 512 at weight 256
      // makes 131072, a quarter of the whole.
      s = FxMoveShare(s, saturation * w, 524288, 1024);
    }
    l = FxMoveShare(l, lightness * w, 524288, 1024);
    FxHslToRgb(h, s, l, out);
  }
};

// A row's 24-bit pixels through the change, each computed once for a run of equal pixels;
// the pixels copied when nothing changes.
template <class Change>
struct Remembered {
  Change change;
  // A pixel fills only the low 24 bits, so this can't match one and the first pixel is computed
  // before `result` is used.
  uint32_t last = 0xFFFFFFFFu;  // no pixel's three bytes
  uint8_t result[3] = {};

  bool operator()(uint8_t* out, const uint8_t* in, int32_t count, int32_t, int32_t) {
    if (!change.Changes()) {
      // memcpy must not be given overlapping areas; when the image changes in place the bytes are
      // already there.
      if (out != in) std::memcpy(out, in, size_t(count) * 3);
      return true;
    }
    for (int32_t i = 0; i < count; ++i, in += 3, out += 3) {
      // All three bytes are read before `out` is written, so `out` may be the same row as `in`.
      const uint32_t v = in[0] | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16;
      if (v != last) {
        last = v;
        change(in[2], in[1], in[0], result);
      }
      out[0] = result[0];
      out[1] = result[1];
      out[2] = result[2];
    }
    return true;
  }
};

template <class Change>
int ChangeRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
               int32_t height, const uint8_t* src, int32_t srcStride, FxProgress* progress,
               const EffectDesc* desc) {
  // The map lives for this one call, so the remembered pixel is not shared between blocks.
  Remembered<Change> map{Change(desc)};
  return FxMapRows(dst, dstStride, x, y, width, height, src, srcStride, 3, progress, map);
}

template <class Change>
int ChangeTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t height,
                   const FxTileRows* rows, FxProgress* progress, const EffectDesc* desc) {
  Remembered<Change> map{Change(desc)};
  return FxMapTileRows(dst, dstStride, x, y, height, rows, 3, progress, map);
}

// Holds what both changes have in common. The kernels are left for the caller to set.
EffectDesc* MakeDesc(int32_t type, int32_t hue, int32_t saturation, int32_t lightness) {
  EffectDesc* desc = FxCreate(FX_ID_COLOUR, type);
  if (!desc) return nullptr;
  desc->param[HUE] = std::clamp(hue, -180, 180);
  desc->param[SATURATION] = std::clamp(saturation, -100, 100);
  desc->param[LIGHTNESS] = std::clamp(lightness, -100, 100);
  desc->mapping = FxMappingSame;
  return desc;
}

// The likeness of every palette entry, 0 for the indices past them.
void PaletteWeights(const PaletteRec* palette, const FxLikeness& target, uint8_t* out) {
  std::memset(out, 0, 256);
  const uint8_t* e = PalEntries(palette);
  // The cap of 256 keeps the writes within `out`, whatever count the palette gives. Entries are
  // three bytes, blue first.
  for (int32_t i = 0; i < std::min<int32_t>(palette->count, 256); ++i, e += 3) {
    int32_t h, s, l;
    FxRgbToHsl(e[2], e[1], e[0], &h, &s, &l);
    // Scales the weight from 0..512 to a byte: 512 gives 255, 256 gives 127.
    out[i] = uint8_t(FxLikenessWeight(target, h, s, l) * 255 / 512);
  }
}

}  // namespace

EffectDesc* FxCreateHueSatLight(int32_t type, int32_t hue, int32_t saturation,
                                int32_t lightness) {
  EffectDesc* desc = MakeDesc(type, hue, saturation, lightness);
  if (!desc) return nullptr;
  desc->rowKernel = FxHueSatLightRows;
  desc->tileRowKernel = FxHueSatLightTileRows;
  return desc;
}

EffectDesc* FxCreateSelectiveHsl(int32_t type, int32_t hue, int32_t saturation,
                                 int32_t lightness, int32_t tolerance, const ColorRec& target) {
  // Tested before anything is allocated, so there is nothing to free here.
  if (type != IMG_RGB24) return nullptr;
  EffectDesc* desc = MakeDesc(type, hue, saturation, lightness);
  if (!desc) return nullptr;
  desc->param[TOLERANCE] = std::clamp(tolerance, 1, 100);
  ClrRecordWrite(target, reinterpret_cast<uint8_t*>(&desc->param[TARGET]));
  desc->rowKernel = FxSelectiveHslRows;
  desc->tileRowKernel = FxSelectiveHslTileRows;
  return desc;
}

int FxHueSatLightRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                      const RectL*, FxProgress* progress, EffectDesc* desc) {
  // The pixel size is tested, not the type as in the selective kernels.
  if (desc->bytesPerPixel != 3) return FX_UNSUPPORTED;
  return ChangeRows<HueSatLight>(dst, dstStride, x, y, width, height, src, srcStride, progress,
                                 desc);
}

int FxHueSatLightTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t,
                          int32_t height, const FxTileRows* rows, const RectL*,
                          FxProgress* progress, EffectDesc* desc) {
  if (desc->bytesPerPixel != 3) return FX_UNSUPPORTED;
  return ChangeTileRows<HueSatLight>(dst, dstStride, x, y, height, rows, progress, desc);
}

int FxSelectiveHslRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                       int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                       const RectL*, FxProgress* progress, EffectDesc* desc) {
  if (desc->type != IMG_RGB24) return FX_UNSUPPORTED;
  return ChangeRows<SelectiveHsl>(dst, dstStride, x, y, width, height, src, srcStride, progress,
                                  desc);
}

int FxSelectiveHslTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t,
                           int32_t height, const FxTileRows* rows, const RectL*,
                           FxProgress* progress, EffectDesc* desc) {
  if (desc->type != IMG_RGB24) return FX_UNSUPPORTED;
  return ChangeTileRows<SelectiveHsl>(dst, dstStride, x, y, height, rows, progress, desc);
}

int FxColorMatchMap(ImageHeader* dst, const POINT& origin, ImageHeader* src,
                    const RectL& srcRect, int32_t hue, int32_t lightness, int32_t,
                    int32_t tolerance) {
  const int32_t bpp = ImgBytesPerPixel(src->type);
  const bool paletted = src->bitsPerPixel == 8 && src->palette;
  if (src->type != IMG_RGB24 && !paletted) return FX_UNSUPPORTED;
  const FxLikeness target = FxLikenessOf(hue, lightness, tolerance);
  uint8_t byIndex[256];
  // Only a paletted source fills byIndex, and only a paletted source reads it below. The likeness
  // is then worked out once an entry, not once a pixel.
  if (paletted) PaletteWeights(src->palette, target, byIndex);
  // The step from destination to source coordinates. With srcRect.x0 at 100 and origin.x at 20, dx
  // is 80, and source column 130 is written to column 50.
  const int32_t dx = srcRect.x0 - origin.x, dy = srcRect.bottom - origin.y;
  RectL dstRect = srcRect;
  RectOffset(&dstRect, -dx, -dy);
  // Each destination tile, and under it each source tile, locked while its pixels are mapped.
  int result = FX_DONE;
  TileIter out;
  TileIterInit(&out);
  for (TileRec* d = TileIterFirst(&out, dst, &dstRect, 0); d; d = TileIterNext(&out)) {
    RectL part;
    TileIterGetRect(&out, &part);
    // The destination tile's share, moved into source coordinates, bounds the inner walk, so the
    // source pieces found stay within the tile now locked.
    RectOffset(&part, dx, dy);
    TileIter in;
    TileIterInit(&in);
    for (TileRec* s = TileIterFirst(&in, src, &part, 1); s; s = TileIterNext(&in)) {
      RectL piece;
      TileIterGetRect(&in, &piece);
      // Rectangles include their last row and column, and bottom is the smaller y.
      for (int32_t y = piece.bottom; y <= piece.top; ++y) {
        // piece.x0 is an image column; taking off the tile's own left edge gives the column within
        // the tile.
        const uint8_t* p = TileRowAddress(s, y) + int64_t{piece.x0 - s->rect.x0} * bpp;
        // The same pixel in destination coordinates. The offset isn't scaled, as the destination
        // has one byte a pixel.
        uint8_t* q = TileRowAddress(d, y - dy) + (piece.x0 - dx - d->rect.x0);
        for (int32_t x = piece.x0; x <= piece.x1; ++x, p += bpp) {
          if (paletted) {
            *q++ = byIndex[*p];
          } else {
            int32_t h, sat, l;
            FxRgbToHsl(p[2], p[1], p[0], &h, &sat, &l);
            *q++ = uint8_t(FxLikenessWeight(target, h, sat, l) * 255 / 512);
          }
        }
      }
    }
    // Ending the walk is also what reports a failed lock. The break still reaches the TileIterEnd
    // of the outer walk below; tiles mapped so far stay written.
    if (!TileIterEnd(&in)) {
      result = FX_LOCK_FAILED;
      break;
    }
  }
  if (!TileIterEnd(&out)) result = FX_LOCK_FAILED;
  return result;
}

int FxApplyHueSatLight(ImageHeader* dst, ImageHeader* src, FxProgress* progress, int32_t hue,
                       int32_t saturation, int32_t lightness) {
  // Must come before src->type is read for the descriptor.
  if (!src) return FX_NO_MEMORY;
  // No pointer to the descriptor is kept here, so its release, and the case of a null one, rest
  // with FxRunOnce.
  return FxRunOnce(dst, src, FxCreateHueSatLight(src->type, hue, saturation, lightness),
                   progress);
}
