#include "raster/cache/image_fill.h"

#include <algorithm>
#include <cstring>

#include "raster/cache/tile.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/kernels/row_fill.h"
#include "raster/palettes/palette.h"
#include "raster/runs/coverage.h"

namespace {

// Every row of a locked strip set to the colour (in the image's model, an index for paletted
// images).
void FillStrip(const ImageHeader* image, const TileRec* strip, const ColorRec& color) {
  uint8_t* data = strip->data;
  const size_t bytes = static_cast<size_t>(int64_t{strip->rowBytes} * image->height);
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24:
    case IMG_CMYK32: {
      const PaintArgs args = {nullptr, 0, color};
      const auto fill = image->type == IMG_CMYK32 ? ImgRowFillSolid32 : ImgRowFillSolid24;
      for (int32_t y = 0; y < image->height; ++y) {
        fill(&args, static_cast<uint32_t>(image->width), data + int64_t{y} * strip->rowBytes,
             nullptr);
      }
      break;
    }
    case IMG_GRAY8:
    case IMG_MASK8:
      std::memset(data, color.comp[0], bytes);
      break;
    case IMG_PALETTED: {
      const int index = ClrGetWord(color, 0);
      int byte = index;
      if (image->bitsPerPixel == 4) byte = (index & 15) * 0x11;
      if (image->bitsPerPixel == 1) byte = (index & 1) ? 0xFF : 0;
      std::memset(data, byte, bytes);
      break;
    }
    case IMG_BITS1:
      std::memset(data, color.comp[0] ? 0xFF : 0, bytes);
      break;
    default:
      break;
  }
}

// Whether a pixel's bytes (or a solid tile's colour components) lie outside [low, high].
struct BoundsTest {
  const ImageHeader* image;
  ColorRec low;
  ColorRec high;

  bool Outside(int component, int value) const {
    return value < low.comp[component] || value > high.comp[component];
  }
  bool OutsideBytes(const uint8_t* bytes, int count) const {
    for (int i = 0; i < count; ++i) {
      if (Outside(i, bytes[i])) return true;
    }
    return false;
  }
  bool OutsideEntry(int index) const {
    int red = 0, green = 0, blue = 0;
    PalGetEntry(image->palette, &red, &green, &blue, index);
    return Outside(0, blue) || Outside(1, green) || Outside(2, red);
  }
  bool Solid(const ColorRec& color) const {
    switch (image->type) {
      case IMG_RGB24:
      case IMG_LAB24:
        return OutsideBytes(color.comp, 3);
      case IMG_CMYK32:
        return OutsideBytes(color.comp, 4);
      default:
        return Outside(0, color.comp[0]);
    }
  }
  // Pixel at column `x` of a tile row that starts at `row` (the tile's left column).
  bool Pixel(const uint8_t* row, int32_t x) const {
    switch (image->type) {
      case IMG_RGB24:
      case IMG_LAB24:
        return OutsideBytes(row + x * 3, 3);
      case IMG_CMYK32:
        return OutsideBytes(row + x * 4, 4);
      case IMG_GRAY8:
      case IMG_MASK8:
        return Outside(0, row[x]);
      case IMG_PALETTED:
        switch (image->bitsPerPixel) {
          case 8:
            return OutsideEntry(row[x]);
          case 4:
            return OutsideEntry((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
          default:
            return OutsideEntry((row[x >> 3] >> (7 - (x & 7))) & 1);
        }
      case IMG_BITS1:
        return Outside(0, (row[x >> 3] >> (7 - (x & 7))) & 1);
      default:
        return false;
    }
  }
};

bool HasScanner(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24:
    case IMG_CMYK32:
    case IMG_GRAY8:
    case IMG_MASK8:
    case IMG_PALETTED:
    case IMG_BITS1:
      return true;
    default:
      return false;
  }
}

// Scans image row `y` from region column `from` to `to` (either way) for the first foreground
// pixel, one tile locked at a time: its column, -1 when there is none, -2 when a lock fails.
int32_t FirstForeground(const BoundsTest& test, int32_t x0, int32_t y, int32_t from, int32_t to) {
  ImageHeader* image = const_cast<ImageHeader*>(test.image);
  const int step = from <= to ? 1 : -1;
  const TileLockFn lock = image->type == IMG_PALETTED ? TileLockForRead : TileLockReadSolid;
  for (int32_t col = from; step > 0 ? col <= to : col >= to;) {
    TileRec* tile = ImgTileAt(image, x0 + col, y);
    if (!tile || !lock(tile)) return -2;
    // The columns of this tile within the pass.
    const int32_t end = step > 0 ? std::min(to, tile->rect.x1 - x0) : std::max(to, tile->rect.x0 - x0);
    int32_t found = -1;
    if (const ColorRec* color = tile->data ? nullptr : TileSolidColor(tile)) {
      if (test.Solid(*color)) found = col;
    } else {
      const uint8_t* row = TilePixelAddress(image, tile, 0, y - tile->rect.bottom);
      for (int32_t c = col; found < 0 && (step > 0 ? c <= end : c >= end); c += step) {
        if (row && test.Pixel(row, x0 + c - tile->rect.x0)) found = c;
      }
    }
    TileUnlock(tile);
    if (found >= 0) return found;
    col = end + step;
  }
  return -1;
}

// One row: the left pass up to the running leftmost column, then the right pass down to the
// running rightmost one. 1 when either found foreground, 0 when none, -1 when a lock failed.
int ScanRow(const BoundsTest& test, int32_t x0, int32_t y, int32_t width, int32_t* leftmost,
            int32_t* rightmost) {
  bool found = false;
  if (*leftmost > 0) {
    const int32_t c = FirstForeground(test, x0, y, 0, *leftmost - 1);
    if (c == -2) return -1;
    if (c >= 0) {
      *leftmost = c;
      *rightmost = std::max(*rightmost, c);
      found = true;
    }
  }
  if (!found && *leftmost == width) return 0;
  if (*rightmost < width - 1) {
    const int32_t c = FirstForeground(test, x0, y, width - 1, *rightmost + 1);
    if (c == -2) return -1;
    if (c >= 0) {
      *rightmost = c;
      found = true;
    }
  }
  return found ? 1 : 0;
}

}  // namespace

int ImgFill(ImageHeader* image, int32_t level) {
  if (!image) return 1;
  ColorRec color = {CLR_NONE, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  const uint8_t v = static_cast<uint8_t>(level);
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24:
      color.model = CLR_RGB;
      color.comp[0] = color.comp[1] = color.comp[2] = v;
      break;
    case IMG_CMYK32:
      color.model = CLR_CMYK;
      color.comp[0] = color.comp[1] = color.comp[2] = color.comp[3] = v;
      break;
    case IMG_GRAY8:
    case IMG_MASK8:
    case IMG_PALETTED:
      color.model = CLR_GRAY;
      color.comp[0] = v;
      break;
    case IMG_BITS1:
      color.model = CLR_BW;
      color.comp[0] = v != 0;
      break;
    default:
      return 1;
  }
  ImgFillColor(image, &color);
  return 1;
}

int ImgFillColor(ImageHeader* image, const ColorRec* color) {
  if (!image || !color || !image->tileRows) return 0;
  ColorRec c = *color;
  ClrToPixelColor(&c, image, color);
  if (ImgIsStrip(image)) {
    TileRec* strip = image->tileRows[0];
    if (!TileLockForWrite(strip)) return 0;
    FillStrip(image, strip, c);
    TileUnlock(strip);
    return 1;
  }
  // Tiles become solid tiles of the colour; their memory is left alone.
  int ok = 1;
  for (int32_t r = 0; r < image->tilesDown; ++r) {
    for (int32_t col = 0; col < image->tilesAcross; ++col) {
      ok &= TileSetSolid(&image->tileRows[r][col], &c);
    }
  }
  return ok;
}

int ImgFillLevel(ImageHeader* image, int32_t level) {
  const ColorRec gray = ClrPlain(CLR_GRAY, level, 0, 0, 0);
  if (!ImgFillColor(image, &gray)) return 0;
  return image->coverage ? CovFill(image->coverage, uint8_t(level), image) : 1;
}

int ImgFindBounds(ImageHeader* image, RectL* out, int32_t x, int32_t y, int32_t width,
                  int32_t height, const ColorRec* low, const ColorRec* high) {
  const RectL empty = {x, y, x - 1, y};
  if (out) *out = empty;
  if (!image || !low || !high || !image->tileRows || !HasScanner(image->type)) return 0;
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || int64_t{x} + width > image->width ||
      int64_t{y} + height > image->height) {
    return 0;
  }
  BoundsTest test = {image, *low, *high};
  ClrToImageColor(&test.low, image, low);
  ClrToImageColor(&test.high, image, high);
  // The bottom edge: the first row from below with foreground.
  int32_t left = width, right = -1;
  int32_t bottom = -1;
  for (int32_t row = 0; row < height; ++row) {
    const int r = ScanRow(test, x, y + row, width, &left, &right);
    if (r < 0) return 0;
    if (r > 0) {
      bottom = row;
      break;
    }
  }
  if (bottom < 0) return 0;
  // The top edge: the first row from above, down to the row above the bottom edge.
  int32_t topLeft = width, topRight = -1;
  int32_t top = bottom;
  for (int32_t row = height - 1; row > bottom; --row) {
    const int r = ScanRow(test, x, y + row, width, &topLeft, &topRight);
    if (r < 0) return 0;
    if (r > 0) {
      top = row;
      break;
    }
  }
  // The rows between widen the merged bounds.
  left = std::min(left, topLeft);
  right = std::max(right, topRight);
  for (int32_t row = bottom + 1; row < top; ++row) {
    if (ScanRow(test, x, y + row, width, &left, &right) < 0) return 0;
  }
  if (out) *out = {x + left, y + top, x + right, y + bottom};
  return 1;
}
