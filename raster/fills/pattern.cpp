/*
 * Writes a two-colour pattern into an image tile by tile, each row going to a dispatch function
 * for the image's format. ImgFillPatternMasked does the work for both entry points: it cuts the
 * rect, converts the colours and walks the image tiles under write locks. WriteRows paints one
 * part of a tile, and WriteThroughMask splits a tile further along the mask's own tiles. The
 * shared Pattern holds origin and phases, so separately painted parts join without a seam.
 */
#include "raster/fills/pattern.h"

#include <algorithm>

#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/fills/pattern_rows.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"

namespace {

struct Pattern {
  ImageHeader* image;
  RectL rect;        // cut to the image
  int32_t originX;   // the pixel whose phases are the given ones
  int32_t originY;
  uint32_t phaseX;
  uint32_t phaseY;
  ColorRec first;    // in the image's pixel form
  ColorRec second;
};

// Writes the part's rows of a locked tile, through mask rows `maskStride` bytes apart from
// `mask` on when there is one.
void WriteRows(const Pattern& p, TileRec* tile, const RectL& part, const uint8_t* mask,
               int32_t maskStride) {
  const int64_t bitAt = int64_t{part.x0 - tile->rect.x0} * p.image->bitsPerPixel;
  const int32_t count = RectWidth(part);
  // Phases are unsigned and wrap, which lets negative ones work: phase -3 at 5 columns from the
  // origin gives 2. Measuring from the origin, not from the part, keeps the squares continuous
  // across tiles.
  const uint32_t columnPhase = p.phaseX + uint32_t(part.x0 - p.originX);
  for (int32_t y = part.bottom; y <= part.top; ++y) {
    uint8_t* row = TileRowAddress(tile, y) + bitAt / 8;
    const uint32_t rowPhase = p.phaseY + uint32_t(y - p.originY);
    if (mask) {
      ImgPatternMaskedDispatch(p.image, row, int32_t(bitAt % 8), mask, count, columnPhase,
                               rowPhase, &p.first, &p.second);
      mask += maskStride;
    } else {
      ImgPatternRowDispatch(p.image, row, int32_t(bitAt % 8), count, columnPhase, rowPhase,
                            &p.first, &p.second);
    }
  }
}

// The mask tiles under one locked image tile: solid tiles of 0 take the plain writers, every
// other tile is read pixel by pixel. False when a mask tile cannot be locked.
bool WriteThroughMask(const Pattern& p, TileRec* tile, const RectL& area, ImageHeader* mask,
                      int32_t maskX, int32_t maskY) {
  RectL under = area, bounds;
  // From here on the rect is in mask coordinates: image columns 100 to 199 with maskX 80 become 20
  // to 119, which mask tiles 64 wide cover with tile columns 0 and 1.
  RectOffset(&under, -maskX, -maskY);
  RectOfImage(&bounds, mask);
  // No overlap with the mask leaves the pixels alone and is no failure. The cut also rules out
  // negative coordinates, for which the divisions below would round the wrong way.
  if (!RectIntersect(&under, &under, &bounds)) return true;
  for (int32_t r = under.bottom / mask->tileHeight; r <= under.top / mask->tileHeight; ++r) {
    for (int32_t c = under.x0 / mask->tileWidth; c <= under.x1 / mask->tileWidth; ++c) {
      TileRec* source = &mask->tileRows[r][c];
      RectL part;
      RectIntersect(&part, &source->rect, &under);
      if (!TileLockReadSolid(source)) return false;
      const ColorRec* solid = TileSolidColor(source);
      RectL at = part;
      RectOffset(&at, maskX, maskY);
      if (solid && solid->comp[0] == 0) {
        WriteRows(p, tile, at, nullptr, 0);
      } else {
        // A solid tile of another value is locked again for plain reading, since its bytes are
        // read below.
        if (solid && (!TileUnlock(source) || !TileLockForRead(source))) return false;
        const uint8_t* bytes = TileRowAddress(source, part.bottom) + (part.x0 - source->rect.x0);
        WriteRows(p, tile, at, bytes, source->rowBytes);
      }
      if (!TileUnlock(source)) return false;
    }
  }
  return true;
}

}  // namespace

int ImgFillPattern(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t phaseX, int32_t phaseY, const ColorRec* first, const ColorRec* second) {
  return ImgFillPatternMasked(image, nullptr, nullptr, x, y, width, height, phaseX, phaseY, first,
                              second);
}

int ImgFillPatternMasked(ImageHeader* image, ImageHeader* mask, const RectL* maskRect, int32_t x,
                         int32_t y, int32_t width, int32_t height, int32_t phaseX,
                         int32_t phaseY, const ColorRec* first, const ColorRec* second) {
  if (!image || !first || !second) return 0;
  // The rect's edges are inclusive, hence the -1: x 10 and width 20 in an image 25 wide end at
  // column 24. The sum is taken in 64 bits so that it cannot overflow. A rect wholly left of the
  // image ends at -1 and counts as empty.
  const int64_t x1 = std::clamp<int64_t>(int64_t{x} + width, 0, image->width) - 1;
  const int64_t top = std::clamp<int64_t>(int64_t{y} + height, 0, image->height) - 1;
  Pattern p = {};
  p.image = image;
  p.rect = {std::max(x, 0), int32_t(top), int32_t(x1), std::max(y, 0)};
  if (RectIsEmpty(&p.rect)) return 1;
  if (!image->tileRows) return 0;
  if (mask && (mask->bitsPerPixel != 8 || !mask->tileRows)) return 0;
  // Taken after the cut, so with x = -5 and no mask the given phase belongs to column 0.
  p.originX = mask ? 0 : p.rect.x0;
  p.originY = mask ? 0 : p.rect.bottom;
  p.phaseX = uint32_t(phaseX);
  p.phaseY = uint32_t(phaseY);
  ClrToPixelColor(&p.first, image, first);
  ClrToPixelColor(&p.second, image, second);
  // Only the corner of maskRect is used; the extent comes from the mask image itself.
  const int32_t maskX = maskRect ? maskRect->x0 : 0, maskY = maskRect ? maskRect->bottom : 0;

  TileIter walk;
  bool ok = true;
  for (TileRec* tile = TileIterFirstFn(&walk, image, &p.rect, TileLockForWrite); tile;
       tile = TileIterNext(&walk)) {
    if (!mask) {
      WriteRows(p, tile, walk.currentRect, nullptr, 0);
    } else if (!WriteThroughMask(p, tile, walk.currentRect, mask, maskX, maskY)) {
      ok = false;
      break;
    }
  }
  // TileIterEnd stands first so that the walk is ended even after a failure, and its own failure
  // counts too.
  return TileIterEnd(&walk) && ok;
}
