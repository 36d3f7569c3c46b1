/*
 * Maps pixel bytes through tables of 256 levels, so an adjustment does its arithmetic once a level
 * and not once a pixel. The create functions fill tables laid end to end in the descriptor's
 * byteTable, and the row kernels look the pixels up in them. Tables the descriptor owns hold red,
 * green and blue levels, so CMYK and Lab rows are converted to RGB, mapped and converted back.
 * Tables lent by the caller act on the stored bytes directly. The two kinds share their row code,
 * told apart by the `owned` flag.
 */
#include "effects/engine/level_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "color/cms_rows.h"
#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_pixels.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/table_rows.h"
#include "raster/image.h"

namespace {

// The work area of the conversion row.
constexpr int CONVERSION_ROW = 0;

// The table of channel k.
inline uint8_t* Table(uint8_t* tables, int k) { return tables + 256 * k; }

// A row's pixels through the descriptor's tables; `rgb` is the conversion row of CMYK and Lab
// pixels (null for tables that take the bytes as they are).
struct TableMap {
  const uint8_t* tables;
  int32_t type;
  int32_t bytesPerPixel;
  // Belongs to the descriptor's work areas and is not freed here. Whether it is null decides
  // between converting and direct lookup.
  uint8_t* rgb;

  bool operator()(uint8_t* out, const uint8_t* in, int32_t count, int32_t, int32_t) const {
    // The row is converted into the work row, mapped there in place, and only the last step writes
    // `out`. A failed conversion returns false, which marks the row as failed.
    if (rgb && type == IMG_CMYK32) {
      if (!CmsCmykToRgbRows(nullptr, rgb, in, count, 1)) return false;
      FxTableBgr(rgb, rgb, count, tables, tables + 256, tables + 512);
      return CmsRgbToCmykRows(nullptr, out, rgb, count, 1) != 0;
    }
    if (rgb && type == IMG_LAB24) {
      if (!CmsLabToRgbRows(nullptr, rgb, in, count, 1)) return false;
      FxTableBgr(rgb, rgb, count, tables, tables + 256, tables + 512);
      return CmsRgbToLabRows(nullptr, out, rgb, count, 1) != 0;
    }
    // Reached with `rgb` null. Three-byte pixels use the first three tables and four-byte pixels
    // all four; for other sizes every byte goes through table 0, which is why the count is
    // multiplied by the pixel size.
    if (bytesPerPixel == 3)
      FxTableBgr(out, in, count, tables, tables + 256, tables + 512);
    else if (bytesPerPixel == 4)
      FxTableFour(out, in, count, tables);
    else
      FxTableBytes(out, in, count * bytesPerPixel, tables);
    return true;
  }
};

// The map of a block `width` pixels wide; false when the owned tables' conversion row cannot
// be had, before anything is written.
bool MapOf(EffectDesc* desc, bool owned, int32_t width, TableMap* map) {
  *map = {desc->byteTable, desc->type, desc->bytesPerPixel, nullptr};
  // Caller's tables leave `rgb` null even for CMYK and Lab, which sends those pixels to the direct
  // lookup.
  if (!owned || (desc->type != IMG_CMYK32 && desc->type != IMG_LAB24)) return true;
  // The work row holds `width` three-byte pixels, so the map must not be given a longer run than
  // that.
  map->rgb = static_cast<uint8_t*>(FxScratch(desc, CONVERSION_ROW, CmsRowStride3(width)));
  return map->rgb != nullptr;
}

int TableRows(bool owned, uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
              int32_t height, const uint8_t* src, int32_t srcStride, FxProgress* progress,
              EffectDesc* desc) {
  TableMap map;
  if (!MapOf(desc, owned, width, &map)) return FX_NO_MEMORY;
  return FxMapRows(dst, dstStride, x, y, width, height, src, srcStride, desc->bytesPerPixel,
                   progress, map);
}

// The width serves only to size the conversion row; the tile driver is not given it.
int TableTileRows(bool owned, uint8_t* dst, int32_t dstStride, int32_t x, int32_t y,
                  int32_t width, int32_t height, const FxTileRows* rows, FxProgress* progress,
                  EffectDesc* desc) {
  TableMap map;
  if (!MapOf(desc, owned, width, &map)) return FX_NO_MEMORY;
  return FxMapTileRows(dst, dstStride, x, y, height, rows, desc->bytesPerPixel, progress, map);
}

// A descriptor owning zeroed tables, with the owned tables' kernels; the tables are filled by
// the caller. Null, with nothing left allocated, when memory runs out.
EffectDesc* OwnedTables(int32_t type) {
  EffectDesc* desc = FxCreate(FX_ID_COLOUR, type);
  if (!desc) return nullptr;
  desc->byteTable = static_cast<uint8_t*>(FxAllocZero(FX_TABLE_BYTES));
  if (!desc->byteTable) {
    // ownedKind has not been set at this point, as there are no tables to release with the
    // descriptor.
    FxFree(desc);
    return nullptr;
  }
  // Marks the tables as the descriptor's own. FxCreateTableMap leaves this unset because its
  // tables belong to the caller.
  desc->ownedKind = FX_OWN_BYTE_TABLE;
  desc->rowKernel = FxLevelTableRows;
  desc->tileRowKernel = FxLevelTableTileRows;
  desc->mapping = FxMappingSame;
  return desc;
}

// Tables 0 to `count` - 1 all get the same levels.
template <class Level>
void FillTables(uint8_t* tables, int count, Level level) {
  // `level` may return values outside 0..255; they are clamped here, so the formulas need not do
  // it. Tables from `count` on are left as they were.
  for (int32_t i = 0; i < 256; ++i) tables[i] = FxClampByte(level(i));
  for (int k = 1; k < count; ++k) std::memcpy(Table(tables, k), tables, 256);
}

}  // namespace

int FxLevelTableRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                     int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                     const RectL*, FxProgress* progress, EffectDesc* desc) {
  return TableRows(true, dst, dstStride, x, y, width, height, src, srcStride, progress, desc);
}

int FxLevelTableTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                         int32_t height, const FxTileRows* rows, const RectL*,
                         FxProgress* progress, EffectDesc* desc) {
  return TableTileRows(true, dst, dstStride, x, y, width, height, rows, progress, desc);
}

int FxCallerTableRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                      const RectL*, FxProgress* progress, EffectDesc* desc) {
  return TableRows(false, dst, dstStride, x, y, width, height, src, srcStride, progress, desc);
}

int FxCallerTableTileRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                          int32_t height, const FxTileRows* rows, const RectL*,
                          FxProgress* progress, EffectDesc* desc) {
  return TableTileRows(false, dst, dstStride, x, y, width, height, rows, progress, desc);
}

EffectDesc* FxCreateBrightContrast(int32_t type, int32_t brightness, int32_t contrast,
                                   int32_t intensity) {
  EffectDesc* desc = OwnedTables(type);
  if (!desc) return nullptr;
  // Brightness goes from percent to levels: 50 gives 127.
  const int32_t b = std::clamp(brightness, -100, 100) * 255 / 100;
  // h is half the extra stretch: contrast 100 gives 127, -100 gives -127.
  const int32_t h = std::clamp(contrast, -100, 100) * 255 / 100 / 2;
  const int32_t in = std::clamp(intensity, -100, 100);
  // Contrast stretches the levels about the middle, intensity scales them, brightness adds.
  FillTables(desc->byteTable, 4, [&](int32_t i) {
    // At contrast 100 the slope is 509/255, about 2: level 0 goes to -127, 128 stays 128 and 255
    // goes to 382. At -100 the slope is 1/255, and all levels fall to 127 or 128.
    const int32_t v = i * (255 + 2 * h) / 255 - h;
    // Intensity scales the stretched level before brightness is added, so at -100 just the
    // brightness is left.
    return v + v * in / 100 + b;
  });
  return desc;
}

EffectDesc* FxCreateColorBalance(int32_t type, int32_t red, int32_t green, int32_t blue,
                                 int32_t shadows, int32_t midtones, int32_t highlights,
                                 int32_t keepLuminosity) {
  EffectDesc* desc = OwnedTables(type);
  if (!desc) return nullptr;
  const int32_t r = std::clamp(red, -100, 100);
  const int32_t g = std::clamp(green, -100, 100);
  const int32_t b = std::clamp(blue, -100, 100);
  uint8_t* t = desc->byteTable;
  for (int32_t i = 0; i < 256; ++i) {
    // The tone weight runs from the shadows' at 0 through the midtones' at 128 to the
    // highlights' at 256, 128 times each.
    const int32_t w = i <= 128 ? 128 * shadows + (midtones - shadows) * i
                               : midtones * (256 - i) + highlights * (i - 128);
    // Dividing by 128 takes out the scale of the tone weight. With red 40, shadows 1 and the other
    // two weights 0, level 64 has w = 64 and its red goes to 84; from level 128 on red stays as it
    // was.
    int32_t vr = i + r * w / 128, vg = i + g * w / 128, vb = i + b * w / 128;
    if (keepLuminosity) {
      // d is how far the grey level's luminance has moved, taken off all three channels alike. At
      // level 100 with 140, 100, 100 the luminance is 111, so d is 11 and the channels become 129,
      // 89, 89. This comes before the clamping, so a channel cut off at 0 or 255 can still shift
      // the luminance.
      const int32_t d = (299 * vr + 587 * vg + 114 * vb) / 1000 - i;
      vr -= d;
      vg -= d;
      vb -= d;
    }
    Table(t, 0)[i] = FxClampByte(vr);
    Table(t, 1)[i] = FxClampByte(vg);
    Table(t, 2)[i] = FxClampByte(vb);
    // The fourth table maps levels to themselves, so a channel read through it is unchanged.
    Table(t, 3)[i] = uint8_t(i);
  }
  return desc;
}

EffectDesc* FxCreatePosterize(int32_t type, int32_t levels) {
  EffectDesc* desc = OwnedTables(type);
  if (!desc) return nullptr;
  // The number of gaps between the levels kept. The lower limit of 2 keeps it at 1 or more, as it
  // is a divisor below, and the 127 added there rounds to the nearest step. With 4 levels there
  // are 3 steps, and level 100 goes to step 1, which is 85; with 256 levels nothing changes.
  const int32_t steps = std::clamp(levels, 2, 256) - 1;
  // Each level goes to the nearest of the evenly spaced levels from 0 to 255.
  FillTables(desc->byteTable, 4, [&](int32_t i) { return (i * steps + 127) / 255 * 255 / steps; });
  return desc;
}

EffectDesc* FxCreateBitPlane(int32_t type, int32_t redBit, int32_t greenBit, int32_t blueBit) {
  EffectDesc* desc = OwnedTables(type);
  if (!desc) return nullptr;
  const int32_t bits[3] = {redBit, greenBit, blueBit};
  for (int k = 0; k < 3; ++k) {
    // Only bits 0 to 7 exist in a level; the clamp also keeps the shift below in range.
    const int32_t bit = std::clamp(bits[k], 0, 7);
    // The chosen bit alone decides between black and white: for bit 7, level 200 gives 255 and
    // level 100 gives 0.
    for (int32_t i = 0; i < 256; ++i) Table(desc->byteTable, k)[i] = (i >> bit) & 1 ? 255 : 0;
  }
  return desc;
}

EffectDesc* FxCreateGamma(int32_t type, int32_t gamma) {
  EffectDesc* desc = OwnedTables(type);
  if (!desc) return nullptr;
  // Gamma is in hundredths, and the lower limit of 1 prevents a division by zero. A gamma of 200
  // gives the power 0.5, which takes level 64 to 127, the fraction being cut off; values over 100
  // thus brighten and lower ones darken.
  const double power = 100.0 / std::clamp(gamma, 1, 10000);
  FillTables(desc->byteTable, 3, [&](int32_t i) {
    return static_cast<int32_t>(std::min(255.0 * std::pow(i / 255.0, power), 255.0));
  });
  return desc;
}

EffectDesc* FxCreateSolarize(int32_t type, int32_t threshold) {
  EffectDesc* desc = OwnedTables(type);
  if (!desc) return nullptr;
  // Levels under the threshold are inverted, the threshold itself is not: at 128, level 100 goes
  // to 155 and 128 stays. A threshold of 0 changes nothing.
  const int32_t below = std::clamp(threshold, 0, 255);
  FillTables(desc->byteTable, 3, [&](int32_t i) { return i < below ? 255 - i : i; });
  return desc;
}

EffectDesc* FxCreateTableMap(int32_t type, const uint8_t* tables) {
  if (!tables) return nullptr;
  if (type != IMG_RGB24 && type != IMG_CMYK32 && type != IMG_GRAY8 && type != IMG_LAB24 &&
      type != IMG_MASK8) {
    return nullptr;
  }
  EffectDesc* desc = FxCreate(FX_ID_COLOUR, type);
  if (!desc) return nullptr;
  // The caller's tables are only read.
  desc->byteTable = const_cast<uint8_t*>(tables);
  // These kernels pass `owned` as false, so no conversion row is needed and CMYK and Lab tables
  // are indexed by the stored bytes.
  desc->rowKernel = FxCallerTableRows;
  desc->tileRowKernel = FxCallerTableTileRows;
  desc->mapping = FxMappingSame;
  return desc;
}

int FxApplyBrightContrast(ImageHeader* dst, ImageHeader* src, FxProgress* progress,
                          int32_t brightness, int32_t contrast, int32_t intensity) {
  // Must come before src->type is read for the descriptor.
  if (!src) return FX_NO_MEMORY;
  return FxRunOnce(dst, src,
                   FxCreateBrightContrast(src->type, brightness, contrast, intensity), progress);
}

int FxApplyColorBalance(ImageHeader* dst, ImageHeader* src, FxProgress* progress, int32_t red,
                        int32_t green, int32_t blue, int32_t shadows, int32_t midtones,
                        int32_t highlights, int32_t keepLuminosity) {
  // The type is taken from `src`, so a null source has to return first. The percentages go on as
  // given; FxCreateColorBalance clamps the three colour shifts but uses the tone weights as they
  // are.
  if (!src) return FX_NO_MEMORY;
  return FxRunOnce(dst, src,
                   FxCreateColorBalance(src->type, red, green, blue, shadows, midtones,
                                        highlights, keepLuminosity),
                   progress);
}
