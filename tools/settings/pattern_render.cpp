#include "tools/settings/pattern_render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "foundation/report.h"
#include "foundation/ui/wait_cursor.h"
#include "foundation/units.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/rect.h"
#include "raster/runs/row_access.h"

namespace {

inline constexpr double RESOLUTION_72_DPI = 2834646.0;

int32_t TilePixels(int32_t size, int32_t resolution) {
  const double dots = resolution == 0 ? RESOLUTION_72_DPI : double(resolution);
  return int32_t(std::lround(UnitFromInternal(UNIT_PIXEL, dots, double(size))));
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// An image like `like` (a 24-bit RGB one when that cannot be made) of the size.
ImageHeader* CreateTileImage(const ImageHeader* like, int32_t width, int32_t height) {
  if (ImageHeader* image = ImgCreateLike(like, width, height)) return image;
  return ImgCreate(IMG_RGB24, width, height, like->resolutionX, like->resolutionY,
                   IMG_STORE_TILES, nullptr, nullptr);
}

// The pattern image at the tile size, or the image itself when it has that size already.
ImageHeader* ScaledTile(DrawContext* context, ImageHeader* image, int32_t width, int32_t height) {
  if (image->width == width && image->height == height) return image;
  ImageHeader* scaled = CreateTileImage(image, width, height);
  if (scaled == nullptr) return nullptr;
  const RectL to = RectOfBox(0, 0, width, height), from = RectOfBox(0, 0, image->width, image->height);
  const int opacity = CtxSetOpacity(context, 255);
  const int ok = ImgComposite(context, scaled, 0, 0, width, height, &to, image, 0, 0,
                              image->width, image->height, &from, COMP_PLAIN);
  CtxSetOpacity(context, uint8_t(opacity));
  if (ok) return scaled;
  ImgFree(scaled);
  return nullptr;
}

// Lays the tile with its top left corner at (x, y), measured from the target's top left, cut
// to the top left width x height of the target, by the merge mode.
int LayTile(DrawContext* context, ImageHeader* target, ImageHeader* tile, int64_t x, int64_t y,
            int32_t width, int32_t height, uint32_t merge) {
  const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(x + tile->width, width);
  const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(y + tile->height, height);
  if (x0 >= x1 || y0 >= y1) return 1;
  // Rows count from the bottom in the images.
  const int32_t w = int32_t(x1 - x0), h = int32_t(y1 - y0);
  return ImgComposite(context, target, int32_t(x0), int32_t(target->height - y1), w, h, nullptr,
                      tile, int32_t(x0 - x), int32_t(tile->height - (y1 - y)), w, h, nullptr, merge);
}

// One row (or column) of tiles `length` pixels long from a tile's start, copied as they are, so
// that a whole row of the fill is laid at once; null when memory runs out.
ImageHeader* TileStrip(DrawContext* context, ImageHeader* target, ImageHeader* tile, bool columns,
                       int64_t length) {
  const int32_t w = columns ? tile->width : int32_t(length);
  const int32_t h = columns ? int32_t(length) : tile->height;
  ImageHeader* strip = CreateTileImage(target, w, h);
  if (strip == nullptr) return nullptr;
  const int64_t along = columns ? tile->height : tile->width;
  const int opacity = CtxSetOpacity(context, 255);
  int ok = 1;
  for (int64_t at = 0; at < length && ok; at += along)
    ok = LayTile(context, strip, tile, columns ? 0 : at, columns ? at : 0, w, h, COMP_PLAIN);
  CtxSetOpacity(context, uint8_t(opacity));
  if (ok) return strip;
  ImgFree(strip);
  return nullptr;
}

// Rows (or, with `columns`, columns) of tiles from the origin and the shift, across the top left
// width x height of the target, which shows the pattern from `skip` rows (columns) on. 0 at the
// first tile that cannot be laid.
int LayTiles(DrawContext* context, ImageHeader* target, ImageHeader* tile,
             const BitmapFillParams& params, int32_t width, int32_t height, int64_t skip) {
  const bool columns = params.flags & PATTERN_SHIFT_COLUMNS;
  const int64_t tw = tile->width, th = tile->height;
  const int64_t originX = int64_t(params.offsetX) * tw / 100, originY = int64_t(params.offsetY) * th / 100;
  const int64_t shift = params.shift >= 100 ? 0 : int64_t(params.shift) * (columns ? th : tw) / 100;
  // Along: the axis of a row's tiles; across: the axis the rows follow one another on.
  const int64_t along = columns ? th : tw, across = columns ? tw : th;
  const int64_t alongEnd = columns ? height : width, acrossEnd = columns ? width : height;
  const int64_t originAlong = columns ? originY : originX;
  const int64_t originAcross = (columns ? originX : originY) - skip;
  // The first row is the one whose start lies in (-across, 0].
  const int64_t back = -FloorDiv(-originAcross, across);
  int64_t row = originAcross - back * across, start = originAlong - back * shift;
  // Every row starts in (-along, 0]: a strip one tile longer than the area covers it.
  ImageHeader* strip = TileStrip(context, target, tile, columns, alongEnd + along);
  if (strip == nullptr) return 0;
  const uint32_t merge = uint32_t(CtxGetMergeMode(context));
  int ok = 1;
  for (; row < acrossEnd && ok; row += across, start += shift) {
    const int64_t at = start + FloorDiv(-start, along) * along;
    ok = columns ? LayTile(context, target, strip, row, at, width, height, merge)
                 : LayTile(context, target, strip, at, row, width, height, merge);
  }
  ImgFree(strip);
  return ok;
}

ImageHeader* Render(const PatternFillContext& pattern, DrawContext* context, ImageHeader* target,
                    int32_t width, int32_t height, int64_t skip) {
  const BitmapFillParams& params = *pattern.tile;
  int32_t tw = 0, th = 0;
  PatternTileSize(pattern, target->resolutionX, target->resolutionY, width, height, &tw, &th);
  if (tw < 1 || th < 1) return nullptr;
  ImageHeader* scaled = ScaledTile(context, pattern.image, tw, th);
  if (scaled == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  ImageHeader* tile = CreateTileImage(target, tw, th);
  const bool converted = tile && ImgConvert(context, tile, 0, 0, scaled, 0, 0, tw, th);
  if (scaled != pattern.image) ImgFree(scaled);
  if (!converted) {
    ImgFree(tile);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  ImageHeader* result = target;
  if (params.flags & PATTERN_RELATIVE) {
    if (!LayTile(context, target, tile, 0, 0, width, height, uint32_t(CtxGetMergeMode(context))))
      ReportNoMemoryAt(__FILE__, __LINE__);
  } else if (!LayTiles(context, target, tile, params, width, height, skip)) {
    result = nullptr;
  }
  ImgFree(tile);
  return result;
}

// The rows (columns) after which the tiles of an area repeat across: the rows of tiles start at
// the same place again once their shifts add up to whole tiles. 0 for a tile that fills the area.
int64_t RepeatAcross(const PatternFillContext& pattern, const ImageHeader* target, int32_t width,
                     int32_t height) {
  const BitmapFillParams& params = *pattern.tile;
  if (params.flags & PATTERN_RELATIVE) return 0;
  int32_t tw = 0, th = 0;
  PatternTileSize(pattern, target->resolutionX, target->resolutionY, width, height, &tw, &th);
  if (tw < 1 || th < 1) return 0;
  const bool columns = params.flags & PATTERN_SHIFT_COLUMNS;
  const int64_t along = columns ? th : tw, across = columns ? tw : th;
  const int64_t shift = params.shift >= 100 ? 0 : int64_t(params.shift) * along / 100;
  return across * (along / std::gcd(std::abs(shift), along));
}

}  // namespace

void PatternTileSize(const PatternFillContext& pattern, int32_t resolutionX, int32_t resolutionY,
                     int32_t width, int32_t height, int32_t* tileWidth, int32_t* tileHeight) {
  const BitmapFillParams& params = *pattern.tile;
  const ImageHeader& image = *pattern.image;
  if ((params.flags & PATTERN_RELATIVE) && (params.flags & PATTERN_COVER)) {
    const double rx = double(width) / image.width, ry = double(height) / image.height;
    if (ry < rx) {
      *tileWidth = width;
      *tileHeight = int32_t(image.height * rx);
    } else {
      *tileWidth = int32_t(image.width * ry);
      *tileHeight = height;
    }
  } else if (params.flags & PATTERN_RELATIVE) {
    *tileWidth = width;
    *tileHeight = height;
  } else if (params.flags & PATTERN_IMAGE_SIZE) {
    *tileWidth = image.width;
    *tileHeight = image.height;
  } else {
    *tileWidth = TilePixels(params.tileWidth, resolutionX);
    *tileHeight = TilePixels(params.tileHeight, resolutionY);
  }
}

ImageHeader* PatternRender(const PatternFillContext& pattern, DrawContext* context,
                           ImageHeader* target, int32_t width, int32_t height) {
  if (pattern.image == nullptr || pattern.tile == nullptr || target == nullptr) return nullptr;
  WaitCursorBegin();
  ImageHeader* result = Render(pattern, context, target, std::max(width, 1), std::max(height, 1), 0);
  WaitCursorEnd();
  return result;
}

ImageHeader* BitmapFillCallback(intptr_t data, DrawContext* context, ImageHeader* target,
                                int32_t width, int32_t height) {
  const auto* pattern = reinterpret_cast<const PatternFillContext*>(data);
  if (pattern == nullptr || pattern->image == nullptr || pattern->tile == nullptr ||
      context == nullptr)
    return nullptr;
  DrawContext* own = CtxCreate();
  if (own == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  // The pattern starts at the area's top left. The whole target is drawn into as it is; an area
  // smaller than it gets a plain image of its own, which the fill lays at the area's place with
  // the caller's merge, repeating it from the area's left and bottom edges. That image need
  // only be as long across as the tiles take to repeat, showing the rows that meet the bottom.
  width = std::max(width, 1);
  height = std::max(height, 1);
  const bool whole = width == target->width && height == target->height;
  const bool columns = pattern->tile->flags & PATTERN_SHIFT_COLUMNS;
  const int64_t repeat = whole ? 0 : RepeatAcross(*pattern, target, width, height);
  int32_t w = width, h = height;
  int64_t skip = 0;
  if (repeat > 0 && columns) {
    w = int32_t(std::min<int64_t>(width, repeat));
  } else if (repeat > 0) {
    h = int32_t(std::min<int64_t>(height, repeat));
    skip = (height - h) % repeat;
  }
  ImageHeader* area = whole ? target : CreateTileImage(target, w, h);
  if (area == nullptr) {
    CtxFree(own);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  if (whole) {
    CtxSetOpacity(own, uint8_t(CtxGetOpacity(context)));
    CtxSetMergeMode(own, CtxGetMergeMode(context));
  }
  WaitCursorBegin();
  ImageHeader* result = Render(*pattern, own, area, w, h, skip);
  WaitCursorEnd();
  CtxFree(own);
  if (result == nullptr && area != target) ImgFree(area);
  return result;
}
