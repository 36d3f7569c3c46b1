/*
 * Sets mask levels from a scan's ranges in one of two ways. Greys and palette indices have at most
 * 256 values, so the level of each value is worked out once into a table that ImgColorRangeApply
 * maps over the rows; RGB, CMYK and Lab pixels go to the box or hue kernels row by row. Both ways
 * end in Walk, which passes a row function and one record shared by its calls to the tile walk.
 * The scan is only read here, so its ranges and tables must be built before and outlive the call.
 */
#include "raster/masks/color_range_scan.h"

#include <algorithm>

#include "raster/image_rec.h"
#include "raster/masks/color_range_rows.h"
#include "raster/masks/mask_tile_jobs.h"
#include "raster/palettes/palette.h"

namespace {

bool Paletted(const ImageHeader* image) {
  return image->type == IMG_PALETTED || image->type == IMG_PAL8_STD;
}

bool Gray(const ImageHeader* image) { return image->type == IMG_GRAY8 || image->type == IMG_MASK8; }

// The level table of a one-component kind by level (kinds 3, 4 and 7) or by hue (kind 2).
void LevelTable(const ColorRangeScan& scan, uint8_t* table, int32_t levels) {
  // The index itself serves as the colour, which works only for one-component kinds: for those
  // ImgColorRangeLevel reads values[0] and nothing after it.
  for (int32_t l = 0; l < levels; ++l) table[l] = ImgColorRangeLevel(scan, &l);
}

// Each grey level as the kinds of hue, saturation and brightness see it.
void GrayTable(const ColorRangeScan& scan, const uint8_t* levels, uint8_t* table) {
  for (int32_t g = 0; g < 256; ++g) {
    const uint8_t pixel = uint8_t(g);
    int32_t hsb[3];
    ImgColorRangePixelHsb(IMG_GRAY8, &pixel, hsb);
    table[g] = ImgColorRangeHsbLevel(scan, levels, hsb);
  }
}

// The entries of the source's palette by index (the start level past its count), each from its
// red, green and blue: compared as they are (kind 9), or as hue, saturation and brightness.
void PaletteTable(const ColorRangeScan& scan, const PaletteRec* palette, uint8_t* table) {
  const int32_t count = palette ? PalGetCount(palette) : 0;
  for (int32_t i = 0; i < 256; ++i) {
    int red, green, blue;
    // A missing palette counts as 0 entries, and the test of i comes first, so PalGetEntry is not
    // asked about it. An index without an entry gets the level of a colour that no range holds.
    if (i >= count || !PalGetEntry(palette, &red, &green, &blue, i)) {
      table[i] = scan.start;
      continue;
    }
    if (scan.ranges.kind == RANGE_KIND_PALETTE) {
      // Red first, the order in which the limits of this kind were laid out from record bytes 2, 1
      // and 0.
      const int32_t rgb[3] = {red, green, blue};
      table[i] = ImgColorRangeLevel(scan, rgb);
      continue;
    }
    // The converter takes the bytes as they lie in an RGB pixel, blue first, so the order is the
    // reverse of the one above.
    const uint8_t pixel[3] = {uint8_t(blue), uint8_t(green), uint8_t(red)};
    int32_t hsb[3];
    ImgColorRangePixelHsb(IMG_RGB24, pixel, hsb);
    // At most 256 colours are converted, so kinds 2 to 4 go against the ranges directly and need
    // no level table here.
    table[i] = ImgColorRangeHsbLevel(scan, nullptr, hsb);
  }
}

int Walk(DrawContext* ctx, ImageHeader* mask, ImageHeader* source, MaskTileRowFn row, void* data) {
  const MaskTileWalk walk = {mask, source, row, data, 0};
  return MaskTileWalkRun(ctx, &walk);
}

int BoxRow(uint8_t* mask, const uint8_t* src, int32_t first, int32_t count, int32_t, void* data) {
  const auto* rows = static_cast<const ColorRangeBoxRows*>(data);
  // mask already points at the first pixel to set, while src is the start of the source row, so
  // only src is moved on by `first` pixels. The product is taken in 64 bits.
  ImgColorRangeBoxRow(rows, mask, src + int64_t{first} * rows->bytes, count);
  return 1;
}

int Box(DrawContext* ctx, ImageHeader* mask, ImageHeader* source, const ColorRangeScan* scan,
        int32_t bytes) {
  ColorRangeBoxRows rows;
  if (!ImgColorRangeBoxRowsMake(&rows, scan, bytes)) return 0;
  // The row calls share this one record, so it is freed only after the walk has returned, whether
  // or not it succeeded.
  const int ok = Walk(ctx, mask, source, BoxRow, &rows);
  ImgColorRangeBoxRowsFree(&rows);
  return ok;
}

int HsbRow(uint8_t* mask, const uint8_t* src, int32_t first, int32_t count, int32_t worker,
           void* data) {
  // Not const, unlike the box record: it holds the workers' colour caches, and `worker` selects
  // the slot. A cache that cannot be made gives 0, which is passed on to the walk.
  auto* rows = static_cast<ColorRangeHsbRows*>(data);
  return ImgColorRangeHsbRow(rows, mask, src + int64_t{first} * ImgBytesPerPixel(rows->type), count,
                             worker);
}

// Kinds 2 to 5, with the kind's level table (none for kind 5).
int Hsb(DrawContext* ctx, ImageHeader* mask, ImageHeader* source, const ColorRangeScan* scan,
        const uint8_t* levels) {
  // Greys and palettes are settled first through a table by value. What remains must be one of the
  // three types the row converter is used for here, and another type answers 0 before any record
  // is made.
  if (Gray(source)) {
    uint8_t table[256];
    GrayTable(*scan, levels, table);
    return ImgColorRangeApply(ctx, source, mask, table);
  }
  if (Paletted(source)) return ImgColorRangePaletted(ctx, mask, source, scan);
  const int32_t type = source->type;
  if (type != IMG_RGB24 && type != IMG_CMYK32 && type != IMG_LAB24) return 0;
  ColorRangeHsbRows rows;
  ImgColorRangeHsbRowsMake(&rows, scan, type, levels);
  const int ok = Walk(ctx, mask, source, HsbRow, &rows);
  ImgColorRangeHsbRowsFree(&rows);
  return ok;
}

// Kinds 3 and 4: a table by saturation or brightness.
int ByLevel(DrawContext* ctx, ImageHeader* mask, ImageHeader* source, const ColorRangeScan* scan) {
  uint8_t levels[256];
  LevelTable(*scan, levels, 256);
  return Hsb(ctx, mask, source, scan, levels);
}

// The level most entries of a table hold.
uint8_t Commonest(const uint8_t* table) {
  int32_t counts[256] = {};
  for (int32_t i = 0; i < 256; ++i) ++counts[table[i]];
  // On a tie max_element gives the first, so the lowest level wins. Taking the commonest level as
  // the start leaves the fewest entries for the runs to cover: with 200 entries at 0 and 56 at
  // 255, only the 56 remain.
  return uint8_t(std::max_element(counts, counts + 256) - counts);
}

// What the row calls of one ImgColorRangeApply share: `bytes` serves 8-bit pixels, `table` the
// packed ones. The table is borrowed and must last until the walk returns.
struct ApplyRows {
  ColorRangeByteRows bytes;
  const uint8_t* table;
  int32_t bits;  // of a source pixel
};

int ApplyRow(uint8_t* mask, const uint8_t* src, int32_t first, int32_t count, int32_t, void* data) {
  const auto* rows = static_cast<const ApplyRows*>(data);
  switch (rows->bits) {
    case 8:
      ImgColorRangeByteRow(&rows->bytes, mask, src + first, count);
      break;
    case 4:
      for (int32_t i = 0; i < count; ++i) {
        const int32_t x = first + i;
        // A row part may begin at an odd pixel, so the half is chosen by the position in the whole
        // row: x = 5 reads byte 2, low half.
        mask[i] = rows->table[x & 1 ? src[x >> 1] & 15 : src[x >> 1] >> 4];
      }
      break;
    default:
      for (int32_t i = 0; i < count; ++i) {
        const int32_t x = first + i;
        // Only 1-bit sources get here, since ImgColorRangeApply refuses other depths. The leftmost
        // pixel is the highest bit: x = 10 reads byte 1, shifted down by 5.
        mask[i] = rows->table[(src[x >> 3] >> (7 - (x & 7))) & 1];
      }
      break;
  }
  return 1;
}

}  // namespace

int ImgColorRangeKind2(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan) {
  // One entry a whole degree, 0 to 359; saturation and brightness are bytes and take 256 entries
  // instead.
  uint8_t hues[360];
  LevelTable(*scan, hues, 360);
  return Hsb(ctx, mask, source, scan, hues);
}

int ImgColorRangeKind3(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan) {
  return ByLevel(ctx, mask, source, scan);
}

int ImgColorRangeKind4(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan) {
  return ByLevel(ctx, mask, source, scan);
}

int ImgColorRangeKind5(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan) {
  return Hsb(ctx, mask, source, scan, nullptr);
}

int ImgColorRangeKind6(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan) {
  // One path serves RGB and Lab, because the limits of both kinds follow the same order of pixel
  // bytes.
  if (source->type != IMG_RGB24 && source->type != IMG_LAB24) return 0;
  return Box(ctx, mask, source, scan, 3);
}

int ImgColorRangeKind7(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan) {
  if (!Gray(source)) return 0;
  uint8_t levels[256];
  LevelTable(*scan, levels, 256);
  return ImgColorRangeApply(ctx, source, mask, levels);
}

int ImgColorRangeKind8(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan) {
  if (source->type != IMG_CMYK32) return 0;
  return Box(ctx, mask, source, scan, 4);
}

int ImgColorRangeKind9(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan) {
  // The same call as for kinds 2 to 5: PaletteTable looks at the scan's kind to decide whether
  // entries are compared as RGB or converted.
  return ImgColorRangePaletted(ctx, mask, source, scan);
}

int ImgColorRangePaletted(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                          const ColorRangeScan* scan) {
  if (!Paletted(source)) return 0;
  uint8_t table[256];
  PaletteTable(*scan, source->palette, table);
  return ImgColorRangeApply(ctx, source, mask, table);
}

int ImgColorRangeApply(DrawContext* ctx, ImageHeader* source, ImageHeader* mask,
                       const uint8_t* table) {
  // The source comes before the mask here, the reverse of the scanners above. The depth of 8 set
  // at first stands for greys; paletted sources replace it with their own.
  ApplyRows rows = {{}, table, 8};
  if (Paletted(source)) {
    rows.bits = source->bitsPerPixel;
    if (rows.bits != 1 && rows.bits != 4 && rows.bits != 8) return 0;
  } else if (!Gray(source)) {
    return 0;
  }
  ImgColorRangeByteRowsMake(&rows.bytes, table, Commonest(table));
  // Make is given only the table and the start level, so the choice that depends on the number of
  // workers is set here, before the walk starts.
  rows.bytes.stream = ImgWorkersCount() == 1;
  return Walk(ctx, mask, source, ApplyRow, &rows);
}
