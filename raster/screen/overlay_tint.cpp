/*
 * Blends a colour into an image in place, one row at a time. For each row the matching source
 * levels are fetched first, clipped and padded, then the destination row is read, changed in a
 * buffer and written back whole. The row buffers are allocated once and reused. A failed read or
 * write ends the work at that row, and the rows already written keep their tint.
 */
#include "raster/screen/overlay_tint.h"

#include <algorithm>
#include <vector>

#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"

namespace {

// Weighted mean over 255, where the 127 rounds to nearest: pixel 200 toward 0 with 127 parts gives
// (200 * 128 + 127) / 255 = 100.
inline uint8_t Toward(int pixel, int color, int parts) {
  return (uint8_t)((pixel * (255 - parts) + color * parts + 127) / 255);
}

// The source levels of one row of `width` pixels from (x, y); 255 outside the source.
bool SourceRow(const ImageHeader* src, int32_t x, int32_t y, int32_t width, uint8_t* levels,
               std::vector<uint8_t>& scratch) {
  std::fill(levels, levels + width, 255);
  if (y < 0 || y >= src->height) return true;
  // With x = -2, width = 5 and a wide source, from = 0 and to = 3, so levels[0] and levels[1] stay
  // 255 and the three pixels read land at levels[2].
  const int32_t from = std::max(x, 0), to = std::min(x + width, src->width);
  if (from >= to) return true;
  scratch.resize((size_t)ImgRowBytesFor(to - from, 8));
  const ImgReadRequest read = {const_cast<ImageHeader*>(src), from, y, to - from, 1,
                               scratch.data()};
  if (!ImgReadRect(&read)) return false;
  std::copy(scratch.begin(), scratch.begin() + (to - from), levels + (from - x));
  return true;
}

}  // namespace

int ImgPasteToPaletted(ImageHeader* dst, const ImageHeader* src, int32_t srcX, int32_t srcY,
                       const ColorRec* color) {
  if (dst == nullptr || src == nullptr || color == nullptr || src->bitsPerPixel != 8) return 0;
  const bool paletted = dst->type == IMG_PALETTED;
  if (paletted ? (dst->palette == nullptr || dst->bitsPerPixel != 8)
               : ImgColorModelOf(dst->type) == CLR_NONE || dst->bitsPerPixel < 8)
    return 0;
  const int bytes = paletted ? 1 : ImgBytesPerPixel(dst->type);
  // A paletted image blends in RGB, then takes the nearest entry.
  ColorRec target;
  ClrToImageColor(&target, dst, color);
  const int32_t w = dst->width;
  std::vector<uint8_t> row((size_t)ImgRowBytesFor(w, dst->bitsPerPixel)), levels((size_t)w),
      scratch;
  for (int32_t j = 0; j < dst->height; ++j) {
    if (!SourceRow(src, srcX, srcY + j, w, levels.data(), scratch)) return 0;
    const ImgReadRequest read = {dst, 0, j, w, 1, row.data()};
    if (!ImgReadRect(&read)) return 0;
    for (int32_t i = 0; i < w; ++i) {
      const int parts = (255 - levels[(size_t)i]) / 2;
      // Level 254 also ends here, since (255 - 254) / 2 is 0.
      if (parts == 0) continue;
      uint8_t* p = &row[(size_t)i * (size_t)bytes];
      if (paletted) {
        int red, green, blue;
        // An index without a palette entry stays as it is.
        if (!PalGetEntry(dst->palette, &red, &green, &blue, *p)) continue;
        // Components go blue first, in the order of target.comp.
        const ColorRec tinted =
            ClrPlain(CLR_RGB, Toward(blue, target.comp[0], parts),
                     Toward(green, target.comp[1], parts), Toward(red, target.comp[2], parts), 0);
        ColorRec index;
        ClrToPixelColor(&index, dst, &tinted);
        *p = index.comp[0];
      } else {
        for (int k = 0; k < bytes; ++k) p[k] = Toward(p[k], target.comp[k], parts);
      }
    }
    if (!ImgWriteRect(dst, 0, j, w, 1, (int32_t)row.size(), row.data(), 0)) return 0;
  }
  return 1;
}
