/*
 * Paints a gradient by walking the region tile by tile and turning each run of pixels into ramp
 * indices, then ramp pixels, then image pixels. ImgFillGraded clips the area, has
 * ImgFillGradedSetup fill one GradedFill record, and hands the callbacks at the end to the region
 * walker. The record carries the state between the steps: setup chooses kernels, converters and
 * geometry hooks, and GradedRun uses them for each run. ImgFillRampFree must follow setup even
 * when it failed, because a padded fill may already stand in the context.
 */
#include "raster/fills/graded.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/region_walk.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/geometry.h"
#include "raster/fills/ramp.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/kernels/merge_tables.h"
#include "raster/progress.h"

namespace {

// The kernel row a type merges with and the ramp format that row reads.
struct KernelChoice {
  // The type whose kernels are looked up, which can differ from the image's own: a 1-bit image
  // merges as 8-bit grey, a paletted one as 24-bit RGB.
  int32_t type;
  int32_t bits;
  int32_t rampFormat;
  int32_t bytesPerPixel;
};

bool KernelChoiceOf(const ImageHeader* image, KernelChoice* out) {
  switch (image->type) {
    case IMG_RGB24:
    case IMG_PALETTED: *out = {IMG_RGB24, 24, CLR_RGB, 3}; return true;
    case IMG_CMYK32: *out = {IMG_CMYK32, image->bitsPerPixel, CLR_CMYK, 4}; return true;
    case IMG_GRAY8:
    case IMG_BITS1:
    case IMG_MASK8: *out = {IMG_GRAY8, 8, CLR_GRAY, 1}; return true;
    case IMG_LAB24: *out = {IMG_LAB24, image->bitsPerPixel, CLR_LAB_OFFSET, 3}; return true;
    default: return false;
  }
}

// The row's kernels for runs with no, one and two coverage rows at the context's opacity; false
// when one is missing.
bool TakeKernels(GradedFill* record, const MergeKernel* row, bool opaque) {
  // A row with a gap counts as a failure here, since GradedRun calls whichever of the three
  // kernels a run needs without a null test.
  if (!row) return false;
  record->kernelNoRow = row[opaque ? COV_NONE : COV_CONST];
  record->kernelOneRow = row[opaque ? COV_ROW : COV_ROW_CONST];
  record->kernelTwoRows = row[opaque ? COV_TWO_ROWS : COV_TWO_ROWS_CONST];
  return record->kernelNoRow && record->kernelOneRow && record->kernelTwoRows;
}

// How pixels reach the image: its own format when its kernels exist (1-bit images through
// bytes, paletted ones through B, G, R), else CMYK and Lab through B, G, R.
bool ChooseFormats(GradedFill* record, const ImageHeader* image, int32_t code, bool opaque) {
  KernelChoice choice;
  if (!KernelChoiceOf(image, &choice)) return false;
  record->rampFormat = choice.rampFormat;
  record->bytesPerPixel = choice.bytesPerPixel;
  // Conversion is assumed first and cleared only where the image's own pixels can be merged as
  // they are. Setup allocates convertRow by this flag.
  record->convert = 1;
  if (TakeKernels(record, ImgKernelTable(choice.type, choice.bits, code), opaque)) {
    switch (image->type) {
      case IMG_BITS1:
        record->readConvert = RowAdaptBitsToBytes;
        record->writeConvert = RowAdaptBytesToBits;
        return true;
      case IMG_PALETTED:
        record->readConvert = RowAdaptPalToRgb;
        record->writeConvert = RowAdaptRgbToPal;
        return true;
      default: record->convert = 0; return true;
    }
  }
  // Reached when the image's own format lacks a kernel. Only CMYK and Lab have a second way; the
  // ramp format and pixel size set above must then change to RGB too, or the ramp would not match
  // the kernels.
  switch (image->type) {
    case IMG_CMYK32:
      record->readConvert = RowAdaptCmykToRgb;
      record->writeConvert = RowAdaptRgbToCmyk;
      break;
    case IMG_LAB24:
      record->readConvert = RowAdaptLabToRgb;
      record->writeConvert = RowAdaptRgbToLab;
      break;
    default: return false;
  }
  record->rampFormat = CLR_RGB;
  record->bytesPerPixel = 3;
  return TakeKernels(record, ImgKernelTable(IMG_RGB24, 24, code), opaque);
}

// The centre on one axis of a box of n pixels from a centre offset in percent: -50 its first
// pixel, 50 its last, at most n - 1 + n / 2.
int32_t CenterOnAxis(int32_t offset, int32_t n) {
  int64_t at;
  if (offset == 50) {
    at = n - 1;
  } else if (offset == -50) {
    at = 0;
  } else {
    // With n = 100, offset 0 gives 50 and 25 gives 75. Offset 50 would give 100, one past the last
    // pixel, hence its own case above. Offset 200 gives 250, which the return cuts to 149. Offsets
    // below -50 give negative positions, with no lower limit. The product is taken in 64 bits so
    // that it cannot overflow.
    at = (int64_t{offset} + 50) * n / 100;
  }
  return int32_t(std::min<int64_t>(at, int64_t{n} - 1 + n / 2));
}

// The chosen setup has to leave fillRow set, because GradedRun calls it untested; the other three
// hooks may stay null. An unknown kind fails the whole fill.
int RunGeometrySetup(DrawContext* context, GradedFill* record) {
  switch (record->kind) {
    case FILL_LINEAR: return GradLinearSetup(context, record);
    case FILL_RADIAL: return GradRadialSetup(context, record);
    case FILL_BOX_FITTED: return GradBoxFittedSetup(context, record);
    case FILL_BOX_CENTERED: return GradBoxCenteredSetup(context, record);
    case FILL_CONICAL: return GradConicalSetup(context, record);
    default: return 0;
  }
}

// The ramp pixels of the run's indices into pixelRow, by the ramp format's pixel size.
bool IndicesToPixels(GradedFill* record, int32_t count) {
  const uint16_t* index = record->indexRow;
  const auto* ramp = reinterpret_cast<const uint8_t*>(record->ramp);
  uint8_t* out = record->pixelRow;
  switch (record->rampFormat) {
    case CLR_CMYK:
      for (int32_t i = 0; i < count; ++i) std::memcpy(out + 4 * i, ramp + 4 * index[i], 4);
      return true;
    case CLR_RGB:
    case CLR_LAB_OFFSET:
      for (int32_t i = 0; i < count; ++i, out += 3) {
        // Ramp cells are four bytes apart whatever the pixel size, so index 5 starts at byte 20
        // and the fourth byte is skipped here.
        const uint8_t* cell = ramp + 4 * index[i];
        out[0] = cell[0];
        out[1] = cell[1];
        out[2] = cell[2];
      }
      return true;
    case CLR_GRAY:
      for (int32_t i = 0; i < count; ++i) out[i] = ramp[4 * index[i]];
      return true;
    default: return false;
  }
}

void* Buffer(int64_t bytes) { return MemAlloc(size_t(bytes)); }

}  // namespace

int ImgFillGradedSetup(DrawContext* context, ImageHeader* image, const RectL* box,
                       const RectL* region, const POINT* center, double* geometry,
                       GradedFill* record) {
  *record = {};
  RectL inside;
  // The intersection equals the region only when the region lies wholly inside the box; an empty
  // overlap fails as well.
  if (!context || !image || !box || !region || !RectIntersect(&inside, region, box) ||
      !RectEqual(&inside, region)) {
    return 0;
  }
  record->image = image;
  record->tileWidth = image->tileWidth;
  record->tileHeight = image->tileHeight;
  record->box = *box;
  record->region = *region;
  record->boxWidth = RectWidth(*box);
  record->boxHeight = RectHeight(*box);
  record->useIndexRow = 1;
  record->repeat = 1;
  record->geometry = geometry;
  record->smooth = context->qualityMode != 0;

  // The fill, with the edge pad laid on for every kind but conical.
  const FillRec* own = CtxGetFill(context);
  if (!own) return 0;
  if (own->kind != FILL_CONICAL) record->savedFill = ImgFillEdgePad(context);
  // Read again because the edge pad may have put a padded copy in the context, and the geometry
  // has to work from that one.
  FillRec* fill = CtxGetFill(context);
  record->fill = fill;
  record->kind = fill->kind;
  record->steps = std::min(fill->steps, FILL_MAX_STEPS);
  // The remainder of a negative angle is negative in C++, so a full turn is added before the
  // second remainder: -90 becomes 270.
  record->angle = int32_t((fill->angle % 360 + 360) % 360);
  if (center) {
    record->centerX = center->x;
    record->centerY = center->y;
  } else {
    record->centerX = box->x0 + CenterOnAxis(fill->centerX, record->boxWidth);
    record->centerY = box->bottom + CenterOnAxis(fill->centerY, record->boxHeight);
  }
  // All three counts start from the steps; the geometry setup below runs before anything is sized
  // by them and can replace them.
  record->geometryLength = record->rampCount = record->conicalSteps = record->steps;
  if (record->steps < 1) return 0;

  // Kernels and formats; paletted images of other than 8 bits a pixel have no rows here.
  if (image->type == IMG_PALETTED && image->bitsPerPixel != 8) return 0;
  // The low 16 bits select the kernel row. The direct test below looks at the whole mode, so a
  // mode with higher bits set goes through a kernel even when its code is 0.
  const int32_t code = CtxGetMergeMode(context) & 0xFFFF;
  const bool opaque = CtxGetOpacity(context) == 255;
  if (!ChooseFormats(record, image, code, opaque)) return 0;
  record->readArgs = {0, image->palette, 0, nullptr};
  record->writeArgs = {0, nullptr, 0, image->palette};
  record->direct =
      CtxGetMergeMode(context) == 0 && !ImgGetMask(image) && opaque && !record->writeConvert;

  // The geometry comes before the ramp and the buffers: it may supply its own ramp, and it may
  // clear useIndexRow, in which case no index buffer is allocated.
  if (!RunGeometrySetup(context, record)) return 0;
  if (!record->ramp && !ImgFillRampBuild(record)) return 0;

  // Buffers for the longest run: one tile width of the region.
  const int64_t n = std::min(RectWidth(*region), record->tileWidth);
  const int64_t bytes = n * record->bytesPerPixel;
  if (record->useIndexRow &&
      !(record->indexRow = static_cast<uint16_t*>(Buffer(n * int64_t{sizeof(uint16_t)})))) {
    return 0;
  }
  if (!record->direct && !(record->pixelRow = static_cast<uint8_t*>(Buffer(bytes)))) return 0;
  if (record->convert && !(record->convertRow = static_cast<uint8_t*>(Buffer(bytes)))) return 0;
  return 1;
}

void ImgFillRampFree(DrawContext* context, GradedFill* record) {
  // The geometry's hook runs first, while the record's buffers are still in place.
  if (record->onFinish) record->onFinish(record);
  record->onFinish = nullptr;
  if (record->tileLocked) TileUnlock(record->tile);
  record->tileLocked = 0;
  MemFree(record->indexRow);
  // In direct mode pixelRow points into a tile, not at a buffer of the record, so it must not be
  // freed.
  if (!record->direct) MemFree(record->pixelRow);
  MemFree(record->convertRow);
  MemFree(record->ramp);
  record->indexRow = nullptr;
  record->pixelRow = nullptr;
  record->convertRow = nullptr;
  record->ramp = nullptr;
  // Setting the saved fill hands back the padded copy, which is freed. Clearing savedFill
  // afterwards keeps a second call from swapping the fills again.
  if (record->savedFill) ImgFillFree(CtxSetFill(context, record->savedFill));
  record->savedFill = nullptr;
}

int ImgFillGraded(DrawContext* context, ImageHeader* image, const RectL* box,
                  const RectL* paintRect, const POINT* center, double* geometry) {
  if (!context || !image || !box || !paintRect) return 0;
  RectL region;
  RectOfImage(&region, image);
  // An empty overlap with the image, box, paint rect or clip rect is success, and it is tested
  // before tileRows, so an image without pixels still gives 1 when nothing would be painted.
  if (!RectIntersect(&region, &region, box) || !RectIntersect(&region, &region, paintRect) ||
      !RectIntersect(&region, &region, &image->clipRect)) {
    return 1;
  }
  if ((CtxGetMergeMode(context) & 0xFFFF) >= MERGE_CODES) return 1;
  if (!image->tileRows) return 0;

  GradedFill record;
  int ok = ImgFillGradedSetup(context, image, box, &region, center, geometry, &record);
  if (ok) {
    // Tiles are walked without locks: a tile's first run locks it, so tiles the masks leave
    // untouched are never made private.
    const RegionOps ops = {&record, GradedBegin, GradedNextRow, GradedRun, GradedFinish};
    TileIter walk;
    TileIterInit(&walk);
    ProgressRange range = {};
    TileRec* tile = TileIterFirstFn(&walk, image, &region, nullptr);
    if (tile) ImgProgressPush(&range, context, 1, uint32_t(TileIterCount(&walk)));
    for (; tile; tile = TileIterNext(&walk)) {
      // Both must be set before the walk of the tile: GradedRun locks record.tile, and the
      // geometries read tileRect.
      record.tile = tile;
      record.tileRect = walk.currentRect;
      ok = ImgWalkRegion(context, &ops, &walk.currentRect, nullptr, image->transparency,
                         &image->transparencyRect, image->mask, &image->maskRect, nullptr,
                         nullptr, nullptr, nullptr);
      if (!ok) break;
      ImgProgressNextPart(&range, 1);
    }
    TileIterEnd(&walk);
    ImgProgressPop(&range, context);
  }
  // Runs on success, failure and cancel alike. It also unlocks a tile that a failed run left
  // locked.
  ImgFillRampFree(context, &record);
  return ok;
}

// The geometries start from the tile's part of the region that ImgFillGraded recorded, not from
// the part the masks leave, so that masks never move an index.
int GradedBegin(void* context, const RectL*) {
  auto* record = static_cast<GradedFill*>(context);
  record->mergeArgs = {};
  record->readArgs.inBitOffset = 0;
  record->writeArgs.outBitOffset = 0;
  return 1;
}

void GradedNextRow(void* context) {
  auto* record = static_cast<GradedFill*>(context);
  // Before the first run there is no row address to move; that run takes it from its own y. Once
  // the tile is locked this has to be called for every row, even one without runs, because
  // GradedRun does not compute the address again.
  if (record->tileLocked) record->tileRow += record->tile->rowBytes;
}

int GradedRun(void* context, int32_t x, int32_t y, int32_t count,
              const KernelCoverage* coverage) {
  auto* record = static_cast<GradedFill*>(context);
  TileRec* tile = record->tile;
  if (!record->tileLocked) {
    if (!TileLockForWrite(tile)) return 0;
    record->tileLocked = 1;
    record->tileRow = TileRowAddress(tile, y);
    // A row number that cannot equal y makes the test below call onNewRow for the tile's first
    // run, even when the previous tile ended on the same row.
    record->rowY = y - 1;
    if (record->onTileBegin) record->onTileBegin(record);
  }
  if (y != record->rowY) {
    if (record->onNewRow) record->onNewRow(record, y);
    record->rowY = y;
  }
  // For a 1-bit image, 13 columns into the tile is bit 13: byte 1, with 5 bits left over for the
  // converters and the kernel.
  const int64_t bit = int64_t{x - tile->rect.x0} * record->image->bitsPerPixel;
  uint8_t* dest = record->tileRow + bit / 8;
  // Has to precede fillRow, which may write pixels to pixelRow itself when useIndexRow is 0.
  if (record->direct) record->pixelRow = dest;
  record->fillRow(record, x, count);
  if (record->useIndexRow && !IndicesToPixels(record, count)) return 0;
  if (record->direct) return 1;

  // Without a converter the kernel merges in the tile, starting at the bit offset. With one, the
  // old pixels are first unpacked to convertRow, merged there from offset 0, and packed back
  // afterwards.
  uint8_t* target = dest;
  record->mergeArgs.dstBitOffset = int32_t(bit % 8);
  if (record->readConvert) {
    record->readArgs.inBitOffset = int32_t(bit % 8);
    record->readConvert(&record->readArgs, count, record->convertRow, dest);
    target = record->convertRow;
    record->mergeArgs.dstBitOffset = 0;
  }
  const MergeKernel kernel = !coverage->row0 ? record->kernelNoRow
                             : coverage->row1 ? record->kernelTwoRows
                                              : record->kernelOneRow;
  kernel(&record->mergeArgs, uint32_t(count), target, record->pixelRow, coverage);
  if (record->writeConvert) {
    record->writeArgs.outBitOffset = int32_t(bit % 8);
    record->writeConvert(&record->writeArgs, count, dest, record->convertRow);
  }
  return 1;
}

void GradedFinish(void* context) {
  auto* record = static_cast<GradedFill*>(context);
  // A tile in which no run was painted was never locked. Clearing the flag keeps ImgFillRampFree
  // from unlocking the tile a second time.
  if (record->tileLocked) TileUnlock(record->tile);
  record->tileLocked = 0;
}
