/*
 * Reduces the colour test to a form that suits the image, then writes one bit per pixel into a new
 * 1-bit image. ImgBitsFromColorRanges converts the range records, Choose picks a kernel and fills
 * a lookup table for one-channel images, and Walk runs Row over the overlapping tiles of result
 * and image. The result is filled beforehand with the bit for pixels in no range, so the byte and
 * table kernels write only pixels in range, while the two bit kernels write every pixel.
 */
#include "raster/masks/range_bits.h"

#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/convert/tile_pairs.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_color.h"
#include "raster/progress_steps.h"

namespace {

// How a row of the image is read.
enum Kernel { BYTES, BY_BYTE, BY_NIBBLE, COPY_BITS, INVERT_BITS };

// What Row needs, fixed before the walk and only read during it. The two record pointers are
// halves of one block that ImgBitsFromColorRanges frees; the table stays zero for the BYTES
// kernel, which compares with the records directly.
struct Bits {
  const ColorRec* low;  // the records in the image's pixel form
  const ColorRec* high;
  int32_t count;
  int select;
  Kernel kernel;
  int32_t bytes;       // of a pixel, for BYTES
  uint8_t table[256];  // for one-channel images: 1 where the value lies in some range
};

bool Paletted(const ImageHeader* image) {
  return image->type == IMG_PALETTED || image->type == IMG_PAL8_STD;
}

bool InRange(const uint8_t* p, int32_t bytes, const ColorRec& low, const ColorRec& high) {
  for (int32_t i = 0; i < bytes; ++i) {
    if (p[i] < low.comp[i] || p[i] > high.comp[i]) return false;
  }
  return true;
}

// Ranges are joined by "or", so they may overlap, and the first match ends the search.
bool InAny(const Bits& b, const uint8_t* p, int32_t bytes) {
  for (int32_t k = 0; k < b.count; ++k) {
    if (InRange(p, bytes, b.low[k], b.high[k])) return true;
  }
  return false;
}

// The table of one-channel values: grey and mask levels, or the entries of the palette.
void BuildTable(Bits* b, const ImageHeader* image) {
  const int32_t entries = Paletted(image) ? PalGetCount(image->palette) : 256;
  for (int32_t v = 0; v < 256; ++v) {
    uint8_t p[3] = {uint8_t(v), 0, 0};
    int red, green, blue;
    if (Paletted(image)) {
      // An index beyond the palette, or one whose entry cannot be read, counts as lying in no
      // range.
      if (v >= entries || !PalGetEntry(image->palette, &red, &green, &blue, v)) {
        b->table[v] = 0;
        continue;
      }
      // The bytes are put in the order blue, green, red, to line up with the components of the
      // converted records.
      p[0] = uint8_t(blue), p[1] = uint8_t(green), p[2] = uint8_t(red);
    }
    b->table[v] = InAny(*b, p, Paletted(image) ? 3 : 1);
  }
}

// The leftmost pixel is the highest bit of its byte: position 10 is byte 1, mask 0x20. The other
// seven bits are kept.
inline void PutBit(uint8_t* row, int32_t at, int on) {
  const uint8_t bit = uint8_t(0x80 >> (at & 7));
  row[at >> 3] = uint8_t(on ? row[at >> 3] | bit : row[at >> 3] & ~bit);
}

void Row(const Bits& b, uint8_t* dst, int32_t dstAt, const uint8_t* src, int32_t srcAt,
         int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = srcAt + i;
    bool in;
    switch (b.kernel) {
      case BYTES:
        in = InAny(b, src + int64_t{x} * b.bytes, b.bytes);
        break;
      case BY_BYTE:
        in = b.table[src[x]];
        break;
      // An even pixel is the high half of its byte: 0x3A gives index 3 at x 0 and index 10 at x 1.
      case BY_NIBBLE:
        in = b.table[x & 1 ? src[x >> 1] & 15 : src[x >> 1] >> 4];
        break;
      default: {
        const int bit = (src[x >> 3] >> (7 - (x & 7))) & 1;
        // Both bit values are written here, so the loop goes on past the shared write below, which
        // touches only pixels in range.
        PutBit(dst, dstAt + i, b.kernel == COPY_BITS ? bit : !bit);
        continue;
      }
    }
    if (in) PutBit(dst, dstAt + i, b.select);
  }
}

int Walk(DrawContext* ctx, ImageHeader* result, ImageHeader* image, const Bits& b) {
  RectL all;
  RectOfImage(&all, result);
  return ForEachTilePair(ctx, result, all, image, 0, 0, TileLockForRead,
                         [&](TileRec* dst, TileRec* src, const RectL& area) {
                           // Steps are counted afresh for each pair of tiles, over the rows they
                           // share; a 0 from a step ends the walk.
                           ProgressSteps steps;
                           ProgressStepsBegin(&steps, ctx, uint32_t(RectHeight(area)),
                                              ImgProgressLoopSteps(ctx));
                           for (int32_t y = area.bottom; y <= area.top; ++y) {
                             Row(b, TileRowAddress(dst, y), area.x0 - dst->rect.x0,
                                 TileRowAddress(src, y), area.x0 - src->rect.x0, RectWidth(area));
                             if (!ProgressStepsAt(&steps, uint32_t(y - area.bottom + 1))) return 0;
                           }
                           return 1;
                         });
}

// The kernel for the image's type, or false for a type without one. A palette of one entry, or
// of two both or neither in range, marks every pixel alike: `*whole` then gets the bit.
bool Choose(Bits* b, const ImageHeader* image, int* whole) {
  *whole = -1;
  switch (image->type) {
    case IMG_RGB24:
      b->kernel = BYTES, b->bytes = 3;
      return true;
    case IMG_CMYK32:
      b->kernel = BYTES, b->bytes = 4;
      return true;
    case IMG_GRAY8:
    case IMG_MASK8:
      b->kernel = BY_BYTE;
      BuildTable(b, image);
      return true;
    default:
      break;
  }
  if (!Paletted(image)) return false;
  const int32_t bits = image->bitsPerPixel;
  if (bits != 1 && bits != 4 && bits != 8) return false;
  BuildTable(b, image);
  const int32_t entries = PalGetCount(image->palette);
  // With both entries in range and select 0 the two sides differ and whole becomes 0; with select
  // 1 it becomes 1. The kernel needs no choice, since a settled whole means that no walk follows.
  if (entries == 1 || (entries == 2 && b->table[0] == b->table[1])) {
    *whole = (b->table[0] != 0) == (b->select != 0);
    return true;
  }
  if (bits == 1) {
    // Each bit is its pixel's index: marked where it names the entry in range (select), or
    // the other.
    const bool firstIn = b->table[0] != 0;
    // Entry 0 in range with select set means index 0 must become 1, so the bits are inverted;
    // entry 0 out of range with select clear comes to the same. Of two entries the test above has
    // already shown that exactly one is in range.
    b->kernel = firstIn == (b->select != 0) ? INVERT_BITS : COPY_BITS;
    return true;
  }
  b->kernel = bits == 4 ? BY_NIBBLE : BY_BYTE;
  return true;
}

}  // namespace

ImageHeader* ImgBitsFromColorRanges(DrawContext* ctx, ImageHeader* image, const ColorRec* low,
                                    const ColorRec* high, int32_t count, int select) {
  if (!ctx || !image || !low || !high || count < 1) return nullptr;

  // The records in the image's pixel form, in copies.
  auto* copies = static_cast<ColorRec*>(MemAlloc(2 * size_t(count) * sizeof(ColorRec)));
  if (!copies) return nullptr;
  // Lows fill the first half and highs the second: a count of 2 puts lows at 0 and 1, highs at 2
  // and 3.
  for (int32_t k = 0; k < 2 * count; ++k) {
    const ColorRec& in = k < count ? low[k] : high[k - count];
    copies[k] = in;
    // A paletted image needs its bounds as colours rather than indexes, because BuildTable
    // compares them with the colour of each entry.
    if (Paletted(image)) {
      ClrFromPaletteIndex(&copies[k], image->palette, &in);
    } else {
      ClrToImageColor(&copies[k], image, &in);
    }
  }
  Bits bits = {copies, copies + count, count, select, BYTES, 0, {}};
  int whole = -1;
  ImageHeader* result = nullptr;
  if (Choose(&bits, image, &whole)) {
    result = ImgCreate(IMG_BITS1, image->width, image->height, image->resolutionX,
                       image->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
  }
  if (result) {
    // A settled whole value makes this fill the final result. Otherwise it lays down the bit for
    // pixels in no range, 0 with select and 1 without, and Row then writes the opposite bit where
    // a range matches.
    ImgFill(result, whole >= 0 ? (whole ? 255 : 0) : (select ? 0 : 255));
    if (whole < 0 && !Walk(ctx, result, image, bits)) {
      ImgFree(result);
      result = nullptr;
    }
  }
  MemFree(copies);
  return result;
}
